/*
 * Supplies a spelling checker that stays off, and picks between it and the Hunspell one according
 * to what the probe of the dictionary folder found.
 */
#include "console/coquille/CorrecteurOrthographiqueGraphique.h"

#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Bureautique/Orthographe/KzMSVeskSpellChecker.h"
#include "CommunProduits/Securite/Systeme/RestrictionsApiWindows.h"

// Switching off needs no message, since the checker is already off.
void TWineVeskSpellChecker::SetCorrectionActive(bool AValeur) {
  if (AValeur) ErreurSimple(kMessageCorrecteurNonActivable);
}

bool TWineVeskSpellChecker::GetDictionnaires(
    const std::vector<std::unique_ptr<TFileDicObj>>*& AListe) {
  AListe = nullptr;
  return false;
}

bool TWineVeskSpellChecker::Suggerer(StringView, std::vector<String>& ASuggestions) {
  ASuggestions.clear();
  return false;
}

bool TWineVeskSpellChecker::Verifier(StringView, std::vector<TSpellingErrorRec>& AErreurs) {
  AErreurs.clear();
  return false;
}

IPtr<IVeskSpellChecker> CreerCorrecteurOrthographiqueGraphique(const String& ADossierHunspell) {
  // The probe has to come first: the flag tested next tells what it found.
  SonderCorrecteurOrthographique(ADossierHunspell);
  if (RestrictionsApiWindows().SpellCheckerFactoryNonRecense)
    return CreerReference<IVeskSpellChecker, TWineVeskSpellChecker>();
  return CreerCorrecteurOrthographique(ADossierHunspell);
}
