// The sheet of flat buttons in their six states for each picture kind, face style and caption
// layout, light and dark, at 96 and 144 dpi, against its golden images.

#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

// Cell sizes are in 96 dpi pixels and go through taille before use.
constexpr int kLargeurCellule = 104;
constexpr int kHauteurCellule = 52;
constexpr TypeFlatTextLayout kDispositions[] = {ftlBottom, ftlRight, ftlLeft, ftlCenter};
constexpr TKzFlatBoutonImage::TypeFaceStyle kStyles[] = {
    TKzFlatBoutonImage::fsRect, TKzFlatBoutonImage::fsRoundRect, TKzFlatBoutonImage::fsRounded};

// One row: a picture kind, a face style, and a caption layout or none (-1).
void Image(TKzFlatBoutonImage& ABouton, int AGenre) {
  switch (AGenre) {
    case 0:
      ABouton.SetGlyphes(C_icon_cog, C_icon_ok, clNone, clGreen);
      break;
    case 1:
      ABouton.SetChaineGlyphes(String{C_icon_user, C_icon_cog});
      break;
    case 2:
      ABouton.SetImageRessource(u"EtatsSix");
      break;
    // Kind 3, the last of the four the test goes through.
    default:
      ABouton.SetTroisPoints();
  }
}

// The button in its state: 0 normal, 1 disabled, 2 pressed, 3 down, 4 hovered, 5 down hovered.
void Etat(TKzFlatBoutonImage& ABouton, int AEtat, int32_t AGroupe) {
  // The group is set before SetDown, and each button has its own, so setting one down cannot
  // release another on the sheet.
  if (AEtat == 3 || AEtat == 5) {
    ABouton.GroupIndex = AGroupe;
    ABouton.SetDown(true);
  }
  if (AEtat == 1) ABouton.SetEnabled(false);
  // No button-up follows, so the button stays pressed until it is painted.
  if (AEtat == 2) ABouton.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  if (AEtat == 4 || AEtat == 5) ABouton.Perform(CM_MOUSEENTER);
}

class PlancheBoutonsPlats : public TBoucleFichesEssai {};

TEST_F(PlancheBoutonsPlats, SixEtatsParGenreStyleEtDisposition) {
  for (const int32_t dpi : {96, 144}) {
    for (const bool sombre : {false, true}) {
      // Lives for one pass of the loop: the form is created, painted and destroyed under this
      // theme.
      const TThemeEssai theme(sombre);
      TForm* fiche = nullptr;
      Application()->CreateForm(fiche);
      fiche->SetBounds(dpi == 96 ? 0 : 1920, 0, 100, 100);
      fiche->Show();
      ASSERT_EQ(fiche->GetCurrentPPI(), dpi);
      fiche->SetColor(sombre ? 0x303030 : clWhite);
      const auto taille = [dpi](int32_t AValeur) { return ValeurSelonDPI(AValeur, dpi); };
      int32_t ligne = 0;
      int32_t groupe = 0;
      for (int genre = 0; genre < 4; ++genre) {
        for (const auto style : kStyles) {
          // ligne advances with the layout, across kinds and styles: 4 kinds x 3 styles x 5
          // layouts give 60 rows of six buttons.
          for (int disposition = -1; disposition < 4; ++disposition, ++ligne) {
            for (int etat = 0; etat < 6; ++etat) {
              auto* bouton = CreerComposant<TKzFlatBoutonImage>(fiche);
              bouton->SetParent(fiche);
              bouton->GetFont()->SetHeight(taille(-11));
              bouton->SetLeft(taille(4 + etat * kLargeurCellule));
              bouton->SetTop(taille(4 + ligne * kHauteurCellule));
              if (style != TKzFlatBoutonImage::fsRect) bouton->SetFaceColor(0xF5D9B0);
              bouton->SetFaceStyle(style);
              if (disposition >= 0) {
                bouton->SetCaptionLayout(kDispositions[disposition]);
                const bool dessous = kDispositions[disposition] == ftlBottom;
                bouton->SetCaptionLineCount(dessous ? 2 : 1);
                bouton->SetCaption(dessous ? u"Deux lignes de légende" : u"Légende");
                // Two lines of caption need a fixed size; 96 x 48 still fits the 104 x 52 cell,
                // leaving 8 pixels across and 4 down between neighbours.
                if (dessous) bouton->SetBounds(bouton->GetLeft(), bouton->GetTop(), taille(96),
                                               taille(48));
              }
              Image(*bouton, genre);
              // Applied again after SetTroisPoints, so that the row shows its own face style
              // whatever that call has set.
              if (style != TKzFlatBoutonImage::fsRect && genre == 3) bouton->SetFaceStyle(style);
              // The state comes last, once the look is complete. groupe is raised before use, so
              // the first group is 1 and none is 0.
              Etat(*bouton, etat, ++groupe);
            }
          }
        }
      }
      // The presses of state 2 were never followed by a release, so any mouse capture they took is
      // given up before painting.
      ReleaseCapture();
      // A margin of 4 on each side plus the cells: at 96 dpi, 8 + 6 x 104 = 632 wide and 8 + 60 x
      // 52 = 3128 high.
      const int32_t largeur = taille(8 + 6 * kLargeurCellule);
      const int32_t hauteur = taille(8 + ligne * kHauteurCellule);
      // The form was 100 x 100 until here; its final height is known only once the rows have been
      // counted.
      fiche->SetBounds(fiche->GetLeft(), 0, largeur, hauteur);
      TBitmap image;
      image.SetSize(largeur, hauteur);
      fiche->PaintTo(image.GetCanvas(), 0, 0);
      const std::string nom = std::string("boutons-plats-") + (sombre ? "sombre-" : "clair-") +
                              std::to_string(dpi) + ".png";
      // The comparison gives an empty string on a match, so a failure prints its message. The
      // sheet is saved under the same name as its golden image.
      EXPECT_EQ(ComparerImageReference(Capturer(image, nom), nom, 2), "");
      Detruire(fiche);
    }
  }
}

}  // namespace
