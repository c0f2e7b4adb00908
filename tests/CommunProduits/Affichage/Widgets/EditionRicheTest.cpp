/*
 * Drives a rich text edit through keys, clipboard, window messages and direct calls, then checks
 * its text, caret, events and painted pixels. The fixture creates the edit and a second control,
 * FAutre, which takes the focus away whenever a test needs the edit to be left. Two handlers count
 * change and end-of-edit events, so tests compare counts instead of handler arguments. Positions
 * and lengths count a CR LF pair as one character throughout, although the returned strings hold
 * both. Footer, hint and caption checks work on bitmaps, so the control has to be painted before
 * they measure anything.
 */
#include "CommunProduits/Affichage/Widgets/EditionRiche.h"

#include <gtest/gtest.h>

#include <QTextEdit>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Widgets/EditionRicheEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/BureauEssai.h"

namespace {

class EditionRicheTest : public TEditionRicheEssai {
 protected:
  // Creer has to run first: it provides the FEdition whose events are hooked just after.
  EditionRicheTest() {
    Creer();
    FEdition->OnChange =
        TNotifyEvent(static_cast<EditionRicheTest*>(this), &EditionRicheTest::SurChange);
    FEdition->OnEndEdit =
        TNotifyEvent(static_cast<EditionRicheTest*>(this), &EditionRicheTest::SurFin);
  }

  // Gives the bubble's text in UTF-8, or an empty string while no bubble shows, so the bubble's
  // window is not read before InfoAffichee says it is there.
  std::string Info() const {
    return FEdition->InfoAffichee() ? EnUtf8(FEdition->FenetreInfo()->GetCaption()) : std::string();
  }

  // Running totals: a test that wants the events of one call sets the counter back to zero just
  // before it.
  int FChangements = 0;
  int FFins = 0;

 public:
  void SurChange(TObject*) { ++FChangements; }
  void SurFin(TObject*) { ++FFins; }
};

// --- Limits

struct TCasLimite {
  const char* Nom;
  int32_t MaxLength;
  const char16_t* Texte;
  // Counted with a line break as one character: in "ab\r\ncdefgh" the end of the text is 9, not
  // 10.
  int32_t SelDebut, SelLongueur;
  bool Remplacement;
  const char16_t* Tape;  // typed, one key a character; null: Colle is pasted
  const char16_t* Colle;
  const char* Attendu;
  int32_t Curseur;
  // Whether the limit bubble is expected. It can show even though the text changed, as when a
  // paste is cut to the room left.
  bool Info;
};

// Room is the limit less what remains once the selection is gone. In "collage sur selection", 10
// characters less 4 selected leave 6, so 4 of the 6 pasted fit and the caret lands at 2 + 4 = 6.
// In "remplacement en fin de ligne" the caret stands before a break: there is no character to
// overwrite, the key would insert an eleventh one, and it is refused.
const TCasLimite kCasLimites[] = {
    {"lettre au plein", 10, u"0123456789", 10, 0, false, u"a", nullptr, "0123456789", 10, true},
    {"selection remplacee", 10, u"0123456789", 0, 3, false, u"a", nullptr, "a3456789", 1, false},
    {"saut compte un", 10, u"ab\r\ncdefgh", 9, 0, false, u"x", nullptr, "ab\r\ncdefghx", 10, false},
    {"entree au plein", 10, u"0123456789", 5, 0, false, u"\r", nullptr, "0123456789", 5, true},
    {"remplacement dans la ligne", 10, u"0123456789", 0, 0, true, u"x", nullptr, "x123456789", 1,
     true},
    {"remplacement en fin de ligne", 10, u"01234\r\n5678", 5, 0, true, u"x", nullptr,
     "01234\r\n5678", 5, true},
    {"collage coupe", 10, u"012345", 6, 0, false, nullptr, u"abcdefgh", "012345abcd", 10, true},
    {"collage au plein", 10, u"0123456789", 10, 0, false, nullptr, u"z", "0123456789", 10, true},
    {"collage sur selection", 10, u"0123456789", 2, 4, false, nullptr, u"abcdef", "01abcd6789", 6,
     true},
    {"collage CR LF", 10, u"", 0, 0, false, nullptr, u"ab\r\ncd", "ab\r\ncd", 5, false},
    {"sans limite", 0, u"0123456789", 10, 0, false, nullptr, u"abc", "0123456789abc", 13, false},
};

// One edit serves the whole table, so limit, text, overwrite mode and selection are set again for
// each row before its input is sent.
TEST_F(EditionRicheTest, LimitesALaSaisieEtAuCollage) {
  for (const TCasLimite& cas : kCasLimites) {
    SCOPED_TRACE(cas.Nom);
    FEdition->SetMaxLength(cas.MaxLength);
    FEdition->SetTexte(cas.Texte);
    FEdition->SetFocus();
    // Insert toggles the mode, which carries over from the row before, so the key is sent just
    // when the current mode differs from the wanted one.
    if (FEdition->ModeRemplacement() != cas.Remplacement) EnvoyerTouche(*FEdition, Qt::Key_Insert);
    // EM_SETSEL takes a start and an end, not a length, hence the sum.
    FEdition->Perform(EM_SETSEL, cas.SelDebut, cas.SelDebut + cas.SelLongueur);
    if (cas.Tape) {
      // Return goes out with its key code as well as its text; the other characters need their
      // text alone and use key code 0.
      for (const char16_t* c = cas.Tape; *c; ++c)
        EnvoyerTouche(*FEdition, *c == u'\r' ? Qt::Key_Return : 0, {}, QString(QChar(*c)));
    } else {
      Clipboard()->SetAsText(cas.Colle);
      EnvoyerTouche(*FEdition, Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(Texte(), cas.Attendu);
    EXPECT_EQ(FEdition->GetSelStart(), cas.Curseur);
    EXPECT_EQ(FEdition->InfoAffichee(), cas.Info);
    // The 10 can be written out because the rows that expect a bubble have that limit; the
    // unlimited row expects none.
    if (cas.Info) EXPECT_EQ(Info(), "Le nombre de caractères est limité à 10");
    // Leaving the edit takes the bubble down, so that the next row does not find this one's still
    // showing.
    FAutre->SetFocus();
  }
}

// A refused key shows the bubble. It must still be there after 29 waits of 100 ms and be gone
// after the thirtieth, at 3000 ms.
TEST_F(EditionRicheTest, LaBulleEstAuCurseurEtPartAuBoutDe3000Ms) {
  FEdition->SetMaxLength(10);
  FEdition->SetTexte(u"0123456789");
  FEdition->SetFocus();
  FEdition->SetSelStart(10);
  Taper(*FEdition, "a");
  ASSERT_TRUE(FEdition->InfoAffichee());
  TPoint caret;
  // In the rich edit form of this message the point to fill is passed in WPARAM and the character
  // index, here 10 for the end of the text, in LPARAM.
  FEdition->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&caret), 10);
  // The message answers in client coordinates, while the bubble's position is compared on the
  // screen.
  const TPoint ecran = FEdition->ClientToScreen(caret);
  // Above the caret and just right of it.
  EXPECT_LT(FEdition->FenetreInfo()->GetTop(), ecran.Y);
  EXPECT_GT(FEdition->FenetreInfo()->GetLeft(), ecran.X);
  for (int i = 0; i < 29; ++i) Attendre(100);
  EXPECT_TRUE(FEdition->InfoAffichee());
  Attendre(100);
  EXPECT_FALSE(FEdition->InfoAffichee());
  // Leaving takes it too.
  Taper(*FEdition, "a");
  ASSERT_TRUE(FEdition->InfoAffichee());
  FAutre->SetFocus();
  EXPECT_FALSE(FEdition->InfoAffichee());
}

// The number of change events for an ordinary replacement is measured, not assumed, then required
// again for a text that has to be cut from 15 to 10 characters.
TEST_F(EditionRicheTest, UnTexteTropLongDonneParCodeEstCoupeSansChangementDePlus) {
  // As many changes as a text within the limit raises.
  FEdition->SetText(u"0123456789");
  // Counting starts after a first text is in place, so that the reference is one text replacing
  // another, as in the case under test.
  FChangements = 0;
  FEdition->SetText(u"9876543210");
  const int changementsOrdinaires = FChangements;
  FEdition->SetMaxLength(10);
  FChangements = 0;
  FEdition->SetText(u"abcdefghijklmno");
  // Pending messages are run before counting, so that a change event raised late would show up
  // too.
  Application()->ProcessMessages();
  EXPECT_EQ(Texte(), "abcdefghij");
  EXPECT_EQ(FChangements, changementsOrdinaires);
  // Line breaks count one while cutting.
  FEdition->SetText(u"a\r\nb\r\ncdefghijklm");
  // a, break, b, break make 4, which leaves room for the six letters c to h.
  EXPECT_EQ(Texte(), "a\r\nb\r\ncdefgh");
  EXPECT_EQ(FEdition->NombreCaracteres(), 10);
}

// The colour turns red above nine tenths of the limit: 450 of 500 is exactly 90 % and stays grey,
// 460 is 92 % and is red. With no hard limit the soft one is the divisor, and with neither the
// length stands alone.
TEST_F(EditionRicheTest, CompteurSelonLaLimite) {
  const struct {
    int32_t MaxLength, Souple, Longueur;
    const char* Libelle;
    TypeMemoFontColor Couleur;
  } cas[] = {{500, 0, 460, "460/500", mfcRed},
             {500, 0, 450, "450/500", mfcGrayed},
             {0, 0, 12, "12", mfcGrayed},
             {0, 100, 95, "95/100", mfcRed}};
  for (const auto& c : cas) {
    FEdition->SetMaxLength(c.MaxLength);
    FEdition->LongueurMaxSouple = c.Souple;
    FEdition->SetText(String(static_cast<size_t>(c.Longueur), u'x'));
    EXPECT_EQ(EnUtf8(FEdition->Compteur().FCaption), c.Libelle);
    EXPECT_EQ(FEdition->Compteur().FCaptionClr, c.Couleur) << c.Libelle;
  }
  // The owner's counter wins.
  struct TCompteur {
    // Gets the text already trimmed: " un " arrives as "un", which the expected caption below
    // relies on.
    void Compter(TObject*, const String& ATexte, TCountCharInfo& AInfos) {
      AInfos.FCaption = u"mots: " + ATexte;
      AInfos.FCaptionClr = mfcBlue;
    }
  } compteur;
  FEdition->OnCountChar = TOnCountCharProc(&compteur, &TCompteur::Compter);
  FEdition->SetText(u" un ");
  EXPECT_EQ(EnUtf8(FEdition->Compteur().FCaption), "mots: un");
  EXPECT_EQ(FEdition->Compteur().FCaptionClr, mfcBlue);
}

// With WantReturns off a plain Return leaves the text alone, while Shift+Return still breaks the
// line.
TEST_F(EditionRicheTest, EntreeSelonWantReturns) {
  FEdition->WantReturns = false;
  FEdition->SetFocus();
  Taper(*FEdition, "ab");
  EnvoyerTouche(*FEdition, Qt::Key_Return, {}, "\r");
  EXPECT_EQ(Texte(), "ab");
  EnvoyerTouche(*FEdition, Qt::Key_Return, Qt::ShiftModifier, "\r");
  Taper(*FEdition, "c");
  EXPECT_EQ(Texte(), "ab\r\nc");
  // Overwrite mode writes its label at the footer's left.
  FEdition->WantReturns = true;
  EnvoyerTouche(*FEdition, Qt::Key_Insert);
  EXPECT_TRUE(FEdition->ModeRemplacement());
  Image();
  Capturer(FImage, "edition-riche-remplacement.png");
  // The footer is the lowest HauteurBande rows. The copied rectangle leaves out the one-pixel
  // border at the left, right and bottom, and the bitmap has the same size, so nothing is scaled.
  const int32_t bas = FEdition->GetHeight() - FEdition->HauteurBande();
  TBitmap pied;
  pied.SetSize(FEdition->GetWidth() - 2, FEdition->HauteurBande() - 1);
  pied.GetCanvas()->CopyRect({0, 0, pied.GetWidth(), pied.GetHeight()}, FImage.GetCanvas(),
                             {1, bas, FEdition->GetWidth() - 1, FEdition->GetHeight() - 1});
  // Ink starting within the first 4 pixels proves a label at the left, since the counter alone
  // sits at the right.
  EXPECT_LE(BornesEncre(pied, GetCouleurCadre()).Left, 4);
}

TEST_F(EditionRicheTest, LePiedMontreLeRappelSeulementSiLaPlaceSuffit) {
  // Repaints the edit and returns where the footer's leftmost ink starts, in the edit's own
  // coordinates.
  const auto encreGauche = [&] {
    Image();
    const int32_t bas = FEdition->GetHeight() - FEdition->HauteurBande();
    TBitmap pied;
    // Inside the border.
    pied.SetSize(FEdition->GetWidth() - 2, FEdition->HauteurBande() - 1);
    pied.GetCanvas()->CopyRect({0, 0, pied.GetWidth(), pied.GetHeight()}, FImage.GetCanvas(),
                               {1, bas, FEdition->GetWidth() - 1, FEdition->GetHeight() - 1});
    // Adds back the border column that was left out of the copy.
    return BornesEncre(pied, GetCouleurCadre()).Left + 1;
  };
  FEdition->SetText(u"texte");
  const int32_t sansRappel = encreGauche();
  FEdition->WantReturns = false;
  FEdition->Invalidate();
  const int32_t avecRappel = encreGauche();
  Capturer(FImage, "edition-riche-rappel.png");
  // The reminder stands left of the counter, so the ink must begin more than 50 pixels earlier
  // than with the counter alone.
  EXPECT_LT(avecRappel, sansRappel - 50);
  // Too narrow: the counter alone.
  FEdition->SetBounds(10, 10, 120, 120);
  EXPECT_GT(encreGauche(), 60);
}

// Height follows the line count between 3 and 5 lines here: eight lines give 5, a single one gives
// 3. The change comes 50 ms after the text is set.
TEST_F(EditionRicheTest, AutoSizeCompteLesLignesDansLaLimite) {
  FEdition->SetMaxVisibleLines(5);
  FEdition->SetAutoSize(true);
  // What is added to the lines: 4 pixels plus the footer band.
  const int32_t cadre = 4 + FEdition->HauteurBande();
  const int32_t ligne = FEdition->HauteurLigne();
  FEdition->SetText(u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8");
  Attendre(50);
  EXPECT_EQ(FEdition->GetHeight(), 5 * ligne + cadre);
  FEdition->SetText(u"1");
  Attendre(49);
  // At 49 ms the old height must still hold; one more millisecond brings the new one.
  EXPECT_EQ(FEdition->GetHeight(), 5 * ligne + cadre);
  Attendre(1);
  EXPECT_EQ(FEdition->GetHeight(), 3 * ligne + cadre);
  // A caption adds its band.
  FEdition->SetCaptionBande(u"Description");
  // Called directly, so the new height can be checked without waiting out the delay.
  FEdition->AjusterHauteur();
  EXPECT_EQ(FEdition->GetHeight(), 3 * ligne + cadre + FEdition->HauteurBande());
}

// Losing the focus raises OnEndEdit just when something was typed since the last time: leaving
// untouched gives 0, leaving after "x" gives 1, and a second visit without typing adds nothing.
TEST_F(EditionRicheTest, FinDEditionUneFoisApresUneSaisie) {
  FEdition->SetFocus();
  FAutre->SetFocus();
  EXPECT_EQ(FFins, 0);
  FEdition->SetFocus();
  Taper(*FEdition, "x");
  EXPECT_TRUE(FEdition->EstModifie());
  FAutre->SetFocus();
  EXPECT_EQ(FFins, 1);
  FEdition->SetFocus();
  FAutre->SetFocus();
  EXPECT_EQ(FFins, 1);
  // Text set this way counts as unmodified, even after typing.
  FEdition->SetTexteSansEvenement(u"neuf");
  EXPECT_FALSE(FEdition->EstModifie());
}

// Trimming removes blanks, tabs and line breaks at both ends. With it off the text comes back
// whole, and a soft limit of 4 keeps blank, a, break and b.
TEST_F(EditionRicheTest, TexteRogneEtLimiteSouple) {
  FEdition->SetTexte(u"  \r\n bonjour \t\r\n");
  EXPECT_EQ(EnUtf8(FEdition->GetTexte()), "bonjour");
  FEdition->SetAutoTrim(false);
  FEdition->SetText(u" a\r\nbcd ");
  EXPECT_EQ(EnUtf8(FEdition->GetTexte()), " a\r\nbcd ");
  FEdition->LongueurMaxSouple = 4;
  EXPECT_EQ(EnUtf8(FEdition->GetTexteLimite()), " a\r\nb");
}

TEST_F(EditionRicheTest, UnLienEstSouligneEtSOuvreAuClic) {
  TBureauEssai bureau;
  FEdition->SetText(u"voir https://exemple.fr et www.ici.fr\r\nmailto:a@b.fr");
  ASSERT_EQ(FEdition->Liens().size(), 3u);
  // The end is exclusive: "voir " puts the start at 5 and the 18 characters of the address lead to
  // 23.
  EXPECT_EQ(FEdition->Liens()[0], (TLienTexte{5, 23, u"https://exemple.fr"}));
  // The second link runs from 27 to 37 and the break counts one, so the third starts at 38.
  EXPECT_EQ(FEdition->Liens()[2].Debut, 38);
  const CHARFORMAT2 lien = FormatDe(5, 23);
  EXPECT_TRUE(lien.dwEffects & CFE_UNDERLINE);
  EXPECT_EQ(lien.crTextColor, static_cast<uint32_t>(ColorToRGB(GetCouleurBleue(false))));
  EXPECT_FALSE(FormatDe(0, 4).dwEffects & CFE_UNDERLINE);
  FEdition->SetSelStart(0);
  Capturer(Image(), "edition-riche-lien.png");

  TPoint point;
  // Character 8 lies inside the first link, 5 to 23. The 3 pixels added below move the point from
  // the top edge of the line into its text.
  FEdition->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), 8);
  point.Y += 3;
  FEdition->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(point.X, point.Y));
  EXPECT_EQ(EnUtf8(FEdition->GetHint()), "https://exemple.fr");
  FEdition->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.X, point.Y));
  // The link opens on a full click, press and release at the same point; TBureauEssai records the
  // address that would have been opened.
  FEdition->Perform(WM_LBUTTONUP, 0, MAKELPARAM(point.X, point.Y));
  EXPECT_EQ(TBureauEssai::ArgumentsRecus(), std::vector<std::string>{"https://exemple.fr"});

  // A blank typed after a link does not extend it.
  FEdition->SetText(u"https://exemple.fr");
  // 18 is the address's length, so the caret stands right at the link's end, where typed text
  // could inherit its underlining.
  FEdition->SetSelStart(18);
  FEdition->SetFocus();
  Taper(*FEdition, " x");
  ASSERT_EQ(FEdition->Liens().size(), 1u);
  EXPECT_FALSE(FormatDe(18, 20).dwEffects & CFE_UNDERLINE);
  FEdition->EnableURLs = false;
  FEdition->SetText(u"voir https://exemple.fr");
  EXPECT_TRUE(FEdition->Liens().empty());
}

TEST(TrouverLiens, DebutsDeMotsSeulement) {
  EXPECT_TRUE(TrouverLiens(u"xhttp://a.fr http:// www.").empty());
  const std::vector<TLienTexte> liens = TrouverLiens(u"A\r\nHTTPS://A.FR\tmailto:x@y");
  ASSERT_EQ(liens.size(), 2u);
  EXPECT_EQ(liens[0], (TLienTexte{2, 14, u"HTTPS://A.FR"}));
  EXPECT_EQ(liens[1], (TLienTexte{15, 25, u"mailto:x@y"}));
}

TEST_F(EditionRicheTest, BandeDeTitrePiedEtTexteIndicatif) {
  FEdition->SetShowCaption(true);
  FEdition->SetCaptionBande(u"Description de la demande");
  FEdition->SetText(u"Une ligne");
  FEdition->SetMaxLength(500);
  Image();
  Capturer(FImage, "edition-riche-bande-pied.png");
  const int32_t bande = FEdition->HauteurBande();
  // The client area starts below the one-pixel border and the caption band, and stops the same
  // distance above the bottom because the footer is as high as the caption.
  EXPECT_EQ(FEdition->RectangleClientFenetre().Top, 1 + bande);
  EXPECT_EQ(FEdition->RectangleClientFenetre().Bottom, FEdition->GetHeight() - 1 - bande);
  EXPECT_EQ(FImage.GetCanvas()->GetPixel(FEdition->GetWidth() - 2, 1), GetCouleurFond());
  EXPECT_EQ(FImage.GetCanvas()->GetPixel(1, FEdition->GetHeight() - 2), GetCouleurCadre());
  EXPECT_EQ(FImage.GetCanvas()->GetPixel(0, bande + 2), GetCouleurBordureSaisie());
  EXPECT_FALSE(IsRectEmpty(FEdition->RectangleBoutonParametres()));
  // Three lines do not fit: no footer.
  FEdition->SetBounds(10, 10, 300, 3 * FEdition->HauteurLigne() - 4);
  EXPECT_FALSE(FEdition->PiedVisible());

  FEdition->SetBounds(10, 10, 300, 120);
  FEdition->SetShowCaption(false);
  FEdition->SetText(u"");
  FEdition->SetTexteIndicatif(u"Décrivez votre demande");
  TBitmap client;
  client.SetSize(FEdition->GetClientWidth(), FEdition->GetClientHeight());
  // WPARAM carries a canvas, so the client area is painted straight into the bitmap.
  FEdition->Perform(WM_PAINT, reinterpret_cast<WPARAM>(client.GetCanvas()));
  const TRect encre = BornesEncre(client, FEdition->GetColor());
  EXPECT_FALSE(IsRectEmpty(encre));
  EXPECT_GE(encre.Left, 2);
  Capturer(Image(), "edition-riche-indicatif.png");
}

// Under the hint the text widget is hidden: a click gives the focus, which shows it, and the keys
// reach it; left empty, the hint comes back with the next painting.
TEST_F(EditionRicheTest, LeFocusFaitPlaceAuTexteIndicatifPuisLeRend) {
  FEdition->SetTexteIndicatif(u"Décrivez votre demande");
  FAutre->SetFocus();
  // The Qt text widget inside the host, looked up to see whether it is hidden, which the edit's
  // own methods do not tell.
  const auto* zone = FEdition->Hote()->findChild<QTextEdit*>();
  ASSERT_NE(zone, nullptr);
  TBitmap client;
  client.SetSize(FEdition->GetClientWidth(), FEdition->GetClientHeight());
  // The widget's visibility is brought up to date by painting, so this runs before each check of
  // it.
  const auto peindre = [&] {
    FEdition->Perform(WM_PAINT, reinterpret_cast<WPARAM>(client.GetCanvas()));
  };
  peindre();
  ASSERT_TRUE(zone->isHidden());
  FEdition->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  FEdition->Perform(WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  EXPECT_TRUE(FEdition->Focused());
  peindre();
  EXPECT_FALSE(zone->isHidden());
  Taper(*FEdition, QStringLiteral("Bonjour"));
  EXPECT_EQ(Texte(), "Bonjour");
  FEdition->SetText(u"");
  FAutre->SetFocus();
  peindre();
  EXPECT_TRUE(zone->isHidden());
}

}  // namespace

namespace {

class EditionRicheRecreationTest : public TEditionRicheEssai {
 protected:
  EditionRicheRecreationTest() { Creer(); }
};

// CM_RECREATEWND replaces the window under the control. A letter is typed first so that both the
// typed text and the modified flag have something to lose.
TEST_F(EditionRicheRecreationTest, LeTexteEtLEtatSurviventAUneNouvelleFenetre) {
  FEdition->SetTexte(u"abc");
  FEdition->SetFocus();
  FEdition->SetSelStart(3);
  Taper(*FEdition, "d");
  FEdition->Perform(CM_RECREATEWND);
  EXPECT_EQ(Texte(), "abcd");
  EXPECT_TRUE(FEdition->EstModifie());
}

}  // namespace
