/*
 * Draws a ring of sectors that fills with the progress, a glyph in its middle and an estimate of
 * the time left. SetProgression stores the values and repaints when the step since the last
 * repaint is large enough; Dessiner then works from the stored values. The estimate is computed at
 * drawing time from the current tick, so a repaint from another cause refreshes it too.
 */
#include "CommunProduits/Affichage/Controles/Sablier.h"

#include <cmath>

#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/Horloge.h"

namespace {

constexpr double kPasRedessin = 1.0 / 90;

}  // namespace

THourglass::THourglass(TCleComposant ACle, TComponent* AOwner)
    : TKzDoubleBufferedCtrl(ACle, AOwner) {
  InitialiserPolice(GetFont(), fsBold, 7, PaletteNeutre[8]);
}

void THourglass::SetProgression(int64_t ADebut, int32_t AMin, int32_t AMax, int32_t APosition) {
  FDebut = ADebut;
  FMin = AMin;
  FMax = AMax;
  FPosition = APosition;
  AssurerPret();
  if (FMax <= FMin || !GetVisible()) return;
  // FDernierePosition is a double, which makes this a real division. Over a range of 900, a move
  // of 10 is exactly the threshold and is skipped, while 11 repaints. A move backwards is negative
  // and never repaints here, so RemettreAZero must come before a new run.
  if ((FPosition - FDernierePosition) / (FMax - FMin) <= kPasRedessin) return;
  FDernierePosition = FPosition;
  Repaint();
}

String TexteTempsRestant(int64_t ADebut, int64_t AMaintenant, int32_t AMin, int32_t AMax,
                         int32_t APosition) {
  // These tests also keep the divisor below above zero.
  if (APosition <= AMin || AMax <= AMin) return {};
  const double ecoule = std::max<int64_t>(0, AMaintenant - ADebut) / 1000.0;
  // With 10 s elapsed and position 25 in 0 to 100, 10 * 75 / 25 gives 30, shown as 31: the
  // fraction is cut and one second added, so the text still reads 1 at the maximum.
  const double restant = ecoule * (AMax - APosition) / (APosition - AMin);
  return Format(u"%ds restante(s)", {static_cast<int64_t>(std::trunc(restant)) + 1});
}

void THourglass::Dessiner(int32_t, int32_t AHeight) {
  TCanvas& canvas = *GetCanvasDessin();
  // The drawing is a square on the height; the width is ignored.
  const int32_t s = AHeight;
  PreparerCrayon();
  DessinerCadre({0, 0, s, s}, GetCouleurTrait());
  const TRect disque{4, 4, s - 4, s - 4};
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(PaletteNeutre[2]);
  canvas.GetPen()->SetColor(PaletteNeutre[2]);
  DessinerEllipse(disque, false);
  const int32_t marge = s / 7;
  const TRect interieur{disque.Left + marge, disque.Top + marge, disque.Right - marge,
                        disque.Bottom - marge};
  if (FMax > FMin) {
    const double angle = double(FPosition - FMin) * 360 / (FMax - FMin);
    canvas.GetBrush()->SetColor(PaletteNeutre[5]);
    canvas.GetPen()->SetColor(PaletteNeutre[5]);
    // Each sector covers 8 degrees of a 10-degree step, leaving a gap of 2. Half done gives 180
    // degrees, hence 18 sectors; the slightest progress already shows one.
    for (int32_t k = 0; k * 10 < angle; ++k)
      DessinerCamembert(disque, {}, {}, static_cast<float>(270 + k * 10), 8, false);
    canvas.GetBrush()->SetColor(PaletteNeutre[2]);
    canvas.GetPen()->SetColor(PaletteNeutre[2]);
    // Covers the middle of the sectors with the disc's colour, which leaves a ring.
    DessinerEllipse(interieur, false);
  }
  const int32_t hauteurCar = canvas.TextHeight(u"0");
  const TRect cadreGlyphe{s / 3, s / 3, s - s / 3, s - s / 3};
  TypeInfoChar glyphe =
      TypeInfoChar::CreateBasic(C_icon_qov_permanence, clWhite, efsNormal, rGrand);
  glyphe.DetourageColor = PaletteNeutre[6];
  glyphe.DetourageForce = true;
  // Moves the glyph's frame so that its top lies one text height below the top of the inner disc.
  const int32_t decalage = interieur.Top + hauteurCar - cadreGlyphe.Top;
  const TRect dessine = DessinerPicto(
      canvas, {cadreGlyphe.Left, cadreGlyphe.Top + decalage, cadreGlyphe.Right, cadreGlyphe.Bottom + decalage},
      glyphe, taCenter, taAlignTop, clNone);
  const String reste = TexteTempsRestant(FDebut, Horloge().Tick(), FMin, FMax, FPosition);
  if (reste.empty()) return;
  canvas.GetBrush()->SetStyle(bsClear);
  const TRect ligne{0, dessine.Bottom, s, dessine.Bottom + hauteurCar * 3 / 2};
  DessinerTexteAvecHalo(canvas, ligne, reste, FormatDrawText(txaCenter, dtoSingleLine), dtoHalo,
                        PaletteNeutre[0]);
}
