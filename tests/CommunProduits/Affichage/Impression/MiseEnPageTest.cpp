/*
 * Checks the layout functions one by one, without building a report: the area of a copy on its
 * sheet, the height and drawing of the footer, and the texts of the header, notice and page
 * number. Pixel results depend on the current converter, set to 720 dpi by one fixture to give
 * round sizes, and dated texts on a clock, time zone and regional settings fixed by another. A
 * recording canvas stands in for a device so that positions can be compared with computed ones.
 */
#include "CommunProduits/Affichage/Impression/MiseEnPage.h"

#include <gtest/gtest.h>

#include <vector>

#include "CommunProduits/Affichage/Impression/ConvertisseurUnites.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/Support/FuseauHoraire.h"
#include "tests/Support/ParametresFrancais.h"

namespace {

// Pixels of a 600-dpi device: A4 is 4960 x 7016, 1 cm is 236.
struct TCasCadre {
  const char* Nom;
  // In order: sheet, printable area, columns and rows of copies, page margins, device edges, and
  // whether the postal frame applies.
  TGeometriePage Geometrie;
  TCadrePage Attendu;
};

TEST(MiseEnPage, AreaOfACopyOnTheSheet) {
  const TSize a4{4960, 7016};
  const TSize zone{4760, 6816};  // the printable area of a device with 100-pixel edges
  const TMargesPixels cm{236, 236, 236, 236};
  const TMargesPixels bords{100, 100, 100, 100};
  const TMargesPixels maileva{307, 307, 307, 307};
  // On each side the larger of the margin's share and the device's edge counts. With five copies
  // in landscape, 236 / 3 = 78 is below the edge of 100, so the width is 7016 / 3 - 2 * 100 = 2138
  // and the left origin 0. The top share, 236 / 2 = 118, exceeds the edge, so the origin is 118 -
  // 100 = 18 and the height 4960 / 2 - 2 * 118 = 2244.
  const TCasCadre cas[] = {
      // The printable area's corner is the origin: the margins lose the device's edges.
      {"printable area", {a4, zone, {1, 1}, cm, bords, false}, {{136, 136}, {4488, 6544}}},
      // The paper's corner is the origin.
      {"postal frame", {a4, zone, {1, 1}, cm, maileva, true}, {{307, 307}, {4346, 6402}}},
      {"postal frame, wider page margins",
       {a4, zone, {1, 1}, {400, 236, 236, 236}, maileva, true},
       {{400, 307}, {4253, 6402}}},
      // A margin narrower than the device's edge starts at the printable area's corner.
      {"margins inside the edges",
       {a4, zone, {1, 1}, {50, 50, 50, 50}, bords, false},
       {{0, 0}, {4760, 6816}}},
      // The target's area bounds the page.
      {"small device area",
       {a4, {3000, 4000}, {1, 1}, cm, bords, false},
       {{136, 136}, {3000, 4000}}},
      // Four copies: the sheet and the margins are shared out 2 x 2.
      {"four copies", {a4, zone, {2, 2}, cm, bords, false}, {{18, 18}, {2244, 3272}}},
      // Five copies in landscape: 3 columns, 2 rows.
      {"five copies landscape",
       {{7016, 4960}, {6816, 4760}, {3, 2}, cm, bords, false},
       {{0, 18}, {2138, 2244}}},
  };
  for (const TCasCadre& c : cas) EXPECT_EQ(CalculerCadrePage(c.Geometrie), c.Attendu) << c.Nom;
}

// A 720-dpi converter, where 4 points are 40 pixels.
struct TMiseEnPage720 : ::testing::Test {
  TConvertisseurUnitesImp Convertisseur{ghcManuel};
  TOptionsRapport Options;
  TMiseEnPage720() {
    Convertisseur.SetPixelsPerInchPrinter({720, 720});
    DefinirConvertisseurCourant(&Convertisseur);
    // One point is 10 pixels here: footer lines take 40 pixels and at least 20, the header 60 and
    // at least 30.
    Options.PolicePied = TPoliceImpression(4, 2);
    Options.PoliceEntete = TPoliceImpression(6, 3);
    Options.MargePiedPage.SetVertical(0.3);  // 85 pixels
    Options.Pied.Add(u"un");
    Options.Pied.Add(u"deux");
    Options.Pied.Add(u"trois");
  }
  // The current converter is a member of the fixture, so the global pointer is cleared before that
  // member goes away.
  ~TMiseEnPage720() override { DefinirConvertisseurCourant(nullptr); }
};

TEST_F(TMiseEnPage720, FooterHeightStacksNoticeLinesModelAndMargin) {
  FixerTaillesEnteteEtPied(Options);
  // Index 1 holds the header's size and index 3 the footer's.
  EXPECT_EQ(Options.TaillesEnteteEtPied.EnPixels(1), 60);
  EXPECT_EQ(Options.TaillesEnteteEtPied.EnPixels(3), 40);
  // The notice's height, 30, is passed in each time but counts only when the notice shows. The
  // three lines add 3 * 40 = 120 and the margin 85, so the first case gives 235.
  struct {
    bool Copyright, Pied;
    int32_t Personnalise, Attendu;
  } cas[] = {
      {true, true, 0, 30 + 120 + 85},
      {false, true, 0, 120 + 85},
      {true, true, 200, 30 + 120 + 200 + 85},
      {true, false, 0, 30 + 85},
  };
  for (const auto& c : cas) {
    Options.AvecCopyright = c.Copyright;
    Options.AvecPied = c.Pied;
    EXPECT_EQ(HauteurReellePiedPage(Options, 30, c.Personnalise), c.Attendu)
        << c.Copyright << c.Pied << c.Personnalise;
  }
  // Nothing stacked: the footer keeps the footer font's height.
  Options.AvecCopyright = Options.AvecPied = false;
  // The margin is removed too, as it would otherwise count on its own.
  Options.MargePiedPage.SetVertical(0);
  EXPECT_EQ(HauteurReellePiedPage(Options, 30, 0), 40);
}

TEST_F(TMiseEnPage720, NoHeaderBandWhenTheHeaderShowsNothing) {
  Options.AvecDate = Options.AvecPage = Options.AvecBase = Options.AvecNomEtab = false;
  Options.AvecPhoto = false;
  ASSERT_FALSE(Options.EnTetePagePresente());
  FixerTaillesEnteteEtPied(Options);
  // Zero rather than the 60 pixels of the 6-point font, so an empty header takes no room from the
  // page.
  EXPECT_EQ(Options.TaillesEnteteEtPied.EnPixels(1), 0);
}

// 2026-12-31 23:30 UTC, already 2027 in Paris.
struct TMiseEnPageDatee : ::testing::Test {
  THorlogeManuelle Heure{0, Iso8601EnUTCMs(u"2026-12-31T23:30:00.000Z")};
  // Refers to the clock declared just above, so the order of these members matters: the
  // substitution is built after the clock and ends before it.
  TSubstitutionHorloge Substitution{Heure};
  TFuseauHoraireTest Fuseau{kFuseauParis};
  TParametresRegionauxInjectes Parametres{ParametresFrancais()};
  TOptionsRapport Options;
};

TEST_F(TMiseEnPageDatee, HeaderTextJoinsDatePageAndBase) {
  Options.NomBase = u"Base 2027";
  // The separator stands only between parts that are present, so leaving out the page joins the
  // date directly to the base.
  struct {
    bool Date, Page, Base;
    const char16_t* Attendu;
  } cas[] = {
      {true, true, true, u"01/01/2027 00:30 - Page 3 - Base 2027"},
      {true, false, true, u"01/01/2027 00:30 - Base 2027"},
      {false, true, false, u"Page 3"},
      {false, false, false, u""},
  };
  for (const auto& c : cas) {
    Options.AvecDate = c.Date;
    Options.AvecPage = c.Page;
    Options.AvecBase = c.Base;
    EXPECT_EQ(TexteEnteteDroit(Options, 3), c.Attendu) << c.Date << c.Page << c.Base;
  }
  Options.AvecBase = true;
  // A base that is asked for but has no name counts as absent and leaves no trailing separator.
  Options.NomBase.clear();
  Options.AvecDate = false;
  Options.AvecPage = true;
  EXPECT_EQ(TexteEnteteDroit(Options, 1), u"Page 1");
}

TEST_F(TMiseEnPageDatee, NoticeTakesTheLocalYear) {
  EXPECT_EQ(TexteNoticeEditeur(), u"© Morvane 2027");
}

TEST(MiseEnPage, PageNumberTexts) {
  // The first flag adds the total and the second the label.
  EXPECT_EQ(TexteNumeroPage(2, 5, true, true), u"Page 2/5");
  EXPECT_EQ(TexteNumeroPage(2, 5, false, true), u"Page 2");
  EXPECT_EQ(TexteNumeroPage(2, 5, true, false), u"2/5");
  EXPECT_EQ(TexteNumeroPage(2, 5, false, false), u"2");
}

// Records each text drawn with its position.
class TCanvasTextes final : public TCanvas {
 public:
  struct TTexte {
    String Texte;
    int32_t X, Y;
  };
  void TextOut(int32_t AX, int32_t AY, StringView ATexte) override {
    Textes.push_back({String(ATexte), AX, AY});
  }
  TSize TextExtent(StringView ATexte) override {
    // Invented metrics that make widths predictable: each character is half the font's height
    // wide. The height may be set as a negative number, hence the absolute value.
    const int32_t h = std::abs(GetFont()->GetHeight());
    return {static_cast<int32_t>(ATexte.size()) * h / 2, h};
  }
  // Gives the first text that matches, or null. The pointer refers into the vector, so drawing
  // another text may invalidate it.
  const TTexte* Trouver(StringView ATexte) const {
    for (const TTexte& t : Textes)
      if (t.Texte == ATexte) return &t;
    return nullptr;
  }
  std::vector<TTexte> Textes;
};

TEST_F(TMiseEnPage720, FooterDrawsNoticeThenLinesThenModelUpwards) {
  TFuseauHoraireTest fuseau{"UTC0"};
  FixerTaillesEnteteEtPied(Options);
  const TCadrePage cadre{{100, 160}, {4000, 5000}};
  TPiedPage pied;
  // The height is 20 for the notice, 120 for the lines, 200 for the model and 85 for the margin,
  // 425 in all.
  pied.HauteurReelle = HauteurReellePiedPage(Options, 20, 200);
  pied.HauteurPersonnalise = 200;
  TRect bandeModele;
  pied.DessinerPersonnalise = [&](TCanvas&, const TRect& ARect) { bandeModele = ARect; };
  TCanvasTextes canvas;
  DessinerPiedPage(canvas, Options, cadre, pied);

  // The footer hangs below the page area, from 5160 down to 5585. Going up from the bottom come
  // the notice from 5565, the lines from 5445 and the model from 5245; the 85 pixels left above
  // are the margin.
  const int32_t basPied = 160 + 5000 + pied.HauteurReelle;
  const String notice = TexteNoticeEditeur();
  const TCanvasTextes::TTexte* texteNotice = canvas.Trouver(notice);
  ASSERT_NE(texteNotice, nullptr);
  // Minimum footer size 2 points: 20 pixels.
  EXPECT_EQ(texteNotice->Y, basPied - 20);
  // Right-aligned on the area's edge, 100 + 4000, with 10 pixels a character at a 20-pixel font.
  EXPECT_EQ(texteNotice->X, 4100 - static_cast<int32_t>(notice.size()) * 10);
  const int32_t basLignes = basPied - 20;
  const char16_t* lignes[] = {u"un", u"deux", u"trois"};
  for (int32_t i = 0; i < 3; ++i) {
    const TCanvasTextes::TTexte* ligne = canvas.Trouver(lignes[i]);
    ASSERT_NE(ligne, nullptr) << i;
    // Each line is only required to start inside its own 40-pixel slot, which leaves its exact
    // place there free. The second one must lie from 5485 up to, but not including, 5525.
    EXPECT_GE(ligne->Y, basLignes - (3 - i) * 40) << i;
    EXPECT_LT(ligne->Y, basLignes - (2 - i) * 40) << i;
    EXPECT_EQ(ligne->X, 100) << i;
  }
  EXPECT_EQ(bandeModele, (TRect{100, basLignes - 120 - 200, 4100, basLignes - 120}));
}

TEST_F(TMiseEnPage720, FooterLinesFollowThePrintableAndTheTemporaryVersion) {
  const TCadrePage cadre{{0, 0}, {4000, 5000}};
  // The lines need both the printable's consent and the footer option, except in a temporary
  // version, which shows them even with both off.
  struct {
    bool AvecLignesImprimable, AvecPied, VersionTemporaire, Attendu;
  } cas[] = {
      {true, true, false, true},
      {false, true, false, false},
      {true, false, false, false},
      {false, false, true, true},
  };
  for (const auto& c : cas) {
    Options.AvecPied = c.AvecPied;
    Options.VersionTemporaireOrigineClientServeur = c.VersionTemporaire;
    Options.AvecCopyright = false;
    TPiedPage pied;
    pied.AvecLignes = c.AvecLignesImprimable;
    TCanvasTextes canvas;
    DessinerPiedPage(canvas, Options, cadre, pied);
    // The middle line stands for the three of them.
    EXPECT_EQ(canvas.Trouver(u"deux") != nullptr, c.Attendu)
        << c.AvecLignesImprimable << c.AvecPied << c.VersionTemporaire;
  }
}

}  // namespace
