/*
 * Checks the spelling support of the rich edit: the delayed check, the underlines, the context
 * menu, the settings menu and the search for the next error. A recording service stands behind the
 * edit, with its faulty words and suggestions chosen by the tests, and it keeps the texts it was
 * asked to check. Tests change the text, then either ask for a check directly or move the clock
 * with Attendre, and read the result back from the control. The last fixture runs the same edit
 * over Hunspell and its French dictionary.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Widgets/EditionRiche.h"
#include "CommunProduits/Bureautique/Orthographe/FabriqueHunspell.h"
#include "CommunProduits/Bureautique/Orthographe/KzMSVeskSpellChecker.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Widgets/CorrecteurEnregistreurEssai.h"
#include "tests/CommunProduits/Affichage/Widgets/EditionRicheEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/BureauEssai.h"

namespace {

// The rich edit over the recording service.
class EditionRicheOrthographeTest : public TEditionRicheEssai {
 protected:
  EditionRicheOrthographeTest() {
    FService->Fautes = {u"chta", u"fautte", u"fr"};
    FService->Suggestions[u"chta"] = {u"chat", u"chaton"};
    Creer();
  }

  // The underline type and colour of [ADebut, AFin); the type is -1 when it varies there.
  std::pair<int, int> Souligne(int32_t ADebut, int32_t AFin) {
    // Reading a format selects the range, so a test that checks the selection has to set it again
    // after this call.
    const CHARFORMAT2 format = FormatDe(ADebut, AFin);
    // The control clears the mask bit when the range mixes underline types, so a mark that covers
    // only part of a range gives -1 and fails the comparison.
    if (!(format.dwMask & CFM_UNDERLINETYPE)) return {-1, -1};
    return {format.bUnderlineType, format.bUnderlineColor};
  }
  // The visible items of the context menu: captions, the suggestions after their separator.
  std::vector<std::string> Items() {
    std::vector<std::string> items;
    const TMenuItem& racine = *FEdition->MenuContextuel()->GetItems();
    for (int32_t i = 0; i < racine.GetCount(); ++i)
      if (racine.GetItems(i)->Visible) items.push_back(EnUtf8(racine.GetItems(i)->Caption));
    return items;
  }
  // Looks at the top level only and also finds hidden items. It returns null when no caption
  // matches, so callers ask only for items they expect.
  TMenuItem* Item(const char* ACaption) {
    const TMenuItem& racine = *FEdition->MenuContextuel()->GetItems();
    for (int32_t i = 0; i < racine.GetCount(); ++i)
      if (EnUtf8(racine.GetItems(i)->Caption) == ACaption) return racine.GetItems(i);
    return nullptr;
  }

  // Built before the constructor body runs, so the service is in place when Creer makes the edit.
  TServiceOrthographeEssai FService;
};

TEST_F(EditionRicheOrthographeTest, UneVerification500MsApresLaDerniereTouche) {
  FEdition->SetFocus();
  FService->Textes.clear();
  Taper(*FEdition, "le");
  Attendre(300);
  Taper(*FEdition, " ");
  // The blank typed at 300 ms restarts the delay: nothing may come at 500 ms, nor at 300 + 499 =
  // 799 ms, and the check falls at 800 ms. It sees "le ", the text of both entries.
  Attendre(499);
  EXPECT_TRUE(FService->Textes.empty());
  Attendre(1);
  ASSERT_EQ(FService->Textes.size(), 1u);
  EXPECT_EQ(EnUtf8(FService->Textes[0]), "le ");
  // The timer fires once; another second without typing brings no second check.
  Attendre(1000);
  EXPECT_EQ(FService->Textes.size(), 1u);
  // Off, or not on for this control: nothing scheduled.
  FService->Actif = false;
  Taper(*FEdition, "x");
  EXPECT_FALSE(FEdition->VerificationProgrammee());
  FService->Actif = true;
  FEdition->SpellCheckingVesk = false;
  Taper(*FEdition, "x");
  EXPECT_FALSE(FEdition->VerificationProgrammee());
}

// Texts, where the service reports errors, and the underline read back at each range.
struct TCasMarques {
  const char* Nom;
  const char16_t* Texte;
  struct TPlage {
    // Positions as the control counts them, the end excluded.
    int32_t Debut, Fin;
    // In the cases below, type 0 is no underline, 1 that of a link, 4 a repeated word and 8 a
    // misspelt one.
    int Type, Couleur;
  };
  std::vector<TPlage> Plages;
};

TEST_F(EditionRicheOrthographeTest, MarquesLuesDansLeControle) {
  // A line break counts as one position and an emoji as two. In "\r\n\r\nun chta" the breaks take
  // 0 and 1, "un" 2 to 4 and "chta" 5 to 9; after an emoji and a blank, "chta" starts at 3. Only
  // the second of two equal words is marked, even when a line break parts them.
  const TCasMarques cas[] = {
      {"doublon et faute",
       u"le le chta",
       {{0, 2, 0, 0}, {2, 3, 0, 0}, {3, 5, 4, 5}, {6, 10, 8, 6}}},
      {"ligne blanche d'abord", u"\r\n\r\nun chta", {{0, 5, 0, 0}, {5, 9, 8, 6}}},
      {"doublon sur deux lignes", u"la\r\nla fautte", {{3, 5, 4, 5}, {6, 12, 8, 6}}},
      {"paires UTF-16",
       u"\U0001F600 chta \U0001F600 fautte",
       {{0, 3, 0, 0}, {3, 7, 8, 6}, {11, 17, 8, 6}}},
      {"lien non marqué", u"https://a.fr chta", {{0, 12, 1, 0}, {13, 17, 8, 6}}},
  };
  for (const TCasMarques& c : cas) {
    SCOPED_TRACE(c.Nom);
    FEdition->SetText(c.Texte);
    ASSERT_TRUE(FEdition->VerifierOrthographe());
    for (const auto& plage : c.Plages) {
      const auto [type, couleur] = Souligne(plage.Debut, plage.Fin);
      EXPECT_EQ(type, plage.Type) << plage.Debut;
      // The colour matters only for the marks of the checker, not for plain text or links.
      if (plage.Type > 1) EXPECT_EQ(couleur, plage.Couleur) << plage.Debut;
    }
  }
}

TEST_F(EditionRicheOrthographeTest, LesMarquesNAjoutentAucunPasDAnnulation) {
  FEdition->SetText(u"le le chta");
  FEdition->SetFocus();
  FEdition->SetSelStart(10);
  Taper(*FEdition, "s");
  Attendre(500);
  ASSERT_FALSE(FEdition->Erreurs().empty());
  EXPECT_EQ(Souligne(3, 5).first, 4);
  // One undo must take back the typed "s" and leave nothing more to undo. If the marks were
  // recorded as edits, the first undo would remove a mark or CanUndo would stay true.
  EnvoyerTouche(*FEdition, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Texte(), "le le chta");
  EXPECT_FALSE(FEdition->CanUndo());
  // The selection is where it was before the marks.
  FEdition->Perform(EM_SETSEL, 1, 4);
  FEdition->VerifierOrthographe();
  EXPECT_EQ(FEdition->GetSelStart(), 1);
  EXPECT_EQ(FEdition->GetSelLength(), 3);
  FEdition->SetSelStart(10);
  Capturer(Image(), "edition-riche-marques.png");
}

TEST_F(EditionRicheOrthographeTest, MenuSurUnDoublonUneFauteEtUnMotDUneLettre) {
  FEdition->SetText(u"le le chta a");
  FEdition->VerifierOrthographe();
  FEdition->SetFocus();
  FEdition->SetSelStart(4);
  // The point -1, -1 asks for the menu at the caret instead of at the mouse. Position 4 lies in
  // the second "le", so that word, 3 to 5, gets selected.
  ASSERT_TRUE(FEdition->PreparerMenuContextuel({-1, -1}));
  EXPECT_EQ(Items(),
            (std::vector<std::string>{"Effacer mot dupliqué", "-", "Annuler", "-", "Couper",
                                      "Copier", "Coller", "Supprimer", "-", "Sélectionner tout",
                                      "-", "Afficher le correcteur avancé"}));
  EXPECT_EQ(FEdition->GetSelStart(), 3);
  EXPECT_EQ(FEdition->GetSelLength(), 2);
  Item("Effacer mot dupliqué")->Click();
  EXPECT_EQ(Texte(), "le  chta a");

  // Removing the word shifted the text: "chta" now stands at 4 to 8, and the errors have to be
  // found again at their new places.
  FEdition->VerifierOrthographe();
  // A mouse click on the misspelt word.
  TPoint point;
  // Character 6 is inside "chta" at 4 to 8; the small offsets added below put the click within
  // that character and not on its corner.
  FEdition->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), 6);
  ASSERT_TRUE(
      FEdition->PreparerMenuContextuel(FEdition->ClientToScreen({point.X + 1, point.Y + 3})));
  std::vector<std::string> items = Items();
  ASSERT_GE(items.size(), 3u);
  EXPECT_EQ(items[0], "Ajouter au dictionnaire");
  EXPECT_EQ(std::vector<std::string>(items.end() - 3, items.end()),
            (std::vector<std::string>{"-", "chat", "chaton"}));
  Item("chaton")->Click();
  EXPECT_EQ(Texte(), "le  chaton a");
  // The caret ends behind the new word: 4 + 6 letters = 10.
  EXPECT_EQ(FEdition->GetSelStart(), 10);
  EXPECT_EQ(FEdition->GetSelLength(), 0);

  // The suggestions of the last menu go; a one-letter word gives none.
  FEdition->SetSelStart(11);
  ASSERT_TRUE(FEdition->PreparerMenuContextuel({-1, -1}));
  EXPECT_EQ(Items(), (std::vector<std::string>{"-", "Annuler", "-", "Couper", "Copier", "Coller",
                                               "Supprimer", "-", "Sélectionner tout", "-",
                                               "Afficher le correcteur avancé"}));
}

// The layer's default answer to the button's release already asks for the menu: it opens once.
TEST_F(EditionRicheOrthographeTest, UnClicDroitOuvreLeMenuUneFois) {
  FEdition->SetText(u"un chta");
  FEdition->VerifierOrthographe();
  FEdition->SetFocus();
  // Each opening closes itself from inside the menu's loop.
  struct TOuvertures {
    void Compter(TObject*) {
      ++Nombre;
      // The menu runs its own loop, so the closing has to be posted before it starts; a direct
      // close here would come before the menu is up.
      PostMessage(Fermeture, WM_USER, 0, 0);
    }
    // A window of its own receives the message while the menu's loop is running. It closes popups
    // until none is active, so the loop can end.
    HWND Fermeture = AllocateHWnd([](TMessage& AMessage) {
      if (AMessage.Msg == WM_USER)
        while (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    });
    int Nombre = 0;
  } ouvertures;
  FEdition->MenuContextuel()->OnPopup = TNotifyEvent(&ouvertures, &TOuvertures::Compter);
  TPoint point;
  FEdition->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), 4);
  FEdition->Perform(WM_RBUTTONUP, 0, MAKELPARAM(point.X + 1, point.Y + 3));
  // These passes give a second opening, if one were posted, the time to be counted.
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  EXPECT_EQ(ouvertures.Nombre, 1);
  EXPECT_EQ(EnUtf8(FEdition->GetSelText()), "chta");
  // The edit outlives the local counter, so the handler is disconnected before the counter goes.
  FEdition->MenuContextuel()->OnPopup = TNotifyEvent();
  DeallocateHWnd(ouvertures.Fermeture);
}

TEST_F(EditionRicheOrthographeTest, AjouterAuDictionnaireProgrammeUneVerification) {
  FEdition->SetText(u"un chta");
  FEdition->VerifierOrthographe();
  FEdition->SetFocus();
  FEdition->SetSelStart(5);
  ASSERT_TRUE(FEdition->PreparerMenuContextuel({-1, -1}));
  // Lets a check still pending from the text run out, so that the one counted below can only come
  // from the added word.
  Attendre(1000);
  FService->Textes.clear();
  FEdition->ItemAjouterDictionnaire()->Click();
  EXPECT_EQ(FService->MotsAjoutes, std::vector<String>{u"chta"});
  Attendre(500);
  EXPECT_EQ(FService->Textes.size(), 1u);
}

TEST_F(EditionRicheOrthographeTest, LectureSeuleSansServiceOuAvecSaisieDeCompteur) {
  FEdition->SetText(u"un chta");
  FEdition->SetReadOnly(true);
  FService->Textes.clear();
  // Read-only stops both the check and the menu before the service is asked for anything.
  EXPECT_FALSE(FEdition->VerifierOrthographe());
  EXPECT_FALSE(FEdition->PreparerMenuContextuel({-1, -1}));
  EXPECT_TRUE(FService->Textes.empty());
  FEdition->SetReadOnly(false);
  // An owner counting itself: no advanced corrector.
  struct TCompteur {
    void Compter(TObject*, const String&, TCountCharInfo&) {}
  } compteur;
  // It is enough that a handler is connected; this one does nothing, and the advanced corrector is
  // hidden all the same.
  FEdition->OnCountChar = TOnCountCharProc(&compteur, &TCompteur::Compter);
  FEdition->PreparerMenuContextuel({-1, -1});
  EXPECT_FALSE(FEdition->ItemCorrecteurAvance()->Visible);
  // Without a service: the edit commands only, and nothing checked.
  TSpellVesk::SetNil();
  EXPECT_FALSE(FEdition->VerifierOrthographe());
  FEdition->SetSelStart(5);
  ASSERT_TRUE(FEdition->PreparerMenuContextuel({-1, -1}));
  // The spelling items are hidden, so the first visible item is a separator, and no word has been
  // selected around the caret.
  EXPECT_EQ(Items().front(), "-");
  EXPECT_EQ(FEdition->GetSelLength(), 0);
  // The service is held statically and not by the edit, so the test puts back what it took away.
  TSpellVesk::Init(IPtr<IVeskSpellChecker>(FService.Service));
}

TEST_F(EditionRicheOrthographeTest, LesParametresSuiventLePied) {
  FService->AjouterDictionnaire(u"fr-FR", u"Français", true);
  FService->AjouterDictionnaire(u"de-DE", u"Deutsch", false);
  FService->AjouterDictionnaire(u"xx", u"", false);
  // Only French can be loaded at first, which makes the later click on "Deutsch" fail.
  FService->Chargeables = {u"fr-FR"};
  FService->Langue = u"fr-FR";
  FEdition->ConstruireMenuParametres();
  FEdition->PlacerItemsParametres();
  const TMenuItem& racine = *FEdition->MenuParametres()->GetItems();
  ASSERT_EQ(racine.GetCount(), 3);
  EXPECT_EQ(EnUtf8(racine.GetItems(0)->Caption), "Dictionnaires personnalisés");
  EXPECT_EQ(EnUtf8(racine.GetItems(1)->Caption), "Ajout/Suppression de Langues");
  TMenuItem* actif = FEdition->ItemDictionnaireActif();
  ASSERT_EQ(racine.GetItems(2), actif);
  // Three dictionaries were added but only two get an item; "xx" is left out.
  ASSERT_EQ(actif->GetCount(), 2);
  EXPECT_EQ(EnUtf8(actif->GetItems(0)->Caption), "Français (par défaut)");
  EXPECT_TRUE(actif->GetItems(0)->GetChecked());
  EXPECT_EQ(EnUtf8(actif->GetItems(1)->Caption), "Deutsch");
  EXPECT_FALSE(FEdition->ItemParametres()->Visible);

  // Without the character count the settings move from their own menu into a submenu of the
  // context menu, and they come back with it. The test keeps using actif across these moves, so
  // the items must be moved and not made anew.
  FEdition->SetShowCharCount(false);
  FEdition->PreparerMenuContextuel({-1, -1});
  EXPECT_EQ(racine.GetCount(), 0);
  EXPECT_EQ(FEdition->ItemParametres()->GetCount(), 3);
  EXPECT_TRUE(FEdition->ItemParametres()->Visible);
  FEdition->SetShowCharCount(true);
  FEdition->PreparerMenuContextuel({-1, -1});
  EXPECT_EQ(racine.GetCount(), 3);
  EXPECT_FALSE(FEdition->ItemParametres()->Visible);

  // A language whose checker does not load is reported; another is checked and checks again.
  TEnregistrementMessagesEssai messages;
  actif->GetItems(1)->Click();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE(messages.Messages()[0].find("« Deutsch »"), std::string::npos);
  // A failed load must leave the previous language checked.
  EXPECT_TRUE(actif->GetItems(0)->GetChecked());
  FService->Chargeables.insert(u"de-DE");
  FService->Textes.clear();
  actif->GetItems(1)->Click();
  EXPECT_TRUE(actif->GetItems(1)->GetChecked());
  EXPECT_FALSE(actif->GetItems(0)->GetChecked());
  Attendre(500);
  EXPECT_EQ(FService->Textes.size(), 1u);
}

TEST_F(EditionRicheOrthographeTest, LesLanguesOuvrentLeDossierDesDictionnaires) {
  TBureauEssai bureau;
  // The folder must exist before the click that opens it in the desktop.
  std::filesystem::create_directories(EnUtf8(TFabriqueHunspell::DossierParDefaut()));
  FService->Textes.clear();
  FEdition->ConstruireMenuParametres();
  FEdition->MenuParametres()->GetItems()->GetItems(1)->Click();
  const std::vector<std::string> arguments = TBureauEssai::ArgumentsRecus();
  ASSERT_EQ(arguments.size(), 1u);
  EXPECT_EQ(arguments[0], EnUtf8(TFabriqueHunspell::DossierParDefaut()));
  // Checked at once.
  EXPECT_EQ(FService->Textes.size(), 1u);
  // The custom dictionaries' editor, through its opener, then a check.
  int ouvertures = 0;
  DefinirOuvreurDictionnairesPersonnalises([&](TComponent*) { ++ouvertures; });
  FEdition->MenuParametres()->GetItems()->GetItems(0)->Click();
  // The opener captures a local counter by reference, so it is removed before the test ends.
  DefinirOuvreurDictionnairesPersonnalises(nullptr);
  EXPECT_EQ(ouvertures, 1);
  Attendre(500);
  // One check came at once from the languages item, the second from the dictionaries item after
  // its delay.
  EXPECT_EQ(FService->Textes.size(), 2u);
}

TEST_F(EditionRicheOrthographeTest, LeBoutonProposeDeReactiverLeCorrecteur) {
  FService->Actif = false;
  {
    // The recorder receives the question only within this block, and the corrector stays off after
    // it; the next click finds no recorder.
    TEnregistrementMessagesEssai messages;
    FEdition->CliquerBoutonParametres();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0],
              "|Le correcteur orthographique a été désactivé.<br />Souhaitez-vous le réactiver ?");
    EXPECT_FALSE(FService->Actif);
  }
  // Without a message service the answer is Yes.
  FEdition->CliquerBoutonParametres();
  EXPECT_TRUE(FService->Actif);
  EXPECT_TRUE(FEdition->VerificationProgrammee());
}

TEST_F(EditionRicheOrthographeTest, ErreurSuivanteEtSuggestions) {
  FEdition->SetText(u"chta et fautte");
  TSpellingErrorRec erreur;
  FEdition->SetSelStart(0);
  // Neither a wait nor VerifierOrthographe comes after SetText, so the search may not depend on
  // the delayed check.
  ASSERT_TRUE(FEdition->ErreurSuivante(erreur));
  EXPECT_EQ(erreur.Start, 0u);
  // An error counts from its start: from position 2, inside "chta", the next one is "fautte" at 8.
  // From 12, past that start, the search wraps round to 0.
  FEdition->SetSelStart(2);
  ASSERT_TRUE(FEdition->ErreurSuivante(erreur));
  EXPECT_EQ(erreur.Start, 8u);
  FEdition->SetSelStart(12);
  ASSERT_TRUE(FEdition->ErreurSuivante(erreur));
  EXPECT_EQ(erreur.Start, 0u);
  // Selects "chta" with the blank behind it; the suggestions must still be those of the bare word.
  FEdition->Perform(EM_SETSEL, 0, 5);
  uint32_t genre = 0;
  EXPECT_EQ(FEdition->GetSuggestions(genre), (std::vector<String>{u"chat", u"chaton"}));
  EXPECT_EQ(genre, kCorrectiveActionSuggestions);
  // The blank the selection ends with stays.
  ASSERT_TRUE(FEdition->RemplacerSelection(u"chat", true));
  EXPECT_EQ(Texte(), "chat et fautte");
  EXPECT_EQ(FEdition->GetSelStart(), 0);
  FEdition->SetText(u"bien");
  // Without errors the search ends with false instead of wrapping for ever.
  EXPECT_FALSE(FEdition->ErreurSuivante(erreur));
}

}  // namespace

namespace {

// The French sentence's two misspelt words, as "hunspell -d fr_FR" flags them, and a repeated
// word.
constexpr char16_t kPhraseFrancaise[] =
    u"Le chat mange une pomme\r\ndans le le jardin avec plaisire et gourmandize";

// The Hunspell service with the installed French dictionary.
class EditionRicheHunspellTest : public EditionRicheOrthographeTest {
 protected:
  EditionRicheHunspellTest() {
    // The base fixture has already made the edit over the recording service. The exchange comes
    // afterwards, so the edit has to ask for the current service at each check and not keep the
    // first one.
    TSpellVesk::Init(IPtr<IVeskSpellChecker>(
        CreerReference<TMSVeskSpellChecker>(String(u"/usr/share/hunspell"))));
    IPtr<IVeskSpellChecker> service;
    TSpellVesk::TryGet(service);
    service->SelectionnerLangue(u"fr-FR");
    EXPECT_EQ(EnUtf8(service->GetNomLangue()), "fr-FR");
  }
};

TEST_F(EditionRicheHunspellTest, DeuxFautesEtUnDoublonSoulignesApresLeSautDeLigne) {
  FEdition->SetFocus();
  FEdition->SetText(kPhraseFrancaise);
  Attendre(500);
  ASSERT_EQ(FEdition->Erreurs().size(), 3u);
  const String texte(kPhraseFrancaise);
  // Positions count the line break as one.
  const auto position = [&](StringView AMot) { return static_cast<int32_t>(texte.find(AMot)) - 1; };
  EXPECT_EQ(Souligne(position(u"plaisire"), position(u"plaisire") + 8), std::make_pair(8, 6));
  EXPECT_EQ(Souligne(position(u"gourmandize"), position(u"gourmandize") + 11),
            std::make_pair(8, 6));
  EXPECT_EQ(Souligne(position(u"le le") + 3, position(u"le le") + 5), std::make_pair(4, 5));
  // The range runs from the start to the end of the first "le"; a single mark inside it would make
  // the type vary and give -1 instead of 0.
  EXPECT_EQ(Souligne(0, position(u"le le") + 2).first, 0);
  FEdition->SetSelStart(0);
  Capturer(Image(), "edition-riche-hunspell.png");
}

}  // namespace
