/*
 * Checks how a list grid measures, draws, hit-tests and deploys its cumul lines. The first fixture
 * hands bare TypeInfoCumul values to a grid without data and asks for indents, button squares and
 * arrows, so that the expected pixels can be worked out by hand. The second connects a grid to a
 * small tree in an Xi table and checks what collapsing, levels, options and focus do to the rows,
 * the selection and the host's notices. Both set a row height of 22 and a digit of 7 x 14 first,
 * because the expected numbers rest on them.
 */
#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/AdaptateurXiEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"

namespace {

// The digit "0" measures 7 x 14: one level indents by 14, the arrow is 9 wide (8 deployed).
constexpr TSize kChiffre{7, 14};

// With the default arguments a dcLigne cumul takes no room for columns. Giving ACustomCol shifts
// the line past that many columns, and AIndentNegatif takes levels off its indent.
TypeInfoCumul Cumul(TypeDessinCumul ADessin, int32_t ANiveau, int32_t ACustomCol = -1,
                    int32_t AIndentNegatif = 0) {
  TypeInfoCumul cumul = TypeInfoCumul::CreateLevel(false, ANiveau, 4, ADessin);
  cumul.CustomColIndex = ACustomCol;
  cumul.CustomIndentNegatif = AIndentNegatif;
  return cumul;
}

class CumulsGrille : public TBoucleFichesEssai {
 protected:
  // AXFiche is where the form is placed, and the position decides the dpi: at 100 the expected
  // sizes are those of 96 dpi, at 2000 the grid reports 144. CalcDrawInfo comes last so that
  // FDrawInfo reflects the row height and digit size just set.
  TVeskListe* Grille(int32_t AXFiche = 100) {
    TVeskListe* grille = GrilleSurFiche(AXFiche, &FHote);
    grille->SetDefaultRowHeight(22);
    grille->SetTailleChiffre(kChiffre);
    grille->CalcDrawInfo(grille->FDrawInfo);
    return grille;
  }
  THoteListeEssai FHote;
};

TEST_F(CumulsGrille, ALinesContentStartsAfterItsLevelsAndColumns) {
  TVeskListe* grille = Grille();
  // At 96 dpi the margin is 4; columns are 64 wide with 1-pixel lines.
  struct TCas {
    // Nom is streamed into each expectation, so a failure tells which case broke.
    const char* Nom;
    TypeInfoCumul Cumul;
    // AvecBase counts the margin and the level indent as well as the columns, SansBase only the
    // columns. Boutons is where the buttons may start: AvecBase, then the arrow of 9 and a gap of
    // 4, except on a title, which has no arrow.
    int32_t AvecBase, SansBase, Boutons;
  };
  // A line indents by (level - 1) x 14, so level 2 gives 4 + 14 = 18. Cells replace that indent
  // with whole columns: level 3 skips two of 64 + 1, which is 130. A negative indent is taken off
  // the levels and stops at zero: level 2 less 3 leaves no indent, only 4 + 65.
  const TCas cas[] = {
      {"title of level 3: 4 digits and the margin, no arrow", Cumul(dcTitre, 3), 32, 0, 32},
      {"line of level 1", Cumul(dcLigne, 1), 4, 0, 4 + 9 + 4},
      {"custom line of level 2", Cumul(dcLigneCustom, 2), 18, 0, 18 + 9 + 4},
      {"cells of level 3 after two columns", Cumul(dcCellule, 3), 4 + 130, 130, 134 + 13},
      {"custom column 2, one level less", Cumul(dcLigne, 3, 2, 1), 4 + 14 + 130, 130, 148 + 13},
      {"custom column, deeper negative indent", Cumul(dcLigne, 2, 1, 3), 4 + 65, 65, 69 + 13},
  };
  for (const TCas& c : cas) {
    EXPECT_EQ(grille->IndentationCumul(c.Cumul, true), c.AvecBase) << c.Nom;
    EXPECT_EQ(grille->IndentationCumul(c.Cumul, false), c.SansBase) << c.Nom;
    EXPECT_EQ(grille->GetIndentationCumul(c.Cumul), c.Boutons) << c.Nom;
  }
  // A scrolled-out column takes no room.
  grille->SetColCount(6);
  // With the first scrollable column at 3, one of the two columns that counted for 130 is out of
  // view, so 65 remains. CalcDrawInfo has to run again for FDrawInfo to match the new scroll
  // position.
  grille->SetLeftCol(3);
  grille->CalcDrawInfo(grille->FDrawInfo);
  EXPECT_EQ(grille->IndentationCumul(Cumul(dcCellule, 3), false), 65);
  EXPECT_EQ(grille->LargeurFlecheCumul(false), 9);
  EXPECT_EQ(grille->LargeurFlecheCumul(true), 8);
}

TEST_F(CumulsGrille, ButtonsAreFoundUpToTheirRightEdge) {
  TVeskListe* grille = Grille();
  // Row icons of 16 less twice the inner margin of 2: 12; 3 between buttons.
  EXPECT_EQ(grille->LargeurBoutonCumul(), 12);
  TypeInfoCumul cumul = Cumul(dcLigne, 1);
  // Without buttons the end is simply where the first one would start: margin 4, arrow 9, gap 4.
  EXPECT_EQ(grille->FinBoutonsCumul(cumul), 17);
  // Two buttons of the same kind: asking for bcPlus by kind gives the first one, 17 to 29. The
  // second starts 3 further, at 32, and ends at 44.
  cumul.BoutonsCumul = {bcPlus, bcPlus};
  EXPECT_EQ(grille->GaucheBoutonCumul(cumul, bcPlus), 17);
  EXPECT_EQ(grille->DroiteBoutonCumul(cumul, bcPlus), 29);
  EXPECT_EQ(grille->FinBoutonsCumul(cumul), 44);
  // Both edges belong to a button, so 17 and 29 hit the first, and 32 and 44 the second. The gap
  // at 30 gives -1, like the points outside.
  const std::pair<int32_t, int32_t> points[] = {{16, -1}, {17, 0}, {29, 0}, {30, -1},
                                                {32, 1},  {44, 1}, {45, -1}};
  for (const auto& [x, bouton] : points) {
    TypeBoutonCumul genre = bcPlus;
    EXPECT_EQ(grille->BoutonCumulEn(cumul, x, genre), bouton) << x;
  }
  // The arrow's zone runs from the margin at 4 to 17, both included. It therefore shares x = 17
  // with the first button, and a caller that tests both must choose an order.
  EXPECT_TRUE(grille->EstSurFlecheCumul(cumul, 4));
  EXPECT_TRUE(grille->EstSurFlecheCumul(cumul, 17));
  EXPECT_FALSE(grille->EstSurFlecheCumul(cumul, 3));
  EXPECT_FALSE(grille->EstSurFlecheCumul(cumul, 18));
  // The covered area is returned beside the squares. It starts at the cell's left edge, keeps the
  // full cell height and ends 2 past the last button: 100 + 44 + 2 = 146. The squares sit 2 below
  // the top, hence 52 to 64.
  TRect couverture;
  const std::vector<TRect> carres =
      grille->RectsBoutonsCumul({100, 50, 300, 72}, cumul, couverture);
  ASSERT_EQ(carres.size(), 2u);
  EXPECT_EQ(carres[0], (TRect{117, 52, 129, 64}));
  EXPECT_EQ(carres[1], (TRect{132, 52, 144, 64}));
  EXPECT_EQ(couverture, (TRect{100, 50, 146, 72}));
  // With no button left, the covered area shrinks to the inner margin, 100 to 102, and does not
  // keep the arrow's room.
  cumul.BoutonsCumul.clear();
  grille->RectsBoutonsCumul({100, 50, 300, 72}, cumul, couverture);
  EXPECT_EQ(couverture, (TRect{100, 50, 102, 72}));

  // Larger icon sizes, and 144 dpi.
  grille->ReglageTaille = 1;
  EXPECT_EQ(grille->LargeurBoutonCumul(), 20 - 6);
  grille->ReglageTaille = 2;
  EXPECT_EQ(grille->LargeurBoutonCumul(), 20 - 6);
  // At 144 dpi everything grows by half: icon 16 to 24, inner margin 2 to 3, line margin 4 to 6.
  TVeskListe* grille144 = Grille(2000);
  ASSERT_EQ(grille144->GetDPI(), 144);
  EXPECT_EQ(grille144->LargeurBoutonCumul(), 24 - 6);
  EXPECT_EQ(grille144->IndentationCumul(Cumul(dcLigne, 1), true), 6);
}

TEST_F(CumulsGrille, TheArrowShowsTheLinesStateInTheListColours) {
  TVeskListe* grille = Grille();
  const TRect cellule{100, 50, 300, 72};
  // Takes the cumul by value, so the copy is marked as deployed and the caller's value stays
  // unchanged.
  const auto deploye = [](TypeInfoCumul ACumul) {
    ACumul.FEstDeploye = true;
    return ACumul;
  };
  const TListQovDrawState selectionne{TQovDrawState::gdSelected};
  struct TCas {
    const char* Nom;
    TypeInfoCumul Cumul;
    TListQovDrawState Etat;
    bool Survol, TexteBlanc;
    bool Visible;
    // Stylo and Pinceau are the pen and brush colour numbers expected for the arrow. They are only
    // compared when the arrow is visible, so the zeros of the hidden cases are never checked.
    int32_t Direction, Stylo, Pinceau, Taille;
  };
  // Hovering wins over selection: the hovered case is also selected, yet expects 18 and 19 instead
  // of 16 and 17. A deployed arrow keeps pen 14 and changes only its brush, to 17, on a selected
  // line or a dark background.
  const TCas cas[] = {
      {"collapsed", Cumul(dcLigne, 1), {}, false, false, true, kDirectionDroite, 12, 13, 9},
      {"collapsed, selected", Cumul(dcLigne, 1), selectionne, false, false, true, kDirectionDroite,
       16, 17, 9},
      {"hovered", Cumul(dcLigne, 1), selectionne, true, false, true, kDirectionDroite, 18, 19, 9},
      {"deployed", deploye(Cumul(dcLigne, 2)), {}, false, false, true, kDirectionBas, 14, 15, 8},
      {"deployed, selected", deploye(Cumul(dcLigne, 2)), selectionne, false, false, true,
       kDirectionBas, 14, 17, 8},
      {"deployed on a dark background",
       deploye(Cumul(dcLigne, 2)),
       {},
       false,
       true,
       true,
       kDirectionBas,
       14,
       17,
       8},
      {"last level", Cumul(dcLigne, 4), {}, false, false, false, 0, 0, 0, 0},
      {"title", Cumul(dcTitre, 1), {}, false, false, false, 0, 0, 0, 0},
  };
  for (const TCas& c : cas) {
    const TypeFlecheCumul fleche =
        grille->FlecheCumul(1, cellule, c.Cumul, c.Etat, c.Survol, c.TexteBlanc);
    EXPECT_EQ(fleche.Visible, c.Visible) << c.Nom;
    // A title's rectangle has no width and sits at the margin, so the checks on position and
    // colour do not apply to it.
    if (c.Cumul.DessinCumul == dcTitre) {
      EXPECT_EQ(fleche.Rect, (TRect{100 + 4, 50, 100 + 4, 72})) << c.Nom;
      continue;
    }
    // The rectangle is checked even when the arrow is hidden: the last level still reserves the
    // arrow's room up to where its buttons would start.
    EXPECT_EQ(fleche.Rect, (TRect{100, 50, 100 + grille->GetIndentationCumul(c.Cumul), 72}))
        << c.Nom;
    if (!c.Visible) continue;
    EXPECT_EQ(fleche.Direction, c.Direction) << c.Nom;
    EXPECT_EQ(fleche.CouleurStylo, c.Stylo) << c.Nom;
    EXPECT_EQ(fleche.CouleurPinceau, c.Pinceau) << c.Nom;
    EXPECT_EQ(fleche.Taille, c.Taille) << c.Nom;
    EXPECT_EQ(fleche.X, 100 + grille->IndentationCumul(c.Cumul, true)) << c.Nom;
    // Centred in the row icon's band at the top of a cell tall enough.
    const TSize taille = TailleTriangle(fleche.Taille, fleche.Direction);
    EXPECT_GE(fleche.Y, 50) << c.Nom;
    EXPECT_LE(fleche.Y + taille.cy, 50 + grille->TailleIconeLigne()) << c.Nom;
    EXPECT_FALSE(fleche.Bleue) << c.Nom;
  }
  // A low cell centres the arrow in its own height.
  const TypeFlecheCumul basse =
      grille->FlecheCumul(1, {0, 0, 200, 12}, Cumul(dcLigne, 1), {}, false, false);
  EXPECT_EQ(basse.Y, (12 - TailleTriangle(9, kDirectionDroite).cy) / 2);
}

// A tree over an Xi table: a (a1 (a11), a2), b (b1), every line a cumul line that can be
// selected and deployed, three levels.
class CumulsGrilleArbre : public TBoucleFichesEssai {
 protected:
  // Parents are added before their children because Ajouter needs the parent's number, 0 standing
  // for the root. Visibility and sorting are then computed before the grid asks for its row count,
  // which has one row more than the table for the header.
  CumulsGrilleArbre() : FTable(TableArborescente()) {
    FTable->OptionsCumul = {ocDeployable, ocSelectionnable};
    a = Ajouter(u"a", 0, true);
    a1 = Ajouter(u"a1", a, true);
    a11 = Ajouter(u"a11", a1, false);
    a2 = Ajouter(u"a2", a, false);
    b = Ajouter(u"b", 0, false);
    b1 = Ajouter(u"b1", b, false);
    FTable->RecalculerVisibles();
    FTable->Retrier();
    FGrille = GrilleSurFiche(100, &FHote);
    FGrille->SetDefaultRowHeight(22);
    FGrille->SetTailleChiffre(kChiffre);
    FGrille->NombreNiveaux = 3;
    FGrille->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTable)));
    FGrille->SetRowCount(FTable->GetNombreLignes() + 1);
  }
  ~CumulsGrilleArbre() override {
    // The grid lets go of the table before the table is destroyed, since the grid outlives this
    // destructor body and would otherwise keep a pointer to a dead object.
    FGrille->LibererInterfaceur();
    Detruire(FTable);
  }
  uint32_t Ajouter(StringView ANom, uint32_t AParent, bool ADeploye) {
    TypeLigneEssai ligne;
    ligne.nom = ANom;
    ligne.parent = AParent;
    ligne.cumul = true;
    ligne.deploye = ADeploye;
    return FTable->AjouterArticle(ligne);
  }
  TypeInfoCumul CumulDe(uint32_t AArticle) {
    TypeInfoCumul cumul;
    EXPECT_TRUE(FTable->GetInfosCumul(AArticle, cumul));
    return cumul;
  }
  // The articles of the selected rows.
  std::vector<uint32_t> ArticlesSelectionnes() {
    std::vector<uint32_t> articles;
    for (const uint32_t ligne : FGrille->GetLignesSelectionnees())
      articles.push_back(FTable->GetNumeroDuRang(static_cast<int32_t>(ligne)));
    return articles;
  }

  THoteListeEssai FHote;
  TAdaptateurEssai* FTable;
  TVeskListe* FGrille;
  uint32_t a, a1, a11, a2, b, b1;
};

TEST_F(CumulsGrilleArbre, CollapsingKeepsTheVisibleArticlesSelectedAndNotifiesOnce) {
  ASSERT_EQ(FTable->Affiches(), (std::vector<uint32_t>{a, a1, a11, a2, b}));
  FGrille->SetLignesSelectionnees({2, 3, 5});  // a1, a11, b
  FHote.Appels.clear();
  // Collapsing a1 hides a11, which leaves the selection, and moves b from row 5 to row 4. The host
  // hears of the changed selection first, then of the collapse.
  EXPECT_TRUE(FGrille->BasculerDeploiement(CumulDe(a1), false));
  EXPECT_EQ(FTable->Affiches(), (std::vector<uint32_t>{a, a1, a2, b}));
  EXPECT_EQ(FGrille->GetRowCount(), 5);
  EXPECT_EQ(ArticlesSelectionnes(), (std::vector<uint32_t>{a1, b}));
  EXPECT_EQ(FHote.Appels, (std::vector<std::string>{"selection", "repli " + std::to_string(a1)}));

  // Deploying again moves the rows but keeps the articles: no selection notice.
  FHote.Appels.clear();
  // a1 is already collapsed, so asking again returns false and tells the host nothing; only the
  // deployment of b is recorded.
  EXPECT_FALSE(FGrille->BasculerDeploiement(CumulDe(a1), false));
  EXPECT_TRUE(FGrille->BasculerDeploiement(CumulDe(b), true));
  EXPECT_EQ(ArticlesSelectionnes(), (std::vector<uint32_t>{a1, b}));
  EXPECT_EQ(FHote.Appels, (std::vector<std::string>{"deploiement " + std::to_string(b)}));
  // The last level cannot be deployed.
  EXPECT_FALSE(FGrille->BasculerDeploiement(CumulDe(a11), true));
}

TEST_F(CumulsGrilleArbre, LevelsDeployTheTreeDownToThem) {
  struct TCas {
    int32_t Niveau;
    std::vector<uint32_t> Affiches;
  };
  // The order matters: each case starts from the state the previous one left. Going 3, 1, 2, 3
  // checks both collapsing and deploying again, and ending on 3 is what makes EstToutDeploye true.
  const TCas cas[] = {
      {3, {a, a1, a11, a2, b, b1}},
      {1, {a, b}},
      {2, {a, a1, a2, b, b1}},
      {3, {a, a1, a11, a2, b, b1}},
  };
  for (const TCas& c : cas) {
    FGrille->SetNiveau(c.Niveau);
    EXPECT_EQ(FTable->Affiches(), c.Affiches) << c.Niveau;
    EXPECT_EQ(FGrille->GetRowCount(), static_cast<int32_t>(c.Affiches.size()) + 1) << c.Niveau;
  }
  EXPECT_TRUE(FTable->EstToutDeploye());
}

TEST_F(CumulsGrilleArbre, ALineWithoutChildrenShowsTheArrowItsHandlingAsks) {
  FTable->NiveauMax = 4;  // a11 could deploy by level but has no child
  const TRect cellule{0, 0, 200, 22};
  struct TCas {
    TypeGestionFlecheSansFils Gestion;
    bool Visible;
    int32_t Stylo;
  };
  // A greyed arrow has its own pen, 20. With gfssACalculer the line is drawn like an ordinary
  // collapsed one, with pen 12, although it has no child.
  const TCas cas[] = {{gfssInvisible, false, 0}, {gfssGrisee, true, 20}, {gfssACalculer, true, 12}};
  for (const TCas& c : cas) {
    FTable->GestionFlecheSansFils = c.Gestion;
    const TypeFlecheCumul fleche =
        FGrille->FlecheCumul(a11, cellule, CumulDe(a11), {}, false, false);
    EXPECT_EQ(fleche.Visible, c.Visible) << static_cast<int>(c.Gestion);
    if (c.Visible) EXPECT_EQ(fleche.CouleurStylo, c.Stylo) << static_cast<int>(c.Gestion);
  }
  EXPECT_FALSE(FGrille->PossedeFils(a11));
  EXPECT_TRUE(FGrille->PossedeFils(a1));
}

TEST_F(CumulsGrilleArbre, CumulLinesAreSelectableOnlyWhenTheirOptionsSaySo) {
  EXPECT_TRUE(FGrille->PeutSelectionner({1, 1}, false));
  FTable->OptionsCumul = {ocDeployable};
  EXPECT_FALSE(FGrille->PeutSelectionner({1, 1}, false));
  EXPECT_FALSE(FGrille->SelectionnerLigne(1));
}

TEST_F(CumulsGrilleArbre, TheKeyboardHighlightsTheCurrentLinesArrowInBlue) {
  FTable->OptionsCumul = {ocDeployable};  // lines that cannot be selected
  FGrille->SurbrillanceFlecheClavier = true;
  // The highlight is tested on a grid that really has the focus, so pending messages are processed
  // and the test stops here if the focus did not arrive.
  FGrille->SetFocus();
  Application()->ProcessMessages();
  ASSERT_TRUE(FGrille->Focused());
  FGrille->SetCelluleCourante({1, 1});  // a
  const TRect cellule{0, 0, 200, 22};
  const TypeFlecheCumul normale = FGrille->FlecheCumul(b, cellule, CumulDe(b), {}, false, false);
  const TypeFlecheCumul bleue = FGrille->FlecheCumul(a, cellule, CumulDe(a), {}, false, false);
  EXPECT_FALSE(normale.Bleue);
  EXPECT_TRUE(bleue.Bleue);
  // Both lines are of level 1, so their arrows would share the same X. The blue one is 4 larger
  // and starts 2 further left, which spreads the growth over both sides. Its base size is 8
  // because a is deployed.
  EXPECT_EQ(bleue.X, normale.X - 2);
  EXPECT_EQ(bleue.Taille, FGrille->LargeurFlecheCumul(true) + 4);
  // Not on a selectable line.
  FTable->OptionsCumul = {ocDeployable, ocSelectionnable};
  EXPECT_FALSE(FGrille->FlecheCumul(a, cellule, CumulDe(a), {}, false, false).Bleue);
}

}  // namespace
