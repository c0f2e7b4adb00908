// The cell paint procedures on a bitmap: the text layout as a table of cases (rectangle and
// pixels), the editable, deactivated, total, cumul and title looks, the capture instead of
// painting, what the trace receives, nothing drawn outside a cell, and a golden 6 x 4 fixture.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/CanevasCapture.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/SurlignageRecherche.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Base/Format.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"
#include "tests/Support/Affichage/Listes/JournalPeinture.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"

namespace {

using E = TQovDrawState;
// Pure green fills the bitmap before painting, so a pixel still of this colour is taken as
// untouched. A painted colour equal to it would go unnoticed.
constexpr TColor kTemoin = 0x00FF00;

// Lets a test decide whether the list counts as active, which the selection colour depends on. The
// value is asked for again when painting, so a change needs a repaint to show.
class THoteActif : public THoteListeEssai {
 public:
  bool Active = false;
  bool ListeActive() const override { return Active; }
};

class ProceduresPeinture : public TBoucleFichesEssai {
 protected:
  // The journal is attached before anything is painted, so every traced procedure call of a test
  // ends up in FJournal.
  void SetUp() override {
    FGrille = GrilleSurFiche(100, &FHote);
    FGrille->TracePeinture = &FJournal;
    Preparer(400, 200);
  }
  // The grid lets go of the bitmap's canvas before it is destroyed with its form. The table goes
  // last, as the grid may be bound to it, and exists only in the test that creates it.
  void TearDown() override {
    FGrille->SetCanvasDessin(nullptr);
    Application()->DestroyComponents();
    if (FTable) Detruire(FTable);
  }
  // A bitmap of the witness colour the grid draws on, in the grid's font.
  void Preparer(int32_t ALargeur, int32_t AHauteur) {
    // The grid is detached while the bitmap is prepared again, then reattached, so that it never
    // holds a canvas being rebuilt.
    FGrille->SetCanvasDessin(nullptr);
    PreparerBitmap(FBitmap, ALargeur, AHauteur, kTemoin);
    // Without the grid's font on the bitmap, heights and widths measured here would differ from
    // those the procedures lay out with.
    Canvas().GetFont()->Assign(*FGrille->GetFont());
    FGrille->SetCanvasDessin(&Canvas());
  }
  TCanvas& Canvas() { return *FBitmap.GetCanvas(); }
  TColor Pixel(int32_t AX, int32_t AY) { return FBitmap.GetCanvas()->GetPixel(AX, AY); }
  int32_t HauteurLigne() { return Canvas().TextHeight(u"0"); }
  TProceduresPeinture& P() { return FGrille->GetProceduresPeinture(); }
  // Whether some pixel of ARect has AColour.
  bool Contient(const TRect& ARect, TColor ACouleur) {
    // Right and Bottom are exclusive, so an empty rectangle contains nothing. Colours are compared
    // exactly: a blended edge pixel of a letter does not count as the text colour.
    for (int32_t y = ARect.Top; y < ARect.Bottom; ++y)
      for (int32_t x = ARect.Left; x < ARect.Right; ++x)
        if (Pixel(x, y) == ACouleur) return true;
    return false;
  }
  // The first pixel outside ACellule that is no longer the witness colour, as "x,y".
  std::string HorsCellule(const TRect& ACellule) {
    // Scans the whole bitmap row by row and stops at the first offender, giving the failure
    // message a position. An empty cell such as {0, 0, 0, 0} puts every pixel outside, which turns
    // this into a check that nothing at all was drawn.
    for (int32_t y = 0; y < FBitmap.GetHeight(); ++y)
      for (int32_t x = 0; x < FBitmap.GetWidth(); ++x)
        if ((x < ACellule.Left || x >= ACellule.Right || y < ACellule.Top ||
             y >= ACellule.Bottom) &&
            Pixel(x, y) != kTemoin)
          return std::to_string(x) + "," + std::to_string(y);
    return "";
  }

  THoteActif FHote;
  TJournalPeinture FJournal;
  TVeskListe* FGrille = nullptr;
  TBitmap FBitmap;
  TTablePeinte* FTable = nullptr;
};

TEST_F(ProceduresPeinture, TheSearchFormAndItsRanges) {
  EXPECT_EQ(EnUtf8(FormeRecherche(u"Élève à Noël")), "ELEVE A NOEL");
  // Leading, trailing and doubled spaces separate words without producing empty ones, and each
  // word comes back in its search form.
  const std::vector<String> mots = MotsRecherches(u"  élè  noël ");
  ASSERT_EQ(mots.size(), 2u);
  EXPECT_EQ(EnUtf8(mots[0]), "ELE");
  EXPECT_TRUE(MotsRecherches(u"   ").empty());
  // Each occurrence, the next one looked for after the previous one's end.
  using P = std::vector<std::pair<size_t, size_t>>;
  // Ranges are start and exclusive end in the original text: "Élè" occupies 0 to 2, giving {0, 3},
  // and the second word starts at 7 after the comma and the space.
  EXPECT_EQ(PlagesSurlignees(u"Élève, ELEVE", {u"ELE"}), (P{{0, 3}, {7, 10}}));
  // Occurrences do not overlap: after {0, 2} the search resumes at 2, so {1, 3} is not reported.
  EXPECT_EQ(PlagesSurlignees(u"aaaa", {u"AA"}), (P{{0, 2}, {2, 4}}));
  EXPECT_EQ(PlagesSurlignees(u"Noël", {u"ZZ"}), P{});
  // Decomposed accents would shift the positions: no range rather than wrong ones.
  EXPECT_EQ(PlagesSurlignees(u"E\u0301le\u0300ve", {u"ELEVE"}), P{});
}

// Each case gives a cell height and the expected top of the text. All cases run in both themes,
// since the geometry must not depend on the colours.
TEST_F(ProceduresPeinture, TheTextLayoutAsATableOfCases) {
  const int32_t h = HauteurLigne();
  // The layout keeps half of the zoomed margin above and below the text. The integer division must
  // match the one in the procedures, or the expected tops would be off by a pixel.
  const int32_t m = FGrille->MargeCelluleZoomee() / 2;
  struct TCas {
    const char* Nom;
    int32_t Hauteur;
    const char16_t* Texte;
    TAlignment Alignement;
    TVerticalAlignment Vertical;
    TListQovDrawState Etat;
    const char16_t* Recherche;
    // The result's top from the cell's top; -1: an empty result.
    std::function<int32_t(int32_t AHauteur)> Haut;
  };
  const char16_t* long_ = u"un deux trois quatre cinq six sept huit neuf dix onze douze";
  // Heights are built from h and m so that the cases sit on the thresholds whatever the font. With
  // m = 2, the second case has H - h = 3, so the text is centred at 1 although top was asked for,
  // which would give 2. In the two-line case H = 2h + 2m + 3, so the bottom-aligned block starts
  // at m + 3: the three spare pixels are too few for a third line and stay above it.
  const TCas cas[] = {
      {"blank text",
       22,
       u"   ",
       taLeftJustify,
       taVerticalCenter,
       {},
       u"",
       [](int32_t) { return -1; }},
      {"lower than a line and its half-margins centres whatever was asked",
       h + 2 * m - 1,
       u"Texte",
       taLeftJustify,
       taAlignTop,
       {},
       u"",
       [h](int32_t H) { return (H - h) / 2; }},
      {"high enough: top under the half-margin",
       h + 2 * m + 6,
       u"Texte",
       taRightJustify,
       taAlignTop,
       {},
       u"",
       [m](int32_t) { return m; }},
      {"high enough: bottom over the half-margin",
       h + 2 * m + 6,
       u"Texte",
       taCenter,
       taAlignBottom,
       {},
       u"",
       [m, h](int32_t H) { return H - m - h; }},
      {"two lines high wraps, cut to whole lines",
       2 * h + 2 * m + 3,
       long_,
       taLeftJustify,
       taAlignBottom,
       {},
       u"",
       [m, h](int32_t H) { return H - m - 2 * h; }},
      {"selected",
       22,
       u"Texte",
       taLeftJustify,
       taVerticalCenter,
       {E::gdSelected},
       u"",
       [h, m](int32_t H) { return m + (H - 2 * m - h) / 2; }},
      {"searched words",
       22,
       u"Élève Dupont",
       taLeftJustify,
       taVerticalCenter,
       {},
       u"eleve",
       [h, m](int32_t H) { return m + (H - 2 * m - h) / 2; }},
      {"searched words, right",
       22,
       u"Dupont élève",
       taRightJustify,
       taVerticalCenter,
       {},
       u"ELEVE",
       [h, m](int32_t H) { return m + (H - 2 * m - h) / 2; }},
      {"a search without occurrence",
       22,
       u"Élève Dupont",
       taLeftJustify,
       taVerticalCenter,
       {},
       u"zzz",
       [h, m](int32_t H) { return m + (H - 2 * m - h) / 2; }},
  };
  for (const bool sombre : {false, true}) {
    const TThemeEssai theme(sombre);
    // The grid's state colours are applied again for each theme; CouleurEtat, used for the
    // expected backgrounds below, reads them after this.
    FGrille->AppliquerTableEtats(sombre);
    for (const TCas& c : cas) {
      const std::string nom = std::string(c.Nom) + (sombre ? " (dark)" : "");
      // A new bitmap for each case, otherwise the highlight or text left by the previous case
      // could satisfy or break the pixel checks.
      Preparer(200, 60);
      P().SetRecherche(c.Recherche);
      // The cell is offset by 10 and 5 within a 200 by 60 bitmap, leaving witness pixels on all
      // four sides to reveal an overflow.
      const TRect cellule{10, 5, 130, 5 + c.Hauteur};
      const TRect r = P().DrawStdCell(*FGrille, cellule, c.Texte, c.Etat, c.Alignement, 0, clNone,
                                      bsSolid, c.Vertical);
      EXPECT_EQ(HorsCellule(cellule), "") << nom;
      const int32_t haut = c.Haut(c.Hauteur);
      if (haut < 0) {
        // Blank text returns a rectangle of zero size at the cell's top left corner, not the cell
        // itself, and leaves no pixel of the text colour.
        EXPECT_EQ(r, (TRect{cellule.Left, cellule.Top, cellule.Left, cellule.Top})) << nom;
        EXPECT_FALSE(Contient(cellule, GetCouleurTexte(true))) << nom;
        continue;
      }
      EXPECT_EQ(r.Top - cellule.Top, haut) << nom;
      EXPECT_GT(r.Width(), 0) << nom;
      const TColor fond = c.Etat.Contient(E::gdSelected) ? FGrille->CouleurEtat({E::gdSelected})
                                                         : FGrille->CouleurEtat({});
      // The bottom left corner lies in the margin, away from the letters, so it shows the state's
      // plain background.
      EXPECT_EQ(Pixel(cellule.Left, cellule.Bottom - 1), fond) << nom;
      // The procedure leaves its text colour in the canvas font, which is how the colour can be
      // checked without relying on smoothed letter pixels.
      if (c.Etat.Contient(E::gdSelected))
        EXPECT_EQ(Canvas().GetFont()->GetColor(), GetCouleurTexteSelection()) << nom;
      if (c.Texte == long_) {
        // Two whole lines: nothing written above them, below the half-margin.
        EXPECT_FALSE(
            Contient({cellule.Left, cellule.Top, cellule.Right, r.Top}, GetCouleurTexte(true)))
            << nom;
        // A width of at least "un deux" shows that the lines were filled with several words, not
        // broken after each one.
        EXPECT_GE(r.Width(), Canvas().TextWidth(u"un deux")) << nom;
      }
      // Compares contents, not pointers. Both spellings must find "Élève", as case and accents do
      // not count in a search.
      const bool surligne = std::u16string_view(c.Recherche) == u"eleve" ||
                            std::u16string_view(c.Recherche) == u"ELEVE";
      // Checked in both directions: the highlight must appear for the two matching searches and
      // must be absent for the others, "zzz" included.
      EXPECT_EQ(Contient(cellule, kCouleurSurlignage), surligne) << nom;
      if (surligne) {
        // The searched word's cells on the highlight, the rest of the text on the background.
        const int32_t mot = Canvas().TextWidth(c.Alignement == taLeftJustify ? u"Élève" : u"élève");
        // The searched word opens the left-aligned text and closes the right-aligned one, so its
        // position is counted from the matching edge of the returned rectangle. The other sample
        // point is taken at the opposite end, where the text is not highlighted.
        const int32_t xMot = c.Alignement == taLeftJustify ? r.Left + 1 : r.Right - mot + 1;
        const int32_t xReste = c.Alignement == taLeftJustify ? r.Right - 2 : r.Left + 1;
        EXPECT_EQ(Pixel(xMot, r.Top), kCouleurSurlignage) << nom;
        EXPECT_EQ(Pixel(xReste, r.Top), fond) << nom;
      }
    }
    // Puts the light colours back at the end of each pass, so the dark table does not outlive its
    // theme.
    FGrille->AppliquerTableEtats(false);
  }
  P().SetRecherche(u"");
}

TEST_F(ProceduresPeinture, AWrappedTextWithSearchedWordsGoesThroughTheHtmlDocument) {
  const int32_t h = HauteurLigne();
  P().SetRecherche(u"quatre");
  // A width of 100 is too narrow for the sentence on one line, while the height leaves room for
  // three lines. The returned height above h then proves that the text wrapped.
  const TRect cellule{10, 5, 110, 5 + 3 * h + FGrille->MargeCelluleZoomee()};
  const TRect r = P().DrawStdCell(*FGrille, cellule, u"un deux trois quatre <b>cinq</b> six", {},
                                  taLeftJustify, 0, clNone);
  EXPECT_EQ(HorsCellule(cellule), "");
  EXPECT_GT(r.Height(), h);
  EXPECT_TRUE(Contient(cellule, kCouleurSurlignage));
  P().SetRecherche(u"");
}

// The text is empty throughout, so the samples at x = 50 meet only backgrounds. If M were 4, the
// cell from 10 to 40 would have bands on rows 10 to 13 and 36 to 39, with the edit background on
// rows 14 to 35.
TEST_F(ProceduresPeinture, AnEditableFixedCellShowsTheEditBackgroundBetweenTwoBands) {
  const int32_t M = FGrille->MargeCelluleZoomee();
  const TRect cellule{10, 10, 110, 40};
  // The bands use the colour of a fixed cell that cannot be edited, so such a cell looks like one
  // continuous band.
  const TColor bande = FGrille->CouleurEtat({E::gdFixed, E::gdNotEditable});
  P().DrawFixedCell(*FGrille, cellule, u"", {E::gdFixed}, taLeftJustify, 0, clNone);
  EXPECT_EQ(Pixel(50, cellule.Top), bande);
  EXPECT_EQ(Pixel(50, cellule.Top + M - 1), bande);
  EXPECT_EQ(Pixel(50, cellule.Top + M), GetCouleurFondSaisie(false));
  EXPECT_EQ(Pixel(50, cellule.Bottom - M - 1), GetCouleurFondSaisie(false));
  EXPECT_EQ(Pixel(50, cellule.Bottom - M), bande);
  // Not editable: the plain fixed colour; selected: the selection.
  P().DrawFixedCell(*FGrille, cellule, u"", {E::gdFixed, E::gdNotEditable}, taLeftJustify, 0,
                    clNone);
  EXPECT_EQ(Pixel(50, cellule.Top + M + 1), bande);
  P().DrawFixedCell(*FGrille, cellule, u"", {E::gdFixed, E::gdSelected}, taLeftJustify, 0, clNone);
  // Selection takes precedence over the editable look: its colour already covers the first row,
  // where a band would otherwise be.
  EXPECT_EQ(Pixel(50, cellule.Top), FGrille->CouleurEtat({E::gdSelected}));
  // A standard cell in a fixed state is a fixed cell.
  P().DrawStdCell(*FGrille, cellule, u"", {E::gdFixed}, taLeftJustify, 0, clNone);
  EXPECT_EQ(Pixel(50, cellule.Top + M), GetCouleurFondSaisie(false));
  EXPECT_EQ(HorsCellule(cellule), "");
}

// Width 10 gives cx = 25 and a dash from 21 to 28, eight pixels; width 11 keeps cx = 25 and goes
// to 29, nine pixels. One background pixel remains on each side in both cases.
TEST_F(ProceduresPeinture, TheDeactivatedDashIsCentredAndOnePixelLongerOnOddWidths) {
  const TColor fond = FGrille->CouleurEtat({E::gdDeactivate});
  const TColor trait = P().Couleurs(*FGrille).Trait;
  for (const int32_t largeur : {10, 11}) {
    Preparer(60, 30);
    const TRect cellule{20, 5, 20 + largeur, 25};
    const TRect r = P().DrawDeactivatedCell(*FGrille, cellule);
    // No text is laid out in a deactivated cell, so the returned rectangle has no width.
    EXPECT_EQ(r.Width(), 0);
    EXPECT_EQ(HorsCellule(cellule), "") << largeur;
    const int32_t cx = cellule.Left + largeur / 2;
    const int32_t cy = cellule.Top + cellule.Height() / 2;
    const int32_t fin = largeur % 2 == 0 ? cx + 4 : cx + 5;
    EXPECT_EQ(Pixel(cx - 5, cy), fond) << largeur;
    for (int32_t x = cx - 4; x < fin; ++x) EXPECT_EQ(Pixel(x, cy), trait) << largeur << " " << x;
    EXPECT_EQ(Pixel(fin, cy), fond) << largeur;
    // The row just above the dash must be background, which limits its thickness upwards.
    EXPECT_EQ(Pixel(cx, cy - 1), fond) << largeur;
  }
}

TEST_F(ProceduresPeinture, TotalAndCumulColoursByStateAndLevel) {
  const TCouleursCellules& c = P().Couleurs(*FGrille);
  const TColor selection = FGrille->CouleurEtat({E::gdSelected});
  using R = std::pair<TColor, TColor>;
  // In c.Total the first index is the style (0 dark, 1 light, 2 average) and the second the
  // background by state (0 plain, 1 first alternate, 2 second alternate), with the font colour at
  // 3.
  EXPECT_EQ(P().GetCouleursTotal(*FGrille, {}, tsLightTotal), (R{c.Total[1][0], c.Total[1][3]}));
  EXPECT_EQ(P().GetCouleursTotal(*FGrille, {E::gdAlternate2}, tsDarkTotal).first, c.Total[0][2]);
  // When both alternate states are present, the first one wins.
  EXPECT_EQ(P().GetCouleursTotal(*FGrille, {E::gdAlternate1, E::gdAlternate2}, tsAverage).first,
            c.Total[2][1]);
  // Selection overrides the style for both the background and the font colour.
  EXPECT_EQ(P().GetCouleursTotal(*FGrille, {E::gdSelected}, tsAverage),
            (R{selection, clHighlightText}));

  struct TCas {
    int32_t Niveau, Max;
    TColor Fond;
  };
  // Up to two levels use colour 0. In the cases with 3 to 5 levels the index is the level itself,
  // so 2 of 3 gives 2. Beyond that the index is the level plus 4, held at 9: 4 of 7 gives 8, 5 of
  // 7 gives 9, and 6 of 7 would give 10 but stays at 9.
  const TCas cas[] = {
      {1, 2, c.Cumul[0]},
      {1, 0, c.Cumul[0]},
      {1, 3, c.Cumul[1]},
      {2, 3, c.Cumul[2]},
      {4, 5, c.Cumul[4]},
      {1, 6, c.Cumul[5]},
      {4, 7, c.Cumul[8]},
      {5, 7, c.Cumul[9]},
      {6, 7, c.Cumul[9]},
      // The deepest level: the not-editable background of the state.
      {3, 3, FGrille->CouleurEtat({E::gdNotEditable})},
  };
  for (const TCas& k : cas) {
    EXPECT_EQ(P().GetCouleurFondCumul(*FGrille, {}, k.Niveau, k.Max), k.Fond)
        << k.Niveau << "/" << k.Max;
    // The font colour is derived from the background found, so the two methods must agree on the
    // same level and maximum.
    EXPECT_EQ(P().GetCouleurPoliceCumul(*FGrille, {}, k.Niveau, k.Max),
              GetCouleurTexteContrastee(k.Fond));
  }
  EXPECT_EQ(P().GetCouleurFondCumul(*FGrille, {E::gdSelected}, 1, 3), selection);
  EXPECT_EQ(P().GetCouleurPoliceCumul(*FGrille, {E::gdSelected}, 1, 3), clHighlightText);
  // -1: the list's number of levels.
  FGrille->NombreNiveaux = 6;
  // With six levels this equals the 1 of 6 case above, hence colour 5. The count is put back to 0
  // just after, so the painting below does not depend on it.
  EXPECT_EQ(P().GetCouleurFondCumul(*FGrille, {}, 1, -1), c.Cumul[5]);
  FGrille->NombreNiveaux = 0;

  // Painted: the cumul's background, restored brush colour; the total's style background.
  const TRect cellule{10, 10, 110, 32};
  // The paintings below share one bitmap and one cell without clearing it. Each must therefore
  // cover the previous one entirely, and a single check at the end catches any overflow among
  // them.
  P().DrawStdCumul(*FGrille, cellule, u"Groupe", {}, 1, 3, taLeftJustify, fsBold);
  // Sampled at the bottom right because the text is aligned left; the right-aligned totals below
  // are sampled at the top left for the same reason.
  EXPECT_EQ(Pixel(cellule.Right - 1, cellule.Bottom - 1), c.Cumul[1]);
  EXPECT_EQ(Canvas().GetBrush()->GetColor(), c.Cumul[1]);
  EXPECT_EQ(Canvas().GetFont()->GetColor(), GetCouleurTexteContrastee(c.Cumul[1]));
  P().DrawTotalCell(*FGrille, cellule, u"12", {}, taRightJustify, tsDarkTotal, 0);
  EXPECT_EQ(Pixel(cellule.Left, cellule.Top), c.Total[0][0]);
  EXPECT_EQ(Canvas().GetFont()->GetColor(), c.Total[0][3]);
  P().DrawEditableTotalCell(*FGrille, cellule, u"12", {}, taRightJustify, tsDarkTotal, 0);
  EXPECT_EQ(Pixel(cellule.Left, cellule.Top), c.Total[0][0]);
  // An editable total keeps its style's colour in a band as high as the margin, then shows the
  // edit background, as an editable fixed cell does.
  EXPECT_EQ(Pixel(cellule.Left, cellule.Top + FGrille->MargeCelluleZoomee()),
            GetCouleurFondSaisie(false));
  P().DrawShadeCell(*FGrille, cellule, u"gris", {}, taLeftJustify, 0);
  EXPECT_EQ(Pixel(cellule.Left, cellule.Top), c.FondGrise);
  EXPECT_EQ(Canvas().GetFont()->GetColor(), c.PoliceGrise);
  EXPECT_EQ(HorsCellule(cellule), "");
}

// Drives each procedure through a capture canvas, with the same text and cell, and checks the text
// received, the untouched bitmap and the trace.
TEST_F(ProceduresPeinture, EveryTextProcedureCapturesItsTextAndDrawsNothing) {
  struct TCas {
    const char* Nom;
    std::function<void(const TRect&)> Dessiner;
  };
  TProceduresPeinture& p = P();
  TVeskListe& g = *FGrille;
  // The names serve twice: as failure messages and as the names expected in the journal, so they
  // must match the traced names exactly.
  const TCas cas[] = {
      {"DrawStdCell",
       [&](const TRect& R) { p.DrawStdCell(g, R, u"texte", {}, taLeftJustify, 0, clNone); }},
      {"DrawFixedCell",
       [&](const TRect& R) {
         p.DrawFixedCell(g, R, u"texte", {E::gdFixed}, taLeftJustify, 0, clNone);
       }},
      {"DrawShadeCell",
       [&](const TRect& R) { p.DrawShadeCell(g, R, u"texte", {}, taLeftJustify, 0); }},
      {"DrawTotalCell",
       [&](const TRect& R) {
         p.DrawTotalCell(g, R, u"texte", {}, taLeftJustify, tsLightTotal, 0);
       }},
      {"DrawEditableTotalCell",
       [&](const TRect& R) {
         p.DrawEditableTotalCell(g, R, u"texte", {}, taLeftJustify, tsLightTotal, 0);
       }},
      {"DrawStdCumul",
       [&](const TRect& R) { p.DrawStdCumul(g, R, u"texte", {}, 1, 3, taLeftJustify, 0); }},
      {"DrawEditableCumul",
       [&](const TRect& R) { p.DrawEditableCumul(g, R, u"texte", {}, taLeftJustify, 1, 3, 0); }},
      {"DrawTitleExt",
       [&](const TRect& R) {
         p.DrawTitleExt(g, R, u"texte", clRed, taCenter, taVerticalCenter, false, clNone, clNone,
                        0);
       }},
      {"DrawTitle",
       [&](const TRect& R) { p.DrawTitle(g, R, u"texte", u"", false, clNone, clNone, clNone, 0); }},
  };
  const TRect cellule{10, 10, 110, 32};
  for (const TCas& c : cas) {
    PreparerBitmap(FBitmap, 200, 60, kTemoin);
    TCanvasExportCSV capture(Canvas(), 4, 2, meCSV);
    // The capture takes the place of the bitmap's canvas, so the procedure meets it through the
    // grid as it would during an export.
    FGrille->SetCanvasDessin(&capture);
    // Emptied for each case, so the single entry expected below can only come from the procedure
    // just called.
    FJournal.Entrees.clear();
    c.Dessiner(cellule);
    EXPECT_EQ(EnUtf8(capture.GetTexte()), "texte") << c.Nom;
    // No pixel belongs to an empty cell, so this requires the whole bitmap to keep the witness
    // colour.
    EXPECT_EQ(HorsCellule({0, 0, 0, 0}), "") << c.Nom;
    // The outermost procedure alone, with the captured text's rectangle inside the cell.
    ASSERT_EQ(FJournal.Entrees.size(), 1u) << c.Nom;
    EXPECT_EQ(FJournal.Entrees[0].Nom, c.Nom);
    const TRect& r = FJournal.Entrees[0].Rect;
    // Only the horizontal bounds are checked, along with a width above zero, which shows that a
    // rectangle was computed although nothing was painted.
    EXPECT_TRUE(r.Left >= cellule.Left && r.Right <= cellule.Right && r.Width() > 0) << c.Nom;
  }
  // A deactivated cell records nothing.
  TCanvasExportCSV capture(Canvas(), 4, 2, meCSV);
  FGrille->SetCanvasDessin(&capture);
  // Its look is a dash and not a text, so an export receives an empty string.
  P().DrawDeactivatedCell(*FGrille, cellule);
  EXPECT_EQ(EnUtf8(capture.GetTexte()), "");
}

TEST_F(ProceduresPeinture, TheTitleKeepsItsLongTextWhileWidthsAreMeasuredOnAListWithoutSizing) {
  const TRect etroite{0, 0, 20, 22};
  // Draws the title in a 20 pixel cell on a capture of the given mode and returns the width it
  // measured. The grid is given back the bitmap's canvas before the capture goes out of scope.
  const auto capturer = [&](TModeExport AMode) {
    TCanvasExportCSV capture(Canvas(), 4, 2, AMode);
    FGrille->SetCanvasDessin(&capture);
    P().DrawTitle(*FGrille, etroite, u"Titre très long", u"TL", false, clNone, clNone, clNone, 0);
    FGrille->SetCanvasDessin(&Canvas());
    return capture.GetWidth();
  };
  // A working copy: changes take effect only once it is passed back through SetOptions.
  TListOptions options = FGrille->GetOptions();
  options.Exclure(goColSizing);
  FGrille->SetOptions(options);
  // Set before measuring, so that the reference width is taken in the bold font and can be
  // compared with the title's.
  FGrille->SetPoliceGras();
  const int32_t longue = Canvas().TextWidth(u"Titre très long");
  // Users cannot resize the columns without goColSizing, so the measured width has to be enough
  // for the long title.
  EXPECT_GE(capturer(meCalcSize), longue);
  options.Inclure(goColSizing);
  FGrille->SetOptions(options);
  // With resizing allowed, the same measure in the same narrow cell falls below the long title's
  // width.
  EXPECT_LT(capturer(meCalcSize), longue);
  // Painted: the short one when the long one does not fit, the long one when it does.
  FJournal.Entrees.clear();
  const TRect r =
      P().DrawTitle(*FGrille, etroite, u"Titre très long", u"TL", false, clNone, clNone, clNone, 0);
  EXPECT_LE(r.Width(), Canvas().TextWidth(u"TL"));
  const TRect large{0, 30, 300, 52};
  const TRect r2 =
      P().DrawTitle(*FGrille, large, u"Titre très long", u"TL", false, clNone, clNone, clNone, 0);
  // One pixel of tolerance between the rectangle returned and the width measured beforehand.
  EXPECT_GE(r2.Width(), longue - 1);
  // DrawTitle's nested DrawTitleExt only counts depth.
  ASSERT_EQ(FJournal.Entrees.size(), 2u);
  // Two calls were painted and two entries are expected, one for each: the inner DrawTitleExt adds
  // none of its own.
  EXPECT_EQ(FJournal.Entrees[0].Nom, "DrawTitle");
}

// Paints a complete list rather than calling the procedures directly, so it checks the path from a
// column's record to the procedure and the rectangle it receives.
TEST_F(ProceduresPeinture, TheGridsCellsReachTheirProceduresAndPaintInsideThem) {
  TCustomXi::ReinitialiserCompteurBases();
  FTable = Creer<TTablePeinte>();
  TTablePeinte* table = FTable;
  std::vector<uint32_t> articles;
  // The group row is added first because its number is then given to the three rows that belong to
  // it.
  const uint32_t groupe = table->Ajouter(u"Groupe", 0, 0, true);
  articles.push_back(groupe);
  for (int32_t i = 1; i <= 3; ++i) articles.push_back(table->Ajouter(u"r", i, groupe));
  table->Afficher();
  // Without a substitute canvas the list paints on its own frame, which GetTrame gives access to
  // further down.
  FGrille->SetCanvasDessin(nullptr);
  FGrille->SetDefaultRowHeight(20);
  FGrille->AjouterColonne(new TColonneFonction(u"Std", 60, [](uint32_t, TypeInfosCell& AInfo) {
    AInfo.CreateStd(u"texte", taLeftJustify, u"");
    return true;
  }));
  FGrille->AjouterColonne(new TColonneFonction(u"Total", 60, [](uint32_t, TypeInfosCell& AInfo) {
    AInfo.CreateNombre(12, 0, azDefaut, false);
    // Only the look differs from an ordinary number cell, and it is what sends this column to
    // DrawTotalCell.
    AInfo.AppliquerLookTotal(tsDarkTotal);
    return true;
  }));
  // One title row takes row 0 and the group takes row 1, so the first ordinary row is row 2, the
  // one examined below.
  FGrille->SetFixedRows(1);
  FGrille->SetFixedCols(0);
  LierTable(*FGrille, table);
  FGrille->PeindreListe();
  const TypeStructPaint& S = FGrille->GetStructPaint();
  std::vector<std::vector<std::string>> parCellule;
  for (int32_t i = 0; i < S.FNbRowsVisible; ++i)
    for (const TMetaInfosCell& meta : S.FMatricesInfosCells[static_cast<size_t>(i)].Cellules) {
      // A cell that was never filled in has no usable position or rectangle to compare with.
      if (!meta.FInitialized) continue;
      // Entries are matched to cells by position. Each traced rectangle must stay inside its cell
      // on all four sides, since the frame has no witness colour to reveal an overflow.
      for (const TJournalPeinture::TEntree& e : FJournal.Entrees)
        if (e.Cellule == meta.FPositionCell)
          EXPECT_TRUE(e.Rect.Left >= meta.FCellRect.Left && e.Rect.Right <= meta.FCellRect.Right &&
                      e.Rect.Top >= meta.FCellRect.Top && e.Rect.Bottom <= meta.FCellRect.Bottom)
              << e.Nom << " bleeds out of " << meta.FPositionCell.X << "," << meta.FPositionCell.Y;
    }
  // The order counts: the background is filled first, then the text procedure runs. The total
  // column differs only in the second step.
  EXPECT_EQ(FJournal.Procedures({0, 2}), (std::vector<std::string>{"FillStdCell", "DrawStdCell"}));
  EXPECT_EQ(FJournal.Procedures({1, 2}),
            (std::vector<std::string>{"FillStdCell", "DrawTotalCell"}));
  EXPECT_TRUE(FJournal.Contient("DrawStdCumul"));

  // A selected cell on the focused list's selection colour, else on its pale form.
  FGrille->SetSelection({2});
  for (const bool active : {false, true}) {
    // The selection does not change between passes, only the host's answer, so the second painting
    // must pick up the new colour by itself.
    FHote.Active = active;
    FGrille->PeindreListe();
    const TMetaInfosCell* meta = FGrille->GetCelluleMetaAuPoint({0, 2});
    ASSERT_NE(meta, nullptr);
    const TColor selection = active ? GetCouleurSelection() : CouleurPastel(GetCouleurSelection());
    // Read from the list's own frame and not from FBitmap, near the bottom left corner where the
    // text does not reach.
    EXPECT_EQ(FGrille->GetTrame().GetCanvas()->GetPixel(meta->FCellRect.Left + 1,
                                                        meta->FCellRect.Bottom - 2),
              selection)
        << active;
  }

  // The dispatch of one record: deactivated, and a shaded repeated cumul.
  FJournal.Entrees.clear();
  // Attaches the grid to the witness bitmap again, since the list was painting on its own frame
  // until now.
  Preparer(200, 60);
  TypeInfosCell info;
  info.CreateStd(u"x", taLeftJustify, u"");
  info.DefaultsProps({10, 10, 70, 30}, {0, 1});
  // The record holds a standard text, yet the deactivated state decides the procedure: the dash is
  // drawn in place of the text.
  FGrille->DessinerInfosCell(info, {E::gdDeactivate}, false);
  EXPECT_TRUE(FJournal.Contient("DrawDeactivatedCell"));
  EXPECT_EQ(HorsCellule({10, 10, 70, 30}), "");
}

// Six columns (standard, editable fixed, shaded, deactivated, total, cumul) under their titles,
// in three states: plain, selected, alternate with a searched word; light and dark.
TEST_F(ProceduresPeinture, EachCellKindMatchesItsGoldenImageInBothThemes) {
  // Six columns by four rows of this size make a 456 by 96 bitmap.
  constexpr int32_t kLargeur = 76, kHauteur = 24;
  TProceduresPeinture& p = P();
  TVeskListe& g = *FGrille;
  const char16_t* titres[] = {u"Standard", u"Fixe", u"Grisée", u"Désactivée", u"Total", u"Cumul"};
  // Indexed by row minus one. The third state goes with the text "Noël", which is the only one the
  // search "noe" finds.
  const TListQovDrawState etats[] = {{}, {E::gdSelected}, {E::gdAlternate2}};
  for (const bool sombre : {false, true}) {
    const TThemeEssai theme(sombre);
    g.AppliquerTableEtats(sombre);
    Preparer(6 * kLargeur, 4 * kHauteur);
    p.SetRecherche(u"noe");
    for (int32_t col = 0; col < 6; ++col) {
      const auto cellule = [&](int32_t ALigne) {
        // Right and bottom stop one pixel short, leaving a line of witness colour between cells
        // where an overflow would show in the image. Column 1, row 2 gives {76, 48, 151, 71}.
        return TRect{col * kLargeur, ALigne * kHauteur, (col + 1) * kLargeur - 1,
                     (ALigne + 1) * kHauteur - 1};
      };
      // Only the cumul column's title is given a red, so the image covers both a title with its
      // own colour and titles without.
      p.DrawTitle(g, cellule(0), titres[col], u"", false, col == 5 ? clRed : clNone, clNone, clNone,
                  0);
      // The title is drawn first and the standard font restored after it, so the cells below do
      // not depend on the title's font.
      g.SetPoliceStandard();
      for (int32_t ligne = 1; ligne <= 3; ++ligne) {
        const TRect r = cellule(ligne);
        const TListQovDrawState etat = etats[ligne - 1];
        const String texte = ligne == 3 ? u"Noël" : Format(u"Ligne %d", {ligne});
        switch (col) {
          case 0:
            p.DrawStdCell(g, r, texte, etat, taLeftJustify, 0, clNone);
            break;
          case 1:
            // The fixed state is added to the row's own state. As the not-editable state is
            // absent, the plain row shows the edit background between its bands.
            p.DrawFixedCell(g, r, texte, etat + TListQovDrawState{E::gdFixed}, taCenter, 0, clNone);
            break;
          case 2:
            p.DrawShadeCell(g, r, texte, etat, taLeftJustify, 0);
            break;
          case 3:
            // Takes no state, so the three rows of this column are drawn by identical calls.
            p.DrawDeactivatedCell(g, r);
            break;
          case 4:
            // The amounts are 1250, 2500 and 3750. The light style is used on row 2 and the dark
            // one on the others.
            p.DrawTotalCell(g, r, Format(u"%d", {ligne * 1250}), etat, taRightJustify,
                            ligne == 2 ? tsLightTotal : tsDarkTotal, fsBold);
            break;
          default:
            // The row number serves as the level, out of 3. Row 3 is thus the deepest level, which
            // takes the not-editable background of its state instead of a cumul colour.
            p.DrawStdCumul(g, r, texte, etat, ligne, 3, taLeftJustify, fsBold);
        }
      }
    }
    p.SetRecherche(u"");
    const std::string nom =
        sombre ? "procedures-cellules-sombre-96.png" : "procedures-cellules-96.png";
    // An empty string means the image matches its reference; otherwise the returned text becomes
    // the failure message. Each theme has its own reference, so a change of look requires both to
    // be renewed.
    EXPECT_EQ(ComparerImageReference(Capturer(FBitmap, nom), nom, 2), "");
  }
  g.AppliquerTableEtats(false);
}

}  // namespace
