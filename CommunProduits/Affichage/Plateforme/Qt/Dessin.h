#pragma once

// Included only by the layer's .cpp files: what the canvas, its fonts and its images share.
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRegion>
#include <QTextLayout>
#include <QTransform>

#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "CommunProduits/Affichage/Noyau/ContexteGdi.h"
#include "CommunProduits/Affichage/Noyau/Couleurs.h"
#include "CommunProduits/Base/String.h"

class TBrush;
class TCanvas;

// A device's pixels: ARGB32 premultiplied, or RGB32 for 24-bit bitmaps. A device without pixels
// (a page being recorded, a PDF page) leaves Image null and gives its painter, open for the
// device's life, and its size in pixels.
struct TSurface {
  TSurface() = default;
  explicit TSurface(QImage AImage) : Image(std::move(AImage)) {}

  QImage Image;
  QPainter* PeintreOuvert = nullptr;
  QSize TailleSansPixels;

  QRect Rect() const { return PeintreOuvert ? QRect(QPoint(), TailleSansPixels) : Image.rect(); }
};

struct TRegion {
  QRegion Region;
};

// The figures of a path, curves and glyphs already flattened, in logical coordinates.
struct TCheminGdi {
  struct TFigure {
    QPolygonF Points;
    bool Fermee = false;
  };
  std::vector<TFigure> Figures;
  bool Ouvert = false;
};

struct TEtatGdi {
  std::optional<QRegion> Clip;  // device coordinates; none: the whole device
  QPoint OrigineFenetre;
  QPoint OrigineVue;
  int ModeFond = OPAQUE;
  TColor CouleurFond = clWhite;
  TColor CouleurTexte = clWindowText;
  int ModeEtirement = COLORONCOLOR;
  int ModeRemplissage = ALTERNATE;
  int SensArcs = AD_COUNTERCLOCKWISE;
  TCheminGdi Chemin;
  // The advanced mode's world transform, applied before the origins.
  int ModeGraphique = 1;  // GM_COMPATIBLE
  QTransform Monde;

  // Logical to device coordinates.
  QPoint Decalage() const { return OrigineVue - OrigineFenetre; }
};

// Shared by the fonts of one thread with the same attributes (see TFont::Police).
struct TPoliceQt {
  struct THachageTexte {
    using is_transparent = void;
    size_t operator()(StringView ATexte) const { return std::hash<StringView>{}(ATexte); }
  };

  QFont Police;
  QFontMetricsF Avances;
  TTextMetric Metriques;
  // The widths measured and the runs shaped, since shaping a run again costs far more than the
  // drawing it serves.
  mutable std::unordered_map<String, int32_t, THachageTexte, std::equal_to<>> Largeurs{};
  mutable std::unordered_map<String, std::unique_ptr<QTextLayout>, THachageTexte, std::equal_to<>>
      Lignes{};
};

QColor EnQColor(TColor AColor);
TColor DepuisQRgb(QRgb APixel);

// The width of a run: its characters' advances summed, rounded up once.
int32_t LargeurTexte(const TPoliceQt& APolice, StringView ATexte);
// Draws a run with its cell's top-left at AX, AY in logical coordinates, in the text colour, the
// cell filled first when the background mode is opaque.
void DessinerTexte(TCanvas& ACanvas, int32_t AX, int32_t AY, StringView ATexte,
                   const QRegion* AClipLogique = nullptr);

// The brush as the toolkit's (Qt::NoBrush when clear); the outline of APoints as GDI draws it,
// each segment without its end pixel.
QBrush PinceauQt(TBrush& ABrush, const TEtatGdi& AEtat);
void TracerContour(TCanvas& ACanvas, QPainter& APainter, std::span<const QPoint> APoints);

// While a path is open, what is drawn goes to it: true when AFigure was taken.
bool AjouterAuChemin(TCanvas& ACanvas, const QPolygonF& AFigure, bool AFermee);

// A painter on the canvas's device with its clip and origins; pixels as GDI sets them (no
// anti-aliasing). On a device without pixels, the device's open painter, whose state comes back
// when this one goes.
class TPeintre {
 public:
  explicit TPeintre(const TCanvas& ACanvas);
  ~TPeintre();
  TPeintre(const TPeintre&) = delete;
  TPeintre& operator=(const TPeintre&) = delete;
  QPainter* operator->() { return FPainter; }
  QPainter& operator*() { return *FPainter; }

 private:
  std::optional<QPainter> FPropre;
  QPainter* FPainter;
};
