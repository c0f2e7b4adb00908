/*
 * Measures, lays out and paints a two-state switch with optional labels, and finds the label under
 * a point for hints. MesurerTexte caches the label sizes in regular and bold, so GetPreferredWidth
 * and Paint can work out either state without measuring again. Paint also stores the two label
 * rectangles that GetHintAt tests, so hints reflect the last painting.
 */
#include "CommunProduits/Affichage/Controles/InterrupteurDessine.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"

void TDrawToggleSwitch::SetActif(bool AValeur) {
  FActif = AValeur;
  Redraw();
}

void TDrawToggleSwitch::SetTextes(StringView AGauche, StringView ADroite) {
  FTexteGauche = String(AGauche);
  FTexteDroite = String(ADroite);
  MesurerTexte();
}

// Both weights are measured because a toggle swaps which label is bold. The font's style is put
// back at the end; without a current canvas the earlier sizes stay.
void TDrawToggleSwitch::MesurerTexte() {
  TCanvas* canvas = GetCanvasCourant();
  if (!canvas) return;
  TFont& police = *canvas->GetFont();
  const TFontStyles style = police.GetStyle();
  police.SetStyle(0);
  FTailleGauche = canvas->TextExtent(FTexteGauche);
  FTailleDroite = canvas->TextExtent(FTexteDroite);
  police.SetStyle(fsBold);
  FTailleGaucheGras = canvas->TextExtent(FTexteGauche);
  FTailleDroiteGras = canvas->TextExtent(FTexteDroite);
  police.SetStyle(style);
}

int32_t TDrawToggleSwitch::GetHeight() { return LargeurSelonChiffrePolice(Zoom(14)); }

int32_t TDrawToggleSwitch::GetPreferredWidth() {
  PreparerCanvas();
  const int32_t h = GetHeight();
  // The switch takes twice its height, and each non-empty label adds its width in its current
  // weight plus half the height. With h = 18, a left label of 30 and a right one of 40: 36 + 39 +
  // 49 = 124.
  int32_t largeur = 2 * h;
  if (!FTexteGauche.empty())
    largeur += (FActif ? FTailleGauche : FTailleGaucheGras).cx + h / 2;
  if (!FTexteDroite.empty())
    largeur += (FActif ? FTailleDroiteGras : FTailleDroite).cx + h / 2;
  return largeur;
}

String TDrawToggleSwitch::GetHintAt(int32_t AX, int32_t AY) {
  if (!FHint.empty()) return FHint;
  if (PtInRect(FRectGauche, {AX, AY})) return TexteInfoBulle({}, FTexteGauche, FRectGauche);
  if (PtInRect(FRectDroite, {AX, AY})) return TexteInfoBulle({}, FTexteDroite, FRectDroite);
  return {};
}

void TDrawToggleSwitch::Paint() {
  TCanvas* canvas = GetCanvasCourant();
  if (!canvas) return;
  const int32_t h = GetHeight();
  const int32_t w = GetWidth();
  const TPoint position = GetPosition();
  const bool chaud = (FEtat & kEtatChaud) != 0;
  const bool libelles = !chaud || FCouleurs.FBackgroundColor != 0;
  TRect rect = Bounds(position.X, position.Y, h, h);
  TypeEtatControle etat = TypeEtatControle::Creer(FActif, FEnabled, chaud);
  TFont& police = *canvas->GetFont();
  const auto dessinerLibelle = [&](const TRect& ARect, StringView ATexte) {
    if (libelles && !IsRectEmpty(ARect))
      DessinerTexteCentreVerticalement(*canvas, ARect, ATexte, taLeftJustify,
                                       dtoSingleLine | dtoNoEllipsis, clNone);
  };
  if (!FTexteGauche.empty()) {
    PreparerCanvas();
    canvas->GetBrush()->SetStyle(bsClear);
    int32_t largeur, place;
    if (!FTexteDroite.empty()) {
      // Room is reserved for the bold width whatever the state, so the switch does not move when
      // toggled. From x = 0 with w = 100, h = 18 and a left label 30 wide, 34 in bold: the label
      // spans 4 to 38, the switch 44 to 80, the right label 86 to 100.
      rect.Left += FTailleGaucheGras.cx - FTailleGauche.cx;
      largeur = FTailleGaucheGras.cx;
      place = position.X + w - rect.Left;
    } else {
      largeur = FTailleGauche.cx;
      place = w;
    }
    FRectGauche = {rect.Left, rect.Top, rect.Left + std::min(place, largeur), rect.Bottom};
    police.SetStyle(FActif ? 0 : fsBold);
    dessinerLibelle(FRectGauche, FTexteGauche);
    rect.Left += largeur + h / 3;
  } else {
    FRectGauche = {rect.Left, rect.Top, rect.Left, rect.Bottom};
  }
  rect.Right = rect.Left + 2 * h;
  FRectDroite = {};
  // A switch that would overrun the width is not drawn; the right rectangle has just been emptied,
  // so it gives no hint.
  if (rect.Right > position.X + w) return;
  const auto graphics = CreerGraphicsAntiAlias(*canvas);
  DessinerInterrupteur(*graphics, *canvas, rect, etat, Zoom(1));
  if (FTexteDroite.empty()) return;
  rect.Right += h / 3;
  FRectDroite = {rect.Right, rect.Top, position.X + w, rect.Bottom};
  if (IsRectEmpty(FRectDroite)) return;
  if (!FTexteGauche.empty()) {
    PreparerCanvas();
    police.SetStyle(FActif ? fsBold : 0);
  }
  police.SetColor(GetCouleurTexteEffective(FEnabled));
  canvas->GetBrush()->SetStyle(bsClear);
  dessinerLibelle(FRectDroite, FTexteDroite);
}
