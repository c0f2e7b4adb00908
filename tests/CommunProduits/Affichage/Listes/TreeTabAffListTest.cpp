/*
 * Plays fixed scenarios on the tree table and checks what a caller can see of it: ranks, levels,
 * visibility, display rows, lists of children, return values and the questions asked of the
 * handlers. A test builds its tree through Ajouter or the table's own insertion calls, acts on
 * Table, and reads the result back by node number or caption. The test helper also supplies the
 * answers to those questions and keeps the counts and logs the tests compare. The last two tests
 * follow documents and transactions, where what counts is who still holds a record.
 */
#include "CommunProduits/Affichage/Listes/TreeTabAffList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "tests/Support/Affichage/Listes/TableArbreEssai.h"

namespace {

// The table as a step prints it: each node by caption in ChampTri order with its rank, level,
// visibility, deployment and display row (0: none), then the root's children.
std::string TableauArbre(const TTableArbreEssai& AArbre) {
  // The nodes are read one by one and sorted by rank here, not taken from the display rows, so
  // collapsed nodes appear too and a gap left by a deletion is visible.
  std::vector<std::pair<uint32_t, TypeTreeNode>> noeuds;
  for (const uint32_t numero : AArbre.Table->GetNumerosNoeuds())
    noeuds.emplace_back(numero, AArbre.Noeud(numero));
  std::sort(noeuds.begin(), noeuds.end(),
            [](const auto& A, const auto& B) { return A.second.ChampTri < B.second.ChampTri; });
  std::string tableau = "noeud ChampTri Level Visible Deploye Ligne\n";
  for (const auto& [numero, noeud] : noeuds) {
    // snprintf cuts a line that would not fit. The columns take 43 characters with captions of up
    // to five letters, so these tests stay well below the limit.
    char ligne[80];
    std::snprintf(ligne, sizeof ligne, "%-5s %8d %5d %7d %7d %5d\n", EnUtf8(noeud.Caption).c_str(),
                  noeud.ChampTri, noeud.Level, noeud.Visible, noeud.EstDeploye,
                  AArbre.Table->RangDansTriCourant(numero));
    tableau += ligne;
  }
  tableau += "racine:";
  for (const uint32_t numero : AArbre.Fils(0))
    tableau += " " + EnUtf8(AArbre.Noeud(numero).Caption);
  return tableau + "\n";
}

// Gives the first node with this caption, or 0 if there is none; the captions must therefore be
// unique in the tree.
uint32_t NumeroDe(const TTableArbreEssai& AArbre, StringView ACaption) {
  for (const uint32_t numero : AArbre.Table->GetNumerosNoeuds())
    if (AArbre.Noeud(numero).Caption == ACaption) return numero;
  return 0;
}

// One tree goes through all the steps, each starting from the state the one before left, so the
// order of the entries is part of the test. Each step compares the whole table and thus also
// catches a change to a node it was not meant to touch.
TEST(TreeTabAffList, StepTableOfTheScript) {
  TTableArbreEssai arbre;
  // The lookup happens when a step runs, as the nodes are created along the way and their numbers
  // are not known when the list of steps is written.
  const auto n = [&](StringView ACaption) { return NumeroDe(arbre, ACaption); };
  struct TypeEtape {
    const char* Nom;
    std::function<void()> Action;
    const char* Attendu;
  };
  // The deletion of D also removes C, which the previous step moved into it, and leaves B at rank
  // 4 behind A at rank 1. The next addition ranks the tree again, which brings B to 3 behind E.
  const TypeEtape etapes[] = {
      {"A, B under A, C under A",
       [&] {
         const uint32_t a = arbre.Ajouter(0, u"A", [](TypeTreeNode& N) { N.EstDeploye = true; });
         arbre.Ajouter(a, u"B", [](TypeTreeNode& N) { N.CustomSortIndex = 1; });
         arbre.Ajouter(a, u"C");
       },
       "A            1     1       1       1     1\n"
       "B            2     2       1       0     2\n"
       "C            3     2       1       0     3\n"
       "racine: A\n"},
      {"collapse A", [&] { EXPECT_TRUE(arbre.Table->Replier(n(u"A"), false)); },
       "A            1     1       1       0     1\n"
       "B            2     2       0       0     0\n"
       "C            3     2       0       0     0\n"
       "racine: A\n"},
      {"insert D before B",
       [&] { arbre.Table->InsererNoeud(n(u"B"), 0, TypeTreeNode::DefaultTreeNode(u"D", nullptr)); },
       "A            1     1       1       0     1\n"
       "D            2     2       0       0     0\n"
       "B            3     2       0       0     0\n"
       "C            4     2       0       0     0\n"
       "racine: A\n"},
      {"move C into D (dkInside)",
       [&] { EXPECT_TRUE(arbre.Table->DeplacerNoeud(n(u"C"), n(u"D"), dkInside)); },
       "A            1     1       1       0     1\n"
       "D            2     2       0       1     0\n"
       "C            3     3       0       0     0\n"
       "B            4     2       0       0     0\n"
       "racine: A\n"},
      {"delete D", [&] { arbre.Table->SupprimerNoeuds({n(u"D")}); },
       "A            1     1       1       0     1\n"
       "B            4     2       0       0     0\n"
       "racine: A\n"},
      {"add E first under A, deploy A",
       [&] {
         TypeTreeNode e = TypeTreeNode::DefaultTreeNode(u"E", nullptr);
         // The key 5 is higher than B's 1, so E, placed first here by position 2, moves behind B
         // in the sorting step.
         e.CustomSortIndex = 5;
         arbre.Table->AjouterNoeud(n(u"A"), 2, e);
         EXPECT_TRUE(arbre.Table->Deployer(n(u"A"), false));
       },
       "A            1     1       1       1     1\n"
       "E            2     2       1       0     2\n"
       "B            3     2       1       0     3\n"
       "racine: A\n"},
      {"sort A's children by CustomSortIndex", [&] { arbre.Table->TrierFils(n(u"A"), true); },
       "A            1     1       1       1     1\n"
       "B            2     2       1       0     2\n"
       "E            3     2       1       0     3\n"
       "racine: A\n"},
  };
  // The table is printed before it is compared, so the log shows the state at each step whether or
  // not it matches.
  for (const TypeEtape& etape : etapes) {
    etape.Action();
    const std::string tableau = TableauArbre(arbre);
    std::cout << "-- " << etape.Nom << "\n" << tableau;
    EXPECT_EQ(tableau, std::string("noeud ChampTri Level Visible Deploye Ligne\n") + etape.Attendu)
        << etape.Nom;
  }
}

TEST(TreeTabAffList, EmptyTreeAndRefusedAdditions) {
  TTableArbreEssai arbre;
  EXPECT_EQ(arbre.Table->GetPremierNoeud(), 0u);
  EXPECT_EQ(arbre.Table->GetDernierNoeud(), 0u);
  // A tree without nodes does not count as fully deployed.
  EXPECT_FALSE(arbre.Table->EstToutDeploye());
  EXPECT_EQ(arbre.Table->GetNombreLignes(), 0);
  const uint32_t a = arbre.Ajouter(0, u"A");
  const TypeTreeNode x = TypeTreeNode::DefaultTreeNode(u"X", nullptr);
  // A position that attaches nowhere, or an absent parent or reference, adds nothing.
  EXPECT_EQ(arbre.Table->AjouterNoeud(a, 0, x), 0u);
  EXPECT_EQ(arbre.Table->AjouterNoeud(a, 1, x), 0u);
  EXPECT_EQ(arbre.Table->AjouterNoeud(a, 4, x), 0u);
  // With a single node in the table, a + 100 is a number that no node has.
  EXPECT_EQ(arbre.Table->AjouterNoeud(a + 100, 3, x), 0u);
  EXPECT_EQ(arbre.Table->InsererNoeud(a, 4, x), 0u);
  EXPECT_EQ(arbre.Table->InsererNoeud(a, -1, x), 0u);
  EXPECT_EQ(arbre.Table->InsererNoeud(a + 100, 3, x), 0u);
  EXPECT_EQ(arbre.Table->GetNombreNoeuds(), 1);

  // Children a caller's record brings along name nobody: the new node starts without.
  TypeTreeNode avecFils = x;
  // Taken as given, this list would make A a child of the new node as well as of the root.
  avecFils.NumerosFils.Ajouter(a);
  const uint32_t b = arbre.Table->AjouterNoeud(0, 3, avecFils);
  EXPECT_EQ(arbre.Table->GetNombreFils(b), 0);
  EXPECT_EQ(arbre.Table->GetPremierNoeud(), a);
  // Had the list been kept, the last node in preorder would have been A, reached through B.
  EXPECT_EQ(arbre.Table->GetDernierNoeud(), b);
}

TEST(TreeTabAffList, ReadingTheTree) {
  TTableArbreEssai arbre;
  // The tree used throughout: A and B at the top, A1 and A2 under A, A21 under A2.
  const uint32_t a = arbre.Ajouter(0, u"A"), b = arbre.Ajouter(0, u"B");
  const uint32_t a1 = arbre.Ajouter(a, u"A1"), a2 = arbre.Ajouter(a, u"A2"),
                 a21 = arbre.Ajouter(a2, u"A21");
  const uint32_t absent = b + 100;
  // GetProfondeur is one more than Level: 2 for a top-level node and 4 for A21, whose level is 3.
  // An absent node gives 1.
  EXPECT_EQ(arbre.Table->GetProfondeur(a), 2);
  EXPECT_EQ(arbre.Table->GetProfondeur(a21), 4);
  EXPECT_EQ(arbre.Table->GetProfondeur(absent), 1);
  // A top-level node gives -1, the same as an absent one, so the result does not tell the two
  // apart.
  EXPECT_EQ(arbre.Table->GetIndexDansPere(a), -1);
  EXPECT_EQ(arbre.Table->GetIndexDansPere(a2), 1);
  EXPECT_EQ(arbre.Table->GetIndexDansPere(absent), -1);
  // For the first and last child, 0 stands for the root. GetNombreFils, further down, treats 0 as
  // a node that does not exist and returns 0.
  EXPECT_EQ(arbre.Table->GetPremierFils(0), a);
  EXPECT_EQ(arbre.Table->GetDernierFils(0), b);
  EXPECT_EQ(arbre.Table->GetDernierFils(a21), 0u);
  EXPECT_EQ(arbre.Table->GetFrereSuivant(a), b);
  EXPECT_EQ(arbre.Table->GetFrereSuivant(b), 0u);
  EXPECT_EQ(arbre.Table->GetFrerePrecedent(a2), a1);
  EXPECT_EQ(arbre.Table->GetFrerePrecedent(a1), 0u);
  EXPECT_EQ(arbre.Table->GetFrereSuivant(absent), 0u);
  EXPECT_EQ(arbre.Table->GetNombreFils(0), 0) << "0 is no article when one is looked up";
  EXPECT_EQ(arbre.Table->GetNumeroPere(a21), a2);
  EXPECT_EQ(arbre.Table->GetNumeroPere(absent), 0u);
  // This is the highest Level in the tree, that of A21, not the highest GetProfondeur.
  EXPECT_EQ(arbre.Table->GetMaxNiveau(), 3);
  EXPECT_EQ(arbre.Table->GetCheminDernierFils().Nombre, 0) << "the last top-level node has none";
  EXPECT_EQ(arbre.Table->GetDernierNoeud(), b);

  TypeInfoCumul cumul;
  ASSERT_TRUE(arbre.Table->GetInfosCumul(a21, cumul));
  EXPECT_EQ(cumul.FLevel, 3);
  // One more than the tree's highest level, which is 3.
  EXPECT_EQ(cumul.FLevelMax, 4);
  EXPECT_EQ(cumul.DessinCumul, dcLigneCustom);
  EXPECT_FALSE(cumul.AvecCouleurs);
  EXPECT_FALSE(arbre.Table->GetInfosCumul(absent, cumul));

  TypeTreeNode lu;
  // A read that fails leaves the caption empty, so the result has to be tested before the record
  // is used.
  EXPECT_FALSE(arbre.Table->LireNoeud(absent, lu));
  EXPECT_EQ(lu.Caption, u"");
}

// Within one list and across lists, dkUp puts the node right before the target and dkBottom right
// after it, from whichever side it comes.
TEST(TreeTabAffList, MovesBesideATarget) {
  // One move on a new tree with X, Y and Z at the top and Z1 under Z, followed by the captions
  // expected at the top and under Z.
  struct TypeCas {
    const char16_t* Noeud;
    const char16_t* Cible;
    TypeDropKind Genre;
    std::vector<String> Racine;
    std::vector<String> FilsDeZ;
  };
  // The first four rows move X and Z past each other's places in both directions, where taking a
  // node out shifts the index of its target. Y onto X leaves the list as it was. The last two rows
  // cross between lists, and the very last leaves Z without children.
  const TypeCas cas[] = {
      {u"X", u"Z", dkBottom, {u"Y", u"Z", u"X"}, {u"Z1"}},
      {u"X", u"Z", dkUp, {u"Y", u"X", u"Z"}, {u"Z1"}},
      {u"Z", u"X", dkUp, {u"Z", u"X", u"Y"}, {u"Z1"}},
      {u"Z", u"X", dkBottom, {u"X", u"Z", u"Y"}, {u"Z1"}},
      {u"Y", u"X", dkBottom, {u"X", u"Y", u"Z"}, {u"Z1"}},
      {u"X", u"Z1", dkUp, {u"Y", u"Z"}, {u"X", u"Z1"}},
      {u"Z1", u"X", dkBottom, {u"X", u"Z1", u"Y", u"Z"}, {}},
  };
  for (const TypeCas& c : cas) {
    TTableArbreEssai arbre;
    arbre.Ajouter(0, u"X");
    arbre.Ajouter(0, u"Y");
    const uint32_t z = arbre.Ajouter(0, u"Z", [](TypeTreeNode& N) { N.EstDeploye = true; });
    arbre.Ajouter(z, u"Z1");
    ASSERT_TRUE(
        arbre.Table->DeplacerNoeud(NumeroDe(arbre, c.Noeud), NumeroDe(arbre, c.Cible), c.Genre));
    // Turns child numbers into captions, so that a failure prints readable lists.
    const auto noms = [&](uint32_t APere) {
      std::vector<String> noms;
      for (const uint32_t numero : arbre.Fils(APere)) noms.push_back(arbre.Noeud(numero).Caption);
      return noms;
    };
    const std::string nom = EnUtf8(c.Noeud) + " onto " + EnUtf8(c.Cible);
    EXPECT_EQ(noms(0), c.Racine) << nom;
    EXPECT_EQ(noms(z), c.FilsDeZ) << nom;
    // A move has to bring the levels up to date as well: for each node, Level is compared with the
    // depth computed by GetProfondeur, which is one more.
    for (const uint32_t numero : arbre.Table->GetNumerosNoeuds())
      EXPECT_EQ(arbre.Noeud(numero).Level, arbre.Table->GetProfondeur(numero) - 1) << nom;
    // Z left without children is collapsed.
    EXPECT_EQ(arbre.Noeud(z).EstDeploye, !c.FilsDeZ.empty()) << nom;
  }
}

TEST(TreeTabAffList, MovesIntoTheOwnSubtreeAreRefused) {
  TTableArbreEssai arbre;
  const uint32_t a = arbre.Ajouter(0, u"A", [](TypeTreeNode& N) { N.EstDeploye = true; });
  const uint32_t b = arbre.Ajouter(a, u"B", [](TypeTreeNode& N) { N.EstDeploye = true; });
  const uint32_t c = arbre.Ajouter(b, u"C");
  // The printed table and the change counter are kept from before the attempts. A refused move
  // must leave both alone, so it may not even announce a change.
  const std::string avant = TableauArbre(arbre);
  const int32_t changements = arbre.Changements;
  // For each kind of drop: onto a grandchild, onto a child, onto the node itself, and onto a
  // target that does not exist.
  for (const TypeDropKind genre : {dkInside, dkUp, dkBottom}) {
    EXPECT_FALSE(arbre.Table->DeplacerNoeud(a, c, genre));
    EXPECT_FALSE(arbre.Table->DeplacerNoeud(a, b, genre));
    EXPECT_FALSE(arbre.Table->DeplacerNoeud(b, b, genre));
    EXPECT_FALSE(arbre.Table->DeplacerNoeud(b, c + 100, genre));
  }
  EXPECT_EQ(TableauArbre(arbre), avant);
  EXPECT_EQ(arbre.Changements, changements);
}

TEST(TreeTabAffList, InsideDropDeploysTheTargetAndHonoursItsDropIndex) {
  TTableArbreEssai arbre;
  const uint32_t cible =
      arbre.Ajouter(0, u"T", [](TypeTreeNode& N) { N.IndexDropIn = idiInsertFirst; });
  const uint32_t premier = arbre.Ajouter(cible, u"T1");
  const uint32_t x = arbre.Ajouter(0, u"X");
  // T has a child but is collapsed, so T1 has no row yet; the drop has to deploy T.
  EXPECT_FALSE(arbre.Noeud(cible).EstDeploye);
  ASSERT_TRUE(arbre.Table->DeplacerNoeud(x, cible, dkInside));
  EXPECT_TRUE(arbre.Noeud(cible).EstDeploye);
  // X lands before T1 because T's IndexDropIn is idiInsertFirst.
  EXPECT_EQ(arbre.Fils(cible), (std::vector<uint32_t>{x, premier}));
  EXPECT_EQ(arbre.Lignes(), (std::vector<uint32_t>{cible, x, premier}));
  EXPECT_EQ(arbre.Noeud(x).NumeroPere, cible);
}

// Runs once with the question about an emptied parent answered yes and once with no.
TEST(TreeTabAffList, DeletionAskedThenCollapsesAnEmptiedParent) {
  for (const bool accepterRepli : {true, false}) {
    TTableArbreEssai arbre;
    arbre.AccepterRepliVide = accepterRepli;
    const uint32_t a = arbre.Ajouter(0, u"A", [](TypeTreeNode& N) { N.EstDeploye = true; });
    const uint32_t b = arbre.Ajouter(a, u"B");
    const uint32_t c = arbre.Ajouter(b, u"C");
    arbre.AccepterSuppression = false;
    arbre.Table->SupprimerNoeuds({b});
    // The deletion of B is asked for the whole subtree, parent first. With the answers negative,
    // nothing is removed.
    EXPECT_EQ(arbre.Suppressions, (std::vector<uint32_t>{b, c}));
    EXPECT_EQ(arbre.Table->GetNombreNoeuds(), 3) << "refused";
    arbre.AccepterSuppression = true;
    // The list mixes a node that exists with a number that does not; the absent one is passed over
    // and B still goes, with C.
    arbre.Table->SupprimerNoeuds({b, b + 100});
    EXPECT_EQ(arbre.Table->GetNumerosNoeuds(), std::vector<uint32_t>{a});
    EXPECT_EQ(arbre.Fils(a), std::vector<uint32_t>{});
    // One question over both attempts: the refused deletion emptied nobody, and B is deleted
    // itself, so only A is asked about.
    EXPECT_EQ(arbre.QuestionsRepliVide, 1);
    EXPECT_EQ(arbre.Noeud(a).EstDeploye, !accepterRepli);
  }
}

TEST(TreeTabAffList, LazyNodeDeploysOnlyWhenItsQuestionAddsChildren) {
  TTableArbreEssai arbre;
  // HasChildren announces children that are not loaded yet; the node's own list is still empty.
  const uint32_t paresseux = arbre.Ajouter(0, u"L", [](TypeTreeNode& N) { N.HasChildren = true; });
  std::vector<uint32_t> fils;
  arbre.Table->GetFils(fils, paresseux, true, false);
  // The list holds a single 0, which names no node, in place of the children to come.
  EXPECT_EQ(fils, std::vector<uint32_t>{0});
  EXPECT_TRUE(arbre.Table->AFils(paresseux));
  // Nothing adds a child here, so the deployment fails and the flag stays off even though
  // HasChildren is set.
  EXPECT_FALSE(arbre.Table->Deployer(paresseux, false));
  EXPECT_FALSE(arbre.Noeud(paresseux).EstDeploye);

  // The child is added while Deployer is running. Deployer must not write back a record of L read
  // before the question, or L1 would vanish from L's children.
  arbre.AuDeploiement = [&](uint32_t ANumero) { arbre.Ajouter(ANumero, u"L1"); };
  EXPECT_TRUE(arbre.Table->Deployer(paresseux, false));
  const uint32_t charge = NumeroDe(arbre, u"L1");
  EXPECT_EQ(arbre.Fils(paresseux), std::vector<uint32_t>{charge}) << "the loaded child is kept";
  EXPECT_EQ(arbre.Lignes(), (std::vector<uint32_t>{paresseux, charge}));
  EXPECT_TRUE(arbre.Table->EstToutDeploye());

  // A node without children, loaded or not, refuses both ways.
  EXPECT_FALSE(arbre.Table->Deployer(charge, false));
  EXPECT_FALSE(arbre.Table->Replier(charge, false));
}

// A, B, C and D form a single chain that starts fully collapsed, so the number of rows shows how
// far a deployment has gone.
TEST(TreeTabAffList, DeploymentQuestionsAndMakingVisible) {
  TTableArbreEssai arbre;
  const uint32_t a = arbre.Ajouter(0, u"A");
  const uint32_t b = arbre.Ajouter(a, u"B");
  const uint32_t c = arbre.Ajouter(b, u"C");
  const uint32_t d = arbre.Ajouter(c, u"D");
  arbre.AccepterDeploiement = false;
  // Showing D requires A, B and C to be deployed. Refused, the request leaves A as the only row.
  arbre.Table->RendreVisible(d);
  EXPECT_EQ(arbre.Lignes(), std::vector<uint32_t>{a});
  arbre.AccepterDeploiement = true;
  arbre.Table->RendreVisible(d);
  EXPECT_EQ(arbre.Lignes(), (std::vector<uint32_t>{a, b, c, d}));

  EXPECT_TRUE(arbre.Table->Replier(a, true));
  EXPECT_EQ(arbre.Lignes(), std::vector<uint32_t>{a});
  // C is hidden by A in any case; its own flag shows that the collapse went down the chain.
  EXPECT_FALSE(arbre.Noeud(c).EstDeploye) << "recursive";
  arbre.AccepterDeploiement = false;
  EXPECT_FALSE(arbre.Table->Deployer(a, true));
  arbre.AccepterDeploiement = true;
  EXPECT_TRUE(arbre.Table->Deployer(a, true));
  EXPECT_EQ(arbre.Lignes(), (std::vector<uint32_t>{a, b, c, d}));

  bool donnee = false;
  // The 7 is a leftover value: the call must empty the list and not add to it.
  std::vector<uint32_t> rangs{7};
  EXPECT_TRUE(arbre.Table->DeployerTout(false, donnee, rangs));
  EXPECT_TRUE(rangs.empty());
  EXPECT_FALSE(arbre.Table->EstToutDeploye());
  EXPECT_EQ(arbre.Lignes(), std::vector<uint32_t>{a});
  EXPECT_TRUE(arbre.Table->DeployerArticle(a, true, donnee, rangs));
  // Only A was opened. B has been collapsed by DeployerTout and stays so, which keeps C hidden.
  EXPECT_EQ(arbre.Lignes(), (std::vector<uint32_t>{a, b}));
}

TEST(TreeTabAffList, UpAndDownAmongSiblings) {
  TTableArbreEssai arbre;
  const uint32_t a = arbre.Ajouter(0, u"A"), b = arbre.Ajouter(0, u"B"), c = arbre.Ajouter(0, u"C");
  struct TypeCas {
    uint32_t Noeud;
    bool PeutDescendre, PeutMonter;
  };
  // The first sibling can only go down, the last only up, and the one between them both ways.
  for (const TypeCas& cas : {TypeCas{a, true, false}, {b, true, true}, {c, false, true}}) {
    bool descendre = false, monter = false;
    arbre.Table->PeutMonterDescendre(cas.Noeud, descendre, monter);
    EXPECT_EQ(descendre, cas.PeutDescendre);
    EXPECT_EQ(monter, cas.PeutMonter);
  }
  // At either end the move is refused and does not wrap around to the other side.
  EXPECT_FALSE(arbre.Table->MonterDescendre(a, -1));
  EXPECT_FALSE(arbre.Table->MonterDescendre(c, 1));
  // From A, B, C, moving A down gives B, A, C; moving C up then gives B, C, A.
  EXPECT_TRUE(arbre.Table->MonterDescendre(a, 1));
  EXPECT_EQ(arbre.Fils(0), (std::vector<uint32_t>{b, a, c}));
  EXPECT_TRUE(arbre.Table->MonterDescendre(c, -1));
  EXPECT_EQ(arbre.Fils(0), (std::vector<uint32_t>{b, c, a}));
  EXPECT_EQ(arbre.Lignes(), (std::vector<uint32_t>{b, c, a}));
}

TEST(TreeTabAffList, BatchesHoldEveryRefreshUntilTheirEnd) {
  TTableArbreEssai arbre;
  // Ending a batch that was not begun returns false, as the second end at the bottom of this test
  // does too.
  EXPECT_FALSE(arbre.Table->FinMiseAJour());
  EXPECT_TRUE(arbre.Table->DebutMiseAJour());
  EXPECT_FALSE(arbre.Table->DebutMiseAJour()) << "batches do not nest";
  const int32_t changements = arbre.Changements;
  const uint32_t a = arbre.Ajouter(0, u"A", [](TypeTreeNode& N) { N.EstDeploye = true; });
  const uint32_t b = arbre.Ajouter(a, u"B");
  // Appended last in preorder, B has its rank at once; C, put first, waits for the refresh, as
  // the nodes it moves down do.
  EXPECT_EQ(arbre.Noeud(b).ChampTri, 2);
  const uint32_t c = arbre.Table->AjouterNoeud(0, 2, TypeTreeNode::DefaultTreeNode(u"C", nullptr));
  // Three nodes were added and no change has been announced; the end of the batch then announces
  // exactly one.
  EXPECT_EQ(arbre.Changements, changements);
  // Rank 0 marks a node not ranked yet; the ranks of placed nodes begin at 1.
  EXPECT_EQ(arbre.Noeud(c).ChampTri, 0);
  EXPECT_TRUE(arbre.Table->EstEnMiseAJour());
  EXPECT_TRUE(arbre.Table->FinMiseAJour());
  EXPECT_EQ(arbre.Changements, changements + 1);
  EXPECT_EQ(arbre.Noeud(c).ChampTri, 1);
  // C now takes rank 1, which moves A to 2 and B to 3.
  EXPECT_EQ(arbre.Noeud(b).ChampTri, 3);
  EXPECT_EQ(arbre.Lignes(), (std::vector<uint32_t>{c, a, b}));
  // The last top-level node is A, and its last child B is a leaf, so the path holds A alone.
  EXPECT_EQ(arbre.Table->GetCheminDernierFils().Nombre, 1);
  EXPECT_FALSE(arbre.Table->FinMiseAJour());
}

// The table releases a node's document when the node takes another one or none, when it is
// deleted and when the tree is emptied; a record written back with the same document keeps it.
TEST(TreeTabAffList, DocumentsGoWithTheirNodes) {
  TTableArbreEssai arbre;
  const uint32_t a =
      arbre.Table->AjouterNoeud(0, 3, TypeTreeNode::DefaultHtmlTreeNode(u"<b>A</b>", nullptr));
  const uint32_t b =
      arbre.Table->AjouterNoeud(0, 3, TypeTreeNode::DefaultHtmlTreeNode(u"B", nullptr));
  // The weak pointer watches the document without keeping it alive, and the record returned by
  // Noeud is gone at the end of the statement. What remains is what the table holds.
  std::weak_ptr<THtmlDocument> documentA = arbre.Noeud(a).HtmlDocument;
  std::weak_ptr<THtmlDocument> documentB = arbre.Noeud(b).HtmlDocument;
  TypeTreeNode noeud = arbre.Noeud(a);
  arbre.Table->EcrireNoeud(a, noeud);
  // The local record shares the document and must be emptied before the check; otherwise it would
  // keep the document alive by itself and the test would say nothing about the table.
  noeud = {};
  EXPECT_FALSE(documentA.expired());
  noeud = arbre.Noeud(a);
  noeud.HtmlDocument = std::make_shared<THtmlDocument>();
  std::weak_ptr<THtmlDocument> autre = noeud.HtmlDocument;
  arbre.Table->EcrireNoeud(a, noeud);
  noeud = {};
  // The first document goes as soon as another is written over it; it does not wait for the node's
  // deletion.
  EXPECT_TRUE(documentA.expired());
  noeud = arbre.Noeud(a);
  noeud.HtmlDocument = nullptr;
  arbre.Table->EcrireNoeud(a, noeud);
  EXPECT_TRUE(autre.expired());
  arbre.Table->SupprimerNoeuds({b});
  // No record of B was kept here, so the deletion alone has to release its document.
  EXPECT_TRUE(documentB.expired());
  const uint32_t c =
      arbre.Table->AjouterNoeud(0, 3, TypeTreeNode::DefaultHtmlTreeNode(u"C", nullptr));
  std::weak_ptr<THtmlDocument> documentC = arbre.Noeud(c).HtmlDocument;
  arbre.Table->Vider();
  EXPECT_TRUE(documentC.expired());
  EXPECT_EQ(arbre.Table->GetNombreNoeuds(), 0);
  EXPECT_EQ(arbre.Fils(0), std::vector<uint32_t>{});
}

// A record moved in arrives whole, its document handed over rather than shared; nodes added in a
// transaction, at the top or under an older node, go with its rollback and leave every parent's
// children as they were.
TEST(TreeTabAffList, MovedRecordsArriveWholeAndGoWithARollback) {
  TTableArbreEssai arbre;
  TypeTreeNode ancien = TypeTreeNode::DefaultHtmlTreeNode(u"<b>A</b>", nullptr);
  ancien.Caption = u"A";
  ancien.IdString = u"identifiant assez long pour quitter le tampon court";
  ancien.LeftImageIndex.Ajouter(4);
  // Taken before the move, and weak, so that it adds nothing to the count read below.
  const std::weak_ptr<THtmlDocument> document = ancien.HtmlDocument;
  const uint32_t a = arbre.Table->AjouterNoeud(0, 3, std::move(ancien));
  const TypeTreeNode lu = arbre.Noeud(a);
  EXPECT_EQ(lu.Caption, u"A");
  EXPECT_EQ(lu.IdString, u"identifiant assez long pour quitter le tampon court");
  EXPECT_EQ(std::vector<int32_t>(lu.LeftImageIndex.begin(), lu.LeftImageIndex.end()),
            std::vector<int32_t>{4});
  // A count of 3 would mean that the record moved from still held the document.
  EXPECT_EQ(document.use_count(), 2);  // the table's record and the copy just read

  // The additions cover three places: B under a node older than the transaction, C under a node
  // created within it, and D at the top.
  arbre.Table->DebutTransaction();
  const uint32_t b = arbre.Table->AjouterNoeud(a, 3, TypeTreeNode::DefaultTreeNode(u"B", nullptr));
  arbre.Table->AjouterNoeud(b, 2, TypeTreeNode::DefaultTreeNode(u"C", nullptr));
  arbre.Table->AjouterNoeud(0, 3, TypeTreeNode::DefaultTreeNode(u"D", nullptr));
  EXPECT_EQ(arbre.Table->GetNombreNoeuds(), 4);
  arbre.Table->AnnulerTransaction();
  EXPECT_EQ(arbre.Table->GetNombreNoeuds(), 1);
  EXPECT_EQ(arbre.Fils(0), std::vector<uint32_t>{a});
  // A existed before the transaction, so its list of children has to be restored, not just the new
  // nodes removed.
  EXPECT_EQ(arbre.Fils(a), std::vector<uint32_t>{});
  EXPECT_EQ(arbre.Noeud(a).Caption, u"A");
  EXPECT_EQ(arbre.Lignes(), std::vector<uint32_t>{a});
  // What the table derives from the tree must go back as well: the rows, the path to the last
  // child and the highest level, which C under B under A had brought to 3.
  EXPECT_EQ(arbre.Table->GetCheminDernierFils().Nombre, 0);
  EXPECT_EQ(arbre.Table->GetMaxNiveau(), 1);

  // A root's children moved without any node written go back too.
  const uint32_t f = arbre.Ajouter(0, u"F");
  arbre.Table->DebutTransaction();
  // Swapping two top-level nodes changes the root's list alone, so the rollback has to cover the
  // root as well as the nodes.
  EXPECT_TRUE(arbre.Table->MonterDescendre(f, -1));
  arbre.Table->AnnulerTransaction();
  EXPECT_EQ(arbre.Fils(0), (std::vector<uint32_t>{a, f}));
  // With F gone, A is the last top-level node again, so E, added under it, must be the last node
  // of the tree.
  arbre.Table->SupprimerNoeuds({f});

  // The table goes on from there.
  const uint32_t e = arbre.Ajouter(a, u"E");
  EXPECT_EQ(arbre.Fils(a), std::vector<uint32_t>{e});
  EXPECT_EQ(arbre.Table->GetDernierNoeud(), e);
}

}  // namespace
