// The dotted level lines read at chosen pixels of the grid's window, each against the same frame
// without lines: they start at the ancestor's children in a tree at its top, at the view's top in
// a tree scrolled deep into a branch; ShowLines off draws none, LockButtons no deploy button.
#include <gtest/gtest.h>

#include <QImage>

#include "tests/Support/Affichage/Selection/KzTreeviewListeEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

class KzTreeviewListeLignes : public TKzTreeviewListeEssai {
 protected:
  // A with A1 and A2 (rows 0 to 2), B with B1 to B30 (rows 3 to 33), C (row 34); all deployed.
  void SetUp() override {
    FA = Ajouter(0, u"A");
    Ajouter(FA, u"A1");
    Ajouter(FA, u"A2");
    FB = Ajouter(0, u"B");
    for (int32_t i = 1; i <= 30; ++i) Ajouter(FB, DepuisLatin1("B" + std::to_string(i)));
    Ajouter(0, u"C");
    FArbre->DeployerNoeud(FA, false);
    FArbre->DeployerNoeud(FB, false);
    Agencer();
  }
  // The x of level ANiveau's line: the centre of that level's deploy button.
  int32_t X(int32_t ANiveau) {
    const TypeInfoCumul cumul =
        TypeInfoCumul::CreateLevel(false, ANiveau, ANiveau + 1, dcLigneCustom);
    return Grille().IndentationCumul(cumul, true) + Grille().LargeurFlecheCumul(false) / 2;
  }
  int32_t Milieu(int32_t ARow) {
    const TRect rect = Grille().CellRect(0, ARow);
    return (rect.Top + rect.Bottom) / 2;
  }
  // A grey dot at AY or AY + 1: the dots are every second pixel.
  static bool Pointille(const QImage& AImage, int32_t AX, int32_t AY) {
    for (const int32_t y : {AY, AY + 1})
      if ((AImage.pixel(AX, y) & 0xFFFFFF) == 0x808080u) return true;
    return false;
  }
  // The frames with and without lines.
  std::pair<QImage, QImage> Images() {
    FArbre->SetShowLines(true);
    QImage avec = Image();
    FArbre->SetShowLines(false);
    QImage sans = Image();
    FArbre->SetShowLines(true);
    return {avec, sans};
  }

  uint32_t FA = 0;
  uint32_t FB = 0;
};

TEST_F(KzTreeviewListeLignes, AtTheTopTheChildrensLineStartsBelowTheirParent) {
  const auto [avec, sans] = Images();
  avec.save(QString::fromStdString((DossierCaptures() / "arbre-lignes-haut.png").string()));
  EXPECT_TRUE(Pointille(avec, X(2), Milieu(1))) << "A's children";
  EXPECT_TRUE(Pointille(avec, X(2), Milieu(4))) << "B's children";
  EXPECT_TRUE(Pointille(avec, X(1), Milieu(1))) << "the top level";
  EXPECT_FALSE(Pointille(sans, X(2), Milieu(1)));
  // Over A's own row the column of its children's line is the row as painted without lines.
  const TRect ligneA = Grille().CellRect(0, 0);
  for (int32_t y = ligneA.Top; y < ligneA.Bottom - 2; ++y)
    EXPECT_EQ(avec.pixel(X(2), y), sans.pixel(X(2), y)) << y;
}

TEST_F(KzTreeviewListeLignes, ScrolledDeepIntoABranchTheAncestorsLinesStartAtTheViewsTop) {
  FArbre->SetPremiereLigneVisible(12);
  Agencer();
  ASSERT_EQ(Grille().GetTopRow(), 12);
  const auto [avec, sans] = Images();
  avec.save(QString::fromStdString((DossierCaptures() / "arbre-lignes-defile.png").string()));
  const int32_t haut = Grille().CellRect(0, 12).Top;
  EXPECT_TRUE(Pointille(avec, X(2), haut)) << "B's children from the top";
  EXPECT_TRUE(Pointille(avec, X(1), haut)) << "the top level from the top";
  EXPECT_FALSE(Pointille(sans, X(2), haut));
  EXPECT_FALSE(Pointille(sans, X(1), haut));
}

TEST_F(KzTreeviewListeLignes, ShowLinesOffDrawsNoLineAndLockButtonsNoDeployButton) {
  FArbre->SetShowLines(false);
  const QImage sansLignes = Image();
  for (int32_t ligne = 0; ligne < 10; ++ligne)
    for (const int32_t niveau : {1, 2})
      EXPECT_FALSE(Pointille(sansLignes, X(niveau), Milieu(ligne))) << ligne << " " << niveau;
  // A's arrow: its box differs from the row's background until the buttons are locked.
  const TypeInfoCumul cumul = TypeInfoCumul::CreateLevel(true, 1, 2, dcLigneCustom);
  const TRect fleche{Grille().IndentationCumul(cumul, true), Grille().CellRect(0, 0).Top,
                     Grille().GetIndentationCumul(cumul), Grille().CellRect(0, 0).Bottom};
  const auto uniforme = [&fleche](const QImage& AImage) {
    for (int32_t y = fleche.Top; y < fleche.Bottom; ++y)
      for (int32_t x = fleche.Left; x < fleche.Right; ++x)
        if (AImage.pixel(x, y) != AImage.pixel(fleche.Left, fleche.Top)) return false;
    return true;
  };
  EXPECT_FALSE(uniforme(sansLignes));
  FArbre->SetLockButtons(true);
  const QImage verrouillee = Image();
  EXPECT_TRUE(uniforme(verrouillee));
  verrouillee.save(QString::fromStdString((DossierCaptures() / "arbre-sans-boutons.png").string()));
  FArbre->SetShowLines(true);
  TypeInfoCumul infos;
  ASSERT_TRUE(FArbre->GetInfoCumul(FA, infos));
  EXPECT_FALSE(infos.EstDeployable()) << "no deploy button on any node";
}

}  // namespace
