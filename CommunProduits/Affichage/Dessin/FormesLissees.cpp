/*
 * Draws smooth shapes through GDI+ with the pen and brush of a GDI canvas, and builds check boxes,
 * radio buttons, switches, labels, chips and shaped characters from them. Small converters turn
 * canvas colours, pens, brushes and rectangles into their GDI+ forms; the GP functions draw with
 * them on a graphics object supplied by the caller, while several larger drawings create their
 * own. Strokes are generally inset by half the pen so that they stay inside the given rectangle.
 * Colours, styles and widths must be set on the canvas before the call, since they are read at
 * drawing time.
 */
#include "CommunProduits/Affichage/Dessin/FormesLissees.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"

namespace {

// Round to nearest, ties to even.
int32_t Arrondir(double AValeur) { return static_cast<int32_t>(std::nearbyint(AValeur)); }

// Nothing clamps the result: a width of 6 reduced by 4 on both sides comes out as -2.
TRect Reduire(const TRect& ARect, int32_t ADx, int32_t ADy) {
  return {ARect.Left + ADx, ARect.Top + ADy, ARect.Right - ADx, ARect.Bottom - ADy};
}

// The device-context state saved for the scope.
class TDCSauve {
 public:
  explicit TDCSauve(TCanvas& ACanvas) : FCanvas(ACanvas), FSauve(SauverDC(ACanvas)) {}
  ~TDCSauve() { RestaurerDC(FCanvas, FSauve); }
  // A copy would restore the same saved state a second time when destroyed.
  TDCSauve(const TDCSauve&) = delete;
  TDCSauve& operator=(const TDCSauve&) = delete;

 private:
  TCanvas& FCanvas;
  int FSauve;
};

// The pixel-offset mode of the graphics for the scope.
class TDecalagePixels {
 public:
  // The old mode is read in the initialiser list, before the body replaces it, so the destructor
  // can put it back on whatever path leaves the scope.
  TDecalagePixels(TGPGraphics& AGraphics, PixelOffsetMode AMode)
      : FGraphics(AGraphics), FAncien(AGraphics.GetPixelOffsetMode()) {
    AGraphics.SetPixelOffsetMode(AMode);
  }
  ~TDecalagePixels() { FGraphics.SetPixelOffsetMode(FAncien); }
  TDecalagePixels(const TDecalagePixels&) = delete;
  TDecalagePixels& operator=(const TDecalagePixels&) = delete;

 private:
  TGPGraphics& FGraphics;
  PixelOffsetMode FAncien;
};

bool PinceauVide(TCanvas& ACanvas) { return ACanvas.GetBrush()->GetStyle() == bsClear; }
bool StyloVide(TCanvas& ACanvas) { return ACanvas.GetPen()->GetStyle() == psClear; }

// The stadium in R: the left half from the top, then the right half from the bottom.
void AjouterPilule(TGPGraphicsPath& AChemin, const TRectGP& R) {
  // GDI+ angles run clockwise from the right, so -90 is the top and a sweep of -180 goes round by
  // the left to the bottom. The arcs are as wide as the pill is high, and the path joins them with
  // straight edges: in a 40 by 20 pill the right arc starts 20 from the left.
  AChemin.AddArc(R.X, R.Y, R.Height, R.Height, -90, -180);
  AChemin.AddArc(R.X + R.Width - R.Height, R.Y, R.Height, R.Height, 90, -180);
  AChemin.CloseFigure();
}

// S is the diameter of the corner arcs, not their radius. The extra 1 on the right and bottom
// keeps the curve on the last pixel inside the exclusive edges: from 0 to 40 with S at 10, the
// right arcs span 29 to 39.
void AjouterRectangleArrondi(TGPGraphicsPath& AChemin, const TRect& ARect, float S) {
  const float l = static_cast<float>(ARect.Left);
  const float t = static_cast<float>(ARect.Top);
  const float r = static_cast<float>(ARect.Right);
  const float b = static_cast<float>(ARect.Bottom);
  AChemin.AddArc(l, t, S, S, 180, 90);
  AChemin.AddArc(r - S - 1, t, S, S, 270, 90);
  AChemin.AddArc(r - S - 1, b - S - 1, S, S, 0, 90);
  AChemin.AddArc(l, b - S - 1, S, S, 90, 90);
  AChemin.CloseFigure();
}

void AjouterLignes(TGPGraphicsPath& AChemin, std::span<const TGPPointF> APoints) {
  // Starting at 1 makes a list of no points or one point add nothing. The path is left open, so a
  // closed outline needs its first point repeated at the end.
  for (size_t i = 1; i < APoints.size(); ++i)
    AChemin.AddLine(APoints[i - 1].X, APoints[i - 1].Y, APoints[i].X, APoints[i].Y);
}

}  // namespace

ARGB CouleurVersARGB(TColor ACouleur, uint8_t AAlpha) {
  // A TColor holds red in its low byte and blue in its third, the reverse of ARGB: 0xE47501
  // becomes red 0x01, green 0x75, blue 0xE4. An alpha of 0 means opaque, so full transparency
  // can't be asked for here.
  const uint32_t rgb = static_cast<uint32_t>(ColorToRGB(ACouleur));
  return MakeColor(AAlpha == 0 ? 255 : AAlpha, rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TGPPen CreerStyloGP(const TPen& APen) {
  TGPPen stylo(CouleurVersARGB(APen.GetColor(), 0), static_cast<float>(APen.GetWidth()));
  switch (APen.GetStyle()) {
    case psDash:
      stylo.SetDashStyle(DashStyleDash);
      break;
    case psDot:
      stylo.SetDashStyle(DashStyleDot);
      break;
    case psDashDot:
      stylo.SetDashStyle(DashStyleDashDot);
      break;
    case psDashDotDot:
      stylo.SetDashStyle(DashStyleDashDotDot);
      break;
    // psClear lands here too and yields a solid pen, so a caller that wants no stroke must test
    // StyloVide first.
    default:
      stylo.SetDashStyle(DashStyleSolid);
      break;
  }
  return stylo;
}

std::unique_ptr<TGPBrush> CreerPinceauGP(TCanvas& ACanvas, int32_t AHachure, uint8_t AAlpha) {
  const ARGB fond = CouleurVersARGB(ACanvas.GetBrush()->GetColor(), AAlpha);
  if (AHachure == kSansHachure) return std::make_unique<TGPSolidBrush>(fond);
  // The hatch lines take the pen colour and are opaque; AAlpha acts only on the background between
  // them.
  return std::make_unique<TGPHatchBrush>(AHachure, CouleurVersARGB(ACanvas.GetPen()->GetColor(), 0),
                                         fond);
}

TCouleursControle CouleursControleEtat(const TypeEtatControle& AEtat) {
  // A disabled control ignores the pressed and hover flags. When it is also indeterminate, its
  // mark takes the same grey as the frame.
  if (!AEtat.Actif)
    return {0xC5C5C5, static_cast<TColor>(AEtat.Indetermine ? 0xC5C5C5 : 0x776E6B), 0xEDEDED};
  const TColor marque = AEtat.Indetermine ? 0x999999 : clBlack;
  // The tests below run by priority: pressed wins over hover, and hover over the darker resting
  // frame of round controls. Only a square control at rest keeps this grey.
  TColor cadre = 0xB0B0B0;
  if (AEtat.Enfonce)
    cadre = clBlack;
  else if (AEtat.Survol)
    cadre = 0xE47501;
  else if (AEtat.Rond)
    cadre = 0x776E6B;
  return {cadre, marque, clWhite};
}

std::unique_ptr<TGPGraphics> CreerGraphicsAntiAlias(TCanvas& ACanvas) {
  auto graphics = std::make_unique<TGPGraphics>(ACanvas.GetHandle());
  graphics->SetSmoothingMode(SmoothingModeAntiAlias8x8);
  graphics->SetCompositingQuality(CompositingQualityHighQuality);
  // With the half offset, whole coordinates fall on pixel edges, so a fill with whole bounds
  // covers whole pixels. Functions that need coordinates on pixel centres switch the mode for
  // their own scope.
  graphics->SetPixelOffsetMode(PixelOffsetModeHalf);
  return graphics;
}

TRectGP RectGPInterieur(TCanvas& ACanvas, const TRect& ARect) {
  const int32_t largeur = ACanvas.GetPen()->GetWidth();
  // Half the pen width rounded up: 1 for widths 1 and 2, and 2 for width 3. A stroke is centred on
  // its path, so this inset keeps its outer half inside ARect.
  const int32_t i = largeur / 2 + largeur % 2;
  return RectVersGP(Reduire(ARect, i, i));
}

TRectGP RectVersGP(const TRect& ARect) {
  return {static_cast<float>(ARect.Left), static_cast<float>(ARect.Top),
          static_cast<float>(ARect.Width()), static_cast<float>(ARect.Height())};
}

TRect RectGPVersRect(const TRectGP& ARect) {
  // Position and size are truncated separately, so the right edge derives from the two truncated
  // values: X 10.6 with width 5.6 gives 10 to 15, not 16.
  const auto x = static_cast<int32_t>(ARect.X);
  const auto y = static_cast<int32_t>(ARect.Y);
  return Bounds(x, y, static_cast<int32_t>(ARect.Width), static_cast<int32_t>(ARect.Height));
}

std::vector<TGPPointF> PointsVersGP(std::span<const TPoint> APoints) {
  std::vector<TGPPointF> points;
  points.reserve(APoints.size());
  for (const TPoint& point : APoints)
    points.push_back({static_cast<float>(point.X), static_cast<float>(point.Y)});
  return points;
}

int SauverDC(TCanvas& ACanvas) { return SaveDC(ACanvas.GetHandle()); }

void RestaurerDC(TCanvas& ACanvas, int ASauve) {
  // SaveDC returns 0 when it fails, and there is then no state to go back to.
  if (ASauve != 0) RestoreDC(ACanvas.GetHandle(), ASauve);
}

void GPPolyligne(TGPGraphics& AGraphics, TCanvas& ACanvas, std::span<const TPoint> APoints) {
  const TDCSauve sauve(ACanvas);
  TGPGraphicsPath chemin;
  // The outline is not closed here; the vertex lists built further down repeat their first point
  // so that the last side is drawn.
  AjouterLignes(chemin, PointsVersGP(APoints));
  AGraphics.DrawPath(CreerStyloGP(*ACanvas.GetPen()), chemin);
}

void GPRemplirPolygone(TGPGraphics& AGraphics, TCanvas& ACanvas, std::span<const TPoint> APoints,
                       uint8_t AAlpha, int32_t AHachure) {
  // The clear style must be tested here, because CreerPinceauGP reads only the brush colour and
  // would fill anyway.
  if (PinceauVide(ACanvas)) return;
  const TDCSauve sauve(ACanvas);
  AGraphics.FillPolygon(*CreerPinceauGP(ACanvas, AHachure, AAlpha), PointsVersGP(APoints));
}

void GPRemplirSecteur(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, float ADebut,
                      float ABalayage, uint8_t AAlpha, int32_t AHachure) {
  if (PinceauVide(ACanvas)) return;
  const TDCSauve sauve(ACanvas);
  // Fills take the full rectangle while the outline functions inset it, so an outline drawn
  // afterwards covers the edge of the fill.
  const TRectGP r = RectVersGP(ARect);
  AGraphics.FillPie(*CreerPinceauGP(ACanvas, AHachure, AAlpha), r.X, r.Y, r.Width, r.Height, ADebut,
                    ABalayage);
}

void GPArc(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, float ADebut,
           float ABalayage) {
  const TDCSauve sauve(ACanvas);
  const TRectGP r = RectGPInterieur(ACanvas, ARect);
  AGraphics.DrawArc(CreerStyloGP(*ACanvas.GetPen()), r.X, r.Y, r.Width, r.Height, ADebut,
                    ABalayage);
}

void GPSecteur(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, float ADebut,
               float ABalayage) {
  const TDCSauve sauve(ACanvas);
  const TRectGP r = RectGPInterieur(ACanvas, ARect);
  TGPGraphicsPath chemin;
  // AddPie includes the two radii as well as the curve, whereas GPArc strokes the curve alone.
  chemin.AddPie(r.X, r.Y, r.Width, r.Height, ADebut, ABalayage);
  AGraphics.DrawPath(CreerStyloGP(*ACanvas.GetPen()), chemin);
}

void GPRemplirEllipse(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha,
                      int32_t AHachure) {
  if (PinceauVide(ACanvas)) return;
  const TDCSauve sauve(ACanvas);
  const TRectGP r = RectVersGP(ARect);
  AGraphics.FillEllipse(*CreerPinceauGP(ACanvas, AHachure, AAlpha), r.X, r.Y, r.Width, r.Height);
}

void GPEllipse(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect) {
  const TDCSauve sauve(ACanvas);
  const TRectGP r = RectGPInterieur(ACanvas, ARect);
  AGraphics.DrawEllipse(CreerStyloGP(*ACanvas.GetPen()), r.X, r.Y, r.Width, r.Height);
}

void GPLigne(TGPGraphics& AGraphics, TCanvas& ACanvas, TPoint AP1, TPoint AP2) {
  const TDCSauve sauve(ACanvas);
  // The default mode puts whole coordinates on pixel centres. Under the half offset a one-pixel
  // horizontal line at y 10 would straddle rows 9 and 10 and look blurred.
  const TDecalagePixels decalage(AGraphics, PixelOffsetModeDefault);
  AGraphics.DrawLine(CreerStyloGP(*ACanvas.GetPen()), static_cast<float>(AP1.X),
                     static_cast<float>(AP1.Y), static_cast<float>(AP2.X),
                     static_cast<float>(AP2.Y));
}

void GPRectangle(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha,
                 int32_t AHachure) {
  const TDCSauve sauve(ACanvas);
  const TDecalagePixels decalage(AGraphics, PixelOffsetModeDefault);
  // The fill comes first, so that the frame stays visible on top. Either part is skipped when its
  // tool is clear, which lets a caller ask for the fill or the frame alone.
  if (!PinceauVide(ACanvas)) {
    const TRectGP r = RectVersGP(ARect);
    AGraphics.FillRectangle(*CreerPinceauGP(ACanvas, AHachure, AAlpha), r.X, r.Y, r.Width,
                            r.Height);
  }
  if (!StyloVide(ACanvas)) {
    const TRectGP r = RectGPInterieur(ACanvas, ARect);
    AGraphics.DrawRectangle(CreerStyloGP(*ACanvas.GetPen()), r.X, r.Y, r.Width, r.Height);
  }
}

void DessinerPilule(TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha) {
  const bool remplir = !PinceauVide(ACanvas);
  const bool contour = !StyloVide(ACanvas);
  if (!remplir && !contour) return;
  const TDCSauve sauve(ACanvas);
  const auto graphics = CreerGraphicsAntiAlias(ACanvas);
  TGPGraphicsPath chemin;
  // One path serves both the fill and the stroke, so the fill is inset by the pen width even when
  // the pen is clear. A fill and an outline drawn in two calls with the same pen width therefore
  // line up.
  AjouterPilule(chemin, RectGPInterieur(ACanvas, ARect));
  if (remplir) graphics->FillPath(*CreerPinceauGP(ACanvas, kSansHachure, AAlpha), chemin);
  if (contour) graphics->DrawPath(CreerStyloGP(*ACanvas.GetPen()), chemin);
}

void DessinerCoinsArrondis(TCanvas& ACanvas, const TRect& ARect, int32_t ACote, int32_t ATailleArc,
                           uint8_t AAlpha) {
  const TDCSauve sauve(ACanvas);
  const auto graphics = CreerGraphicsAntiAlias(ACanvas);
  const float s = static_cast<float>(ValeurSelonDPICourant(ATailleArc));
  const float l = static_cast<float>(ARect.Left);
  const float t = static_cast<float>(ARect.Top);
  const float r = static_cast<float>(ARect.Right);
  const float b = static_cast<float>(ARect.Bottom);
  TGPGraphicsPath chemin;
  // ACote names the side whose two corners are rounded: 0 top, 1 right, 2 bottom, 3 left. Each
  // case runs clockwise and relies on the path joining one piece to the next with a straight line;
  // the order of the pieces matters, since swapping them would make the outline cross itself.
  // Another value draws nothing.
  switch (ACote) {
    case 0:
      chemin.AddArc(l, t, s, s, 180, 90);
      chemin.AddArc(r - s - 1, t, s, s, 270, 90);
      chemin.AddLine(r - 1, b, l, b);
      break;
    case 1:
      chemin.AddArc(r - s - 1, t, s, s, 270, 90);
      chemin.AddArc(r - s - 1, b - s - 1, s, s, 0, 90);
      chemin.AddLine(l, b, l, t);
      break;
    case 2:
      chemin.AddArc(r - s - 1, b - s - 1, s, s, 0, 90);
      chemin.AddArc(l, b - s - 1, s, s, 90, 90);
      chemin.AddLine(l, t, r - 1, t);
      break;
    case 3:
      chemin.AddArc(l, t, s, s, 180, 90);
      chemin.AddLine(r - 1, t, r - 1, b);
      chemin.AddArc(l, b - s - 1, s, s, 90, 90);
      break;
    default:
      return;
  }
  chemin.CloseFigure();
  graphics->FillPath(TGPSolidBrush(CouleurVersARGB(ACanvas.GetBrush()->GetColor(), AAlpha)),
                     chemin);
}

void DessinerRectangleArrondi(TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha,
                              int32_t ATailleArc) {
  const TDCSauve sauve(ACanvas);
  const auto graphics = CreerGraphicsAntiAlias(ACanvas);
  const float s = static_cast<float>(ValeurSelonDPICourant(ATailleArc));
  if (!PinceauVide(ACanvas)) {
    TGPGraphicsPath chemin;
    AjouterRectangleArrondi(chemin, ARect, s);
    graphics->FillPath(TGPSolidBrush(CouleurVersARGB(ACanvas.GetBrush()->GetColor(), AAlpha)),
                       chemin);
  }
  if (StyloVide(ACanvas)) return;
  // The thickness is built from nested one-pixel outlines, so the border grows inward and the
  // outer edge stays on ARect. A width of 3 draws outlines inset by 0, 1 and 2 pixels, all with
  // the same corner size; a width of 0 still draws one.
  const TGPPen stylo(CouleurVersARGB(ACanvas.GetPen()->GetColor(), 0), 1);
  TRect rect = ARect;
  for (int32_t i = 0; i < std::max(1, ACanvas.GetPen()->GetWidth()); ++i) {
    if (i > 0) rect = Reduire(Reduire(rect, 1, 0), 0, 1);
    TGPGraphicsPath chemin;
    AjouterRectangleArrondi(chemin, rect, s);
    graphics->DrawPath(stylo, chemin);
  }
}

void DessinerCaseACocher(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect,
                         TypeEtatControle AEtat) {
  AEtat.Rond = false;
  const TCouleursControle couleurs = CouleursControleEtat(AEtat);
  TRect s = ARect;
  // The box is a square of ARect's height at its left edge; the given width is ignored.
  s.Right = s.Left + s.Height();
  const int32_t cote = s.Height();
  TPen& stylo = *ACanvas.GetPen();
  TBrush& pinceau = *ACanvas.GetBrush();
  const TColor couleurStylo = stylo.GetColor();
  const TColor couleurPinceau = pinceau.GetColor();
  pinceau.SetColor(couleurs.Remplissage);
  stylo.SetColor(couleurs.Cadre);
  ACanvas.Rectangle(s);
  // The stroke thickness and the margin grow with the box but never go below 2 pixels: a side of
  // 20 gives 2 and 4, a side of 30 gives 3 and 6.
  const int32_t t1 = std::max(2, Arrondir(0.1 * cote));
  const int32_t t2 = std::max(2, Arrondir(0.19 * cote));
  if (AEtat.Indetermine) {
    s = Reduire(s, t1, t1);
    s.Right -= 1;
    s.Bottom -= 1;
    // With a clear pen GPRectangle leaves out the frame, yet the hatch still takes its line colour
    // from this pen. The indeterminate hatch has priority over the tick.
    stylo.SetStyle(psClear);
    GPRectangle(AGraphics, ACanvas, s, 0, HatchStyleDarkUpwardDiagonal);
    stylo.SetStyle(psSolid);
  } else if (AEtat.Coche) {
    // Left end, low corner and top right end of the tick: for a box of 20 at the origin they are
    // (4, 10), (8, 15) and (16, 4).
    const TPoint points[] = {{s.Left + t2, s.Bottom - cote / 2},
                             {s.Left + cote * 2 / 5, s.Bottom - t2 - 1},
                             {s.Right - t2, s.Top + t2}};
    const TDCSauve sauve(ACanvas);
    TGPGraphicsPath chemin;
    AjouterLignes(chemin, PointsVersGP(points));
    AGraphics.DrawPath(TGPPen(CouleurVersARGB(couleurs.Marque, 0), static_cast<float>(t1)), chemin);
  }
  pinceau.SetColor(couleurPinceau);
  stylo.SetColor(couleurStylo);
}

void DessinerBoutonRadio(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect,
                         TypeEtatControle AEtat) {
  AEtat.Rond = true;
  const TCouleursControle couleurs = CouleursControleEtat(AEtat);
  // The ring is a tenth of the width, so 20 gives 2. It must be set before RectGPInterieur, which
  // reads the pen width to find the inset.
  ACanvas.GetPen()->SetWidth(Arrondir(0.1 * ARect.Width()));
  ACanvas.GetPen()->SetColor(couleurs.Cadre);
  const TDCSauve sauve(ACanvas);
  const TRectGP plein = RectVersGP(ARect);
  AGraphics.FillEllipse(TGPSolidBrush(CouleurVersARGB(couleurs.Remplissage, 0)), plein.X, plein.Y,
                        plein.Width, plein.Height);
  const TRectGP r = RectGPInterieur(ACanvas, ARect);
  AGraphics.DrawEllipse(CreerStyloGP(*ACanvas.GetPen()), r.X, r.Y, r.Width, r.Height);
  if (!AEtat.Coche) return;
  // The margin around the dot is at least 2 pixels: for a width of 20 it is 4, which leaves a dot
  // of 12.
  const int32_t t2 = std::max(2, Arrondir(0.19 * ARect.Width()));
  const TRectGP marque = RectVersGP(Reduire(ARect, t2, t2));
  AGraphics.FillEllipse(TGPSolidBrush(CouleurVersARGB(couleurs.Marque, 0)), marque.X, marque.Y,
                        marque.Width, marque.Height);
}

void DessinerInterrupteur(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect,
                          TypeEtatControle AEtat, int32_t ALargeurStylo) {
  AEtat.Rond = true;
  const TCouleursControle couleurs = CouleursControleEtat(AEtat);
  const TDCSauve sauve(ACanvas);
  const TRectGP r = RectGPInterieur(ACanvas, ARect);
  TGPGraphicsPath piste;
  AjouterPilule(piste, r);
  AGraphics.FillPath(TGPSolidBrush(CouleurVersARGB(couleurs.Remplissage, 0)), piste);
  AGraphics.DrawPath(TGPPen(CouleurVersARGB(couleurs.Cadre, 0),
                            static_cast<float>(ValeurSelonDPICourant(ALargeurStylo))),
                     piste);
  const auto d = static_cast<int32_t>(r.Height);
  // The knob is two thirds of the inner height and g is the gap around it. With d at 20, k is 13
  // and g is 3: off, the knob starts 3 from the left; on, it starts 17 before the right edge and
  // ends 4 before it.
  const int32_t k = 2 * d / 3;
  const int32_t g = (d - k) / 2;
  const float x =
      AEtat.Coche ? r.X + r.Width - static_cast<float>(d - g) : r.X + static_cast<float>(g);
  AGraphics.FillEllipse(TGPSolidBrush(CouleurVersARGB(couleurs.Marque, 0)), x,
                        r.Y + static_cast<float>(g), static_cast<float>(k), static_cast<float>(k));
}

TRect DessinerEtiquetteFleche(TGPGraphics& AGraphics, TCanvas& ACanvas, TPoint APoint,
                              int32_t ALargeurMax, StringView ATexte, int32_t ACote,
                              TColor ARemplissage, TColor ACadre) {
  const TSize e = ACanvas.TextExtent(ATexte);
  const int32_t h = RendreImpair(static_cast<int32_t>(1.2 * e.cy), true);
  const int32_t r = h - 1;
  // The text width plus room for the point and the round end: a height of 19 and a text of 50 give
  // 86. A maximum of 0 or less sets no limit.
  int32_t w = 2 * h + e.cx - 2;
  if (ALargeurMax > 0) w = std::min(w, ALargeurMax);
  // APoint is the pointed end of the label: the left end for side 0, the right end otherwise, with
  // the label centred on it vertically.
  const TRect rect = Bounds(ACote == 0 ? APoint.X : APoint.X - w, APoint.Y - h / 2, w, h);
  const TRectGP g = RectGPInterieur(ACanvas, rect);
  const float rf = static_cast<float>(r);
  const float demi = static_cast<float>(r / 2);
  TGPGraphicsPath chemin;
  if (ACote == 0) {
    // With a one-pixel pen g is inset by 1, so g.Y - 1 is the label's top and an arc of diameter h
    // - 1 ends exactly at g.Y + g.Height, where the slanted line meets it. Changing one of these
    // offsets alone would leave a step in the outline.
    chemin.AddLine(g.X + demi, g.Y - 1, g.X, g.Y + demi);
    chemin.AddLine(g.X, g.Y + demi, g.X + demi, g.Y + g.Height);
    chemin.AddArc(g.X + g.Width - rf, g.Y - 1, rf, rf, 90, -180);
  } else {
    chemin.AddArc(g.X, g.Y - 1, rf, rf, -90, -180);
    chemin.AddLine(g.X + g.Width - demi, g.Y + g.Height, g.X + g.Width, g.Y + demi);
    chemin.AddLine(g.X + g.Width, g.Y + demi, g.X + g.Width - demi, g.Y - 1);
  }
  chemin.CloseFigure();
  {
    const TDCSauve sauve(ACanvas);
    AGraphics.FillPath(TGPSolidBrush(CouleurVersARGB(ARemplissage, 0)), chemin);
    AGraphics.DrawPath(TGPPen(CouleurVersARGB(ACadre, 0), 1), chemin);
  }
  // The caller gets the inset rectangle, not the full label: with a one-pixel pen, 86 by 19 comes
  // back as 84 by 17.
  const TRect resultat = RectGPVersRect(g);
  TBrush& pinceau = *ACanvas.GetBrush();
  const TColor couleurPinceau = pinceau.GetColor();
  pinceau.SetStyle(bsClear);
  DessinerTexteCentreVerticalement(ACanvas, OffsetRect(resultat, 0, -1), ATexte, taCenter,
                                   dtoSingleLine, clNone);
  pinceau.SetColor(couleurPinceau);
  // The brush colour comes back but its style stays bsClear, so a caller that fills next must set
  // the style again.
  pinceau.SetStyle(bsClear);
  return resultat;
}

void DessinerChip(TGPGraphics& /*AGraphics: the pill makes its own*/, TCanvas& ACanvas,
                  const TRect& ARect, StringView ATexte, TKzPngImage* AImage,
                  int32_t ADisposition) {
  if (ADisposition != 0 && ADisposition != 1) return;
  TPen& stylo = *ACanvas.GetPen();
  TBrush& pinceau = *ACanvas.GetBrush();
  const TPenStyle styleStylo = stylo.GetStyle();
  const TBrushStyle stylePinceau = pinceau.GetStyle();
  // A clear pen makes this first pill a plain fill; the outline is added at the end, over the text
  // and image.
  stylo.SetStyle(psClear);
  pinceau.SetStyle(bsSolid);
  DessinerPilule(ACanvas, ARect, 0);
  // Half the height is cut from both ends to keep the content out of the round caps: a chip of 100
  // by 24 leaves 12 to 88.
  TRect texte = Reduire(ARect, ARect.Height() / 2, 0);
  pinceau.SetStyle(bsClear);
  if (AImage != nullptr) {
    const int32_t marge = ValeurSelonDPICourant(2);
    TRect image;
    const TAlignment cote = ADisposition == 0 ? taLeftJustify : taRightJustify;
    // When the image can't be placed, the text keeps the whole width. Otherwise the text gives up
    // the image's side plus a gap of 3 scaled pixels.
    if (AjusterRectImage(Reduire(texte, 0, marge), AImage, cote, taVerticalCenter, image)) {
      if (ADisposition == 0)
        texte.Left = image.Right + ValeurSelonDPICourant(3);
      else
        texte.Right = image.Left - ValeurSelonDPICourant(3);
      // The fitted rectangle only fixes the horizontal place; its height is widened to the whole
      // band between the margins before drawing.
      image.Top = texte.Top + marge;
      image.Bottom = texte.Bottom - marge;
      DessinerPngDansRect(ACanvas, image, AImage, taLeftJustify, taVerticalCenter);
    }
  }
  DessinerTexteCentreVerticalement(ACanvas, texte, ATexte, taCenter, dtoSingleLine, clNone);
  // The brush was cleared for the text, so this second pill only strokes. Any visible pen style is
  // drawn as a solid line.
  if (styleStylo != psClear) {
    stylo.SetStyle(psSolid);
    DessinerPilule(ACanvas, ARect, 0);
  }
  stylo.SetStyle(styleStylo);
  pinceau.SetStyle(stylePinceau);
}

void DessinerTroisPoints(TCanvas& ACanvas, const TRect& ARect, int32_t ATaillePoint,
                         TColor ACouleur) {
  // The gap is a third of a dot, at least 1 pixel. Dots of 6 in a width of 40 take 18 plus two
  // gaps of 2, so the row starts 9 from the left.
  const int32_t ecart = std::max(1, ATaillePoint / 3);
  TRect point = Bounds(ARect.Left, ARect.Top + (ARect.Height() - ATaillePoint) / 2, ATaillePoint,
                       ATaillePoint);
  point = OffsetRect(point, (ARect.Width() - 3 * ATaillePoint - 2 * ecart) / 2, 0);
  TypeOutilsCanevas outils;
  SauverOutils(ACanvas, outils);
  ACanvas.GetBrush()->SetStyle(bsSolid);
  ACanvas.GetBrush()->SetColor(ACouleur == clNone ? GetCouleurTexte(true) : ACouleur);
  const auto graphics = CreerGraphicsAntiAlias(ACanvas);
  for (int i = 0; i < 3; ++i) {
    GPRemplirEllipse(*graphics, ACanvas, point, 0, kSansHachure);
    point = OffsetRect(point, ATaillePoint + ecart, 0);
  }
  RestaurerOutils(ACanvas, outils);
}

void DessinerCerclePlus(TGPGraphics& AGraphics, TCanvas& ACanvas, TColor ACouleur,
                        const TRect& ARect) {
  // The drawing is a square on the smaller side, kept at ARect's top left and not centred in it.
  const int32_t s = RendrePair(std::min(ARect.Width(), ARect.Height()), false);
  const TRect carre = Bounds(ARect.Left, ARect.Top, s, s);
  const int32_t c = ValeurSelonDPICourant(1);
  TPen& stylo = *ACanvas.GetPen();
  stylo.SetColor(ACouleur);
  stylo.SetWidth(c);
  GPEllipse(AGraphics, ACanvas, carre);
  stylo.SetWidth(1);
  ACanvas.GetBrush()->SetColor(ACouleur);
  // The plus stays three pen widths away from the square's edge. Both bars share the thickness t
  // and are centred on the inner square, so they cross in its middle.
  const TRect i = Reduire(carre, 3 * c, 3 * c);
  const int32_t t = RendrePair(c, true);
  const int32_t y = i.Top + (i.Height() - t) / 2;
  const int32_t x = i.Left + (i.Width() - t) / 2;
  ACanvas.FillRect({i.Left, y, i.Right, y + t});
  ACanvas.FillRect({x, i.Top, x + t, i.Bottom});
}

std::vector<TPoint> PointsPolygoneRegulier(const TRect& ARect, int32_t AN, double AAngleDebut) {
  std::vector<TPoint> points;
  if (AN <= 0) return points;
  // The radius and both centre offsets come from the width alone, so ARect should be square. As y
  // grows downward, angles turn clockwise.
  const int32_t demi = ARect.Width() / 2;
  for (int32_t i = 0; i < AN; ++i) {
    const double a = AAngleDebut + i * 2 * std::numbers::pi / AN;
    points.push_back({ARect.Left + demi + Arrondir(demi * std::cos(a)),
                      ARect.Top + demi + Arrondir(demi * std::sin(a))});
  }
  // The first vertex is repeated to close the outline, giving AN + 1 points. Four sides from angle
  // 0 in a square of 20 at the origin give (20, 10), (10, 20), (0, 10), (10, 0), (20, 10).
  points.push_back(points.front());
  return points;
}

namespace {

// A snapshot of the canvas tools taken on construction. It has no destructor to put them back:
// Restaurer must be called.
struct TOutilsForme {
  int32_t HauteurPolice;
  String NomPolice;
  TFontStyles StylePolice;
  TColor CouleurPolice;
  TBrushStyle StylePinceau;
  TColor CouleurPinceau;
  TColor CouleurStylo;

  explicit TOutilsForme(TCanvas& ACanvas)
      : HauteurPolice(ACanvas.GetFont()->GetHeight()),
        NomPolice(ACanvas.GetFont()->GetName()),
        StylePolice(ACanvas.GetFont()->GetStyle()),
        CouleurPolice(ACanvas.GetFont()->GetColor()),
        StylePinceau(ACanvas.GetBrush()->GetStyle()),
        CouleurPinceau(ACanvas.GetBrush()->GetColor()),
        CouleurStylo(ACanvas.GetPen()->GetColor()) {}

  void Restaurer(TCanvas& ACanvas) const {
    TFont& police = *ACanvas.GetFont();
    police.SetColor(CouleurPolice);
    ACanvas.GetPen()->SetColor(CouleurStylo);
    ACanvas.GetBrush()->SetColor(CouleurPinceau);
    ACanvas.GetBrush()->SetStyle(StylePinceau);
    police.SetHeight(HauteurPolice);
    police.SetName(NomPolice);
    police.SetStyle(StylePolice);
    // The width is not part of the snapshot: the pen leaves with a width of 1 whatever it had
    // before.
    ACanvas.GetPen()->SetWidth(1);
  }
};

std::vector<TPoint> SommetsForme(TypeCharShape AForme, const TRect& S) {
  switch (AForme) {
    case csTriangle: {
      const int32_t milieu = (S.Left + S.Right) / 2;
      return {{milieu, S.Top}, {S.Right, S.Bottom}, {S.Left, S.Bottom}, {milieu, S.Top}};
    }
    case csFicheT: {
      // The stem is inset by a fifth of the height on both sides and the bar takes a quarter of
      // it: in a square of 20 the stem runs from 4 to 16 and the bar is 5 high.
      const int32_t x1 = S.Left + S.Height() / 5;
      const int32_t x2 = S.Right - S.Height() / 5;
      const int32_t ym = S.Top + S.Height() / 4;
      return {{S.Left, S.Top}, {S.Right, S.Top}, {S.Right, ym}, {x2, ym},        {x2, S.Bottom},
              {x1, S.Bottom},  {x1, ym},         {S.Left, ym},  {S.Left, S.Top}, {S.Right, S.Top}};
    }
    case csLosange:
      return PointsPolygoneRegulier(S, 4, 0);
    case csPentagon:
      // Starting at -18 degrees with steps of 72 puts the last vertex at 270, so the pentagon
      // points up.
      return PointsPolygoneRegulier(S, 5, -std::numbers::pi / 10);
    case csHexagon:
      return PointsPolygoneRegulier(S, 6, 0);
    case csOctogon:
      // Starting at 22.5 degrees puts flat sides at the top, bottom, left and right instead of
      // corners.
      return PointsPolygoneRegulier(S, 8, std::numbers::pi / 8);
    default:
      return {};
  }
}

// The outline and fill of the shape in S with the canvas tools; false draws nothing.
bool TracerForme(TCanvas& ACanvas, TypeCharShape AForme, TRect S, TypePerimetre APerimetre,
                 bool AAntiAlias) {
  const int32_t p = ACanvas.GetPen()->GetWidth() / 2;
  switch (AForme) {
    case csRect:
    case csFixedRect:
    case csRoundRect: {
      // With a thick outline the rectangle is moved by half the pen, not shrunk; the polygons
      // below are shrunk instead.
      if (APerimetre == pEpais) S = OffsetRect(S, p, p);
      if (AForme != csRoundRect) {
        ACanvas.Rectangle(S);
      } else if (AAntiAlias) {
        DessinerRectangleArrondi(ACanvas, S, 0, 10);
      } else {
        // The corner is capped at a quarter of the shorter side. At 96 dpi a side of 24 gives 6
        // instead of 10, and a shape that small also falls back to a one-pixel pen.
        const int32_t petit = std::min(S.Width(), S.Height()) / 4;
        const int32_t coin = std::min(ValeurSelonDPICourant(10), petit);
        if (petit < ValeurSelonDPICourant(10)) ACanvas.GetPen()->SetWidth(1);
        ACanvas.RoundRect(S.Left, S.Top, S.Right, S.Bottom, coin, coin);
      }
      return true;
    }
    case csCircle:
      if (AAntiAlias) {
        const auto graphics = CreerGraphicsAntiAlias(ACanvas);
        GPRemplirEllipse(*graphics, ACanvas, S, 0, kSansHachure);
        // Without an outline the smooth version skips the stroke. The plain canvas call always
        // strokes, and relies on the caller having given the pen the fill colour.
        if (APerimetre != pSans) GPEllipse(*graphics, ACanvas, S);
      } else {
        ACanvas.Ellipse(S.Left, S.Top, S.Right, S.Bottom);
      }
      return true;
    case csTriangle:
    case csFicheT:
    case csLosange:
    case csPentagon:
    case csHexagon:
    case csOctogon: {
      if (APerimetre == pEpais) S = Reduire(S, p, p);
      const std::vector<TPoint> sommets = SommetsForme(AForme, S);
      if (AAntiAlias) {
        const auto graphics = CreerGraphicsAntiAlias(ACanvas);
        GPRemplirPolygone(*graphics, ACanvas, sommets, 0, kSansHachure);
        if (APerimetre != pSans) GPPolyligne(*graphics, ACanvas, sommets);
      } else {
        ACanvas.Polygon(sommets);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

TypeResultatForme DessinerFormeCaractere(TCanvas& ACanvas, TypeCharShape AForme, const TRect& ARect,
                                         const TCtrlColors& ACouleurs, StringView ATexte,
                                         TypePerimetre APerimetre, bool AMesureSeule,
                                         bool AAntiAlias) {
  const TOutilsForme outils(ACanvas);
  TFont& police = *ACanvas.GetFont();
  // Bold goes on before any measuring, because it changes the text width on which the sizes below
  // depend.
  police.SetStyle(police.GetStyle() | fsBold);
  TRect s = ARect;
  const bool reduite = AForme == csLosange || AForme == csTriangle;
  // A diamond or triangle has less room for text, so its font takes two thirds of the height
  // instead of three quarters: 16 against 18 for a height of 24.
  police.SetHeight(Arrondir((reduite ? 2.0 / 3 : 3.0 / 4) * s.Height()));
  const int32_t m = ValeurSelonDPI(2, police.GetPixelsPerInch());
  int32_t tw = ACanvas.TextWidth(ATexte);
  const bool rectangle = AForme == csRect || AForme == csRoundRect;
  // A text without width is never scaled: it would divide by zero.
  if ((AForme == csFixedRect || (ATexte.size() >= 2 && !rectangle)) && tw > 0 &&
      s.Width() - 2 * m < tw) {
    // Shrinks the font in proportion to the room: a height of 18, a text of 30 and a width of 24
    // with margins of 2 give 18 * 20 / 30 = 12.
    police.SetHeight(
        static_cast<int32_t>(static_cast<double>(police.GetHeight()) * (s.Width() - 2 * m) / tw));
    tw = ACanvas.TextWidth(ATexte);
  }
  if (police.GetHeight() < 11) police.SetName(u"Small Fonts");
  StringView texte = ATexte;
  // Characters are dropped from the end until the rest fits, but one always stays, even if too
  // wide. Plain and rounded rectangles reach this without having been scaled.
  while (texte.size() >= 2 && ARect.Width() - 2 * m < tw) {
    texte.remove_suffix(1);
    tw = ACanvas.TextWidth(texte);
  }
  TSize encre;
  TPoint decalage;
  // From here the text is measured by its ink, not its cell, so that centring follows what is
  // visible.
  LimitesEncreTexte(ACanvas, texte, encre, decalage);
  tw = encre.cx;
  const int32_t th = encre.cy;

  TPen& stylo = *ACanvas.GetPen();
  stylo.SetWidth(APerimetre == pEpais ? 2 : 1);
  ACanvas.GetBrush()->SetColor(ACouleurs.FClientColor);
  // Without a perimeter the pen takes the fill colour, so calls that always stroke show no border.
  stylo.SetColor(APerimetre == pSans ? ACouleurs.FClientColor : ACouleurs.FBorderColor);
  police.SetColor(ACouleurs.FFontColor);
  TypeResultatForme resultat;
  resultat.CouleurStylo = stylo.GetColor();
  resultat.CouleurRemplissage = ACouleurs.FClientColor;

  // A rectangle follows its text but is never narrower than it is high: margins of 2 and an ink
  // width of 30 give 38 for a height of 24.
  if (rectangle) s.Right = s.Left + std::max(4 * m + tw, s.Height());
  if (AForme == csCircle) s.Bottom = s.Top + s.Width();
  // Subtracting the ink's offset turns the wanted ink position into the cell position that TextOut
  // expects. In a width of 24, ink of 9 with an offset of 1 gives 7 - 1 = 6, and the parity test
  // below moves it to 7, since the odd pixel can't be split.
  int32_t x = s.Left + (s.Width() - tw) / 2 - decalage.X;
  int32_t y = s.Top + (s.Height() - th) / 2 - decalage.Y;
  if (EstPair(s.Width()) != EstPair(tw)) ++x;
  if (EstPair(s.Height()) != EstPair(th)) ++y;
  resultat.RectTexte = {x, y, x + tw, y + th};
  resultat.RectForme = s;
  if (!AMesureSeule) {
    // The result reports the full computed shape, recorded just above; only the drawing is limited
    // to ARect.
    s.Right = s.Left + std::min(s.Width(), ARect.Width());
    s.Bottom = s.Top + std::min(s.Height(), ARect.Height());
    // The triangle is widest at its base, so its text sits at the bottom instead of the middle.
    if (AForme == csTriangle) y = s.Bottom - police.GetHeight();
    // The shape goes first because its fill would cover the text. An unknown shape draws neither,
    // and the clear brush keeps the text from painting a background over the fill.
    if (TracerForme(ACanvas, AForme, s, APerimetre, AAntiAlias)) {
      ACanvas.GetBrush()->SetStyle(bsClear);
      ACanvas.TextOut(x, y, texte);
    }
  }
  // Measuring alone also changes the font, pen and brush, so both paths must end here; an early
  // return added above would leave them changed.
  outils.Restaurer(ACanvas);
  return resultat;
}
