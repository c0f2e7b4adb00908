#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "CommunProduits/Application/Traduction/PreferencesLinguistiques.h"
#include "CommunProduits/Bureautique/Orthographe/KzMSVeskSpellChecker.h"
#include "CommunProduits/Securite/Systeme/RestrictionsApiWindows.h"
#include "tests/Support/FichiersEssai.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

// Tiny Hunspell dictionaries made here: fr_FR and en (UTF-8), de_DE in ISO-8859-1.
class CorrecteurOrthographique : public ::testing::Test {
 protected:
  static fs::path Hunspell() { return RacineTests() / "hunspell-essai"; }
  static fs::path Orthographe() { return RacineTests() / "home/.local/share/Morvane/Orthographe"; }

  void SetUp() override {
    fs::remove_all(Hunspell());
    fs::remove_all(Orthographe());
    EcrireFichierEssai(Hunspell() / "fr_FR.aff", "SET UTF-8\nTRY esainrtolucdpm\n");
    EcrireFichierEssai(Hunspell() / "fr_FR.dic", "4\nbonjour\nmonde\nchat\nété\n");
    EcrireFichierEssai(Hunspell() / "en.aff", "SET UTF-8\n");
    EcrireFichierEssai(Hunspell() / "en.dic", "2\nhello\nworld\n");
    EcrireFichierEssai(Hunspell() / "de_DE.aff", "SET ISO8859-1\n");
    EcrireFichierEssai(Hunspell() / "de_DE.dic",
                       "2\nGr\xFC\xDF"
                       "e\nWelt\n");
    DefinirLanguesPreferees({0x040C});
  }

  static IPtr<IVeskSpellChecker> Creer() {
    return CreerReference<IVeskSpellChecker, TMSVeskSpellChecker>(DepuisUtf8(Hunspell().string()));
  }
  // The service on the system's dictionaries with ATag chosen; null when AFichier is not installed.
  static IPtr<IVeskSpellChecker> CreerSurDebian(const std::string& AFichier, StringView ATag) {
    if (!fs::exists("/usr/share/hunspell/" + AFichier + ".dic")) return nullptr;
    const IPtr<IVeskSpellChecker> service =
        CreerReference<IVeskSpellChecker, TMSVeskSpellChecker>(u"/usr/share/hunspell");
    service->SelectionnerLangue(ATag);
    EXPECT_EQ(service->GetNomLangue(), ATag);
    return service;
  }
  // Start, length and corrective action of each error, in text order.
  static std::vector<std::array<uint32_t, 3>> Erreurs(IVeskSpellChecker& AService,
                                                      StringView ATexte) {
    std::vector<TSpellingErrorRec> erreurs;
    EXPECT_TRUE(AService.Verifier(ATexte, erreurs));
    std::vector<std::array<uint32_t, 3>> lues;
    for (const TSpellingErrorRec& erreur : erreurs)
      lues.push_back({erreur.Start, erreur.Length, erreur.CorrectiveAction});
    return lues;
  }
  static const TFileDicObj* Trouver(IVeskSpellChecker& AService, StringView ATag) {
    const std::vector<std::unique_ptr<TFileDicObj>>* liste = nullptr;
    if (!AService.GetDictionnaires(liste)) return nullptr;
    for (const auto& dictionnaire : *liste)
      if (dictionnaire->DictLangName == ATag) return dictionnaire.get();
    return nullptr;
  }
  static std::vector<uint32_t> Positions(IVeskSpellChecker& AService, StringView ATexte) {
    std::vector<TSpellingErrorRec> erreurs;
    EXPECT_TRUE(AService.Verifier(ATexte, erreurs));
    std::vector<uint32_t> positions;
    for (const TSpellingErrorRec& erreur : erreurs) positions.push_back(erreur.Start);
    return positions;
  }
};

TEST_F(CorrecteurOrthographique, LangueParDefautDossiersEtErreurs) {
  const IPtr<IVeskSpellChecker> service = Creer();
  ASSERT_TRUE(service->EstPret());
  EXPECT_EQ(service->GetNomLangue(), u"fr-FR");
  EXPECT_EQ(service->GetNomLangueAffiche(), u"français (France)");
  // One folder per installed dictionary, none with its file yet.
  for (const char* tag : {"fr-FR", "en", "de-DE"})
    EXPECT_TRUE(fs::is_directory(Orthographe() / tag));
  const TFileDicObj* anglais = Trouver(*service, u"en");
  ASSERT_NE(anglais, nullptr);
  EXPECT_FALSE(anglais->DicIsPresent());
  EXPECT_EQ(anglais->UIName, u"anglais");

  std::vector<TSpellingErrorRec> erreurs;
  ASSERT_TRUE(service->Verifier(u"Bonjour le MONDE, chatt 42 été!", erreurs));
  ASSERT_EQ(erreurs.size(), 2u);
  EXPECT_EQ(erreurs[0].Start, 8u);
  EXPECT_EQ(erreurs[0].Length, 2u);
  EXPECT_EQ(erreurs[1].Start, 18u);
  EXPECT_EQ(erreurs[1].Word, u"chatt");
  EXPECT_EQ(erreurs[1].CorrectiveAction, kCorrectiveActionSuggestions);
  // CR LF counts as one blank.
  EXPECT_EQ(Positions(*service, u"bonjour\r\nchatt"), std::vector<uint32_t>{8});
  std::vector<String> suggestions;
  ASSERT_TRUE(service->Suggerer(u"chatt", suggestions));
  EXPECT_EQ(suggestions.front(), u"chat");
}

struct TCasRepetition {
  const char16_t* Texte;
  std::vector<std::array<uint32_t, 3>> Erreurs;
};

TEST_F(CorrecteurOrthographique, MotRepeteApresDesBlancsSeulement) {
  // "le" is unknown to the test dictionary: the first one is a misspelling, the repeat only a repeat.
  constexpr uint32_t S = kCorrectiveActionSuggestions, D = kCorrectiveActionDelete;
  const TCasRepetition cas[] = {
      {u"le le", {{0, 2, S}, {3, 2, D}}},
      {u"Le le", {{0, 2, S}, {3, 2, D}}},
      {u"le  le", {{0, 2, S}, {4, 2, D}}},
      {u"le\r\nle", {{0, 2, S}, {3, 2, D}}},
      {u"chat\tChat\nCHAT", {{5, 4, D}, {10, 4, D}}},
      {u"bonjour\r\n\r\nété  Été chat", {{14, 3, D}}},
      {u"le, le", {{0, 2, S}, {4, 2, S}}},
      {u"le lent", {{0, 2, S}, {3, 4, S}}},
      {u"chat 12 chat", {}},
      {u"chat-chat", {}},
  };
  const IPtr<IVeskSpellChecker> service = Creer();
  for (const TCasRepetition& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Texte));
    EXPECT_EQ(Erreurs(*service, c.Texte), c.Erreurs);
  }
  std::vector<TSpellingErrorRec> erreurs;
  ASSERT_TRUE(service->Verifier(u"Chat CHAT", erreurs));
  ASSERT_EQ(erreurs.size(), 1u);
  EXPECT_EQ(erreurs[0].Word, u"chat");
}

TEST_F(CorrecteurOrthographique, DictionnaireUtilisateurEtSonEnTete) {
  EcrireFichierEssai(Orthographe() / "fr-FR/default.dic", "#LID 1036\r\nchatt\r\nzorglub\r\n");
  const IPtr<IVeskSpellChecker> service = Creer();
  const TFileDicObj* francais = Trouver(*service, u"fr-FR");
  ASSERT_NE(francais, nullptr);
  EXPECT_EQ(francais->DicFileHeaderLangID, u"#LID 1036");
  EXPECT_EQ(francais->FileLines, (std::vector<String>{u"chatt", u"zorglub"}));
  EXPECT_TRUE(Positions(*service, u"chatt zorglub").empty());
  francais->SaveDic();
  EXPECT_EQ(LireFichierEssai(Orthographe() / "fr-FR/default.dic"), "chatt\nzorglub\n");

  // A new file starts with its language's identifier.
  service->SelectionnerLangue(u"en");
  ASSERT_EQ(service->GetNomLangue(), u"en");
  service->AjouterMot(u"zorglub");
  EXPECT_EQ(LireFichierEssai(Orthographe() / "en/default.dic"), "#LID 9\nzorglub\n");
  EXPECT_TRUE(Positions(*service, u"hello zorglub").empty());

  // UTF-16 little-endian with its mark.
  EcrireFichierEssai(Orthographe() / "de-DE/default.dic",
                     std::string("\xFF\xFEW\0o\0r\0t\0\n\0", 12));
  ASSERT_TRUE(service->Actualiser(1));
  service->SelectionnerLangue(u"de-DE");
  EXPECT_EQ(Positions(*service, u"Grüße Wort Welt Wurst"), std::vector<uint32_t>{16});
}

TEST_F(CorrecteurOrthographique, ChoixDeLangueEtMotsIgnores) {
  const IPtr<IVeskSpellChecker> service = Creer();
  service->SelectionnerLangue(u"FR-fr");
  EXPECT_EQ(service->GetNomLangue(), u"fr-FR");
  service->SelectionnerLangue(u"xx");
  EXPECT_EQ(service->GetNomLangue(), u"fr-FR");
  service->IgnorerMots({u"machin"});
  EXPECT_TRUE(Positions(*service, u"machin").empty());
  service->SelectionnerLangue(u"en");
  service->SelectionnerLangue(u"fr-FR");
  EXPECT_TRUE(Positions(*service, u"machin").empty());
  ASSERT_TRUE(service->Actualiser(2));
  EXPECT_EQ(Positions(*service, u"machin"), std::vector<uint32_t>{0});
}

TEST_F(CorrecteurOrthographique, NomsAffichesEgauxDistinguesParLeurTag) {
  // "iw" is the former code of Hebrew: both folders show the same language.
  fs::create_directories(Orthographe() / "he");
  fs::create_directories(Orthographe() / "iw");
  const IPtr<IVeskSpellChecker> service = Creer();
  EXPECT_EQ(Trouver(*service, u"he")->UIName, u"hébreu (he)");
  EXPECT_EQ(Trouver(*service, u"iw")->UIName, u"hébreu (iw)");
}

TEST_F(CorrecteurOrthographique, SansDictionnaireLeServiceEstInerte) {
  const String vide = DepuisUtf8((RacineTests() / "sans-hunspell").string());
  fs::create_directories(RacineTests() / "sans-hunspell");
  EXPECT_THROW(TMSVeskSpellChecker{vide}, Exception);
  SonderCorrecteurOrthographique(vide);
  EXPECT_TRUE(RestrictionsApiWindows().SpellCheckerFactoryNonRecense);
  EXPECT_TRUE(RestrictionsApiWindows().SpellCheckerFactoryErreurCOM);
  const IPtr<IVeskSpellChecker> service = CreerCorrecteurOrthographique(vide);
  std::vector<TSpellingErrorRec> erreurs;
  EXPECT_FALSE(service->Verifier(u"texte", erreurs));
  EXPECT_FALSE(service->EstPret());
  EXPECT_TRUE(service->GetNomLangueAffiche().empty());
}

struct TCasDebian {
  const char* Fichier;
  const char* Paquet;
  const char16_t* Tag;
  const char16_t* Texte;
  std::vector<std::array<uint32_t, 3>> Erreurs;
};

TEST_F(CorrecteurOrthographique, DictionnairesDeDebian) {
  constexpr uint32_t S = kCorrectiveActionSuggestions, D = kCorrectiveActionDelete;
  const TCasDebian cas[] = {
      {"en_US", "hunspell-en-us", u"en-US", u"Thiss is a tset", {{0, 5, S}, {11, 4, S}}},
      {"fr_FR",
       "hunspell-fr-classical",
       u"fr-FR",
       u"Le le chat dort sur\r\nsur le tapis.",
       {{3, 2, D}, {20, 3, D}}},
  };
  for (const TCasDebian& c : cas) {
    SCOPED_TRACE(c.Paquet);
    const IPtr<IVeskSpellChecker> service = CreerSurDebian(c.Fichier, c.Tag);
    if (!service) GTEST_SKIP() << c.Paquet << " absent";
    EXPECT_EQ(Erreurs(*service, c.Texte), c.Erreurs);
  }
}

TEST(GenHTML, TexteDuCorrecteurAbsent) {
  EXPECT_EQ(TGenHTML::SpellCheckerNotSupported(u"fr-FR", u"ms-settings:regionlanguage"),
            u"Le chargement du correcteur pour la langue « fr-FR » a échoué.<br />Soit la langue "
            u"a été installée sans son module de correcteur orthographique soit des mises à jour "
            u"sont en attente.<br />Rendez-vous dans les <a href=\"ms-settings:regionlanguage\">"
            u"Paramètres des langues</a> du système pour régler le problème.");
}

}  // namespace
