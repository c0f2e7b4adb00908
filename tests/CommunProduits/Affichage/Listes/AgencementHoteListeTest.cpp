/*
 * Checks the pixel layout of a list host: its grid, the panels of its two scroll bars, the footer
 * rows, the free zone, the level buttons and the hourglass. The fixture puts one list on a shown
 * form; a test changes it through its setters, lets the layout run, then compares the bounds of
 * the parts with sums worked out from column widths, row heights and the list's 600 x 400. In the
 * width sums a column of 60 counts for 61, its line included. The last test builds its own forms,
 * one on each screen, to compare two resolutions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Controles/Sablier.h"
#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/InfosLibelle.h"
#include "CommunProduits/Affichage/Listes/PartiesFixesHote.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

// A 600 x 400 list on a shown form of the 96 dpi screen.
class AgencementHote : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  // The form is shown before the list joins it, so its screen and dpi are settled by then. The
  // pointers kept besides FListe are parts of the list and live only as long as it does.
  AgencementHote() {
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(100, 100, 700, 500);
    fiche->Show();
    FListe = CreerComposant<TKzSkinListe>(fiche);
    FListe->SetParent(fiche);
    FListe->SetBounds(0, 0, 600, 400);
    FGrille = FListe->GetListe();
    FV = FListe->GetAscenseurV();
    FH = FListe->GetAscenseurH();
  }
  // The count includes the fixed column 0. Thirty rows are more than 400 pixels hold, so the list
  // can scroll down unless a test lowers the count; the closing AjusterPositions makes the bounds
  // current before they are read.
  void Colonnes(int32_t ANombre, int32_t ALargeur) {
    FListe->SetColCount(ANombre);
    FListe->SetDefaultColWidth(ALargeur);
    FListe->SetRowCount(30);
    FListe->AjusterPositions();
  }
  TRect Bornes(const TControl* AControle) const { return AControle->GetBoundsRect(); }

  TKzSkinListe* FListe = nullptr;
  TVeskListe* FGrille = nullptr;
  TKzAscenseurVListe* FV = nullptr;
  TKzAscenseurHListe* FH = nullptr;
};

TEST_F(AgencementHote, NarrowColumnsPutTheVerticalBarAfterThemAndKeepThreeBarHeightsFree) {
  Colonnes(4, 60);
  const TRect grille = Bornes(FGrille);
  // Four columns of 60 with a line each give 244; the 600 pixels of the list are not filled.
  EXPECT_EQ(grille.Width(), 4 * 61);
  EXPECT_EQ(Bornes(FV).Left, grille.Right);
  EXPECT_EQ(Bornes(FH).Width(), grille.Width() + 1);
  EXPECT_EQ(Bornes(FH).Top, grille.Bottom);
  EXPECT_EQ(Bornes(FV).Height(), grille.Height() + 2);
  TKzScrollBar* barreH = FH->GetAscenseur();
  EXPECT_FALSE(barreH->GetEnabled());
  EXPECT_TRUE(FV->GetAscenseur()->GetEnabled());
  // The bar begins past the fixed column and ends one pixel short of the compact panel.
  EXPECT_EQ(Bornes(barreH).Left, 62);
  EXPECT_EQ(Bornes(barreH).Right, Bornes(FH).Width() - 1);
  // Laying out again moves nothing.
  FListe->AjusterPositions();
  EXPECT_EQ(Bornes(FGrille), grille);
}

TEST_F(AgencementHote, ARowCountChangeIsLaidOutAtOnceOrAtTheEndOfTheUpdate) {
  Colonnes(2, 60);
  const TListQovDrawInfo& info = FGrille->FDrawInfo;
  const auto derniereComplete = [&] { return info.GetIndexRow(plTopFixedCenter, vComplete); };
  FListe->SetRowCount(2);
  // Indexes start at 0, so two whole rows end at row 1. No AjusterPositions follows SetRowCount
  // here: the change itself has to refresh the drawing data.
  ASSERT_EQ(derniereComplete(), 1);
  // Rows that fit without touching the bars are painted all the same.
  FListe->SetRowCount(6);
  EXPECT_EQ(derniereComplete(), 5);
  FListe->BeginUpdate();
  FListe->SetRowCount(9);
  FListe->EndUpdate();
  EXPECT_EQ(derniereComplete(), 8);
}

TEST_F(AgencementHote, WideColumnsCutTheGridAndTheHorizontalBarReachesTheVerticalOne) {
  Colonnes(10, 100);
  const TRect grille = Bornes(FGrille);
  // Five columns take 505 pixels; a sixth would need 606, more than the whole list.
  EXPECT_EQ(grille.Width(), 5 * 101);
  EXPECT_EQ(Bornes(FV).Left, 600 - FListe->GetLargeurAscenseurV());
  EXPECT_EQ(Bornes(FH).Right, Bornes(FV).Left);
  EXPECT_TRUE(FH->GetAscenseur()->GetEnabled());

  // Scrolled to the last column, the columns on the left come back while they fit.
  FGrille->SetLeftCol(9);
  EXPECT_EQ(Bornes(FGrille).Width(), 5 * 101);
  // Five columns fit, one of them fixed, which leaves room for columns 6, 7, 8 and 9: the first
  // scrolling one falls back from 9 to 6.
  EXPECT_EQ(FGrille->GetLeftCol(), 6);
  EXPECT_EQ(FH->GetAscenseur()->GetPosition(),
            FH->GetAscenseur()->GetMax() - FH->GetAscenseur()->GetPageSize() + 1);
}

TEST_F(AgencementHote, FootersFollowTheLastFullRowAndWithoutThemTheBarSpansTheGrid) {
  Colonnes(4, 60);
  FListe->SetNombreFixedBottomRows(2);
  const int32_t ligne = FGrille->GetDefaultRowHeight() + 1;
  const TRect grille = Bornes(FGrille);
  // Two footers share a single extra pixel: with rows of 20 they take 41, and what remains above
  // them must be a multiple of 21.
  const int32_t pieds = 2 * FGrille->GetDefaultRowHeight() + 1;
  EXPECT_EQ((grille.Height() - pieds) % ligne, 0);
  EXPECT_EQ(Bornes(FH).Top, grille.Bottom);
  FListe->SetNombreFixedBottomRows(0);
  EXPECT_EQ(Bornes(FV).Height(), Bornes(FGrille).Height() + 2);
  EXPECT_EQ(Bornes(FH).Top, 400 - FListe->GetHauteurAscenseurH());
}

TEST_F(AgencementHote, TheFreeZoneTakesOneAndAHalfRowsOrItsWrappedTextAndAFifth) {
  Colonnes(4, 60);
  TInfosZoneLibre& zone = *FListe->GetZoneLibre();
  zone.SetCaption(u"Total");
  zone.SetVisible(true);
  const int32_t rangee = FGrille->GetDefaultRowHeight();
  // The cast truncates: a row height of 21 gives 31, not 32.
  EXPECT_EQ(FListe->GetHauteurZoneLibre(), static_cast<int32_t>(rangee * 1.5));
  const int32_t sansZone = 400 - 1 - FListe->GetHauteurAscenseurH();
  EXPECT_EQ(Bornes(FGrille).Height(), sansZone - FListe->GetHauteurZoneLibre());
  std::u16string longue;
  for (int i = 0; i < 40; ++i) longue += u"mot ";
  zone.SetCaption(longue);
  // DT_CALCRECT measures without drawing and wraps at the width given in the rectangle; this has
  // to be the grid's width, or the number of lines could differ from the zone's.
  TRect texte{0, 0, Bornes(FGrille).Width(), 0};
  const int32_t hauteurTexte = DrawTextW(FGrille->GetCanvas()->GetHandle(), longue, texte,
                                         DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  EXPECT_GE(hauteurTexte, 3 * FGrille->GetCanvas()->TextHeight(u"0"));
  EXPECT_EQ(FListe->GetHauteurZoneLibre(), static_cast<int32_t>(hauteurTexte * 1.2));
  zone.SetVisible(false);
  EXPECT_EQ(FListe->GetHauteurZoneLibre(), 0);
}

TEST_F(AgencementHote, TheVerticalPanelStacksTheNoCumulButtonThenTheLevels) {
  // The levels come first because the button without cumul is refused as long as the list has
  // none.
  FListe->SetNombreNiveaux(3);
  FListe->SetAvecBoutonSansCumul(true);
  FListe->AjusterPositions();
  // Entry 9 is the button without cumul, entry 2 level 1, entry 0 the deepest level.
  std::vector<TControl*> boutons = {FV->GetBoutonNiveau(9), FV->GetBoutonNiveau(2),
                                    FV->GetBoutonNiveau(1), FV->GetBoutonNiveau(0)};
  for (TControl* bouton : boutons) {
    ASSERT_NE(bouton, nullptr);
    EXPECT_TRUE(bouton->GetVisible());
  }
  // A button is as high as the panel is wide less 2, and one pixel separates two of them: in a
  // panel 19 wide they begin 18 apart.
  const int32_t cote = FV->GetWidth() - 2;
  for (size_t i = 1; i < boutons.size(); ++i)
    EXPECT_EQ(Bornes(boutons[i]).Top, Bornes(boutons[i - 1]).Top + cote + 1) << i;
  // The export button and then the bar below them.
  TControl* exporter = FV->BoutonInterneExistant(bExport);
  EXPECT_EQ(Bornes(exporter).Top, Bornes(boutons.back()).Top + cote + 1);
  EXPECT_EQ(Bornes(FV->GetAscenseur()).Top, Bornes(exporter).Top + cote + 1);
  EXPECT_EQ(Bornes(FV->GetAscenseur()).Bottom, FV->GetHeight() - 1);
}

TEST_F(AgencementHote, TheHourglassShowsOnlyHalfASecondAfterTheWorkBegan) {
  Colonnes(4, 60);
  // The delay counts from this call: at 400 ms nothing may show, at 600 ms the next progress call
  // shows the hourglass.
  FListe->DebuterAttente();
  Attendre(400);
  FListe->AfficherSablier(0, 100, 10);
  EXPECT_TRUE(!FListe->GetSablier() || !FListe->GetSablier()->GetVisible());
  Attendre(200);
  FListe->AfficherSablier(0, 100, 20);
  ASSERT_NE(FListe->GetSablier(), nullptr);
  EXPECT_TRUE(FListe->GetSablier()->GetVisible());
  const TRect grille = Bornes(FGrille);
  const TRect sablier = Bornes(FListe->GetSablier());
  EXPECT_EQ(sablier.Width(), 2 * 60);
  EXPECT_EQ((sablier.Left + sablier.Right) / 2, (grille.Left + grille.Right) / 2);
  FListe->MasquerSablier();
  EXPECT_FALSE(FListe->GetSablier()->GetVisible());
}

TEST_F(AgencementHote, ColumnsShareTheWidthAndOneWhoseLeastExceedsItsShareKeepsIt) {
  Colonnes(3, 100);
  FListe->SetFixedCols(0);
  FListe->SetDefaultMinColWidth(50);
  // Column 0's share of the width is about 27, below its least.
  FGrille->SetColWidths(0, 50);
  FGrille->SetColWidths(1, 400);
  FGrille->SetColWidths(2, 600);
  // The widths 50, 400 and 600 serve as weights. With 574 pixels to share, column 0 would get 27
  // and keeps 50; the other 524 split 2 to 3 into 209 and 314, and the pixel left over brings
  // column 0 to 51.
  FListe->RepartirLargeursColonnes();
  const int32_t aPartager = 600 - FListe->GetLargeurHorsColonnes();
  // Its least, and the pixel the truncated shares left, which the first column takes.
  EXPECT_GE(FGrille->GetColWidths(0), 50);
  // Truncating two shares loses at most one pixel, hence the range 50 to 51.
  EXPECT_LE(FGrille->GetColWidths(0), 51);
  EXPECT_EQ(FGrille->GetColWidths(0) + FGrille->GetColWidths(1) + FGrille->GetColWidths(2),
            aPartager);
  EXPECT_NEAR(FGrille->GetColWidths(2) * 2.0 / FGrille->GetColWidths(1), 3.0, 0.02);
}

// A page that sizes its list to the ideal sizes shows every column and every row whole.
TEST_F(AgencementHote, TheIdealSizesShowEveryColumnAndRowWhole) {
  Colonnes(4, 60);
  FListe->SetRowCount(6);
  FListe->SetNombreFixedBottomRows(1);
  const int32_t rangee = FGrille->GetDefaultRowHeight();
  EXPECT_EQ(FListe->GetHauteurFixedBottomRows(), rangee);
  EXPECT_EQ(FListe->GetHauteurFixedBottomRow(1), 0);
  EXPECT_EQ(FListe->GetHauteurPourLignes(3), 2 + 3 * rangee + 1 + FListe->GetHauteurAscenseurH());
  FListe->SetBounds(0, 0, FListe->GetLargeurIdeale(), FListe->GetHauteurIdeale());
  FListe->AjusterPositions();
  const TListQovDrawInfo& info = FGrille->FDrawInfo;
  // The last column is index 3 of four and the last row index 5 of six. Both are whole, so nothing
  // is left to scroll and the two bars are disabled.
  EXPECT_EQ(info.GetIndexCol(pcLeftCenter, vComplete), 3);
  EXPECT_EQ(info.GetIndexRow(plTopFixedCenter, vComplete), 5);
  EXPECT_FALSE(FH->GetAscenseur()->GetEnabled());
  EXPECT_FALSE(FV->GetAscenseur()->GetEnabled());
  // Fewer rows than the vertical panel needs: its least height.
  FListe->SetRowCount(2);
  EXPECT_EQ(FListe->GetHauteurIdeale(), FListe->GetHauteurMinimale());
  EXPECT_GE(FListe->GetHauteurMinimale(), FV->GetHauteurMinimale());
}

// The host's bar driven by the mouse: a thumb drag puts the column under it first, the grid
// follows, and the end-of-scroll events reach the host with the panel as sender.
TEST_F(AgencementHote, TheHostsBarScrollsByWholeColumnsUnderTheMouse) {
  Colonnes(21, 100);
  std::vector<std::string> journal;
  // Writes down each event in order; a sender other than the panel leaves a "?" that makes the
  // comparison fail.
  struct TEcoute {
    std::vector<std::string>& Journal;
    TObject* Panneau;
    void Debut(TObject* ASender) { Journal.push_back(ASender == Panneau ? "debut" : "?"); }
    void Fin(TObject* ASender) { Journal.push_back(ASender == Panneau ? "fin" : "?"); }
  } ecoute{journal, FH};
  FListe->OnDebutDefilement = TNotifyEvent(&ecoute, &TEcoute::Debut);
  FListe->OnFinDefilement = TNotifyEvent(&ecoute, &TEcoute::Fin);
  TKzScrollBar* barre = FH->GetAscenseur();
  const TRect curseur = barre->RectangleCurseur();
  const int32_t y = barre->GetHeight() / 2;
  // The press must land on the thumb, here in its middle, for the move that follows to be a drag.
  const int32_t depart = (curseur.Left + curseur.Right) / 2;
  barre->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(depart, y));
  barre->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(barre->GetWidth() / 2, y));
  barre->Perform(WM_LBUTTONUP, 0, MAKELPARAM(barre->GetWidth() / 2, y));
  const int32_t colonne = FGrille->GetLeftCol();
  EXPECT_GT(colonne, 3);
  // Column 1 stands at position 0, so with column 9 first the position would be 8 * 101 = 808.
  EXPECT_EQ(barre->GetPosition(), (colonne - 1) * 101);
  EXPECT_EQ(journal, (std::vector<std::string>{"debut", "fin"}));
  // The held right arrow: one column, then one each repeat.
  const int32_t fleche = barre->GetWidth() - 3;
  barre->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(fleche, y));
  // One column on the press, one after these 400 ms and one 50 ms later make three in all.
  Attendre(400);
  Attendre(50);
  barre->Perform(WM_LBUTTONUP, 0, MAKELPARAM(fleche, y));
  EXPECT_EQ(FGrille->GetLeftCol(), colonne + 3);
  EXPECT_EQ(barre->GetPosition(), (colonne + 2) * 101);
}

// Built before it has a parent, as pages build it, the host takes the dpi of the form it joins:
// rows, titles, fonts and counters at 144 dpi are one and a half times their 96-dpi size.
TEST(AgencementHoteDpi, AHostBuiltBeforeItsParentFollowsTheFormItJoins) {
  struct TTailles {
    int32_t Ligne, Titre, Marge, Chiffre, Compteur, Barre;
  };
  // Builds, measures and destroys one form; the abscissa alone chooses the screen. The form has no
  // owner, so it must be destroyed here, after the sizes are copied out as plain numbers.
  auto mesurer = [](int32_t AXFiche) {
    auto* fiche = CreerComposant<TForm>(nullptr);
    fiche->SetBounds(AXFiche, 100, 700, 500);
    fiche->Show();
    auto* hote = CreerComposant<TKzSkinListe>(fiche);
    hote->SetParent(fiche);
    hote->SetBounds(0, 0, 600, 400);
    TVeskListe& grille = *hote->GetListe();
    // TextExtent measures with the font of the canvas, so the control's font is put there first,
    // here and for the counter below.
    grille.GetCanvasDessin()->GetFont()->Assign(*grille.GetFont());
    grille.SetPoliceStandard();
    TKzLabel& compteur = hote->GetLibelleExtraction()->GetLabel();
    compteur.GetCanvas()->SetFont(*compteur.GetFont());
    const TTailles tailles{grille.GetDefaultRowHeight(),
                           grille.GetHauteurLigne(0),
                           grille.GetMargeCellule(),
                           grille.GetCanvasDessin()->TextExtent(u"0").cy,
                           compteur.GetCanvas()->TextExtent(u"0").cy,
                           hote->GetLargeurAscenseurV()};
    Detruire(fiche);
    return tailles;
  };
  const TTailles a96 = mesurer(100), a144 = mesurer(2000);
  EXPECT_EQ(a144.Ligne, a96.Ligne * 3 / 2);
  EXPECT_EQ(a144.Titre, a96.Titre * 3 / 2);
  // MulDiv rounds to the nearest where * 3 / 2 truncates: a margin of 3 gives 5 and not 4.
  EXPECT_EQ(a144.Marge, MulDiv(a96.Marge, 3, 2));
  EXPECT_NEAR(a144.Chiffre, a96.Chiffre * 3 / 2, 1);
  EXPECT_NEAR(a144.Compteur, a96.Compteur * 3 / 2, 1);
  // The bar takes the system's width for 144 dpi plus 2, not the 96-dpi width times one and a
  // half.
  EXPECT_EQ(a144.Barre, GetSystemMetricsForDpi(SM_CXVSCROLL, 144) + 2);
}

}  // namespace
