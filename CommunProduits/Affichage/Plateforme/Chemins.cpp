/*
 * Records shapes as figures in the canvas's state and later draws them or hands out their points.
 * BeginPath opens the path, AjouterAuChemin fills it, and EndPath must close it before Peindre or
 * GetPath accepts it. Drawing consumes the figures, while GetPath leaves them in place.
 */
#include "CommunProduits/Affichage/Plateforme/Chemins.h"

#include <QPainterPath>

#include <cmath>

#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"

namespace {

// A closed figure's last point repeating its first goes: the close flag stands for it.
QPolygonF SansRetour(const TCheminGdi::TFigure& AFigure) {
  QPolygonF points = AFigure.Points;
  // The size test keeps a lone point, which is its own first and last.
  if (AFigure.Fermee && points.size() > 1 && points.front() == points.back()) points.removeLast();
  return points;
}

QPoint Arrondi(const QPointF& APoint) {
  return QPoint(static_cast<int>(std::lround(APoint.x())),
                static_cast<int>(std::lround(APoint.y())));
}

bool Peindre(HDC ADc, bool ATracer, bool ARemplir) {
  if (!ADc || ADc->Etat().Chemin.Ouvert) return false;
  // Taken out before the device test, so that the path is used up even on a canvas without a
  // device.
  std::vector<TCheminGdi::TFigure> figures = std::move(ADc->Etat().Chemin.Figures);
  ADc->Etat().Chemin.Figures.clear();
  if (!ADc->HandleAllocated()) return true;
  TPeintre peintre(*ADc);
  if (ARemplir) {
    // One fill for all figures, so that the holes of glyphs stay holes.
    QPainterPath chemin;
    chemin.setFillRule(ADc->Etat().ModeRemplissage == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    for (const TCheminGdi::TFigure& figure : figures) chemin.addPolygon(SansRetour(figure));
    chemin.closeSubpath();
    peintre->fillPath(chemin, PinceauQt(*ADc->GetBrush(), ADc->Etat()));
  }
  if (ATracer)
    for (const TCheminGdi::TFigure& figure : figures) {
      std::vector<QPoint> points;
      for (const QPointF& point : SansRetour(figure)) points.push_back(Arrondi(point));
      // SansRetour removed the repeated point, so the outline needs its start again to draw the
      // closing side.
      if (figure.Fermee && !points.empty()) points.push_back(points.front());
      TracerContour(*ADc, *peintre, points);
    }
  return true;
}

}  // namespace

bool AjouterAuChemin(TCanvas& ACanvas, const QPolygonF& AFigure, bool AFermee) {
  TCheminGdi& chemin = ACanvas.Etat().Chemin;
  if (!chemin.Ouvert) return false;
  // An empty figure is dropped, yet the result stays true: it tells that the path is open.
  if (!AFigure.isEmpty()) chemin.Figures.push_back({AFigure, AFermee});
  return true;
}

bool BeginPath(HDC ADc) {
  if (!ADc) return false;
  // Replaces the whole path, so figures recorded earlier are lost, even from a path still open.
  ADc->Etat().Chemin = TCheminGdi{{}, true};
  return true;
}

bool EndPath(HDC ADc) {
  if (!ADc || !ADc->Etat().Chemin.Ouvert) return false;
  ADc->Etat().Chemin.Ouvert = false;
  return true;
}

bool AbortPath(HDC ADc) {
  if (!ADc) return false;
  ADc->Etat().Chemin = TCheminGdi{};
  return true;
}

bool CloseFigure(HDC ADc) {
  if (!ADc || !ADc->Etat().Chemin.Ouvert || ADc->Etat().Chemin.Figures.empty()) return false;
  ADc->Etat().Chemin.Figures.back().Fermee = true;
  return true;
}

bool FlattenPath(HDC ADc) {
  // Curves and glyphs enter the path as segments already.
  return ADc && !ADc->Etat().Chemin.Ouvert;
}

int GetPath(HDC ADc, TPoint* APoints, uint8_t* ATypes, int ANombre) {
  if (!ADc || ADc->Etat().Chemin.Ouvert) return -1;
  int total = 0;
  for (const TCheminGdi::TFigure& figure : ADc->Etat().Chemin.Figures)
    total += static_cast<int>(SansRetour(figure).size());
  // The count is answered before the buffers are looked at, so they may be null here. A closed
  // square stored as five points counts 4.
  if (ANombre == 0) return total;
  if (ANombre < total || !APoints || !ATypes) return -1;
  int i = 0;
  for (const TCheminGdi::TFigure& figure : ADc->Etat().Chemin.Figures) {
    const QPolygonF points = SansRetour(figure);
    for (qsizetype j = 0; j < points.size(); ++j, ++i) {
      const QPoint point = Arrondi(points[j]);
      APoints[i] = {point.x(), point.y()};
      ATypes[i] = j == 0 ? PT_MOVETO : PT_LINETO;
      // The flag is added to the type: a closed figure ends with 2 | 1 = 3.
      if (figure.Fermee && j == points.size() - 1) ATypes[i] |= PT_CLOSEFIGURE;
    }
  }
  return total;
}

bool StrokePath(HDC ADc) { return Peindre(ADc, true, false); }
bool FillPath(HDC ADc) { return Peindre(ADc, false, true); }
bool StrokeAndFillPath(HDC ADc) { return Peindre(ADc, true, true); }
