// Sheets of swatches and texts written to the capture folder, which CI keeps.

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"

namespace {

constexpr int32_t kCellule = 40;
constexpr int32_t kLigne = 22;
constexpr int32_t kColonneNom = 110;

TEST(Planches, SwatchesOfTheSeventeenSets) {
  for (const bool sombre : {false, true}) {
    const TThemeEssai theme(sombre);
    const std::vector<TJeuxCouleurs> jeux = JeuxCouleursPredefinis();
    TBitmap bitmap;
    PreparerBitmap(bitmap, kColonneNom + 4 * kCellule + 4, static_cast<int32_t>(jeux.size()) * kLigne + 4,
                   GetCouleurFond());
    TCanvas& canvas = *bitmap.GetCanvas();
    InitialiserPoliceDefaut(canvas.GetFont());
    canvas.GetBrush()->SetStyle(bsClear);
    for (size_t i = 0; i < jeux.size(); ++i) {
      const int32_t y = 2 + static_cast<int32_t>(i) * kLigne;
      DessinerTexteDansRect(canvas, {4, y, kColonneNom - 4, y + kLigne}, jeux[i].Nom, txaLeft, 0,
                            dtoSingleLine, clNone);
      const TColor nuances[4] = {jeux[i].CouleurClaire, jeux[i].CouleurMoyen, jeux[i].CouleurFoncee,
                                 jeux[i].CouleurSombre};
      for (int n = 0; n < 4; ++n) {
        canvas.GetBrush()->SetStyle(bsSolid);
        canvas.GetBrush()->SetColor(nuances[n]);
        canvas.FillRect(Bounds(kColonneNom + n * kCellule, y, kCellule - 2, kLigne - 2));
      }
      canvas.GetBrush()->SetStyle(bsClear);
    }
    Capturer(bitmap, sombre ? "jeux-couleurs-sombre.png" : "jeux-couleurs-clair.png");
    for (size_t i = 0; i < jeux.size(); ++i) {
      const int32_t y = 2 + static_cast<int32_t>(i) * kLigne + (kLigne - 2) / 2;
      const TColor nuances[4] = {jeux[i].CouleurClaire, jeux[i].CouleurMoyen, jeux[i].CouleurFoncee,
                                 jeux[i].CouleurSombre};
      for (int n = 0; n < 4; ++n)
        EXPECT_EQ(canvas.GetPixel(kColonneNom + n * kCellule + (kCellule - 2) / 2, y), nuances[n])
            << EnUtf8(jeux[i].Nom) << " shade " << n;
    }
  }
}

// Halo, the two ellipses, the prefix, a font shrunk to a width and ink-bound frames, at 96 and
// 144 dpi, for the eye.
TEST(Planches, Texts) {
  for (const int32_t dpi : {96, 144}) {
    const auto d = [dpi](int32_t AValeur) { return AValeur * dpi / 96; };
    TBitmap bitmap;
    PreparerBitmap(bitmap, d(260), d(190), 0xC0C0C0, dpi);
    TCanvas& canvas = *bitmap.GetCanvas();
    canvas.GetBrush()->SetStyle(bsClear);
    int32_t y = d(4);
    const auto ligne = [&](StringView ATexte, TypeDrawTextOptions AOptions, int32_t ALargeur) {
      canvas.GetFont()->SetColor(clBlack);
      const TRect rect =
          DessinerTexteXY(canvas, d(4), y, ALargeur, 0, ATexte, txaLeft, 0, AOptions, clNone);
      y = rect.Bottom + d(4);
    };
    ligne(u"Texte avec halo", dtoSingleLine | dtoHalo, 0);
    ligne(u"Une ellipse à la fin d'un texte trop long", dtoSingleLine, d(150));
    ligne(u"Ellipse_de_mot_trop_long et la suite", dtoSingleLine, d(150));
    ligne(u"Sans préfixe : a&&b &Fichier", dtoSingleLine, 0);
    ligne(u"Avec préfixe : a&&b &Fichier", dtoSingleLine | dtoKeepPrefix, 0);
    ligne(u"Un texte sur plusieurs lignes coupé aux mots", 0, d(120));

    TSize taille{d(80), d(24)};
    AjusterPoliceALargeur(canvas, taille, u"Réduit à 80 pixels");
    canvas.TextOut(d(4), y, u"Réduit à 80 pixels");
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.GetBrush()->SetColor(clRed);
    canvas.FrameRect(Bounds(d(4), y, d(80), taille.cy));
    canvas.GetBrush()->SetStyle(bsClear);
    y += taille.cy + d(4);

    canvas.GetFont()->SetSize(16);
    int32_t x = d(4);
    for (const char16_t* texte : {u"Ag", u"jQ", u"ÉÀ"}) {
      canvas.TextOut(x, y, texte);
      TSize encre;
      TPoint decalage;
      LimitesEncreTexte(canvas, texte, encre, decalage);
      canvas.GetBrush()->SetStyle(bsSolid);
      canvas.GetBrush()->SetColor(clBlue);
      canvas.FrameRect(Bounds(x + decalage.X, y + decalage.Y, encre.cx, encre.cy));
      canvas.GetBrush()->SetStyle(bsClear);
      x += canvas.TextWidth(texte) + d(12);
    }
    Capturer(bitmap, "textes-" + std::to_string(dpi) + ".png");
  }
}

}  // namespace
