/*
 * Draws shapes, text and images through QPainter on a canvas's surface, and provides the GDI-style
 * calls on an HDC. The clip, origins, world transform, colours, modes and open path sit in the
 * canvas's TEtatGdi; the HDC calls change them, and a TPeintre made for one drawing operation
 * carries them to the painter. While a path is open, lines, polygons, rectangles, ellipses and
 * text go to it instead of the surface. Drawing coordinates are logical and boxes exclude their
 * right and bottom edges, but the clip is kept in device pixels.
 */
#include "CommunProduits/Affichage/Plateforme/Canevas.h"

#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "CommunProduits/Affichage/Plateforme/CompteursRessources.h"
#include "CommunProduits/Affichage/Plateforme/GdiPlus.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"

namespace {

// Limits of the two caches kept in a font, LargeurTexte's widths and LigneFaconnee's layouts. A
// full cache is emptied whole before the next entry goes in.
constexpr size_t kTextesMesuresParPolice = 256;
constexpr size_t kLignesFaconneesParPolice = 64;

// On and off lengths of the styled one-pixel pens; our own for the dashes.
std::span<const int> MotifStyle(TPenStyle AStyle) {
  // Lengths alternate on and off, so a motif needs an even count: TracerContour paints at even
  // indexes, and an odd count would swap ink and gaps at each repeat. {6, 2, 2, 2} is 6 on, 2 off,
  // 2 on, 2 off, a period of 12 pixels.
  static constexpr int kPoint[] = {1, 1};
  static constexpr int kTiret[] = {6, 2};
  static constexpr int kTiretPoint[] = {6, 2, 2, 2};
  static constexpr int kTiretPointPoint[] = {6, 2, 2, 2, 2, 2};
  switch (AStyle) {
    case psDot:
    case psAlternate:
      return kPoint;
    case psDash:
      return kTiret;
    case psDashDot:
      return kTiretPoint;
    case psDashDotDot:
      return kTiretPointPoint;
    default:
      // An empty motif means an unbroken line to the callers.
      return {};
  }
}

// The raster operations combine the colour bits with those already there, so the same pmXor line
// drawn twice restores the pixels. Modes not listed paint plainly over the surface.
QPainter::CompositionMode ModePlume(TPenMode AMode) {
  switch (AMode) {
    case pmXor:
      return QPainter::RasterOp_SourceXorDestination;
    case pmNot:
      return QPainter::RasterOp_NotDestination;
    case pmNotXor:
      return QPainter::RasterOp_NotSourceXorDestination;
    default:
      return QPainter::CompositionMode_SourceOver;
  }
}

// QRect's second corner is inside the rectangle, TRect's is outside: {0, 0, 10, 10} becomes the
// pixels 0 to 9, ten wide. A box with Left equal to Right becomes a QRect of width 0.
QRect EnQRect(const TRect& ARect) {
  return QRect(QPoint(ARect.Left, ARect.Top), QPoint(ARect.Right - 1, ARect.Bottom - 1));
}

// Accepts corners in either order: (10, 10, 0, 0) gives {0, 0, 10, 10}.
TRect Normaliser(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
  return {std::min(ALeft, ARight), std::min(ATop, ABottom), std::max(ALeft, ARight),
          std::max(ATop, ABottom)};
}

// Counter-clockwise angle in degrees of the radial through a point, y growing downwards.
double AngleRadial(const TRect& ABoite, int32_t AX, int32_t AY) {
  // The centre lies between the first and last pixels of the box: Left 0 and Right 11 give 5. With
  // a centre of (5, 5), the point (5, 0) above it is at atan2(5, 0), 90 degrees.
  const double cx = (ABoite.Left + ABoite.Right - 1) / 2.0;
  const double cy = (ABoite.Top + ABoite.Bottom - 1) / 2.0;
  return std::atan2(cy - AY, AX - cx) * 180.0 / std::numbers::pi;
}

// Fills pixel runs: consecutive pixels of one row or one column become one rectangle.
class TRemplisseurPixels {
 public:
  TRemplisseurPixels(QPainter& APainter, const QColor& ACouleur)
      : FPainter(APainter), FCouleur(ACouleur) {}
  // The last run is still pending when the drawing loop ends and is painted here, so this object
  // must be destroyed before the painter it refers to.
  ~TRemplisseurPixels() { Vider(); }

  // A pixel joins the run when it touches either end in the same row or column; a run of one pixel
  // can still grow both ways. A pixel already in the run does not join: it starts a new one and is
  // painted again, which keeps the count right for the XOR modes.
  void Pixel(int AX, int AY) {
    // A null rectangle stands for no pending run.
    if (!FSuite.isNull()) {
      const bool ligne = FSuite.height() == 1 && AY == FSuite.top() &&
                         (AX == FSuite.right() + 1 || AX == FSuite.left() - 1);
      const bool colonne = FSuite.width() == 1 && AX == FSuite.left() &&
                           (AY == FSuite.bottom() + 1 || AY == FSuite.top() - 1);
      if (ligne || colonne) {
        FSuite = FSuite.united(QRect(AX, AY, 1, 1));
        return;
      }
      Vider();
    }
    FSuite = QRect(AX, AY, 1, 1);
  }
  void Vider() {
    if (!FSuite.isNull()) FPainter.fillRect(FSuite, FCouleur);
    FSuite = QRect();
  }

 private:
  QPainter& FPainter;
  QColor FCouleur;
  QRect FSuite;
};

// The pixels of a GDI line, its end excluded, in order from its start.
template <class F>
void PixelsLigne(QPoint ADebut, QPoint AFin, F AVisiter) {
  // Bresenham's algorithm with a negative dy, good for all directions. From (0, 0) to (3, 1), dx
  // is 3, dy is -1 and the error starts at 2; the pixels visited are (0, 0), (1, 0) and (2, 1).
  const int dx = std::abs(AFin.x() - ADebut.x()), dy = -std::abs(AFin.y() - ADebut.y());
  const int sx = ADebut.x() < AFin.x() ? 1 : -1, sy = ADebut.y() < AFin.y() ? 1 : -1;
  int erreur = dx + dy;
  QPoint point = ADebut;
  // Testing before visiting leaves the end out, so the vertex shared by two segments of a polyline
  // is visited once, as the start of the second. Equal ends visit nothing.
  while (point != AFin) {
    AVisiter(point.x(), point.y());
    const int double_erreur = 2 * erreur;
    if (double_erreur >= dy) {
      erreur += dy;
      point.rx() += sx;
    }
    if (double_erreur <= dx) {
      erreur += dx;
      point.ry() += sy;
    }
  }
}

}  // namespace

// A TColor holds red in its low byte and blue in its third: 0x0000FF is pure red. DepuisQRgb does
// the reverse and drops the alpha.
QColor EnQColor(TColor AColor) {
  const TColor rgb = CouleurEnRGB(AColor);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor DepuisQRgb(QRgb APixel) {
  return static_cast<TColor>((qBlue(APixel) << 16) | (qGreen(APixel) << 8) | qRed(APixel));
}

TPeintre::TPeintre(const TCanvas& ACanvas) {
  // Qt allows one active painter on an image, so a painter already open on the surface is
  // borrowed, its state saved here and restored by the destructor. The surface must exist: the
  // canvas methods test FSurface before making a TPeintre.
  if (QPainter* ouvert = ACanvas.Surface()->PeintreOuvert) {
    FPainter = ouvert;
    FPainter->save();
  } else {
    FPainter = &FPropre.emplace(&ACanvas.Surface()->Image);
  }
  const TEtatGdi& etat = ACanvas.Etat();
  // Set before the translation, because the clip is in device pixels; after it, the clip would
  // shift with the origin.
  if (etat.Clip) FPainter->setClipRegion(*etat.Clip);
  FPainter->translate(etat.Decalage());
  // Combined with the translation rather than replacing it: points go through the world transform
  // first, then move by the offset.
  if (!etat.Monde.isIdentity()) FPainter->setWorldTransform(etat.Monde, true);
  // Hatches start at the device's origin, whatever the shape.
  FPainter->setBrushOrigin(-etat.Decalage());
}

TPeintre::~TPeintre() {
  // A painter of our own needs no restore; it ends when FPropre is destroyed.
  if (!FPropre) FPainter->restore();
}

// The brush as the toolkit's: hatches as 8x8 patterns in the brush colour over the background
// colour, or over nothing when the background mode is transparent. Qt::NoBrush when clear.
QBrush PinceauQt(TBrush& ABrush, const TEtatGdi& AEtat) {
  if (ABrush.GetStyle() == bsClear) return Qt::NoBrush;
  const QColor couleur = EnQColor(ABrush.GetColor());
  if (ABrush.GetStyle() == bsSolid) return couleur;
  QImage motif(8, 8, QImage::Format_ARGB32_Premultiplied);
  motif.fill(AEtat.ModeFond == OPAQUE ? EnQColor(AEtat.CouleurFond) : QColor(Qt::transparent));
  // The six hatches are the first styles of the anti-aliased object's.
  const std::span<const uint8_t, 8> lignes = MotifHachure(ABrush.GetStyle() - bsHorizontal);
  // The high bit of a row is its leftmost pixel: 0x80 sets x = 0 and 0x01 sets x = 7.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (lignes[y] & (0x80 >> x)) motif.setPixelColor(x, y, couleur);
  return QBrush(motif);
}

namespace {

bool PlumeVisible(TPen& APen) { return APen.GetStyle() != psClear; }

// The pen for Qt's own shapes (ellipses, arcs, wide lines).
QPen PlumeQt(TPen& APen) {
  if (!PlumeVisible(APen)) return Qt::NoPen;
  // Width 0 is Qt's cosmetic pen, which stays one pixel wide under any transform; a width of 1
  // would be scaled with the drawing.
  QPen plume(EnQColor(APen.GetColor()), APen.GetWidth() <= 1 ? 0 : APen.GetWidth());
  plume.setJoinStyle(Qt::MiterJoin);
  plume.setCapStyle(Qt::FlatCap);
  const std::span<const int> motif = MotifStyle(APen.GetStyle());
  // Qt measures dashes in pen widths: {6, 2} with a 3-pixel pen gives 18 pixels on and 6 off.
  if (!motif.empty()) plume.setDashPattern(QList<qreal>(motif.begin(), motif.end()));
  return plume;
}

// A canvas holds its own pen and brush besides its font, which counts itself.
constexpr int32_t kObjetsGdiCanevas = 3;

}  // namespace

// One level of SaveDC's stack. The tools are kept beside the state because they belong to the
// canvas and not to TEtatGdi, and RestoreDC puts them back through Assign.
struct TCanvas::TEtatSauve {
  TEtatGdi Etat;
  TPen Pen;
  TBrush Brush;
  TFont Font;
  TPoint PenPos;
};

TCanvas::TCanvas() : FEtat(std::make_unique<TEtatGdi>()) {
  // These callbacks hold the canvas's address and write into its state, so a change of brush or
  // font replaces colours and a background mode set earlier through SetBkColor, SetBkMode or
  // SetTextColor.
  FBrush.OnChange = [this] {
    // As the toolkit: a solid brush gives the text its opaque background.
    const bool solide = FBrush.GetStyle() == bsSolid;
    FEtat->ModeFond = solide ? OPAQUE : TRANSPARENT;
    // For a brush that is not solid, the background colour becomes the complement of the brush's
    // 24 bits: 0x0000FF gives 0xFFFF00.
    FEtat->CouleurFond = solide ? FBrush.GetColor() : ~CouleurEnRGB(FBrush.GetColor()) & 0xFFFFFF;
  };
  FFont.OnChange = [this] { FEtat->CouleurTexte = FFont.GetColor(); };
  CompterObjetsGdi(kObjetsGdiCanevas);
}

TCanvas::~TCanvas() { CompterObjetsGdi(-kObjetsGdiCanevas); }

void TCanvas::MoveTo(int32_t AX, int32_t AY) {
  FPenPos = {AX, AY};
  // In an open path a move starts a new open figure of one point, to which the following LineTo
  // calls add theirs.
  if (FEtat->Chemin.Ouvert) FEtat->Chemin.Figures.push_back({QPolygonF{QPointF(AX, AY)}, false});
}

void TCanvas::LineTo(int32_t AX, int32_t AY) {
  TCheminGdi& chemin = FEtat->Chemin;
  if (chemin.Ouvert) {
    // With no figure yet, or after a closed one, the line needs a figure of its own that starts at
    // the pen position; otherwise it would extend the closed shape.
    if (chemin.Figures.empty() || chemin.Figures.back().Fermee)
      chemin.Figures.push_back({QPolygonF{QPointF(FPenPos.X, FPenPos.Y)}, false});
    chemin.Figures.back().Points << QPointF(AX, AY);
  } else {
    // The end pixel is not painted with a thin pen: a line from (0, 0) to (3, 0) covers x = 0 to
    // 2. The next LineTo starts at that pixel and paints it.
    Polyline(std::array<TPoint, 2>{FPenPos, TPoint{AX, AY}});
  }
  FPenPos = {AX, AY};
}

// Styled pens continue their pattern from one segment to the next, their gaps in the background
// colour when it is opaque. A recorded page keeps a thin line as a line, not as its pixels: it
// stays one pixel wide when the page is replayed smaller (a 600-dpi page on a 96-dpi preview);
// so does a line under a world transform that scales or turns.
void TracerContour(TCanvas& ACanvas, QPainter& APainter, std::span<const QPoint> APoints) {
  TPen& plume = *ACanvas.GetPen();
  if (!PlumeVisible(plume) || APoints.size() < 2) return;
  APainter.setCompositionMode(ModePlume(plume.GetMode()));
  const std::span<const int> motif = MotifStyle(plume.GetStyle());
  if (plume.GetWidth() > 1 || APainter.device()->devType() == QInternal::Picture ||
      APainter.transform().type() > QTransform::TxTranslate) {
    // Qt strokes the whole polyline here, so the wide joins and the dashes carry over the
    // vertices.
    APainter.setPen(PlumeQt(plume));
    APainter.setBrush(Qt::NoBrush);
    if (!motif.empty() && ACanvas.Etat().ModeFond == OPAQUE) {
      APainter.setBackgroundMode(Qt::OpaqueMode);
      APainter.setBackground(EnQColor(ACanvas.Etat().CouleurFond));
    }
    APainter.drawPolyline(APoints.data(), static_cast<int>(APoints.size()));
    return;
  }
  // Thin lines on a plain image are painted pixel by pixel, with one filler for the ink and one
  // for the gaps. Both paint their last run when they go out of scope, while APainter is still
  // alive.
  TRemplisseurPixels encre(APainter, EnQColor(plume.GetColor()));
  const bool fond = !motif.empty() && ACanvas.Etat().ModeFond == OPAQUE;
  TRemplisseurPixels vide(APainter, EnQColor(ACanvas.Etat().CouleurFond));
  // The place in the motif is kept outside the loop, so the pattern runs on across the vertices.
  // With {6, 2}, six pixels are inked, two are gaps, then the index returns to 0.
  size_t trait = 0;
  int reste = motif.empty() ? 0 : motif[0];
  for (size_t i = 1; i < APoints.size(); ++i)
    PixelsLigne(APoints[i - 1], APoints[i], [&](int x, int y) {
      if (motif.empty()) return encre.Pixel(x, y);
      if (trait % 2 == 0)
        encre.Pixel(x, y);
      else if (fond)
        vide.Pixel(x, y);
      // Gap pixels count even when nothing is painted for them; without that, a transparent
      // background would change the pattern.
      if (--reste == 0) {
        trait = (trait + 1) % motif.size();
        reste = motif[trait];
      }
    });
}

namespace {

// Whole-number points, for drawing on the pixel grid; EnPolygone gives the floating-point form
// that paths take.
std::vector<QPoint> EnQPoints(std::span<const TPoint> APoints) {
  std::vector<QPoint> points;
  points.reserve(APoints.size());
  for (const TPoint& point : APoints) points.emplace_back(point.X, point.Y);
  return points;
}

}  // namespace

namespace {

QPolygonF EnPolygone(std::span<const TPoint> APoints) {
  QPolygonF polygone;
  for (const TPoint& point : APoints) polygone << QPointF(point.X, point.Y);
  return polygone;
}

}  // namespace

void TCanvas::Polyline(std::span<const TPoint> APoints) {
  // The path is offered the points before the surface is tested, so the order matters for a canvas
  // that has no surface.
  if (AjouterAuChemin(*this, EnPolygone(APoints), false) || !FSurface) return;
  TPeintre peintre(*this);
  TracerContour(*this, *peintre, EnQPoints(APoints));
}

void TCanvas::Polygon(std::span<const TPoint> APoints) {
  if (AjouterAuChemin(*this, EnPolygone(APoints), true) || !FSurface || APoints.size() < 2) return;
  std::vector<QPoint> points = EnQPoints(APoints);
  TPeintre peintre(*this);
  const QBrush pinceau = PinceauQt(FBrush, *FEtat);
  // Under an outline, the fill reaches it: the pixels between Qt's fill and the outline's take
  // the brush.
  peintre->setPen(PlumeVisible(FPen) && pinceau.style() != Qt::NoBrush ? QPen(pinceau, 0)
                                                                       : QPen(Qt::NoPen));
  // Qt fills here, and TracerContour then draws the outline over it, so the pen's mode and pattern
  // do not touch the fill.
  peintre->setBrush(pinceau);
  peintre->drawPolygon(points.data(), static_cast<int>(points.size()),
                       FEtat->ModeRemplissage == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  // TracerContour does not close a shape, so the first point is repeated at the end. This comes
  // after drawPolygon, which closes the shape itself.
  points.push_back(points.front());
  TracerContour(*this, *peintre, points);
}

void TCanvas::Rectangle(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
  const TRect boite = Normaliser(ALeft, ATop, ARight, ABottom);
  // The path runs through the middle of the outline, not the outer edge: {0, 0, 10, 10} gives
  // corners at 0 and 9, since QRectF's right side is its left plus its width.
  if (AjouterAuChemin(*this, QPolygonF(QRectF(EnQRect(boite).adjusted(0, 0, -1, -1))), true) ||
      !FSurface)
    return;
  TPeintre peintre(*this);
  const QBrush pinceau = PinceauQt(FBrush, *FEtat);
  if (!PlumeVisible(FPen)) {
    // Without a pen the platform fills one pixel less on the right and at the bottom.
    peintre->fillRect(EnQRect({boite.Left, boite.Top, boite.Right - 1, boite.Bottom - 1}), pinceau);
    return;
  }
  const int largeur = std::max(1, FPen.GetWidth());
  // A dashed style counts for one-pixel pens; a wider pen is drawn as a solid band.
  const bool pleine = FPen.GetStyle() == psSolid || FPen.GetStyle() == psInsideFrame || largeur > 1;
  // The pen's band: inside the box for psInsideFrame, else centred on the one-pixel outline.
  const int avant = FPen.GetStyle() == psInsideFrame ? 0 : (largeur - 1) / 2;
  // For a width of 3 and the box {0, 0, 10, 10}, avant is 1 and apres is -1: the outside covers
  // pixels -1 to 10, with bands -1 to 1 and 8 to 10 around the outline pixels 0 and 9. An even
  // width puts its extra pixel to the right and below.
  const int apres = FPen.GetStyle() == psInsideFrame ? 0 : 1 + avant - largeur;
  const QRect exterieur =
      EnQRect({boite.Left - avant, boite.Top - avant, boite.Right - apres, boite.Bottom - apres});
  const QRect interieur = exterieur.adjusted(largeur, largeur, -largeur, -largeur);
  // A box too small to have an inside is covered entirely by the pen's band.
  if (interieur.isValid()) peintre->fillRect(interieur, pinceau);
  if (!pleine) {
    // Five points close the outline, clockwise from the top left, so that the pattern continues
    // round the corners.
    const QPoint coins[] = {{boite.Left, boite.Top},
                            {boite.Right - 1, boite.Top},
                            {boite.Right - 1, boite.Bottom - 1},
                            {boite.Left, boite.Bottom - 1},
                            {boite.Left, boite.Top}};
    TracerContour(*this, *peintre, coins);
    return;
  }
  // Set after the inside is filled, so that the pen's mode does not act on the brush.
  peintre->setCompositionMode(ModePlume(FPen.GetMode()));
  const QColor encre = EnQColor(FPen.GetColor());
  // The rectangles of a region do not overlap, so with an XOR pen the corners are painted once and
  // do not cancel out.
  for (const QRect& bande : QRegion(exterieur).subtracted(QRegion(interieur)))
    peintre->fillRect(bande, encre);
}

void TCanvas::FillRect(const TRect& ARect) {
  if (!FSurface || IsRectEmpty(ARect)) return;
  TPeintre peintre(*this);
  peintre->fillRect(EnQRect(ARect), PinceauQt(FBrush, *FEtat));
}

void TCanvas::FrameRect(const TRect& ARect) {
  if (!FSurface || IsRectEmpty(ARect)) return;
  TPeintre peintre(*this);
  const QRect exterieur = EnQRect(ARect);
  const QBrush pinceau = PinceauQt(FBrush, *FEtat);
  // For {0, 0, 10, 10} the inside taken away is the pixels 1 to 8, leaving a frame of one pixel. A
  // box at most two pixels wide or high has no inside and is filled whole.
  for (const QRect& bande : QRegion(exterieur).subtracted(exterieur.adjusted(1, 1, -1, -1)))
    peintre->fillRect(bande, pinceau);
}

void TCanvas::DrawFocusRect(const TRect& ARect) {
  if (!FSurface || IsRectEmpty(ARect)) return;
  TPeintre peintre(*this);
  // White under XOR inverts the pixels, so drawing the same focus frame a second time erases it.
  peintre->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  TRemplisseurPixels inverse(*peintre, Qt::white);
  const QPoint decalage = FEtat->Decalage();
  const auto pixel = [&](int x, int y) {
    // Every other pixel of the device, so that frames side by side share one checker.
    if ((x + decalage.x() + y + decalage.y()) % 2 == 0) inverse.Pixel(x, y);
  };
  const TRect& r = ARect;
  // The four sides visit each pixel of the outline once, because a second visit would undo the
  // first. The top takes its two corners, the right side takes the lower one, the bottom takes the
  // last, and the left side takes none.
  for (int x = r.Left; x < r.Right; ++x) pixel(x, r.Top);
  for (int y = r.Top + 1; y < r.Bottom; ++y) pixel(r.Right - 1, y);
  // In a box one pixel high the bottom row is the top row, already drawn; the next test does the
  // same for a box one pixel wide.
  if (r.Bottom - 1 > r.Top)
    for (int x = r.Right - 2; x >= r.Left; --x) pixel(x, r.Bottom - 1);
  if (r.Right - 1 > r.Left)
    for (int y = r.Bottom - 2; y > r.Top; --y) pixel(r.Left, y);
}

namespace {

enum class TFormeCourbe { Ellipse, Arc, Corde, Camembert };

// The shapes Qt draws: in the box's [Left, Right - 1] x [Top, Bottom - 1], a wide pen centred
// on the outline, or inside the box with psInsideFrame.
void DessinerCourbe(TCanvas& ACanvas, TFormeCourbe AForme, const TRect& ABoite, double ADebut,
                    double AEtendue) {
  TPen& plume = *ACanvas.GetPen();
  TPeintre peintre(ACanvas);
  peintre->setCompositionMode(ModePlume(plume.GetMode()));
  peintre->setPen(PlumeQt(plume));
  // An arc has no inside to fill; the chord and the pie close their shape and take the brush.
  peintre->setBrush(AForme == TFormeCourbe::Arc ? QBrush(Qt::NoBrush)
                                                : PinceauQt(*ACanvas.GetBrush(), ACanvas.Etat()));
  // The band of a pen is centred on the outline, so moving the outline in by half the width keeps
  // it inside the box: 2 pixels for a width of 4.
  const int retrait = plume.GetStyle() == psInsideFrame ? plume.GetWidth() / 2 : 0;
  // Qt runs the outline from the left to the left plus the width, so one pixel is taken off: {0,
  // 0, 10, 10} is drawn from 0 to 9.
  const QRect boite = EnQRect(ABoite).adjusted(retrait, retrait, -retrait - 1, -retrait - 1);
  // Qt's angles are in sixteenths of a degree: 90 becomes 1440. A positive extent turns
  // counter-clockwise.
  const int debut = static_cast<int>(std::lround(ADebut * 16));
  const int etendue = static_cast<int>(std::lround(AEtendue * 16));
  switch (AForme) {
    case TFormeCourbe::Ellipse:
      peintre->drawEllipse(boite);
      break;
    case TFormeCourbe::Arc:
      peintre->drawArc(boite, debut, etendue);
      break;
    case TFormeCourbe::Corde:
      peintre->drawChord(boite, debut, etendue);
      break;
    case TFormeCourbe::Camembert:
      peintre->drawPie(boite, debut, etendue);
      break;
  }
}

void DessinerSecteur(TCanvas& ACanvas, TFormeCourbe AForme, int32_t ALeft, int32_t ATop,
                     int32_t ARight, int32_t ABottom, int32_t AX3, int32_t AY3, int32_t AX4,
                     int32_t AY4) {
  const TRect boite = Normaliser(ALeft, ATop, ARight, ABottom);
  const double debut = AngleRadial(boite, AX3, AY3);
  // The sign gives the direction of the turn. From 90 to 0 degrees the difference is -90:
  // clockwise keeps it, counter-clockwise adds 360 and goes the long way, 270.
  double etendue = AngleRadial(boite, AX4, AY4) - debut;
  // Two radials that meet give the whole turn, either way.
  if (ACanvas.Etat().SensArcs == AD_CLOCKWISE)
    while (etendue >= 0) etendue -= 360;
  else
    while (etendue <= 0) etendue += 360;
  DessinerCourbe(ACanvas, AForme, boite, debut, etendue);
}

}  // namespace

void TCanvas::Ellipse(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
  const TRect boite = Normaliser(ALeft, ATop, ARight, ABottom);
  if (FEtat->Chemin.Ouvert) {
    // A path holds polygons, so the ellipse is flattened into line segments, on the same outline
    // as a rectangle of this box.
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(EnQRect(boite).adjusted(0, 0, -1, -1)));
    for (const QPolygonF& figure : ellipse.toSubpathPolygons())
      AjouterAuChemin(*this, figure, true);
  } else if (FSurface) {
    // The angles are not used for a full ellipse.
    DessinerCourbe(*this, TFormeCourbe::Ellipse, boite, 0, 360);
  }
}

void TCanvas::RoundRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom,
                        int32_t ALargeurCoin, int32_t AHauteurCoin) {
  if (!FSurface) return;
  TPeintre peintre(*this);
  peintre->setCompositionMode(ModePlume(FPen.GetMode()));
  peintre->setPen(PlumeQt(FPen));
  peintre->setBrush(PinceauQt(FBrush, *FEtat));
  const QRect boite = EnQRect(Normaliser(ALeft, ATop, ARight, ABottom)).adjusted(0, 0, -1, -1);
  // The corner arguments are the full width and height of the corner's ellipse, while Qt takes
  // radii: 10 gives 5.
  peintre->drawRoundedRect(boite, ALargeurCoin / 2.0, AHauteurCoin / 2.0);
}

void TCanvas::Arc(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, int32_t AX3,
                  int32_t AY3, int32_t AX4, int32_t AY4) {
  if (FSurface)
    DessinerSecteur(*this, TFormeCourbe::Arc, ALeft, ATop, ARight, ABottom, AX3, AY3, AX4, AY4);
}

void TCanvas::Chord(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, int32_t AX3,
                    int32_t AY3, int32_t AX4, int32_t AY4) {
  if (FSurface)
    DessinerSecteur(*this, TFormeCourbe::Corde, ALeft, ATop, ARight, ABottom, AX3, AY3, AX4, AY4);
}

void TCanvas::Pie(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, int32_t AX3,
                  int32_t AY3, int32_t AX4, int32_t AY4) {
  if (FSurface)
    DessinerSecteur(*this, TFormeCourbe::Camembert, ALeft, ATop, ARight, ABottom, AX3, AY3, AX4,
                    AY4);
}

TColor TCanvas::GetPixel(int32_t AX, int32_t AY) const {
  if (!FSurface) return clNone;
  // The image is read directly, without a TPeintre, so the offset must be added by hand; the clip
  // plays no part. A point outside the image gives clNone.
  const QPoint point = QPoint(AX, AY) + FEtat->Decalage();
  if (!FSurface->Image.valid(point)) return clNone;
  return DepuisQRgb(FSurface->Image.pixel(point));
}

void TCanvas::SetPixel(int32_t AX, int32_t AY, TColor AColor) {
  if (!FSurface) return;
  TPeintre peintre(*this);
  // Going through the painter makes the pixel obey the clip, the origin and the world transform.
  peintre->fillRect(QRect(AX, AY, 1, 1), EnQColor(AColor));
}

int32_t LargeurTexte(const TPoliceQt& APolice, StringView ATexte) {
  // The width is rounded up to whole pixels, so that the text fits: 12.3 gives 13, while 12.0004
  // gives 12 because of the small margin taken off.
  if (ATexte.empty()) return 0;
  auto& largeurs = APolice.Largeurs;
  if (const auto trouvee = largeurs.find(ATexte); trouvee != largeurs.end()) return trouvee->second;
  // A thousandth of a pixel absorbs the sum's rounding noise.
  const auto largeur =
      static_cast<int32_t>(std::ceil(APolice.Avances.horizontalAdvance(EnQString(ATexte)) - 1e-3));
  // Bounded: a long list's many texts start again from empty.
  if (largeurs.size() >= kTextesMesuresParPolice) largeurs.clear();
  largeurs.emplace(ATexte, largeur);
  return largeur;
}

namespace {

// Left-to-right characters and neutrals, outside the surrogates: a run of them is laid out by a
// kept layout exactly as the painter lays it out.
bool CaractereSimple(char16_t ACaractere) {
  // Half of a surrogate pair has no direction of its own to test, so such text goes to the
  // painter's full layout.
  if (ACaractere < u' ' || QChar::isSurrogate(ACaractere)) return false;
  switch (QChar::direction(ACaractere)) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirWS:
    case QChar::DirON:
    case QChar::DirNSM:
      return true;
    default:
      return false;
  }
}

// The run shaped once and kept with its font, as the painter would shape it on each draw; none
// for a text the painter lays out otherwise (controls, separators, right-to-left scripts) or
// whose lines it draws otherwise across fallback faces (underline, strike-out).
const QTextLayout* LigneFaconnee(const TPoliceQt& APolice, StringView ATexte) {
  // Null tells DessinerTexte to use drawText instead.
  if (ATexte.empty() || APolice.Police.underline() || APolice.Police.strikeOut() ||
      !std::ranges::all_of(ATexte, CaractereSimple))
    return nullptr;
  auto& lignes = APolice.Lignes;
  if (const auto trouvee = lignes.find(ATexte); trouvee != lignes.end())
    return trouvee->second.get();
  auto ligne = std::make_unique<QTextLayout>(EnQString(ATexte), APolice.Police);
  QTextOption options;
  options.setWrapMode(QTextOption::NoWrap);
  options.setTextDirection(Qt::LeftToRight);
  options.setAlignment(Qt::AlignLeft);
  ligne->setTextOption(options);
  // Keeps the shaped glyphs after endLayout; without it the layout would be shaped again at each
  // draw and keeping it would gain nothing.
  ligne->setCacheEnabled(true);
  ligne->beginLayout();
  ligne->createLine();
  ligne->endLayout();
  if (lignes.size() >= kLignesFaconneesParPolice) lignes.clear();
  // The font's cache owns the layout. The pointer lasts until a later call finds the cache full
  // and empties it, so callers must use it at once and not store it.
  return lignes.emplace(ATexte, std::move(ligne)).first->second.get();
}

}  // namespace

void DessinerTexte(TCanvas& ACanvas, int32_t AX, int32_t AY, StringView ATexte,
                   const QRegion* AClipLogique) {
  const TPoliceQt& police = ACanvas.GetFont()->Police();
  const TEtatGdi& etat = ACanvas.Etat();
  TPeintre peintre(ACanvas);
  // Applied before the text's own translation and rotation, so the region is in the canvas's
  // logical coordinates. It narrows the state's clip and does not replace it.
  if (AClipLogique) peintre->setClipRegion(*AClipLogique, Qt::IntersectClip);
  // Moving first and turning second makes the text turn about (AX, AY). The font's orientation is
  // in tenths of a degree counter-clockwise and Qt turns clockwise, hence the sign: 900 becomes
  // -90.
  peintre->translate(AX, AY);
  peintre->rotate(-ACanvas.GetFont()->GetOrientation() / 10.0);
  // The background is filled in the turned axes, so it follows slanted text.
  if (etat.ModeFond == OPAQUE)
    peintre->fillRect(QRect(0, 0, LargeurTexte(police, ATexte), police.Metriques.tmHeight),
                      EnQColor(etat.CouleurFond));
  peintre->setPen(EnQColor(etat.CouleurTexte));
  if (const QTextLayout* ligne = LigneFaconnee(police, ATexte)) {
    // A layout is placed by its top and drawText by its baseline. The difference puts both
    // baselines at tmAscent: with a tmAscent of 11 and a line ascent of 10.5, the layout starts at
    // 0.5.
    ligne->draw(&*peintre, QPointF(0, police.Metriques.tmAscent - ligne->lineAt(0).ascent()));
    return;
  }
  peintre->setFont(police.Police);
  peintre->drawText(QPointF(0, police.Metriques.tmAscent), EnQString(ATexte));
}

void TCanvas::TextOut(int32_t AX, int32_t AY, StringView ATexte) {
  if (FEtat->Chemin.Ouvert) {
    // The glyphs' outlines at the baseline, turned with the font.
    const TPoliceQt& police = FFont.Police();
    QPainterPath texte;
    texte.addText(QPointF(0, police.Metriques.tmAscent), police.Police, EnQString(ATexte));
    QTransform placement;
    // Same order as in DessinerTexte, so the outlines fall where the drawn text would.
    placement.translate(AX, AY);
    placement.rotate(-FFont.GetOrientation() / 10.0);
    for (const QPolygonF& figure : placement.map(texte).toSubpathPolygons())
      AjouterAuChemin(*this, figure, true);
  } else if (FSurface) {
    DessinerTexte(*this, AX, AY, ATexte);
  }
  // The pen moves on by the text's width whether the text was drawn, added to the path or, without
  // a surface, neither.
  FPenPos = {AX + TextWidth(ATexte), AY};
}

void TCanvas::TextRect(const TRect& ARect, int32_t AX, int32_t AY, StringView ATexte) {
  if (!FSurface) return;
  // The fill covers the whole box, while the opaque background of DessinerTexte covers just the
  // text's own extent.
  if (FBrush.GetStyle() != bsClear) FillRect(ARect);
  const QRegion clip(EnQRect(ARect));
  DessinerTexte(*this, AX, AY, ATexte, &clip);
}

TSize TCanvas::TextExtent(StringView ATexte) {
  const TPoliceQt& police = FFont.Police();
  // The height comes from the font and not from the text: an empty text measures 0 by tmHeight.
  return {LargeurTexte(police, ATexte), police.Metriques.tmHeight};
}

void TCanvas::Draw(int32_t AX, int32_t AY, TGraphic* AGraphic) { Draw(AX, AY, AGraphic, 255); }

void TCanvas::Draw(int32_t AX, int32_t AY, TGraphic* AGraphic, uint8_t AOpacity) {
  if (!FSurface || !AGraphic || AGraphic->GetEmpty()) return;
  TPeintre peintre(*this);
  // Scales 0 to 255 into Qt's 0 to 1, on top of the image's own alpha. A borrowed painter gets its
  // former opacity back when the TPeintre ends.
  peintre->setOpacity(AOpacity / 255.0);
  peintre->drawImage(QPoint(AX, AY), AGraphic->SurfaceAffichee().Image);
}

void TCanvas::StretchDraw(const TRect& ARect, TGraphic* AGraphic) {
  if (!FSurface || !AGraphic || AGraphic->GetEmpty()) return;
  TPeintre peintre(*this);
  // HALFTONE interpolates between pixels; the other modes take the nearest one.
  peintre->setRenderHint(QPainter::SmoothPixmapTransform, FEtat->ModeEtirement == HALFTONE);
  peintre->drawImage(EnQRect(ARect), AGraphic->SurfaceAffichee().Image);
}

void TCanvas::CopyRect(const TRect& ADestination, TCanvas* ASource, const TRect& ASourceRect) {
  if (!FSurface || !ASource || !ASource->FSurface) return;
  // A copy first: the source may be this canvas.
  const QImage source = ASource->FSurface->Image.copy(EnQRect(
      OffsetRect(ASourceRect, ASource->FEtat->Decalage().x(), ASource->FEtat->Decalage().y())));
  TPeintre peintre(*this);
  // Indexed directly by FCopyMode, so the order of the entries must follow that type's values, and
  // a new copy mode needs its entry here.
  static constexpr QPainter::CompositionMode kModes[] = {
      QPainter::CompositionMode_Source, QPainter::RasterOp_SourceAndDestination,
      QPainter::RasterOp_SourceOrDestination, QPainter::RasterOp_SourceXorDestination};
  peintre->setCompositionMode(kModes[FCopyMode]);
  peintre->setRenderHint(QPainter::SmoothPixmapTransform, FEtat->ModeEtirement == HALFTONE);
  peintre->drawImage(EnQRect(ADestination), source);
}

void TCanvas::FillRectAlpha(const TRect& ARect, TColor AColor, uint8_t AOpacity) {
  if (!FSurface || IsRectEmpty(ARect)) return;
  TPeintre peintre(*this);
  peintre->setOpacity(AOpacity / 255.0);
  peintre->fillRect(EnQRect(ARect), EnQColor(AColor));
}

void TCanvas::RemplirRectangles(std::span<const TRect> ARects, TColor AColor) {
  if (!FSurface || ARects.empty()) return;
  // One painter serves the whole list, which saves setting up the clip and transform again for
  // each rectangle.
  TPeintre peintre(*this);
  const QColor couleur = EnQColor(AColor);
  for (const TRect& rect : ARects)
    if (!IsRectEmpty(rect)) peintre->fillRect(EnQRect(rect), couleur);
}

bool TCanvas::CheminOuvert() const { return FEtat->Chemin.Ouvert; }

TRect TCanvas::GetClipRect() const {
  if (!FSurface) return {};
  // Works in device pixels, then goes back to logical ones: a 100 by 50 surface with an offset of
  // (10, 5) and no clip gives {-10, -5, 90, 45}. A clip of several rectangles is reduced to its
  // bounding box.
  QRect boite = FSurface->Rect();
  if (FEtat->Clip) boite &= FEtat->Clip->boundingRect();
  boite.translate(-FEtat->Decalage());
  return {boite.left(), boite.top(), boite.left() + boite.width(), boite.top() + boite.height()};
}

int SaveDC(HDC ADc) {
  if (!ADc) return 0;
  auto sauve = std::make_unique<TCanvas::TEtatSauve>();
  // Copies the whole state, with its clip, origins and any open path.
  sauve->Etat = ADc->Etat();
  sauve->Pen.Assign(*ADc->GetPen());
  sauve->Brush.Assign(*ADc->GetBrush());
  sauve->Font.Assign(*ADc->GetFont());
  sauve->PenPos = ADc->GetPenPos();
  ADc->EtatsSauves().push_back(std::move(sauve));
  // The level returned is the new depth of the stack, 1 for the first save, so 0 is free to mean
  // failure.
  return static_cast<int>(ADc->EtatsSauves().size());
}

bool RestoreDC(HDC ADc, int ANiveau) {
  if (!ADc) return false;
  auto& pile = ADc->EtatsSauves();
  // A negative level counts back from the last save: with three saves, -1 gives 3 and -3 gives 1.
  // Level 0 and levels beyond the stack are refused before anything changes.
  const int niveau = ANiveau < 0 ? static_cast<int>(pile.size()) + 1 + ANiveau : ANiveau;
  if (niveau < 1 || niveau > static_cast<int>(pile.size())) return false;
  TCanvas::TEtatSauve& sauve = *pile[niveau - 1];
  ADc->GetPen()->Assign(sauve.Pen);
  ADc->GetBrush()->Assign(sauve.Brush);
  ADc->GetFont()->Assign(sauve.Font);
  ADc->SetPenPos(sauve.PenPos);
  // Comes after the tools: the OnChange of the brush and the font write background and text
  // colours into the state, and would overwrite the saved ones if it were restored first.
  ADc->Etat() = sauve.Etat;
  // Drops the restored level and those saved after it; sauve refers into the stack and must not be
  // used past this point.
  pile.erase(pile.begin() + (niveau - 1), pile.end());
  return true;
}

namespace {

int Complexite(const QRegion& ARegion) {
  if (ARegion.isEmpty()) return NULLREGION;
  return ARegion.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

QRegion ClipOuDevice(HDC ADc) {
  // No clip means the whole surface, which gives the intersection and the exclusion a region to
  // start from.
  return ADc->Etat().Clip ? *ADc->Etat().Clip : QRegion(ADc->Surface()->Rect());
}

QRect RectDevice(HDC ADc, int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
  // Adds the offset in force now, so a later change of origin does not move a clip already set.
  // With an offset of (10, 5), {0, 0, 20, 20} covers x 10 to 29 and y 5 to 24.
  return EnQRect(Normaliser(ALeft, ATop, ARight, ABottom)).translated(ADc->Etat().Decalage());
}

}  // namespace

int IntersectClipRect(HDC ADc, int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
  if (!ADc) return RGN_ERROR;
  ADc->Etat().Clip = ClipOuDevice(ADc).intersected(RectDevice(ADc, ALeft, ATop, ARight, ABottom));
  return Complexite(*ADc->Etat().Clip);
}

int ExcludeClipRect(HDC ADc, int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
  if (!ADc) return RGN_ERROR;
  ADc->Etat().Clip = ClipOuDevice(ADc).subtracted(RectDevice(ADc, ALeft, ATop, ARight, ABottom));
  return Complexite(*ADc->Etat().Clip);
}

int SelectClipRgn(HDC ADc, HRGN ARegion) {
  if (!ADc) return RGN_ERROR;
  if (!ARegion) {
    // A null region removes the clip, so drawing is again limited by the surface alone; this is
    // not the same as an empty region, which hides everything.
    ADc->Etat().Clip.reset();
    return SIMPLEREGION;
  }
  // The region is copied and taken as device pixels, without the offset. The caller still owns
  // ARegion and may delete it afterwards.
  ADc->Etat().Clip = ARegion->Region;
  return Complexite(ARegion->Region);
}

HRGN CreateRectRgn(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
  // The caller owns the region and releases it with DeleteObject.
  return new TRegion{QRegion(EnQRect(Normaliser(ALeft, ATop, ARight, ABottom)))};
}

int CombineRgn(HRGN ADestination, HRGN ASource1, HRGN ASource2, int AMode) {
  if (!ADestination || !ASource1 || !ASource2) return RGN_ERROR;
  // The result is computed before it is stored, so the destination may also be one of the sources.
  // An unknown mode leaves it unchanged.
  switch (AMode) {
    case RGN_AND:
      ADestination->Region = ASource1->Region.intersected(ASource2->Region);
      break;
    case RGN_OR:
      ADestination->Region = ASource1->Region.united(ASource2->Region);
      break;
    case RGN_DIFF:
      ADestination->Region = ASource1->Region.subtracted(ASource2->Region);
      break;
    default:
      return RGN_ERROR;
  }
  return Complexite(ADestination->Region);
}

bool DeleteObject(HRGN ARegion) {
  delete ARegion;
  return ARegion != nullptr;
}

namespace {

bool ChangerOrigine(HDC ADc, QPoint TEtatGdi::*AOrigine, int32_t AX, int32_t AY,
                    TPoint* AAncienne) {
  if (!ADc) return false;
  // The member pointer selects the window or the viewport origin, so both setters share this code.
  // The former value is written out before the change, when the caller asks for it.
  QPoint& origine = ADc->Etat().*AOrigine;
  if (AAncienne) *AAncienne = {origine.x(), origine.y()};
  origine = QPoint(AX, AY);
  return true;
}

}  // namespace

bool SetWindowOrgEx(HDC ADc, int32_t AX, int32_t AY, TPoint* AAncienne) {
  return ChangerOrigine(ADc, &TEtatGdi::OrigineFenetre, AX, AY, AAncienne);
}

bool SetViewportOrgEx(HDC ADc, int32_t AX, int32_t AY, TPoint* AAncienne) {
  return ChangerOrigine(ADc, &TEtatGdi::OrigineVue, AX, AY, AAncienne);
}

bool GetWindowOrgEx(HDC ADc, TPoint* AOrigine) {
  if (!ADc || !AOrigine) return false;
  *AOrigine = {ADc->Etat().OrigineFenetre.x(), ADc->Etat().OrigineFenetre.y()};
  return true;
}

bool GetViewportOrgEx(HDC ADc, TPoint* AOrigine) {
  if (!ADc || !AOrigine) return false;
  *AOrigine = {ADc->Etat().OrigineVue.x(), ADc->Etat().OrigineVue.y()};
  return true;
}

void MoveWindowOrg(HDC ADc, int32_t ADx, int32_t ADy) {
  // Relative to the current origin, so calls add up: moving by (5, 0) twice takes the window
  // origin from 0 to -10.
  if (ADc) ADc->Etat().OrigineFenetre -= QPoint(ADx, ADy);
}

int SetBkMode(HDC ADc, int AMode) {
  // An unknown mode is refused and the current one stays; 0 reports that, while success returns
  // the former mode so that the caller can put it back.
  if (!ADc || (AMode != OPAQUE && AMode != TRANSPARENT)) return 0;
  return std::exchange(ADc->Etat().ModeFond, AMode);
}

TColor SetBkColor(HDC ADc, TColor AColor) {
  // Holds until the brush next changes, since its OnChange writes this colour too.
  return ADc ? std::exchange(ADc->Etat().CouleurFond, AColor) : clNone;
}

TColor SetTextColor(HDC ADc, TColor AColor) {
  return ADc ? std::exchange(ADc->Etat().CouleurTexte, AColor) : clNone;
}

int SetStretchBltMode(HDC ADc, int AMode) {
  return ADc ? std::exchange(ADc->Etat().ModeEtirement, AMode) : 0;
}

int SetPolyFillMode(HDC ADc, int AMode) {
  if (!ADc || (AMode != ALTERNATE && AMode != WINDING)) return 0;
  // Read by TCanvas::Polygon: WINDING fills overlapping parts that ALTERNATE leaves empty.
  return std::exchange(ADc->Etat().ModeRemplissage, AMode);
}

int SetArcDirection(HDC ADc, int ADirection) {
  if (!ADc || (ADirection != AD_COUNTERCLOCKWISE && ADirection != AD_CLOCKWISE)) return 0;
  // Read by DessinerSecteur, which turns the same two radials into one arc or its complement.
  return std::exchange(ADc->Etat().SensArcs, ADirection);
}

int GetArcDirection(HDC ADc) { return ADc ? ADc->Etat().SensArcs : 0; }

bool GetTextMetrics(HDC ADc, TTextMetric* AMetriques) {
  if (!ADc || !AMetriques) return false;
  *AMetriques = ADc->GetFont()->Police().Metriques;
  return true;
}

bool AlphaBlend(HDC ADestination, int32_t AX, int32_t AY, int32_t ALargeur, int32_t AHauteur,
                HDC ASource, int32_t AXSource, int32_t AYSource, int32_t ALargeurSource,
                int32_t AHauteurSource, BLENDFUNCTION AFonction) {
  // Sizes must be positive: a negative one is refused and does not mirror the image.
  if (!ADestination || !ASource || ALargeur <= 0 || AHauteur <= 0 || ALargeurSource <= 0 ||
      AHauteurSource <= 0)
    return false;
  const QPoint decalage = ASource->Etat().Decalage();
  // Copied before the destination's painter opens, so both canvases may be the same. The source's
  // offset is added by hand, as the image knows device pixels alone.
  QImage source = ASource->Surface()->Image.copy(
      QRect(AXSource + decalage.x(), AYSource + decalage.y(), ALargeurSource, AHauteurSource));
  if (!(AFonction.AlphaFormat & AC_SRC_ALPHA))
    // The colour bytes as they are, whatever the alpha byte holds.
    source.reinterpretAsFormat(QImage::Format_RGB32);
  TPeintre peintre(*ADestination);
  // The constant alpha multiplies the pixels' own: 255 leaves them as they are, and 128 about
  // halves them.
  peintre->setOpacity(AFonction.SourceConstantAlpha / 255.0);
  peintre->drawImage(QRect(AX, AY, ALargeur, AHauteur), source);
  return true;
}
