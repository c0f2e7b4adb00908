#pragma once

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"

// The dialog in which the administrator names and describes an administered server: "&Valider"
// stays disabled while the name is empty; the description may be. Main thread.
class TFicheSaisieLibellesServeurAdministre : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheSaisieLibellesServeurAdministre, TKzSkinForm)
  TFicheSaisieLibellesServeurAdministre(TCleComposant ACle, TComponent* AOwner);

  // Shown modally over the main form with ANom and ADescription; validated, they take the new
  // texts and the answer is true. The form is freed in every case.
  static bool Saisir(String& ANom, String& ADescription);

  void SetLibelles(StringView ANom, StringView ADescription);
  const String& GetNom() const { return EditNom->GetText(); }
  const String& GetDescriptif() const { return EditDescription->GetText(); }

  TKzLabel* LabelNom = nullptr;
  TKzLabel* LabelDescription = nullptr;
  TKzEdit* EditNom = nullptr;
  TKzEdit* EditDescription = nullptr;
  TKzButton* BtnAnnuler = nullptr;
  TKzButton* BtnValider = nullptr;

  void EditNomChange(TObject* ASender);

 protected:
  void InitialiserFiche() override;
};
