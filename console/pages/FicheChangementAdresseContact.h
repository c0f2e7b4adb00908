#pragma once

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"

// The dialog that edits one contact e-mail address. A malformed address shows in red with a hint
// saying so, and keeps the dialog open whichever button is pressed. Main thread.
class TFicheChangementAdresseContact : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheChangementAdresseContact, TKzSkinForm)
  TFicheChangementAdresseContact(TCleComposant ACle, TComponent* AOwner);

  // Shown modally over the main form with AAdresse; validated, AAdresse takes the edited one and
  // the answer is true. The form is freed in every case.
  static bool Saisir(String& AAdresse);

  // Kept equal to the edit's text while it is edited.
  const String& GetAdresse() const { return FAdresse; }
  void SetAdresse(StringView AAdresse) { FAdresse = String(AAdresse); }

  TKzEdit* edtEmailContact = nullptr;
  TKzSkinPanel* pnlBoutons = nullptr;
  TKzButton* btnOk = nullptr;
  TKzButton* btnCancel = nullptr;

  void edtEmailContactChange(TObject* ASender);
  void edtEmailContactExit(TObject* ASender);

  // Closes only on a well-formed address (coloured again either way), unless the program closes
  // its windows without asking.
  bool CloseQuery() override;

 protected:
  void InitialiserFiche() override;
  void WndProc(TMessage& AMessage) override;

 private:
  String FAdresse;
};
