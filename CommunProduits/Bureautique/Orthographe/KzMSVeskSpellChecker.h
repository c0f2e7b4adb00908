#pragma once

#include <memory>
#include <set>
#include <vector>

#include "CommunProduits/Bureautique/Orthographe/FabriqueHunspell.h"
#include "CommunProduits/Bureautique/Orthographe/SpellVesk.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The checker on Hunspell. The user dictionaries live in the user's data folder, under
// "Morvane/Orthographe/<tag>/default.dic"; each scan first creates the folder of every language
// Hunspell has a dictionary for. A language's words and the ignored words are given to its
// Hunspell object when it is activated.
class TMSVeskSpellChecker : public TImplemente<TObjetInterfacable, IVeskSpellChecker> {
 public:
  KZ_CLASSE(TMSVeskSpellChecker, TObjetInterfacable)
  // Raises when ADossierHunspell holds no dictionary.
  explicit TMSVeskSpellChecker(const String& ADossierHunspell = TFabriqueHunspell::DossierParDefaut());

  // "<user data folder>/Morvane/Orthographe/"; empty without a home folder.
  static String DossierOrthographe();

  void SetCorrectionActive(bool AValeur) override;
  bool GetCorrectionActive() override { return FCorrectionActive; }
  String GetNomLangueAffiche() override;
  void SelectionnerLangue(StringView ATag) override;
  String GetNomLangue() override;
  bool EstPret() override { return FVerificateur != nullptr; }
  bool GetDictionnaires(const std::vector<std::unique_ptr<TFileDicObj>>*& AListe) override;
  void AjouterMot(StringView AMot) override;
  bool Suggerer(StringView AMot, std::vector<String>& ASuggestions) override;
  bool Verifier(StringView ATexte, std::vector<TSpellingErrorRec>& AErreurs) override;
  void IgnorerMots(const std::vector<String>& AMots) override;
  bool Actualiser(uint8_t AMode) override;
  void SetStockageCorrectionActive(const IPtr<IStockageCorrectionActive>& AStockage) override;

 private:
  void ScannerDictionnaires(bool ADefautEnTete);
  void ChoisirLangueParDefaut();
  bool Activer(TFileDicObj& ADictionnaire);

  TFileDicObj* FDictionnaireCourant = nullptr;
  std::unique_ptr<TVerificateurHunspell> FVerificateur;
  std::vector<std::unique_ptr<TFileDicObj>> FDictionnaires;
  std::unique_ptr<TFabriqueHunspell> FFabrique;
  bool FCorrectionActive = true;
  std::set<String> FMotsIgnores;
  IPtr<IStockageCorrectionActive> FStockageCorrectionActive;
};

// Does nothing and knows no language: the service where no dictionary is installed.
class TVeskSpellCheckerInerte : public TImplemente<TObjetInterfacable, IVeskSpellChecker> {
 public:
  KZ_CLASSE(TVeskSpellCheckerInerte, TObjetInterfacable)
  TVeskSpellCheckerInerte() : TImplemente(true) {}
  void SetCorrectionActive(bool AValeur) override { FCorrectionActive = AValeur; }
  bool GetCorrectionActive() override { return FCorrectionActive; }
  String GetNomLangueAffiche() override { return {}; }
  void SelectionnerLangue(StringView) override {}
  String GetNomLangue() override { return {}; }
  bool EstPret() override { return false; }
  bool GetDictionnaires(const std::vector<std::unique_ptr<TFileDicObj>>*& AListe) override {
    AListe = nullptr;
    return false;
  }
  void AjouterMot(StringView) override {}
  bool Suggerer(StringView, std::vector<String>& ASuggestions) override {
    ASuggestions.clear();
    return false;
  }
  bool Verifier(StringView, std::vector<TSpellingErrorRec>& AErreurs) override {
    AErreurs.clear();
    return false;
  }
  void IgnorerMots(const std::vector<String>&) override {}
  bool Actualiser(uint8_t) override { return false; }
  void SetStockageCorrectionActive(const IPtr<IStockageCorrectionActive>&) override {}

 private:
  bool FCorrectionActive = true;
};

// The start-up probe, on the main thread during initialisation: without any dictionary, the two
// spell-checker flags of the platform's restrictions are set.
void SonderCorrecteurOrthographique(const String& ADossierHunspell = TFabriqueHunspell::DossierParDefaut());

// The service the GUI start-up hands to TSpellVesk: the Hunspell checker, or the inert one when
// the probe found nothing or the checker cannot be made.
IPtr<IVeskSpellChecker> CreerCorrecteurOrthographique(
    const String& ADossierHunspell = TFabriqueHunspell::DossierParDefaut());
