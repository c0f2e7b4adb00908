/*
 * Checks the spelling checker that does nothing and the function that chooses between it and a
 * dictionary-based one. The first two tests drive the inactive checker through its interface and
 * watch its messages and output arguments. The last one gives the creating function a folder with
 * a dictionary, then an empty folder, and looks at the concrete type returned and at the
 * process-wide flag set along the way.
 */
#include "console/coquille/CorrecteurOrthographiqueGraphique.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CommunProduits/Bureautique/Orthographe/KzMSVeskSpellChecker.h"
#include "CommunProduits/Securite/Systeme/RestrictionsApiWindows.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/Support/FichiersEssai.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

const std::string kMessageNonActivable =
    "|Le correcteur orthographique n'est pas activable sur votre système.";

TEST(WineVeskSpellChecker, EachRequestToActivateSaysItCannotAndItStaysInactive) {
  const TEnregistrementMessagesEssai messages;
  const IPtr<IVeskSpellChecker> correcteur =
      CreerReference<IVeskSpellChecker, TWineVeskSpellChecker>();
  correcteur->SetCorrectionActive(true);
  correcteur->SetCorrectionActive(false);
  correcteur->SetCorrectionActive(true);
  // Three calls give two messages: switching off asks for nothing that could fail, so it stays
  // silent.
  EXPECT_EQ(messages.Messages(), (std::vector{kMessageNonActivable, kMessageNonActivable}));
  EXPECT_FALSE(correcteur->GetCorrectionActive());
}

TEST(WineVeskSpellChecker, ALanguageIsKeptButNothingIsEverCheckedOrSuggested) {
  const IPtr<IVeskSpellChecker> correcteur =
      CreerReference<IVeskSpellChecker, TWineVeskSpellChecker>();
  correcteur->SelectionnerLangue(u"fr-FR");
  EXPECT_EQ(correcteur->GetNomLangue(), u"fr-FR");
  EXPECT_EQ(correcteur->GetNomLangueAffiche(), u"");
  EXPECT_FALSE(correcteur->EstPret());
  const std::vector<std::unique_ptr<TFileDicObj>> ancienne;
  // Starts non-null, so the null check below proves that the call resets the pointer when it
  // fails.
  const std::vector<std::unique_ptr<TFileDicObj>>* dictionnaires = &ancienne;
  EXPECT_FALSE(correcteur->GetDictionnaires(dictionnaires));
  EXPECT_EQ(dictionnaires, nullptr);
  // The list starts with one entry, as the suggestions do below, to show that a failed call
  // empties what the caller passed.
  std::vector<TSpellingErrorRec> erreurs(1);
  EXPECT_FALSE(correcteur->Verifier(u"Ceci est un txete fautif.", erreurs));
  EXPECT_TRUE(erreurs.empty());
  std::vector<String> suggestions{u"reste"};
  EXPECT_FALSE(correcteur->Suggerer(u"txete", suggestions));
  EXPECT_TRUE(suggestions.empty());
  EXPECT_FALSE(correcteur->Actualiser(1));
}

// The probe's flags are put back as they were: they would otherwise stay for the process.
TEST(CorrecteurOrthographiqueGraphique, NoDictionaryGivesTheInactiveCheckerElseHunspells) {
  const bool absente = RestrictionsApiWindows().SpellCheckerFactoryNonRecense;
  const fs::path hunspell = RacineTests() / "hunspell-graphique";
  EcrireFichierEssai(hunspell / "fr_FR.aff", "SET UTF-8\n");
  // The first line of a Hunspell .dic file is its word count, here 1.
  EcrireFichierEssai(hunspell / "fr_FR.dic", "1\nbonjour\n");
  const fs::path vide = RacineTests() / "hunspell-vide";
  fs::create_directories(vide);

  // Cleared first, so the flag seen after each creation comes from that creation: still false with
  // a dictionary, true with the empty folder.
  DefinirFabriqueOrthographeAbsente(false);
  IPtr<IVeskSpellChecker> correcteur =
      CreerCorrecteurOrthographiqueGraphique(DepuisUtf8(hunspell.string()));
  EXPECT_TRUE(dynamic_cast<TMSVeskSpellChecker*>(correcteur.get()));
  EXPECT_FALSE(RestrictionsApiWindows().SpellCheckerFactoryNonRecense);

  correcteur = CreerCorrecteurOrthographiqueGraphique(DepuisUtf8(vide.string()));
  EXPECT_TRUE(dynamic_cast<TWineVeskSpellChecker*>(correcteur.get()));
  EXPECT_TRUE(RestrictionsApiWindows().SpellCheckerFactoryNonRecense);
  // The checks above are EXPECT, not ASSERT, so a failed one does not skip this restoration.
  DefinirFabriqueOrthographeAbsente(absente);
}

}  // namespace
