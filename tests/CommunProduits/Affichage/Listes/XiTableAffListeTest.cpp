/*
 * Drives a list adapter over a tree of test rows and checks what it shows, how it sorts, what it
 * announces and how its selection survives changes. Rows enter by AjouterArticle, which returns an
 * article number; visibility is then recomputed and the order rebuilt before ranks are read.
 * Numbers stay with their article while ranks, counted from 1, move with sorting, folding and
 * deletion, so many tests translate between the two. The last tests plug the same adapter into a
 * grid and check that a new row count keeps the selected articles.
 */
#include "CommunProduits/Affichage/Listes/XiTableAffListe.h"

#include <gtest/gtest.h>

#include <random>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Xi/RangsIndex.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/AdaptateurXiEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"

namespace {

// The rows a list would select.
class TSelectionEssai final : public TImplemente<TObjetInterfacable, ISelectionManagerListe> {
 public:
  TSelectionEssai() : TImplemente(true) {}
  void SetSelection(const std::vector<uint32_t>& ARangs) override { Rangs = ARangs; }
  void GetSelection(std::vector<uint32_t>& ARangs) override { ARangs = Rangs; }
  std::vector<uint32_t> Rangs;
};

// The fixture owns the table: it is created with each test and destroyed after the test body, so a
// local that refers to it is already gone by then.
class XiTableAffListe : public testing::Test {
 protected:
  XiTableAffListe() : FTable(TableArborescente()) {}
  ~XiTableAffListe() override { Detruire(FTable); }
  // Returns the article number, which is what a later call passes as AParent; parent 0 makes a
  // root. The key field is left at its default, so tests that select by reference fill their rows
  // themselves.
  uint32_t Ajouter(StringView ANom, uint32_t AParent = 0, bool ADeploye = false) {
    TypeLigneEssai ligne;
    ligne.nom = ANom;
    ligne.parent = AParent;
    ligne.deploye = ADeploye;
    return FTable->AjouterArticle(ligne);
  }
  // Visibility is settled before sorting. Call it after a batch of additions and before reading
  // Affiches() or using ranks.
  void Rafraichir() {
    FTable->RecalculerVisibles();
    FTable->Retrier();
  }

  TAdaptateurEssai* FTable;
};

TEST_F(XiTableAffListe, TreeOperationsRecomputeWhatIsShown) {
  // The declarators are evaluated from left to right, so each child can name the number of the
  // parent just created. No article has number 999, so the last row is an orphan and is absent
  // from the tree's rows.
  const uint32_t a = Ajouter(u"a", 0, true), b = Ajouter(u"b", a, true), c = Ajouter(u"c", b),
                 d = Ajouter(u"d", 0), orphelin = Ajouter(u"e", 999);
  Rafraichir();
  EXPECT_EQ(FTable->Affiches(), (std::vector<uint32_t>{a, b, c, d}));
  bool donnee = false;
  std::vector<uint32_t> rangs;
  // Change is the expected return value: true when the call altered the state, false when the
  // article was already folded or deployed as asked.
  struct TCas {
    const char* Operation;
    uint32_t Numero;
    bool Deployer, Change;
    std::vector<uint32_t> Attendus;
  };
  // The cases share one table and each starts from the state left by the one before, so their
  // order matters. Folding a leaves b's own state alone: deploying a again brings back b and c
  // together, not just b.
  const TCas cas[] = {
      {"replier a", a, false, true, {a, d}},  // children and grand-children
      {"replier a encore", a, false, false, {a, d}},
      {"deployer a", a, true, true, {a, b, c, d}},
      {"deployer a encore", a, true, false, {a, b, c, d}},
      {"replier b", b, false, true, {a, b, d}},
  };
  // Inside this loop c is the case and hides the article number of the same name; the expected
  // lists were built before it and hold the article.
  for (const TCas& c : cas) {
    EXPECT_EQ(FTable->DeployerArticle(c.Numero, c.Deployer, donnee, rangs), c.Change)
        << c.Operation;
    EXPECT_EQ(FTable->Affiches(), c.Attendus) << c.Operation;
  }
  // The last case left b folded, which is enough for the whole tree not to count as deployed.
  EXPECT_FALSE(FTable->EstToutDeploye());
  EXPECT_TRUE(FTable->DeployerTout(true, donnee, rangs));
  EXPECT_TRUE(FTable->EstToutDeploye());
  EXPECT_EQ(FTable->Affiches(), (std::vector<uint32_t>{a, b, c, d}));

  // Without tree support the orphan shows.
  FTable->SetArborescent(false);
  // The rows are read straight after the setter, without Rafraichir: switching tree support
  // recomputes them by itself.
  EXPECT_EQ(FTable->Affiches(), (std::vector<uint32_t>{a, b, c, d, orphelin}));
  FTable->SetArborescent(true);

  std::vector<uint32_t> fils;
  // With the third argument false the whole descent comes back, b and its child c; with true, the
  // direct children alone. The vector is replaced, not appended to, as the second call yields just
  // b.
  FTable->GetFils(fils, a, false, false);
  EXPECT_EQ(fils, (std::vector<uint32_t>{b, c}));
  FTable->GetFils(fils, a, true, false);
  EXPECT_EQ(fils, (std::vector<uint32_t>{b}));
  EXPECT_EQ(FTable->GetPere(c), b);
  // An unknown number yields 0, the same value that stands for having no parent.
  EXPECT_EQ(FTable->GetPere(12345), 0u);
  EXPECT_TRUE(FTable->AFils(b));
  EXPECT_FALSE(FTable->AFils(d));
}

TEST_F(XiTableAffListe, TheAncestorsOfTheSelectionAreDeployedAtTheNextRecomputation) {
  TypeLigneEssai ligne;
  const auto ajouter = [&](StringView ANom, uint32_t AParent, uint32_t ACle) {
    ligne.nom = ANom;
    ligne.parent = AParent;
    ligne.cle = ACle;
    ligne.deploye = true;
    return FTable->AjouterArticle(ligne);
  };
  // The keys 1 to 4 differ from row to row, since the selection below is remembered by this field.
  const uint32_t racine = ajouter(u"a", 0, 1), enfant = ajouter(u"b", racine, 2),
                 petit = ajouter(u"c", enfant, 3), autre = ajouter(u"d", 0, 4);
  // References have to be declared before the selection is set, or there would be no key by which
  // to find the article once its row is hidden.
  FTable->DeclarerChampsReference({u"cle"});
  Rafraichir();
  ASSERT_EQ(FTable->Affiches(), (std::vector<uint32_t>{racine, enfant, petit, autre}));
  // The selection is given as ranks: 3 is the third row shown, petit.
  FTable->RemplacerSelection({3});  // c
  bool donnee = false;
  std::vector<uint32_t> rangs;
  ASSERT_TRUE(FTable->DeployerTout(false, donnee, rangs));
  FTable->Retrier();
  // A deployment's own recomputation leaves the selection hidden.
  EXPECT_EQ(FTable->Affiches(), (std::vector<uint32_t>{racine, autre}));
  // Emptied so that it holds just the articles deployed by the recomputation that follows.
  FTable->Deployes.clear();
  // petit is hidden under enfant, itself under racine, so both are deployed to make it visible.
  // autre has no selected descendant and is not in the list.
  Rafraichir();
  EXPECT_EQ(FTable->Deployes, (std::vector<uint32_t>{racine, enfant}));  // parents first
  EXPECT_EQ(FTable->Affiches(), (std::vector<uint32_t>{racine, enfant, petit, autre}));

  // Children and their count come from the parent ordering.
  std::vector<uint32_t> fils;
  // Parent 0 stands for the top level, so its direct children are the roots.
  FTable->GetFils(fils, 0, true, false);
  EXPECT_EQ(fils, (std::vector<uint32_t>{racine, autre}));
  EXPECT_EQ(FTable->NombreFils(0), 2);
  EXPECT_EQ(FTable->NombreFils(enfant), 1);
  EXPECT_EQ(FTable->NombreFils(petit), 0);
}

TEST_F(XiTableAffListe, SelectionListsDeployOnlyThroughTheDeployableField) {
  // This test needs other field declarations than the fixture's table has, so it creates its own
  // and destroys it itself.
  TAdaptateurEssai* table = Creer<TAdaptateurEssai>();
  table->DeclarerChampsArborescence(u"parent", u"cumul", u"", u"deploye", u"rang", u"visible");
  TypeLigneEssai ligne;
  ligne.cumul = true;
  const uint32_t cumul = table->AjouterArticle(ligne);
  // The article has no children: with its cumul field set it counts as deployable, until the
  // setter below withdraws that.
  EXPECT_TRUE(table->EstDeployable(cumul, table->Contenu(cumul)));
  table->SetDeployableSelectionSeule(true);
  EXPECT_FALSE(table->EstDeployable(cumul, table->Contenu(cumul)));
  Detruire(table);
}

TEST_F(XiTableAffListe, AScreenWorksOnTheTableByRecords) {
  // The interface pointer is local to the test and is released before the fixture destroys the
  // table behind it.
  IPtr<ITableAff<TypeLigneEssai>> table =
      Supports<ITableAff<TypeLigneEssai>>(static_cast<IInterfaceurListe*>(FTable));
  ASSERT_TRUE(table);
  TypeLigneEssai ligne;
  ligne.nom = u"b";
  ligne.montant = 2;
  const uint32_t b = table->AjouterArticle(ligne);
  ligne.nom = u"a";
  ligne.montant = 1;
  const uint32_t a = table->AjouterArticle(ligne);
  // The record still carries the name a, so the article keeps its name and goes from 1 to 3. That
  // puts it behind b, whose amount is 2, in the order created below.
  ligne.montant = 3;
  EXPECT_TRUE(table->ModifierArticle(a, ligne));
  EXPECT_EQ(FTable->Contenu(a)->montant, 3);
  TArticleXi_* article = nullptr;
  EXPECT_TRUE(table->TrouverArticle(b, article));
  EXPECT_NE(article, nullptr);
  // The sum is larger than both numbers in use, so no article matches. The pointer was set by the
  // successful search and must come back null, not keep the earlier article.
  EXPECT_FALSE(table->TrouverArticle(b + a + 5, article));
  EXPECT_EQ(article, nullptr);
  const String champs[] = {u"montant"};
  TIndexComparaison_* ordre = table->CreerOrdre(false, champs, u"");
  EXPECT_EQ(NumeroAuRangIndex(*ordre, 1), b);
  EXPECT_EQ(NumeroAuRangIndex(*ordre, 2), a);
  EXPECT_EQ(table->GetOrdreAffichage(), FTable->GetOrdreAffichage());
  // These numbers come in ascending order, whatever the display order is.
  EXPECT_EQ(table->GetNumerosArticles(), (std::vector<uint32_t>{std::min(a, b), std::max(a, b)}));
  table->SupprimerArticle(b);
  EXPECT_EQ(table->GetNumerosArticles(), std::vector<uint32_t>{a});
  table->Vider();
  EXPECT_TRUE(table->GetNumerosArticles().empty());
}

TEST_F(XiTableAffListe, WithoutADeployedFieldNothingDeploys) {
  TAdaptateurEssai* plate = Creer<TAdaptateurEssai>();
  plate->DeclarerChampsArborescence(u"parent", u"", u"", u"", u"rang", u"visible");
  TypeLigneEssai ligne;
  plate->AjouterArticle(ligne);
  bool donnee = false;
  std::vector<uint32_t> rangs;
  // Both answers are false: nothing was changed, and a table unable to deploy does not report
  // itself as fully deployed either.
  EXPECT_FALSE(plate->DeployerTout(true, donnee, rangs));
  EXPECT_FALSE(plate->EstToutDeploye());
  Detruire(plate);
}

TEST_F(XiTableAffListe, ChangesAreAnnouncedWithTheirKind) {
  const uint32_t a = Ajouter(u"a"), b = Ajouter(u"b");
  // The handler is attached after a and b were added, so the first announcement is the addition of
  // c.
  FTable->SetSurModification({FTable, &TAdaptateurEssai::Noter});
  const uint32_t c = Ajouter(u"c");
  TypeLigneEssai ligne;
  ligne.nom = u"c2";
  FTable->ModifierArticle(c, ligne);
  FTable->SupprimerArticle(a);
  FTable->Vides = 2;
  FTable->Vider();
  ASSERT_EQ(FTable->Annonces.size(), 4u);
  EXPECT_EQ(FTable->Annonces[0].Kind, mlAjout);
  EXPECT_EQ(FTable->Annonces[0].Numeros, std::vector<uint32_t>{c});
  EXPECT_EQ(FTable->Annonces[1].Kind, mlModification);
  EXPECT_EQ(FTable->Annonces[2].Kind, mlSuppression);
  EXPECT_EQ(FTable->Annonces[2].Numeros, std::vector<uint32_t>{a});
  // High is the index of the last number announced, 0 for a single article.
  EXPECT_EQ(FTable->Annonces[2].High, 0);
  EXPECT_EQ(FTable->Annonces[3].Kind, mlVidage);
  // Clearing announces -1, so a loop up to High visits nothing, although the numbers that were
  // still there, b and c, can be read. a had been deleted before.
  EXPECT_EQ(FTable->Annonces[3].High, -1);
  EXPECT_EQ(FTable->Annonces[3].Numeros, (std::vector<uint32_t>{b, c}));
}

TEST_F(XiTableAffListe, TwoCriteriaWithEqualKeysSortInNumberOrderAndAgainTheSame) {
  // The fixed seed repeats the same rows on each run. Three towns by four amounts give 12
  // combinations for 300 rows, so ties on both criteria are certain.
  std::mt19937 hasard(86);
  const char16_t* villes[] = {u"Brest", u"Albi", u"Caen"};
  for (int i = 0; i < 300; ++i) {
    TypeLigneEssai ligne;
    ligne.nom = u"n";
    ligne.ville = villes[hasard() % 3];
    ligne.montant = static_cast<int32_t>(hasard() % 4);
    FTable->AjouterArticle(ligne);
  }
  Rafraichir();
  // Column 1 is the town, ascending, and column 2 the amount, descending. Directions are set
  // before columns, and the order is read at once, without Retrier.
  FTable->SetSensTris(1, -1);
  FTable->SetColonnesTris(1, 2);
  const std::vector<uint32_t> premier = FTable->Affiches();
  ASSERT_EQ(premier.size(), 300u);
  for (size_t i = 1; i < premier.size(); ++i) {
    const TypeLigneEssai& p = *FTable->Contenu(premier[i - 1]);
    const TypeLigneEssai& s = *FTable->Contenu(premier[i]);
    const int ville = ComparerTextes(p.ville, s.ville);
    ASSERT_LE(ville, 0) << i;
    if (ville == 0) {
      ASSERT_GE(p.montant, s.montant);
      // With town and amount equal, the article number decides, which leaves no two rows without a
      // defined order.
      if (p.montant == s.montant) ASSERT_LT(premier[i - 1], premier[i]);
    }
  }
  // Sorting rows already in order must not move ties; the number as last criterion guarantees it.
  FTable->Retrier();
  EXPECT_EQ(FTable->Affiches(), premier);
  // Both criteria off: the default order, the name, then the number.
  FTable->SetColonnesTris(-1, -1);
  // The rows all have the same name, so the default order comes down to the number alone.
  std::vector<uint32_t> parNumero = premier;
  std::sort(parNumero.begin(), parNumero.end());
  EXPECT_EQ(FTable->Affiches(), parNumero);
}

TEST_F(XiTableAffListe, TheSelectionFollowsItsArticlesAndForgetsDeletedOnes) {
  std::vector<uint32_t> numeros;
  for (const char16_t* nom : {u"c", u"a", u"d", u"b"}) {
    TypeLigneEssai ligne;
    ligne.nom = nom;
    ligne.cle = 100 + static_cast<uint32_t>(numeros.size());
    numeros.push_back(FTable->AjouterArticle(ligne));
  }
  Rafraichir();
  EXPECT_FALSE(FTable->AvecSelectionParReference());
  // A field name the record does not have is tolerated: selection by reference is on all the same,
  // thanks to the others.
  FTable->DeclarerChampsReference({u"cle", u"inconnu", u"nom"});
  ASSERT_TRUE(FTable->AvecSelectionParReference());
  IPtr<TSelectionEssai> selection = CreerReference<TSelectionEssai>();
  FTable->SetSelectionManager(IPtr<ISelectionManagerListe>(selection));

  // Rows by name: a, b, c, d. Select b and d.
  FTable->RemplacerSelection({2, 4});
  FTable->SetSensTris(-1, 1);
  // Rows become d, c, b, a, so the selected b and d move from ranks 2 and 4 to 3 and 1. The
  // manager receives them in ascending order.
  FTable->SetColonnesTris(0, -1);  // d, c, b, a
  EXPECT_EQ(selection->Rangs, (std::vector<uint32_t>{1, 3}));
  // d was the third row added, hence index 2. Without it the rows are c, b, a and b alone stays
  // selected, at rank 2.
  FTable->SupprimerArticle(numeros[2]);  // d
  EXPECT_EQ(selection->Rangs, (std::vector<uint32_t>{2}));
  FTable->SetColonnesTris(-1, -1);  // a, b, c
  // b is in the middle of three rows, so reversing the order leaves its rank at 2.
  EXPECT_EQ(selection->Rangs, (std::vector<uint32_t>{2}));
  // The table lives on after the test body, so it lets go of the manager before the local
  // reference ends.
  FTable->SetSelectionManager(nullptr);
}

// The grid keeps the articles of its selection across a change of its row count.
class XiTableAffListeGrille : public TBoucleFichesEssai {
 protected:
  XiTableAffListeGrille() : FTable(TableArborescente()) {}
  ~XiTableAffListeGrille() override { Detruire(FTable); }
  // Recomputes and sorts after each addition, so ranks are valid as soon as it returns.
  uint32_t Ajouter(StringView ANom) {
    TypeLigneEssai ligne;
    ligne.nom = ANom;
    const uint32_t numero = FTable->AjouterArticle(ligne);
    FTable->RecalculerVisibles();
    FTable->Retrier();
    return numero;
  }

  TAdaptateurEssai* FTable;
};

TEST_F(XiTableAffListeGrille, AChangedRowCountSelectsTheSameArticlesAgain) {
  // No reference fields are declared in this test, so the adapter cannot restore the selection;
  // the grid has to remember the articles itself.
  for (const char16_t* nom : {u"c", u"a", u"d", u"b"}) Ajouter(nom);
  TVeskListe* grille = GrilleSurFiche(100, nullptr);
  grille->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTable)));
  // One more than the adapter's rows, for the title row; grid rows from 1 on then match the ranks.
  grille->SetRowCount(FTable->GetNombreLignes() + 1);
  grille->SetSelection({2, 4});  // b, d
  std::vector<uint32_t> rangs;
  ASSERT_EQ(FTable->GetNombreLignes(), 4);

  Ajouter(u"aa");  // a, aa, b, c, d
  // The change of row count is what moves the selection: aa pushes b from 2 to 3 and d from 4 to
  // 5.
  grille->SetRowCount(FTable->GetNombreLignes() + 1);
  grille->GetSelection(rangs);
  EXPECT_EQ(rangs, (std::vector<uint32_t>{3, 5}));

  // Rank 3 is b, one of the two selected. Its article is gone, so it drops out, and d moves up
  // from 5 to 4.
  FTable->SupprimerArticle(FTable->GetNumeroDuRang(3));  // a, aa, c, d
  FTable->Retrier();
  grille->SetRowCount(FTable->GetNombreLignes() + 1);
  grille->GetSelection(rangs);
  EXPECT_EQ(rangs, (std::vector<uint32_t>{4}));
  // The grid gives up the table before the fixture destroys it.
  grille->LibererInterfaceur();
}

TEST_F(XiTableAffListeGrille, AnAdapterKeepingReferencesGivesTheSelectionBackAfterARowCountChange) {
  FTable->DeclarerChampsReference({u"cle"});
  for (const char16_t* nom : {u"c", u"a", u"b"}) {
    TypeLigneEssai ligne;
    ligne.nom = nom;
    // The letter's code makes the keys distinct: 107 for a, 108 for b and 109 for c.
    ligne.cle = 10 + nom[0];
    FTable->AjouterArticle(ligne);
  }
  FTable->RecalculerVisibles();
  FTable->Retrier();
  TVeskListe* grille = GrilleSurFiche(100, nullptr);
  grille->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTable)));
  grille->SetRowCount(FTable->GetNombreLignes() + 1);
  FTable->RemplacerSelection({3});  // c
  Ajouter(u"aa");                   // a, aa, b, c
  // The grid's own selection is stale: the adapter gives the rows of its references back.
  grille->SetSelection({1});
  // Following the grid's own row 1 would select a. The reference leads to c, which aa pushed from
  // rank 3 to rank 4.
  grille->SetRowCount(FTable->GetNombreLignes() + 1);
  std::vector<uint32_t> rangs;
  grille->GetSelection(rangs);
  EXPECT_EQ(rangs, (std::vector<uint32_t>{4}));
  grille->LibererInterfaceur();
}

}  // namespace
