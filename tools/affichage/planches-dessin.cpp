#include "tools/affichage/planches-dessin.h"

#include <vector>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"

namespace {

constexpr int32_t kCellule = 40;
constexpr int32_t kLigne = 22;
constexpr int32_t kColonneNom = 110;

// The canvas font "Arial" at ADpi, in points.
void PoliceAuDPI(TCanvas& ACanvas, int32_t ADpi, int32_t APoints) {
  TFont& police = *ACanvas.GetFont();
  police.SetName(u"Arial");
  police.SetPixelsPerInch(ADpi);
  police.SetSize(APoints);
}

void Fond(TCanvas& ACanvas, TSize ATaille, TColor ACouleur) {
  ACanvas.GetBrush()->SetStyle(bsSolid);
  ACanvas.GetBrush()->SetColor(ACouleur);
  ACanvas.FillRect({0, 0, ATaille.cx, ATaille.cy});
}

}  // namespace

TSize TaillePlancheJeuxCouleurs(int32_t ADpi) {
  return {ValeurSelonDPI(kColonneNom + 4 * kCellule + 4, ADpi),
          ValeurSelonDPI(static_cast<int32_t>(kNombreJeuxCouleurs) * kLigne + 4, ADpi)};
}

TRect CelluleNuance(size_t AJeu, int ANuance, int32_t ADpi) {
  return {ValeurSelonDPI(kColonneNom + ANuance * kCellule, ADpi),
          ValeurSelonDPI(2 + static_cast<int32_t>(AJeu) * kLigne, ADpi),
          ValeurSelonDPI(kColonneNom + (ANuance + 1) * kCellule - 2, ADpi),
          ValeurSelonDPI(2 + static_cast<int32_t>(AJeu + 1) * kLigne - 2, ADpi)};
}

void DessinerPlancheJeuxCouleurs(TCanvas& ACanvas, int32_t ADpi) {
  Fond(ACanvas, TaillePlancheJeuxCouleurs(ADpi), GetCouleurFond());
  InitialiserPoliceDefaut(ACanvas.GetFont());
  PoliceAuDPI(ACanvas, ADpi, 8);
  const std::vector<TJeuxCouleurs> jeux = JeuxCouleursPredefinis();
  for (size_t i = 0; i < jeux.size(); ++i) {
    const TColor nuances[4] = {jeux[i].CouleurClaire, jeux[i].CouleurMoyen, jeux[i].CouleurFoncee,
                               jeux[i].CouleurSombre};
    ACanvas.GetBrush()->SetStyle(bsSolid);
    for (int n = 0; n < 4; ++n) {
      ACanvas.GetBrush()->SetColor(nuances[n]);
      ACanvas.FillRect(CelluleNuance(i, n, ADpi));
    }
    const TRect cellule = CelluleNuance(i, 0, ADpi);
    ACanvas.GetBrush()->SetStyle(bsClear);
    DessinerTexteDansRect(ACanvas,
                          {ValeurSelonDPI(4, ADpi), cellule.Top, cellule.Left - 4, cellule.Bottom},
                          jeux[i].Nom, txaLeft, 0, dtoSingleLine, clNone);
  }
}

TSize TaillePlancheTextes(int32_t ADpi) {
  return {ValeurSelonDPI(260, ADpi), ValeurSelonDPI(190, ADpi)};
}

void DessinerPlancheTextes(TCanvas& ACanvas, int32_t ADpi) {
  const auto v = [ADpi](int32_t AValeur) { return ValeurSelonDPI(AValeur, ADpi); };
  Fond(ACanvas, TaillePlancheTextes(ADpi), 0xC0C0C0);
  PoliceAuDPI(ACanvas, ADpi, 8);
  ACanvas.GetFont()->SetStyle(0);
  ACanvas.GetBrush()->SetStyle(bsClear);
  int32_t y = v(4);
  const auto ligne = [&](StringView ATexte, TypeDrawTextOptions AOptions, int32_t ALargeur) {
    ACanvas.GetFont()->SetColor(clBlack);
    y = DessinerTexteXY(ACanvas, v(4), y, ALargeur, 0, ATexte, txaLeft, 0, AOptions, clNone)
            .Bottom +
        v(4);
  };
  ligne(u"Texte avec halo", dtoSingleLine | dtoHalo, 0);
  ligne(u"Une ellipse à la fin d'un texte trop long", dtoSingleLine, v(150));
  ligne(u"Ellipse_de_mot_trop_long et la suite", dtoSingleLine, v(150));
  ligne(u"Sans préfixe : a&&b &Fichier", dtoSingleLine, 0);
  ligne(u"Avec préfixe : a&&b &Fichier", dtoSingleLine | dtoKeepPrefix, 0);
  ligne(u"Un texte sur plusieurs lignes coupé aux mots", 0, v(120));

  const auto cadre = [&](const TRect& ARect, TColor ACouleur) {
    ACanvas.GetBrush()->SetStyle(bsSolid);
    ACanvas.GetBrush()->SetColor(ACouleur);
    ACanvas.FrameRect(ARect);
    ACanvas.GetBrush()->SetStyle(bsClear);
  };
  TSize taille{v(80), v(24)};
  AjusterPoliceALargeur(ACanvas, taille, u"Réduit à 80 pixels");
  ACanvas.TextOut(v(4), y, u"Réduit à 80 pixels");
  cadre(Bounds(v(4), y, v(80), taille.cy), clRed);
  y += taille.cy + v(4);

  PoliceAuDPI(ACanvas, ADpi, 16);
  int32_t x = v(4);
  for (const char16_t* texte : {u"Ag", u"jQ", u"ÉÀ"}) {
    ACanvas.TextOut(x, y, texte);
    TSize encre;
    TPoint decalage;
    LimitesEncreTexte(ACanvas, texte, encre, decalage);
    cadre(Bounds(x + decalage.X, y + decalage.Y, encre.cx, encre.cy), clBlue);
    x += ACanvas.TextWidth(texte) + v(12);
  }
}

TSize TaillePlancheMarques(int32_t ADpi) {
  return {ValeurSelonDPI(280, ADpi), ValeurSelonDPI(200, ADpi)};
}

void DessinerPlancheMarques(TCanvas& ACanvas, int32_t ADpi) {
  const auto v = [ADpi](int32_t AValeur) { return ValeurSelonDPI(AValeur, ADpi); };
  Fond(ACanvas, TaillePlancheMarques(ADpi), clSilver);
  ACanvas.GetPen()->SetWidth(1);
  int32_t y = v(4);
  bool& sombre = OptionsLibrairies().GestionThemesVCL.ModeSombre;
  const bool sombreAvant = sombre;
  for (const bool theme : {false, true}) {
    sombre = theme;
    for (const bool avecCadre : {true, false}) {
      for (int etat = FBITI_Normal; etat <= FBITI_DownMouseOn; ++etat)
        DessinerCadreEtat(ACanvas, Bounds(v(4) + etat * v(44), y, v(40), v(22)),
                          static_cast<EnumFBITypeImage>(etat), avecCadre, false, clNone, clNone,
                          clNone, clNone);
      y += v(26);
    }
  }
  sombre = sombreAvant;

  // Fills over stripes, away from the origin.
  ACanvas.GetBrush()->SetStyle(bsSolid);
  for (int32_t x = 0; x < v(270); x += v(10)) {
    ACanvas.GetBrush()->SetColor(x / v(10) % 2 ? clWhite : 0x404040);
    ACanvas.FillRect(Bounds(v(4) + x, y, v(10), v(24)));
  }
  RemplirTranslucideSelonEtat(ACanvas, Bounds(v(10), y + v(2), v(70), v(20)), 0);
  RemplirTranslucideSelonEtat(ACanvas, Bounds(v(96), y + v(2), v(70), v(20)), 1);
  RemplirTranslucide(ACanvas, 160, Bounds(v(182), y + v(2), v(70), v(20)), clBlack, 0xE47501);
  y += v(30);

  const TypeEtatControle etats[] = {
      TypeEtatControle::Creer(false, true),      TypeEtatControle::Creer(true, true),
      TypeEtatControle::Creer(true, true, true), TypeEtatControle::Creer(true, true, false, true),
      TypeEtatControle::Creer(true, false),      TypeEtatControle::Creer(false, false)};
  int32_t x = v(4);
  for (const TypeEtatControle& etat : etats) {
    DessinerCaseSimple(ACanvas, x, y, v(13), etat);
    DessinerRadioSimple(ACanvas, x + v(18), y, v(13), etat);
    x += v(40);
  }
  ACanvas.GetPen()->SetWidth(2);
  DessinerCaseSimple(ACanvas, x, y, v(16), TypeEtatControle::Creer(true, true));
  y += v(24);

  x = v(4);
  for (int32_t direction = kDirectionGauche; direction <= kDirectionCoin; ++direction) {
    x = DessinerTriangle(ACanvas, x, y, v(8), direction, 0x4B4B4B, 0x776E6B).Right + v(8);
    if (direction != kDirectionCoin)
      x = DessinerFleche(ACanvas, x, y, v(11), direction, clNone, 0xE47501).Right + v(8);
  }
  y += v(20);

  x = v(4);
  for (int genre = tkSquare; genre <= tkArrow; ++genre)
    x = DrawTick(ACanvas, x, y, v(10), static_cast<TypeTick>(genre), 0x0D5C7A, 0x279FD3).Right +
        v(10);
}
