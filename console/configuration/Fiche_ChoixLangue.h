#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Application/Traduction/ChangementDeLangue.h"

// What the language choice asks of the language switching: its languages and the program whose
// start-up language is stored (the value's name in the user's "Software\Morvane\Locales").
struct TypeLanguesProgramme {
  TypeDefinitionsLangues Definitions;
  String Programme;
};
// The process's: DefinitionsLangues() and the running executable's path.
TypeLanguesProgramme LanguesProgramme();
// Replaces the source of LanguesProgramme (empty: the process's again). For tests; main thread.
void DefinirSourceLanguesProgramme(std::function<TypeLanguesProgramme()> ASource);

// One language of the choice.
class TDefinitionLangue {
 public:
  explicit TDefinitionLangue(TypeDefinitionLangue AValeur) : Valeur(std::move(AValeur)) {}
  TypeDefinitionLangue Valeur;
};

// "Choix de la langue de l'application": the languages the language switching knows, the active
// one preselected; "Valider" stores the one chosen as the program's start-up language for the
// user and says it takes effect at the next start. The running interface is not switched.
// Main thread.
class TFicheChoixLangue : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheChoixLangue, TKzSkinForm)
  TFicheChoixLangue(TCleComposant ACle, TComponent* AOwner, TypeLanguesProgramme ALangues);

  // Over LanguesProgramme(), modally; the form is freed in every case.
  static void Afficher();

  void CBLanguesChange(TObject* ASender);
  void BtnValiderClick(TObject* ASender);

  const String& GetNomApplication() const { return FNomApplication; }
  // In the combo's order, which is the language switching's.
  const std::vector<std::unique_ptr<TDefinitionLangue>>& GetLangues() const { return FLangues; }

  TKzLabel* LabelExplication = nullptr;
  TKzSkinPanel* PanelBas = nullptr;
  TKzComboBox* CBLangues = nullptr;
  TKzSkinPanel* PanelFermer = nullptr;
  TKzButton* BtnValider = nullptr;
  TKzButton* BtnAnnuler = nullptr;

 protected:
  void InitialiserFiche() override;

 private:
  void Remplir();

  String FNomApplication;
  std::vector<std::unique_ptr<TDefinitionLangue>> FLangues;
  String FProgramme;
  TypeDefinitionsLangues FDefinitions;  // until the form is filled
};
