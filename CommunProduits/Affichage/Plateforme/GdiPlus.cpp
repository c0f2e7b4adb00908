/*
 * Draws GDI+-style lines, shapes and paths on a device context through Qt. Except for DrawLine,
 * which goes straight to Peindre, each shape method of TGPGraphics builds a temporary
 * TGPGraphicsPath and hands it to DrawPath or FillPath. These call Peindre, which sets up a
 * painter from the smoothing and pixel offset held in FEtat, then runs the drawing code. Pens and
 * brushes are turned into Qt's on each call, hatches through the 8x8 patterns that MotifHachure
 * also gives to callers. Save and Restore stack copies of FEtat.
 */
#include "CommunProduits/Affichage/Plateforme/GdiPlus.h"

#include <QPainterPath>

#include <array>

#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"

struct TCheminGdiPlus {
  // Nothing here sets a fill rule, so Qt's default odd-even rule holds: where two figures of one
  // path overlap, a fill leaves a hole.
  QPainterPath Chemin;
  // As GDI+, a line or an arc continues the open figure from its last point.
  bool FigureOuverte = false;
};

namespace {

using TMotif = std::array<uint8_t, 8>;

// The 4x4 ordered dither, tiled, for the percentage styles.
constexpr int kSeuils[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// AEncre is asked for each of the 64 cells. Row 0 is the top and bit 0x80 the leftmost pixel, so x
// % 4 == 0 gives 0x88 in the rows it inks. Being constexpr, it lets the whole table be built at
// compile time.
template <class F>
constexpr TMotif Motif(F AEncre) {
  TMotif motif{};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (AEncre(x, y)) motif[y] |= static_cast<uint8_t>(0x80 >> x);
  return motif;
}

// Inks the cells whose threshold is below APourcent sixteenths of a hundred, in whole numbers. 50
// compares with 800, so thresholds 0 to 7 pass: 8 cells of 16. 5 compares with 80 and leaves only
// threshold 0, one cell of 16.
constexpr TMotif Pourcentage(int APourcent) {
  return Motif([APourcent](int x, int y) { return kSeuils[y % 4][x % 4] * 100 < APourcent * 16; });
}

// C++'s % keeps the sign of A, and x - y goes down to -7. Module(-1, 4) gives 3 where -1 % 4 gives
// -1, which would pass a test such as "< 2" and ink the wrong cells. B must be positive.
constexpr int Module(int A, int B) { return ((A % B) + B) % B; }

// Styles 0 to 5 are the platform's six hatches; the others follow their names.
constexpr std::array<TMotif, HatchStyleMax + 1> kMotifs = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},  // horizontal
    {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
    {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
    Pourcentage(5),
    Pourcentage(10),
    Pourcentage(20),
    Pourcentage(25),
    Pourcentage(30),
    Pourcentage(40),
    Pourcentage(50),
    Pourcentage(60),
    Pourcentage(70),
    Pourcentage(75),
    Pourcentage(80),
    Pourcentage(90),
    Motif([](int x, int y) { return Module(x - y, 4) == 0; }),           // light downward diagonal
    Motif([](int x, int y) { return (x + y) % 4 == 0; }),                // light upward diagonal
    Motif([](int x, int y) { return Module(x - y, 4) < 2; }),            // dark downward diagonal
    Motif([](int x, int y) { return (x + y) % 4 < 2; }),                 // dark upward diagonal
    Motif([](int x, int y) { return Module(x - y, 8) < 3; }),            // wide downward diagonal
    Motif([](int x, int y) { return (x + y) % 8 < 3; }),                 // wide upward diagonal
    Motif([](int x, int) { return x % 4 == 0; }),                        // light vertical
    Motif([](int, int y) { return y % 4 == 0; }),                        // light horizontal
    Motif([](int x, int) { return x % 2 == 0; }),                        // narrow vertical
    Motif([](int, int y) { return y % 2 == 0; }),                        // narrow horizontal
    Motif([](int x, int) { return x % 4 < 2; }),                         // dark vertical
    Motif([](int, int y) { return y % 4 < 2; }),                         // dark horizontal
    Motif([](int x, int y) { return Module(x - y, 4) == 0 && y < 4; }),  // dashed downward diagonal
    Motif([](int x, int y) { return (x + y) % 4 == 0 && y < 4; }),       // dashed upward diagonal
    Motif([](int x, int y) { return y % 4 == 0 && (x + y) % 8 < 4; }),   // dashed horizontal
    Motif([](int x, int y) { return x % 4 == 0 && (x + y) % 8 < 4; }),   // dashed vertical
    {0x80, 0x08, 0x40, 0x02, 0x10, 0x01, 0x20, 0x04},                    // small confetti
    {0xB1, 0x30, 0x03, 0x1B, 0xD8, 0xC0, 0x0C, 0x8D},                    // large confetti
    {0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18},                    // zigzag
    {0x00, 0x18, 0xA4, 0x03, 0x00, 0x18, 0xA4, 0x03},                    // wave
    {0x01, 0x02, 0x04, 0x08, 0x18, 0x24, 0x42, 0x81},                    // diagonal brick
    {0xFF, 0x01, 0x01, 0x01, 0xFF, 0x10, 0x10, 0x10},                    // horizontal brick
    {0x88, 0x54, 0x22, 0x45, 0x88, 0x14, 0x22, 0x51},                    // weave
    {0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0},                    // plaid
    {0x00, 0x10, 0x08, 0x10, 0x00, 0x01, 0x80, 0x01},                    // divot
    {0xAA, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00},                    // dotted grid
    {0x80, 0x00, 0x22, 0x00, 0x08, 0x00, 0x22, 0x00},                    // dotted diamond
    {0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01},                    // shingle
    {0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99},                    // trellis
    {0x77, 0x89, 0x8F, 0x8F, 0x77, 0x98, 0xF8, 0xF8},                    // sphere
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},                    // small grid
    {0x99, 0x66, 0x66, 0x99, 0x99, 0x66, 0x66, 0x99},                    // small checker board
    {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F},                    // large checker board
    {0x82, 0x44, 0x28, 0x10, 0x28, 0x44, 0x82, 0x01},                    // outlined diamond
    {0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0x00},                    // solid diamond
}};

// All ink: a style outside the table paints the plain foreground colour.
constexpr TMotif kPlein = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Alpha is the top byte and QColor takes it last: 0x80FF0000 becomes red 255, green 0, blue 0,
// alpha 128.
QColor EnQColorArgb(ARGB ACouleur) {
  return QColor((ACouleur >> 16) & 0xFF, (ACouleur >> 8) & 0xFF, ACouleur & 0xFF, ACouleur >> 24);
}

QBrush PinceauGdiPlus(const TGPBrush& ABrush) {
  // A brush without a hatch is taken to be a solid one, with no check at run time: another kind of
  // brush needs its own test before this cast.
  if (!ABrush.Hachure()) return EnQColorArgb(static_cast<const TGPSolidBrush&>(ABrush).GetColor());
  const TGPHatchBrush& hachure = *ABrush.Hachure();
  const std::span<const uint8_t, 8> lignes = MotifHachure(hachure.GetHatchStyle());
  // setPixel stores the value as it is in this format, hence qPremultiply on each colour below;
  // without it, translucent hatch colours would come out wrong.
  QImage motif(8, 8, QImage::Format_ARGB32_Premultiplied);
  const QRgb devant = EnQColorArgb(hachure.GetForegroundColor()).rgba();
  const QRgb fond = EnQColorArgb(hachure.GetBackgroundColor()).rgba();
  // The mask reads the bits in the order Motif writes them, 0x80 on the left. A clear bit takes
  // the background colour, which may itself be translucent.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      motif.setPixel(x, y, qPremultiply(lignes[y] & (0x80 >> x) ? devant : fond));
  // As a texture brush, the 8x8 image repeats over the whole filled area.
  return QBrush(motif);
}

QPen PlumeGdiPlus(const TGPPen& APen) {
  QPen plume(EnQColorArgb(APen.GetColor()), APen.GetWidth());
  // Qt's default square cap would lengthen each line end, and each dash, by half the pen's width.
  plume.setCapStyle(Qt::FlatCap);
  // Indexed by the value of the pen's line join, so the order here must follow that enumeration
  // and its values stay within 0 to 3.
  static constexpr Qt::PenJoinStyle kJointures[] = {Qt::MiterJoin, Qt::BevelJoin, Qt::RoundJoin,
                                                    Qt::SvgMiterJoin};
  plume.setJoinStyle(kJointures[APen.GetLineJoin()]);
  // Lengths in pen widths, as the platform's.
  switch (APen.GetDashStyle()) {
    // Dash and gap alternate: a pen 2 wide draws 6 and skips 2.
    case DashStyleDash:
      plume.setDashPattern({3, 1});
      break;
    case DashStyleDot:
      plume.setDashPattern({1, 1});
      break;
    case DashStyleDashDot:
      plume.setDashPattern({3, 1, 1, 1});
      break;
    case DashStyleDashDotDot:
      plume.setDashPattern({3, 1, 1, 1, 1, 1});
      break;
    // Other styles keep the solid line QPen starts with.
    default:
      break;
  }
  return plume;
}

QRectF Boite(float AX, float AY, float AWidth, float AHeight) {
  return QRectF(AX, AY, AWidth, AHeight);
}

QPolygonF EnPolygone(std::span<const TGPPointF> APoints) {
  QPolygonF polygone;
  for (const TGPPointF& point : APoints) polygone << QPointF(point.X, point.Y);
  return polygone;
}

}  // namespace

// The span points into constant tables that last as long as the program, so it can be kept. It
// holds one byte per row, top row first.
std::span<const uint8_t, 8> MotifHachure(HatchStyle AStyle) {
  return AStyle >= 0 && AStyle <= HatchStyleMax ? std::span<const uint8_t, 8>(kMotifs[AStyle])
                                                : std::span<const uint8_t, 8>(kPlein);
}

TGPGraphicsPath::TGPGraphicsPath() : FChemin(std::make_unique<TCheminGdiPlus>()) {}

// Defined here, where TCheminGdiPlus is complete, as unique_ptr needs to delete it.
TGPGraphicsPath::~TGPGraphicsPath() = default;

// In an open figure, a start away from the last point is first joined to it: (0,0)-(10,0) followed
// by (10,5)-(20,5) also draws (10,0)-(10,5). When the two points coincide, no extra point is
// added.
void TGPGraphicsPath::AddLine(float AX1, float AY1, float AX2, float AY2) {
  QPainterPath& chemin = FChemin->Chemin;
  if (!FChemin->FigureOuverte)
    chemin.moveTo(AX1, AY1);
  else if (chemin.currentPosition() != QPointF(AX1, AY1))
    chemin.lineTo(AX1, AY1);
  chemin.lineTo(AX2, AY2);
  FChemin->FigureOuverte = true;
}

// Qt turns counter-clockwise on the screen: the angles change sign.
void TGPGraphicsPath::AddArc(float AX, float AY, float AWidth, float AHeight, float AStartAngle,
                             float ASweepAngle) {
  QPainterPath& chemin = FChemin->Chemin;
  QPainterPath arc;
  // Moves to the arc's start first, as arcTo alone would draw a line to it from the new path's
  // origin. A start of 0 and a sweep of 90 go from the right of the box clockwise to its bottom,
  // which Qt is given as 0 and -90.
  arc.arcMoveTo(Boite(AX, AY, AWidth, AHeight), -AStartAngle);
  arc.arcTo(Boite(AX, AY, AWidth, AHeight), -AStartAngle, -ASweepAngle);
  // connectPath draws the line from the figure's last point to the arc's first; addPath keeps the
  // arc a figure of its own.
  if (FChemin->FigureOuverte)
    chemin.connectPath(arc);
  else
    chemin.addPath(arc);
  FChemin->FigureOuverte = true;
}

void TGPGraphicsPath::AddEllipse(float AX, float AY, float AWidth, float AHeight) {
  FChemin->Chemin.addEllipse(Boite(AX, AY, AWidth, AHeight));
  // The ellipse is complete in itself: the next line or arc must begin a new figure rather than be
  // joined to it.
  FChemin->FigureOuverte = false;
}

void TGPGraphicsPath::AddPie(float AX, float AY, float AWidth, float AHeight, float AStartAngle,
                             float ASweepAngle) {
  const QRectF boite = Boite(AX, AY, AWidth, AHeight);
  QPainterPath& chemin = FChemin->Chemin;
  // From the centre, arcTo adds the first radius by itself and closeSubpath the second.
  chemin.moveTo(boite.center());
  chemin.arcTo(boite, -AStartAngle, -ASweepAngle);
  chemin.closeSubpath();
  FChemin->FigureOuverte = false;
}

void TGPGraphicsPath::AddRectangle(float AX, float AY, float AWidth, float AHeight) {
  FChemin->Chemin.addRect(Boite(AX, AY, AWidth, AHeight));
  FChemin->FigureOuverte = false;
}

void TGPGraphicsPath::AddPolygon(std::span<const TGPPointF> APoints) {
  FChemin->Chemin.addPolygon(EnPolygone(APoints));
  // addPolygon leaves the outline open; this adds the edge from the last point back to the first,
  // which a stroke needs.
  FChemin->Chemin.closeSubpath();
  FChemin->FigureOuverte = false;
}

// Leaves the current figure unclosed and adds nothing to the path; only the next AddLine or AddArc
// sees the difference.
void TGPGraphicsPath::StartFigure() { FChemin->FigureOuverte = false; }

void TGPGraphicsPath::CloseFigure() {
  FChemin->Chemin.closeSubpath();
  FChemin->FigureOuverte = false;
}

// The value returned is the depth after the push, so the first is 1 and 0 never stands for a saved
// state.
GraphicsState TGPGraphics::Save() {
  FSauves.push_back(FEtat);
  return static_cast<GraphicsState>(FSauves.size());
}

void TGPGraphics::Restore(GraphicsState AEtat) {
  if (AEtat == 0 || AEtat > FSauves.size()) return;
  // Copied before the stack is cut, which drops this state and those saved after it. With 1, 2 and
  // 3 saved, Restore(2) takes the second and keeps only the first; the next Save returns 2 again.
  FEtat = FSauves[AEtat - 1];
  FSauves.resize(AEtat - 1);
}

namespace {

// A painter for one call, anti-aliased when asked.
template <class F>
void Peindre(HDC ADc, SmoothingMode ALissage, PixelOffsetMode ADecalage, F ADessiner) {
  if (!ADc || !ADc->HandleAllocated()) return;
  TPeintre peintre(*ADc);
  const bool lisse = ALissage == SmoothingModeAntiAlias || ALissage == SmoothingModeAntiAlias8x8 ||
                     ALissage == SmoothingModeHighQuality;
  peintre->setRenderHint(QPainter::Antialiasing, lisse);
  // Qt's anti-aliasing covers each pixel's square, its centre on a half; without, it takes the
  // pixels whose whole coordinates lie inside. The platform's default puts pixel centres on whole
  // coordinates, "half" on halves.
  const bool moitie = ADecalage == PixelOffsetModeHalf || ADecalage == PixelOffsetModeHighQuality;
  const double decalage = lisse ? (moitie ? 0 : 0.5) : (moitie ? -0.5 : 0);
  peintre->translate(decalage, decalage);
  // Hatches stay on the device's pixels.
  peintre->setBrushOrigin(peintre->brushOrigin() - QPointF(decalage, decalage));
  ADessiner(*peintre);
}

}  // namespace

void TGPGraphics::DrawLine(const TGPPen& APen, float AX1, float AY1, float AX2, float AY2) {
  // The lambda can capture by reference: Peindre runs it before returning, or not at all when the
  // context has no handle.
  Peindre(FDc, FEtat.Lissage, FEtat.Decalage, [&](QPainter& APainter) {
    APainter.setPen(PlumeGdiPlus(APen));
    APainter.drawLine(QPointF(AX1, AY1), QPointF(AX2, AY2));
  });
}

void TGPGraphics::DrawRectangle(const TGPPen& APen, float AX, float AY, float AWidth,
                                float AHeight) {
  // The path's rectangle is closed, so its four corners take the pen's join and no cap shows.
  TGPGraphicsPath chemin;
  chemin.AddRectangle(AX, AY, AWidth, AHeight);
  DrawPath(APen, chemin);
}

void TGPGraphics::FillRectangle(const TGPBrush& ABrush, float AX, float AY, float AWidth,
                                float AHeight) {
  TGPGraphicsPath chemin;
  chemin.AddRectangle(AX, AY, AWidth, AHeight);
  FillPath(ABrush, chemin);
}

void TGPGraphics::DrawEllipse(const TGPPen& APen, float AX, float AY, float AWidth, float AHeight) {
  TGPGraphicsPath chemin;
  chemin.AddEllipse(AX, AY, AWidth, AHeight);
  DrawPath(APen, chemin);
}

void TGPGraphics::FillEllipse(const TGPBrush& ABrush, float AX, float AY, float AWidth,
                              float AHeight) {
  TGPGraphicsPath chemin;
  chemin.AddEllipse(AX, AY, AWidth, AHeight);
  FillPath(ABrush, chemin);
}

void TGPGraphics::DrawArc(const TGPPen& APen, float AX, float AY, float AWidth, float AHeight,
                          float AStartAngle, float ASweepAngle) {
  TGPGraphicsPath chemin;
  // The path is new, so no line leads to the arc; it stays open, with the pen's flat cap at both
  // ends.
  chemin.AddArc(AX, AY, AWidth, AHeight, AStartAngle, ASweepAngle);
  DrawPath(APen, chemin);
}

void TGPGraphics::FillPie(const TGPBrush& ABrush, float AX, float AY, float AWidth, float AHeight,
                          float AStartAngle, float ASweepAngle) {
  TGPGraphicsPath chemin;
  chemin.AddPie(AX, AY, AWidth, AHeight, AStartAngle, ASweepAngle);
  FillPath(ABrush, chemin);
}

void TGPGraphics::DrawPolygon(const TGPPen& APen, std::span<const TGPPointF> APoints) {
  TGPGraphicsPath chemin;
  chemin.AddPolygon(APoints);
  DrawPath(APen, chemin);
}

void TGPGraphics::FillPolygon(const TGPBrush& ABrush, std::span<const TGPPointF> APoints) {
  TGPGraphicsPath chemin;
  chemin.AddPolygon(APoints);
  FillPath(ABrush, chemin);
}

void TGPGraphics::DrawPath(const TGPPen& APen, const TGPGraphicsPath& APath) {
  Peindre(FDc, FEtat.Lissage, FEtat.Decalage, [&](QPainter& APainter) {
    // strokePath is given the pen directly and leaves the inside unpainted.
    APainter.strokePath(APath.Chemin().Chemin, PlumeGdiPlus(APen));
  });
}

void TGPGraphics::FillPath(const TGPBrush& ABrush, const TGPGraphicsPath& APath) {
  Peindre(FDc, FEtat.Lissage, FEtat.Decalage, [&](QPainter& APainter) {
    // Figures left open are filled as if closed. Hatches are aligned on the device and not on the
    // shape, so neighbouring shapes with the same hatch join without a break.
    APainter.fillPath(APath.Chemin().Chemin, PinceauGdiPlus(ABrush));
  });
}
