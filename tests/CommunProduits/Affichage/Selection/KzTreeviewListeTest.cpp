// The tree view driven through the layer's messages: creation by the plus button and the keypad's
// plus, Space and clicks on checks, in-place editing of captions, the arrows among siblings, the
// path title row that shifts every grid row by one, and rows as high as their nodes' lines.
#include "CommunProduits/Affichage/Selection/KzTreeviewListe.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Xi/CustomXi.h"
#include "tests/Support/Affichage/Selection/KzTreeviewListeEssai.h"

namespace {

using Lignes_ = std::vector<std::string>;

// Each test builds a small tree with Ajouter or AjouterNoeud, drives it by keys, clicks or direct
// calls, and reads back the visible captions, the selected rows and the node state. Agencer comes
// before input that depends on where rows and buttons lie. What an in-place editor will receive is
// set up with Saisir or Abandonner before the key or click that opens it, and EtapesFinies then
// confirms that it was used. Handlers that record and answer the tree's events live in
// FEvenements, whose Accepter flags a test flips between two inputs.
class KzTreeviewListe : public TKzTreeviewListeEssai {};

TEST_F(KzTreeviewListe, ThePlusKeyOnAnEmptyTreeAddsARootNodeWhoseAbandonedEditRemovesIt) {
  FArbre->SetActiverCreation(true);
  Agencer();
  // Comes before the key because the edit is already over when Touche returns: the next line
  // expects the node to be gone.
  Abandonner();
  Touche(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(FArbre->GetNombreNoeuds(), 0) << "abandoned";
  Saisir("Racine");
  Touche(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_TRUE(EtapesFinies());
  // One entry per editor opened, the abandoned one included, so two plus keys give two entries
  // although only one node remains.
  EXPECT_EQ(FEditions, (std::vector<bool>{true, true})) << "each edit over the grid";
  EXPECT_EQ(Lignes(), Lignes_{"Racine"});
  // Selected rows count from 1, while Point and CellRect take grid rows from 0: the only node is
  // row 1 here.
  EXPECT_EQ(Grille().GetLignesSelectionnees(), std::vector<uint32_t>{1});
  FArbre->SetActiverCreation(false);
  Touche(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(FArbre->GetNombreNoeuds(), 1) << "no creation without ActiverCreation";
}

TEST_F(KzTreeviewListe, ThePlusButtonAddsTheSelectedNodesFirstChildDeploysItAndSelectsTheNewRow) {
  const uint32_t a = Ajouter(0, u"A");
  Ajouter(a, u"A1");
  Ajouter(0, u"B");
  FArbre->SetActiverCreation(true);
  Agencer();
  FArbre->SelectionnerNoeud(a);
  EXPECT_EQ(Lignes(), (Lignes_{"A", "B"})) << "A collapsed";
  Saisir("Nouveau");
  Cliquer(*FArbre->GetBoutonInterne(bPlus));
  EXPECT_TRUE(EtapesFinies());
  // The new child goes in front of A1, and A1 shows only because adding under the collapsed A
  // deployed it. Nouveau is the second visible row, hence the selection {2} below.
  EXPECT_EQ(Lignes(), (Lignes_{"A", "Nouveau", "A1", "B"}));
  EXPECT_EQ(Grille().GetLignesSelectionnees(), std::vector<uint32_t>{2});
  EXPECT_EQ(FArbre->GetPere(FArbre->GetNoeudSelectionne()), a);
}

TEST_F(KzTreeviewListe, SpaceTogglesOnlyTheCheckOfAnEnabledNodeWithACheck) {
  const struct {
    const char* Nom;
    TypeNodeCheck Genre;
    bool Actif;
    bool Bascule;
  } cas[] = {
      {"check box", ncCheck, true, true},
      {"switch", ncToggle, true, true},
      {"no check", ncNone, true, false},
      {"disabled", ncCheck, false, false},
  };
  Agencer();
  for (const auto& c : cas) {
    FArbre->Vider();
    TypeTreeNode noeud = TypeTreeNode::DefaultTreeNode(u"N", nullptr);
    noeud.CheckType = c.Genre;
    noeud.Enabled = c.Actif;
    const uint32_t numero = FArbre->AjouterNoeud(0, noeud);
    // Reset after the insertion: from the second case on, the handler is already installed while
    // the tree is emptied and refilled, and a call made then must not count as one from the Space
    // key.
    FEvenements.FinsCoches = 0;
    FArbre->OnEndOfCheckConstraints = TNotifyEvent(&FEvenements, &TEvenementsArbre::SurFinCoches);
    FArbre->SelectionnerNoeud(numero);
    Touche(Qt::Key_Space);
    EXPECT_EQ(Coche(numero), c.Bascule) << c.Nom;
    // A toggle ends its constraints exactly once; a key that changes nothing must not raise the
    // event at all.
    EXPECT_EQ(FEvenements.FinsCoches, c.Bascule ? 1 : 0) << c.Nom;
  }
}

TEST_F(KzTreeviewListe, AClickInTheCheckSquareOrSpaceTogglesOnlyWhenOnNodeCheckingAccepts) {
  const uint32_t numero = Ajouter(0, u"Coche", ncCheck);
  Agencer();
  // The handler answers with this flag, so the same node can refuse first and accept later without
  // being rebuilt.
  FEvenements.AccepterCoche = false;
  FArbre->OnNodeChecking = TProcAcceptNodeEvent(&FEvenements, &TEvenementsArbre::SurChecking);
  Cliquer(PointCoche(0));
  EXPECT_FALSE(Coche(numero)) << "refused";
  FArbre->SelectionnerNoeud(numero);
  Touche(Qt::Key_Space);
  EXPECT_FALSE(Coche(numero)) << "Space refused too";
  FEvenements.AccepterCoche = true;
  Cliquer(PointCoche(0));
  EXPECT_TRUE(Coche(numero));
  Cliquer(Point(0));
  EXPECT_TRUE(Coche(numero)) << "a click on the caption leaves the check";
  // Three requests for four inputs: the refused click, the refused Space and the accepted click.
  // The click on the caption never asks.
  EXPECT_EQ(FEvenements.DemandesCoche, (std::vector<uint32_t>{numero, numero, numero}));
}

TEST_F(KzTreeviewListe, ASecondClickOnTheSelectedCaptionEditsItOnlyWithActiverEdition) {
  const uint32_t numero = Ajouter(0, u"Avant");
  Ajouter(0, u"Autre");
  Agencer();
  FArbre->OnNodeEdited = TProcNodeEvent(&FEvenements, &TEvenementsArbre::SurEdited);
  Cliquer(Point(0));
  Cliquer(Point(0));
  EXPECT_TRUE(FEditions.empty()) << "no edit without ActiverEdition";
  FArbre->SetActiverEdition(true);
  // Moves the selection off row 0, which the earlier clicks had left selected; otherwise the next
  // click would already be the second one and open the editor.
  Cliquer(Point(1));
  Cliquer(Point(0));
  EXPECT_TRUE(FEditions.empty()) << "the first click only selects";
  Saisir("Apres");
  Cliquer(Point(0));
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(Caption(numero), "Apres");
  EXPECT_EQ(FEvenements.Editions, std::vector<std::string>{"Apres"});
}

TEST_F(KzTreeviewListe, EditingADisabledOrLockedNodeDoesNothingAndF2EditsAnEnabledOne) {
  FArbre->SetActiverEdition(true);
  const struct {
    const char* Nom;
    bool Actif, Verrou;
    bool Editee;
  } cas[] = {{"enabled", true, false, true},
             {"disabled", false, false, false},
             {"locked", true, true, false}};
  Agencer();
  for (const auto& c : cas) {
    FArbre->Vider();
    TypeTreeNode noeud = TypeTreeNode::DefaultTreeNode(u"N", nullptr);
    noeud.Enabled = c.Actif;
    noeud.LockEnableCheck = c.Verrou;
    const uint32_t numero = FArbre->AjouterNoeud(0, noeud);
    FArbre->SelectionnerNoeud(numero);
    // FEditions keeps growing over the cases, so it is emptied for the size check to concern this
    // case alone.
    FEditions.clear();
    // Text is prepared only for the case that opens an editor, since EtapesFinies is expected to
    // hold in all three.
    if (c.Editee) Saisir("E");
    Touche(Qt::Key_F2);
    EXPECT_TRUE(EtapesFinies()) << c.Nom;
    EXPECT_EQ(FEditions.size(), c.Editee ? 1u : 0u) << c.Nom;
    EXPECT_EQ(Caption(numero), c.Editee ? "E" : "N") << c.Nom;
  }
}

TEST_F(KzTreeviewListe, TheArrowsMoveANodeAmongItsSiblingsAndStopAtTheEnds) {
  const uint32_t a = Ajouter(0, u"A");
  const uint32_t b = Ajouter(0, u"B");
  const uint32_t c = Ajouter(0, u"C");
  FArbre->SetAvecBoutonsFleches(true);
  Agencer();
  const auto etat = [this](uint32_t ANumero) {
    FArbre->SelectionnerNoeud(ANumero);
    bool bas = false, haut = false;
    // The out parameters come down first, then up, while the lambda returns up first: {false,
    // true} for A means that it can only go down.
    FArbre->DoUpdateEtatBoutonsFleches(bas, haut);
    return std::pair{haut, bas};
  };
  EXPECT_EQ(etat(a), (std::pair{false, true})) << "the first child cannot go up";
  EXPECT_EQ(etat(b), (std::pair{true, true}));
  EXPECT_EQ(etat(c), (std::pair{true, false})) << "the last child cannot go down";
  // The last call of etat left C selected, so the real button must show the same state as the
  // computed flags.
  EXPECT_FALSE(FArbre->GetBoutonInterne(bFlecheBas)->GetEnabled());
  // 1 moves the selected node down and -1 moves it up.
  FArbre->DoBoutonFlecheClick(1);
  EXPECT_EQ(Lignes(), (Lignes_{"A", "B", "C"})) << "nothing below the last";
  FArbre->SelectionnerNoeud(a);
  Cliquer(*FArbre->GetBoutonInterne(bFlecheBas));
  EXPECT_EQ(Lignes(), (Lignes_{"B", "A", "C"}));
  EXPECT_EQ(FArbre->GetNoeudSelectionne(), a) << "the moved node stays selected";
  FEvenements.AccepterDeplacement = false;
  FArbre->OnNodeUpDown = TTVUpDownEvent(&FEvenements, &TEvenementsArbre::SurUpDown);
  FArbre->DoBoutonFlecheClick(-1);
  EXPECT_EQ(Lignes(), (Lignes_{"B", "A", "C"})) << "refused";
  FEvenements.AccepterDeplacement = true;
  FArbre->DoBoutonFlecheClick(-1);
  EXPECT_EQ(Lignes(), (Lignes_{"A", "B", "C"}));
  // Each pair is the moved node and the sibling it would change places with. The refused move is
  // recorded as well as the accepted one; the earlier click on the down arrow is not, as the
  // handler was attached after it.
  EXPECT_EQ(FEvenements.Deplacements, (std::vector<std::pair<uint32_t, uint32_t>>{{a, b}, {a, b}}));
  FArbre->OnNodeAcceptUpDown =
      TProcEtatFlecheEvent(&FEvenements, &TEvenementsArbre::SurAcceptUpDown);
  // A is first again, so the position rule alone would give {false, true} as at the start.
  EXPECT_EQ(etat(a), (std::pair{true, true})) << "the handler alone decides";
}

TEST_F(KzTreeviewListe, WithThePathRowEveryConversionSkipsTheTitleRow) {
  const uint32_t a = Ajouter(0, u"A");
  const uint32_t a1 = Ajouter(a, u"A1");
  const uint32_t b = Ajouter(0, u"B");
  FArbre->DeployerNoeud(a, false);
  FArbre->SetShowNodePath(true);
  Agencer();
  EXPECT_EQ(FArbre->GetFixedRows(), 1);
  // Three visible nodes plus the title row.
  EXPECT_EQ(FArbre->GetRowCount(), 4);
  TypeNodeInfo info;
  for (const auto& [ligne, numero] : {std::pair{1, a}, std::pair{2, a1}, std::pair{3, b}}) {
    ASSERT_TRUE(FArbre->GetInfoNoeudDeLigne(ligne, info)) << ligne;
    EXPECT_EQ(info.Numero, numero) << ligne;
    // AbsoluteIndex ignores the title row: grid row 1 holds index 0 and grid row 3 holds index 2.
    EXPECT_EQ(info.AbsoluteIndex, ligne - 1) << ligne;
  }
  EXPECT_FALSE(FArbre->GetInfoNoeudDeLigne(0, info)) << "the title row holds no node";
  Cliquer(Point(2));
  EXPECT_EQ(FArbre->GetNoeudSelectionne(), a1);
  FArbre->SelectionnerNoeud(b);
  // B is in grid row 3 and is also the third node counted from 1, so the title row is left out of
  // selected row numbers.
  EXPECT_EQ(Grille().GetLignesSelectionnees(), std::vector<uint32_t>{3});
  FArbre->SetShowNodePath(false);
  EXPECT_EQ(FArbre->GetFixedRows(), 0);
  ASSERT_TRUE(FArbre->GetInfoNoeudDeLigne(0, info));
  EXPECT_EQ(info.Numero, a);
}

TEST_F(KzTreeviewListe, VariableRowHeightsFollowTheNodesLinesAndComeBackWhenSwitchedOff) {
  TypeTreeNode haut = TypeTreeNode::DefaultTreeNode(u"Haut", nullptr);
  haut.NombreLignes = 3;
  FArbre->AjouterNoeud(0, haut);
  Ajouter(0, u"Bas");
  const int32_t hauteur = FArbre->GetDefaultRowHeight();
  FArbre->SetVariableRowHeight(true);
  // Read without Agencer, so the setter itself must have applied the heights: three lines give
  // three default heights.
  EXPECT_EQ(Grille().GetRowHeights(0), 3 * hauteur);
  EXPECT_EQ(Grille().GetRowHeights(1), hauteur);
  FArbre->SetVariableRowHeight(false);
  EXPECT_EQ(Grille().GetRowHeights(0), hauteur);
}

TEST_F(KzTreeviewListe, SelectionsAndUpdateBracketsKeepTheSameNodes) {
  const uint32_t a = Ajouter(0, u"A");
  const uint32_t a1 = Ajouter(a, u"A1");
  const uint32_t b = Ajouter(0, u"B");
  Agencer();
  FArbre->SetActiverMultiSelection(true);
  // The numbers are given out of tree order and A1 is hidden under a collapsed parent; the result
  // comes back in tree order, with A deployed to show A1.
  FArbre->SelectionnerNoeuds({b, a1, 999});
  EXPECT_EQ(FArbre->GetNumerosSelectionnes(), (std::vector<uint32_t>{a1, b}))
      << "A deployed after B was chosen, the unknown number skipped";
  ASSERT_TRUE(FArbre->BeginUpdate());
  // The refused second call opens nothing: the single EndUpdate below closes the bracket, so a
  // caller should call EndUpdate only after a true result.
  EXPECT_FALSE(FArbre->BeginUpdate()) << "brackets nest by flag";
  Ajouter(0, u"Avant");
  // Avant was added last and moves up one place, from A, B, Avant to A, Avant, B. B thus slides
  // from the third to the fourth visible row, and the selection must follow node numbers rather
  // than rows.
  FArbre->GetTableTree().MonterDescendre(FArbre->GetTableTree().GetDernierFils(0), -1);
  FArbre->EndUpdate();
  EXPECT_EQ(Lignes(), (Lignes_{"A", "A1", "Avant", "B"}));
  EXPECT_EQ(FArbre->GetNumerosSelectionnes(), (std::vector<uint32_t>{a1, b}));
}

TEST_F(KzTreeviewListe, ModifierNoeudKeepsThePlaceAndDeploymentAndRunsTheCheckRules) {
  const uint32_t a = Ajouter(0, u"A");
  Ajouter(a, u"A1");
  const uint32_t b = Ajouter(0, u"B");
  FArbre->DeployerNoeud(a, false);
  FArbre->OnNodeChecked = TProcCheckNodeEvent(&FEvenements, &TEvenementsArbre::SurChecked);
  TypeTreeNode nouveau = TypeTreeNode::DefaultTreeNode(u"A modifié", nullptr);
  nouveau.CheckType = ncCheck;
  nouveau.Checked = true;
  // A different parent is given on purpose: the node must stay at the root, so NumeroPere reads 0
  // afterwards.
  nouveau.NumeroPere = b;
  FArbre->ModifierNoeud(a, nouveau);
  const TypeTreeNode lu = FArbre->Noeud(a);
  EXPECT_EQ(EnUtf8(lu.Caption), "A modifié");
  EXPECT_EQ(lu.NumeroPere, 0u);
  EXPECT_TRUE(lu.EstDeploye);
  EXPECT_TRUE(lu.Checked);
  ASSERT_FALSE(FEvenements.Coches.empty());
  EXPECT_EQ(FEvenements.Coches.front(), (std::pair{a, ccConstraints}));
  EXPECT_THROW(FArbre->Noeud(999), EExceptionArticleInexistant);
  // GetPere answers 0 for an unknown number, as it does for a root node, whereas Noeud throws; a 0
  // alone does not prove that the node exists.
  EXPECT_EQ(FArbre->GetPere(999), 0u);
}

}  // namespace
