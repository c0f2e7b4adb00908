/*
 * Checks the form that edits custom spelling dictionaries: it lists the files the spelling service
 * knows, shows the words of the chosen one and writes changes only when validated. Words go from
 * the fixture files into TFileDicObj, then to the list box, and back to the files when OK is
 * pressed. The service is reached through TSpellVesk, where the fixture installs a stub and the
 * last test a real Hunspell checker. Adding or modifying a word opens a modal input box, so Saisir
 * queues the answer before it starts the action.
 */
#include "CommunProduits/Affichage/Widgets/EditeurDictionnaires.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Application/Traduction/PreferencesLinguistiques.h"
#include "CommunProduits/Bureautique/Orthographe/KzMSVeskSpellChecker.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/FichiersEssai.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

// The dictionaries the editor reads through the service: real files, reloaded on request.
class TCorrecteurDictionnairesEssai final
    : public TImplemente<TObjetInterfacable, IVeskSpellChecker> {
 public:
  TCorrecteurDictionnairesEssai() : TImplemente(true) {}

  // Only describes the dictionary: the file is not read here and may not exist. Reading is left to
  // Actualiser.
  void Ajouter(const fs::path& AFichier, StringView ATag, StringView ANom, bool ADefaut) {
    auto dictionnaire = std::make_unique<TFileDicObj>();
    dictionnaire->FilePath = DepuisUtf8(AFichier.string());
    dictionnaire->DictLangName = ATag;
    dictionnaire->UIName = ANom;
    dictionnaire->Default = ADefaut;
    Dictionnaires.push_back(std::move(dictionnaire));
  }

  void SetCorrectionActive(bool) override {}
  bool GetCorrectionActive() override { return true; }
  String GetNomLangueAffiche() override { return NomAffiche; }
  // Keeps each tag received, so that tests can tell whether, and how often, validation chose the
  // language again.
  void SelectionnerLangue(StringView ATag) override { LanguesChoisies.emplace_back(ATag); }
  String GetNomLangue() override { return u"fr-FR"; }
  bool EstPret() override { return true; }
  // Hands out the address of the stub's own vector, not a copy, so a change to Dictionnaires is
  // seen by whoever asks next.
  bool GetDictionnaires(const std::vector<std::unique_ptr<TFileDicObj>>*& AListe) override {
    AListe = &Dictionnaires;
    return true;
  }
  void AjouterMot(StringView) override {}
  bool Suggerer(StringView, std::vector<String>&) override { return false; }
  bool Verifier(StringView, std::vector<TSpellingErrorRec>&) override { return false; }
  void IgnorerMots(const std::vector<String>&) override {}
  bool Actualiser(uint8_t AMode) override {
    // Only mode 1 loads the files; another mode does nothing and still reports success.
    if (AMode == 1)
      for (const auto& dictionnaire : Dictionnaires) dictionnaire->LoadDic();
    return true;
  }
  void SetStockageCorrectionActive(const IPtr<IStockageCorrectionActive>&) override {}

  std::vector<std::unique_ptr<TFileDicObj>> Dictionnaires;
  // Compared with the UIName of the dictionaries, this decides which entry the editor selects on
  // opening.
  String NomAffiche;
  std::vector<String> LanguesChoisies;
};

// Two fixture files under the tests' root: French in UTF-16LE with its "#LID" line, English in
// UTF-8 with its own; a third language has no file.
class EditeurDictionnaires : public TEtapesModalesEssai {
 protected:
  static fs::path Dossier() { return RacineTests() / "dictionnaires-editeur"; }
  static fs::path Francais() { return Dossier() / "fr-FR/default.dic"; }
  static fs::path Anglais() { return Dossier() / "en/default.dic"; }
  // Starts with the byte order mark FF FE and writes each unit low byte first: é, U+00E9, gives E9
  // 00.
  static std::string Utf16(const std::u16string& ATexte) {
    std::string octets = "\xFF\xFE";
    for (const char16_t c : ATexte) octets += {char(c & 0xFF), char(c >> 8)};
    return octets;
  }

  EditeurDictionnaires() {
    // The tests rewrite these files, so each one starts from a clean folder.
    fs::remove_all(Dossier());
    EcrireFichierEssai(Francais(), Utf16(u"#LID 1036\r\nchat\r\nété\r\n"));
    EcrireFichierEssai(Anglais(), "#LID 1033\nalpha\nbeta\ngamma\ndelta\nepsilon\n");
    FService = CreerReference<TCorrecteurDictionnairesEssai>();
    FService->Ajouter(Anglais(), u"en", u"anglais", false);
    // This file is not created, so the editor leaves the entry out and French, third in the
    // service, comes second in the combo box.
    FService->Ajouter(Dossier() / "de-DE/default.dic", u"de-DE", u"allemand", false);
    FService->Ajouter(Francais(), u"fr-FR", u"français (France)", true);
    FService->NomAffiche = u"français (France)";
    TSpellVesk::Init(IPtr<IVeskSpellChecker>(FService));
  }
  // Detaches the global access before the fixture's own reference to the stub goes.
  ~EditeurDictionnaires() override { TSpellVesk::SetNil(); }

  TFormEditCustomDicts* Editeur() {
    auto* editeur = CreerComposant<TFormEditCustomDicts>(Application());
    // Shown without a modal loop, so a test can press OK or Cancel and then read ModalResult from
    // a form that still exists.
    editeur->Show();
    return editeur;
  }
  static std::vector<String> Lignes(const TStrings& ALignes) {
    std::vector<String> lignes;
    for (int32_t i = 0; i < ALignes.GetCount(); ++i) lignes.push_back(ALignes.Get(i));
    return lignes;
  }
  static std::vector<String> Mots(TFormEditCustomDicts& AEditeur) {
    return Lignes(*AEditeur.LBWords->GetItems());
  }
  static std::vector<int32_t> Selection(TFormEditCustomDicts& AEditeur) {
    std::vector<int32_t> lignes;
    for (int32_t i = 0; i < AEditeur.LBWords->GetCount(); ++i)
      if (AEditeur.LBWords->GetSelected(i)) lignes.push_back(i);
    return lignes;
  }
  // AAction opens the word box, which gets AMot typed over its text and Enter.
  void Saisir(const std::function<void()>& AAction, const QString& AMot, StringView ATitre = {}) {
    // Queued before the action, which does not return until the input box closes. The box is
    // unknown to the test, so the step finds its edit through the focus.
    Plus([=] {
      auto* saisie = dynamic_cast<TEdit*>(FindControl(GetFocus()));
      ASSERT_NE(saisie, nullptr);
      if (!ATitre.empty()) EXPECT_EQ(GetParentForm(saisie)->GetCaption(), ATitre);
      saisie->SelectAll();
      Taper(*saisie, AMot);
      EnvoyerTouche(*saisie, Qt::Key_Return);
    });
    AAction();
    // Fails if the action opened no box, since the queued step would then still be waiting.
    EXPECT_TRUE(EtapesFinies());
  }
  static void Choisir(TFormEditCustomDicts& AEditeur, std::initializer_list<int32_t> ALignes) {
    AEditeur.LBWords->ClearSelection();
    for (const int32_t ligne : ALignes) AEditeur.LBWords->SetSelected(ligne, true);
    // The selection was set by code, so the click handler is called by hand for the buttons to
    // follow it.
    AEditeur.LBWordsClick(AEditeur.LBWords);
  }

  IPtr<TCorrecteurDictionnairesEssai> FService;
};

TEST_F(EditeurDictionnaires, ListsThePresentDictionariesAndNeverShowsTheHeaderLine) {
  TFormEditCustomDicts* editeur = Editeur();
  EXPECT_EQ(editeur->GetCaption(), u"Edition des dictionnaires personnalisés du système");
  EXPECT_EQ(Lignes(*editeur->CBDictNames->GetItems()),
            (std::vector<String>{u"en", u"fr-FR (par défaut)"}));
  // The service's current language is chosen.
  EXPECT_EQ(editeur->CBDictNames->GetItemIndex(), 1);
  EXPECT_EQ(Mots(*editeur), (std::vector<String>{u"chat", u"été"}));
  EXPECT_TRUE(editeur->BtnAdd->GetEnabled());
  EXPECT_FALSE(editeur->BtnMod->GetEnabled());
  EXPECT_FALSE(editeur->BtnDel->GetEnabled());
  Choisir(*editeur, {1});
  Application()->ProcessMessages();
  EXPECT_TRUE(EnregistrerCapturePng(
      *editeur, String((DossierCaptures() / "editeur-dictionnaires-96.png").u16string())));

  // Nothing to show of the current language: the first entry.
  FService->NomAffiche = u"allemand";
  Detruire(editeur);
  editeur = Editeur();
  EXPECT_EQ(editeur->CBDictNames->GetItemIndex(), 0);
  EXPECT_EQ(Mots(*editeur).size(), 5u);
}

TEST_F(EditeurDictionnaires, AddsModifiesAndDeletesWordsCaseIgnored) {
  TFormEditCustomDicts* editeur = Editeur();
  // Chat equals the existing chat when case is ignored, so nothing is added and the dictionary
  // stays unmodified.
  Saisir([&] { editeur->BtnAdd->Click(); }, QStringLiteral("Chat"),
         u"Ajouter un mot dans le dictionnaire personnalisé");
  EXPECT_EQ(Mots(*editeur), (std::vector<String>{u"chat", u"été"}));
  EXPECT_FALSE(editeur->GetDictionnaireCourant()->Modified);
  Saisir([&] { editeur->BtnAdd->Click(); }, QStringLiteral(" souris "));
  EXPECT_EQ(Mots(*editeur), (std::vector<String>{u"chat", u"été", u"souris"}));
  // The word is stored without its outer spaces, and the new line becomes the only one selected.
  EXPECT_EQ(Selection(*editeur), std::vector<int32_t>{2});
  EXPECT_TRUE(editeur->GetDictionnaireCourant()->Modified);

  Choisir(*editeur, {0});
  // The added word had set the flag; cleared, it shows whether the next step alone sets it.
  editeur->GetDictionnaireCourant()->Modified = false;
  Saisir([&] { editeur->BtnMod->Click(); }, QStringLiteral("Chat"),
         u"Modifier le mot du dictionnaire personnalisé");
  // Replacing chat with Chat counts as no change: the old spelling stays and the flag remains
  // false.
  EXPECT_EQ(Mots(*editeur)[0], u"chat");
  EXPECT_FALSE(editeur->GetDictionnaireCourant()->Modified);
  Saisir([&] { editeur->BtnMod->Click(); }, QStringLiteral("chien"));
  EXPECT_EQ(Mots(*editeur), (std::vector<String>{u"chien", u"été", u"souris"}));
  // The lines held for the file match the words shown, without the #LID header, which is kept
  // apart.
  EXPECT_EQ(editeur->GetDictionnaireCourant()->FileLines, Mots(*editeur));
  EXPECT_EQ(Selection(*editeur), std::vector<int32_t>{0});

  editeur->CBDictNames->SetItemIndex(0);
  editeur->CBDictNamesChange(editeur->CBDictNames);
  Choisir(*editeur, {1, 3});
  // Modifying needs exactly one selected word, deleting accepts several.
  EXPECT_FALSE(editeur->BtnMod->GetEnabled());
  editeur->BtnDel->Click();
  EXPECT_EQ(Mots(*editeur), (std::vector<String>{u"alpha", u"gamma", u"epsilon"}));
  EXPECT_EQ(editeur->GetDictionnaireCourant()->FileLines, Mots(*editeur));
  EXPECT_EQ(Selection(*editeur), std::vector<int32_t>{1});
  Choisir(*editeur, {0, 1, 2});
  editeur->BtnDel->Click();
  EXPECT_TRUE(Mots(*editeur).empty());
  // An empty list is disabled along with deletion, but adding stays possible, or the dictionary
  // could not be filled again.
  EXPECT_FALSE(editeur->LBWords->GetEnabled());
  EXPECT_FALSE(editeur->BtnDel->GetEnabled());
  EXPECT_TRUE(editeur->BtnAdd->GetEnabled());
}

TEST_F(EditeurDictionnaires, KeysActAsTheirButtons) {
  TFormEditCustomDicts* editeur = Editeur();
  editeur->LBWords->SetFocus();
  Saisir([&] { EnvoyerTouche(*editeur->LBWords, Qt::Key_Insert); }, QStringLiteral("souris"));
  EXPECT_EQ(Mots(*editeur), (std::vector<String>{u"chat", u"été", u"souris"}));
  Choisir(*editeur, {0});
  Saisir([&] { EnvoyerTouche(*editeur->LBWords, Qt::Key_F2); }, QStringLiteral("chien"));
  EXPECT_EQ(Mots(*editeur)[0], u"chien");
  EnvoyerTouche(*editeur->LBWords, Qt::Key_A, Qt::ControlModifier);
  // Unlike a selection made by Choisir, this one goes through the keyboard, and the buttons follow
  // it without a call to the handler.
  EXPECT_EQ(Selection(*editeur), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_TRUE(editeur->BtnDel->GetEnabled());
  EnvoyerTouche(*editeur->LBWords, Qt::Key_Delete);
  EXPECT_TRUE(Mots(*editeur).empty());
  // Disabled buttons take no key.
  EnvoyerTouche(*editeur->LBWords, Qt::Key_F2);
  // No answer was queued for this key, as no input box is expected to open.
  EXPECT_TRUE(EtapesFinies());
}

TEST_F(EditeurDictionnaires, ValidatingWritesEveryChangedDictionaryHeaderFirstCancelNothing) {
  // The raw bytes are kept, so the comparison after Cancel also covers the encoding and line ends.
  const std::string francais = LireFichierEssai(Francais());
  TFormEditCustomDicts* editeur = Editeur();
  Saisir([&] { editeur->BtnAdd->Click(); }, QStringLiteral("souris"));
  editeur->BtnCancel->Click();
  EXPECT_EQ(editeur->ModalResult, mrCancel);
  Detruire(editeur);
  EXPECT_EQ(LireFichierEssai(Francais()), francais);
  EXPECT_TRUE(FService->LanguesChoisies.empty());

  // Reopened: the unsaved word is gone.
  editeur = Editeur();
  EXPECT_EQ(Mots(*editeur), (std::vector<String>{u"chat", u"été"}));
  Saisir([&] { editeur->BtnAdd->Click(); }, QStringLiteral("souris"));
  // Switching to English must not lose the word added to French: validation writes both
  // dictionaries, not just the one on display.
  editeur->CBDictNames->SetItemIndex(0);
  editeur->CBDictNamesChange(editeur->CBDictNames);
  Choisir(*editeur, {0});
  editeur->BtnDel->Click();
  editeur->BtnOK->Click();
  EXPECT_EQ(editeur->ModalResult, mrOk);
  // The UTF-16 file with CRLF line ends comes back as UTF-8 with plain line feeds, its header
  // still first.
  EXPECT_EQ(LireFichierEssai(Francais()), "#LID 1036\nchat\nété\nsouris\n");
  EXPECT_EQ(LireFichierEssai(Anglais()), "#LID 1033\nbeta\ngamma\ndelta\nepsilon\n");
  EXPECT_EQ(editeur->GetDictionnaireCourant()->FileLines.front(), u"beta");
  // The current language chosen again, so that the checker takes the new words.
  EXPECT_EQ(FService->LanguesChoisies, std::vector<String>{u"fr-FR"});
  Detruire(editeur);

  // Written, a dictionary counts as unchanged: the UTF-16 file is left as it is.
  EcrireFichierEssai(Francais(), francais);
  editeur = Editeur();
  editeur->BtnOK->Click();
  EXPECT_EQ(LireFichierEssai(Francais()), francais);
  // Still one entry: validating without a change does not choose the language again.
  EXPECT_EQ(FService->LanguesChoisies.size(), 1u);
}

TEST_F(EditeurDictionnaires, WithoutServiceOrDictionaryTellsItAndDisablesTheButtons) {
  // Must exist before the editor opens, since the messages are issued at that moment.
  const TEnregistrementMessagesEssai messages;
  FService->Dictionnaires.clear();
  TFormEditCustomDicts* editeur = Editeur();
  EXPECT_EQ(editeur->CBDictNames->GetItems()->GetCount(), 0);
  EXPECT_FALSE(editeur->BtnAdd->GetEnabled());
  EXPECT_FALSE(editeur->BtnDel->GetEnabled());
  // The first opening had a service with an empty list, the second has no service at all; the two
  // messages expected below come in that order.
  TSpellVesk::SetNil();
  Detruire(editeur);
  editeur = Editeur();
  EXPECT_EQ(editeur->CBDictNames->GetItems()->GetCount(), 0);
  EXPECT_FALSE(editeur->BtnAdd->GetEnabled());
  EXPECT_EQ(messages.Messages(),
            (std::vector<std::string>{"|Il n'y a pas de dictionnaires recensés",
                                      "|Il n'y a pas de correcteur orthographique chargé"}));
}

TEST_F(EditeurDictionnaires, TheHunspellCheckerKnowsTheValidatedWords) {
  const fs::path hunspell = Dossier() / "hunspell";
  // The affix file sets the encoding and no rules, so Hunspell itself knows just chat and chien.
  // The 2 that heads the .dic file is its word count.
  EcrireFichierEssai(hunspell / "fr_FR.aff", "SET UTF-8\n");
  EcrireFichierEssai(hunspell / "fr_FR.dic", "2\nchat\nchien\n");
  EcrireFichierEssai(
      fs::path(EnUtf8(TMSVeskSpellChecker::DossierOrthographe())) / "fr-FR/default.dic",
      "#LID 1036\nchatt\n");
  // 0x040C is 1036 in decimal, the number on the #LID line of the custom file.
  DefinirLanguesPreferees({0x040C});
  // Created once the files and the preferred language are in place; Init then replaces the
  // fixture's stub.
  const IPtr<IVeskSpellChecker> service =
      CreerReference<IVeskSpellChecker, TMSVeskSpellChecker>(DepuisUtf8(hunspell.string()));
  TSpellVesk::Init(service);
  std::vector<TSpellingErrorRec> erreurs;
  // The custom dictionary makes chatt acceptable, so zorglub is the one error.
  ASSERT_TRUE(service->Verifier(u"chatt zorglub", erreurs));
  ASSERT_EQ(erreurs.size(), 1u);

  TFormEditCustomDicts* editeur = Editeur();
  ASSERT_EQ(Mots(*editeur), std::vector<String>{u"chatt"});
  Saisir([&] { editeur->BtnAdd->Click(); }, QStringLiteral("zorglub"));
  Choisir(*editeur, {0});
  editeur->BtnDel->Click();
  editeur->BtnOK->Click();
  // The same service instance is asked again: the error has moved from zorglub to chatt, so
  // validation reached the running checker. The size of 1 also shows that Verifier replaces the
  // earlier content of erreurs.
  ASSERT_TRUE(service->Verifier(u"chatt zorglub", erreurs));
  ASSERT_EQ(erreurs.size(), 1u);
  EXPECT_EQ(erreurs[0].Word, u"chatt");
}

}  // namespace
