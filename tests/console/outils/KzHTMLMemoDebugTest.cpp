/*
 * Checks the HTML source window and its editor by typing into it as a user would and reading back
 * the text, caret and character formats. Most tests open the window through the fixture, which
 * sets the text, shows the form and gives the editor the focus; the helpers then work on that
 * window, so it must be opened first. Delayed recolouring is tested against a clock that the test
 * moves forward itself. The last test goes through the factory instead, and follows the text and
 * the window rectangle across two openings.
 */
#include "console/outils/KzHTMLMemoDebug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "console/outils/InstanciateurHtmlDebug.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/FormatRicheEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

class HTMLMemoDebug : public TFichesConsoleEssai, public THorlogeBoucleEssai {
 protected:
  // The test that goes through the factory never sets FFenetre, hence the null check.
  ~HTMLMemoDebug() override {
    if (FFenetre) Detruire(FFenetre);
  }

  // The source window of AHtml, shown with its editor focused.
  TShowSourceForm& Fenetre(StringView AHtml) {
    // Created without an owner, so nothing but the fixture's destructor frees it.
    FFenetre = CreerComposant<TShowSourceForm>(nullptr);
    // The text goes in before Show because it is the opening that indents it: on a window already
    // shown, SetText leaves the text as given until Reformater is called.
    FFenetre->Memo->SetText(AHtml);
    FFenetre->SetBounds(100, 100, 640, 460);
    FFenetre->Show();
    Application()->ProcessMessages();
    FFenetre->Memo->SetFocus();
    return *FFenetre;
  }
  // Dereferences FFenetre without a check, so Fenetre must have run first in the test.
  TKzHTMLMemoDebug& Memo() { return *FFenetre->Memo; }
  std::vector<String> Lignes() {
    std::vector<String> lignes;
    TStrings& texte = *Memo().GetLines();
    for (int32_t i = 0; i < texte.GetCount(); ++i) lignes.push_back(texte.Get(i));
    return lignes;
  }
  // The caret at column AColonne of line ALigne.
  void Placer(int32_t ALigne, int32_t AColonne) {
    // Lines and columns count from 0. EM_LINEINDEX gives the offset of the line's first character
    // in the whole text, and the column is added to it.
    Memo().SetSelStart(static_cast<int32_t>(Memo().Perform(EM_LINEINDEX, ALigne)) + AColonne);
  }
  std::vector<String> Suggestions() {
    std::vector<String> elements;
    TStrings& liste = *Memo().GetSuggestions()->GetItems();
    for (int32_t i = 0; i < liste.GetCount(); ++i) elements.push_back(liste.Get(i));
    return elements;
  }
  static void Retour(TWinControl& AControle) {
    // Backspace is sent as a key and with its control character 0x08, the pair a real key press
    // produces.
    EnvoyerTouche(AControle, Qt::Key_Backspace, {}, QString(QChar(0x08)));
  }

  TShowSourceForm* FFenetre = nullptr;
};

TEST_F(HTMLMemoDebug, ShownTheSourceIsIndentedAndColouredWithUnknownNamesWaved) {
  Fenetre(u"<div class=\"x\"><zorg>a</zorg><p>b</p></div>");
  ASSERT_TRUE(Memo().GetColorationActive());
  EXPECT_EQ(Lignes(),
            (std::vector<String>{u"<div class=\"x\">", u"  <zorg>", u"    a", u"  </zorg>",
                                 u"  <p>", u"    b", u"  </p>", u"</div>"}));
  const int32_t zorg = static_cast<int32_t>(Memo().Perform(EM_LINEINDEX, 1));
  struct Cas {
    const char* Quoi;
    int32_t Debut, Fin;
    uint32_t Couleur;
    bool Gras;
    uint8_t Souligne;
  };
  // Colours are in Windows COLORREF order, blue in the high byte: 0x0000FF is red and 0xFF0000 is
  // blue. In the first line "<div" covers 0 to 4, "class=" 5 to 11 with its equals sign, and the
  // quoted value 11 to 14.
  const Cas cas[] = {
      {"nom inconnu", zorg + 3, zorg + 7, 0x0000FF, true, CFU_UNDERLINEWAVE},
      {"chevron de la balise inconnue", zorg + 2, zorg + 3, 0xFF0000, true, CFU_UNDERLINENONE},
      {"div", 0, 4, 0xFF0000, true, CFU_UNDERLINENONE},
      {"attribut", 5, 11, 0x0000FF, true, CFU_UNDERLINENONE},
      {"valeur", 11, 14, 0x800080, true, CFU_UNDERLINENONE},
      {"texte", zorg + 13, zorg + 14, 0x000000, false, CFU_UNDERLINENONE},
  };
  for (const Cas& c : cas) {
    const CHARFORMAT2 format = LireFormatRiche(Memo(), c.Debut, c.Fin);
    EXPECT_TRUE(format.dwMask & CFM_COLOR) << c.Quoi;
    EXPECT_EQ(format.crTextColor, c.Couleur) << c.Quoi;
    EXPECT_EQ((format.dwEffects & CFE_BOLD) != 0, c.Gras) << c.Quoi;
    EXPECT_EQ(format.bUnderlineType, c.Souligne) << c.Quoi;
  }
  // Closing tags are never marked: their name part is empty.
  const int32_t fermeture = static_cast<int32_t>(Memo().Perform(EM_LINEINDEX, 3));
  EXPECT_EQ(LireFormatRiche(Memo(), fermeture + 2, fermeture + 9).bUnderlineType,
            CFU_UNDERLINENONE);
  Memo().SetSelStart(zorg + 5);
  Capturer(*FFenetre, "source-html-vague", 96);
}

TEST_F(HTMLMemoDebug, TypingInATagSuggestsTheVocabularyAndChoosingCompletesTheElement) {
  Fenetre(u"<div>");
  // Column 5 is the end of "<div>", so Enter opens a new line below it instead of cutting the tag.
  Placer(0, 5);
  EnvoyerTouche(Memo(), Qt::Key_Return, {}, "\r");
  Taper(Memo(), "<ta");
  EXPECT_EQ(Suggestions(), (std::vector<String>{u"table", u"tag"}));
  EXPECT_TRUE(Memo().GetSuggestions()->Showing());
  EXPECT_TRUE(Memo().Focused());
  EXPECT_EQ(Memo().GetSuggestions()->GetItemIndex(), 0);
  EnvoyerTouche(Memo(), Qt::Key_Down);
  EXPECT_EQ(Memo().GetSuggestions()->GetItemIndex(), 1);
  // Back to index 0, so the Enter that follows takes "table" and not "tag".
  EnvoyerTouche(Memo(), Qt::Key_Up);
  // Enter takes the selected one and breaks no line.
  EnvoyerTouche(Memo(), Qt::Key_Return, {}, "\r");
  EXPECT_FALSE(Memo().GetSuggestions()->Showing());
  EXPECT_EQ(Lignes(), (std::vector<String>{u"<div>", u"<table></table>"}));
  // "<table></table>" has 15 characters, so the caret ends after the closing tag. The next Enter
  // therefore starts a new line without cutting the element.
  EXPECT_EQ(Memo().GetSelStart(), static_cast<int32_t>(Memo().Perform(EM_LINEINDEX, 1)) + 15);

  // Right after "<", the chosen name makes an empty element; outside a tag nothing is offered.
  EnvoyerTouche(Memo(), Qt::Key_Return, {}, "\r");
  Taper(Memo(), "<");
  Memo().ChoisirSuggestion(u"div");
  EXPECT_EQ(Lignes().back(), u"<div></div>");
  // The caret is now behind "</div>", outside any tag, so the same "ta" that brought up
  // suggestions above brings up none.
  Taper(Memo(), "ta");
  EXPECT_FALSE(Memo().GetSuggestions()->Showing());

  // Esc hides the list without closing the window; a character outside a word hides it too.
  EnvoyerTouche(Memo(), Qt::Key_Return, {}, "\r");
  Taper(Memo(), "<p sty");
  EXPECT_EQ(Suggestions(), (std::vector<String>{u"style"}));
  EnvoyerTouche(Memo(), Qt::Key_Escape, {}, QString(QChar(27)));
  EXPECT_FALSE(Memo().GetSuggestions()->Showing());
  EXPECT_TRUE(FFenetre->Showing());
  // Esc closes the list for the moment only: the next letter of the word, making "styl", opens it
  // again.
  Taper(Memo(), "l");
  EXPECT_TRUE(Memo().GetSuggestions()->Showing());
  Taper(Memo(), " ");
  EXPECT_FALSE(Memo().GetSuggestions()->Showing());
}

TEST_F(HTMLMemoDebug, BackspaceHomeAndEnterFollowTheIndentation) {
  // Formatted, the source has five lines with indents 0, 2, 4, 2 and 0. Backspace at column 4 of "
  // a" goes back to the 2 of "  <p>" above it, while at column 2 of "  <p>" the line above has no
  // indent and both blanks go.
  Fenetre(u"<div><p>a</p></div>");
  ASSERT_EQ(Lignes()[2], u"    a");
  struct Cas {
    const char* Quoi;
    int32_t Ligne, Colonne;
    Qt::Key Touche;
    int32_t LigneAttendue;
    const char16_t* Attendue;
    int32_t ColonneAttendue;
  };
  // Each case on the text as it was formatted.
  const Cas cas[] = {
      {"retour dans le retrait: jusqu'à celui du dessus", 2, 4, Qt::Key_Backspace, 2, u"  a", 2},
      {"retour, dessus au moins aussi profond: tout le retrait", 1, 2, Qt::Key_Backspace, 1, u"<p>",
       0},
      {"un seul espace: le retour normal", 2, 1, Qt::Key_Backspace, 2, u"   a", 0},
      {"début: au premier caractère", 2, 5, Qt::Key_Home, 2, u"    a", 4},
      {"début déjà au retrait: au début de ligne", 2, 4, Qt::Key_Home, 2, u"    a", 0},
  };
  for (const Cas& c : cas) {
    // The previous case has changed the text, so it is set and formatted again; otherwise the line
    // and column of the next case would point elsewhere.
    Memo().SetText(u"<div><p>a</p></div>");
    Memo().Reformater(false);
    Placer(c.Ligne, c.Colonne);
    if (c.Touche == Qt::Key_Backspace)
      Retour(Memo());
    else
      EnvoyerTouche(Memo(), c.Touche);
    EXPECT_EQ(Lignes()[static_cast<size_t>(c.LigneAttendue)], c.Attendue) << c.Quoi;
    EXPECT_EQ(
        Memo().GetSelStart(),
        static_cast<int32_t>(Memo().Perform(EM_LINEINDEX, c.LigneAttendue)) + c.ColonneAttendue)
        << c.Quoi;
  }
  // Blanks after text shrink to one.
  Memo().SetText(u"<b>x    y");
  // In "<b>x    y" the four blanks cover 4 to 8, so the caret stands just before "y" and one
  // Backspace removes three of them.
  Placer(0, 8);
  Retour(Memo());
  EXPECT_EQ(Lignes()[0], u"<b>x y");
  // Enter keeps the indentation of the line it breaks.
  Memo().SetText(u"<div>\r\n    <p>");
  // Column 7 is the end of "    <p>". The new line receives the same four blanks and the caret
  // lands after them, at column 4.
  Placer(1, 7);
  EnvoyerTouche(Memo(), Qt::Key_Return, {}, "\r");
  EXPECT_EQ(Lignes(), (std::vector<String>{u"<div>", u"    <p>", u"    "}));
  EXPECT_EQ(Memo().GetSelStart(), static_cast<int32_t>(Memo().Perform(EM_LINEINDEX, 2)) + 4);
}

TEST_F(HTMLMemoDebug, AnEditRecoloursItsLine200MsAfterTheLastKey) {
  Fenetre(u"<p>a</p>");
  Placer(0, 2);
  Taper(Memo(), "or");
  // The pause is shorter than the delay, and the "f" that follows must start it over. Counted from
  // "or", the recolouring would come 50 ms after the "f" and the check at 199 ms would already
  // find the wave.
  Attendre(150);
  Taper(Memo(), "f");  // "<porf>": no such tag
  EXPECT_TRUE(Memo().GetColorationEnAttente());
  Attendre(199);
  EXPECT_EQ(LireFormatRiche(Memo(), 1, 5).bUnderlineType, CFU_UNDERLINENONE);
  // Moving the caret is not an edit, so it must not put off the recolouring due 1 ms later. The
  // caret must also still be at 6 afterwards, although formats are being changed on 1 to 5.
  Placer(0, 6);
  Attendre(1);
  EXPECT_FALSE(Memo().GetColorationEnAttente());
  EXPECT_EQ(Memo().GetSelStart(), 6);
  EXPECT_EQ(LireFormatRiche(Memo(), 1, 5).bUnderlineType, CFU_UNDERLINEWAVE);
}

TEST_F(HTMLMemoDebug, TheWindowAppliesRewritesAndReopensWhereItWasClosed) {
  IPtr<IInstanciateurMemoDebugger> instanciateur =
      CreerReference<IInstanciateurMemoDebugger, TInstanciateurMemoDebugger>();
  // The viewer's form, the main one, from which the window opens.
  TForm* proprietaire = nullptr;
  Application()->CreateForm(proprietaire);
  proprietaire->SetBounds(50, 50, 400, 300);
  proprietaire->Show();
  IPtr<IHTMLMemoDebug> memo = instanciateur->CreerMemo(proprietaire);
  ASSERT_TRUE(memo);
  EXPECT_EQ(dynamic_cast<TKzHTMLMemoDebug*>(memo.get())->GetOwner(), proprietaire);

  std::vector<String> appliques;
  const TApplyProc appliquer = [&](const String& ATexte) { appliques.push_back(ATexte); };
  TRect rectangle{};
  TRect ouverte{};
  // Steps are queued before AfficherSource because that call returns after the window has closed;
  // they run while it is open.
  Plus([] {});
  Plus([&] {
    auto* fenetre = FicheOuverte<TShowSourceForm>();
    ASSERT_NE(fenetre, nullptr);
    ouverte = fenetre->GetBoundsRect();
    fenetre->ButtonApply->Click();
    // Switches the text to C++ form, so the second Apply hands over a different string: one u"..."
    // literal per source line, inner quotes escaped and a semicolon after the last.
    fenetre->ButtonCpp->Click();
    fenetre->ButtonApply->Click();
    fenetre->SetBounds(150, 120, 700, 500);
    // The window is closed by Esc after its bounds were changed, and those last bounds are what
    // the caller's rectangle must receive.
    fenetre->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
  });
  EXPECT_FALSE(memo->AfficherSource(u"<p class=\"a\">b</p>", rectangle, appliquer));
  EXPECT_TRUE(EtapesFinies());
  // The rectangle passed in is empty, so the window opens at its default size of 800 by 600.
  EXPECT_EQ(ouverte.Width(), 800);
  EXPECT_EQ(ouverte.Height(), 600);
  EXPECT_EQ(appliques,
            (std::vector<String>{u"<p class=\"a\">\r\n  b\r\n</p>",
                                 u"  u\"<p class=\\\"a\\\">\"\r\n  u\"  b\"\r\n  u\"</p>\";"}));
  // Left 150 plus width 700 gives 850, and top 120 plus height 500 gives 620.
  EXPECT_EQ(rectangle, (TRect{150, 120, 850, 620}));

  Plus([] {});
  Plus([&] {
    auto* fenetre = FicheOuverte<TShowSourceForm>();
    ASSERT_NE(fenetre, nullptr);
    ouverte = fenetre->GetBoundsRect();
    fenetre->Close();
  });
  // Opens with the rectangle filled by the first closing, this time without an apply callback.
  memo->AfficherSource(u"<p>b</p>", rectangle, nullptr);
  EXPECT_EQ(ouverte, (TRect{150, 120, 850, 620}));
  memo = nullptr;
}

}  // namespace
