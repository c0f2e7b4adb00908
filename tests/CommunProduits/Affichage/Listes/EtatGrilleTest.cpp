// The grid's title heights and zoom, its selection modes, its in-place edit state, its window
// style, its colours and its share of drag and drop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Glisser.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"

namespace {

// A host that forbids title heights on demand, moves the editor and records drops.
class THoteEtat final : public THoteListeEssai {
 public:
  // The answer given to the grid when it asks whether title heights are forbidden.
  bool Interdites = false;
  // Left empty, the grid's own rectangle stands; otherwise it replaces it.
  TRect RectEdition;
  // The calls in the order received, as text, so that one comparison checks both their order and
  // their cells.
  std::vector<std::string> Glisser;

  bool HauteursTitresInterdites() const override { return Interdites; }
  void RectEditionPersonnalise(int32_t, int32_t, TRect& ARect) override {
    if (!IsRectEmpty(RectEdition)) ARect = RectEdition;
  }
  void Reagencer() override { Glisser.push_back("reagencer"); }
  void SurDepot(TDragObject*, int32_t AKind, TListCoord AOrigine,
                TListCoord ADestination) override {
    Glisser.push_back("depot " + std::to_string(AKind) + " " + Texte(AOrigine) + " " +
                      Texte(ADestination));
  }
  // Here the destination comes before the origin, the reverse of SurDepot. The text keeps each
  // method's own order, so a drag from 1,2 to 3,4 reads "3,4 1,2" here and "1,2 3,4" for the drop.
  void SurInfosGlisser(TDragObject*, int32_t AEtat, TListCoord ADestination,
                       TListCoord AOrigine) override {
    Glisser.push_back("infos " + std::to_string(AEtat) + " " + Texte(ADestination) + " " +
                      Texte(AOrigine));
  }

 private:
  static std::string Texte(TListCoord A) { return std::to_string(A.X) + "," + std::to_string(A.Y); }
};

// Makes CreateParams callable from a test.
class TGrilleFenetre final : public TVeskListe {
 public:
  using TVeskListe::CreateParams;
  using TVeskListe::TVeskListe;
};

class EtatGrille : public TBoucleFichesEssai {
 protected:
  // The grids made here share FHote, so what a test sets on the host applies to each of them.
  TGrilleFenetre* Grille() { return GrilleSurFiche<TGrilleFenetre>(100, &FHote); }
  THoteEtat FHote;
};

// One arrangement of the fixed rows and the heights it must give. With three fixed rows, a
// creation row and groups, the group row takes 40, the title row 30 and the creation row keeps the
// default 20.
struct CasTitres {
  int32_t LignesFixes;
  bool Creation;
  bool Groupes;
  int32_t Tris;
  bool Interdites;
  // Row 0 set to its own height first.
  bool LigneRedimensionnee;
  std::vector<int32_t> Hauteurs;  // rows 0, 1, 2
};

TEST_F(EtatGrille, TitleRowsTakeTheHostsTitleHeightsWhileTheyKeepTheStandardOne) {
  // Title heights 30 and 40 over a default row height of 20.
  const CasTitres cas[] = {
      {1, false, false, 0, false, false, {30, 20, 20}},
      {1, false, false, 0, true, false, {20, 20, 20}},
      {1, false, false, 0, false, true, {12, 20, 20}},
      {2, false, true, 0, false, false, {40, 30, 20}},
      {2, false, false, 0, false, false, {20, 20, 20}},
      {2, false, false, 2, false, false, {20, 30, 20}},
      {2, true, false, 0, false, false, {30, 20, 20}},
      {3, true, true, 0, false, false, {40, 30, 20}},
      {3, false, true, 1, false, false, {20, 20, 30}},
  };
  for (const CasTitres& c : cas) {
    TVeskListe* grille = Grille();
    grille->SetDefaultRowHeight(20);
    grille->SetRowCount(6);
    grille->SetFixedRows(c.LignesFixes);
    if (c.Creation) grille->SetQovOptions({AvecMultiSelec, AvecCreation});
    if (c.Groupes) grille->SetGroupesColonnes({TGroupeColonne{}});
    // Only the number of sort columns varies, not their names. Both host settings are written for
    // each case, so nothing is left from the one before.
    FHote.ColonnesTri.assign(static_cast<size_t>(c.Tris), u"A");
    FHote.Interdites = c.Interdites;
    // Done before the title heights are set: a row already at 12 no longer has the standard
    // height, so it must keep its own instead of taking 30.
    if (c.LigneRedimensionnee) grille->SetRowHeights(0, 12);
    grille->SetHauteursTitres(30, 40);
    std::vector<int32_t> hauteurs;
    for (int32_t ligne = 0; ligne < 3; ++ligne) hauteurs.push_back(grille->GetHauteurLigne(ligne));
    EXPECT_EQ(hauteurs, c.Hauteurs) << c.LignesFixes << " " << c.Creation << " " << c.Groupes << " "
                                    << c.Tris << " " << c.Interdites;
  }
}

TEST_F(EtatGrille, HeightsAndMarginsFollowTheVerticalZoomRatio) {
  TVeskListe* grille = Grille();
  grille->SetDefaultRowHeight(21);
  grille->SetHauteursTitres(30, 40);
  grille->SetRowHeights(3, 0);
  // The first ratio applies to heights and margins: the title goes from 30 to 45, an ordinary row
  // from 21 to 31.5 and a margin from 4 to 6. A row hidden with height 0 stays hidden.
  // GetRatioZoom gives back the second ratio.
  grille->SetRatiosZoom(1.5, 1.8);
  EXPECT_EQ(grille->GetHauteurLigne(0), 45);
  EXPECT_EQ(grille->GetHauteurLigne(2), 32);  // 31.5 rounded
  EXPECT_EQ(grille->GetHauteurLigne(3), 0);
  EXPECT_EQ(grille->ValeurZoomee(4), 6);
  EXPECT_EQ(grille->GetRatioZoom(), 1.8);
}

TEST_F(EtatGrille, OneSelectionModeAtATime) {
  TVeskListe* grille = Grille();
  std::vector<uint32_t> rangs;
  // Given out of order, the rows come back sorted.
  grille->SetSelection({2, 1});
  grille->GetSelection(rangs);
  EXPECT_EQ(rangs, (std::vector<uint32_t>{1, 2}));
  TListOptions options = grille->GetOptions();
  options.Inclure(goCellSelect);
  // Moving to cell selection drops the selected rows.
  grille->SetOptions(options);
  grille->GetSelection(rangs);
  EXPECT_TRUE(rangs.empty());
  grille->SetCellulesSelectionnees({{1, 1}, {2, 3}});
  // The same options again: the mode does not change, so the two cells must survive. Only leaving
  // the mode, further down, empties them.
  grille->SetOptions(options);
  EXPECT_EQ(grille->GetCellulesSelectionnees().size(), 2u);
  options.Exclure(goCellSelect);
  grille->SetOptions(options);
  EXPECT_TRUE(grille->GetCellulesSelectionnees().empty());
}

TEST_F(EtatGrille, TheEditStateKeepsTheCellAndItsRectangles) {
  TVeskListe* grille = Grille();
  grille->SetDefaultRowHeight(20);
  grille->CommencerEditionCellule({2, 3});
  EXPECT_TRUE(grille->EnEdition());
  EXPECT_EQ(grille->GetCelluleEditee(), (TListCoord{2, 3}));
  EXPECT_EQ(grille->GetRectEdition(), grille->CellRect(2, 3));
  const TPoint origine = grille->GetClientOrigin();
  // The same rectangle moved by the position of the grid's client area on the screen.
  EXPECT_EQ(grille->GetRectEditionEcran(),
            OffsetRect(grille->CellRect(2, 3), origine.X, origine.Y));

  // The host now imposes its rectangle, which must win over that of cell 1, 1.
  FHote.RectEdition = {5, 6, 50, 60};
  // Left on from an earlier validation, this state must be cleared by the start of a new edit.
  grille->SetEnValidation(true);
  grille->CommencerEditionCellule({1, 1});
  EXPECT_FALSE(grille->EnValidation());
  EXPECT_EQ(grille->GetRectEdition(), FHote.RectEdition);

  grille->AnnulerEditionCellule();
  EXPECT_FALSE(grille->EnEdition());
  // -1, -1 stands for no cell, as 0, 0 is a real one.
  EXPECT_EQ(grille->GetCelluleEditee(), (TListCoord{-1, -1}));
  EXPECT_TRUE(IsRectEmpty(grille->GetRectEdition()));
  EXPECT_TRUE(IsRectEmpty(grille->GetRectEditionEcran()));

  // Entering a new line alone is ended too.
  grille->SetSaisieNouvelleLigne(true);
  // No cell is being edited here, yet ending must still clear the new-line state.
  grille->TerminerEditionCellule();
  EXPECT_FALSE(grille->SaisieNouvelleLigne());
}

TEST_F(EtatGrille, TheWindowTakesTabsAndDoubleClicksAndTheThemesColours) {
  TGrilleFenetre* grille = Grille();
  TCreateParams params;
  // Fills the parameters without creating another window; the checks then look at single bits,
  // whatever other styles are set.
  grille->CreateParams(params);
  EXPECT_TRUE(params.Style & WS_TABSTOP);
  EXPECT_TRUE(params.ClassStyle & CS_DBLCLKS);
  EXPECT_EQ(grille->FixedColor, GetCouleurFond());
  EXPECT_EQ(grille->FCouleurFixe, GetCouleurFond());
  EXPECT_EQ(grille->FCouleurLignes, GetCouleurTrait());
  EXPECT_EQ(grille->FCouleurLignesFixes, GetCouleurTrait());
  EXPECT_EQ(grille->GetColor(), GetCouleurFond());
  EXPECT_EQ(grille->FCouleurTitre, grille->JeuCouleurs.GetCouleur(fcMoyen));
}

// A drop from another grid comes from the cell that grid's drag started at, onto this grid's
// target: the other grid's target was left when the pointer went out of it.
TEST_F(EtatGrille, DropsReachTheHostWithTheSourceGridsOriginAndThisGridsTarget) {
  TVeskListe* grille = Grille();
  // Has no host, so the calls recorded in FHote come from the first grid alone.
  TVeskListe* autre = GrilleSurFiche(100, nullptr);
  EXPECT_EQ(grille->GetSourceGlisser(), (TListCoord{-1, -1}));
  grille->SetSourceGlisser({1, 2});
  grille->SetCibleGlisser({3, 4});
  autre->SetSourceGlisser({5, 6});
  // The state a grid is in once the pointer has left it. Taking the target from the source grid
  // would send the drop to -1, -1.
  autre->SetCibleGlisser({-1, -1});
  grille->InfosGlisser(nullptr, 2);
  // Without a drag object the origin is this grid's own, 1, 2.
  grille->Deposer(nullptr, 0);
  // Names the other grid as the control being dragged, which is how the drop finds its origin 5,
  // 6. The target stays 3, 4, and each drop is followed by a new layout.
  TDragControlObject depuisAutre(autre);
  grille->Deposer(&depuisAutre, 1);
  EXPECT_EQ(FHote.Glisser, (std::vector<std::string>{"infos 2 3,4 1,2", "depot 0 1,2 3,4",
                                                     "reagencer", "depot 1 5,6 3,4", "reagencer"}));
}

}  // namespace
