// Title cells of columns drawn on a bitmap, against golden images, and the layout of their buttons;
// the columns of cumul rows drawn in cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"

namespace {

// Sizes at 96 dpi, scaled before use: at 144 dpi a title cell is 270 by 42 pixels.
constexpr int32_t kLargeurTitre = 180;
constexpr int32_t kHauteurTitre = 28;

// Draws titles on a bitmap owned by the fixture instead of the screen, so that pixels and
// positions can be checked. Grille must come first in a test: it sizes and clears the bitmap and
// directs the grid to it. A second call reuses the same bitmap and wipes what the first grid drew.
class TitresColonne : public TBoucleFichesEssai {
 protected:
  // A grid at ADpi drawing on FBitmap, one title cell per row.
  TVeskListe* Grille(int32_t ADpi, int32_t ALignes) {
    // The first argument decides which density the grid gets, and the next line checks that it is
    // the one asked for. That check is an EXPECT because an ASSERT cannot be used in a function
    // that returns a value.
    TVeskListe* grille = GrilleSurFiche(ADpi == 96 ? 100 : 2000, nullptr);
    EXPECT_EQ(PPIControle(grille), ADpi);
    // The 8 extra pixels are the 4-pixel margin on both sides that Cellule starts from. Six rows
    // at 96 dpi make a bitmap of 188 by 176.
    FBitmap.SetSize(ValeurSelonDPI(kLargeurTitre, ADpi) + 8,
                    ALignes * ValeurSelonDPI(kHauteurTitre, ADpi) + 8);
    Effacer();
    grille->SetCanvasDessin(FBitmap.GetCanvas());
    return grille;
  }
  // Drawing titles leaves the brush clear.
  void Effacer() {
    // The style has to be restored before filling: with a clear brush the rectangle would not be
    // painted and old pixels would remain.
    FBitmap.GetCanvas()->GetBrush()->SetStyle(bsSolid);
    FBitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
    FBitmap.GetCanvas()->FillRect({0, 0, FBitmap.GetWidth(), FBitmap.GetHeight()});
  }
  // Rows follow each other at the full title height, but the cell stops 2 pixels short, which
  // leaves a gap between neighbours. Row 1 at 96 dpi is {4, 32, 184, 58}.
  static TRect Cellule(int32_t ADpi, int32_t ALigne) {
    const int32_t hauteur = ValeurSelonDPI(kHauteurTitre, ADpi);
    return {4, 4 + ALigne * hauteur, 4 + ValeurSelonDPI(kLargeurTitre, ADpi),
            4 + (ALigne + 1) * hauteur - 2};
  }

  TBitmap FBitmap;
};

// Six columns, one per row of the bitmap, each with another title style: plain, custom colours,
// glyph with a button, three buttons on a long title, shape, and a very narrow cell. The row count
// given to Grille must follow the number of columns added here.
TEST_F(TitresColonne, TitleCellsMatchTheirGoldenImages) {
  for (const int32_t dpi : {96, 144}) {
    TVeskListe* grille = Grille(dpi, 6);
    const auto ajouter = [grille](const char16_t* ANom, const char16_t* ACourt,
                                  const char16_t* ALong) {
      auto* colonne = new TInfoColonne;
      colonne->Create(ANom, ACourt, ALong, 60, u"", false, nullptr);
      // The column joins the grid before its buttons are declared: a column without a grid gets no
      // button, as the test on replaced buttons shows. The test does not delete it.
      grille->AjouterColonne(colonne);
      return colonne;
    };
    ajouter(u"Texte", u"Nom", u"Nom de l'élève");
    TInfoColonne* perso = ajouter(u"Perso", u"Ville", u"Ville de naissance");
    perso->TitrePersonnalise = true;
    perso->StylePolice = fsBold;
    perso->ParametresCouleursTitre = TCtrlColors::CreateMulti(clWhite, clNone, clNavy, 0x8B4513);
    TInfoColonne* glyphe = ajouter(u"Glyphe", u"Note", u"Note");
    glyphe->ParametrerPlimFontTitre(
        TypeInfoChar::CreateBasic(C_icon_user, clNone, efsNormal, rNormal), ptpLeftPicCenterTxt);
    glyphe->DeclarerBtnTitreAction(TypeInfoChar::CreateBasic(C_icon_ok, clNone, efsNormal, rNormal),
                                   u"Trier", {}, u"");
    // The long title competes with three buttons for the width, and a short title is there to fall
    // back on.
    TInfoColonne* boutons = ajouter(u"Boutons", u"Court", u"Un titre bien trop long pour tenir");
    boutons->DeclarerBtnTitreAction(
        TypeInfoChar::CreateBasic(C_icon_ok, clNone, efsNormal, rNormal), u"", {}, u"");
    boutons->DeclarerBtnTitrePopup(nullptr, u"Menu", {});
    boutons->DeclarerBtnTitreParametre(u"Réglages", {});
    TInfoColonne* forme = ajouter(u"Forme", u"Rang", u"Rang");
    forme->SetShapeInfosTitre(TShapeInfos::CreateFull(
        csCircle, u"R", TCtrlColors::CreateMulti(clWhite, clGreen, clGreen, clNone), u"", pFin));
    TInfoColonne* etroite = ajouter(u"Etroite", u"É", u"Étroite");
    etroite->DeclarerBtnTitrePopup(nullptr, u"", {});

    int32_t ligne = 0;
    for (TAbstractInfoColonne* colonne : grille->GetColonnesCreation()) {
      TRect rect = Cellule(dpi, ligne++);
      // This cell is cut to 20 pixels at 96 dpi, for a title that also has a pop-up button.
      if (colonne == etroite) rect.Right = rect.Left + ValeurSelonDPI(20, dpi);
      colonne->DessinerCelluleTitre(0, 0, rect, {});
    }
    const std::string nom = "titres-colonnes-" + std::to_string(dpi) + ".png";
    // The comparison returns an empty string on a match; otherwise its text appears in the failure
    // message. Each density has its own reference image.
    EXPECT_EQ(ComparerImageReference(Capturer(FBitmap, nom), nom, 40), "") << nom;
  }
}

// Title buttons are not fixed to the edges of the cell: drawing the title moves them next to what
// was drawn. The test works out the expected positions itself from the widths of the buttons,
// picture and text.
TEST_F(TitresColonne, ButtonsMoveUpToTheDrawnTitle) {
  for (const int32_t dpi : {96, 144}) {
    TVeskListe* grille = Grille(dpi, 1);
    auto* colonne = new TInfoColonne;
    colonne->Create(u"A", u"Note", u"Note", 60, u"", false, nullptr);
    grille->AjouterColonne(colonne);
    colonne->ParametrerPlimFontTitre(
        TypeInfoChar::CreateBasic(C_icon_user, clNone, efsNormal, rNormal), ptpLeftPicCenterTxt);
    colonne->DeclarerBtnTitreAction(
        TypeInfoChar::CreateBasic(C_icon_ok, clNone, efsNormal, rNormal), u"", {}, u"");
    colonne->DeclarerBtnTitrePopup(nullptr, u"", {});
    const TRect rect = Cellule(dpi, 0);
    // The positions read below are set by this drawing, so it has to come before them.
    colonne->DessinerTitre(rect, colonne->TitreLong, colonne->TitreCourt);

    // Drawn as a centred picture with the text on its right: the action button ends a margin
    // left of the picture, the pop-up button starts a margin right of the text.
    TDrawButton* action = colonne->GetBtnTitleAction();
    TDrawButton* popup = colonne->GetBtnTitlePopupMenu();
    // Positions are worth comparing only for buttons that are shown, so the test stops here if one
    // is hidden.
    ASSERT_TRUE(action->GetVisible());
    ASSERT_TRUE(popup->GetVisible());
    const int32_t marge = ValeurSelonDPI(4, dpi);
    const int32_t cote = ValeurSelonDPI(16, dpi);
    const int32_t bandeGauche = rect.Left + action->GetWidth();
    const int32_t bandeDroite = rect.Right - popup->GetWidth();
    // Room for both buttons is first taken off the cell, then the picture is centred in what is
    // left. With buttons 20 wide at 96 dpi, the free band runs from 24 to 164 and the picture
    // starts at 24 + (140 - 16) / 2 = 86, which puts the action button at 86 - 20 - 4 = 62.
    const int32_t image = bandeGauche + (bandeDroite - bandeGauche - cote) / 2;
    EXPECT_EQ(action->GetPosition().X, image - action->GetWidth() - marge) << dpi;
    TCanvas& canvas = *FBitmap.GetCanvas();
    // The text must be measured in the font of the grid, whatever font the canvas was left with.
    canvas.GetFont()->Assign(*grille->GetFont());
    const int32_t finTexte = image + cote + marge + canvas.TextWidth(u"Note");
    EXPECT_EQ(popup->GetPosition().X, finTexte + marge) << dpi;
    EXPECT_EQ(action->GetPosition().Y, rect.Top + (rect.Height() - action->GetHeight()) / 2);
  }
}

// Declaring a button again replaces the earlier one, and releasing the objects of the column
// removes both its button and its statistics cells.
TEST_F(TitresColonne, TitleButtonsAreReplacedAndHandedBack) {
  TVeskListe* grille = Grille(96, 1);
  auto* colonne = new TInfoColonne(u"A", 60, u"");
  grille->AjouterColonne(colonne);
  colonne->DeclarerBtnTitreParametre(u"Un", {});
  colonne->DeclarerBtnTitreParametre(u"Deux", {});
  ASSERT_NE(colonne->GetBtnTitleParametre(), nullptr);
  EXPECT_EQ(colonne->GetBtnTitleParametre()->GetHint(), u"Deux");
  // Gives the release below something to empty.
  colonne->FStatInfosCell.resize(3);
  colonne->LibererObjetsColonne();
  EXPECT_EQ(colonne->GetBtnTitleParametre(), nullptr);
  EXPECT_TRUE(colonne->FStatInfosCell.empty());

  // This column lives on the stack and is not added to a grid, so declaring a button on it has no
  // effect and the getter still returns null.
  TInfoColonne libre(u"Libre", 60, u"");
  libre.DeclarerBtnTitrePopup(nullptr, u"", {});
  EXPECT_EQ(libre.GetBtnTitlePopupMenu(), nullptr);
}

// The rows of dark pixels inside ACellule, grouped into bands of consecutive rows: one band per
// line of text, with its horizontal bounds.
std::vector<TRect> BandesTexte(TBitmap& ABitmap, const TRect& ACellule) {
  // A blank row ends a band, so a dot or an accent standing clear of its letter would count as a
  // band of its own. The titles whose lines are counted, "Rang" and "Integer", have neither.
  std::vector<TRect> bandes;
  bool dansBande = false;
  // The whole bitmap is scanned, not just the cell, so that ink drawn outside the cell is found
  // too.
  for (int32_t y = 0; y < ABitmap.GetHeight(); ++y) {
    const uint8_t* octets = ABitmap.ScanLine(y);
    // Starts as an empty range: if no dark pixel is met, droite stays at -1 and the row counts as
    // blank.
    int32_t gauche = ABitmap.GetWidth(), droite = -1;
    for (int32_t x = 0; x < ABitmap.GetWidth(); ++x) {
      const uint8_t* p = octets + 4 * x;
      // A pixel is ink when its three channels average less than 128: 100, 100, 100 adds up to 300
      // and counts, 200, 200, 200 adds up to 600 and does not. The fourth byte is ignored.
      if (p[0] + p[1] + p[2] >= 3 * 128) continue;
      gauche = std::min(gauche, x);
      // The right bound is exclusive, as in TRect, hence the added 1. The bottom of a band follows
      // the same rule.
      droite = std::max(droite, x + 1);
    }
    if (droite < 0) {
      dansBande = false;
      continue;
    }
    EXPECT_TRUE(PtInRect(ACellule, {gauche, y}) && droite <= ACellule.Right) << "ink at " << y;
    // Outside a band a new one is pushed first, so back() below has an element to return even on
    // the first row of ink.
    if (!dansBande) bandes.push_back({gauche, y, droite, y + 1});
    TRect& bande = bandes.back();
    // The band widens to its longest row and grows downwards; its top stays where it began.
    bande = {std::min(bande.Left, gauche), bande.Top, std::max(bande.Right, droite), y + 1};
    dansBande = true;
  }
  return bandes;
}

TEST_F(TitresColonne, TitlesWithLineBreaksDrawOneLineEach) {
  struct Cas {
    const char16_t* Titre;
    int32_t Largeur, Hauteur;  // at 96 dpi
    size_t Bandes;             // 0: cut, only checked to stay in its cell
  };
  // Both kinds of line break must give the same two lines, so "\\r\\n" counts as one break and not
  // two.
  const Cas cas[] = {
      {u"Rang\nInteger", kLargeurTitre, 2 * kHauteurTitre, 2},
      {u"Rang\r\nInteger", kLargeurTitre, 2 * kHauteurTitre, 2},
      {u"Rang", kLargeurTitre, 2 * kHauteurTitre, 1},
      // Cut to a narrow or a short cell: no ink outside it.
      {u"Rang\nInteger", 24, 2 * kHauteurTitre, 0},
      {u"Rang\nInteger\nTroisième", kLargeurTitre, kHauteurTitre, 0},
  };
  for (const int32_t dpi : {96, 144}) {
    for (const Cas& c : cas) {
      // Two title heights are enough for the tallest case. A new grid per case also clears the
      // bitmap, without which the ink of the previous title would be counted.
      TVeskListe* grille = Grille(dpi, 2);
      const TRect cellule{4, 4, 4 + ValeurSelonDPI(c.Largeur, dpi),
                          4 + ValeurSelonDPI(c.Hauteur, dpi)};
      const TypeDispositionImageTexte dessin =
          grille->DessinerTexteTitre(cellule, c.Titre, u"", nullptr, {});
      Capturer(FBitmap,
               "titre-lignes-" + std::to_string(dpi) + "-" + std::to_string(&c - cas) + ".png");
      const std::vector<TRect> bandes = BandesTexte(FBitmap, cellule);
      const std::string trace = std::to_string(dpi) + " " + std::to_string(c.Largeur) + "x" +
                                std::to_string(c.Hauteur) + " " + std::to_string(bandes.size());
      // How many lines remain of a cut title is left open: there must be some ink, and the
      // returned rectangle must stay within the height of the cell. BandesTexte has already
      // checked that no ink lies outside.
      if (c.Bandes == 0) {
        EXPECT_GE(bandes.size(), 1u) << trace;
        EXPECT_LE(dessin.RectTexte.Bottom, cellule.Bottom) << trace;
        EXPECT_GE(dessin.RectTexte.Top, cellule.Top) << trace;
        continue;
      }
      // Stops the test on a wrong count, because the loop below uses the band number as an index
      // into the expected lines.
      ASSERT_EQ(bandes.size(), c.Bandes) << trace;
      // Each line centred on the cell, as wide as its own text.
      TCanvas& canvas = *FBitmap.GetCanvas();
      const std::vector<const char16_t*> lignes =
          c.Bandes == 1 ? std::vector<const char16_t*>{u"Rang"}
                        : std::vector<const char16_t*>{u"Rang", u"Integer"};
      for (size_t i = 0; i < bandes.size(); ++i) {
        // Left plus right is twice the centre, so a tolerance of 4 allows the line to be 2 pixels
        // off centre.
        EXPECT_NEAR(bandes[i].Left + bandes[i].Right, cellule.Left + cellule.Right, 4) << trace;
        // Ink is rarely exactly as wide as the measured text, since glyphs have blank space at
        // their sides, hence the tolerance.
        EXPECT_NEAR(bandes[i].Width(), canvas.TextWidth(lignes[i]), 3) << trace;
      }
      // The block is centred vertically, and the rectangle handed back covers every line.
      EXPECT_NEAR(bandes.front().Top - cellule.Top, cellule.Bottom - bandes.back().Bottom,
                  ValeurSelonDPI(5, dpi))
          << trace;
      EXPECT_LE(dessin.RectTexte.Top, bandes.front().Top) << trace;
      EXPECT_GE(dessin.RectTexte.Bottom, bandes.back().Bottom) << trace;
    }
  }
}

// Lines next to a picture are aligned on the side facing it: text on the right shares its left
// edge, text on the left its right edge.
TEST_F(TitresColonne, LinesBesideAPictureFollowItsSide) {
  TVeskListe* grille = Grille(96, 2);
  const TRect cellule{4, 4, 4 + kLargeurTitre, 4 + 2 * kHauteurTitre};
  for (const TPicTextPosition position : {ptpCenterPicRightTxt, ptpCenterPicLeftTxt}) {
    // Both positions share one grid and one bitmap, so the first drawing must be wiped before the
    // second is measured.
    Effacer();
    // The picture takes 16 by 16 pixels of room but its drawing function paints nothing, so the
    // bands found are those of the text alone.
    grille->DessinerImageTitre(
        cellule, {16, 16}, [](TCanvas&, const TRect&) {}, u"Rang\nInteger", u"", position);
    const std::vector<TRect> bandes = BandesTexte(FBitmap, cellule);
    ASSERT_EQ(bandes.size(), 2u) << position;
    if (position == ptpCenterPicRightTxt)
      EXPECT_NEAR(bandes[0].Left, bandes[1].Left, 2);
    else
      EXPECT_NEAR(bandes[0].Right, bandes[1].Right, 2);
  }
}

// A cumul layout and the answers expected from the column. The two strings hold one character per
// grid column, the first character for column 0.
struct CasCumul {
  TypeDessinCumul Dessin;
  bool NiveauxEnColonnes;
  int32_t CustomColIndex;
  int32_t Niveau;
  int32_t NiveauMax;
  const char* Indentation;  // per grid column 0..4: 1 indentation only
  const char* Niveau_;      // per grid column 0..4: 1 shows the level
};

// A level 3 row indents columns 0 and 1 and shows its level in column 2. With levels in columns
// everything moves one to the right: indentation in 1 and 2, level in 3. At the deepest level, 5
// of 5, the indentation remains but no column shows the level. A custom column index of 2 indents
// the columns before it and shows no level, and row or title layouts give neither.
TEST_F(TitresColonne, CumulColumnsByLevelAndLayout) {
  TVeskListe* grille = Grille(96, 1);
  auto* colonne = new TInfoColonne(u"A", 60, u"");
  grille->AjouterColonne(colonne);
  const CasCumul cas[] = {
      {dcCellule, false, -1, 3, 5, "11000", "00100"}, {dcCustom, false, -1, 1, 5, "00000", "10000"},
      {dcCellule, false, -1, 5, 5, "11110", "00000"}, {dcCellule, false, 2, 3, 5, "11000", "00000"},
      {dcCellule, false, 0, 3, 5, "00000", "00000"},  {dcCellule, true, -1, 3, 5, "01100", "00010"},
      {dcCellule, true, -1, 1, 5, "00000", "01000"},  {dcCellule, true, 2, 0, 5, "00000", "00000"},
      {dcLigne, false, -1, 3, 5, "00000", "00000"},   {dcTitre, true, -1, 3, 5, "00000", "00000"},
  };
  for (const CasCumul& c : cas) {
    // The setting belongs to the grid, not to the cumul record, so the column must be attached to
    // the grid for it to count. It is set again for each case because the grid is shared.
    grille->NiveauxEnColonnes = c.NiveauxEnColonnes;
    TypeInfoCumul cumul;
    cumul.DessinCumul = c.Dessin;
    cumul.CustomColIndex = c.CustomColIndex;
    cumul.FLevel = c.Niveau;
    cumul.FLevelMax = c.NiveauMax;
    // Answers are collected into strings so that a failure shows the five columns side by side.
    std::string indentation, niveau;
    for (int32_t col = 0; col < 5; ++col) {
      indentation += colonne->EstDansIndentationCumul(col, cumul) ? '1' : '0';
      niveau += colonne->EstColonneFlecheCumul(col, cumul) ? '1' : '0';
    }
    EXPECT_EQ(indentation, c.Indentation) << c.Dessin << " " << c.CustomColIndex << " " << c.Niveau;
    EXPECT_EQ(niveau, c.Niveau_) << c.Dessin << " " << c.CustomColIndex << " " << c.Niveau;
  }
}

}  // namespace
