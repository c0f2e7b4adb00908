#pragma once

// The spell checker of the GUI programs. Where no checker can run (no Hunspell dictionary
// installed), the one installed never becomes active and tells the user so at each request to
// activate it, so that switching spelling on in an edit is never silently ignored. Main thread.

#include <memory>
#include <vector>

#include "CommunProduits/Bureautique/Orthographe/FabriqueHunspell.h"
#include "CommunProduits/Bureautique/Orthographe/SpellVesk.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

inline constexpr char16_t kMessageCorrecteurNonActivable[] =
    u"Le correcteur orthographique n'est pas activable sur votre système.";

// Inactive for good: no dictionary, no suggestion, no error; the language selected is only kept.
class TWineVeskSpellChecker final : public TImplemente<TObjetInterfacable, IVeskSpellChecker> {
 public:
  KZ_CLASSE(TWineVeskSpellChecker, TObjetInterfacable)
  TWineVeskSpellChecker() : TImplemente(true) {}

  // Stays inactive; a request to activate shows kMessageCorrecteurNonActivable (ErreurSimple).
  void SetCorrectionActive(bool AValeur) override;
  bool GetCorrectionActive() override { return false; }
  String GetNomLangueAffiche() override { return {}; }
  void SelectionnerLangue(StringView ATag) override { FDictionnaire.DictLangName = ATag; }
  String GetNomLangue() override { return FDictionnaire.DictLangName; }
  bool EstPret() override { return false; }
  bool GetDictionnaires(const std::vector<std::unique_ptr<TFileDicObj>>*& AListe) override;
  void AjouterMot(StringView) override {}
  bool Suggerer(StringView AMot, std::vector<String>& ASuggestions) override;
  bool Verifier(StringView ATexte, std::vector<TSpellingErrorRec>& AErreurs) override;
  void IgnorerMots(const std::vector<String>&) override {}
  bool Actualiser(uint8_t) override { return false; }
  void SetStockageCorrectionActive(const IPtr<IStockageCorrectionActive>&) override {}

 private:
  TFileDicObj FDictionnaire;  // its language name only
};

// The checker the GUI start step hands to TSpellVesk: TWineVeskSpellChecker when the start-up probe
// finds no dictionary in ADossierHunspell, the Hunspell checker otherwise.
IPtr<IVeskSpellChecker> CreerCorrecteurOrthographiqueGraphique(
    const String& ADossierHunspell = TFabriqueHunspell::DossierParDefaut());
