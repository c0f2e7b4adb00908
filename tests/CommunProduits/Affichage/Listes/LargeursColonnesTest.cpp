// Column widths from the cells' capture: the limits of a column (sample cell, character counts,
// title extras), the optimal width from data and footer cells at 96 and 144 dpi and zoomed, the
// host's say, and the double-click fit of every column of a long list.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Base/Format.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"

namespace {

// A host that may decide a column's width itself.
class THoteLargeurs : public THoteListeEssai {
 public:
  int32_t LargeurImposee = 0;
  bool Refus = false;
  bool ZoomPossible() const override { return true; }
  void CalculerLargeurColonne(int32_t, int32_t& ALargeur, bool& AAccepter) override {
    ALargeur = LargeurImposee;
    AAccepter = !Refus;
  }
};

// Records the updates a batch of column changes runs at its end, by their codes.
class TGrilleJournalLot final : public TVeskListe {
 public:
  using TVeskListe::TVeskListe;
  std::vector<int> Journal;

 protected:
  void AppliquerLargeursColonnes() override { Journal.push_back(1); }
  void RowHeightsChanged() override { Journal.push_back(2); }
  void AppliquerColonnes() override { Journal.push_back(4); }
};

class LargeursColonnes : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    TCustomXi::ReinitialiserCompteurBases();
    FTable = Creer<TTablePeinte>();
  }
  void TearDown() override {
    Application()->DestroyComponents();
    Detruire(FTable);
  }
  // Rows whose column 0 shows ATexte(rank), column 1 "x", on a form at AXFiche (96 or 144 dpi).
  TVeskListe* Grille(int32_t ANombre, std::function<String(int32_t)> ATexte,
                     int32_t AXFiche = 100) {
    std::vector<uint32_t> articles;
    for (int32_t i = 1; i <= ANombre; ++i) articles.push_back(FTable->Ajouter(u"r", i));
    FTable->Afficher();
    FGrille = GrilleSurFiche(AXFiche, &FHote);
    FGrille->SetDefaultRowHeight(20);
    FGrille->SetFixedCols(0);
    for (int32_t c = 0; c < 2; ++c) {
      auto* colonne = new TColonneFonction(
          c == 0 ? u"Texte" : u"X", 60, [=](uint32_t ANumero, TypeInfosCell& AInfo) {
            const auto rang = static_cast<int32_t>(
                std::find(articles.begin(), articles.end(), ANumero) - articles.begin() + 1);
            AInfo.CreateStd(c == 0 ? ATexte(rang) : String(u"x"), taLeftJustify, u"");
            return true;
          });
      colonne->NombreMinChar = 1;
      colonne->NombreMaxChar = 1000;
      FGrille->AjouterColonne(colonne);
    }
    LierTable(*FGrille, FTable);
    return FGrille;
  }
  TAbstractInfoColonne& Colonne(int32_t ACol) { return *FGrille->GetInfoColonneAffichee(ACol); }
  int32_t Zero() {
    FGrille->MesurerChiffre();
    return FGrille->GetTailleChiffre().cx;
  }
  int32_t Marge() { return FGrille->MargeCelluleZoomee(); }
  int32_t LargeurTexte(StringView ATexte) {
    FGrille->SetPoliceStandard();
    return FGrille->GetCanvasDessin()->TextWidth(ATexte);
  }

  THoteLargeurs FHote;
  TTablePeinte* FTable = nullptr;
  TVeskListe* FGrille = nullptr;
};

TEST_F(LargeursColonnes, TheLimitsComeFromTheSampleOrTheCharacterCountsThenTheTitleExtras) {
  Grille(3, [](int32_t) { return String(u"abc"); });
  // A sample cell: from its measured width plus two margins to twice its width.
  Colonne(0).ChaineTypeCol.CreateStd(u"00000000", taLeftJustify, u"");
  int32_t echantillon = 0;
  ASSERT_TRUE(Colonne(0).GetLargeurChaineTypeCol(echantillon));
  ASSERT_GT(echantillon, 2 * Marge());
  EXPECT_EQ(FGrille->BornerLargeurColonne(0, 1), echantillon + 2 * Marge());
  EXPECT_EQ(FGrille->BornerLargeurColonne(0, 10000), 2 * echantillon);
  EXPECT_EQ(FGrille->BornerLargeurColonne(0, echantillon + 2 * Marge() + 1),
            echantillon + 2 * Marge() + 1);

  // No sample: NombreMinChar and NombreMaxChar widths of "0", with the margins.
  Colonne(1).NombreMinChar = 5;
  Colonne(1).NombreMaxChar = 20;
  EXPECT_EQ(FGrille->BornerLargeurColonne(1, 1), 5 * Zero() + 2 * Marge());
  EXPECT_EQ(FGrille->BornerLargeurColonne(1, 10000), 20 * Zero() + 2 * Marge());

  // An action button and a picture in the title: the minimum holds both, each after a gap.
  Colonne(1).NombreMaxChar = 1;
  Colonne(1).DeclarerBtnTitreAction(
      TypeInfoChar::CreateBasic(C_icon_ok, clNone, efsNormal, rNormal), u"", {}, u"");
  TBitmap image;
  image.SetSize(30, 16);
  Colonne(1).SetImage(&image);
  const int32_t ecart = FGrille->ValeurZoomee(3);
  const int32_t extras = ecart + (ecart + Colonne(1).GetBtnTitleAction()->GetWidth()) + (ecart + 30);
  EXPECT_EQ(FGrille->BornerLargeurColonne(1, 1), extras);
  EXPECT_EQ(FGrille->BornerLargeurColonne(1, 10000), extras);
  Colonne(1).SetImage(nullptr);

  // Without a column: 3 to 100 widths of "0".
  EXPECT_EQ(FGrille->BornerLargeurColonne(7, 1), 3 * Zero());
  EXPECT_EQ(FGrille->BornerLargeurColonne(7, 100000), 100 * Zero());
}

TEST_F(LargeursColonnes, TheOptimalWidthIsTheWidestPaintedCellAtEveryDensityAndZoom) {
  struct TCas {
    const char* Nom;
    int32_t XFiche;
    int32_t Zoom;
  };
  const TCas cas[] = {{"96 dpi", 100, 1}, {"144 dpi", 2000, 1}, {"96 dpi zoomed", 100, 3}};
  for (const TCas& unCas : cas) {
    SCOPED_TRACE(unCas.Nom);
    Grille(4, [](int32_t ARang) { return String(static_cast<size_t>(ARang * 3), u'm'); },
           unCas.XFiche);
    FGrille->Zoomer(unCas.Zoom - std::max(FGrille->GetNiveauZoom(), 1));
    ASSERT_EQ(FGrille->GetNiveauZoom(), unCas.Zoom);
    // The widest text plus one margin each side, then the two margins of the result.
    const int32_t attendue = LargeurTexte(String(12, u'm')) + Marge() + 2 * Marge();
    EXPECT_NEAR(FGrille->CalculerLargeurOptimale(0, false), attendue, 1);
    EXPECT_EQ(FGrille->CalculerLargeurOptimale(5, false), 0);
    TearDown();
    SetUp();
  }
}

TEST_F(LargeursColonnes, TheHostAFooterAndTheCurrentWidthHaveTheirSay) {
  // Data wider than the centred title, which would measure from the cell's width.
  Grille(2, [](int32_t) { return String(u"une donnée moyenne"); });
  const int32_t donnees = FGrille->CalculerLargeurOptimale(0, false);
  // A footer cell wider than the data gives its width.
  auto& colonne = static_cast<TColonneFonction&>(Colonne(0));
  colonne.RemplirFixe = [](uint32_t, TypeFixedCellKind AKind, int32_t, TypeInfosCell& AInfo) {
    if (AKind != fckFixedBottomRow) return false;
    AInfo.CreateStd(u"un total bien plus long", taLeftJustify, u"");
    return true;
  };
  FHote.HauteursBas = {20};
  const int32_t pied = FGrille->CalculerLargeurOptimale(0, false);
  EXPECT_GT(pied, donnees);
  EXPECT_NEAR(pied, LargeurTexte(u"un total bien plus long") + 3 * Marge(), 1);

  // The host decides, or refuses and keeps its own width.
  FHote.LargeurImposee = 77;
  EXPECT_EQ(FGrille->CalculerLargeurOptimale(0, false), 77 + 2 * Marge());
  FHote.Refus = true;
  EXPECT_EQ(FGrille->CalculerLargeurOptimale(0, true), 77);
  EXPECT_EQ(FGrille->GetColWidths(0), 60);
  FHote = THoteLargeurs();

  // Applied: the width is set; the same width again only repaints.
  const int32_t largeur = FGrille->CalculerLargeurOptimale(0, true);
  EXPECT_EQ(FGrille->GetColWidths(0), largeur);
  FHote.Appels.clear();
  EXPECT_EQ(FGrille->CalculerLargeurOptimale(0, true), largeur);
  EXPECT_EQ(FGrille->GetColWidths(0), largeur);
}

TEST_F(LargeursColonnes, ADoubleClickFitsEachColumnOfALongList) {
  Grille(1000, [](int32_t ARang) { return Format(u"ligne %d", {ARang * ARang}); });
  FGrille->PeindreListe();
  Capturer(FGrille->GetTrame(), "largeurs-avant.png");
  for (int32_t c = 0; c < FGrille->GetColCount(); ++c) FGrille->AjusterLargeurColonne(c);
  FGrille->StockerAgencement();
  FGrille->PeindreListe();
  Capturer(FGrille->GetTrame(), "largeurs-apres.png");
  // The longest text is the last row's, which is not painted: the capture reads every row.
  EXPECT_NEAR(FGrille->GetColWidths(0), LargeurTexte(u"ligne 1000000") + 3 * Marge(), 1);
}

TEST_F(LargeursColonnes, ABatchOfColumnChangesRunsEachUpdateOnceInOrderAndDoesNotNest) {
  using TOperation = std::function<void(TVeskListe&)>;
  const TOperation largeur = [](TVeskListe& G) { G.SetColWidths(1, 80); };
  const TOperation hauteur = [](TVeskListe& G) { G.SetRowHeights(2, 30); };
  const TOperation colonne = [](TVeskListe& G) { G.AjouterColonne(new TInfoColonne(u"A", 50, u"")); };
  const TOperation debut = [](TVeskListe& G) { G.DebutModifColonnes(); };
  const TOperation fin = [](TVeskListe& G) { G.FinModifColonnes(); };
  struct TCas {
    const char* Nom;
    std::vector<TOperation> Operations;  // inside one batch
    std::vector<int> Attendu;
  };
  const std::vector<TCas> cas = {
      {"empty", {}, {}},
      {"widths twice", {largeur, largeur}, {1}},
      {"heights", {hauteur}, {2}},
      {"columns, heights, widths", {colonne, hauteur, largeur, colonne}, {1, 2, 4}},
      // The inner opening keeps what was recorded; the inner end closes the batch.
      {"nested", {largeur, debut, colonne, fin}, {1, 4}},
      {"closed early", {hauteur, fin, largeur}, {2, 1}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    auto* grille = GrilleSurFiche<TGrilleJournalLot>(100, &FHote);
    grille->Journal.clear();
    grille->DebutModifColonnes();
    for (const TOperation& operation : c.Operations) operation(*grille);
    grille->FinModifColonnes();
    EXPECT_EQ(grille->Journal, c.Attendu);
    EXPECT_FALSE(grille->EnModifColonnes());
    // A second end without a batch runs nothing more.
    grille->FinModifColonnes();
    EXPECT_EQ(grille->Journal, c.Attendu);
  }
}

}  // namespace
