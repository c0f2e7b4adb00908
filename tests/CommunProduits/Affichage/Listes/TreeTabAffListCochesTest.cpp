/*
 * Tests how the tree table keeps check marks and enabled states consistent: radio siblings,
 * numbered groups, parents linked to their children, cascades that disable a subtree, and locks.
 * The fixture opens a batch before the test body, and Fin closes it so that the rules settle the
 * tree. A test then changes a check through Cocher, whose context tells a user's action from a
 * correction by the rules, and reads the stored nodes again. The last test drops the fixture and
 * checks the same rules as invariants over seeded random forests.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "CommunProduits/Affichage/Listes/TreeTabAffList.h"
#include "tests/Support/Affichage/Listes/TableArbreEssai.h"

namespace {

// Builds the callback that Ajouter applies to a new node's record. It captures by value, so it
// does not depend on the arguments still existing when it runs. Left out, the arguments give an
// unchecked, unlocked node without controls, in group -1, which the tests use for a node that
// belongs to no group.
std::function<void(TypeTreeNode&)> FormeCoche(TypeNodeCheck AType, bool AChecked = false,
                                              TypeChildCheckCtrls AControles = {},
                                              int32_t AGroupe = -1, bool AVerrou = false) {
  return [=](TypeTreeNode& ANoeud) {
    ANoeud.CheckType = AType;
    ANoeud.Checked = AChecked;
    ANoeud.CheckCtrls = AControles;
    ANoeud.GroupIndex = AGroupe;
    ANoeud.LockEnableCheck = AVerrou;
    ANoeud.EstDeploye = true;
  };
}

// Built in a batch: the rules run once, at its end, on the whole tree.
class CochesArbre : public testing::Test {
 protected:
  // The batch is open before the test body starts, so nodes added before Fin get their checks and
  // enabled states settled together. A test has to call Fin before it expects a rule to have
  // acted, and cannot open a batch of its own until then, because batches do not nest.
  CochesArbre() { FArbre.Table->DebutMiseAJour(); }
  void Fin() { FArbre.Table->FinMiseAJour(); }
  // The node is looked up again at each call. A record copied before a Cocher would still show the
  // old state.
  bool Coche(uint32_t ANumero) const { return FArbre.Noeud(ANumero).Checked; }
  bool Actif(uint32_t ANumero) const { return FArbre.Noeud(ANumero).Enabled; }

  TTableArbreEssai FArbre;
};

// R1, R2 and R3 are top-level siblings and so form one radio set. K hangs under R1, whose
// ccDisableCascade makes K's enabled state a witness of R1's final check.
TEST_F(CochesArbre, RadioGroupsAreNeverEmptied) {
  const uint32_t r1 = FArbre.Ajouter(0, u"R1", FormeCoche(ncRadio, true, {ccDisableCascade}));
  const uint32_t k = FArbre.Ajouter(r1, u"K", FormeCoche(ncCheck));
  const uint32_t r2 = FArbre.Ajouter(0, u"R2", FormeCoche(ncRadio));
  const uint32_t r3 = FArbre.Ajouter(0, u"R3", FormeCoche(ncRadio));
  Fin();
  ASSERT_TRUE(Actif(k));

  FArbre.Table->Cocher(r1, false, ccUserAction);
  EXPECT_TRUE(Coche(r1)) << "the only checked radio stays";
  EXPECT_TRUE(Actif(k)) << "its descendants follow its final state";

  FArbre.Table->Cocher(r2, true, ccUserAction);
  EXPECT_FALSE(Coche(r1));
  EXPECT_TRUE(Coche(r2));
  EXPECT_FALSE(Actif(k)) << "an unchecked sibling disables its descendants";

  // Unchecking a radio that was not checked, with none checked, checks the first one.
  TypeTreeNode noeud = FArbre.Noeud(r2);
  // EcrireNoeud stores the record as given, which leaves R1, R2 and R3 all unchecked. Cocher could
  // not produce this state, since it refuses to uncheck the last checked radio.
  noeud.Checked = false;
  FArbre.Table->EcrireNoeud(r2, noeud);
  FArbre.Table->Cocher(r3, false, ccUserAction);
  // The call named R3, but the radio chosen is R1, the first sibling. Its cascade runs too, so K
  // is enabled again.
  EXPECT_TRUE(Coche(r1));
  EXPECT_TRUE(Actif(k));
}

// Siblings with the same GroupIndex form a group even though they are plain check boxes. Group 3
// starts with G2 checked, so the refresh leaves G1 alone; group 4 has X as its sole member,
// unchecked, so the refresh has to check it.
TEST_F(CochesArbre, AGroupKeepsOneMemberChecked) {
  const uint32_t g1 = FArbre.Ajouter(0, u"G1", FormeCoche(ncCheck, false, {}, 3));
  const uint32_t g2 = FArbre.Ajouter(0, u"G2", FormeCoche(ncCheck, true, {}, 3));
  const uint32_t autre = FArbre.Ajouter(0, u"X", FormeCoche(ncCheck, false, {}, 4));
  Fin();
  EXPECT_FALSE(Coche(g1));
  EXPECT_TRUE(Coche(autre)) << "the refresh gave group 4 its member";

  // Unchecking G2 is allowed, unlike unchecking the last radio: the group is then repaired by
  // checking its first member, G1. Unchecking G1 in turn picks G1 again.
  FArbre.Table->Cocher(g2, false, ccUserAction);
  EXPECT_FALSE(Coche(g2));
  EXPECT_TRUE(Coche(g1)) << "the group's first member";
  FArbre.Table->Cocher(g1, false, ccUserAction);
  EXPECT_TRUE(Coche(g1)) << "the first member may be the node itself";
  // The last recorded check carries ccConstraints although the call was a ccUserAction: the
  // correction is reported as the table's own.
  EXPECT_EQ(FArbre.Coches.back().Contexte, ccConstraints);
}

// P follows its check-box and toggle children: checked as soon as one is, unchecked when the last
// one goes. With C1 on, then C2 on and C1 off, one child remains and P stays checked; C2 off
// leaves none, since R is a radio and is not counted.
TEST_F(CochesArbre, LinkedParentFollowsItsChildren) {
  const uint32_t p = FArbre.Ajouter(0, u"P", FormeCoche(ncCheck, false, {ccCheckedLink}));
  const uint32_t c1 = FArbre.Ajouter(p, u"C1", FormeCoche(ncCheck));
  const uint32_t c2 = FArbre.Ajouter(p, u"C2", FormeCoche(ncToggle));
  const uint32_t r = FArbre.Ajouter(p, u"R", FormeCoche(ncRadio, true));
  Fin();
  EXPECT_FALSE(Coche(p)) << "a checked radio child does not count";
  FArbre.Table->Cocher(c1, true, ccUserAction);
  EXPECT_TRUE(Coche(p));
  FArbre.Table->Cocher(c2, true, ccUserAction);
  FArbre.Table->Cocher(c1, false, ccUserAction);
  EXPECT_TRUE(Coche(p));
  FArbre.Table->Cocher(c2, false, ccUserAction);
  EXPECT_FALSE(Coche(p));
  // P's change came from below, and it does not travel back down to R.
  EXPECT_TRUE(Coche(r));
}

TEST_F(CochesArbre, UserChecksPassDownConstraintsDoNot) {
  const uint32_t p = FArbre.Ajouter(0, u"P", FormeCoche(ncCheck, false, {ccCheckedLink}));
  const uint32_t c1 = FArbre.Ajouter(p, u"C1", FormeCoche(ncCheck));
  const uint32_t verrou = FArbre.Ajouter(p, u"L", FormeCoche(ncCheck, false, {}, -1, true));
  const uint32_t c3 = FArbre.Ajouter(p, u"C3", FormeCoche(ncCheck, false, {ccCheckedLink}));
  const uint32_t g = FArbre.Ajouter(c3, u"G", FormeCoche(ncCheck));
  Fin();
  // Under ccConstraints the check stops at P, although P is linked to its children.
  FArbre.Table->Cocher(p, true, ccConstraints);
  EXPECT_TRUE(Coche(p));
  EXPECT_FALSE(Coche(c1));
  // P is set back the same way, which leaves the children alone, so the user action that follows
  // starts from an unchecked P.
  FArbre.Table->Cocher(p, false, ccConstraints);
  FArbre.Table->Cocher(p, true, ccUserAction);
  EXPECT_TRUE(Coche(c1));
  EXPECT_TRUE(Coche(c3));
  EXPECT_TRUE(Coche(g)) << "down again through a linked child";
  EXPECT_FALSE(Coche(verrou));
  // Unchecking takes the same way down as checking: G lies two levels under P and is reached
  // because C3 carries ccCheckedLink as well.
  FArbre.Table->Cocher(p, false, ccUserAction);
  EXPECT_FALSE(Coche(c1));
  EXPECT_FALSE(Coche(g));
  EXPECT_FALSE(Coche(p));
}

TEST_F(CochesArbre, LockedNodeKeepsItsCheckAndStaysDisabled) {
  const uint32_t p =
      FArbre.Ajouter(0, u"P", FormeCoche(ncCheck, true, {ccDisableCascade, ccCheckedLink}));
  const uint32_t verrou = FArbre.Ajouter(p, u"L", FormeCoche(ncCheck, true, {}, -1, true));
  const uint32_t libre = FArbre.Ajouter(p, u"F", FormeCoche(ncNone));
  Fin();
  EXPECT_FALSE(Actif(verrou));
  EXPECT_TRUE(Actif(libre));
  // L is the one check box under P, and it is locked and checked. It neither follows P nor holds P
  // checked: F's enabled state matches etat at each pass, which it could not do if P stayed
  // checked because of L.
  for (const bool etat : {false, true, false}) {
    FArbre.Table->Cocher(p, etat, ccUserAction);
    EXPECT_TRUE(Coche(verrou));
    EXPECT_FALSE(Actif(verrou));
    EXPECT_EQ(Actif(libre), etat);
  }
  FArbre.Table->Cocher(verrou, false, ccUserAction);
  EXPECT_TRUE(Coche(verrou)) << "a locked node ignores its own check";
  // Setting the enabled state explicitly is what ends the lock: the node is then open to the rules
  // again.
  FArbre.Table->SetEnabled(verrou, true);
  EXPECT_FALSE(FArbre.Noeud(verrou).LockEnableCheck);
}

// Checking C normally climbs through the links: P is checked, then GP, and P's cascade enables D.
// In the second pass a handler unchecks P in the record it receives, and the table has to stop
// there: GP stays unchecked and D stays disabled, as it was when added under an unchecked
// cascading parent. P itself remains checked in the table.
TEST(CochesArbreGestionnaire, PuttingTheCheckBackStopsTheUpwardWalk) {
  for (const bool remettre : {false, true}) {
    TTableArbreEssai arbre;
    const uint32_t gp = arbre.Ajouter(0, u"GP", FormeCoche(ncCheck, false, {ccCheckedLink}));
    const uint32_t p =
        arbre.Ajouter(gp, u"P", FormeCoche(ncCheck, false, {ccCheckedLink, ccDisableCascade}));
    const uint32_t c = arbre.Ajouter(p, u"C", FormeCoche(ncCheck));
    const uint32_t frere = arbre.Ajouter(p, u"D", FormeCoche(ncNone));
    if (remettre)
      arbre.ACoche = [&](uint32_t ANumero, TypeTreeNode& ANoeud) {
        if (ANumero == p && ANoeud.Checked) ANoeud.Checked = false;
      };
    arbre.Table->Cocher(c, true, ccUserAction);
    EXPECT_EQ(arbre.Noeud(gp).Checked, !remettre);
    EXPECT_TRUE(arbre.Noeud(p).Checked) << "the handler's record is its own";
    EXPECT_EQ(arbre.Noeud(frere).Enabled, !remettre) << "no cascade after the handler";
  }
}

TEST_F(CochesArbre, NewChildOfAnUncheckedCascadingParentIsDisabled) {
  // The batch is closed first, so each node added below is handled at once and not by a later
  // refresh.
  Fin();
  // Locked, the parents cascade nothing themselves: what shows is the insertion's own rule.
  const uint32_t eteint =
      FArbre.Ajouter(0, u"U", FormeCoche(ncCheck, false, {ccDisableCascade}, -1, true));
  const uint32_t allume =
      FArbre.Ajouter(0, u"C", FormeCoche(ncCheck, true, {ccDisableCascade}, -1, true));
  EXPECT_FALSE(Actif(FArbre.Ajouter(eteint, u"U1")));
  EXPECT_TRUE(Actif(FArbre.Ajouter(allume, u"C1")));
  // InsererNoeud places the node beside a sibling, here at position 1, right after U1. It has to
  // apply the parent's state just as an addition under the parent does.
  const uint32_t frere = FArbre.Table->InsererNoeud(FArbre.Table->GetPremierFils(eteint), 1,
                                                    TypeTreeNode::DefaultTreeNode(u"U2", nullptr));
  EXPECT_FALSE(Actif(frere));
}

// A random forest of checks under random user actions: after each one, radio sibling sets keep
// exactly one checked radio, groups keep a checked member, a linked parent is checked exactly when
// one of its check-box children is, and a cascading parent's children are enabled exactly when it
// is enabled and checked and they are not locked. A nested call whose write a stale copy undoes
// breaks one of them.
TEST(CochesArbreAleatoire, InvariantsHoldAfterEveryUserAction) {
  for (const uint32_t graine : {11u, 12u, 13u, 14u}) {
    std::mt19937 hasard(graine);
    // Draws a number from 0 to AN - 1; AN must not be 0. The whole run hangs on this one stream,
    // so adding, removing or reordering a draw gives every seed another forest.
    const auto tirage = [&](uint32_t AN) { return static_cast<uint32_t>(hasard() % AN); };
    TTableArbreEssai arbre;
    arbre.Table->DebutMiseAJour();
    std::vector<uint32_t> noeuds;
    // Inner nodes carry links and cascades; leaves are radios, grouped or plain check boxes.
    const auto remplir = [&](auto& ASoi, uint32_t APere, int32_t AProfondeur) -> void {
      const uint32_t nombre = 2 + tirage(3);
      for (uint32_t i = 0; i < nombre; ++i) {
        const bool feuille = AProfondeur == 3 || tirage(3) == 0;
        TypeTreeNode noeud = TypeTreeNode::DefaultTreeNode(u"n", nullptr);
        noeud.EstDeploye = true;
        if (feuille) {
          // 0 gives a radio, 1 a toggle, 2 a plain check box that may be locked, 3 a member of
          // group 3. Radios and grouped boxes are left unlocked because a locked node ignores its
          // own check, and its set might then be impossible to repair.
          const uint32_t genre = tirage(4);
          noeud.CheckType = genre == 0 ? ncRadio : genre == 1 ? ncToggle : ncCheck;
          if (genre == 3) noeud.GroupIndex = 3;
          noeud.Checked = tirage(3) == 0;
          noeud.LockEnableCheck = genre == 2 && tirage(6) == 0;
        } else {
          noeud.CheckType = tirage(5) == 0 ? ncNone : ncCheck;
          noeud.Checked = tirage(2) == 0;
          if (noeud.CheckType != ncNone && tirage(2) == 0) noeud.CheckCtrls.Inclure(ccCheckedLink);
          if (noeud.CheckType != ncNone && tirage(2) == 0)
            noeud.CheckCtrls.Inclure(ccDisableCascade);
          // A locked parent cascades nothing: its children would keep their first state.
          noeud.LockEnableCheck = !noeud.CheckCtrls.Contient(ccDisableCascade) && tirage(8) == 0;
        }
        const uint32_t numero = arbre.Table->AjouterNoeud(APere, 3, noeud);
        noeuds.push_back(numero);
        // The children come after their parent has been added, since they need its number.
        if (!feuille) ASoi(ASoi, numero, AProfondeur + 1);
      }
    };
    remplir(remplir, 0, 1);
    // The checks drawn at random may break the rules until this point; the refresh at the end of
    // the batch has to put them right.
    arbre.Table->FinMiseAJour();

    // An ASSERT leaves only the lambda, not the test, which is why the calls below are wrapped in
    // ASSERT_NO_FATAL_FAILURE. Parent 0 is included because top-level nodes form radio sets and
    // groups too.
    const auto verifier = [&](const std::string& AEtape) {
      std::vector<uint32_t> peres{0};
      peres.insert(peres.end(), noeuds.begin(), noeuds.end());
      for (const uint32_t numero : peres) {
        const TypeTreeNode pere = numero ? arbre.Noeud(numero) : arbre.Table->GetRacine();
        int32_t radios = 0, radiosCoches = 0, groupe = 0, groupeCoche = 0;
        bool filsLibre = false, filsCoche = false;
        for (const uint32_t enfant : arbre.Fils(numero)) {
          const TypeTreeNode fils = arbre.Noeud(enfant);
          radios += fils.CheckType == ncRadio;
          radiosCoches += fils.CheckType == ncRadio && fils.Checked;
          groupe += fils.GroupIndex == 3;
          groupeCoche += fils.GroupIndex == 3 && fils.Checked;
          if (fils.CheckType == ncCheck || fils.CheckType == ncToggle) {
            // Locked children count towards filsCoche but not towards filsLibre. The link is
            // checked only when some child box is unlocked, because a locked box does not by
            // itself drive its parent.
            filsLibre = filsLibre || !fils.LockEnableCheck;
            filsCoche = filsCoche || fils.Checked;
          }
          // The parent's own Enabled is part of the condition, so a checked parent that is itself
          // disabled must keep its children disabled.
          if (pere.CheckCtrls.Contient(ccDisableCascade))
            ASSERT_EQ(fils.Enabled, pere.Enabled && pere.Checked && !fils.LockEnableCheck)
                << AEtape << ": cascade under " << numero;
        }
        if (radios > 0) ASSERT_EQ(radiosCoches, 1) << AEtape << ": radios under " << numero;
        if (groupe > 0) ASSERT_GE(groupeCoche, 1) << AEtape << ": group under " << numero;
        if (pere.CheckCtrls.Contient(ccCheckedLink) && filsLibre)
          ASSERT_EQ(pere.Checked, filsCoche) << AEtape << ": link of " << numero;
      }
    };
    ASSERT_NO_FATAL_FAILURE(verifier("after the refresh, seed " + std::to_string(graine)));
    for (int32_t pas = 0; pas < 300; ++pas) {
      // Any node may be drawn, including a locked one or one without a check box; the invariants
      // must hold after those calls as well.
      const uint32_t numero = noeuds[tirage(static_cast<uint32_t>(noeuds.size()))];
      const bool etat = tirage(2) == 0;
      arbre.Table->Cocher(numero, etat, ccUserAction);
      ASSERT_NO_FATAL_FAILURE(verifier("seed " + std::to_string(graine) + ", step " +
                                       std::to_string(pas) + ": " + std::to_string(numero) +
                                       (etat ? " checked" : " unchecked")));
    }
  }
}

}  // namespace
