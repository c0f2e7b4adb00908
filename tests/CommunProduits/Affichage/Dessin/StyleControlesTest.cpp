/*
 * Checks what the skin gives to forms and input controls: colour, style elements, font, size and
 * parent background. The forms belong to the real Application object of the test loop, and
 * messages are pumped where a window might change late. Flags that the code must clear are set
 * beforehand, so that finding them cleared proves something.
 */
#include "CommunProduits/Affichage/Dessin/StyleControles.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

using StyleControlesTest = TBoucleFichesEssai;

TEST_F(StyleControlesTest, NewFormsTakeTheSkinsColourStyleAndFont) {
  for (const bool sombre : {false, true}) {
    const TThemeEssai theme(sombre);
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    EXPECT_EQ(fiche->GetColor(), sombre ? clBlack : 0xF8F8F8);
    EXPECT_EQ(fiche->GetStyleElements(), seBorder);
    // An 8-point font at 96 pixels per inch: 8 * 96 / 72 = 10.67, rounded to 11. The minus sign
    // means the height of the em, not of the cell.
    EXPECT_EQ(fiche->GetFont()->GetHeight(), -11);
    EXPECT_EQ(fiche->GetFont()->GetPixelsPerInch(), 96);
    EXPECT_EQ(fiche->GetFont()->GetName(), u"Arial");
    EXPECT_EQ(fiche->GetFont()->GetColor(), sombre ? clWhite : clWindowText);
    EXPECT_EQ(fiche->GetCurrentPPI(), 96);
    Detruire(fiche);
  }
}

TEST_F(StyleControlesTest, StylingAShownFormRecreatesNoWindow) {
  TForm* fiche = CreerComposant<TForm>(Application());
  fiche->SetBounds(50, 50, 200, 100);
  fiche->ControlStyle |= csParentBackground;
  fiche->Show();
  // A recreated window would get a new handle. The messages are processed before comparing, so
  // that a recreation put off until then would show too.
  const HWND fenetre = fiche->GetHandle();
  AppliquerCouleurEtStyleSkin(fiche);
  Application()->ProcessMessages();
  EXPECT_EQ(fiche->GetHandle(), fenetre);
  EXPECT_FALSE(fiche->GetParentBackground());
  EXPECT_EQ(fiche->GetStyleElements(), seBorder);
  AppliquerCouleurEtStyleSkin(nullptr);
}

TEST_F(StyleControlesTest, PreparedControlsKeepTheirPosition) {
  TForm* fiche = CreerComposant<TForm>(Application());
  auto* saisie = CreerComposant<TWinControl>(fiche);
  saisie->SetParent(fiche);
  saisie->SetBounds(7, 9, 100, 50);
  saisie->ControlStyle |= csParentBackground;
  PreparerControleSaisie(saisie);
  // Bounds takes a width and a height, so the control goes from 100 x 50 to 69 x 22 while its
  // corner stays at (7, 9).
  EXPECT_EQ(saisie->GetBoundsRect(), Bounds(7, 9, 69, 22));
  EXPECT_EQ(saisie->GetStyleElements(), seClient | seBorder);
  EXPECT_FALSE(saisie->GetParentBackground());

  PreparerControleSansDoubleBuffer(saisie, kStyleElementsAucun);
  EXPECT_EQ(saisie->GetBoundsRect(), Bounds(7, 9, 60, 20));
  EXPECT_EQ(saisie->GetStyleElements(), kStyleElementsAucun);
  // The null calls have no expectation to meet: they pass by returning.
  PreparerControleSaisie(nullptr);
  PreparerControleSansDoubleBuffer(nullptr, seBorder);
  InitialiserStyleControle(nullptr, seBorder);
}

}  // namespace
