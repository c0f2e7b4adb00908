// A 10,000-article Xi table shown by a 600 x 400 grid: the visible cells (grid row, column,
// article, text) at the top, after scrolling to row 5,000 and after a two-criteria re-sort, each
// written to the captures folder and compared with its golden text (KZ_MAJ_IMAGES=1 rewrites it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/XiTableAffListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"

namespace {

// Checks what a grid displays by reading cells back as text rather than as an image. The fixture
// fills a table with 10,000 rows from a fixed random seed, sorts it and binds it to a grid whose
// columns look up each row by article number. One function turns the visible cells into lines of
// text, another compares them with a stored file. The test takes a single grid through successive
// states, so each capture depends on the steps before it. Selected and deployed articles are
// compared by number across the re-sort, since row positions change.
struct TypeLigneMatrice {
  String nom;
  String ville;
  int32_t montant = 0;
  int32_t date = 0;
  uint32_t parent = 0;
  bool deployable = false;
  bool deploye = false;
  bool visible = false;
  int32_t rang = 0;
  uint32_t cle = 0;
};
// The strings given to the Declarer calls in SetUp are names of these fields, so renaming a field
// means changing both places.
KZ_DECRIRE_ENREGISTREMENT(TypeLigneMatrice, KZ_CHAMP(nom), KZ_CHAMP(ville), KZ_CHAMP(montant),
                          KZ_CHAMP(date), KZ_CHAMP(parent), KZ_CHAMP(deployable), KZ_CHAMP(deploye),
                          KZ_CHAMP(visible), KZ_CHAMP(rang), KZ_CHAMP(cle))

// Columns 0 name, 1 town, 2 amount, 3 date; the default order is the name.
class TTableMatrice final : public TXiTableAffListe<TypeLigneMatrice> {
 public:
  // Answers false for a column it has no order for; otherwise AResult is negative, zero or
  // positive as A comes before, with or after B.
  bool ComparerColonneT(const TypeLigneMatrice& A, const TypeLigneMatrice& B, int32_t ACol,
                        int& AResult) override {
    switch (ACol) {
      case -2:
      case 0:
        // The locale comparison gives 1, 2 or 3 for less, equal or greater; taking 2 away yields
        // -1, 0 or 1.
        AResult = ComparerChainesLocale(0, 0, A.nom, B.nom) - 2;
        return true;
      case 1:
        AResult = ComparerChainesLocale(0, 0, A.ville, B.ville) - 2;
        return true;
      case 2:
        // Two comparisons rather than a subtraction, which could overflow: 30 against 20 gives 1 -
        // 0 = 1, and 20 against 30 gives 0 - 1 = -1.
        AResult = (A.montant > B.montant) - (A.montant < B.montant);
        return true;
      case 3:
        AResult = (A.date > B.date) - (A.date < B.date);
        return true;
      default:
        return false;
    }
  }

 protected:
  // Protected, so a test can neither declare a table on the stack nor delete one directly; the
  // fixture uses Creer and Detruire.
  ~TTableMatrice() override = default;
};

// Produces a cell's text by applying a function to the article's row. It keeps only a reference to
// the table, which must therefore outlive the column.
class TColonneMatrice final : public TInfoColonne {
 public:
  TColonneMatrice(StringView ANom, std::function<String(const TypeLigneMatrice&)> ATexte,
                  const TTableMatrice& ATable)
      : TInfoColonne(ANom, 140, u""), FTexte(std::move(ATexte)), FTable(ATable) {}
  bool GetInfosCell(uint32_t ANumero, TListQovDrawState&, TypeInfosCell& AInfosCell) override {
    const TypeLigneMatrice* ligne = FTable.Contenu(ANumero);
    // An article without a row leaves the cell untouched and reports failure.
    if (!ligne) return false;
    AInfosCell.CreateStd(FTexte(*ligne), taLeftJustify, u"");
    return true;
  }

 private:
  std::function<String(const TypeLigneMatrice&)> FTexte;
  const TTableMatrice& FTable;
};

class MatriceListe : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    // Article numbers from a known base, whatever ran before.
    TCustomXi::ReinitialiserCompteurBases();
    FTable = Creer<TTableMatrice>();
    FTable->DeclarerChampsArborescence(u"parent", u"", u"deployable", u"deploye", u"rang",
                                       u"visible");
    FTable->DeclarerChampsReference({u"cle"});
    // The standard fixes the sequence of mt19937 for a given seed, so the rows are the same on
    // each platform. Adding, removing or reordering a draw below changes the rows that follow, and
    // with them the golden texts.
    std::mt19937 hasard(86);
    const char16_t* villes[] = {u"Brest", u"Albi", u"Caen", u"Dijon", u"Évry"};
    uint32_t racine = 0;
    for (int i = 0; i < 10'000; ++i) {
      TypeLigneMatrice ligne;
      ligne.nom = Format(u"Nom %d", {static_cast<int32_t>(hasard() % 100'000)});
      ligne.ville = villes[hasard() % 5];
      // Only 50 amounts, 0 to 490 in tens, so many rows of one town share an amount.
      ligne.montant = static_cast<int32_t>(hasard() % 50) * 10;
      ligne.date = 45'000 + static_cast<int32_t>(hasard() % 365);
      // Groups of ten: a parent, then its nine children; two groups in three are deployed.
      ligne.parent = i % 10 == 0 ? 0 : racine;
      ligne.deployable = i % 10 == 0;
      // Groups 0, 3, 6 and so on stay closed: i = 0 is closed, 10 and 20 are deployed, 30 is
      // closed again. That leaves 666 deployed groups out of 1,000.
      ligne.deploye = i % 10 == 0 && (i / 10) % 3 != 0;
      ligne.cle = static_cast<uint32_t>(i) + 1;
      const uint32_t numero = FTable->AjouterArticle(ligne);
      // The parent's number is known only once it is added, so each parent comes before its nine
      // children.
      if (i % 10 == 0) racine = numero;
    }
    // Done once after the whole load, and before the grid takes its row count from the table.
    FTable->RecalculerVisibles();
    FTable->Retrier();

    FGrille = GrilleSurFiche(100, &FHote);
    FGrille->SetDefaultRowHeight(20);
    const TTableMatrice& table = *FTable;
    FGrille->AjouterColonne(new TColonneMatrice(
        u"Nom", [](const TypeLigneMatrice& L) { return L.nom; }, table));
    FGrille->AjouterColonne(new TColonneMatrice(
        u"Ville", [](const TypeLigneMatrice& L) { return L.ville; }, table));
    FGrille->AjouterColonne(new TColonneMatrice(
        u"Montant", [](const TypeLigneMatrice& L) { return Format(u"%d", {L.montant}); }, table));
    FGrille->AjouterColonne(new TColonneMatrice(
        u"Date", [](const TypeLigneMatrice& L) { return Format(u"%d", {L.date}); }, table));
    // With no fixed column, the name is grid column 0 and the scrolling area starts there, as
    // MoveTopLeft(0, ...) in the test expects.
    FGrille->SetFixedCols(0);
    FGrille->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTable)));
    // The table counts data rows only; the grid's count includes the title row.
    FGrille->SetRowCount(FTable->GetNombreLignes() + FGrille->GetFixedRows());
  }
  // Components go first and the table last, because the columns hold a reference to it.
  void TearDown() override {
    Application()->DestroyComponents();
    Detruire(FTable);
  }

  // What the grid shows: each visible data cell as (grid row, column, article, text).
  std::string Matrice() {
    TListQovDrawInfo info;
    // Computed afresh at each call, so the capture follows the latest scroll without waiting for a
    // paint.
    FGrille->CalcDrawInfo(info);
    // The larger of the last whole row and the last cut one, so a row partly visible at the bottom
    // is captured too.
    const int32_t derniereLigne = std::max(info.GetIndexRow(plTopFixedCenter, vComplete),
                                           info.GetIndexRow(plTopFixedCenter, vPartielle));
    const int32_t derniereColonne = std::max(info.GetIndexCol(pcLeftCenter, vComplete),
                                             info.GetIndexCol(pcLeftCenter, vPartielle));
    std::ostringstream texte;
    for (int32_t ligne = FGrille->GetTopRow(); ligne <= derniereLigne; ++ligne) {
      uint32_t article = 0;
      // Rows that stand for no article are left out.
      if (!FGrille->GetNumeroArticle(ligne, article, false)) continue;
      for (int32_t colonne = FGrille->GetLeftCol(); colonne <= derniereColonne; ++colonne) {
        TListQovDrawState etat;
        TypeInfosCell cellule;
        FGrille->GetColonnesAffichees()[colonne]->GetInfosCell(article, etat, cellule);
        texte << ligne << '\t' << colonne << '\t' << article << '\t'
              << EnUtf8(cellule.ToString(iceDefault)) << '\n';
      }
    }
    return texte.str();
  }
  // Writes the capture, compares it with the golden text; KZ_MAJ_IMAGES=1 rewrites the golden.
  void Comparer(const std::string& ATexte, const std::string& ANom) {
    // Written before any comparison, so a mismatch leaves the actual text on disk to set against
    // the golden one.
    std::ofstream(DossierCaptures() / ANom) << ATexte;
    const std::filesystem::path reference =
        std::filesystem::path(KZ_DOSSIER_IMAGES).parent_path() / "Matrices" / ANom;
    const char* maj = std::getenv("KZ_MAJ_IMAGES");
    if (maj && std::string(maj) == "1") {
      std::filesystem::create_directories(reference.parent_path());
      std::ofstream(reference) << ATexte;
      // In this mode nothing is compared: the text just written becomes the reference.
      return;
    }
    std::ifstream lecture(reference);
    // A missing golden file ends this function only; the calling test goes on to its next step.
    ASSERT_TRUE(lecture) << reference;
    std::ostringstream attendu;
    attendu << lecture.rdbuf();
    EXPECT_EQ(ATexte, attendu.str()) << ANom;
  }
  // Reads the selection from the grid, not from the table, and returns it as sorted article
  // numbers so that two display orders can be compared.
  std::vector<uint32_t> ArticlesSelectionnes() {
    std::vector<uint32_t> rangs, articles;
    FGrille->GetSelection(rangs);
    for (const uint32_t rang : rangs) {
      uint32_t article = 0;
      // Ranks count data rows from 1: with one fixed row, rank 1 is grid row 1.
      FGrille->GetNumeroArticle(static_cast<int32_t>(rang) + FGrille->GetFixedRows() - 1, article,
                                false);
      articles.push_back(article);
    }
    std::sort(articles.begin(), articles.end());
    return articles;
  }
  // Looks at the stored flag of the table's articles rather than at the grid, so groups scrolled
  // out of view count too.
  std::vector<uint32_t> Deployes() {
    std::vector<uint32_t> deployes;
    for (const uint32_t numero : FTable->GetNumerosArticles())
      if (FTable->Contenu(numero)->deploye) deployes.push_back(numero);
    return deployes;
  }

  THoteListeEssai FHote;
  TTableMatrice* FTable = nullptr;
  TVeskListe* FGrille = nullptr;
};

TEST_F(MatriceListe, VisibleCellsAtTheTopAfterScrollingAndAfterAReSort) {
  ASSERT_EQ(FTable->NombreArticles(), 10'000);
  // The second capture scrolls to row 5,000, which must exist.
  ASSERT_GT(FGrille->GetRowCount(), 5'000);
  Comparer(Matrice(), "matrice-haut.txt");
  FGrille->MoveTopLeft(0, 5'000);
  Comparer(Matrice(), "matrice-ligne-5000.txt");

  const std::vector<uint32_t> deployesAvant = Deployes();
  FTable->RemplacerSelection({3, 7, 5'000, 5'004});
  FTable->ReappliquerSelection();
  const std::vector<uint32_t> selectionAvant = ArticlesSelectionnes();
  // Four articles read back from the grid show that the table's selection reached it; an empty one
  // would make the last check pass for nothing.
  ASSERT_EQ(selectionAvant.size(), 4u);
  FTable->SetSensTris(1, -1);
  // Town first, then amount within a town, the -1 above applying to the second criterion.
  FTable->SetColonnesTris(1, 2);
  // Back to the first data row, since the previous capture left the grid at row 5,000.
  FGrille->MoveTopLeft(0, 1);
  Comparer(Matrice(), "matrice-ville-montant.txt");
  EXPECT_EQ(Deployes(), deployesAvant);
  EXPECT_EQ(ArticlesSelectionnes(), selectionAvant);
}

}  // namespace
