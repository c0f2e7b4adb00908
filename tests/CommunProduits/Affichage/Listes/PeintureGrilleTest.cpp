// Frames of small grids: the paint matrix as a table, the paint procedures each cell runs (a
// journal, in matrix order, inside the cell), the per-cell dispatch by kind, the state colours,
// what surrounds the cells, and two frames against golden images.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/CanevasCapture.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Base/Format.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/Listes/GrilleLettresEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"
#include "tests/Support/Affichage/Listes/JournalPeinture.h"

namespace {

// Records the cursor calls around the painted data rows.
class THotePointeurs : public THoteListeEssai {
 public:
  void SurSauverPointeurs() override { Appels.push_back("sauver"); }
  void SurAccederAuPremier(TListCoord ACell) override {
    Appels.push_back("premier " + std::to_string(ACell.Y));
  }
  void SurAvancer(TListCoord ACell) override {
    Appels.push_back("avancer " + std::to_string(ACell.Y));
  }
  void SurRestaurerPointeurs() override { Appels.push_back("restaurer"); }
};

// Builds small letter grids over a host that logs its cursor calls, and traces the paint
// procedures into FJournal. The tests then read three witnesses of a frame: the matrix of cells,
// the journal and the pixels of the frame bitmap.
class PeintureGrille : public TGrilleLettresEssai<THotePointeurs> {
 protected:
  // ANombre articles and a grid of AColonnes columns of 40, its frames traced.
  TVeskListe* Grille(int32_t AColonnes, int32_t ANombre, int32_t AFixedCols, int32_t AFixedRows) {
    return GrilleLettres(AColonnes, ANombre, 40, AFixedCols, AFixedRows,
                         [this](TVeskListe& AGrille) { AGrille.TracePeinture = &FJournal; });
  }
  // Every cell of the matrix as "row col: position rect kind span", one row a line.
  std::string Matrice() {
    std::ostringstream texte;
    const TypeStructPaint& P = FGrille->GetStructPaint();
    for (int32_t i = 0; i < P.FNbRowsVisible; ++i) {
      // The label is the grid row and not the visible line, so a row of no height shows as a jump,
      // from r3 to r5 in the expected text.
      texte << "r" << P.FListYToRow[static_cast<size_t>(i)] << ":";
      for (int32_t j = 0; j < P.FNBColsVisible; ++j) {
        const TMetaInfosCell& m =
            P.FMatricesInfosCells[static_cast<size_t>(i)].Cellules[static_cast<size_t>(j)];
        // A cell hidden under a span is left uninitialised. Its position is -1, and its other
        // fields are not printed since they mean nothing.
        if (!m.FInitialized) {
          texte << " [" << m.FPositionCell.X << " covered]";
          continue;
        }
        const TRect& r = m.FCellRect;
        texte << " [" << m.FPositionCell.X << " " << r.Left << "-" << r.Right << "x" << r.Top << "-"
              << r.Bottom << " k" << static_cast<int>(m.FInfosCell.FDrawCell);
        // Set on the first cell of a span: the matrix column of the last cell it covers.
        if (m.FPropagateToJ >= 0) texte << " to" << m.FPropagateToJ;
        texte << "]";
      }
      texte << "\n";
    }
    return texte.str();
  }

  TJournalPeinture FJournal;
};

TEST_F(PeintureGrille, TheMatrixLaysEveryVisibleCellOnceWithoutGapOrOverlap) {
  // Five columns, one fixed, two title rows, six data rows; column C hidden, grid row 4 of no
  // height, and the cell of column B on data row 2 spanning two columns.
  Cellule = [](int32_t ACol, int32_t ARang, TypeInfosCell& AInfo) {
    // ARang counts data rows from 1. With two title rows, data row 2 is grid row 3, where the span
    // shows up below.
    AInfo.CreateStd(Lettre(ACol) + Format(u"%d", {ARang}), taLeftJustify, u"");
    if (ACol == 1 && ARang == 2) AInfo.ColSpan = 2;
    return true;
  };
  Grille(5, 6, 1, 2);
  FGrille->SetColonneVisible(3, false);
  FGrille->SetRowHeights(4, 0);
  FGrille->FusionCellules = true;
  // The layout is worked out again after the columns, heights and span option change and before
  // painting. Columns are 40 wide plus a line, so column n starts at 41n, and rows 20 high plus a
  // line. Row 4 takes no room, not even its line: row 5 starts at 84, where row 4 would have.
  FGrille->StockerAgencement();
  FGrille->PeindreListe();
  EXPECT_EQ(
      Matrice(),
      "r0: [0 0-40x0-20 k0] [1 41-81x0-20 k0] [2 82-122x0-20 k0] [3 123-163x0-20 k0]\n"
      "r1: [0 0-40x21-41 k0] [1 41-81x21-41 k0] [2 82-122x21-41 k0] [3 123-163x21-41 k0]\n"
      "r2: [0 0-40x42-62 k1] [1 41-81x42-62 k1] [2 82-122x42-62 k1] [3 123-163x42-62 k1]\n"
      "r3: [0 0-40x63-83 k1] [1 41-122x63-83 k1 to2] [-1 covered] [3 123-163x63-83 k1]\n"
      "r5: [0 0-40x84-104 k1] [1 41-81x84-104 k1] [2 82-122x84-104 k1] [3 123-163x84-104 k1]\n"
      "r6: [0 0-40x105-125 k1] [1 41-81x105-125 k1] [2 82-122x105-125 k1] [3 123-163x105-125 k1]\n"
      "r7: [0 0-40x126-146 k1] [1 41-81x126-146 k1] [2 82-122x126-146 k1] [3 123-163x126-146 "
      "k1]\n");
  // The spanning cell reads as column 1 from either of its columns.
  EXPECT_EQ(FGrille->GetCelluleMetaAuPoint({2, 3})->FPositionCell, (TListCoord{1, 3}));
  // One row higher nothing spans, so the same column answers for itself.
  EXPECT_EQ(FGrille->GetCelluleMetaAuPoint({2, 2})->FPositionCell, (TListCoord{2, 2}));
}

TEST_F(PeintureGrille, EachCellRunsItsProceduresOnceInMatrixOrderInsideItself) {
  Cellule = [](int32_t ACol, int32_t ARang, TypeInfosCell& AInfo) {
    if (ACol == 2)
      AInfo.CreateNombre(ARang * 1000.5, 1, azVide, true);
    else if (ACol == 3)
      AInfo.CreateCoche(ARang % 2 ? csCocheVerteAvecCadre : csCocheVideAvecCadre, false);
    else
      AInfo.CreateStd(Lettre(ACol) + Format(u"%d", {ARang}), taLeftJustify, u"");
    return true;
  };
  Grille(5, 8, 1, 1);
  FGrille->SetSelection({2, 3});
  FGrille->PeindreListe();

  std::vector<TListCoord> ordre;
  std::set<std::pair<int32_t, int32_t>> vues;
  std::map<std::pair<int32_t, int32_t>, TRect> rects;
  const TypeStructPaint& P = FGrille->GetStructPaint();
  std::vector<TListCoord> attendu;
  // The expected order is read from the matrix, line by line and left to right, leaving out cells
  // covered by a span. The rectangles are kept by position for the containment check.
  for (int32_t i = 0; i < P.FNbRowsVisible; ++i)
    for (const TMetaInfosCell& m : P.FMatricesInfosCells[static_cast<size_t>(i)].Cellules)
      if (m.FInitialized) {
        attendu.push_back(m.FPositionCell);
        rects[{m.FPositionCell.X, m.FPositionCell.Y}] = m.FCellRect;
      }
  // Five columns by one title row and eight data rows, 45 cells. It guards against an empty
  // matrix, which would make the later comparisons pass for nothing.
  ASSERT_EQ(attendu.size(), 5u * 9u);
  for (const TJournalPeinture::TEntree& entree : FJournal.Entrees) {
    if (entree.Cellule == (TListCoord{-1, -1})) continue;  // around the cells
    const std::pair<int32_t, int32_t> cle{entree.Cellule.X, entree.Cellule.Y};
    // Consecutive entries of one cell count as a single visit, since a cell runs a fill and then a
    // drawing. Coming back to a cell after another one fails the insertion into the set.
    if (ordre.empty() || !(ordre.back() == entree.Cellule)) {
      EXPECT_TRUE(vues.insert(cle).second) << "painted twice: " << cle.first << "," << cle.second;
      ordre.push_back(entree.Cellule);
    }
    // A cell missing from the matrix gets an all-zero rectangle here, so what it painted would be
    // reported as out of bounds.
    const TRect& cellule = rects[cle];
    EXPECT_TRUE(entree.Rect.Left >= cellule.Left && entree.Rect.Right <= cellule.Right &&
                entree.Rect.Top >= cellule.Top && entree.Rect.Bottom <= cellule.Bottom)
        << entree.Nom << " bleeds out of " << cle.first << "," << cle.second;
  }
  EXPECT_EQ(ordre, attendu);
  EXPECT_EQ(FJournal.Procedures({1, 1}), (std::vector<std::string>{"FillStdCell", "DrawStdCell"}));
  EXPECT_EQ(FJournal.Procedures({3, 2}), (std::vector<std::string>{"FillStdCell", "DrawStdCoche"}));
  EXPECT_EQ(FJournal.Procedures({1, 0}), (std::vector<std::string>{"DessinerCelluleTitre"}));
  // Around the cells: the title line and one outline for the two selected rows.
  EXPECT_TRUE(FJournal.Contient("DessinerLigneTitre"));
  int32_t contours = 0;
  for (const auto& entree : FJournal.Entrees) contours += entree.Nom == "DessinerContourSelection";
  EXPECT_EQ(contours, 1);
}

// The marker at the start of a text doesn't make it HTML: what counts is the method that built the
// cell. Texts coming from data thus show their tags as typed.
TEST_F(PeintureGrille, AMarkedTextIsPaintedAsItsLiteralTextAndOnlyBuiltHtmlAsHtml) {
  Cellule = [](int32_t ACol, int32_t ARang, TypeInfosCell& AInfo) {
    if (ACol == 1 && ARang == 1)
      AInfo.CreateStd(u"<veskohtml!><b>x</b>", taLeftJustify, u"<veskohtml!><i>h</i>");
    else if (ACol == 1 && ARang == 2)
      AInfo.CreateHtmlStd(u"<b>y</b>").FHint = u"<i>h2</i>";
    else
      AInfo.CreateStd(u"t", taLeftJustify, u"");
    return true;
  };
  Grille(3, 2, 1, 1);
  FGrille->PeindreListe();
  EXPECT_EQ(FJournal.Procedures({1, 1}), (std::vector<std::string>{"FillStdCell", "DrawStdCell"}));
  EXPECT_EQ(FJournal.Procedures({1, 2}), (std::vector<std::string>{"FillStdCell", "DrawStdHTML"}));
  // Hints keep their text; only the HTML cell's is read as HTML.
  const auto& hints = FGrille->GetHintsCellules();
  // The two cells with a hint text are registered; the other cells, whose hint is empty, are not.
  ASSERT_EQ(hints.size(), 2u);
  EXPECT_EQ(EnUtf8(hints[0].Texte), "<veskohtml!><i>h</i>");
  EXPECT_FALSE(hints[0].Html);
  EXPECT_TRUE(hints[1].Html);

  // Captured, the marked text stays a text: literal in CSV, escaped where HTML is read.
  const auto capturer = [this](TModeExport AMode) {
    TypeInfosCell info;
    info.CreateStd(u"<veskohtml!><b>x</b>", taLeftJustify, u"");
    TCanvasExportCSV capture(*FGrille->GetCanvas(), 4, 2, AMode);
    // Drawing is diverted to the capture, which is a local object, so the grid's drawing canvas
    // must be put back before the lambda returns.
    FGrille->SetCanvasDessin(&capture);
    info.DefaultsProps({0, 0, 200, 20}, {1, 1});
    FGrille->DessinerInfosCell(info, {}, false);
    FGrille->SetCanvasDessin(nullptr);
    return EnUtf8(capture.GetTexte());
  };
  EXPECT_EQ(capturer(meCSV), "<veskohtml!><b>x</b>");
  const std::string html = capturer(meCalcInfoCell);
  // The raw tag must be gone and its escaped form present. Checking one alone would let a text
  // that was simply dropped, or written twice, go through.
  EXPECT_EQ(html.find("<b>"), std::string::npos) << html;
  EXPECT_NE(html.find("&lt;b&gt;x&lt;/b&gt;"), std::string::npos) << html;
}

// Draws single records through the per-kind dispatch, without a full frame, and checks what
// reaches the canvas, the capture or the list of hints.
TEST_F(PeintureGrille, DispatchByKindExportsHintsAndTheErrorCell) {
  Grille(3, 2, 1, 1);
  // CSV capture: the record's own CSV text rather than what it shows.
  const auto capturer = [this](TypeInfosCell AInfo, TModeExport AMode) {
    TCanvasExportCSV capture(*FGrille->GetCanvas(), 4, 2, AMode);
    FGrille->SetCanvasDessin(&capture);
    // The record is taken by value, so the default properties set here don't reach the caller's
    // record, which is drawn again in another mode.
    AInfo.DefaultsProps({0, 0, 120, 20}, {1, 1});
    FGrille->DessinerInfosCell(AInfo, {}, false);
    FGrille->SetCanvasDessin(nullptr);
    return EnUtf8(capture.GetTexte());
  };
  TypeInfosCell info;
  info.CreateStd(u"affiché", taLeftJustify, u"");
  EXPECT_EQ(capturer(info, meCSV), "affiché");
  // The custom text replaces the shown one in CSV mode only; the meCalcInfoCell capture below
  // still gives "affiché".
  info.CustomExportCSV = u"exporté";
  EXPECT_EQ(capturer(info, meCSV), "exporté");
  EXPECT_EQ(capturer(info, meCalcInfoCell), "affiché");

  // A zero shown as nothing registers no hint; shown as "0" it does.
  TBitmap bitmap;
  PreparerBitmap(bitmap, 200, 40, clWhite);
  // From here on the draws go to a real bitmap, whose canvas also serves to read the font colour
  // back.
  FGrille->SetCanvasDessin(bitmap.GetCanvas());
  const auto hints = [this](TypeAffichageZero AZero) {
    // Hints pile up from one draw to the next, so the result is the growth of the list and not its
    // size.
    const size_t avant = FGrille->GetHintsCellules().size();
    TypeInfosCell nombre;
    nombre.CreateNombre(0, 0, AZero, false);
    nombre.FHint = u"aide";
    nombre.DefaultsProps({0, 0, 120, 20}, {1, 1});
    FGrille->DessinerInfosCell(nombre, {}, false);
    return FGrille->GetHintsCellules().size() - avant;
  };
  EXPECT_EQ(hints(azVide), 0u);
  EXPECT_EQ(hints(azDefaut), 1u);

  // A mail cell whose text is no list of addresses is written in red.
  const std::pair<const char16_t*, bool> mails[] = {{u"a.b@c.fr; d@e.org", true},
                                                    {u"a.b@c.fr, d@e", false},
                                                    {u"pas une adresse", false},
                                                    {u"", false}};
  for (const auto& [texte, bonne] : mails) {
    TypeInfosCell mail;
    mail.CreateStd(texte, taLeftJustify, u"");
    mail.FDrawCell = dwMail;
    mail.DefaultsProps({0, 0, 120, 20}, {1, 1});
    FGrille->DessinerInfosCell(mail, {}, false);
    // The draw leaves its font colour on the canvas, which is where it is read. An empty text
    // counts as no list of addresses and is red too.
    EXPECT_EQ(bitmap.GetCanvas()->GetFont()->GetColor() == GetCouleurRouge(false), !bonne)
        << EnUtf8(texte);
  }

  // A raising column shows the error cell, its word or an X as the width allows.
  auto* colonne = new TColonneFonction(u"Erreur", 40, nullptr);
  colonne->Dessiner = [](int32_t, int32_t, TRect&) { throw Exception(u"cassé"); };
  FGrille->AjouterColonne(colonne);
  const auto erreur = [&](int32_t ALargeur) {
    TCanvasExportCSV capture(*bitmap.GetCanvas(), 4, 2, meCSV);
    FGrille->SetCanvasDessin(&capture);
    TRect rect{0, 0, ALargeur, 20};
    FGrille->DessinerColonnePersonnalisee(colonne, 3, 1, rect, {}, false);
    // Back to the bitmap's canvas and not to null, as the capture is about to go out of scope
    // while the outer test still draws on the bitmap.
    FGrille->SetCanvasDessin(bitmap.GetCanvas());
    return EnUtf8(capture.GetTexte());
  };
  EXPECT_EQ(erreur(120), "Erreur");
  EXPECT_EQ(erreur(12), "X");
  FGrille->SetCanvasDessin(nullptr);

  // Letters count in base 26 without a zero: 0 to 25 take one letter, 26 starts again at AA, and
  // 26 + 26 * 26 - 1 = 701 is the last with two letters.
  const std::pair<int32_t, const char*> adresses[] = {
      {0, "A1"}, {25, "Z1"}, {26, "AA1"}, {27, "AB1"}, {701, "ZZ1"}};
  for (const auto& [colonneAdresse, texte] : adresses)
    EXPECT_EQ(EnUtf8(FGrille->AdresseCellule({colonneAdresse, 1})), texte);
  EXPECT_EQ(EnUtf8(FGrille->AdresseCellule({2, 7})), "C7");
}

// Contrast with the column above that throws an Exception and gets an error cell. A
// std::runtime_error leaves the cell red in the frame and comes out of PeindreListe, and it must
// not stop later frames from painting.
TEST_F(PeintureGrille, AFailureOutsideTheColumnsDrawingPaintsTheCellRedAndGoesOn) {
  Cellule = [](int32_t ACol, int32_t ARang, TypeInfosCell& AInfo) {
    if (ACol == 1 && ARang == 2) return false;  // drawn by the column itself
    AInfo.CreateStd(u"t", taLeftJustify, u"");
    return true;
  };
  Grille(3, 3, 1, 1);
  auto* colonne = static_cast<TColonneFonction*>(FGrille->GetColonnesAffichees()[1]);
  colonne->Dessiner = [](int32_t, int32_t, TRect&) { throw std::runtime_error("panne"); };
  EXPECT_THROW(FGrille->PeindreListe(), std::runtime_error);
  const TMetaInfosCell* meta = FGrille->GetCelluleMetaAuPoint({1, 2});
  ASSERT_NE(meta, nullptr);
  // One pixel in from the corner, inside the cell's own rectangle. The matrix and the frame stay
  // readable after the failed paint.
  EXPECT_EQ(
      FGrille->GetTrame().GetCanvas()->GetPixel(meta->FCellRect.Left + 1, meta->FCellRect.Top + 1),
      clRed);
  // The next frame paints again.
  colonne->Dessiner = nullptr;
  // Emptied so that the check below sees the second frame alone. The cell still goes through the
  // custom procedure, since its filler keeps returning false.
  FJournal.Entrees.clear();
  FGrille->PeindreListe();
  EXPECT_EQ(FJournal.Procedures({1, 2}),
            (std::vector<std::string>{"DessinerCellulePersonnalisee"}));
}

TEST_F(PeintureGrille, StateColoursFollowTheStateBitsInBothThemes) {
  Grille(2, 1, 1, 1);
  using E = TQovDrawState;
  struct TCas {
    TListQovDrawState Etat;
    TColor Clair, Sombre;
  };
  // The table fixes which bit wins when several are set: not editable changes the shade of
  // alternate and fixed rows, and deactivated overrides the alternate shade.
  const TCas cas[] = {
      {{E::gdNotEditable, E::gdAlternate1}, 0xE2E2E2, 0x4B4B4B},
      {{E::gdNotEditable, E::gdAlternate2}, 0xEDEDED, 0x776E6B},
      {{E::gdNotEditable, E::gdFixed}, 0xE2E2E2, 0x4B4B4B},
      {{E::gdNotEditable}, 0xEDEDED, 0x776E6B},
      {{E::gdAlternate1, E::gdFixed}, 0xF8F8F8, 0x9C9C9C},
      {{E::gdAlternate2}, 0xFFFFFF, 0x000000},
      {{E::gdFixed}, 0xE2E2E2, 0x4B4B4B},
      {{}, 0xFFFFFF, 0x000000},
      {{E::gdDeactivate, E::gdAlternate1}, 0x949494, 0xC5C5C5},
  };
  for (const bool sombre : {false, true}) {
    FGrille->AppliquerTableEtats(sombre);
    for (const TCas& c : cas)
      EXPECT_EQ(FGrille->CouleurEtat(c.Etat), sombre ? c.Sombre : c.Clair) << sombre;
    // Selection wins over not editable, in both passes of the loop.
    EXPECT_EQ(FGrille->CouleurEtat({E::gdSelected, E::gdNotEditable}), GetCouleurSelection());
  }
  {
    // Scoped to the block, so the dark theme is gone before the light table is applied again
    // below.
    const TThemeEssai theme(true);
    FGrille->AppliquerTableEtats(true);
    // In the dark theme pure red and green turn into the theme's own shades, picked by whether the
    // cell is selected. A colour outside these, such as 0x123456, passes unchanged, and clNone
    // becomes the text colour.
    EXPECT_EQ(FGrille->CouleurPoliceSelonTheme({}, 0x0000FF), GetCouleurRouge(false));
    EXPECT_EQ(FGrille->CouleurPoliceSelonTheme({E::gdSelected}, 0x008000), GetCouleurVerte(true));
    EXPECT_EQ(FGrille->CouleurPoliceSelonTheme({}, 0x123456), 0x123456);
    EXPECT_EQ(FGrille->CouleurPoliceSelonTheme({}, clNone), GetCouleurTexte(true));
  }
  FGrille->AppliquerTableEtats(false);
  // The light table leaves the same red as the column asked for it.
  EXPECT_EQ(FGrille->CouleurPoliceSelonTheme({}, 0x0000FF), 0x0000FFu);
}

TEST_F(PeintureGrille, OnlyTheCreationRowAboveTheCellsDrawsNoTitleOutlineNorVeil) {
  Grille(3, 4, 1, 1);
  // With creation on, the one fixed row is the creation row, so the grid has no title row left.
  // The selected row and the disabled state are set to show that neither the outline nor the veil
  // is drawn then.
  FGrille->SetQovOptions({AvecMultiSelec, AvecCreation});
  FGrille->SetSelection({1});
  FGrille->SetEnabled(false);
  FGrille->StockerAgencement();
  FGrille->PeindreListe();
  EXPECT_FALSE(FJournal.Contient("DessinerLigneTitre"));
  EXPECT_FALSE(FJournal.Contient("DessinerContourSelection"));
  const TMetaInfosCell* meta = FGrille->GetCelluleMetaAuPoint({2, 3});
  ASSERT_NE(meta, nullptr);
  // Middle of the width but 2 pixels above the bottom, to read the background and not the text.
  const TPoint centre{(meta->FCellRect.Left + meta->FCellRect.Right) / 2,
                      meta->FCellRect.Bottom - 2};
  // The pixel still has the cell's own brush colour, which a veil would have changed.
  EXPECT_EQ(FGrille->GetTrame().GetCanvas()->GetPixel(centre.X, centre.Y), meta->FBrushColor);

  // With a title row too, the disabled list is veiled.
  FGrille->SetFixedRows(2);
  FGrille->StockerAgencement();
  FGrille->PeindreListe();
  // Fetched again because the new frame refills the matrix. The point is kept: cell {2, 3} is the
  // same grid row in both layouts, whichever rows are fixed.
  meta = FGrille->GetCelluleMetaAuPoint({2, 3});
  ASSERT_NE(meta, nullptr);
  EXPECT_NE(FGrille->GetTrame().GetCanvas()->GetPixel(centre.X, centre.Y), meta->FBrushColor);
}

TEST_F(PeintureGrille, ALineBetweenTwoColumnsOnlyWhenBothWantIt) {
  Grille(4, 3, 1, 1);
  // Column 1 wants a line on its right, column 2 none on either side.
  FGrille->GetColonnesAffichees()[1]->Borders = {cbTop, cbRight, cbBottom};
  FGrille->GetColonnesAffichees()[2]->Borders = {cbTop, cbBottom};
  FGrille->StockerAgencement();
  // Column 1 asked for a right border but loses it, because column 2 wants none on its left. The
  // outcome is held by the left column of the pair.
  EXPECT_EQ(FGrille->GetConsignesBordures()[1], (TypeCellBorders{cbTop, cbBottom}));
  EXPECT_EQ(FGrille->GetConsignesBordures()[0], kToutesBordures);
  FGrille->PeindreListe();
  const TMetaInfosCell* gauche = FGrille->GetCelluleMetaAuPoint({1, 2});
  const TMetaInfosCell* droite = FGrille->GetCelluleMetaAuPoint({2, 2});
  ASSERT_TRUE(gauche && droite);
  // With no line between them the two cells touch: the right edge of one is the left edge of the
  // other, with no pixel lost between.
  EXPECT_EQ(gauche->FWidthVert, 0);
  EXPECT_EQ(gauche->FCellRect.Right, droite->FCellRect.Left);
  const int32_t y = (gauche->FCellRect.Top + gauche->FCellRect.Bottom) / 2;
  // The last pixel of the left cell, at mid-height, is where a line would show; it has the
  // background colour instead.
  EXPECT_EQ(FGrille->GetTrame().GetCanvas()->GetPixel(gauche->FCellRect.Right - 1, y),
            gauche->FBrushColor);
  // After column 0, which keeps all its borders, the line stays.
  EXPECT_GT(FGrille->GetCelluleMetaAuPoint({0, 2})->FWidthVert, 0);
}

TEST_F(PeintureGrille, ALineTurnedOffLeavesTheNextFrameAndAnEmptiedCellKeepsNoPosition) {
  Grille(4, 3, 1, 1);
  FGrille->StockerAgencement();
  FGrille->PeindreListe();
  ASSERT_GT(FGrille->GetCelluleMetaAuPoint({1, 2})->FWidthVert, 0);
  // SetOptions replaces the whole set, so the lines between data cells go while those of the fixed
  // cells stay. The cell read below is a data cell.
  FGrille->SetOptions({goFixedVertLine, goFixedHorzLine});
  FGrille->StockerAgencement();
  FGrille->PeindreListe();
  const TMetaInfosCell* cellule = FGrille->GetCelluleMetaAuPoint({1, 2});
  ASSERT_TRUE(cellule);
  // The records are filled again from frame to frame, so a width left from the first frame would
  // show here as more than 0.
  EXPECT_EQ(cellule->FWidthVert, 0);
  EXPECT_EQ(cellule->FWidthHorz, 0);
}

// Invalider turns a record back into no cell: position, rectangle, quadrant and article number
// return to their defaults, while colours remain. The cumul part is reset only if it is marked
// Initialized, so code that fills it without the mark finds its old values again.
TEST(MetaInfosCell, ANewOrEmptiedRecordIsNoCellAndAnUnfilledCumulStays) {
  TMetaInfosCell meta;
  EXPECT_FALSE(meta.FInitialized);
  EXPECT_EQ(meta.FPositionCell, (TListCoord{-1, -1}));
  EXPECT_EQ(meta.FCadran, cCentral);
  EXPECT_EQ(meta.FCellRect, TRect{});
  meta.FInitialized = true;
  meta.AssignPosCellRect(2, 3, TRect{1, 2, 30, 40});
  meta.FCadran = cFooter;
  meta.FNumeroArticle = 7;
  meta.FBrushColor = clRed;
  meta.FInfosCumul.FLevel = 2;
  meta.Invalider();
  EXPECT_EQ(meta.FInfosCumul.FLevel, 2) << "a cumul never initialised is left untouched";
  EXPECT_FALSE(meta.FInitialized);
  EXPECT_EQ(meta.FPositionCell, (TListCoord{-1, -1}));
  EXPECT_EQ(meta.FCadran, cCentral);
  EXPECT_EQ(meta.FCellRect, TRect{});
  EXPECT_EQ(meta.FNumeroArticle, 0u);
  EXPECT_EQ(meta.FBrushColor, clRed) << "colours stay until the next fill";
  meta.FInfosCumul.Initialized = true;
  meta.FInfosCumul.Texte = u"Groupe";
  meta.Invalider();
  EXPECT_FALSE(meta.FInfosCumul.Initialized);
  EXPECT_EQ(meta.FInfosCumul.FLevel, 0);
  EXPECT_TRUE(meta.FInfosCumul.Texte.empty());
}

// A sub-cell with share 0 takes the width of its text plus 8; the others split what is left by
// their percentages. The last one ends exactly on the right edge, so rounding never leaves a gap.
TEST_F(PeintureGrille, SplitCellsShareTheirExtent) {
  Grille(2, 1, 1, 1);
  TBitmap bitmap;
  PreparerBitmap(bitmap, 10, 10, clWhite);
  FGrille->SetCanvasDessin(bitmap.GetCanvas());
  TypeInfosCell cellule;
  cellule.FDrawCell = dwSplittedCell;
  cellule.FSens = sHorizontal;
  cellule.FSplittedCells.resize(3);
  cellule.FInfosSplit = {{u"AB", 0}, {u"", 50}, {u"", 50}};
  std::vector<TRect> rects;
  FGrille->DisposerSousCellules({0, 0, 200, 20}, rects, cellule);
  const int32_t texte = bitmap.GetCanvas()->TextWidth(u"AB") + 8;
  // With a text of 21 pixels the first part is 29 wide, and 171 / 2 = 85.5 rounds to 86 for the
  // second. The third then gets the 85 that remain.
  const int32_t moitie = static_cast<int32_t>(std::lround((200 - texte) / 2.0));
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0].Width(), texte);
  EXPECT_EQ(rects[1].Width(), moitie);
  EXPECT_EQ(rects[2].Right, 200);
  EXPECT_EQ(rects[1].Left, rects[0].Right);
  // The rectangles are returned and also written into the sub-cells, and the two must agree.
  EXPECT_EQ(cellule.FSplittedCells[2].FCellRect, rects[2]);

  // Without split data the parts are equal and the last takes the rest: 100 over three gives 33,
  // 33 and 34.
  cellule.FInfosSplit.clear();
  FGrille->DisposerSousCellules({0, 0, 100, 20}, rects, cellule);
  EXPECT_EQ(rects[0].Width(), 33);
  EXPECT_EQ(rects[1].Width(), 33);
  EXPECT_EQ(rects[2].Width(), 34);
  FGrille->SetCanvasDessin(nullptr);
}

// Elements are icons set beside the text. A cell without any, or with an empty one alone, needs no
// width at all, not even the margin.
TEST_F(PeintureGrille, TheElementsNaturalWidthCountsEachElementAndOneMargin) {
  Grille(2, 1, 1, 1);
  const TypeInfoChar glyphe = TypeInfoChar::CreateBasic(0xF00C, clNone, efsNormal, rNormal);
  TypeInfosCell cellule;
  cellule.CreateStd(u"texte", taLeftJustify, u"");
  EXPECT_EQ(FGrille->GetLargeurElementsCellule(cellule), 0);
  cellule.AddElementsToCell({TElementInfo{}}, taLeftJustify);
  EXPECT_EQ(FGrille->GetLargeurElementsCellule(cellule), 0);
  cellule.AddElementsToCell({TElementInfo::CreatePlimFont(glyphe, taVerticalCenter)},
                            taRightJustify);
  // The glyph is a square as high as a line icon, less the inner margin on both sides.
  const int32_t cote = FGrille->TailleIconeLigne() - 2 * FGrille->MargeInterne(1);
  // The empty element counts its 3 pixels once a width is found.
  EXPECT_EQ(FGrille->GetLargeurElementsCellule(cellule),
            cote + 2 * FGrille->ValeurZoomee(3) + FGrille->MargeCelluleZoomee());
}

TEST_F(PeintureGrille, TheHostMovesItsCursorOnlyAlongPaintedDataRows) {
  Grille(2, 3, 1, 1);
  // Building the grid may already have called the host, so the log is emptied to keep the calls of
  // one frame.
  FHote.Appels.clear();
  FGrille->PeindreListe();
  // The cursor is saved, placed on the first data row, moved once for each further row and
  // restored. The title row causes no call.
  EXPECT_EQ(FHote.Appels, (std::vector<std::string>{"sauver", "premier 1", "avancer 2", "avancer 3",
                                                    "restaurer"}));
  // One row left, the title: with no data row to paint the host's cursor isn't touched, not even
  // saved and restored.
  FGrille->SetRowCount(1);
  FGrille->StockerAgencement();
  FHote.Appels.clear();
  FGrille->PeindreListe();
  EXPECT_TRUE(FHote.Appels.empty());
}

// A host can add a column on the right and rows at the bottom. They come after the grid's own
// cells in the matrix, with their own quadrants, and are filled by the columns' RemplirFixe.
TEST_F(PeintureGrille, TheHostsRightColumnAndBottomRowTakeTheirRecords) {
  TColonneFonction total(u"Total", 50, nullptr);
  total.RemplirFixe = [this](uint32_t ANumero, TypeFixedCellKind AKind, int32_t AIndex,
                             TypeInfosCell& AInfo) {
    if (AKind == fckFixedRightCol)
      AInfo.CreateStd(Format(u"T%d", {RangArticle(ANumero)}), taRightJustify, u"");
    else
      AInfo.CreateStd(Format(u"pied %d %d", {static_cast<int32_t>(AKind), AIndex}), taLeftJustify,
                      u"");
    return true;
  };
  // Set before the grid is built, so that its layout already counts the 50 pixels on the right and
  // the 20 at the bottom.
  FHote.LargeursDroite = {50};
  FHote.ColonnesDroite = {&total};
  FHote.HauteursBas = {20};
  Grille(3, 3, 1, 1);
  static_cast<TColonneFonction*>(FGrille->GetColonnesAffichees()[1])->RemplirFixe =
      total.RemplirFixe;
  FGrille->PeindreListe();
  const TypeStructPaint& P = FGrille->GetStructPaint();
  const TListQovDrawInfo& I = FGrille->FDrawInfo;
  // Three columns and the right one make 4; the title, three data rows and the bottom row make 5.
  // The added ones thus start at matrix indexes 3 and 4.
  ASSERT_EQ(P.FNBColsVisible, 4);
  ASSERT_EQ(P.FNbRowsVisible, 5);
  EXPECT_EQ(P.FCadranMatrice.GetLimite(cmRightFixed, lDebut), 3);
  EXPECT_EQ(P.FCadranMatrice.GetLimite(cmBottomFixed, lDebut), 4);
  const auto cellule = [&P](int32_t AI, int32_t AJ) -> const TMetaInfosCell& {
    return P.FMatricesInfosCells[static_cast<size_t>(AI)].Cellules[static_cast<size_t>(AJ)];
  };
  for (int32_t i = 1; i <= 3; ++i) {
    const TMetaInfosCell& droite = cellule(i, 3);
    EXPECT_EQ(droite.FCadran, cRight);
    EXPECT_EQ(EnUtf8(TypeInfosCell(droite.FInfosCell).ToString(iceDefault)),
              "T" + std::to_string(i));
    EXPECT_EQ(droite.FCellRect.Right, I.CoinFixeDroitX);
    // Right cells carry the fixed state, whereas the bottom cell checked further down doesn't.
    EXPECT_TRUE(droite.FState.Contient(TQovDrawState::gdFixed));
  }
  const TMetaInfosCell& pied = cellule(4, 1);
  EXPECT_EQ(pied.FCadran, cBottom);
  EXPECT_EQ(pied.FCellRect.Top, I.ListBoundaryY);
  // The text holds the kind of fixed cell and the row index: kind 1, first bottom row. The corner
  // under the right column, below, comes with kind 3 instead.
  EXPECT_EQ(EnUtf8(TypeInfosCell(pied.FInfosCell).ToString(iceDefault)), "pied 1 0");
  EXPECT_FALSE(pied.FState.Contient(TQovDrawState::gdFixed));
  EXPECT_EQ(cellule(4, 3).FCadran, cFooter);
  EXPECT_EQ(EnUtf8(TypeInfosCell(cellule(4, 3).FInfosCell).ToString(iceDefault)), "pied 3 0");
  // Each painted, the bottom ones after every row of the grid.
  int32_t droites = 0;
  for (const auto& entree : FJournal.Entrees)
    droites += entree.Cellule.X == FGrille->GetColCount() && entree.Nom == "DrawStdCell";
  // The three data rows and the corner with the bottom row.
  EXPECT_EQ(droites, 4);
}

TEST_F(PeintureGrille, TheFrameNeverExceedsTheLargestBitmap) {
  Grille(2, 1, 1, 1);
  // Written straight into the draw information, with no new layout before the paint, as a new
  // layout would work these sizes out again.
  FGrille->FDrawInfo.ListWidth = 70'000;
  FGrille->FDrawInfo.ListHeight = 3;
  FGrille->PeindreListe();
  // The width is capped at 65 535 and the height, within the limit, is left as asked.
  EXPECT_EQ(FGrille->GetTrame().GetWidth(), 65'535);
  EXPECT_EQ(FGrille->GetTrame().GetHeight(), 3);
}

TEST_F(PeintureGrille, ARowCutByTheListsEdgeLeavesTheRowsAboveItUntouched) {
  Grille(3, 20, 1, 1);
  // Three columns of 40 and their lines, 123 wide; then a title row of 21 and ten data rows of 21,
  // 231 high. Row 11 would start exactly at 231.
  const int32_t largeur = 3 * 41, dessus = 21 + 10 * 21;
  // The frame without the cut row is the witness for every pixel above it.
  FGrille->SetBounds(0, 0, largeur, dessus);
  FGrille->StockerAgencement();
  FGrille->PeindreListe();
  std::vector<TColor> temoin;
  for (int32_t y = 0; y < dessus; ++y)
    for (int32_t x = 0; x < largeur; ++x)
      temoin.push_back(FGrille->GetTrame().GetCanvas()->GetPixel(x, y));
  // Heights from nearly nothing to nearly the whole row, all below the 20 pixels of a full one, so
  // row 11 is cut in every pass.
  for (const int32_t visible : {2, 6, 12, 19}) {
    FGrille->SetBounds(0, 0, largeur, dessus + visible);
    FGrille->StockerAgencement();
    FGrille->PeindreListe();
    ASSERT_EQ(FGrille->FDrawInfo.GetIndexRow(plTopFixedCenter, vPartielle), 11) << visible;
    // k runs through the witness in the same order as it was recorded, by lines and then by
    // columns; the two pairs of loops must stay alike.
    size_t k = 0, changes = 0;
    for (int32_t y = 0; y < dessus; ++y)
      for (int32_t x = 0; x < largeur; ++x)
        changes += FGrille->GetTrame().GetCanvas()->GetPixel(x, y) != temoin[k++];
    EXPECT_EQ(changes, 0u) << visible << " pixels of the cut row shown";
    // The cut row keeps its visible rectangle for the mouse and the outlines.
    const TMetaInfosCell* coupee = FGrille->GetCelluleMetaAuPoint({1, 11});
    ASSERT_NE(coupee, nullptr);
    EXPECT_EQ(coupee->FCellRect.Top, dessus) << visible;
    EXPECT_LE(coupee->FCellRect.Bottom, dessus + visible + 1) << visible;
  }
}

TEST_F(PeintureGrille, ASpanMatchesItsGoldenImage) {
  // Six columns, one fixed, a title row and three data rows; row 2 spans columns 2 to 4.
  Cellule = [](int32_t ACol, int32_t ARang, TypeInfosCell& AInfo) {
    if (ACol == 2 && ARang == 2) {
      AInfo.CreateStd(u"fusionnée sur trois", taCenter, u"");
      // Columns 2, 3 and 4 become one cell; the check box of column 5 is outside the span and must
      // stay in place.
      AInfo.ColSpan = 3;
    } else if (ACol == 5) {
      AInfo.CreateCoche(ARang == 1 ? csCocheVerteAvecCadre : csCocheVideAvecCadre, false);
    } else {
      AInfo.CreateStd(Lettre(ACol) + Format(u"%d", {ARang}), taLeftJustify, u"");
    }
    return true;
  };
  Grille(6, 3, 1, 1);
  // Just the size of the content, six columns of 41 by four rows of 21, so the image holds no
  // empty area.
  FGrille->SetBounds(0, 0, 6 * 41, 4 * 21);
  FGrille->FusionCellules = true;
  FGrille->StockerAgencement();
  FGrille->PeindreListe();
  // The comparison answers a text, empty when the image matches.
  EXPECT_EQ(ComparerImageReference(Capturer(FGrille->GetTrame(), "grille-fusion-96.png"),
                                   "grille-fusion-96.png", 2),
            "");
}

TEST_F(PeintureGrille, ACumulTreeMatchesItsGoldenImage) {
  // Two group lines of level 1, one of level 2 under the first, leaves under both.
  const uint32_t groupe1 = FTable->Ajouter(u"Groupe 1", 0, 0, true);
  // The number returned for a group is passed as the parent of its children; 0 puts a line at the
  // root.
  const uint32_t sousGroupe = FTable->Ajouter(u"Sous-groupe 1.1", 0, groupe1, true);
  FTable->Ajouter(u"Élève A", 12, sousGroupe);
  FTable->Ajouter(u"Élève B", 15, sousGroupe);
  const uint32_t groupe2 = FTable->Ajouter(u"Groupe 2", 0, 0, true);
  FTable->Ajouter(u"Élève C", 9, groupe2);
  const TTablePeinte& table = *FTable;
  Cellule = [&table, this](int32_t ACol, int32_t ARang, TypeInfosCell& AInfo) {
    // The row counts from 1 and the article list from 0.
    const TypeLignePeinte* ligne = table.Contenu(FArticles[static_cast<size_t>(ARang - 1)]);
    if (ACol == 0)
      AInfo.CreateStd(ligne->texte, taLeftJustify, u"");
    else if (ACol == 1)
      AInfo.CreateNombre(ligne->nombre, 0, azVide, false);
    else
      AInfo.CreateStd(ligne->nombre >= 10 ? u"admis" : u"ajourné", taCenter, u"");
    return true;
  };
  // Read once the tree is complete and before the first paint, since the filler above finds its
  // line through this list. The grid is then asked for 0 articles of its own.
  FArticles = FTable->GetNumerosArticles();
  Grille(3, 0, 0, 1);
  // Three columns of 70, 40 and 60 with a line each, and seven rows: the title and the six lines
  // of the table.
  FGrille->SetBounds(0, 0, 70 + 40 + 60 + 3, 7 * 21);
  FGrille->SetColWidths(0, 70);
  FGrille->SetColWidths(2, 60);
  FGrille->StockerAgencement();
  FGrille->PeindreListe();
  // The journal is checked before the image, so a failure tells whether the group lines missed
  // their own procedures or were drawn differently.
  EXPECT_TRUE(FJournal.Contient("DessinerFlecheCumul"));
  EXPECT_TRUE(FJournal.Contient("DrawStdCumul"));
  EXPECT_EQ(ComparerImageReference(Capturer(FGrille->GetTrame(), "grille-cumuls-96.png"),
                                   "grille-cumuls-96.png", 2),
            "");
}

}  // namespace
