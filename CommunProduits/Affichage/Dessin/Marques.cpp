/*
 * Draws control marks in two steps: colours are picked from a state or from the caller and set on
 * the pen and brush, then a shape is drawn with those tools. DessinerFormeOutil and
 * CouleursCaseEtat leave the tools changed, so the radio, check box and tick routines hold a
 * TOutilsSauves around them, while DessinerCadreEtat and RemplirTranslucide leave their colours
 * behind. Colour numbers run blue, green, red from the high byte, so 0x0000FF is red.
 */
#include "CommunProduits/Affichage/Dessin/Marques.h"

#include <algorithm>
#include <vector>

#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"

namespace {

// The tools saved at construction, given back at destruction.
class TOutilsSauves {
 public:
  // Has to be built before the first tool change, and the canvas it refers to must outlive it.
  explicit TOutilsSauves(TCanvas& ACanvas) : FCanvas(ACanvas) { SauverOutils(ACanvas, FOutils); }
  ~TOutilsSauves() { RestaurerOutils(FCanvas, FOutils); }
  TOutilsSauves(const TOutilsSauves&) = delete;
  TOutilsSauves& operator=(const TOutilsSauves&) = delete;

 private:
  TCanvas& FCanvas;
  TypeOutilsCanevas FOutils;
};

// clNone leaves that tool's present colour. The pen becomes solid in either case; brush style and
// pen width stay as they are.
void AppliquerCouleurs(TCanvas& ACanvas, TColor ACouleurStylo, TColor ACouleurPinceau) {
  if (ACouleurStylo != clNone) ACanvas.GetPen()->SetColor(ACouleurStylo);
  if (ACouleurPinceau != clNone) ACanvas.GetBrush()->SetColor(ACouleurPinceau);
  ACanvas.GetPen()->SetStyle(psSolid);
}

// APoints must hold at least one point, as the first seeds the bounds. Right and Bottom are the
// largest coordinates themselves: (0, 3), (4, 0) and (9, 5) give (0, 0, 9, 5).
TRect Enveloppe(const std::vector<TPoint>& APoints) {
  TRect rect{APoints[0].X, APoints[0].Y, APoints[0].X, APoints[0].Y};
  for (const TPoint& p : APoints)
    rect = {std::min(rect.Left, p.X), std::min(rect.Top, p.Y), std::max(rect.Right, p.X),
            std::max(rect.Bottom, p.Y)};
  return rect;
}

}  // namespace

// Pen width and font are not saved, so a routine that changes them leaves them changed even under
// a TOutilsSauves.
void SauverOutils(TCanvas& ACanvas, TypeOutilsCanevas& AOutils) {
  AOutils = {ACanvas.GetPen()->GetColor(), ACanvas.GetBrush()->GetColor(),
             ACanvas.GetBrush()->GetStyle(), ACanvas.GetPen()->GetStyle()};
}

void RestaurerOutils(TCanvas& ACanvas, const TypeOutilsCanevas& AOutils) {
  ACanvas.GetPen()->SetColor(AOutils.CouleurStylo);
  ACanvas.GetBrush()->SetColor(AOutils.CouleurPinceau);
  ACanvas.GetBrush()->SetStyle(AOutils.StylePinceau);
  ACanvas.GetPen()->SetStyle(AOutils.StyleStylo);
}

TColor GetCouleurFondEtat(EnumFBITypeImage AEtat) {
  switch (AEtat) {
    case FBITI_Normal:
      return 0xF8F8F8;
    case FBITI_Disabled:
      return 0xEDEDED;
    case FBITI_Click:
    case FBITI_Down:
      return 0x776E6B;
    case FBITI_MouseOn:
      return EstModeSombre() ? 0x776E6B : 0xE2E2E2;
    case FBITI_DownMouseOn:
      return 0x4B4B4B;
  }
  return 0xF8F8F8;
}

// The ninth point repeats the first to close the outline. For (0, 0, 10, 10) the top side runs
// from (2, 0) to (7, 0) and the right side from (9, 2) to (9, 7), the last pixel column.
std::array<TPoint, 9> PointsCadreChanfreine(const TRect& ARect) {
  const int32_t l = ARect.Left, t = ARect.Top, r = ARect.Right, b = ARect.Bottom;
  return {{{l + 2, t},
           {r - 3, t},
           {r - 1, t + 2},
           {r - 1, b - 3},
           {r - 3, b - 1},
           {l + 2, b - 1},
           {l, b - 3},
           {l, t + 2},
           {l + 2, t}}};
}

// AFace must be the face finally painted, so callers settle the brush colour first.
void RendreTexteLisible(TFont& APolice, TColor AFace, EnumFBITypeImage AEtat) {
  // The state colours alone put white text on the light pressed faces and the theme's light text
  // on the dark theme's resting face. Chosen colours that still read (a green or red glyph) are
  // kept, and disabled text stays faint, though not invisible.
  constexpr double kContrasteMinimal = 2.0;
  if (RapportDeContraste(APolice.GetColor(), AFace) >= kContrasteMinimal) return;
  APolice.SetColor(AEtat == FBITI_Disabled ? GetCouleurIcone(false)
                                           : GetCouleurTexteContrastee(AFace));
}

// Works in layers, later ones winning: the state's face and text, the caller's face for the normal
// and disabled states, the frame's theme colours, the caller's pen, and last the contrast check on
// the text.
void DessinerCadreEtat(TCanvas& ACanvas, const TRect& ARect, EnumFBITypeImage AEtat,
                       bool AAvecCadre, bool AGarderCouleursEnfoncees, TColor ACouleurPinceau,
                       TColor ACouleurTexte, TColor ACouleurTexteEnfonce, TColor ACouleurStylo) {
  if (ACouleurTexteEnfonce == clNone) ACouleurTexteEnfonce = clWhite;
  if (ACouleurTexte == clNone) ACouleurTexte = GetCouleurIcone(true);
  TBrush& pinceau = *ACanvas.GetBrush();
  TPen& stylo = *ACanvas.GetPen();
  TFont& police = *ACanvas.GetFont();
  pinceau.SetColor(GetCouleurFondEtat(AEtat));
  switch (AEtat) {
    case FBITI_Normal:
      police.SetColor(ACouleurTexte);
      if (ACouleurPinceau != clNone) pinceau.SetColor(ACouleurPinceau);
      break;
    case FBITI_Disabled:
      police.SetColor(GetCouleurIcone(false));
      if (ACouleurPinceau != clNone) pinceau.SetColor(ACouleurPinceau);
      break;
    case FBITI_Click:
    case FBITI_Down:
    case FBITI_DownMouseOn:
      police.SetColor(ACouleurTexteEnfonce);
      break;
    case FBITI_MouseOn:
      police.SetColor(ACouleurTexte);
      break;
  }
  if (!AAvecCadre) {
    RendreTexteLisible(police, pinceau.GetColor(), AEtat);
    ACanvas.FillRect(ARect);
    return;
  }
  // The light theme sets the brush again below, so the caller's colour has to be put forward
  // again; without one, a normal button goes from 0xF8F8F8 to 0xEDEDED once framed.
  const auto donne = [&](TColor ADefaut) {
    return ACouleurPinceau != clNone ? ACouleurPinceau : ADefaut;
  };
  if (EstModeSombre()) {
    if (AEtat == FBITI_Click || AEtat == FBITI_Down)
      stylo.SetColor(0xF8F8F8);
    else if (AEtat == FBITI_MouseOn || AEtat == FBITI_DownMouseOn)
      stylo.SetColor(0xE2E2E2);
    else
      stylo.SetColor(GetCouleurTrait());
  } else {
    switch (AEtat) {
      case FBITI_Disabled:
        stylo.SetColor(0xDCDBD9);
        pinceau.SetColor(donne(0xF6F6F6));
        break;
      case FBITI_Click:
      case FBITI_Down:
        // With AGarderCouleursEnfoncees the face stays 0x776E6B and the pen keeps the colour it
        // came with, unless ACouleurStylo replaces it. FBITI_DownMouseOn takes the hover colours
        // whatever this flag says.
        if (!AGarderCouleursEnfoncees) {
          stylo.SetColor(GetCouleurNoire());
          pinceau.SetColor(0xC5C5C5);
        }
        break;
      case FBITI_MouseOn:
      case FBITI_DownMouseOn:
        stylo.SetColor(0x4B4B4B);
        pinceau.SetColor(0xE2E2E2);
        break;
      default:
        stylo.SetColor(0x776E6B);
        pinceau.SetColor(donne(0xEDEDED));
        break;
    }
  }
  if (ACouleurStylo != clNone) stylo.SetColor(ACouleurStylo);
  // Waits until here because the branches above can still change the brush; earlier, the text
  // would be judged against a face that is not painted.
  RendreTexteLisible(police, pinceau.GetColor(), AEtat);
  DessinerCadreChanfreine(ACanvas, ARect);
}

// The rectangles stand in for the polygon with a solid pen of at most one pixel in copy mode and a
// solid brush. With a path open the polygon is used, so that its points enter the path.
void DessinerCadreChanfreine(TCanvas& ACanvas, const TRect& ARect) {
  const TPen& stylo = *ACanvas.GetPen();
  const TBrush& pinceau = *ACanvas.GetBrush();
  // A button's face at each repaint: the pixels the polygon gives, in rectangles, with two
  // painters instead of a polygon's fill and its outline pixel by pixel.
  if (stylo.GetStyle() != psSolid || stylo.GetWidth() > 1 || stylo.GetMode() != pmCopy ||
      pinceau.GetStyle() != bsSolid || ARect.Width() < 6 || ARect.Height() < 6 ||
      ACanvas.CheminOuvert()) {
    const std::array<TPoint, 9> points = PointsCadreChanfreine(ARect);
    ACanvas.Polygon(points);
    return;
  }
  const int32_t l = ARect.Left, t = ARect.Top, r = ARect.Right, b = ARect.Bottom;
  // Three bands that stop short of the outline, so no pixel is painted twice. For (0, 0, 10, 10)
  // they cover x 2 to 7 on row 1, x 1 to 8 on rows 2 to 7 and x 2 to 7 on row 8; the chamfer
  // pixels are then (1, 1), (8, 1), (1, 8) and (8, 8).
  const std::array<TRect, 3> face{
      {{l + 2, t + 1, r - 2, t + 2}, {l + 1, t + 2, r - 1, b - 2}, {l + 2, b - 2, r - 2, b - 1}}};
  ACanvas.RemplirRectangles(face, pinceau.GetColor());
  // The four sides, then the middle pixel of each chamfer.
  const std::array<TRect, 8> contour{{{l + 2, t, r - 2, t + 1},
                                      {l + 2, b - 1, r - 2, b},
                                      {l, t + 2, l + 1, b - 2},
                                      {r - 1, t + 2, r, b - 2},
                                      {l + 1, t + 1, l + 2, t + 2},
                                      {r - 2, t + 1, r - 1, t + 2},
                                      {l + 1, b - 2, l + 2, b - 1},
                                      {r - 2, b - 2, r - 1, b - 1}}};
  ACanvas.RemplirRectangles(contour, stylo.GetColor());
}

void RemplirTranslucide(TCanvas& ACanvas, uint8_t AOpacite, const TRect& ARect, TColor ACadre,
                        TColor ACouleur) {
  if (ARect.Width() <= 0 || ARect.Height() <= 0) return;
  // One fill at the constant opacity blends as a uniform bitmap would, without the bitmap.
  ACanvas.FillRectAlpha(ARect, ACouleur, AOpacite);
  if (ACadre == clNone) return;
  ACanvas.GetBrush()->SetColor(ACadre);
  ACanvas.FrameRect(ARect);
}

// Any kind other than 0 gives green. An opacity of 80 out of 255 is about 31 % of the fill colour.
void RemplirTranslucideSelonEtat(TCanvas& ACanvas, const TRect& ARect, int32_t AGenre) {
  RemplirTranslucide(ACanvas, 80, ARect, clNone, AGenre == 0 ? 0x0000FF : 0x008000);
}

// Does not give the tools back. AX and AY are the top left corner: (10, 10) with 16 x 16 returns
// (10, 10, 26, 26), pen width not counted.
TRect DessinerFormeOutil(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t ALargeur,
                         int32_t AHauteur, TypeOperationForme AOperation, TColor ACouleurStylo,
                         TColor ACouleurPinceau) {
  AppliquerCouleurs(ACanvas, ACouleurStylo, ACouleurPinceau);
  const TRect rect = Bounds(AX, AY, ALargeur, AHauteur);
  if (AOperation == ofEllipse)
    ACanvas.Ellipse(rect.Left, rect.Top, rect.Right, rect.Bottom);
  else
    ACanvas.Rectangle(rect);
  return rect;
}

// Disabled outranks pressed, and pressed outranks hover, which changes the outline alone.
// AEtat.Coche is not read: AMarque is set in every case and the caller decides whether to draw the
// mark.
TRect CouleursCaseEtat(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille,
                       TypeOperationForme AOperation, const TypeEtatControle& AEtat,
                       TColor& AMarque) {
  TColor stylo, pinceau;
  if (AEtat.Actif) {
    if (AEtat.Enfonce) {
      stylo = AMarque = clBlack;
    } else {
      AMarque = 0x4B4B4B;
      stylo = AEtat.Survol ? 0xE47501 : 0x4B4B4B;
    }
    pinceau = clWhite;
  } else {
    stylo = AMarque = 0x776E6B;
    pinceau = 0xEDEDED;
  }
  return DessinerFormeOutil(ACanvas, AX, AY, ATaille, ATaille, AOperation, stylo, pinceau);
}

TRect DessinerRadioCercles(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille,
                           int32_t AMarge, TypeOperationForme AOperation,
                           const TypeEtatControle& AEtat) {
  const TOutilsSauves outils(ACanvas);
  TColor marque;
  const TRect rect = CouleursCaseEtat(ACanvas, AX, AY, ATaille, AOperation, AEtat, marque);
  if (AEtat.Coche) {
    // A margin that would leave a mark under two pixels is dropped and the mark fills the shape:
    // size 5 with margin 2 leaves 1, so the mark is drawn at 5.
    if (ATaille - 2 * AMarge < 2) AMarge = 0;
    const int32_t diametre = ATaille - 2 * AMarge;
    DessinerFormeOutil(ACanvas, AX + AMarge, AY + AMarge, diametre, diametre, AOperation, marque,
                       marque);
  }
  return rect;
}

// An odd size gives circle and disc a middle pixel: for 13 the margin is 13 / 4 + 1 = 4 and the
// disc 13 - 8 = 5.
TRect DessinerRadioSimple(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille,
                          const TypeEtatControle& AEtat) {
  ATaille = RendreImpair(ATaille, true);
  return DessinerRadioCercles(ACanvas, AX, AY, ATaille, ATaille / 4 + 1, ofEllipse, AEtat);
}

TRect DessinerCaseSimple(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille,
                         const TypeEtatControle& AEtat) {
  const TOutilsSauves outils(ACanvas);
  TColor marque;
  const TRect rect = CouleursCaseEtat(ACanvas, AX, AY, ATaille, ofRectangle, AEtat, marque);
  if (AEtat.Coche) {
    TPen& stylo = *ACanvas.GetPen();
    stylo.SetColor(marque);
    // Read before it is set to 1, as it decides the margin and thickness of the tick, which is
    // built from one-pixel lines stacked downwards.
    const int32_t w = stylo.GetWidth();
    stylo.SetWidth(1);
    const int32_t m = w / 2 + 2;
    // The lowest point lies a third of the way across, but at least two pixels right of the start.
    // For size 13 and pen width 1, m = 2, c = 4 and n = 2: the first stroke goes (2, 6), (4, 9),
    // (11, 2), the second one pixel lower.
    const int32_t c = std::max(ATaille / 3, m + 2);
    const int32_t n = 2 * w;
    if (n >= 2)
      for (int32_t i = 0; i < n; ++i) {
        ACanvas.MoveTo(AX + m, AY + i + ATaille / 2);
        ACanvas.LineTo(AX + c, AY + i + ATaille - m - n);
        ACanvas.LineTo(AX + ATaille - m, AY + i + m);
      }
  }
  return rect;
}

// Has to round the size as DessinerTriangle does, since DessinerTriangleAligne places by this size
// what the other draws. For 9, left and right give 5 x 10, up and down 10 x 5, the corner 9 x 9,
// pen width not counted.
TSize TailleTriangle(int32_t ATaille, int32_t ADirection) {
  const int32_t a = RendreImpair(ATaille, ADirection != kDirectionCoin);
  switch (ADirection) {
    case kDirectionGauche:
    case kDirectionDroite:
      return {a / 2 + 1, a + 1};
    case kDirectionHaut:
    case kDirectionBas:
      return {a + 1, a / 2 + 1};
    case kDirectionCoin:
      return {a, a};
  }
  return {};
}

// The long side is a + 1 and the depth d + 1, so the tip falls on the middle: 9 pointing left
// gives (5, 0), (0, 5) and (5, 10). The rectangle returned for down and corner includes the pen
// width, the others do not.
TRect DessinerTriangle(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille,
                       int32_t ADirection, TColor ACouleurStylo, TColor ACouleurPinceau) {
  const int32_t a = RendreImpair(ATaille, ADirection != kDirectionCoin);
  const int32_t d = a / 2;
  const int32_t p = ACanvas.GetPen()->GetWidth();
  std::array<TPoint, 3> points;
  TRect rect;
  switch (ADirection) {
    case kDirectionGauche:
      points = {{{AX + d + 1, AY}, {AX, AY + d + 1}, {AX + d + 1, AY + a + 1}}};
      rect = {AX, AY, AX + d + 1, AY + a + 1};
      break;
    case kDirectionDroite:
      points = {{{AX, AY}, {AX + d + 1, AY + d + 1}, {AX, AY + a + 1}}};
      rect = {AX, AY, AX + d + 1, AY + a + 1};
      break;
    case kDirectionHaut:
      points = {{{AX, AY + d + 1}, {AX + d + 1, AY}, {AX + a + 1, AY + d + 1}}};
      rect = {AX, AY, AX + a + 1, AY + d + 1};
      break;
    case kDirectionBas:
      points = {{{AX, AY}, {AX + d + 1, AY + d + 1}, {AX + a + 1, AY}}};
      rect = {AX, AY, AX + a + 1 + p, AY + d + 1 + p};
      break;
    case kDirectionCoin:
      points = {{{AX, AY + a}, {AX + a, AY + a}, {AX + a, AY}}};
      rect = {AX, AY, AX + a + p, AY + a + p};
      break;
    default:
      return {};
  }
  const TOutilsSauves outils(ACanvas);
  ACanvas.GetPen()->SetColor(ACouleurStylo);
  ACanvas.GetBrush()->SetColor(ACouleurPinceau);
  ACanvas.GetPen()->SetStyle(psSolid);
  ACanvas.GetBrush()->SetStyle(bsSolid);
  ACanvas.Polygon(points);
  return rect;
}

TRect DessinerTriangleAligne(TCanvas& ACanvas, const TRect& ARect, int32_t ATaille,
                             int32_t ADirection, TAlignment AHorizontal,
                             TVerticalAlignment AVertical, TColor ACouleurStylo,
                             TColor ACouleurPinceau) {
  // The size goes on unrounded, since DessinerTriangle rounds it itself. Centring 9 pointing down
  // in (0, 0, 20, 20) gives x = (20 - 10) / 2 = 5 and y = (20 - 5) / 2 = 7.
  const TSize taille = TailleTriangle(ATaille, ADirection);
  int32_t x = ARect.Left, y = ARect.Top;
  if (AHorizontal == taRightJustify) x = ARect.Right - taille.cx;
  if (AHorizontal == taCenter) x = ARect.Left + (ARect.Width() - taille.cx) / 2;
  if (AVertical == taAlignBottom) y = ARect.Bottom - taille.cy;
  if (AVertical == taVerticalCenter) y = ARect.Top + (ARect.Height() - taille.cy) / 2;
  return DessinerTriangle(ACanvas, x, y, ATaille, ADirection, ACouleurStylo, ACouleurPinceau);
}

TRect DessinerFleche(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille, int32_t ADirection,
                     TColor ACouleurStylo, TColor ACouleurPinceau) {
  const int32_t a = RendreImpair(ATaille, true);
  // The head is about half the length, and the shaft is set in by a third on both sides. For 9
  // pointing right, d = 4 and e = 3: the shaft spans y 3 to 7, the head y 0 to 10 with its tip at
  // (9, 5).
  const int32_t d = a / 2, e = a / 3;
  const int32_t x = AX, y = AY;
  std::vector<TPoint> points;
  switch (ADirection) {
    case kDirectionGauche:
      points = {{x, y + d + 1},        {x + d + 1, y},         {x + d + 1, y + e},
                {x + a, y + e},        {x + a, y + a - e + 1}, {x + d + 1, y + a - e + 1},
                {x + d + 1, y + a + 1}};
      break;
    case kDirectionDroite:
      points = {{x, y + e},         {x + d, y + e},         {x + d, y},        {x + a, y + d + 1},
                {x + d, y + a + 1}, {x + d, y + a - e + 1}, {x, y + a - e + 1}};
      break;
    case kDirectionHaut:
      points = {{x, y + d + 1},         {x + d + 1, y},
                {x + a + 1, y + d + 1}, {x + a - e + 1, y + d + 1},
                {x + a - e + 1, y + a}, {x + e, y + a},
                {x + e, y + d + 1}};
      break;
    case kDirectionBas:
      points = {{x, y + d},         {x + e, y + d},         {x + e, y},
                {x + a - e + 1, y}, {x + a - e + 1, y + d}, {x + a + 1, y + d},
                {x + d + 1, y + a}};
      break;
    default:
      return {};
  }
  const TOutilsSauves outils(ACanvas);
  AppliquerCouleurs(ACanvas, ACouleurStylo, ACouleurPinceau);
  ACanvas.Polygon(points);
  return Enveloppe(points);
}

TRect DrawTick(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t ATaille, TypeTick AGenre,
               TColor ACouleurStylo, TColor ACouleurPinceau) {
  // Needed for the shapes, as DessinerFormeOutil restores nothing; the arrow saves again for
  // itself.
  const TOutilsSauves outils(ACanvas);
  switch (AGenre) {
    case tkSquare:
      return DessinerFormeOutil(ACanvas, AX, AY, ATaille, ATaille, ofRectangle, ACouleurStylo,
                                ACouleurPinceau);
    case tkCircle:
      return DessinerFormeOutil(ACanvas, AX, AY, ATaille, ATaille, ofEllipse, ACouleurStylo,
                                ACouleurPinceau);
    case tkBar:
      return DessinerFormeOutil(ACanvas, AX, AY, ATaille, 2, ofRectangle, ACouleurStylo,
                                ACouleurPinceau);
    case tkLine:
      // The fill takes the outline's colour, so the one-pixel line comes out in one colour; with
      // clNone that is the canvas's present pen.
      return DessinerFormeOutil(
          ACanvas, AX, AY, ATaille, 1, ofRectangle, ACouleurStylo,
          ACouleurStylo != clNone ? ACouleurStylo : ACanvas.GetPen()->GetColor());
    case tkArrow:
      return DessinerFleche(ACanvas, AX, AY, ATaille, kDirectionDroite, ACouleurStylo,
                            ACouleurPinceau);
  }
  return {};
}
