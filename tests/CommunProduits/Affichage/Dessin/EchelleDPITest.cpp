/*
 * Checks how lengths are scaled from one dpi to another, first as plain conversions, then for the
 * current dpi, then for sizes that remember the dpi they were set at. The tests change the dpi by
 * moving a form: a left of 100 puts it on the 96-dpi screen and 2000 on the 144-dpi one. The
 * current dpi needs a main form, while a size follows the form that holds its control.
 */
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

class EchelleDPITest : public TBoucleFichesEssai {
 protected:
  // A form on the 96-dpi screen, shown.
  TForm* Fiche() {
    auto* fiche = CreerComposant<TForm>(Application());
    fiche->SetBounds(100, 100, 300, 200);
    fiche->Show();
    return fiche;
  }
};

// 7 * 120 / 96 is 8.75 and gives 8; -5 * 144 / 96 is -7.5 and gives -7, where rounding down would
// give -8.
TEST_F(EchelleDPITest, ValuesTruncateTowardZero) {
  const struct {
    int32_t Valeur, Dpi, Attendue;
  } cas[] = {{20, 144, 30}, {7, 120, 8}, {-5, 144, -7}, {20, 96, 20}, {3, 72, 2}, {0, 192, 0}};
  for (const auto& [valeur, dpi, attendue] : cas)
    EXPECT_EQ(ValeurSelonDPI(valeur, dpi), attendue) << valeur << " at " << dpi;
}

TEST_F(EchelleDPITest, CurrentDpiIsTheMainFormsElseThePrimaryScreens) {
  // The fallback to the primary screen shows only while no main form exists, so these checks come
  // before CreateForm.
  ASSERT_EQ(Application()->GetMainForm(), nullptr);
  EXPECT_EQ(DPICourant(), 96);
  EXPECT_FALSE(EstHautDPI());
  EXPECT_EQ(HauteurCocheMenu(), GetSystemMetricsForDpi(SM_CYMENUCHECK, 96));
  EXPECT_EQ(LargeurSelonChiffrePolice(50), 50);

  TForm* principale = nullptr;
  Application()->CreateForm(principale);
  principale->SetBounds(2000, 100, 300, 200);
  principale->Show();
  ASSERT_EQ(principale->GetCurrentPPI(), 144);
  EXPECT_EQ(DPICourant(), 144);
  EXPECT_TRUE(EstHautDPI());
  EXPECT_EQ(Valeur20SelonDPI(), 30);
  EXPECT_EQ(ValeurSelonDPICourant(-5), -7);
  EXPECT_EQ(HauteurCocheMenu(), GetSystemMetricsForDpi(SM_CYMENUCHECK, 144));

  TFont police;
  InitialiserPoliceDefaut(&police);
  const int32_t zero144 = TailleTexteAuDPI(&police, u"0", 144).cy;
  EXPECT_EQ(LargeurSelonChiffrePolice(14), zero144);
  EXPECT_EQ(LargeurSelonChiffrePolice(140), 140 * zero144 / 14);
  // The pinned face's "0" is 12 pixels high at 96 dpi; the formula keeps its reference of 14.
  EXPECT_EQ(TailleTexteAuDPI(&police, u"0", 96).cy, 12);
}

TEST_F(EchelleDPITest, SizesFollowTheirControlsDpi) {
  TForm* fiche = Fiche();
  auto* controle = CreerComposant<TWinControl>(fiche);
  controle->SetParent(fiche);

  TypeTailleDPI largeur = TypeTailleDPI::Create(controle);
  EXPECT_EQ(largeur.PPILargeur, 96);
  EXPECT_EQ(largeur.PPIHauteur, 96);
  largeur.SetLargeur(20);
  largeur.SetHauteur(-5);
  fiche->SetLeft(2000);
  ASSERT_EQ(PPIControle(controle), 144);
  EXPECT_EQ(largeur.GetLargeur(), 30);
  EXPECT_EQ(largeur.GetHauteur(), -7);

  TypeTailleDPI aCent44 = TypeTailleDPI::Create(controle);
  aCent44.SetLargeur(30);
  EXPECT_EQ(aCent44.PPILargeur, 144);
  // Back at 96 dpi, 30 * 96 / 144 gives 20, and the first size reads 20 again: reading it at 144
  // dpi left its stored value alone.
  fiche->SetLeft(100);
  EXPECT_EQ(aCent44.GetLargeur(), 20);
  EXPECT_EQ(largeur.GetLargeur(), 20);

  // A size whose dpi is unknown reads as stored, never divided by 0.
  const TypeTailleDPI inconnue{0, 0, 25, 12, controle};
  EXPECT_EQ(inconnue.GetLargeur(), 25);
  EXPECT_EQ(inconnue.GetHauteur(), 12);
  // Without a control, the current dpi.
  EXPECT_EQ(PPIControle(nullptr), DPICourant());
}

}  // namespace
