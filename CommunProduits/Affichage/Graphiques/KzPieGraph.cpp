/*
 * Draws a series as a pie or a donut, with labels around it, and a separate legend control that
 * lists the same values in columns. Each pie pass computes geometry and shares, groups small
 * slices under one extra value, draws slices, labels and title, then puts the hovered slice on
 * top. The passes leave their results in each value's ValPieInfo and ValRect, which later steps
 * and mouse hit tests read back, so the order of steps matters. The legend stores its row
 * rectangles in the same values and sends hovering to the pie, whose redraw repaints the legend in
 * turn. Pie and legend hold plain pointers to each other, which SetLegend, Notification and the
 * destructor keep in step.
 */
#include "CommunProduits/Affichage/Graphiques/KzPieGraph.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Graphiques/KzGraphObjects.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/Horloge.h"

namespace {

// Degrees added on each side of the hovered slice, which makes it 10 degrees wider in total.
constexpr double kElargissementSurvol = 5;
constexpr double kPasMolette = 6;
constexpr int32_t kLargeurIndication = 600;
constexpr int32_t kDelaiMasquageIndication = 1000;
constexpr int32_t kReaffichageIndicationCamembert = 100;
constexpr TColor kCouleurModeCourant = 0xE47501;
constexpr int32_t kLargeurIndicationLegende = 400;
constexpr int32_t kReaffichageIndicationLegende = 1500;

// A negative margin shrinks the rectangle. The donut drawing relies on this.
TRect GonflerRectCamembert(const TRect& ARect, int32_t AMarge) {
  return {ARect.Left - AMarge, ARect.Top - AMarge, ARect.Right + AMarge, ARect.Bottom + AMarge};
}

TRect CarreAutour(TPoint ACentre, int32_t ADemiCote) {
  return {ACentre.X - ADemiCote, ACentre.Y - ADemiCote, ACentre.X + ADemiCote,
          ACentre.Y + ADemiCote};
}

// Rectangles that merely share an edge have an empty intersection and do not count as overlapping.
bool RectsSeChevauchent(const TRect& A, const TRect& B) {
  return !IsRectEmpty(IntersectRect(A, B));
}

double DistancePoints(TPoint A, TPoint B) { return std::hypot(A.X - B.X, A.Y - B.Y); }

// Boundary points within a pixel of each other.
bool BornesConfondues(const TGraphValue& AValue) {
  const auto& info = AValue.ValPieInfo;
  return std::abs(info.ValANG1.X - info.ValANG2.X) <= 1 &&
         std::abs(info.ValANG1.Y - info.ValANG2.Y) <= 1;
}

bool AUneFraction(double AValeur) { return AValeur != std::trunc(AValeur); }

// "%.1f" of a number with a fraction, else "%.0f", with the locale's decimal mark.
String TexteNombreIndication(double AValeur) {
  return Format(ParametresRegionaux(), AUneFraction(AValeur) ? u"%.1f" : u"%.0f", {AValeur});
}

}  // namespace

TKzPieGraph::TKzPieGraph(TCleComposant ACle, TComponent* AOwner)
    : TKzDoubleBufferedCtrl(ACle, AOwner),
      FSerie(std::make_unique<TSerie>()),
      FOthersValue(std::make_unique<TGraphValue>()) {
  // $F8F8F8 in the light theme; the dark one keeps the labels readable on its own background.
  SetColor(GetCouleurFond());
  // Read back after SetColor, so the title's box starts out in the pie's own background colour.
  TitleColor = GetColor();
  TitleTextColor = GetCouleurTexte(true);
  FSerie->OnValueNotify = TValueNotifyEvent(this, &TKzPieGraph::SurNotificationValeur);
}

TKzPieGraph::~TKzPieGraph() {
  if (FLegend) {
    FLegend->SetGraph(nullptr);
    FLegend->RemoveFreeNotification(this);
  }
  // The series is destroyed after this body has run. Detaching first stops its removals from
  // calling into an object that is already being torn down.
  FSerie->OnValueNotify = {};
}

void TKzPieGraph::SurNotificationValeur(TGraphValue* AValue, TCollectionNotification AAction) {
  if (AAction == cnDeleting || AAction == cnExtracting) {
    // The hovered and selected values are plain pointers into the series, so they are dropped as
    // soon as their value leaves it.
    if (AValue == FHoverValue) FHoverValue = nullptr;
    if (AValue == FSelectedValue) FSelectedValue = nullptr;
  }
  ComputeTotal();
}

void TKzPieGraph::ComputeTotal() {
  FTotal = 0;
  for (TGraphValue* valeur : *FSerie) FTotal += valeur->ValDoubleNoNan();
  // An infinite value (or a sum past the largest double) has no share to draw: as an empty pie.
  if (!std::isfinite(FTotal)) FTotal = 0;
  // With a zero total there is nothing to divide by, and the old percentages stay as they are. The
  // drawing code tests FTotal before it uses any share.
  if (FTotal == 0) return;
  for (TGraphValue* valeur : *FSerie) valeur->ValPerCent = valeur->ValDoubleNoNan() * 100 / FTotal;
}

void TKzPieGraph::Assign(TKzPieGraph& ASource) {
  GetFont()->Assign(*ASource.GetFont());
  SetBoundsRect(ASource.GetBoundsRect());
  SetCaption(ASource.GetCaption());
  SetColor(ASource.GetColor());
  SetShowHint(ASource.GetShowHint());
  TitleColor = ASource.TitleColor;
  TitleTextColor = ASource.TitleTextColor;
  OthersColor = ASource.OthersColor;
  SelectedColor = ASource.SelectedColor;
  FRegroupAngleLessThan = ASource.FRegroupAngleLessThan;
  FOrientation = ASource.FOrientation;
  // With no line colour set, the source draws its lines in its background colour. The copy stores
  // that colour explicitly, so it keeps it even if its own background changes later.
  LinesColor = ASource.LinesColor == clNone ? ASource.GetColor() : ASource.LinesColor;
  FDrawLabels = ASource.FDrawLabels;
  FDrawLines = ASource.FDrawLines;
  FDrawValues = ASource.FDrawValues;
  FContrastedText = ASource.FContrastedText;
  FTextStyle = ASource.FTextStyle;
  SetStartAtAngle(ASource.FStartAtAngle);
  FValuesSpacePerCent = ASource.FValuesSpacePerCent;
  FSerie->Assign(*ASource.FSerie);
}

void TKzPieGraph::Notification(TComponent* AComponent, TOperation AOperation) {
  TKzDoubleBufferedCtrl::Notification(AComponent, AOperation);
  // Runs when the legend is destroyed before the pie, thanks to the FreeNotification call in
  // SetLegend. Without it FLegend would dangle.
  if (AOperation == opRemove && AComponent == FLegend) FLegend = nullptr;
}

void TKzPieGraph::SetLegend(TKzPieLegend* ALegend) {
  if (ALegend == FLegend) return;
  if (FLegend) {
    FLegend->SetGraph(nullptr);
    FLegend->RemoveFreeNotification(this);
    // The old legend is repainted without a graph, which empties it.
    FLegend->Repaint();
  }
  FLegend = ALegend;
  if (!FLegend) return;
  FLegend->FreeNotification(this);
  // A default heading, given only when the legend has none, so a text set earlier is kept.
  if (FLegend->GetNullValuesLegend().empty()) FLegend->SetNullValuesLegend(u"Valeurs nulles");
  FLegend->SetGraph(this);
  FLegend->Repaint();
}

// A pie with neither labels nor values also counts as a donut, whatever the flag says, since the
// middle of the ring can then show the details.
bool TKzPieGraph::GetDonutMode() const { return FDonutModeFlag || (!FDrawLabels && !FDrawValues); }

void TKzPieGraph::SetDonutMode(bool AValeur) {
  FDonutModeFlag = AValeur;
  // Clearing the flag alone would not be enough: with labels and values both off, GetDonutMode
  // would still answer true.
  if (!AValeur) {
    FDrawLabels = true;
    FDrawLines = true;
    FDrawValues = true;
  }
  Repaint();
}

void TKzPieGraph::SetOrientation(TOrientation AValeur) {
  FOrientation = AValeur;
  Repaint();
}

void TKzPieGraph::SetDrawLabels(bool AValeur) {
  FDrawLabels = AValeur;
  Repaint();
}

void TKzPieGraph::SetDrawLines(bool AValeur) {
  FDrawLines = AValeur;
  Repaint();
}

void TKzPieGraph::SetDrawValues(bool AValeur) {
  FDrawValues = AValeur;
  Repaint();
}

void TKzPieGraph::SetContrastedText(bool AValeur) {
  FContrastedText = AValeur;
  Repaint();
}

void TKzPieGraph::SetTextStyle(TTextStyle AValeur) {
  FTextStyle = AValeur;
  Repaint();
}

void TKzPieGraph::SetValuesSpacePerCent(int32_t AValeur) {
  // A percentage of the radius: at 20, a label's anchor sits at 1.2 times the radius from the
  // centre.
  FValuesSpacePerCent = std::clamp(AValeur, 0, 100);
  Repaint();
}

void TKzPieGraph::SetRegroupAngleLessThan(double AValeur) {
  FRegroupAngleLessThan = AValeur;
  Repaint();
}

void TKzPieGraph::SetStartAtAngle(double AValeur) {
  // NaN from a settings file reads as 0 rather than poisoning every angle.
  FStartAtAngle = std::isnan(AValeur) ? 0 : std::clamp(AValeur, -360.0, 360.0);
  // Negative angles become their positive equal, so -90 is stored as 270. The stored value stays
  // within 0 to 360, and GetValueAtAngle depends on that range.
  if (FStartAtAngle < 0) FStartAtAngle += 360;
  Repaint();
}

void TKzPieGraph::SetTitleFontSize(int32_t AValeur) {
  FTitleFontSize = AValeur;
  Repaint();
}

void TKzPieGraph::SetTitleLineCount(int32_t AValeur) {
  FTitleLineCount = std::max(AValeur, 0);
  Repaint();
}

// Turns a running amount into degrees. Screen Y grows downwards, so positive angles run clockwise.
// With a total of 200 and a start of 30, an amount of 50 gives 120 clockwise and -120 the other
// way. FTotal must not be 0 here, which PointA and DessinerSecteurs check before calling.
double TKzPieGraph::AngleA(double AMontant) const {
  const double balayage = AMontant * 360 / FTotal;
  return FOrientation == TOrientation::ClockWise ? FStartAtAngle + balayage
                                                 : -FStartAtAngle - balayage;
}

// AFacteur scales the radius: 1 gives a point on the rim, more than 1 a point outside it.
TPoint TKzPieGraph::PointA(double AMontant, double AFacteur) const {
  if (FTotal == 0) return FCenter;
  const double angle = AngleA(AMontant) * std::numbers::pi / 180;
  const double rayon = FRadius * AFacteur;
  return {FCenter.X + static_cast<int32_t>(std::nearbyint(rayon * std::cos(angle))),
          FCenter.Y + static_cast<int32_t>(std::nearbyint(rayon * std::sin(angle)))};
}

void TKzPieGraph::Dessiner(int32_t, int32_t) {
  TCanvas& canvas = *GetCanvasDessin();
  // GDI draws arcs and pies between two points in the direction set on the device context, so it
  // must match the sign of the angles from AngleA.
  SetArcDirection(canvas.GetHandle(),
                  FOrientation == TOrientation::ClockWise ? AD_CLOCKWISE : AD_COUNTERCLOCKWISE);
  // The order is fixed: Disposer computes the percentages, Regrouper compares them with the
  // threshold, and DessinerSecteurs needs to know which values were grouped. Labels then use the
  // points stored with the slices.
  Disposer();
  Regrouper();
  DessinerSecteurs();
  if (!GetDonutMode() && (FDrawLabels || FDrawLines || FDrawValues)) {
    for (TGraphValue* valeur : *FSerie) DessinerEtiquette(*valeur);
    // Drawn after the series' labels, because its placement search checks it against every one of
    // them.
    DessinerEtiquette(*FOthersValue);
  }
  DessinerTitre();
  // The slices are drawn right to the centre, and the hole is then painted over them in the
  // background colour, without an outline.
  if (GetDonutMode()) {
    canvas.GetBrush()->SetColor(GetColor());
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.GetPen()->SetStyle(psClear);
    DessinerEllipse(FHoleRect, false);
    canvas.GetPen()->SetStyle(psSolid);
  }
  // Repainted from here because the grouping and percentages that it shows have just been
  // computed.
  if (FLegend && !EstImpressionMetafile()) FLegend->Repaint();
  // A metafile gets no hover effect and no mode icons, which only make sense on screen.
  if (EstImpressionMetafile()) return;
  DessinerSurbrillance();
  DessinerIconesModes();
}

void TKzPieGraph::Disposer() {
  TCanvas& canvas = *GetCanvasDessin();
  const TRect client = GetClientRect();
  if (GetCaption().empty()) {
    // Measured even without a title, as the height also sets how far a selected slice moves and
    // helps to steer labels.
    FTitleHeight = canvas.TextHeight(u"0");
    FTitleArea = 0;
    FTitleBoxWidth = 0;
  } else {
    canvas.GetFont()->SetSize(FTitleFontSize);
    canvas.GetFont()->SetStyle(fsBold);
    const TSize taille = canvas.TextExtent(GetCaption());
    FTitleHeight = taille.cy;
    FTitleBoxWidth = static_cast<int32_t>(taille.cx * 1.5);
    // The title's text gets half as much room again in both directions. A text of 80 by 20 on 2
    // lines gives a box 120 wide and an area 60 high.
    FTitleArea = static_cast<int32_t>(taille.cy * 1.5) * FTitleLineCount;
  }
  const int32_t marge = GetDonutMode() && !SansAntiAlias() ? EchelleDPI(2) : 0;
  const int32_t largeur = client.Width();
  const int32_t hauteur = client.Height();
  // The smaller side decides, once the title's area is taken off the height. The max keeps a very
  // small window from giving a negative size.
  FDiameter =
      std::max(0, largeur < hauteur - FTitleArea ? largeur - marge : hauteur - marge - FTitleArea);
  // A pie uses half the room that a donut does, leaving space for labels around it. With a
  // diameter of 300 the radius is 75 for a pie and 150 for a donut.
  FRadius = GetDonutMode() ? FDiameter / 2 : FDiameter / 4;
  FCenter = {client.Left + largeur / 2, client.Top + FTitleArea + (hauteur - FTitleArea) / 2};
  FPieRect = CarreAutour(FCenter, FRadius);
  canvas.GetPen()->SetColor(LinesColor == clNone ? GetColor() : LinesColor);
  canvas.GetPen()->SetWidth(1);
  // Regrouper adds to this value, so it must start again from 0 at each pass.
  FOthersValue->ValDouble = 0;
  FOthersValue->ValPerCent = 0;
  FOthersValue->ValName = u"Autres";
  FOthersValue->ValColor = OthersColor;
  ComputeTotal();
  // The hole's radius is half the outer one. In pie mode the rectangle is left empty.
  FHoleRect = GetDonutMode() ? CarreAutour(FCenter, FRadius / 2) : TRect{};
}

void TKzPieGraph::Regrouper() {
  if (FTotal == 0) return;
  for (TGraphValue* valeur : *FSerie) {
    // The threshold is compared with the percentage, so it is a share and not an angle: at 2,
    // slices under 2 % are grouped, which is 7.2 degrees.
    valeur->ValPieInfo.ValGrouped = valeur->ValPerCent < FRegroupAngleLessThan;
    if (valeur->ValPieInfo.ValGrouped) FOthersValue->ValDouble += valeur->ValDoubleNoNan();
  }
  if (FOthersValue->ValDouble > 0)
    FOthersValue->ValPerCent = FOthersValue->ValDouble * 100 / FTotal;
}

void TKzPieGraph::DessinerSecteurs() {
  TCanvas& canvas = *GetCanvasDessin();
  // An empty pie is shown as a bare outline. Returning here also keeps the divisions below away
  // from a zero total.
  if (FTotal == 0) {
    canvas.GetBrush()->SetStyle(bsClear);
    DessinerEllipse(FPieRect, false);
    canvas.GetBrush()->SetStyle(bsSolid);
    return;
  }
  double montant = 0;
  // Each slice starts at the very point where the previous one ended, so rounding cannot open a
  // gap between neighbours.
  TPoint precedent = PointA(0, 1);
  const bool horaire = FOrientation == TOrientation::ClockWise;
  auto traiter = [&](TGraphValue& AValue) {
    auto& info = AValue.ValPieInfo;
    // Cleared before the test on grouping: a grouped value then has no points for a label and no
    // rectangle left over from an earlier pass to answer the mouse.
    info.ValM1 = {};
    info.ValM2 = {};
    info.ValMedianAngle = 0;
    AValue.ValRect = {};
    if (info.ValGrouped) return;
    const double v = AValue.ValDoubleNoNan();
    // This holds an amount, the running total at the middle of the slice, not degrees. With a
    // total of 200, a slice of 100 that follows one of 50 stores 100, and PointA turns that into
    // an angle.
    info.ValMedianAngle = static_cast<float>(montant + v / 2);
    info.ValStartAngle = static_cast<float>(AngleA(montant));
    const double balayage = std::abs(v) * 360 / FTotal;
    info.ValSweepAngle = static_cast<float>(horaire ? balayage : -balayage);
    montant += v;
    info.ValANG1 = precedent;
    info.ValANG2 = PointA(montant, 1);
    precedent = info.ValANG2;
    // The hovered slice is skipped here and drawn later, over its neighbours, by
    // DessinerSurbrillance. Its stored angles are widened for that: a start of 30 and a sweep of
    // 90 become 25 and 100. A value alone in the series is not widened.
    if (&AValue != FHoverValue) {
      DessinerSecteur(AValue, v);
    } else if (FSerie->Count() > 1) {
      info.ValStartAngle +=
          static_cast<float>(horaire ? -kElargissementSurvol : kElargissementSurvol);
      info.ValSweepAngle +=
          static_cast<float>(horaire ? 2 * kElargissementSurvol : -2 * kElargissementSurvol);
    }
    // The two ends of the label's line: one on the rim, and one outside it where the label is
    // first tried.
    info.ValM1 = PointA(info.ValMedianAngle, 1);
    info.ValM2 = PointA(info.ValMedianAngle, 1 + FValuesSpacePerCent / 100.0);
  };
  for (TGraphValue* valeur : *FSerie) traiter(*valeur);
  FOthersValue->ValPieInfo.ValGrouped = false;
  // Comes last and takes the angle that the grouped values left free, since they did not advance
  // the running amount.
  if (FOthersValue->ValDouble > 0) traiter(*FOthersValue);
}

void TKzPieGraph::DessinerSecteur(TGraphValue& AValue, double AValeur) {
  TCanvas& canvas = *GetCanvasDessin();
  SetSliceColors(canvas, AValue);
  const auto& info = AValue.ValPieInfo;
  // When both ends fall on the same pixel, the slice is either nearly the whole circle or almost
  // nothing. GDI would draw a full pie in both cases, so the sweep decides between an ellipse and
  // a single line from the centre.
  if (BornesConfondues(AValue)) {
    if (AValeur == FTotal || std::abs(info.ValSweepAngle) > 350) {
      DessinerEllipse(FPieRect, false);
    } else {
      MoveTo(FCenter.X, FCenter.Y);
      LineTo(info.ValANG2.X, info.ValANG2.Y);
    }
    return;
  }
  TRect rect = FPieRect;
  if (AValue.ValSelected)
    rect = GonflerRectCamembert(rect, GetDonutMode() ? -FTitleHeight / 2 : FTitleHeight / 2);
  const bool hachure = AValue.ValBrushStyle != bsSolid && AValue.ValBrushStyle != bsClear;
  DessinerCamembert(rect, info.ValANG1, info.ValANG2, info.ValStartAngle, info.ValSweepAngle,
                    hachure);
  if (GetDonutMode())
    DessinerArc(GonflerRectCamembert(FHoleRect, 2), info.ValANG1, info.ValANG2, info.ValStartAngle,
                info.ValSweepAngle);
}

// Sets brush and pen for one value, both for slices and for legend rows. The outline is a shade of
// the fill: lighter on dark colours that call for white text, darker on the others, and darker
// still when the luminosity is above 150.
void TKzPieGraph::SetSliceColors(TCanvas& ACanvas, const TGraphValue& AValue) const {
  TBrush& pinceau = *ACanvas.GetBrush();
  TPen& stylo = *ACanvas.GetPen();
  pinceau.SetStyle(AValue.ValBrushStyle);
  if (AValue.ValSelected) {
    pinceau.SetColor(SelectedColor);
    stylo.SetColor(clHighlightText);
    return;
  }
  pinceau.SetColor(AValue.ValColor);
  if (GetCouleurTexteContrastee(AValue.ValColor) == clWhite)
    stylo.SetColor(EclaircirCouleur(AValue.ValColor, 50));
  else if (CouleurRGBVersHLS(AValue.ValColor).Luminosite <= 150)
    stylo.SetColor(AssombrirCouleur(AValue.ValColor, 50));
  else
    stylo.SetColor(AssombrirCouleur(AValue.ValColor, 100));
}

void TKzPieGraph::DessinerEtiquette(TGraphValue& AValue) {
  auto& info = AValue.ValPieInfo;
  const double v = AValue.ValDoubleNoNan();
  // A point still at its default means that the slice was not laid out in this pass, and grouped
  // or zero values have nothing to point at.
  if (v == 0 || info.ValGrouped || info.ValM1 == TPoint{} || info.ValM2 == TPoint{}) return;
  // A slice under one degree whose ends meet gets no label, as it is hardly visible. The sweep is
  // tested too, because the ends also meet on a full circle.
  if (BornesConfondues(AValue) && std::abs(info.ValSweepAngle) < 1) return;
  TCanvas& canvas = *GetCanvasDessin();
  SetSliceColors(canvas, AValue);
  TSize taille;
  bool aCote = false;
  if (FDrawValues || FDrawLabels) {
    const String texte = GetValueText(&AValue);
    canvas.GetFont()->SetStyle(0);
    if (FTextStyle == tsAngular) {
      DessinerEtiquetteAngulaire(AValue, texte);
    } else {
      taille = canvas.TextExtent(texte);
      // The label goes beside the pie when its anchor is further from the vertical axis than the
      // text is high, and otherwise above or below it. With the centre at 200 and a text height of
      // 16, an anchor at 300 is beside and one at 205 is not.
      aCote = taille.cy < std::abs(info.ValM2.X - FCenter.X);
      if (!aCote) {
        // From here ValM2 is no longer the anchor but the text's top-left corner. For a label
        // above or below, a text 60 wide with its anchor at 205 starts at 175.
        info.ValM2.X -= taille.cx / 2;
        if (info.ValM2.Y < FCenter.Y) info.ValM2.Y -= taille.cy;
      } else if (info.ValM2.X < FCenter.X) {
        info.ValM2.X -= taille.cx;
      }
      // One pixel is added on each side, and ChercherPlaceEtiquette takes it off again to find the
      // text's size. GetValueAt uses the same rectangle so that a label answers the mouse.
      AValue.ValRect = {info.ValM2.X - 1, info.ValM2.Y - 1, info.ValM2.X + taille.cx + 1,
                        info.ValM2.Y + taille.cy + 1};
      ChercherPlaceEtiquette(AValue, aCote);
      DessinerTexteEtiquette(info.ValM2.X, info.ValM2.Y, texte, AValue.ValSelected);
    }
  }
  if (!FDrawLines) return;
  TPoint fin = info.ValM2;
  // The line ends on the label's nearest edge: the middle of its bottom or top when it is above or
  // below, the middle of its inner side when it is beside. Angular labels keep the plain anchor.
  if (FTextStyle == tsNormal && (FDrawValues || FDrawLabels)) {
    if (!aCote)
      fin = {info.ValM2.X + taille.cx / 2,
             info.ValM1.Y < FCenter.Y ? info.ValM2.Y + AValue.ValRect.Height() : info.ValM2.Y};
    else
      fin = {info.ValM2.X >= FCenter.X ? info.ValM2.X : info.ValM2.X + taille.cx,
             info.ValM2.Y + AValue.ValRect.Height() / 2};
  }
  MoveTo(info.ValM1.X, info.ValM1.Y);
  LineTo(fin.X, fin.Y);
}

void TKzPieGraph::DessinerEtiquetteAngulaire(TGraphValue& AValue, StringView ATexte) {
  TCanvas& canvas = *GetCanvasDessin();
  const auto& info = AValue.ValPieInfo;
  // Font orientations are in tenths of a degree and run counter-clockwise, the opposite of the
  // clockwise angles used here, hence the minus sign below. With a total of 200, a middle amount
  // of 50 gives 900, so -900 for a clockwise pie starting at 0.
  const double dixiemes = info.ValMedianAngle * 3600 / FTotal;
  int32_t orientation = FOrientation == TOrientation::ClockWise
                            ? static_cast<int32_t>(std::trunc(-dixiemes - FStartAtAngle * 10))
                            : static_cast<int32_t>(std::trunc(dixiemes + FStartAtAngle * 10));
  const bool gauche = info.ValM2.X < FCenter.X;
  const bool haut = info.ValM2.Y < FCenter.Y;
  // On the left half the text is turned by 180 degrees, so that it reads from the outside towards
  // the pie and is not upside down.
  if (gauche) orientation -= 1800;
  TFont normale;
  normale.Assign(*canvas.GetFont());
  canvas.GetFont()->SetStyle(fsBold);
  // Measured in bold but before the rotation, because the offsets below need the width and height
  // along the text's own axes.
  const TSize taille = canvas.TextExtent(ATexte);
  canvas.GetFont()->SetOrientation(orientation);
  const int32_t h = taille.cy;
  TPoint depart;
  if (gauche)
    depart = haut ? TPoint{info.ValM2.X - h / 2, info.ValM2.Y}
                  : TPoint{info.ValM2.X, info.ValM2.Y + h / 2};
  else
    depart = haut ? TPoint{info.ValM2.X, info.ValM2.Y - h / 2}
                  : TPoint{info.ValM2.X + h / 2, info.ValM2.Y};
  // The layer draws from the text's top-left: a text ending at its start point on the left half
  // begins its width and height back along its own axes.
  if (gauche) {
    const double angle = orientation / 10.0 * std::numbers::pi / 180;
    // The unit vector along the text, with its Y negated because the screen's Y axis points down.
    // The text's own downward axis is then (-uy, ux). At an orientation of 0, a text of 60 by 16
    // moves back 60 to the left and 16 up.
    const double ux = std::cos(angle);
    const double uy = -std::sin(angle);
    depart.X -= static_cast<int32_t>(std::lround(taille.cx * ux + h * -uy));
    depart.Y -= static_cast<int32_t>(std::lround(taille.cx * uy + h * ux));
  }
  DessinerTexteEtiquette(depart.X, depart.Y, ATexte, AValue.ValSelected);
  // Puts back the font saved above, so that neither the bold style nor the rotation reaches the
  // next label.
  canvas.GetFont()->Assign(normale);
}

void TKzPieGraph::DessinerTexteEtiquette(int32_t AX, int32_t AY, StringView ATexte,
                                         bool ASelection) {
  TCanvas& canvas = *GetCanvasDessin();
  TBrush& pinceau = *canvas.GetBrush();
  const TColor couleurPolice = canvas.GetFont()->GetColor();
  if (ASelection) {
    pinceau.SetStyle(bsSolid);
    pinceau.SetColor(SelectedColor);
    canvas.GetFont()->SetColor(GetCouleurTexteContrastee(SelectedColor));
  } else {
    pinceau.SetStyle(bsClear);
  }
  if (FContrastedText) {
    // The outlined text gets its selection background from this rectangle. Rotated text is left
    // without one, since an upright rectangle would not fit it.
    if (ASelection && canvas.GetFont()->GetOrientation() == 0) {
      const TSize taille = canvas.TextExtent(ATexte);
      canvas.FillRect({AX, AY, AX + taille.cx, AY + taille.cy});
    }
    TexteAvecContour(canvas, AX, AY, ATexte, clBlack, clWhite);
  } else {
    canvas.TextOut(AX, AY, ATexte);
  }
  canvas.GetFont()->SetColor(couleurPolice);
  pinceau.SetStyle(bsSolid);
}

void TKzPieGraph::ChercherPlaceEtiquette(TGraphValue& AValue, bool ACote) {
  auto& info = AValue.ValPieInfo;
  const TSize taille{AValue.ValRect.Width() - 2, AValue.ValRect.Height() - 2};
  // Each try moves the label one pixel away from the vertical axis, so the horizontal movement has
  // the same direction in both searches below.
  const int32_t pasX = info.ValM1.X < FCenter.X ? -1 : 1;
  int32_t pasYSortant;
  if (info.ValM1.X < FCenter.X)
    pasYSortant = info.ValM1.Y + FTitleHeight < FCenter.Y ? -1 : 1;
  else
    pasYSortant = info.ValM1.Y > FCenter.Y ? 1 : -1;
  // The labels placed before this one: the serie's values before it, all of them for "Autres".
  const int32_t rang = &AValue == FOthersValue.get() ? FSerie->Count() : FSerie->IndexOf(&AValue);
  // 64-bit, so the squared distances do not overflow for large drawings.
  const int64_t rayon2 = static_cast<int64_t>(FRadius) * FRadius;
  auto gene = [&](int32_t ARang) {
    const TPoint& p = info.ValM2;
    const int64_t dx = p.X - FCenter.X;
    const int64_t dy = p.Y - FCenter.Y;
    // A position is refused while the label's corner is inside the circle or its rectangle touches
    // that of an earlier label. Grouped values have an empty rectangle and get in nobody's way.
    return dx * dx + dy * dy < rayon2 ||
           RectsSeChevauchent(AValue.ValRect, (*FSerie)[ARang]->ValRect);
  };
  auto avancer = [&](int32_t APasY) {
    info.ValM2.X += pasX;
    info.ValM2.Y += APasY;
    AValue.ValRect = {info.ValM2.X - 1, info.ValM2.Y - 1, info.ValM2.X + taille.cx + 1,
                      info.ValM2.Y + taille.cy + 1};
  };
  auto sortant = [&] {
    // After a move the scan starts again from the first label, because the new position may hit
    // one that had already been passed. The first label of the series has none before it, so it
    // stays where it was put.
    for (int32_t j = 0; j < rang;) {
      if (gene(j)) {
        avancer(pasYSortant);
        j = 0;
      } else {
        ++j;
      }
    }
    return DistancePoints(info.ValM2, info.ValM1);
  };
  auto rentrant = [&] {
    for (int32_t j = rang - 1; j >= 0;) {
      if (gene(j)) {
        // The same search with the vertical direction reversed and the labels scanned from last to
        // first. Its result can be nearer to the slice.
        avancer(-pasYSortant);
        j = rang - 1;
      } else {
        --j;
      }
    }
    return DistancePoints(info.ValM2, info.ValM1);
  };
  // A label above or below the pie is tried in the outward direction alone.
  if (!ACote) {
    sortant();
    return;
  }
  const TPoint depart = info.ValM2;
  const TRect rectDepart = AValue.ValRect;
  const double d1 = sortant();
  if (d1 <= 0) return;
  // The second search must start from the same place as the first, so both the point and the
  // rectangle are put back.
  info.ValM2 = depart;
  AValue.ValRect = rectDepart;
  const double d2 = rentrant();
  // The shorter line wins. The second search's result is already in place, so the first is run
  // again only when it was strictly shorter.
  if (d1 < d2) {
    info.ValM2 = depart;
    AValue.ValRect = rectDepart;
    sortant();
  }
}

void TKzPieGraph::DessinerTitre() {
  if (GetCaption().empty()) return;
  TCanvas& canvas = *GetCanvasDessin();
  const int32_t largeur = GetClientWidth();
  // Centred across the window, with the width and height that Disposer measured for this pass.
  const TRect boite{(largeur - FTitleBoxWidth) / 2, 1, (largeur + FTitleBoxWidth) / 2, FTitleArea};
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(TitleColor);
  canvas.FillRect(boite);
  DessinerCadre(boite, TitleColor);
  canvas.GetFont()->SetSize(FTitleFontSize);
  canvas.GetFont()->SetStyle(fsBold);
  canvas.GetFont()->SetColor(TitleTextColor);
  canvas.GetBrush()->SetStyle(bsClear);
  DessinerTexteCentreVerticalement(canvas, boite, GetCaption(), taCenter, dtoSingleLine, clNone);
  canvas.GetBrush()->SetStyle(bsSolid);
}

void TKzPieGraph::DessinerSurbrillance() {
  TCanvas& canvas = *GetCanvasDessin();
  const bool beignet = GetDonutMode();
  if (FHoverValue && FTotal != 0 && !FHoverValue->ValPieInfo.ValGrouped) {
    const auto& info = FHoverValue->ValPieInfo;
    // The hovered slice grows by an eighth of the radius in a pie and shrinks by a sixteenth in a
    // donut: with a radius of 80, that is 10 out or 5 in.
    const TRect rect = GonflerRectCamembert(FPieRect, beignet ? -(FRadius / 16) : FRadius / 8);
    SetSliceColors(canvas, *FHoverValue);
    canvas.GetPen()->SetWidth(2);
    const double debut = info.ValStartAngle * std::numbers::pi / 180;
    const double fin = (info.ValStartAngle + info.ValSweepAngle) * std::numbers::pi / 180;
    // The end points are computed again from the stored angles, because those were widened for the
    // hover while ValANG1 and ValANG2 still mark the normal slice.
    auto bord = [&](double AAngle) {
      return TPoint{FCenter.X + static_cast<int32_t>(std::lround(FRadius * std::cos(AAngle))),
                    FCenter.Y + static_cast<int32_t>(std::lround(FRadius * std::sin(AAngle)))};
    };
    // Beyond 350 degrees the two ends come so close that the pie is drawn as a full ellipse.
    if (std::abs(info.ValSweepAngle) > 350)
      DessinerEllipse(rect, false);
    else
      DessinerCamembert(rect, bord(debut), bord(fin), info.ValStartAngle, info.ValSweepAngle,
                        false);
    canvas.GetPen()->SetWidth(1);
  }
  if (!beignet) return;
  TGraphValue* centre = FHoverValue;
  if (!centre) {
    for (TGraphValue* valeur : *FSerie) {
      if (!valeur->ValSelected) continue;
      // Without a hovered value the middle shows the selected one, provided it is alone. A second
      // selected value means that no single one can be shown.
      if (centre) return;
      centre = valeur;
    }
  }
  if (centre) DessinerCentreBeignet(*centre);
}

void TKzPieGraph::DessinerCentreBeignet(TGraphValue& AValue) {
  TCanvas& canvas = *GetCanvasDessin();
  const auto& info = AValue.ValPieInfo;
  // A ring slightly inside the hole. The area is first cleared to the background colour, which
  // also covers what the hovered slice painted there.
  const TRect trou = GonflerRectCamembert(FHoleRect, -(FRadius / 16));
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(GetColor());
  canvas.GetPen()->SetColor(GetColor());
  DessinerEllipse(GonflerRectCamembert(trou, 1), false);
  SetSliceColors(canvas, AValue);
  canvas.GetPen()->SetWidth(2);
  DessinerArc(trou, info.ValANG1, info.ValANG2, info.ValStartAngle, info.ValSweepAngle);
  canvas.GetPen()->SetWidth(1);
  String texteValeur = Format(ParametresRegionaux(), u"%.1f", {AValue.ValDoubleNoNan()});
  String description = GetValueText(&AValue);
  // The handler may change both texts. When it returns false, the coloured arc stays and no text
  // is drawn.
  if (OnValueDonut && !OnValueDonut(this, &AValue, texteValeur, description)) return;
  TFont& police = *canvas.GetFont();
  police.SetStyle(fsBold);
  police.SetSize(24);
  const int32_t hauteurValeur = canvas.TextHeight(texteValeur);
  police.SetSize(12);
  const TRect rectDescription =
      CalculerRectTexte(canvas, 0, 0, FHoleRect.Width(), description, txaCenter, fsBold, 0);
  // Both texts are measured first so that they can be centred as one block. In a hole 150 high,
  // texts of 36 and 14 leave 100, so the block starts 50 below the top.
  const int32_t haut =
      FHoleRect.Top + (FHoleRect.Height() - hauteurValeur - rectDescription.Height()) / 2;
  police.SetSize(24);
  const int32_t largeurValeur = canvas.TextWidth(texteValeur);
  const TColor contour = GetCouleurTexteContrastee(AValue.ValColor) == clWhite
                             ? clWhite
                             : AssombrirCouleur(AValue.ValColor, 80);
  TexteAvecContour(canvas, FHoleRect.Left + (FHoleRect.Width() - largeurValeur) / 2, haut,
                   texteValeur, AValue.ValColor, contour);
  police.SetSize(12);
  police.SetColor(GetCouleurNoire());
  canvas.GetBrush()->SetStyle(bsClear);
  DessinerTexteDansRect(canvas,
                        {FHoleRect.Left, haut + hauteurValeur, FHoleRect.Right, FHoleRect.Bottom},
                        description, txaCenter, fsBold, 0, clNone);
  canvas.GetBrush()->SetStyle(bsSolid);
}

void TKzPieGraph::DessinerIconesModes() {
  TCanvas& canvas = *GetCanvasDessin();
  const int32_t s = EchelleDPI(16);
  const int32_t m = EchelleDPI(4);
  const int32_t d = EchelleDPI(2);
  const int32_t w = GetClientWidth();
  // Kept in fields because clicks, the cursor and hints test the same rectangles. With a width of
  // 300, a side of 16 and a margin of 4, the donut icon spans 280 to 296 and the pie icon 260 to
  // 276.
  FDonutIconRect = {w - s - m, m, w - m, m + s};
  FPieIconRect = {w - 2 * s - 2 * m, m, w - s - 2 * m, m + s};
  const bool beignet = GetDonutMode();
  for (const bool icBeignet : {false, true}) {
    const TRect& rect = icBeignet ? FDonutIconRect : FPieIconRect;
    const bool courant = icBeignet == beignet;
    const TColor couleur = courant ? kCouleurModeCourant : clSilver;
    canvas.GetPen()->SetColor(couleur);
    canvas.GetPen()->SetWidth(1);
    canvas.GetBrush()->SetStyle(bsClear);
    DessinerEllipse(rect, false);
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.GetBrush()->SetColor(couleur);
    const TPoint centre{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
    auto bord = [&](double ADegres) {
      const double a = ADegres * std::numbers::pi / 180;
      return TPoint{centre.X + static_cast<int32_t>(std::lround(s / 2.0 * std::cos(a))),
                    centre.Y + static_cast<int32_t>(std::lround(s / 2.0 * std::sin(a)))};
    };
    DessinerCamembert(rect, bord(135), bord(205), 135, 70, false);
    // The donut icon is the pie icon with a background-coloured disc over its middle.
    if (icBeignet) {
      canvas.GetBrush()->SetColor(GetColor());
      canvas.GetPen()->SetColor(GetColor());
      DessinerEllipse(GonflerRectCamembert(rect, -2 * d), false);
    }
    if (courant)
      DessinerCadre({rect.Left - d, rect.Top - d, rect.Right + d + 1, rect.Bottom + d + 1},
                    kCouleurModeCourant);
  }
}

TGraphValue* TKzPieGraph::GetValueAt(int32_t AX, int32_t AY) const {
  const double dx = AX - FCenter.X;
  const double dy = AY - FCenter.Y;
  const double distance = std::hypot(dx, dy);
  // The hole belongs to no value.
  if (GetDonutMode() && distance <= FHoleRect.Width() / 2.0) return nullptr;
  double angle;
  if (AX == FCenter.X) {
    if (AY == FCenter.Y) return nullptr;
    angle = AY < FCenter.Y ? 270 : 90;
  } else {
    angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
  }
  // Inside the circle the angle decides. Outside it, a value can still be found through its
  // label's rectangle.
  if (distance <= FRadius) return GetValueAtAngle(angle);
  for (TGraphValue* valeur : *FSerie)
    if (PtInRect(valeur->ValRect, {AX, AY})) return valeur;
  return nullptr;
}

// Adds up the slices from the start angle until the one that contains the angle is reached. With a
// total of 200 and a start of 30, an angle of 120 is 90 past the start, so a first slice of 50,
// which ends at 90, is returned.
TGraphValue* TKzPieGraph::GetValueAtAngle(double AAngle) const {
  if (FTotal == 0) return nullptr;
  double x = AAngle;
  double r = 0;
  if (FOrientation == TOrientation::ClockWise) {
    // The angle comes in as -180 to 180 or 270. One correction before and one after subtracting
    // the start angle bring it into a single turn.
    if (x < 0) x += 360;
    x -= FStartAtAngle;
    if (x < 0) x += 360;
    for (TGraphValue* valeur : *FSerie) {
      // Grouped values have no slice at this place. A point on the grouped slice goes past the
      // last value and gives nullptr.
      if (valeur->ValPieInfo.ValGrouped) continue;
      r += valeur->ValDoubleNoNan() * 360 / FTotal;
      if (r >= x) return valeur;
    }
  } else {
    // The mirror of the clockwise case: angles are brought to 0 or below and the slices are
    // subtracted, which matches the negative angles of AngleA.
    if (x > 0) x -= 360;
    x += FStartAtAngle;
    if (x > 0) x -= 360;
    for (TGraphValue* valeur : *FSerie) {
      if (valeur->ValPieInfo.ValGrouped) continue;
      r -= valeur->ValDoubleNoNan() * 360 / FTotal;
      if (r <= x) return valeur;
    }
  }
  return nullptr;
}

void TKzPieGraph::SetHoverValue(TGraphValue* AValue) {
  // Called for each mouse move, so an unchanged value must not cost a repaint.
  if (AValue == FHoverValue) return;
  FHoverValue = AValue;
  Repaint();
}

// Adds to the selection: other values stay selected until ClearSelection is called. A value
// outside the series, such as the grouped one, is not selected and raises no event. The event runs
// before the repaint, so its changes show at once.
void TKzPieGraph::SelectValue(TGraphValue* AValue, bool ANotify) {
  FSelectedValue = nullptr;
  if (AValue && FSerie->IndexOf(AValue) >= 0) {
    FSelectedValue = AValue;
    AValue->ValSelected = true;
    if (ANotify && OnValueClick) OnValueClick(this, AValue, FCenter.X, FCenter.Y);
  }
  Repaint();
}

void TKzPieGraph::ClearSelection() {
  for (TGraphValue* valeur : *FSerie) valeur->ValSelected = false;
  FSelectedValue = nullptr;
  Repaint();
}

void TKzPieGraph::SelectNextValue() {
  const int32_t nombre = FSerie->Count();
  if (nombre == 0) return;
  int32_t rang = 0;
  // Read before ClearSelection, which resets FSelectedValue. The modulo wraps round: after the
  // last of 3 values, (2 + 1) % 3 gives the first. With nothing selected the first value is taken.
  if (FSelectedValue) rang = (FSerie->IndexOf(FSelectedValue) + 1) % nombre;
  ClearSelection();
  SelectValue((*FSerie)[rang], true);
}

void TKzPieGraph::SelectPreviousValue() {
  const int32_t nombre = FSerie->Count();
  if (nombre == 0) return;
  int32_t rang = 0;
  if (FSelectedValue) {
    rang = FSerie->IndexOf(FSelectedValue) - 1;
    // Going back from the first value leads to the last.
    if (rang < 0) rang = nombre - 1;
  }
  ClearSelection();
  SelectValue((*FSerie)[rang], true);
}

String TKzPieGraph::GetValueText(TGraphValue* AValue) {
  String texte;
  // Without values the name is returned even when labels are off, which gives a donut something to
  // write in its middle.
  if (!FDrawValues)
    texte = AValue->ValName;
  else if (FDrawLabels)
    texte = Format(ParametresRegionaux(), u"%s - (%.2f%%)", {AValue->ValName, AValue->ValPerCent});
  else
    texte = Format(ParametresRegionaux(), u"(%.2f%%)", {AValue->ValPerCent});
  if (OnValueDrawTxtEvent) OnValueDrawTxtEvent(this, AValue, texte);
  return texte;
}

String TKzPieGraph::GetHintText(TGraphValue* AValue) {
  const String valeur = TexteNombreIndication(AValue->ValDoubleNoNan());
  const String total = TexteNombreIndication(FTotal);
  String indication = Format(ParametresRegionaux(), u"%s\r\n%s/%s (%.1f%%)",
                             {AValue->ValName, valeur, total, AValue->ValPerCent});
  bool afficher = true;
  if (OnValueHint) OnValueHint(this, AValue, afficher, indication);
  // An empty text is how a cancelled hint is reported to the callers.
  if (!afficher) indication.clear();
  return indication;
}

void TKzPieGraph::SurRelachement(int32_t AX, int32_t AY) {
  if (!OnValueClick && !OnValueDblClick) return;
  TGraphValue* valeur = GetValueAt(AX, AY);
  if (!valeur) return;
  // With no double-click handler there is no pair of clicks to look for, so the click is reported
  // at once.
  if (!OnValueDblClick) {
    OnValueClick(this, valeur, AX, AY);
    return;
  }
  const int32_t dpi = PPIControle(this);
  const int64_t maintenant = Horloge().Tick();
  // The second click is measured against the first one's press, not its own.
  if (FLastClickTick != 0 && maintenant - FLastClickTick <= GetDoubleClickTime() &&
      std::abs(FPointDernierClic.X - AX) <= GetSystemMetricsForDpi(SM_CXDOUBLECLK, dpi) &&
      std::abs(FPointDernierClic.Y - AY) <= GetSystemMetricsForDpi(SM_CYDOUBLECLK, dpi)) {
    // Prevents a third quick click from forming another pair with the second.
    FLastClickTick = 0;
    OnValueDblClick(this, valeur, AX, AY);
    return;
  }
  FLastClickTick = maintenant;
  FPointDernierClic = FClickPoint;
  // The first click of a pair is reported as a click straight away, so a double click raises
  // OnValueClick and then OnValueDblClick.
  if (OnValueClick) OnValueClick(this, valeur, AX, AY);
}

void TKzPieGraph::SurMolette(int16_t ADelta, TPoint AEcran) {
  if (ADelta < 1) {
    FStartAtAngle -= kPasMolette;
    // Keeps the start angle strictly between 0 and 360 after a wheel step: 4 goes down to 354, and
    // 356 goes up to 6.
    if (FStartAtAngle <= 0) FStartAtAngle = 360 - kPasMolette;
  } else {
    FStartAtAngle += kPasMolette;
    if (FStartAtAngle >= 360) FStartAtAngle = kPasMolette;
  }
  // The wheel message carries screen coordinates, unlike the other mouse messages.
  const TPoint point = ScreenToClient(AEcran);
  // The slices turn under a pointer that stays still, so the hovered value is looked up again. The
  // field is set directly, as one repaint is due in any case.
  FHoverValue = GetValueAt(point.X, point.Y);
  Repaint();
}

void TKzPieGraph::SurIndication(THintInfo& AInfo) {
  AInfo.HintMaxWidth = kLargeurIndication;
  AInfo.HideTimeout = kDelaiMasquageIndication;
  if (PtInRect(FPieIconRect, AInfo.CursorPos)) {
    AInfo.HintStr = u"Mode camembert";
  } else if (PtInRect(FDonutIconRect, AInfo.CursorPos)) {
    AInfo.HintStr = u"Mode beignet";
  } else {
    TGraphValue* valeur = GetValueAt(AInfo.CursorPos.X, AInfo.CursorPos.Y);
    AInfo.HintStr = valeur ? GetHintText(valeur) : String();
  }
  AInfo.ReshowTimeout = AInfo.HintStr.empty() ? 0 : kReaffichageIndicationCamembert;
}

void TKzPieGraph::WndProc(TMessage& AMessage) {
  // Handled before the base class, which does not see these keys. The left arrow moves forward in
  // the series and the right arrow moves back.
  if (AMessage.Msg == WM_KEYDOWN && (AMessage.WParam == VK_LEFT || AMessage.WParam == VK_RIGHT)) {
    if (AMessage.WParam == VK_LEFT)
      SelectNextValue();
    else
      SelectPreviousValue();
    AMessage.Result = 0;
    return;
  }
  if (AMessage.Msg == CM_WANTSPECIALKEY &&
      (AMessage.WParam == VK_LEFT || AMessage.WParam == VK_RIGHT)) {
    AMessage.Result = 1;
    return;
  }
  TKzDoubleBufferedCtrl::WndProc(AMessage);
  const TPoint point{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
  switch (AMessage.Msg) {
    case WM_MOUSEMOVE:
      // Over an icon the hovered value is left unchanged, and only the cursor tells that a click
      // is possible.
      if (PtInRect(FPieIconRect, point) || PtInRect(FDonutIconRect, point)) {
        Cursor = crHandPoint;
      } else {
        Cursor = crDefault;
        SetHoverValue(GetValueAt(point.X, point.Y));
      }
      break;
    case WM_LBUTTONDOWN:
      FClickPoint = point;
      // Needed for the arrow keys to reach the pie afterwards.
      if (CanFocus()) SetFocus();
      if (PtInRect(FPieIconRect, point))
        SetDonutMode(false);
      else if (PtInRect(FDonutIconRect, point))
        SetDonutMode(true);
      break;
    case WM_LBUTTONUP:
      SurRelachement(point.X, point.Y);
      AMessage.Result = 0;
      break;
    case WM_MOUSEWHEEL:
      SurMolette(GET_WHEEL_DELTA_WPARAM(AMessage.WParam), point);
      AMessage.Result = 1;
      break;
    case CM_MOUSELEAVE:
      SetHoverValue(nullptr);
      break;
    case CM_HINTSHOW:
      SurIndication(*reinterpret_cast<THintInfo*>(AMessage.LParam));
      break;
    default:
      break;
  }
}

// Sizes computed once at the start of each legend pass and given to every row, so that names,
// values and shares line up whatever each row contains.
struct TKzPieLegend::TMesures {
  int32_t Ecart = 0;
  int32_t EcartColonnes = 0;
  int32_t HauteurTexte = 0;
  int32_t Boite = 0;
  int32_t LargeurNoms = 0;
  int32_t LargeurValeurs = 0;
  int32_t LargeurParts = 0;
};

namespace {

// Tests the raw value, so a value that is not a number is listed with the zero ones.
bool EstValeurNulle(const TGraphValue& AValue) {
  return AValue.ValDouble == 0 || std::isnan(AValue.ValDouble);
}

String TextePart(double APart) {
  // A whole number as "%.0f": the same digits as its integer, without a cast that could overflow.
  return Format(ParametresRegionaux(), AUneFraction(APart) ? u"%.2f%%" : u"%.0f%%", {APart});
}

}  // namespace

TKzPieLegend::TKzPieLegend(TCleComposant ACle, TComponent* AOwner)
    : TKzDoubleBufferedCtrl(ACle, AOwner) {
  SetColor(GetCouleurFond());
}

void TKzPieLegend::SetEdges(TEdges AValeur) {
  FEdges = AValeur;
  Repaint();
}

void TKzPieLegend::SetEdgeClr(TColor AValeur) {
  FEdgeClr = AValeur;
  Repaint();
}

void TKzPieLegend::SetColumns(TColumns AValeur) {
  FColumns = AValeur;
  Repaint();
}

void TKzPieLegend::Assign(TKzPieLegend& ASource) {
  // The sizes belong to this control's own last measurement and no longer fit the values and font
  // about to be taken over.
  FSizes = {};
  GetFont()->Assign(*ASource.GetFont());
  SetBoundsRect(ASource.GetBoundsRect());
  SetCaption(ASource.GetCaption());
  SetColor(ASource.GetColor());
  SetShowHint(ASource.GetShowHint());
  FEdges = ASource.FEdges;
  FEdgeClr = ASource.FEdgeClr;
  FGraph = ASource.FGraph;
  FColumns = ASource.FColumns;
}

TGraphValue* TKzPieLegend::GetValueAt(int32_t AX, int32_t AY) const {
  if (!FGraph) return nullptr;
  for (TGraphValue* valeur : FGraph->GetSerie())
    if (PtInRect(valeur->ValPieInfo.ValLgdRect, {AX, AY})) return valeur;
  return nullptr;
}

void TKzPieLegend::Repaint() {
  if (AutoSize && GetAlign() != alClient && GetPret() && !EnMiseAJour()) {
    TCanvas& canvas = *GetCanvasDessin();
    canvas.GetFont()->Assign(*GetFont());
    // In this mode Dessiner draws nothing and only fills FSizes. The font is set again before and
    // after it, because it changes the style while it measures.
    FMeasuring = true;
    Dessiner(GetWidth(), GetHeight());
    FMeasuring = false;
    canvas.GetFont()->Assign(*GetFont());
    const int32_t marge = canvas.TextHeight(u"0");
    int32_t largeur = GetWidth();
    int32_t hauteur = GetHeight();
    // A side that the alignment stretches keeps its size: top and bottom keep the width, left and
    // right keep the height. The others fit the content plus one text line.
    if (GetAlign() != alTop && GetAlign() != alBottom) largeur = FSizes.cx + marge;
    if (GetAlign() != alLeft && GetAlign() != alRight) hauteur = FSizes.cy + marge;
    if (FGraph) SetShowHint(FGraph->GetShowHint());
    // Bounds are touched only when they differ, so a redraw that changes nothing does not start a
    // resize.
    if (largeur != GetWidth() || hauteur != GetHeight())
      SetBounds(GetLeft(), GetTop(), largeur, hauteur);
  }
  TKzDoubleBufferedCtrl::Repaint();
}

String TKzPieLegend::TexteNom(TGraphValue& AValue) const {
  String texte = AValue.ValName;
  // The pie's own handler is used, so names in the legend can be changed in the same way as on the
  // labels. FGraph must be set, which Dessiner checks before any text is asked for.
  if (FGraph->OnValueDrawTxtEvent) FGraph->OnValueDrawTxtEvent(FGraph, &AValue, texte);
  return texte;
}

String TKzPieLegend::TexteValeur(TGraphValue* AValue, double AValeur) const {
  String texte =
      Format(ParametresRegionaux(), AUneFraction(AValeur) ? u"%.2f" : u"%.0f", {AValeur});
  // AValue is nullptr when the text is that of the total, so a handler must allow for it.
  if (FGraph->OnFormatColValEvent) FGraph->OnFormatColValEvent(FGraph, AValue, texte);
  return texte;
}

// The same code measures and draws, so the two cannot drift apart. It finds the column widths
// first, then goes down the rows with y, from the values to the grouped ones, the zero ones and
// the total.
void TKzPieLegend::Dessiner(int32_t AWidth, int32_t) {
  if (FMeasuring) FSizes = {};
  if (!FGraph) return;
  TCanvas& canvas = *GetCanvasDessin();
  TFont& police = *canvas.GetFont();
  TMesures m;
  m.Ecart = EchelleDPI(2);
  m.EcartColonnes = EchelleDPI(14);
  const int32_t demi = m.EcartColonnes / 2;
  const TSize zero = canvas.TextExtent(u"0");
  m.HauteurTexte = zero.cy;
  m.Boite = zero.cy;
  police.SetStyle(0);
  m.LargeurNoms = canvas.TextWidth(u"Total");
  m.LargeurValeurs = zero.cx;
  m.LargeurParts = zero.cx;
  TSerie& serie = FGraph->GetSerie();
  for (TGraphValue* valeur : serie) {
    police.SetStyle(0);
    m.LargeurNoms = std::max(m.LargeurNoms, canvas.TextWidth(TexteNom(*valeur)));
    m.LargeurParts = std::max(m.LargeurParts, canvas.TextWidth(TextePart(valeur->ValPerCent)));
    // Values are measured in bold because DessinerLigne writes them in bold. Names and shares are
    // measured in the normal style.
    police.SetStyle(fsBold);
    m.LargeurValeurs =
        std::max(m.LargeurValeurs, canvas.TextWidth(TexteValeur(valeur, valeur->ValDoubleNoNan())));
  }
  const int32_t g = m.Ecart;
  const int32_t b = m.EcartColonnes;
  int32_t largeurTitre = 0;
  int32_t y = g;
  if (!GetCaption().empty()) {
    police.SetStyle(fsBold);
    largeurTitre = 2 * b + canvas.TextWidth(GetCaption());
    if (!FMeasuring) {
      const TRect boite{(AWidth - largeurTitre) / 2, g, (AWidth + largeurTitre) / 2,
                        g + m.HauteurTexte};
      canvas.GetBrush()->SetStyle(bsSolid);
      canvas.GetBrush()->SetColor(FGraph->TitleColor);
      canvas.FillRect(boite);
      DessinerCadre(boite, FGraph->TitleColor);
      canvas.GetBrush()->SetStyle(bsClear);
      police.SetColor(FGraph->TitleTextColor);
      canvas.TextOut(boite.Left + b, g, GetCaption());
    }
    y = 2 * m.HauteurTexte;
  }
  if (FMeasuring) {
    // With gaps of 2 and 14, a box of 15, names of 60 and values of 40, this gives 15 + 60 + 40 +
    // 8 + 28 = 151. A share column of 30 brings it to 183.
    const int32_t contenu = m.Boite + m.LargeurNoms + m.LargeurValeurs + 4 * g + 2 * b;
    FSizes.cx =
        std::max(largeurTitre, (FColumns & colPercent) ? contenu + m.LargeurParts + g : contenu);
  }
  const int32_t y0 = y;
  // A value without a row this time must not answer where its row was.
  if (!FMeasuring)
    for (TGraphValue* valeur : serie) valeur->ValPieInfo.ValLgdRect = {};
  const bool nullesEnPlace = DrawNullValues && KeepNullValuesPosition;
  // Grouped values are left for the block below, and zero ones appear here only when they are
  // shown and keep their place.
  for (TGraphValue* valeur : serie)
    if (!valeur->ValPieInfo.ValGrouped && (nullesEnPlace || !EstValeurNulle(*valeur)))
      DessinerLigne(m, *valeur, y, false, true, true);
  TGraphValue& autres = FGraph->GetOthersValue();
  if (!EstValeurNulle(autres)) {
    y += demi;
    DessinerLigne(m, autres, y, true, true, true);
    for (TGraphValue* valeur : serie)
      if (valeur->ValPieInfo.ValGrouped && !EstValeurNulle(*valeur))
        DessinerLigne(m, *valeur, y, false, false, true);
  }
  if (DrawNullValues && !KeepNullValuesPosition &&
      std::any_of(serie.begin(), serie.end(), [](TGraphValue* v) { return EstValeurNulle(*v); })) {
    y += demi;
    // The header is no value of the serie: a row of its own, never hovered.
    TGraphValue entete;
    entete.ValName = FNullValuesLegend;
    entete.ValColor = GetColor();
    DessinerLigne(m, entete, y, true, false, false);
    for (TGraphValue* valeur : serie)
      if (EstValeurNulle(*valeur)) DessinerLigne(m, *valeur, y, false, true, true);
  }
  // The total belongs under the value column, so it goes away with it.
  if (FColumns & colVal) {
    y += demi;
    if (FMeasuring) {
      FSizes.cy = y + m.HauteurTexte + g;
    } else {
      // The separator stands in the middle of the gap between names and values. With the sizes
      // above, names end at 79, values start at 93 and the line is at 86.
      const int32_t x1 = m.Boite + 2 * g + m.LargeurNoms + b / 2;
      if (FGraph->GetTotal() > 0) {
        canvas.GetPen()->SetColor(clSilver);
        canvas.GetPen()->SetWidth(1);
        MoveTo(x1, y0);
        LineTo(x1, y);
        if (FColumns & colPercent) {
          MoveTo(x1 + b + m.LargeurValeurs, y0);
          LineTo(x1 + b + m.LargeurValeurs, y);
        }
      }
      canvas.GetBrush()->SetColor(GetColor());
      canvas.GetBrush()->SetStyle(bsClear);
      police.SetColor(GetCouleurNoire());
      police.SetStyle(fsBold);
      const int32_t finTotal = m.Boite + 2 * g + m.LargeurNoms;
      canvas.TextOut(finTotal - canvas.TextWidth(u"Total"), y, u"Total");
      const String total = TexteValeur(nullptr, FGraph->GetTotal());
      // The total is centred between the two separators, while the rows above it are aligned to
      // the right.
      canvas.TextOut(finTotal + b / 2 + (m.LargeurValeurs + b - canvas.TextWidth(total)) / 2, y,
                     total);
      canvas.GetBrush()->SetStyle(bsSolid);
    }
  } else if (FMeasuring) {
    // Without the total row the content ends with its last row.
    FSizes.cy = y;
  }
  if (FMeasuring || FEdges == 0) return;
  canvas.GetPen()->SetColor(FEdgeClr);
  canvas.GetPen()->SetWidth(1);
  // The frame follows the size found by the last measuring pass, not the control's own. One is
  // subtracted for the right and bottom sides, so the line falls inside that size.
  const int32_t cx = FSizes.cx;
  const int32_t cy = FSizes.cy;
  auto trait = [this](int32_t AX1, int32_t AY1, int32_t AX2, int32_t AY2) {
    MoveTo(AX1, AY1);
    LineTo(AX2, AY2);
  };
  if (FEdges & beLeft) trait(0, 0, 0, cy);
  if (FEdges & beTop) trait(0, 0, cx, 0);
  if (FEdges & beRight) trait(cx - 1, 0, cx - 1, cy);
  if (FEdges & beBottom) trait(0, cy - 1, cx, cy - 1);
}

void TKzPieLegend::DessinerLigne(const TMesures& AMesures, TGraphValue& AValue, int32_t& AY,
                                 bool AGras, bool ABoite, bool AColonnes) {
  const int32_t y = AY;
  // AY moves on before the measuring pass returns, so both passes count the same height for each
  // row.
  AY += AMesures.HauteurTexte + AMesures.Ecart;
  if (FMeasuring) return;
  TCanvas& canvas = *GetCanvasDessin();
  TFont& police = *canvas.GetFont();
  const int32_t g = AMesures.Ecart;
  const int32_t b = AMesures.EcartColonnes;
  int32_t x = g;
  // The title sets another colour on the same font, so each row starts again from the legend's
  // own.
  police.SetColor(GetFont()->GetColor());
  FGraph->SetSliceColors(canvas, AValue);
  if (ABoite) {
    // Overrides the brush just set by SetSliceColors, so the box shows the value's plain colour
    // even when its slice is hatched or selected. The pen it chose is kept for the outline.
    canvas.GetBrush()->SetStyle(AValue.ValColor == clNone ? bsClear : bsSolid);
    canvas.GetBrush()->SetColor(AValue.ValColor);
    canvas.Rectangle(x, y, x + AMesures.Boite, y + AMesures.Boite);
    x += AMesures.Boite + g;
  }
  police.SetStyle(AGras ? fsBold : 0);
  canvas.GetBrush()->SetStyle(bsClear);
  const String nom = TexteNom(AValue);
  canvas.TextOut(x, y, nom);
  TRect rect{0, y, x + canvas.TextWidth(nom), y};
  if (AColonnes) {
    const uint32_t format = FormatDrawText(txaRight, dtoSingleLine);
    // The columns line up with the boxed rows' whether or not this row has a box.
    x = AMesures.Boite + 2 * g + AMesures.LargeurNoms + b;
    if (FColumns & colVal) {
      police.SetStyle(fsBold);
      TRect cellule{x, y, x + AMesures.LargeurValeurs, y + AMesures.HauteurTexte};
      DrawTextDessin(canvas, TexteValeur(&AValue, AValue.ValDoubleNoNan()), cellule, format);
      // The last column drawn gives the row's rectangle its right and bottom sides, so the mouse
      // finds the value anywhere between the left edge and that column.
      rect.Right = cellule.Right;
      rect.Bottom = cellule.Bottom;
      x += AMesures.LargeurValeurs + b;
    }
    if (FColumns & colPercent) {
      police.SetStyle(0);
      TRect cellule{x, y, x + AMesures.LargeurParts, y + AMesures.HauteurTexte};
      DrawTextDessin(canvas, TextePart(AValue.ValPerCent), cellule, format);
      rect.Right = cellule.Right;
      rect.Bottom = cellule.Bottom;
    }
  }
  AValue.ValPieInfo.ValLgdRect = rect;
  canvas.GetBrush()->SetStyle(bsSolid);
}

void TKzPieLegend::WndProc(TMessage& AMessage) {
  TKzDoubleBufferedCtrl::WndProc(AMessage);
  if (!FGraph) return;
  switch (AMessage.Msg) {
    case WM_MOUSEMOVE:
      // The pie's SetHoverValue redraws both controls when the value changes, so pointing at a row
      // brings out its slice. Off the rows GetValueAt gives nullptr, which removes the effect.
      FGraph->SetHoverValue(
          GetValueAt(GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)));
      break;
    case CM_MOUSELEAVE:
      FGraph->SetHoverValue(nullptr);
      break;
    case CM_HINTSHOW: {
      auto& info = *reinterpret_cast<THintInfo*>(AMessage.LParam);
      TGraphValue* valeur = GetValueAt(info.CursorPos.X, info.CursorPos.Y);
      if (!valeur) break;
      info.HintMaxWidth = kLargeurIndicationLegende;
      info.HideTimeout = kDelaiMasquageIndication;
      // Taken from the pie, so its hint handler also decides the text here.
      info.HintStr = FGraph->GetHintText(valeur);
      info.ReshowTimeout = kReaffichageIndicationLegende;
      break;
    }
    default:
      break;
  }
}
