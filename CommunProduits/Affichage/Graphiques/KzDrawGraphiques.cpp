/*
 * Lays out and paints a chart of bars, dots and background bands, then answers hit tests and
 * pixel-to-value questions from the geometry left by the last pass. Each pass goes through a fixed
 * chain: scale, legend size, vertical then horizontal layout, column width, visible columns,
 * column domains, and painting from back to front. Each link reads fields set by earlier ones, so
 * the order is part of the contract. The option objects hold the settings and ask the chart to
 * repaint when one changes. While painting, each plotted value is given its rectangle, which the
 * texts and the hit test use afterwards.
 */
#include "CommunProduits/Affichage/Graphiques/KzDrawGraphiques.h"

#include <algorithm>
#include <cmath>

#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Base/Flottants.h"
#include "CommunProduits/Base/Format.h"

namespace {

// In pixels, without DPI scaling. Column ticks go down from the zero line, graduation ticks go
// from the axis into the plot.
constexpr int32_t kTailleGraduation = 5;
// Areas are filled translucently so that what was painted before them, such as the column lines,
// still shows through.
constexpr uint8_t kOpaciteAire = 80;
constexpr uint8_t kOpaciteEtiquette = 100;

// A pixel offset from a value far off the scale stays a number the screen can take.
int32_t TronquerPixel(double AValeur) {
  // NaN must go first: it passes through clamp unchanged, because comparisons with it are false,
  // and converting it to an integer is undefined behaviour.
  if (std::isnan(AValeur)) return 0;
  // 1E8 is far inside the 32-bit range, so callers can still add or subtract plot coordinates
  // without overflow. A computed offset of 5E12 becomes 100000000; the fraction is cut toward
  // zero.
  return static_cast<int32_t>(std::clamp(AValeur, -1E8, 1E8));
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t ArrondirPixel(double AValeur) { return TronquerPixel(std::nearbyint(AValeur)); }

// An infinity counts as whole. NaN would count as fractional, since it differs from itself, but
// the callers' values have been freed of it before.
bool NombreFractionnaire(double AValeur) { return AValeur != std::trunc(AValeur); }

// A whole number drops its decimals whatever AFormat asks: with "%.1f", 12 is written without a
// decimal part, while 12.04 is rounded to one decimal and keeps its zero.
String TexteValeurGraphe(double AValeur, StringView AFormat) {
  return Format(ParametresRegionaux(), NombreFractionnaire(AValeur) ? AFormat : StringView(u"%.0f"),
                {AValeur});
}

// The general format of 15 significant digits: fixed-point from 0.00001 up to 10^15 excluded,
// without trailing zeros; the exponent form beyond.
String TexteGeneral(double AValeur) {
  // The magnitude alone decides the notation; the sign plays no part in counting digits.
  const double absolue = std::abs(AValeur);
  // Zero has to leave here as well, since its logarithm is minus infinity and could not give a
  // digit count.
  if (AValeur == 0 || !std::isfinite(AValeur) || absolue < 1E-5 || absolue >= 1E15)
    return FloatToStr(AValeur);
  // Number of digits before the decimal point: 1234.5 has a logarithm of about 3.09, hence 4.
  // Below 1 it goes to zero or under: 0.002 gives -2, which earns extra decimals.
  const int32_t entiers = static_cast<int32_t>(std::floor(std::log10(absolue))) + 1;
  // 1234.5 gets 11 decimals and 0.002 gets 17, both 15 significant digits. Just under 10^15 the
  // logarithm can round up to 15 and give 16 digits; the lower bound then keeps the precision from
  // going negative.
  const int32_t decimales = std::clamp(15 - entiers, 0, 20);
  // The inner call builds the format itself, "%.11f" for 11 decimals, and the outer one applies it
  // to the value.
  String texte = Format(ParametresRegionaux(), Format(u"%%.%df", {decimales}), {AValeur});
  const char16_t separateur = ParametresRegionaux().SeparateurDecimal;
  // Without a separator the final zeros belong to the number: trimming would turn 1500 into 15.
  // With one, the separator also stops the trimming, so the text cannot run empty.
  if (texte.find(separateur) == String::npos) return texte;
  while (texte.back() == u'0') texte.pop_back();
  // If all the decimals were zeros the separator is now last and goes too, leaving "12" rather
  // than "12.".
  if (texte.back() == separateur) texte.pop_back();
  return texte;
}

// A value's own colour comes before that of its series. The result is clNone only if the value has
// no colour and either no series or a series whose colour is clNone.
TColor CouleurEffective(const TGraphValue& AValue) {
  if (AValue.ValColor != clNone || !AValue.ValSerie) return AValue.ValColor;
  return AValue.ValSerie->Color;
}

// The font of the canvas put back at the end of a step.
class TPoliceSauvee {
 public:
  // The attributes are copied, not the pointer, because the steps that follow modify the canvas
  // font in place.
  explicit TPoliceSauvee(TCanvas& ACanvas) : FCanvas(ACanvas) {
    FPolice.Assign(*ACanvas.GetFont());
  }
  ~TPoliceSauvee() { FCanvas.GetFont()->Assign(FPolice); }
  // A copy would put the font back a second time, at the end of its own life, and undo changes
  // made in between.
  TPoliceSauvee(const TPoliceSauvee&) = delete;
  TPoliceSauvee& operator=(const TPoliceSauvee&) = delete;

 private:
  // Held by reference, so the canvas must outlive this object; it is meant for a local variable in
  // a drawing step.
  TCanvas& FCanvas;
  TFont FPolice;
};

}  // namespace

// Option objects.

void TBarSizes::SetMinSize(int32_t AValeur) {
  // While the component loads, its properties come one by one, and the maximum may still be the
  // default, so the minimum is taken unchecked. Later it is lowered to the maximum: 60 asked with
  // a maximum of 40 gives 40.
  const bool chargement = FGraph->GetComponentState() & csLoading;
  FMin = chargement ? AValeur : std::min(AValeur, FMax);
  FGraph->Repaint();
}

// Mirror of SetMinSize: outside loading the maximum is raised to the minimum. ComputeColumnWidth
// reads 0 as no upper limit, and after loading 0 can be reached only with a minimum of 0 or less.
void TBarSizes::SetMaxSize(int32_t AValeur) {
  const bool chargement = FGraph->GetComponentState() & csLoading;
  FMax = chargement ? AValeur : std::max(AValeur, FMin);
  FGraph->Repaint();
}

// Space kept on each side of a column's bars. DrawGraph puts back the value it found at its start,
// so a change made from a drawing handler does not survive the pass.
void TBarSizes::SetBarSpace(int32_t AValeur) {
  FBarSpace = AValeur;
  FGraph->Repaint();
}

// Read only when a bar's body is painted; no column or bar width depends on it.
void TBarSizes::SetBarValueSpace(int32_t AValeur) {
  FBarValueSpace = AValeur;
  FGraph->Repaint();
}

// Sets both bounds together, which the single setters cannot always do: going from 10-20 to 30-40,
// the minimum set first would stop at 20. A reversed pair is ignored, and an unchanged one costs
// no repaint.
void TBarSizes::SetMinMaxSize(int32_t AMin, int32_t AMax) {
  if (AMin > AMax || (AMin == FMin && AMax == FMax)) return;
  FMin = AMin;
  FMax = AMax;
  FGraph->Repaint();
}

// Only the two bounds travel; the destination keeps its own spaces. Writing the fields directly
// avoids the check of one bound against the other's old value.
void TBarSizes::AssignTo(TBarSizes& ADest) const {
  ADest.FMin = FMin;
  ADest.FMax = FMax;
}

// The chart owns this object and is only pointed to here, to be told to repaint.
TGraphColors::TGraphColors(TKzDrawGraphique* AGraph) : FGraph(AGraph) {}

// Shared path of the colour setters. It repaints even if the colour is the same as before.
void TGraphColors::Changer(TColor& AChamp, TColor AValeur) {
  AChamp = AValeur;
  FGraph->Repaint();
}

void TGraphColors::SetTitleBkgColor(TColor AValeur) { Changer(FTitleBkgColor, AValeur); }
void TGraphColors::SetTitleTxtColor(TColor AValeur) { Changer(FTitleTxtColor, AValeur); }
void TGraphColors::SetSelectedColor(TColor AValeur) { Changer(FSelectedColor, AValeur); }
void TGraphColors::SetSelectedTxtColor(TColor AValeur) { Changer(FSelectedTxtColor, AValeur); }
void TGraphColors::SetAbsColor(TColor AValeur) { Changer(FAbsColor, AValeur); }
void TGraphColors::SetOrdsColor(TColor AValeur) { Changer(FOrdsColor, AValeur); }
void TGraphColors::SetGraphTxtColor(TColor AValeur) { Changer(FGraphTxtColor, AValeur); }
void TGraphColors::SetAxisColor(TColor AValeur) { Changer(FAxisColor, AValeur); }
void TGraphColors::SetSelectedFrameColor(TColor AValeur) { Changer(FSelectedFrameColor, AValeur); }
void TGraphColors::SetGraphBkgClr(TColor AValeur) { Changer(FGraphBkgClr, AValeur); }

// The fields are written directly so that ten colours cost the single repaint done by
// SetGraphColors. FGraph is left out: the destination must go on repainting its own chart.
void TGraphColors::AssignTo(TGraphColors& ADest) const {
  ADest.FAxisColor = FAxisColor;
  ADest.FSelectedColor = FSelectedColor;
  ADest.FSelectedTxtColor = FSelectedTxtColor;
  ADest.FSelectedFrameColor = FSelectedFrameColor;
  ADest.FTitleBkgColor = FTitleBkgColor;
  ADest.FTitleTxtColor = FTitleTxtColor;
  ADest.FAbsColor = FAbsColor;
  ADest.FOrdsColor = FOrdsColor;
  ADest.FGraphTxtColor = FGraphTxtColor;
  ADest.FGraphBkgClr = FGraphBkgClr;
}

// The text is copied into a string of its own, so the caller's view need not live beyond the call.
void TGraphStrings::Changer(String& AChamp, StringView AValeur) {
  AChamp = String(AValeur);
  FGraph->Repaint();
}

void TGraphStrings::SetTitle(StringView AValeur) { Changer(FTitle, AValeur); }
void TGraphStrings::SetAbsString(StringView AValeur) { Changer(FAbsString, AValeur); }
void TGraphStrings::SetOrdString(StringView AValeur) { Changer(FOrdString, AValeur); }
void TGraphStrings::SetAbs0String(StringView AValeur) { Changer(FAbs0String, AValeur); }

void TGraphStrings::AssignTo(TGraphStrings& ADest) const {
  ADest.FAbsString = FAbsString;
  ADest.FOrdString = FOrdString;
  ADest.FTitle = FTitle;
  ADest.FAbs0String = FAbs0String;
}

bool TGraphAxisOptions::EnChargement() const { return FGraph->GetComponentState() & csLoading; }

void TGraphAxisOptions::Changer(bool& AChamp, bool AValeur) {
  AChamp = AValeur;
  FGraph->Repaint();
}

// The bounds keep CalcGraduations within a usable request: 1 becomes 2, and 200 becomes 50.
void TGraphAxisOptions::SetNbMinOrdLines(int32_t AValeur) {
  FNbMinOrdLines = std::clamp(AValeur, 2, 50);
  FGraph->Repaint();
}

// While loading, the maximum may not be there yet, so nothing is checked. NaN is stored as given.
// Otherwise the minimum is held to the maximum: 15 asked with a maximum of 10 gives 10. With
// automatic ordinates the next pass replaces the value anyway.
void TGraphAxisOptions::SetMinOrd(double AValeur) {
  FMinOrd = EnChargement() || std::isnan(AValeur) ? AValeur : std::min(AValeur, FMaxOrd);
  FGraph->Repaint();
}

// Held to the minimum in the same way. To move a whole scale up, from 0-10 to 20-30, set the
// maximum first; to move it down, set the minimum first, otherwise the old bound stops the new
// one.
void TGraphAxisOptions::SetMaxOrd(double AValeur) {
  FMaxOrd = EnChargement() || std::isnan(AValeur) ? AValeur : std::max(AValeur, FMinOrd);
  FGraph->Repaint();
}

// The range is computed at once, so the bounds can be read right after switching on, before any
// painting. Switching off leaves the last bounds in place as the fixed scale, apart from the zero
// minimum of stacked bars.
void TGraphAxisOptions::SetAutoOrds(bool AValeur) {
  if (AValeur != FAutoOrds) {
    FAutoOrds = AValeur;
    FGraph->ComputeOrdinateRange();
  }
  FGraph->Repaint();
}

void TGraphAxisOptions::SetDrawAbsLines(bool AValeur) { Changer(FDrawAbsLines, AValeur); }
void TGraphAxisOptions::SetDrawOrdsLines(bool AValeur) { Changer(FDrawOrdsLines, AValeur); }
void TGraphAxisOptions::SetAbsLabelOnAbsLine(bool AValeur) { Changer(FAbsLabelOnAbsLine, AValeur); }
void TGraphAxisOptions::SetForceFullLabels(bool AValeur) { Changer(FForceFullLabels, AValeur); }

void TGraphAxisOptions::SetAbsLabelVAlignment(TVerticalAlignment AValeur) {
  FAbsLabelVAlignment = AValeur;
  FGraph->Repaint();
}

// The pen width also counts in the width of each column, so changing it moves the columns.
void TGraphAxisOptions::SetPenWidth(int32_t AValeur) {
  FPenWidth = std::clamp(AValeur, 1, 8);
  FGraph->Repaint();
}

// The automatic flag is copied without SetAutoOrds, so nothing is recomputed here; the next pass
// works out the range.
void TGraphAxisOptions::AssignTo(TGraphAxisOptions& ADest) const {
  ADest.FNbMinOrdLines = FNbMinOrdLines;
  ADest.FMinOrd = FMinOrd;
  ADest.FMaxOrd = FMaxOrd;
  ADest.FAutoOrds = FAutoOrds;
  ADest.FDrawAbsLines = FDrawAbsLines;
  ADest.FDrawOrdsLines = FDrawOrdsLines;
  ADest.FAbsLabelOnAbsLine = FAbsLabelOnAbsLine;
  ADest.FForceFullLabels = FForceFullLabels;
  ADest.FAbsLabelVAlignment = FAbsLabelVAlignment;
  ADest.FPenWidth = FPenWidth;
}

void TGraphDrawOptions::Changer(bool& AChamp, bool AValeur) {
  AChamp = AValeur;
  FGraph->Repaint();
}

void TGraphDrawOptions::SetDrawAbsValues(bool AValeur) { Changer(FDrawAbsValues, AValeur); }
void TGraphDrawOptions::SetContrastedTxt(bool AValeur) { Changer(FContrastedTxt, AValeur); }
void TGraphDrawOptions::SetDrawLabels(bool AValeur) { Changer(FDrawLabels, AValeur); }
void TGraphDrawOptions::SetShowLegend(bool AValeur) { Changer(FShowLegend, AValeur); }
void TGraphDrawOptions::SetShowTarget(bool AValeur) { Changer(FShowTarget, AValeur); }
void TGraphDrawOptions::SetSelectionAbscisse(bool AValeur) { Changer(FSelectionAbs, AValeur); }
void TGraphDrawOptions::SetDrawDotLines(bool AValeur) { Changer(FDrawDotLines, AValeur); }
void TGraphDrawOptions::SetBarGradientColor(bool AValeur) { Changer(FBarGradientColor, AValeur); }
void TGraphDrawOptions::SetBarVerticalGradient(bool AValeur) {
  Changer(FBarVerticalGradient, AValeur);
}
void TGraphDrawOptions::SetBarDarkPerimeterColor(bool AValeur) {
  Changer(FBarDarkPerimeterColor, AValeur);
}

// Scaled on reading, stored unscaled. A size read here must not be passed back to SetDotSize, or
// it would be scaled twice.
int32_t TGraphDrawOptions::GetDotSize() const { return FGraph->EchelleDPI(FDotSize); }

void TGraphDrawOptions::SetDotSize(int32_t AValeur) {
  FDotSize = AValeur;
  FGraph->Repaint();
}

void TGraphDrawOptions::SetDrawValueBarStyle(TDrawValueStyle AValeur) {
  FDrawValueBarStyle = AValeur;
  FGraph->Repaint();
}

void TGraphDrawOptions::SetDrawValueDotStyle(TDrawValueStyle AValeur) {
  FDrawValueDotStyle = AValeur;
  FGraph->Repaint();
}

void TGraphDrawOptions::SetDrawBarStyle(TDrawBarStyle AValeur) {
  FDrawBarStyle = AValeur;
  FGraph->Repaint();
}

// Takes the stored dot size, not the scaled one, so a chart at another DPI scales it for itself.
// The dot lines and the bar gradient and perimeter settings remain the destination's.
void TGraphDrawOptions::AssignTo(TGraphDrawOptions& ADest) const {
  ADest.FDotSize = FDotSize;
  ADest.FDrawAbsValues = FDrawAbsValues;
  ADest.FContrastedTxt = FContrastedTxt;
  ADest.FShowLegend = FShowLegend;
  ADest.FShowTarget = FShowTarget;
  ADest.FSelectionAbs = FSelectionAbs;
  ADest.FDrawLabels = FDrawLabels;
  ADest.FDrawValueBarStyle = FDrawValueBarStyle;
  ADest.FDrawValueDotStyle = FDrawValueDotStyle;
  ADest.FDrawBarStyle = FDrawBarStyle;
}

// The chart.

TKzDrawGraphique::TAbscisse TKzDrawGraphique::TAbscisse::Default(StringView AText) {
  // Only the text is set here. An empty one is meaningful: AbscissaText then shows the column
  // number.
  TAbscisse resultat;
  resultat.AbsText = String(AText);
  return resultat;
}

// The series list is created with true, as the owner of its series; the temporary lists made with
// false elsewhere only borrow them.
TKzDrawGraphique::TKzDrawGraphique(TCleComposant ACle, TComponent* AOwner)
    : TKzDoubleBufferedCtrl(ACle, AOwner),
      FSeries(std::make_unique<TSeries>(true)),
      FBarSizes(std::make_unique<TBarSizes>(this)),
      FColors(std::make_unique<TGraphColors>(this)),
      FStrings(std::make_unique<TGraphStrings>(this)),
      FAxisOptions(std::make_unique<TGraphAxisOptions>(this)),
      FDrawOptions(std::make_unique<TGraphDrawOptions>(this)) {
  SetCaption(u"");
  // $F8F8F8 in the light theme, as the pie.
  SetColor(GetCouleurFond());
  GetFont()->SetStyle(fsBold);
}

TKzDrawGraphique::~TKzDrawGraphique() = default;

// The product is taken in 64 bits so that it cannot overflow before the division: a margin of 8
// going from 96 to 144 becomes 12. A zero divisor leaves the margins alone, but the base class has
// already had its turn.
void TKzDrawGraphique::ChangeScale(int32_t AM, int32_t AD) {
  TKzDoubleBufferedCtrl::ChangeScale(AM, AD);
  if (AD == 0) return;
  for (int32_t* marge : {&FOuterMargin, &FBottomMargin, &FMarkerGap, &FLabelOffset})
    *marge = static_cast<int32_t>(static_cast<int64_t>(*marge) * AM / AD);
}

// The list takes ownership, so the caller must not delete the series afterwards.
void TKzDrawGraphique::AddSerie(TSerie* ASerie) {
  FSeries->Add(ASerie);
  Repaint();
}

// Name, colour and kind are set before the series joins the chart, so the repaint already shows it
// complete. The pointer returned is for use only; the chart keeps ownership.
TSerie* TKzDrawGraphique::NewSerie(StringView AName, TColor AColor, TSerieKind AKind) {
  auto serie = std::make_unique<TSerie>(std::make_shared<TValueComparer>(), true);
  serie->Name = String(AName);
  serie->Color = AColor;
  serie->Kind = AKind;
  serie->PenWidth = 1;
  TSerie* resultat = serie.get();
  AddSerie(serie.release());
  return resultat;
}

// Brought up to date first, so that columns just added to a series can be indexed at once. Do not
// keep references to entries: a later growth of the vector may move them.
std::vector<TKzDrawGraphique::TAbscisse>& TKzDrawGraphique::GetAbscisses() {
  UpdateAbscisses();
  return FAbscisses;
}

void TKzDrawGraphique::Assign(TKzDrawGraphique& ASource) {
  SetColor(ASource.GetColor());
  GetFont()->Assign(*ASource.GetFont());
  SetShowHint(ASource.GetShowHint());
  FSeries->Assign(*ASource.FSeries);
  // The copies would still name the source's series, which may go before them.
  for (TSerie* serie : *FSeries)
    for (TGraphValue* valeur : *serie) valeur->ValSerie = serie;
  // From here each option object is copied into this chart's own rather than shared, since each is
  // tied to the chart it repaints.
  SetGraphBarSizes(*ASource.FBarSizes);
  SetGraphColors(*ASource.FColors);
  SetGraphStrings(*ASource.FStrings);
  SetGraphAxisOptions(*ASource.FAxisOptions);
  SetGraphDrawOptions(*ASource.FDrawOptions);
}

// Copies the contents and keeps the object, so pointers to it held elsewhere stay valid.
void TKzDrawGraphique::SetGraphBarSizes(const TBarSizes& AValeur) {
  AValeur.AssignTo(*FBarSizes);
  Repaint();
}

void TKzDrawGraphique::SetGraphColors(const TGraphColors& AValeur) {
  AValeur.AssignTo(*FColors);
  Repaint();
}

void TKzDrawGraphique::SetGraphStrings(const TGraphStrings& AValeur) {
  AValeur.AssignTo(*FStrings);
  Repaint();
}

void TKzDrawGraphique::SetGraphAxisOptions(const TGraphAxisOptions& AValeur) {
  AValeur.AssignTo(*FAxisOptions);
  Repaint();
}

void TKzDrawGraphique::SetGraphDrawOptions(const TGraphDrawOptions& AValeur) {
  AValeur.AssignTo(*FDrawOptions);
  Repaint();
}

// Series may differ in length while the loops run to the end of the longest, so null simply means
// that this series has nothing in that column.
TGraphValue* TKzDrawGraphique::ValeurEn(const TSerie& ASerie, int32_t AColonne) const {
  return AColonne >= 0 && AColonne < ASerie.Count() ? ASerie[AColonne] : nullptr;
}

// Bars come before dots, so dots are painted on top of them. Background series are left out, as
// they have a pass of their own. The pointers are borrowed from FSeries.
void TKzDrawGraphique::OrdreDessin(TSeries& AOrdre) const {
  for (TSerie* serie : *FSeries)
    if (serie->Kind == skBars) AOrdre.Add(serie);
  for (TSerie* serie : *FSeries)
    if (serie->Kind == skDots) AOrdre.Add(serie);
}

// The result serves as a divisor, hence at least 1 even without a bar series. Stacked bars share
// one place whatever their number.
int32_t TKzDrawGraphique::BarresParColonne() const {
  if (FDrawOptions->GetDrawBarStyle() == TGraphDrawOptions::bsRepartition) return 1;
  int32_t barres = 0;
  for (const TSerie* serie : *FSeries)
    if (serie->Kind == skBars) ++barres;
  return std::max(1, barres);
}

// Searches in the reverse of the painting order of the series, so that where a dot overlaps a bar
// the dot wins. It relies on the rectangles of the last pass, and background values are not
// searched.
TGraphValue* TKzDrawGraphique::ValueAt(int32_t AX, int32_t AY) {
  TSeries ordre(false);
  OrdreDessin(ordre);
  ordre.Reverse();
  const int32_t dpi = PPIControle(this);
  for (const TSerie* serie : ordre)
    for (TGraphValue* valeur : *serie)
      if (PtInRect(valeur->ValRectMin(dpi), {AX, AY})) return valeur;
  return nullptr;
}

// Layout.

void TKzDrawGraphique::UpdateAbscisses() {
  // The longest series sets the number of columns: series of 3 and 5 values give 5. Entries are
  // added but not removed, so texts survive a series being shortened and there may be more entries
  // than columns.
  FColumnCount = 0;
  for (const TSerie* serie : *FSeries) FColumnCount = std::max(FColumnCount, serie->Count());
  while (static_cast<int32_t>(FAbscisses.size()) < FColumnCount)
    FAbscisses.push_back(TAbscisse::Default(u""));
}

// Finds the bounds of the scale from the values, along with the column totals that RepartitionText
// shows. LayoutVertical may then widen or adjust these bounds to suit the graduations.
void TKzDrawGraphique::ComputeOrdinateRange() {
  TGraphAxisOptions& axes = *FAxisOptions;
  const bool repartition = FDrawOptions->GetDrawBarStyle() == TGraphDrawOptions::bsRepartition;
  // A fixed scale keeps the bounds it was given, except that stacked bars need to start from zero.
  if (!axes.FAutoOrds) {
    if (repartition) axes.FMinOrd = 0;
    return;
  }
  UpdateAbscisses();
  // NaN stands for no value seen yet. Starting from 0 would wrongly draw zero into a scale of
  // values between -5 and -2.
  double minimum = NAN;
  double maximum = NAN;
  // Restarted on each computation; otherwise the totals would grow from one pass to the next.
  FColumnTotals.assign(static_cast<size_t>(FColumnCount), 0);
  for (const TSerie* serie : *FSeries)
    if (serie->Kind == skBars)
      for (int32_t i = 0; i < serie->Count(); ++i)
        FColumnTotals[static_cast<size_t>(i)] += (*serie)[i]->ValDoubleNoNan();
  // For stacked bars the highest column counts, not the largest value: columns of 3+4 and 5+1 give
  // a maximum of 7. The minimum stays NaN and ends as 0.
  if (repartition) {
    for (const double total : FColumnTotals)
      if (std::isnan(maximum) || total > maximum) maximum = total;
  } else {
    for (const TSerie* serie : *FSeries)
      for (const TGraphValue* valeur : *serie) {
        // Values of every kind of series count here, background bands included; NaN values are
        // skipped.
        const double v = valeur->ValDouble;
        if (std::isnan(v)) continue;
        if (std::isnan(maximum) || v > maximum) maximum = v;
        if (std::isnan(minimum) || v < minimum) minimum = v;
      }
    // Equal bounds would leave no height to scale, so 10% is added on both sides: 50 gives 45 to
    // 55, and -20 gives -22 to -18. Zero stays 0 to 0.
    if (!std::isnan(minimum) && minimum == maximum) {
      const double v = minimum;
      minimum = v - std::abs(v) * 0.1;
      maximum = v + std::abs(v) * 0.1;
    }
  }
  // A chart without values gets a 0 to 0 scale instead of NaN bounds.
  axes.FMinOrd = std::isnan(minimum) ? 0 : minimum;
  axes.FMaxOrd = std::isnan(maximum) ? 0 : maximum;
}

// Needs FTextHeight, since each row keeps a square of that size for the mark, even for series
// without one. Each name adds its height plus one pixel, the same step DrawLegend uses. A hidden
// legend leaves the size at zero.
void TKzDrawGraphique::ComputeLegendSize() {
  FLegendSize = {};
  if (!FDrawOptions->GetShowLegend()) return;
  TCanvas& canvas = *GetCanvasDessin();
  for (const TSerie* serie : *FSeries) {
    const TSize taille = canvas.TextExtent(serie->Name);
    FLegendSize.cx = std::max(FLegendSize.cx, taille.cx + FTextHeight);
    FLegendSize.cy += taille.cy + 1;
  }
  FLegendSize.cx += FOuterMargin;
}

// DrawGraph calls this for its effect: a legend taller than the plot is cut to the plot's height,
// where DrawLegend will stop. With the plot from 30 to 200, a height of 250 becomes 170. It must
// follow LayoutVertical, which sets both edges.
int32_t TKzDrawGraphique::LegendBottom() {
  if (FPlotRect.Top + FLegendSize.cy <= FPlotRect.Bottom) return FPlotRect.Top + FLegendSize.cy;
  FLegendSize.cy = HauteurPlot();
  return FPlotRect.Bottom;
}

void TKzDrawGraphique::LayoutVertical() {
  TCanvas& canvas = *GetCanvasDessin();
  const TRect client = GetClientRect();
  TGraphAxisOptions& axes = *FAxisOptions;
  // One text line is kept above the plot, which labels aligned at the top use. A title adds one
  // and a half: with a text height of 20, the plot starts at 50.
  FPlotRect.Top = FTextHeight;
  if (!FStrings->GetTitle().empty()) FPlotRect.Top += static_cast<int32_t>(FTextHeight * 1.5);
  FPlotRect.Bottom = client.Bottom;
  if (!FStrings->GetAbsString().empty()) FPlotRect.Bottom -= FTextHeight;
  // Work on copies, since the call below may change them and a fixed scale must keep its own
  // bounds.
  double minimum = axes.FMinOrd;
  double maximum = axes.FMaxOrd;
  // The call stands first in the condition because it must run in both modes to fill FGraduations;
  // only an automatic scale then adopts the adjusted bounds.
  if (CalcGraduations(*FSeries, minimum, maximum, FGraduations, axes.FNbMinOrdLines,
                      axes.FAutoOrds) &&
      axes.FAutoOrds) {
    axes.FMinOrd = minimum;
    axes.FMaxOrd = maximum;
  }
  // Measured on the very texts that will be drawn, handler included, and before LayoutHorizontal,
  // which places the left edge of the plot with it.
  FOrdLabelWidth = 0;
  for (const double graduation : FGraduations)
    FOrdLabelWidth = std::max(FOrdLabelWidth, canvas.TextWidth(OrdinateText(graduation)));
  // Read after the graduations, as these may have moved the minimum. Labels need room below the
  // plot if aligned at the bottom, or if centred on a zero line that itself lies at the bottom;
  // with a negative minimum, centred labels fall inside the plot.
  const TVerticalAlignment alignement = axes.FAbsLabelVAlignment;
  if (FDrawOptions->GetDrawAbsValues() &&
      (alignement == taAlignBottom || (alignement == taVerticalCenter && axes.FMinOrd >= 0)))
    FPlotRect.Bottom -= FTextHeight;
  // The margin is added only if neither the caption nor the labels took room below.
  if (FPlotRect.Bottom == client.Bottom) FPlotRect.Bottom -= FBottomMargin;
}

void TKzDrawGraphique::LayoutHorizontal() {
  const TRect client = GetClientRect();
  const TGraphAxisOptions& axes = *FAxisOptions;
  // A vertical ordinate caption takes one more text line: with labels 30 wide and a text height of
  // 15, the plot starts at 60 instead of 45.
  FPlotLeft = FOrdLabelWidth + (FStrings->GetOrdString().empty() ? FTextHeight : 2 * FTextHeight);
  FPlotRect.Left = FPlotLeft;
  FPlotRect.Right = client.Right - FOuterMargin;
  if (FDrawOptions->GetShowLegend()) {
    // The legend width already includes an outer margin, so the gap between plot and names is paid
    // for.
    FPlotRect.Right -= FLegendSize.cx;
  } else if (std::any_of(FSeries->begin(), FSeries->end(),
                         [](const TSerie* ASerie) { return ASerie->ShowMean; })) {
    // The mean line runs one and a half margins beyond the plot, so two are kept free.
    FPlotRect.Right -= 2 * FOuterMargin;
  }
  const double mn = axes.FMinOrd;
  const double mx = axes.FMaxOrd;
  // A scale without negative part, or with an unknown bound, has its zero line at the bottom; one
  // without positive part has it at the top. Otherwise it is shared out: from -25 to 75 over 200
  // pixels, it lies 50 pixels above the bottom.
  if (mn >= 0 || std::isnan(mn) || std::isnan(mx))
    FZeroY = FPlotRect.Bottom;
  else if (mx <= 0)
    FZeroY = FPlotRect.Top;
  else
    FZeroY = FPlotRect.Bottom - ArrondirPixel(std::abs(mn) * HauteurPlot() / (mx - mn));
  // In a window too narrow for its margins the plot collapses to zero width, so that later steps
  // never meet a negative one.
  if (client.Width() < LargeurPlot() || LargeurPlot() < 0) FPlotRect.Right = FPlotRect.Left;
}

// Left edge of a column counted from 0, so the index one past the last gives the right end. With
// the plot at 40 and columns of 25, column 3 is at 115; in window coordinates with 2 columns
// scrolled away, at 65. Columns before the window all sit on the left edge of the plot.
int32_t TKzDrawGraphique::ColumnX(int32_t AColumn, bool AInWindow) const {
  if (FColumnCount <= 0 || FColumnWidth <= 0) return FPlotLeft;
  // Subtracted in 64 bits, and multiplied in floating point below, so that extreme indexes are
  // bounded by TronquerPixel instead of overflowing.
  const int64_t colonne = AInWindow ? static_cast<int64_t>(AColumn) - FFirstVisible : AColumn;
  return TronquerPixel(FPlotLeft +
                       static_cast<double>(std::max<int64_t>(0, colonne)) * FColumnWidth);
}

// Without AClamp a value beyond the scale gives a pixel outside the plot, which DrawValue needs in
// order to recognise a bar to cut.
int32_t TKzDrawGraphique::ValueY(double AValue, bool AClamp) const {
  const double mn = FAxisOptions->FMinOrd;
  const double mx = FAxisOptions->FMaxOrd;
  // An empty scale would divide by zero, and NaN has no height; both are put on the zero line.
  if (mn == mx || std::isnan(AValue)) return FZeroY;
  const double bas = FPlotRect.Bottom;
  const double haut = FPlotRect.Top;
  // When the scale spans zero, each side is scaled from the zero line by its own bound. When it
  // does not, the whole height covers the distance between the two bounds.
  const bool autourDeZero = mx > 0 && mn < 0;
  int32_t y = FZeroY;
  // On -25 to 75 with zero at 150 and the bottom at 200, -10 gives 170. On -50 to -10 over 0 to
  // 200, -30 gives 100. On a scale without negative part the height factor is zero, so the value
  // stays on the zero line.
  if (AValue < 0) {
    if (mn != 0 && FPlotRect.Bottom >= FZeroY)
      y = FZeroY + TronquerPixel(autourDeZero ? (bas - FZeroY) * AValue / mn
                                              : (bas - FZeroY) * (AValue - mx) / (mn - mx));
    if (AClamp) y = std::min(y, FPlotRect.Bottom);
  } else {
    // On the same -25 to 75 scale with the top at 0, 30 gives 90. On 10 to 50 over 0 to 200, 20
    // gives 150.
    if (mx != 0 && FZeroY >= FPlotRect.Top)
      y = FZeroY - TronquerPixel(autourDeZero ? (FZeroY - haut) * AValue / mx
                                              : (FZeroY - haut) * (AValue - mn) / (mx - mn));
    if (AClamp) y = std::max(y, FPlotRect.Top);
  }
  return y;
}

// Inverse of ValueY, with the same three cases; change one and the other must follow. Positions at
// or above the top of the window, and empty scales, give 0.
double TKzDrawGraphique::ValueAtY(int32_t AY) const {
  const double mn = FAxisOptions->FMinOrd;
  const double mx = FAxisOptions->FMaxOrd;
  if (AY <= 0 || mn == mx) return 0;
  if (mx > 0 && mn < 0) {
    // With 75 at the top, pixel 0, and zero at 150, pixel 90 gives 75 * 60 / 150 = 30.
    if (AY <= FZeroY) return mx * (FZeroY - AY) / (FZeroY - ValueY(mx));
    return mn * (AY - FZeroY) / (ValueY(mn) - FZeroY);
  }
  // On 10 to 50 over 0 to 200, pixel 150 gives 40 * 50 / 200 + 10 = 20.
  if (mx > 0) return (mx - mn) * (FZeroY - AY) / (ValueY(mn) - ValueY(mx)) + mn;
  return (mn - mx) * (AY - FZeroY) / (ValueY(mn) - ValueY(mx)) + mx;
}

// Gives a fractional column, with the columns scrolled away added. With the plot at 40 and ten
// columns of 25, pixel 90 gives 2; after scrolling by 3 columns it gives 5.
double TKzDrawGraphique::AbscissaAtX(int32_t AX) const {
  if (AX <= 0 || FColumnCount <= 0) return 0;
  const int32_t diviseur = ColumnX(FColumnCount) - FPlotLeft;
  // The columns have no width in this case, as in a collapsed plot.
  if (diviseur == 0) return 0;
  return static_cast<double>(FColumnCount) *
         (AX - FPlotLeft + (ColumnX(FFirstVisible) - FPlotLeft)) / diviseur;
}

// Shares the plot width among the columns, bounds the bar width, then rebuilds the column from its
// bars, so every bar has the same whole number of pixels.
void TKzDrawGraphique::ComputeColumnWidth() {
  const int64_t n = FColumnCount;
  const int64_t espace = FBarSizes->FBarSpace;
  const int64_t stylo = FAxisOptions->FPenWidth;
  const int64_t barres = BarresParColonne();
  const int64_t largeur = LargeurPlot();
  // Without columns, the single width is that of the plot.
  FColumnWidth = static_cast<int32_t>(largeur);
  if (n == 0) return;
  // For 10 columns in 400 pixels, with a space of 2, a pen of 1 and 2 bars: (400 - 2 - 40) / 10 -
  // 1 = 34, then bars of 15 and columns of 35.
  int64_t w = (largeur - 2 * stylo - 2 * espace * n) / n - stylo;
  // However crowded the chart, each bar keeps at least one pixel.
  w = std::max(w, barres + 2 * espace);
  int64_t barre = (w - 2 * espace) / barres;
  // The minimum is applied even if the columns then no longer fit together; ComputeVisibleWindow
  // shows some of them and the rest are reached by scrolling.
  if (FBarSizes->FMin > barre)
    barre = FBarSizes->FMin;
  else
    barre = std::max<int64_t>(1, barre);
  // Applied last, so the maximum prevails if loaded bounds contradict each other. 0 or less means
  // no limit.
  if (FBarSizes->FMax > 0) barre = std::min<int64_t>(barre, FBarSizes->FMax);
  const int64_t colonne = 2 * espace + barres * barre + stylo;
  if (colonne <= largeur) {
    FColumnWidth = static_cast<int32_t>(colonne);
    return;
  }
  // Even one column is too wide, so it gets the whole plot.
  FColumnWidth = static_cast<int32_t>(largeur);
  // The spaces give way to the bars: 11 pixels for 3 bars with a space of 5 leave only 1, so the
  // space drops to 4. This is for the current pass; DrawGraph puts the setting back.
  if (largeur - 2 * espace < barres)
    FBarSizes->FBarSpace = static_cast<int32_t>((largeur - barres) / 2);
}

// Looks for the largest number of columns that fits, starting from all of them, and slides the
// window left if it runs past the end. With 10 columns of 35 in 200 pixels, 5 fit; a first column
// of 7 would end at 11, so it moves back to 5 and the last is 9.
void TKzDrawGraphique::ComputeVisibleWindow() {
  const int32_t n = FColumnCount;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t m = n - k;
    if (ColumnX(m) - FPlotRect.Left > LargeurPlot()) continue;
    FLastVisible = m + FFirstVisible - 1;
    while (FLastVisible >= n && FFirstVisible > 0) {
      --FFirstVisible;
      FLastVisible = m + FFirstVisible - 1;
    }
    if (FLastVisible < n) {
      FVisibleCount = FLastVisible - FFirstVisible + 1;
      return;
    }
    break;
  }
  // Without columns, or if none fits, every column counts as visible. With zero columns the last
  // index is -1, so loops over the window do nothing.
  ShowScrollBar(false);
  FFirstVisible = 0;
  FLastVisible = n - 1;
  FVisibleCount = n;
}

void TKzDrawGraphique::ComputeDomains() {
  for (const TSerie* serie : *FSeries)
    for (TGraphValue* valeur : *serie) {
      // Cleared for all values, so those scrolled out of view do not keep pixels from an earlier
      // pass for ValueAt to find.
      valeur->ValDomain = {};
      valeur->ValRect = {};
      if (valeur->ValId >= 0 && valeur->ValId < static_cast<int32_t>(FAbscisses.size()))
        FAbscisses[static_cast<size_t>(valeur->ValId)].AbsDomain = {};
    }
  const int32_t stylo = FAxisOptions->FPenWidth;
  for (int32_t c = std::max(0, FFirstVisible); c < FColumnCount; ++c) {
    // The domain stops short of the next column's line by the pen width: with a left edge of 40
    // and columns of 25, a pen of 3 gives 40 to 63.
    const TGraphValue::TDomain domaine{ColumnX(c, true), ColumnX(c + 1, true) - stylo + 1};
    for (const TSerie* serie : *FSeries)
      if (TGraphValue* valeur = ValeurEn(*serie, c)) {
        valeur->ValDomain = domaine;
        // The index is in range because UpdateAbscisses has made an entry for each column.
        FAbscisses[static_cast<size_t>(c)].AbsDomain = domaine;
      }
  }
}

// Texts.

String TKzDrawGraphique::AbscissaText(int32_t AAbs) {
  String texte;
  // Labels are numbered from 1 and entries from 0.
  if (AAbs >= 1 && AAbs <= static_cast<int32_t>(FAbscisses.size()))
    texte = FAbscisses[static_cast<size_t>(AAbs - 1)].AbsText;
  if (texte.empty()) texte = Format(u"%d", {AAbs});
  // The handler has the last word. If it empties the text, DrawAbscissaAxis draws no label.
  if (OnAbsTxtEvt) OnAbsTxtEvt(this, AAbs, texte);
  return texte;
}

String TKzDrawGraphique::OrdinateText(double AValue) {
  String texte = TexteGeneral(AValue);
  // Called for measuring and again for drawing, so a handler must give the same text both times
  // for the labels to fit the room reserved.
  if (OnOrdTxtEvt) OnOrdTxtEvt(this, AValue, texte);
  return texte;
}

String TKzDrawGraphique::ValueText(TGraphValue& AValue, StringView AFormat,
                                   TypeTextPosition APosition) {
  String texte;
  const double v = AValue.ValDouble;
  // NaN produces no text, yet the handler at the end is still called and may supply one.
  if (!std::isnan(v)) {
    // A value without a series is treated as a dot.
    const TSerieKind genre = AValue.ValSerie ? AValue.ValSerie->Kind : skDots;
    const TGraphDrawOptions& options = *FDrawOptions;
    // Bars show their number in the vertical style, or whenever the horizontal position is asked
    // for; dots follow their own style. Background values get no number.
    const bool montrer =
        genre == skBars
            ? options.GetDrawValueBarStyle() == TGraphDrawOptions::dvsVertical ||
                  APosition == tpHorizontal
            : genre == skDots && options.GetDrawValueDotStyle() != TGraphDrawOptions::dvsNot;
    if (montrer) texte = TexteValeurGraphe(v, AFormat);
    // Names go with dots in either position, but with bars only in the vertical text.
    if (options.GetDrawLabels() && !AValue.ValName.empty() &&
        (genre == skDots || APosition == tpVertical)) {
      // A name and a number give "A - [12]", except in stacked bars, where the number goes on a
      // second line that DrawVerticalValueText splits off.
      if (texte.empty())
        texte = AValue.ValName;
      else if (options.GetDrawBarStyle() == TGraphDrawOptions::bsRepartition)
        texte = AValue.ValName + u"\r\n" + texte;
      else
        texte = Format(u"%s - [%s]", {AValue.ValName, texte});
    }
  }
  if (OnValTxtEvt) OnValTxtEvt(this, &AValue, APosition, texte);
  return texte;
}

// Writes the total of the value's column instead of the value itself. An identifier outside the
// totals gives an empty text, which the handler may still fill.
String TKzDrawGraphique::RepartitionText(TGraphValue& AValue, StringView AFormat) {
  String texte;
  if (AValue.ValId >= 0 && AValue.ValId < static_cast<int32_t>(FColumnTotals.size()))
    texte = TexteValeurGraphe(FColumnTotals[static_cast<size_t>(AValue.ValId)], AFormat);
  if (OnValTxtEvt) OnValTxtEvt(this, &AValue, tpHorizontal, texte);
  return texte;
}

// Text primitives.

void TKzDrawGraphique::DrawText(int32_t AX, int32_t AY, StringView AText, TColor AColor,
                                TColor ABackground) {
  TCanvas& canvas = *GetCanvasDessin();
  TBrush& pinceau = *canvas.GetBrush();
  // Only the style is put back at the end; the brush and font colours are left changed, so callers
  // set theirs before drawing.
  const TBrushStyle style = pinceau.GetStyle();
  const TColor couleur = AColor == clNone ? FColors->GetGraphTxtColor() : AColor;
  // With a clear brush the text is drawn without painting over what lies behind it.
  if (ABackground == clNone) {
    pinceau.SetStyle(bsClear);
  } else {
    pinceau.SetStyle(bsSolid);
    pinceau.SetColor(ABackground);
  }
  if (FDrawOptions->GetContrastedTxt()) {
    // The box must be filled before the outlined text, which it would otherwise cover.
    if (ABackground != clNone) {
      const TSize taille = canvas.TextExtent(AText);
      canvas.FillRect({AX, AY, AX + taille.cx, AY + taille.cy});
    }
    TexteAvecContour(canvas, AX, AY, AText, couleur, GetCouleurTexteContrastee(couleur));
  } else {
    canvas.GetFont()->SetColor(couleur);
    canvas.TextOut(AX, AY, AText);
  }
  pinceau.SetStyle(style);
}

// AHorizontal 1 ends the text 2 pixels left of AX, 2 centres it, other values start it at AX: a
// width of 30 at 100 starts at 68, 85 or 100. AVertical 0 puts it above AY, 1 below, other values
// centre it.
void TKzDrawGraphique::DrawAlignedText(int32_t AX, int32_t AY, StringView AText,
                                       int32_t AHorizontal, int32_t AVertical, TColor AColor,
                                       TColor ABackground) {
  const TSize taille = GetCanvasDessin()->TextExtent(AText);
  int32_t x = AX;
  if (AHorizontal == 1)
    x = AX - 2 - taille.cx;
  else if (AHorizontal == 2)
    x = AX - taille.cx / 2;
  int32_t y = AY;
  if (AVertical == 0)
    y = AY - 1 - taille.cy;
  else if (AVertical == 1)
    y = AY + 1;
  else
    y = AY - taille.cy / 2;
  DrawText(x, y, AText, AColor, ABackground);
}

// Shortens a text too long for AWidth with three dots. With characters of 10, dots of 9 and a
// width of 60, eight letters become the first five and the dots.
void TKzDrawGraphique::DrawTextFit(int32_t AX, int32_t AY, int32_t AWidth, StringView AText,
                                   TColor AColor) {
  TCanvas& canvas = *GetCanvasDessin();
  // If the dots alone fill the width, nothing is drawn, not even a text short enough to fit.
  if (AText.empty() || canvas.TextWidth(u"...") >= AWidth) return;
  int32_t somme = 0;
  for (size_t i = 0; i < AText.size(); ++i) {
    somme += canvas.TextWidth(AText.substr(i, 1));
    if (somme <= AWidth) continue;
    // The character that overflowed is left out, then more are removed until the dots fit as well.
    String prefixe(AText.substr(0, i));
    while (prefixe.size() >= 2 && canvas.TextWidth(prefixe + u"...") > AWidth) prefixe.pop_back();
    // A single letter followed by dots would say nothing, so the text is dropped.
    if (prefixe.size() < 2) return;
    DrawText(AX, AY, prefixe + u"...", AColor, clNone);
    return;
  }
  DrawText(AX, AY, AText, AColor, clNone);
}

// Measures with the vertical font itself. As the callers use it, cx is the length along the text
// and cy its thickness, not the width and height on screen.
TSize TKzDrawGraphique::VerticalTextExtent(StringView AText) {
  TCanvas& canvas = *GetCanvasDessin();
  const TPoliceSauvee sauvee(canvas);
  canvas.GetFont()->SetOrientation(-900);
  return canvas.TextExtent(AText);
}

// Angles are in tenths of a degree. At 900 the text climbs from the bottom left corner; otherwise
// it runs down from the top right. Its length is therefore limited by the height of the box.
void TKzDrawGraphique::DrawRotatedText(const TRect& ABox, int32_t AAngle, StringView AText,
                                       TColor AColor) {
  TCanvas& canvas = *GetCanvasDessin();
  const TPoliceSauvee sauvee(canvas);
  canvas.GetFont()->SetOrientation(AAngle);
  if (AAngle == 900)
    DrawTextFit(ABox.Left, ABox.Bottom, ABox.Height(), AText, AColor);
  else
    DrawTextFit(ABox.Right, ABox.Top, ABox.Height(), AText, AColor);
}

// Lines and ticks.

void TKzDrawGraphique::DrawColumnLine(int32_t AColumn, TColor AColor, TPenStyle APenStyle) {
  const int32_t x = ColumnX(AColumn, true);
  if (x > FPlotRect.Right) return;
  TCanvas& canvas = *GetCanvasDessin();
  TPen& stylo = *canvas.GetPen();
  stylo.SetWidth(FAxisOptions->FPenWidth);
  stylo.SetColor(AColor == clNone ? FColors->GetAbsColor() : AColor);
  stylo.SetStyle(APenStyle);
  // The gaps of a dotted line show the brush colour, which must match the chart's.
  if (APenStyle == psDot) canvas.GetBrush()->SetColor(GetColor());
  PreparerCrayon();
  MoveTo(x, ValueY(FAxisOptions->FMinOrd));
  LineTo(x, ValueY(FAxisOptions->FMaxOrd));
  // The pen is left solid and in the axis colour, whatever this line used.
  stylo.SetStyle(psSolid);
  stylo.SetColor(FColors->GetAxisColor());
}

void TKzDrawGraphique::DrawValueLine(double AValue, TColor AColor, TPenStyle APenStyle) {
  const int32_t y = ValueY(AValue);
  TCanvas& canvas = *GetCanvasDessin();
  TPen& stylo = *canvas.GetPen();
  stylo.SetWidth(FAxisOptions->FPenWidth);
  stylo.SetColor(AColor == clNone ? FColors->GetOrdsColor() : AColor);
  stylo.SetStyle(APenStyle);
  if (APenStyle == psDot) canvas.GetBrush()->SetColor(GetColor());
  PreparerCrayon();
  // Starts one pen width after the axis so as not to draw over it.
  MoveTo(FPlotLeft + FAxisOptions->FPenWidth, y);
  LineTo(FPlotRect.Right, y);
  stylo.SetStyle(psSolid);
  stylo.SetColor(FColors->GetAxisColor());
}

void TKzDrawGraphique::DrawColumnTick(int32_t AColumn) {
  const int32_t x = ColumnX(AColumn, true);
  if (x > FPlotRect.Right) return;
  TPen& stylo = *GetCanvasDessin()->GetPen();
  stylo.SetWidth(FAxisOptions->FPenWidth);
  stylo.SetStyle(psSolid);
  stylo.SetColor(FColors->GetAxisColor());
  MoveTo(x, FZeroY);
  LineTo(x, FZeroY + kTailleGraduation);
}

void TKzDrawGraphique::DrawGraduationTick(double AValue) {
  const int32_t y = ValueY(AValue);
  TPen& stylo = *GetCanvasDessin()->GetPen();
  stylo.SetWidth(FAxisOptions->FPenWidth);
  stylo.SetStyle(psSolid);
  stylo.SetColor(FColors->GetAxisColor());
  MoveTo(FPlotLeft + FAxisOptions->FPenWidth, y);
  LineTo(FPlotLeft + kTailleGraduation, y);
}

// Axes, labels and title.

void TKzDrawGraphique::DrawAbscissaBackgrounds() {
  TCanvas& canvas = *GetCanvasDessin();
  // Painted before the series and the lines, so that a column's colour stays behind them.
  for (const TAbscisse& abscisse : FAbscisses) {
    if (abscisse.AbsBkgBrushColor == clNone) continue;
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.GetBrush()->SetColor(abscisse.AbsBkgBrushColor);
    canvas.FillRect(
        {abscisse.AbsDomain.X1, FPlotRect.Top, abscisse.AbsDomain.X2, FPlotRect.Bottom});
  }
}

void TKzDrawGraphique::DrawAbscissaAxis() {
  const bool valeurs = FDrawOptions->GetDrawAbsValues();
  // Label a belongs to column a - 1, and line a is that column's right edge. With columns 0 to 4
  // visible, labels 1 to 5 are drawn.
  for (int32_t a = FFirstVisible + 1; a <= FLastVisible + 1; ++a) {
    if (FAxisOptions->FDrawAbsLines)
      DrawColumnLine(a, FColors->GetAbsColor(), psSolid);
    else if (valeurs)
      DrawColumnTick(a);
    if (!valeurs) continue;
    const String texte = AbscissaText(a);
    if (!texte.empty()) DrawAbscissaLabel(a, texte);
  }
  // The origin has a label only if labels sit on the lines, and only while the first column is in
  // view; once scrolled, the left edge is no longer the origin.
  if (!FStrings->GetAbs0String().empty() && valeurs && FAxisOptions->FAbsLabelOnAbsLine &&
      FFirstVisible == 0)
    DrawAbscissaLabel(0, FStrings->GetAbs0String());
}

void TKzDrawGraphique::DrawAbscissaLabel(int32_t AAbs, StringView AText) {
  TCanvas& canvas = *GetCanvasDessin();
  canvas.GetFont()->SetColor(FColors->GetGraphTxtColor());
  canvas.GetBrush()->SetStyle(bsClear);
  int32_t y0 = FPlotRect.Bottom;
  // Labels go in the text line above the plot, under the zero line, or below the plot.
  if (FAxisOptions->FAbsLabelVAlignment == taAlignTop)
    y0 = FPlotRect.Top - FTextHeight;
  else if (FAxisOptions->FAbsLabelVAlignment == taVerticalCenter)
    y0 = FZeroY;
  // Room for two lines, as long labels wrap at words.
  const int32_t hauteur = 2 * FTextHeight;
  // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
  constexpr uint32_t kFormat = DT_WORDBREAK | DT_NOPREFIX;
  if (AAbs <= 0) {
    const int32_t x = FPlotRect.Left + FAxisOptions->FPenWidth + FLabelOffset;
    TRect boite{x, y0, x + ColumnX(1, true), y0 + hauteur};
    DrawTextW(canvas.GetHandle(), AText, boite, kFormat | DT_LEFT);
    return;
  }
  if (FAxisOptions->FAbsLabelOnAbsLine) {
    const int32_t x1 = ColumnX(AAbs, true);
    // The label starts at the line and may be as wide as the column before it.
    TRect boite{x1, y0, x1 + (x1 - ColumnX(AAbs - 1, true)), y0 + hauteur};
    DrawTextW(canvas.GetHandle(), AText, boite, kFormat | DT_LEFT);
    return;
  }
  TRect boite{ColumnX(AAbs - 1, true), y0, ColumnX(AAbs, true), y0 + hauteur};
  // Drawing works on a copy so that the box stays intact for the frame and the second drawing.
  TRect dessin = boite;
  DrawTextW(canvas.GetHandle(), AText, dessin, kFormat | DT_CENTER);
  // The text is already drawn; only columns with an entry can have a frame or a fill.
  if (AAbs > static_cast<int32_t>(FAbscisses.size())) return;
  const TAbscisse& abscisse = FAbscisses[static_cast<size_t>(AAbs - 1)];
  if (abscisse.AbsPenClr == clNone && abscisse.AbsLblBrushColor == clNone) return;
  TRect mesure = boite;
  // With DT_CALCRECT nothing is drawn: the rectangle takes the size of the wrapped text.
  DrawTextW(canvas.GetHandle(), AText, mesure, kFormat | DT_CENTER | DT_CALCRECT);
  // The frame spans the whole column but is only as high as the text, up to the two lines allowed.
  const TRect cadre{boite.Left, boite.Top, boite.Right,
                    boite.Top + std::min(mesure.Height(), boite.Height())};
  const TColor couleurCadre =
      abscisse.AbsPenClr != clNone ? abscisse.AbsPenClr : abscisse.AbsLblBrushColor;
  if (abscisse.AbsLblBrushColor == clNone) {
    canvas.GetPen()->SetColor(couleurCadre);
    canvas.GetPen()->SetStyle(abscisse.AbsPenStyle);
    canvas.GetBrush()->SetStyle(bsClear);
    canvas.Rectangle(cadre);
    canvas.GetPen()->SetStyle(psSolid);
  } else {
    canvas.GetBrush()->SetStyle(abscisse.AbsLblBrushStyle);
    RemplirTranslucide(canvas, kOpaciteEtiquette, cadre, couleurCadre, abscisse.AbsLblBrushColor);
  }
  canvas.GetBrush()->SetStyle(bsClear);
  canvas.GetFont()->SetColor(FColors->GetGraphTxtColor());
  dessin = boite;
  // Written again because the fill has just been painted over the first drawing.
  DrawTextW(canvas.GetHandle(), AText, dessin, kFormat | DT_CENTER);
}

void TKzDrawGraphique::DrawOrdinateAxis() {
  TCanvas& canvas = *GetCanvasDessin();
  for (const double graduation : FGraduations) {
    const int32_t y = ValueY(graduation);
    // A fixed scale may have graduations outside the plot, which must not draw over the title or
    // the labels.
    if (y < FPlotRect.Top || y > FPlotRect.Bottom) continue;
    // Zero has its line in the axis colour even if the other ordinate lines are off.
    if (graduation == 0)
      DrawValueLine(0, FColors->GetAxisColor(), psSolid);
    else if (FAxisOptions->FDrawOrdsLines)
      DrawValueLine(graduation, FColors->GetOrdsColor(), psSolid);
    else
      DrawGraduationTick(graduation);
    DrawAlignedText(FPlotLeft, y, OrdinateText(graduation), 1, 2, FColors->GetGraphTxtColor(),
                    clNone);
  }
  const String& ordonnees = FStrings->GetOrdString();
  if (!ordonnees.empty()) {
    const TSize taille = VerticalTextExtent(ordonnees);
    // Centres the rotated caption by its length: 80 long in a plot of 200 starting at 20 gives 80.
    // The box below swaps cx and cy for the same reason.
    const int32_t t = (HauteurPlot() - taille.cx) / 2 + FPlotRect.Top;
    DrawRotatedText({0, t, taille.cy, t + taille.cx}, 900, ordonnees, FColors->GetGraphTxtColor());
  }
  const String& abscisses = FStrings->GetAbsString();
  if (!abscisses.empty()) {
    const TSize taille = canvas.TextExtent(abscisses);
    // Centred on the plot, and one text line lower if the labels lie between.
    DrawText((LargeurPlot() - taille.cx) / 2 + FPlotLeft,
             FDrawOptions->GetDrawAbsValues() ? FPlotRect.Bottom + taille.cy : FPlotRect.Bottom,
             abscisses, FColors->GetGraphTxtColor(), clNone);
  }
}

void TKzDrawGraphique::DrawBackgroundValues() {
  TCanvas& canvas = *GetCanvasDessin();
  const TPoliceSauvee sauvee(canvas);
  // One size below the chart's font, put back on leaving.
  canvas.GetFont()->SetSize(GetFont()->GetSize() - 1);
  const int32_t stylo = FAxisOptions->FPenWidth;
  for (int32_t c = FFirstVisible; c <= FLastVisible; ++c)
    for (const TSerie* serie : *FSeries) {
      if (serie->Kind != skBackground) continue;
      TGraphValue* valeur = ValeurEn(*serie, c);
      if (!valeur || std::isnan(valeur->ValDouble)) continue;
      const String texte = valeur->ValDoubleToString();
      const TSize taille = canvas.TextExtent(texte);
      // The rectangle comes from DrawBackgroundSeries, which must have run earlier in the same
      // pass.
      const TRect& rect = valeur->ValRect;
      const bool positive = valeur->ValDouble >= 0;
      DrawText(rect.Right - stylo - 2 - taille.cx,
               positive ? rect.Top + stylo : rect.Bottom - taille.cy, texte,
               FColors->GetGraphTxtColor(), clWhite);
      const TColor couleur =
          valeur->ValTxtColor == clNone ? FColors->GetGraphTxtColor() : valeur->ValTxtColor;
      canvas.GetPen()->SetColor(couleur);
      canvas.GetPen()->SetWidth(1);
      // The edge at the value's end: the top of a positive band, the bottom of a negative one.
      // Drawing it again here keeps the level visible across bars painted over the band.
      const int32_t y = positive ? rect.Top : rect.Bottom;
      MoveTo(rect.Left, y);
      LineTo(rect.Right, y);
    }
}

void TKzDrawGraphique::DrawTitle() {
  const String& titre = FStrings->GetTitle();
  if (titre.empty()) return;
  TCanvas& canvas = *GetCanvasDessin();
  const TPoliceSauvee sauvee(canvas);
  canvas.GetFont()->SetStyle(fsBold);
  const TSize taille = canvas.TextExtent(titre);
  // The box is one and a half times the text: 100 by 20 in a window of 400 gives 125 to 275 across
  // and 1 to 30 down.
  const int32_t largeur = static_cast<int32_t>(taille.cx * 1.5);
  const int32_t client = GetClientWidth();
  const TRect boite{(client - largeur) / 2, 1, (client - largeur) / 2 + largeur,
                    static_cast<int32_t>(taille.cy * 1.5)};
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(FColors->GetTitleBkgColor());
  canvas.GetPen()->SetColor(FColors->GetTitleBkgColor());
  canvas.GetPen()->SetWidth(1);
  canvas.Rectangle(boite);
  canvas.GetBrush()->SetStyle(bsClear);
  canvas.GetFont()->SetColor(FColors->GetTitleTxtColor());
  canvas.TextOut((client - taille.cx) / 2, (boite.Height() - taille.cy) / 2 + 1, titre);
  canvas.GetBrush()->SetStyle(bsSolid);
}

// Value texts.

void TKzDrawGraphique::DrawValueText(TGraphValue& AValue) {
  const double v = AValue.ValDouble;
  // Values whose right edge leaves the plot get no text, as it would run into the legend or the
  // labels.
  if (std::isnan(v) || AValue.ValRect.Right < FPlotRect.Left ||
      AValue.ValRect.Right > FPlotRect.Right)
    return;
  TCanvas& canvas = *GetCanvasDessin();
  const bool barre = AValue.ValSerie && AValue.ValSerie->Kind == skBars;
  const bool repartition = FDrawOptions->GetDrawBarStyle() == TGraphDrawOptions::bsRepartition;
  // On stacked bars the horizontal text is the column's total.
  const String texte = barre && repartition ? RepartitionText(AValue, u"%.1f")
                                            : ValueText(AValue, u"%.1f", tpHorizontal);
  TColor couleur = AValue.ValTxtColor;
  // A bar's text must stand out against the bar's colour, while a dot's text lies on the plot.
  if (couleur == clNone)
    couleur =
        barre ? GetCouleurTexteContrastee(CouleurEffective(AValue)) : FColors->GetGraphTxtColor();
  const TSize taille = canvas.TextExtent(texte);
  const TRect& rect = AValue.ValRect;
  const int32_t x = rect.Left + (rect.Width() - taille.cx) / 2;
  const bool valeurs = FDrawOptions->GetDrawAbsValues();
  const TVerticalAlignment alignement = FAxisOptions->FAbsLabelVAlignment;
  int32_t y = 0;
  if (!repartition && v < 0) {
    // A negative bar has its text inside its lower end, a negative dot has it below.
    y = barre ? rect.Bottom - taille.cy - 2 : rect.Bottom + 2;
    // Kept between the zero line and the bottom of the plot; if there is not room for both, the
    // zero line wins.
    y = std::max(FZeroY, std::min(y, FPlotRect.Bottom - taille.cy));
    // Dropped where it would meet the column labels, which when centred occupy the line just under
    // zero.
    if (valeurs && ((alignement == taAlignBottom && FPlotRect.Bottom < y) ||
                    (alignement == taVerticalCenter && y < taille.cy + FZeroY)))
      return;
  } else {
    // Bars have the text inside their top, dots and stacks above it: with a top of 50 and a text
    // of 12, y is 52 or 36.
    y = !barre || repartition ? rect.Top - taille.cy - 2 : rect.Top + 2;
    // Pushed down to the top of the plot if needed, even when that takes it below the zero line.
    y = std::max(FPlotRect.Top, std::min(y, FZeroY - taille.cy));
    if (valeurs && alignement == taAlignTop && rect.Top < FPlotRect.Top) return;
  }
  DrawText(x, y, texte, couleur, AValue.ValTxtBrushColor);
}

// Writes the name or number inside a bar, along it for ordinary bars and in lines across it for
// stacked ones. AOffset is the height taken by the horizontal text at the bar's end.
void TKzDrawGraphique::DrawVerticalValueText(TGraphValue& AValue, int32_t AOffset) {
  const TRect rect = AValue.ValRect;
  if (rect.Right < FPlotRect.Left || rect.Right > FPlotRect.Right) return;
  const TGraphDrawOptions& options = *FDrawOptions;
  if (!options.GetDrawLabels() && options.GetDrawValueBarStyle() != TGraphDrawOptions::dvsVertical)
    return;
  const String texte = ValueText(AValue, u"%.2f", tpVertical);
  if (texte.empty()) return;
  TCanvas& canvas = *GetCanvasDessin();
  canvas.GetBrush()->SetStyle(bsClear);
  TColor couleur;
  if (AValue.ValSelected)
    couleur =
        options.GetContrastedTxt() ? FColors->GetSelectedColor() : FColors->GetSelectedTxtColor();
  else
    couleur = AValue.ValTxtColor != clNone ? AValue.ValTxtColor
                                           : GetCouleurTexteContrastee(CouleurEffective(AValue));
  if (options.GetDrawBarStyle() == TGraphDrawOptions::bsRepartition) {
    const int32_t ligne = canvas.TextHeight(u"0");
    // A segment lower than one line stays without text.
    if (ligne <= 0 || rect.Height() < ligne) return;
    // Zero height is only a start: the call below sets the height the wrapped text needs at this
    // width.
    TRect mesure{0, 0, rect.Width(), 0};
    DrawTextW(canvas.GetHandle(), texte, mesure,
              DT_CALCRECT | DT_WORDBREAK | DT_WORD_ELLIPSIS | DT_NOPREFIX);
    TRect boite = rect;
    if (mesure.Height() > rect.Height()) {
      // When the text is too tall, the box is cut to whole lines and centred: 50 pixels with lines
      // of 15 hold 3, starting 2 pixels down.
      const int32_t lignes = rect.Height() / ligne;
      boite.Top = rect.Top + (rect.Height() - lignes * ligne) / 2;
      boite.Bottom = boite.Top + lignes * ligne;
    } else {
      boite.Top = rect.Top + (rect.Height() - mesure.Height()) / 2;
    }
    // One line after the other, as many as the box holds.
    int32_t y = boite.Top;
    // A view into texte, which must stay alive and unchanged during the loop.
    StringView reste = texte;
    while (!reste.empty() && y + ligne <= boite.Bottom) {
      const size_t fin = reste.find(u"\r\n");
      const StringView morceau = reste.substr(0, fin);
      const int32_t largeur = canvas.TextWidth(morceau);
      // Centred, but never left of the box: a piece too wide starts at its edge, and DrawTextFit
      // shortens it.
      DrawTextFit(std::max(boite.Left, boite.Left + (boite.Width() - largeur) / 2), y,
                  boite.Width(), morceau, couleur);
      y += ligne;
      reste = fin == StringView::npos ? StringView() : reste.substr(fin + 2);
    }
    return;
  }
  TRect boite = rect;
  const double v = AValue.ValDoubleNoNan();
  // The text may use the full height between the zero line and the end of the scale, instead of
  // the bar alone.
  if (FAxisOptions->FForceFullLabels) {
    // On a bar this low the text lies mostly on the plot background, where a colour chosen to
    // contrast with the bar could vanish; the bar's own colour is used.
    if (!AValue.ValSelected && rect.Height() <= FAxisOptions->FPenWidth + 3)
      couleur = CouleurEffective(AValue);
    const double mn = FAxisOptions->FMinOrd;
    const double mx = FAxisOptions->FMaxOrd;
    // A zero value takes the roomier side: on -80 to 20 its text goes below the line.
    if (v < 0 || (v == 0 && std::abs(mn) > std::abs(mx))) {
      boite.Top = FZeroY;
      boite.Bottom = ValueY(mn);
    } else {
      boite.Top = ValueY(mx);
      boite.Bottom = FZeroY + 1;
    }
  }
  // Four pixels are kept free at each end.
  boite.Bottom -= 4;
  boite.Top += 4;
  const int32_t hauteur = VerticalTextExtent(texte).cy;
  const int32_t centre = (boite.Left + boite.Right) / 2;
  boite.Left = centre - hauteur / 2;
  boite.Right = boite.Left + hauteur;
  if (boite.Top < FZeroY) {
    // Shortens the text at the top, where the horizontal number is.
    boite.Top += AOffset;
    DrawRotatedText(boite, 900, texte, couleur);
  } else {
    // Centred column labels hang just under the zero line, so the text starts below them.
    if (FAxisOptions->FAbsLabelVAlignment == taVerticalCenter) boite.Top += hauteur;
    boite.Bottom -= AOffset;
    DrawRotatedText(boite, -900, texte, couleur);
  }
}

// The drawing pass.

void TKzDrawGraphique::Dessiner(int32_t, int32_t) {
  ++FNbPasses;
  // Measured on each pass before any layout, since margins, legend and labels are all counted in
  // this height.
  FTextHeight = GetCanvasDessin()->TextHeight(u"0");
  DrawGraph();
}

void TKzDrawGraphique::DrawGraph() {
  TCanvas& canvas = *GetCanvasDessin();
  // The column width may lower the space for this pass only.
  struct TEspaceSauve {
    int32_t& Espace;
    int32_t Valeur;
    // Being a destructor, it also puts the space back if a handler throws in mid-pass.
    ~TEspaceSauve() { Espace = Valeur; }
  } espace{FBarSizes->FBarSpace, FBarSizes->FBarSpace};
  // The layout needs this order: the scale before the graduations, their label width before the
  // left edge, and the plot's height before the zero line.
  UpdateAbscisses();
  ComputeOrdinateRange();
  ComputeLegendSize();
  LayoutVertical();
  LegendBottom();
  LayoutHorizontal();
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(FColors->GetGraphBkgClr());
  canvas.FillRect(FPlotRect);
  // Waits for the final plot width, and may lower the bar space that the bars are then drawn with.
  ComputeColumnWidth();
  // When printing, the range of columns is left as it stands instead of being fitted to the plot.
  if (!EnImpression()) ComputeVisibleWindow();
  // After the window, since the domains are positions relative to the first visible column.
  ComputeDomains();
  DrawAbscissaBackgrounds();
  DrawBackgroundSeries();
  DrawAbscissaAxis();
  // Full lines go behind the bars; when there are only ticks, the axis is drawn after the bars,
  // further down, so that they are not hidden.
  if (FAxisOptions->FDrawOrdsLines) DrawOrdinateAxis();
  DrawBarsAndDots();
  DrawBackgroundValues();
  if (!FAxisOptions->FDrawOrdsLines) DrawOrdinateAxis();
  // The plot is shrunk to the end of the last visible column, and the rest is wiped of lines that
  // ran to the old edge. Legend and mean lines then start from the new edge, so they must come
  // later.
  const int32_t x = ColumnX(FLastVisible + 1, true);
  if (x < FPlotRect.Right) {
    FPlotRect.Right = x;
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.GetBrush()->SetColor(GetColor());
    canvas.FillRect({x + 1, FPlotRect.Top, GetClientRect().Right, FPlotRect.Bottom + 1});
  }
  UpdateScrollBar();
  FBarSizes->FBarSpace = espace.Valeur;
  // Both axes are drawn again on top, because bars, bands and the wiping may have covered them.
  DrawColumnLine(0, FColors->GetAxisColor(), psSolid);
  DrawValueLine(0, FColors->GetAxisColor(), psSolid);
  DrawLegend();
  DrawMeanMedianLines();
  DrawTitle();
}

void TKzDrawGraphique::DrawBackgroundSeries() {
  int32_t bandes = 0;
  for (const TSerie* serie : *FSeries)
    if (serie->Kind == skBackground) ++bandes;
  if (bandes == 0) return;
  for (int32_t c = FFirstVisible; c <= FLastVisible; ++c) {
    // Made with false: it borrows the values in order to sort them without touching the series.
    TSerie colonne(std::make_shared<TValueComparer>(), false);
    int32_t k = 0;
    for (const TSerie* serie : *FSeries) {
      if (serie->Kind != skBackground) continue;
      TGraphValue* valeur = ValeurEn(*serie, c);
      if (!valeur) continue;
      const double v = valeur->ValDouble;
      if (!std::isnan(v)) {
        const int32_t x1 = valeur->ValDomain.X1;
        const int32_t x2 = valeur->ValDomain.X2;
        // The bands share the column side by side: from 40 to 100, three bands get 20 each.
        const int32_t w = (x2 - x1) / bandes;
        const int32_t droite = k == FSeries->Count() - 1 ? x2 : x1 + (k + 1) * w;
        // A negative band hangs from the zero line. The extra pixel makes a positive one cover
        // that line's row, as the bottom of a filled rectangle is excluded.
        valeur->ValRect = v < 0 ? TRect{x1 + k * w, FZeroY, droite, ValueY(v)}
                                : TRect{x1 + k * w, ValueY(v), droite, FZeroY + 1};
        colonne.Add(valeur);
      }
      // A NaN still uses up its place, so the bands after it do not shift.
      ++k;
    }
    colonne.Sort();
    for (int32_t i = colonne.Count() - 1; i >= 0; --i) DrawValue(*colonne[i]);
  }
}

// Brings the outline down to the zero line at AX, fills it and empties it. An outline already
// closed by a gap is empty and is ignored, so two gaps in a row do no harm.
void TKzDrawGraphique::ClosePolygon(std::vector<TPoint>& AContour, int32_t AX, TColor AColor) {
  if (AContour.empty()) return;
  AContour.push_back({AX, FZeroY});
  TCanvas& canvas = *GetCanvasDessin();
  TPen& stylo = *canvas.GetPen();
  const TPenStyle style = stylo.GetStyle();
  // Without a pen the area has no border, which would otherwise show along the zero line and at
  // the sides.
  stylo.SetStyle(psClear);
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(AColor);
  DessinerPolygone(AContour, false, kOpaciteAire);
  stylo.SetStyle(style);
  AContour.clear();
}

// Gives bars and dots their rectangles as it paints them. The texts come after all the bars,
// because the font depends on the widest text, and dots come after the bar texts so as to stay on
// top.
void TKzDrawGraphique::DrawBarsAndDots() {
  if (FColumnCount == 0) return;
  TCanvas& canvas = *GetCanvasDessin();
  canvas.GetFont()->Assign(*GetFont());
  TGraphDrawOptions& options = *FDrawOptions;
  const bool repartition = options.GetDrawBarStyle() == TGraphDrawOptions::bsRepartition;
  TSeries ordre(false);
  OrdreDessin(ordre);
  const int32_t espace = FBarSizes->FBarSpace;
  // Must use the same space and number of bars as ComputeColumnWidth: a column of 35 with a space
  // of 2 and 2 bars gives 15.
  const int32_t w = (FColumnWidth - 2 * espace) / BarresParColonne();
  const int32_t stylo = FAxisOptions->FPenWidth;
  const auto visibles = [&](const TSerie& ASerie, auto AAction) {
    for (int32_t i = FFirstVisible; i <= FLastVisible; ++i)
      if (TGraphValue* valeur = ValeurEn(ASerie, i)) AAction(*valeur);
  };

  // Bars.
  String plusLarge;
  // -1 means that no text has been met, so that even a text of zero width is recorded.
  int32_t largeurMax = -1;
  for (int32_t i = FFirstVisible; i <= FLastVisible; ++i) {
    // Height reached so far in this column's stack.
    double cumul = 0;
    int32_t placees = 0;
    for (TSerie* serie : ordre) {
      if (serie->Kind != skBars) continue;
      TGraphValue* valeur = ValeurEn(*serie, i);
      if (!valeur) continue;
      const double v = valeur->ValDouble;
      const TGraphValue::TDomain d = valeur->ValDomain;
      if (repartition) {
        if (std::isnan(v)) continue;
        // Each segment starts where the one before ended: 3 on top of 5 goes from level 5 to level
        // 8. The bar space also separates the segments.
        TRect rect{d.X1 + 1 + espace, ValueY(cumul + std::abs(v)), d.X2 - espace,
                   ValueY(cumul) - espace};
        // On a thin segment that gap could turn the rectangle upside down; it becomes empty
        // instead.
        rect.Bottom = std::max(rect.Bottom, rect.Top);
        cumul += std::abs(v);
        valeur->ValRect = rect;
      } else {
        // With a domain starting at 40, a space of 2 and bars of 15, the second bar starts at 58.
        const int32_t gauche = d.X1 + 1 + espace + placees * w;
        const int32_t droite = std::min(d.X2 - espace, gauche + w);
        // Counted before the NaN test, so a missing value leaves a hole instead of pulling the
        // next bars left.
        ++placees;
        if (std::isnan(v))
          valeur->ValRect = {};
        else if (v < 0)
          valeur->ValRect = {gauche, FZeroY, droite, ValueY(v)};
        else
          valeur->ValRect = {gauche, ValueY(v), droite, FZeroY + 1};
      }
      // Measured even if bars show no horizontal text, because the widest one also decides whether
      // dot texts are drawn.
      const String texte = ValueText(*valeur, u"%.1f", tpHorizontal);
      const int32_t largeur = canvas.TextWidth(texte);
      if (!texte.empty() && largeur > largeurMax) {
        largeurMax = largeur;
        plusLarge = texte;
      }
      DrawValue(*valeur);
    }
  }

  // Horizontal bar texts.
  int32_t hauteurTexte = 0;
  if (options.GetDrawValueBarStyle() == TGraphDrawOptions::dvsHorizontal && largeurMax >= 0) {
    // The texts do not fit the bars, so a small font is tried and the widest text is measured
    // again with it.
    if (w - 2 * stylo < largeurMax) {
      canvas.GetFont()->SetName(u"Small Fonts");
      canvas.GetFont()->SetSize(6);
      largeurMax = canvas.TextWidth(plusLarge);
    } else {
      hauteurTexte = canvas.TextHeight(u"0");
    }
    // All or none: if the widest text still does not fit, no bar gets one.
    if (2 * stylo + w >= largeurMax) {
      TSerie* derniere = ordre.Count() > 0 ? ordre.Last() : nullptr;
      for (TSerie* serie : ordre) {
        if (serie->Kind != skBars) continue;
        if (repartition && serie != derniere) continue;
        visibles(*serie, [&](TGraphValue& AValue) { DrawValueText(AValue); });
      }
    }
  }

  // Mean and median, over the values that are there.
  for (TSerie* serie : *FSeries) {
    std::vector<double> valeurs;
    // Every value of the series counts, including those scrolled out of view. The copy lets the
    // median sort without changing the order of the series.
    for (const TGraphValue* valeur : *serie)
      if (!std::isnan(valeur->ValDouble)) valeurs.push_back(valeur->ValDouble);
    // Reset first, so that a series without usable values does not keep old results.
    serie->Mean = 0;
    serie->Median = 0;
    if (valeurs.empty()) continue;
    if (serie->ShowMean) {
      double somme = 0;
      for (const double v : valeurs) somme += v;
      serie->Mean = somme / static_cast<double>(valeurs.size());
    }
    if (serie->ShowMedian) {
      std::sort(valeurs.begin(), valeurs.end());
      const size_t milieu = valeurs.size() / 2;
      // The middle value, or the mean of the two middle ones: 1, 3, 8 gives 3, and 1, 3, 8, 10
      // gives 5.5.
      serie->Median =
          valeurs.size() % 2 == 1 ? valeurs[milieu] : (valeurs[milieu - 1] + valeurs[milieu]) / 2;
    }
  }

  // Vertical bar texts.
  int32_t h = VerticalTextExtent(u"0").cy;
  // A vertical text needs a bar at least as wide as the text is thick. A narrower bar gets a small
  // font, no lower than 8, and if that is still too thick the texts are left out.
  if (w < h) {
    canvas.GetFont()->SetName(u"Small Fonts");
    canvas.GetFont()->SetHeight(std::max(8, w - 2));
    h = VerticalTextExtent(u"0").cy;
  }
  if (w >= h)
    for (TSerie* serie : ordre)
      if (serie->Kind == skBars)
        visibles(*serie, [&](TGraphValue& AValue) { DrawVerticalValueText(AValue, hauteurTexte); });
  canvas.GetFont()->Assign(*GetFont());

  // Dots.
  const int32_t point = options.GetDotSize();
  for (TSerie* serie : ordre) {
    if (serie->Kind != skDots || serie->Count() == 0) continue;
    const bool aire = serie->FillArea;
    TPoint precedent{};
    TGraphValue* valeurPrecedente = nullptr;
    TGraphValue* derniere = nullptr;
    std::vector<TPoint> contour;
    // The area starts on the zero line at the left edge of the plot, not under the first dot.
    if (aire) contour.push_back({FPlotLeft, FZeroY});
    // Index 0 exists because empty series were skipped just above.
    bool trou = std::isnan((*serie)[0]->ValDouble);
    for (int32_t j = FFirstVisible; j <= FLastVisible; ++j) {
      TGraphValue* valeur = ValeurEn(*serie, j);
      if (!valeur) continue;
      derniere = valeur;
      TPen& crayon = *canvas.GetPen();
      // Set again for each value, since drawing a dot changes the pen.
      crayon.SetColor(serie->Color);
      crayon.SetWidth(EchelleDPI(serie->PenWidth));
      crayon.SetStyle(psSolid);
      const double v = valeur->ValDouble;
      if (std::isnan(v)) {
        valeur->ValRect = {};
        // The area ends at the left edge of the missing value's column.
        if (aire) ClosePolygon(contour, valeur->ValDomain.X1, serie->Color);
        trou = true;
        continue;
      }
      // The dot is centred in its column: 9 wide in a column of 35, it starts 13 pixels in.
      const int32_t gauche = (FColumnWidth - point) / 2 + valeur->ValDomain.X1;
      const int32_t haut = ValueY(v) - point / 2;
      const TPoint centre{gauche + point / 2, haut + point / 2};
      if (precedent != TPoint{}) {
        // No line is drawn across a missing value.
        if (options.GetDrawDotLines() && !trou) {
          MoveTo(precedent.X, precedent.Y);
          LineTo(centre.X, centre.Y);
        }
        // The line just drawn ends at the centre of the previous dot, so that dot is painted again
        // on top. OnValDrawEvt may thus be called twice for one value.
        if (!aire && valeurPrecedente) DrawValue(*valeurPrecedente);
      }
      if (aire) {
        // After a gap the outline is empty, and a new one starts on the zero line at the left of
        // this column.
        if (contour.empty()) contour.push_back({valeur->ValDomain.X1, FZeroY});
        contour.push_back(centre);
      }
      valeur->ValRect = {gauche, haut, gauche + point, haut + point};
      if (!aire) DrawValue(*valeur);
      trou = false;
      precedent = centre;
      valeurPrecedente = valeur;
    }
    if (aire) {
      // Finishes at the right edge of the last column that has a value. If the series ended in a
      // gap, the outline is already empty.
      if (derniere) ClosePolygon(contour, derniere->ValDomain.X2, serie->Color);
      // With an area the dots wait until it is filled, or it would cover them.
      visibles(*serie, [&](TGraphValue& AValue) { DrawValue(AValue); });
    }
  }

  // Dot texts.
  if ((options.GetDrawLabels() || options.GetDrawValueDotStyle() != TGraphDrawOptions::dvsNot) &&
      w + 2 >= std::max(0, largeurMax))
    for (TSerie* serie : ordre)
      if (serie->Kind == skDots)
        visibles(*serie, [&](TGraphValue& AValue) { DrawValueText(AValue); });
  canvas.GetFont()->Assign(*GetFont());
}

void TKzDrawGraphique::DrawValue(TGraphValue& AValue) {
  if (std::isnan(AValue.ValDouble)) return;
  TCanvas& canvas = *GetCanvasDessin();
  if (OnValDrawEvt) {
    bool parDefaut = true;
    OnValDrawEvt(this, canvas, &AValue, parDefaut);
    // A handler that takes over the drawing also skips OnValAfterDrawEvt.
    if (!parDefaut) return;
  }
  TSerie* serie = AValue.ValSerie;
  if (!serie) return;
  TBrush& pinceau = *canvas.GetBrush();
  TPen& stylo = *canvas.GetPen();
  if (serie->Kind == skBackground) {
    pinceau.SetStyle(bsSolid);
    pinceau.SetColor(CouleurEffective(AValue));
    canvas.FillRect(AValue.ValRect);
    // Bands are plain rectangles: no selection colour, no outline and no event afterwards.
    return;
  }
  const TColor couleur =
      AValue.ValSelected ? FColors->GetSelectedColor() : CouleurEffective(AValue);
  pinceau.SetColor(couleur);
  pinceau.SetStyle(AValue.ValBrushStyle);
  stylo.SetStyle(psSolid);
  // The outline is a darker shade of the fill.
  stylo.SetColor(AssombrirCouleur(couleur, 80));
  const TGraphDrawOptions& options = *FDrawOptions;
  const auto corps = [&](const TRect& ARect) {
    // Patterns are painted with the brush and pen prepared above; DrawBarRect is given its colour
    // and spacing as arguments instead.
    if (serie->HasPattern()) {
      canvas.Rectangle(ARect);
      return;
    }
    DrawBarRect(canvas, ARect, CouleurEffective(AValue), FBarSizes->FBarValueSpace, 0,
                options.GetBarGradientColor(), options.GetBarVerticalGradient(),
                options.GetBarDarkPerimeterColor());
  };
  if (serie->Kind == skBars) {
    TRect rect = AValue.ValRect;
    if (options.GetDrawBarStyle() == TGraphDrawOptions::bsRepartition) {
      // Segments flattened by the space between them are not drawn.
      if (rect.Height() > 0) corps(rect);
    } else if (rect.Right >= FPlotRect.Left && rect.Right <= FPlotRect.Right) {
      const int32_t milieu = (rect.Left + rect.Right) / 2;
      if (rect.Top < FPlotRect.Top) {
        // A bar higher than the scale is cut at the top of the plot, and the "+" says that it goes
        // on. The value's own rectangle is not changed.
        rect.Top = FPlotRect.Top;
        corps(rect);
        DrawText(milieu - canvas.TextWidth(u"+") / 2, FPlotRect.Top - FMarkerGap, u"+", clNone,
                 clNone);
      } else if (rect.Bottom <= FPlotRect.Bottom && rect.Bottom != FZeroY) {
        corps(rect);
      } else if (AValue.ValDouble < 0) {
        // A bar going below the scale is cut at the bottom in the same way and marked "-".
        rect.Bottom = FPlotRect.Bottom;
        corps(rect);
        const TSize taille = canvas.TextExtent(u"-");
        DrawText(milieu - taille.cx / 2, FPlotRect.Bottom + FMarkerGap - taille.cy, u"-", clNone,
                 clNone);
      } else {
        // A positive bar standing on the bottom of the plot ends one pixel past it, at FZeroY + 1;
        // that is not an overflow, so it gets no mark.
        corps(rect);
      }
    }
  } else if (PtInRect(GetClientRect(), AValue.ValRect.TopLeft()) &&
             AValue.ValRect.Right <= GetClientRect().Right &&
             AValue.ValRect.Bottom <= GetClientRect().Bottom) {
    // A dot is drawn only if it lies entirely within the window; there is no cut or mark as for
    // bars.
    DrawDot(AValue.ValRect, *serie);
  }
  if (OnValAfterDrawEvt) {
    // The handler's answer is not used here, since the value is already drawn.
    bool parDefaut = true;
    OnValAfterDrawEvt(this, canvas, &AValue, parDefaut);
  }
}

void TKzDrawGraphique::DrawDot(const TRect& ARect, const TSerie& ASerie) {
  TCanvas& canvas = *GetCanvasDessin();
  const int32_t largeur = EchelleDPI(ASerie.PenWidth);
  canvas.GetPen()->SetWidth(largeur);
  switch (ASerie.DotShape) {
    case dsSquare:
      canvas.Rectangle(ARect);
      break;
    case dsCircle:
      DessinerEllipse(ARect, false);
      break;
    case dsTriangle: {
      // With an even pen width the base starts one pixel further left.
      const int32_t gauche = largeur % 2 == 0 ? ARect.Left - 1 : ARect.Left;
      const TPoint points[] = {{gauche, ARect.Bottom},
                               {ARect.Left + ARect.Width() / 2, ARect.Top},
                               {ARect.Right, ARect.Bottom},
                               {gauche, ARect.Bottom}};
      DessinerPolygone(points, false);
      break;
    }
  }
  canvas.GetPen()->SetWidth(1);
}

void TKzDrawGraphique::DrawMeanMedianLines() {
  TCanvas& canvas = *GetCanvasDessin();
  for (const TSerie* serie : *FSeries) {
    for (const auto& [montrer, valeur] :
         {std::pair{serie->ShowMean, serie->Mean}, std::pair{serie->ShowMedian, serie->Median}}) {
      if (!montrer) continue;
      const int32_t y = ValueY(valeur);
      // The line runs past the plot into the room LayoutHorizontal kept, where its number is
      // written.
      const int32_t fin = FPlotRect.Right + static_cast<int32_t>(FOuterMargin * 1.5);
      TPen& stylo = *canvas.GetPen();
      stylo.SetWidth(1);
      stylo.SetStyle(psSolid);
      stylo.SetColor(serie->Color);
      MoveTo(FPlotLeft + 1, y);
      LineTo(fin, y);
      // A black line just under the coloured one keeps it readable over bars of the same colour.
      stylo.SetColor(clBlack);
      MoveTo(FPlotLeft + 1, y + 1);
      LineTo(fin, y + 1);
      // The number ends at the end of the line and sits above it.
      DrawAlignedText(fin, y, Format(ParametresRegionaux(), u"%.1f", {valeur}), 1, 0, serie->Color,
                      clNone);
    }
  }
}

void TKzDrawGraphique::DrawLegend() {
  if (!FDrawOptions->GetShowLegend()) return;
  TCanvas& canvas = *GetCanvasDessin();
  const int32_t h = FTextHeight;
  // Measured from the plot's edge as DrawGraph left it, so the legend stays next to the last
  // column.
  const int32_t x = FPlotRect.Right + FOuterMargin / 2;
  const int32_t droite = GetClientRect().Right;
  const bool repartition = FDrawOptions->GetDrawBarStyle() == TGraphDrawOptions::bsRepartition;
  int32_t y = FPlotRect.Top;
  for (int32_t i = 0; i < FSeries->Count(); ++i) {
    TSerie& serie = *(*FSeries)[i];
    // Without a mark the name keeps its indent, so the names stay aligned.
    if (!serie.NoLegendMark) {
      TPen& stylo = *canvas.GetPen();
      TBrush& pinceau = *canvas.GetBrush();
      if (serie.Kind == skDots) {
        stylo.SetColor(serie.Color);
        stylo.SetWidth(EchelleDPI(serie.PenWidth));
        stylo.SetStyle(psSolid);
        if (FDrawOptions->GetDrawDotLines()) {
          MoveTo(x, y + h / 2);
          LineTo(x + h, y + h / 2);
        }
      }
      pinceau.SetStyle(bsSolid);
      pinceau.SetColor(serie.Color);
      stylo.SetColor(AssombrirCouleur(serie.Color, 80));
      stylo.SetWidth(1);
      if (serie.Kind == skDots) {
        // The dot takes the middle third of the square: with a text height of 15, from 5 to 10.
        DrawDot({x + h / 3, y + h / 3, x + h - h / 3, y + h - h / 3}, serie);
      } else if (serie.Kind == skBackground || repartition) {
        canvas.Rectangle(x + h / 6, y + 1, x + h - h / 6, y + h - 1);
      } else {
        // Three small bars going down like steps: with a height of 15 they start at 0, 5 and 10.
        // They overlap by one pixel so that their borders merge.
        const int32_t tiers = h / 3;
        for (int32_t k = 0; k < 3; ++k) {
          const int32_t gauche = x + k * (tiers - 1);
          canvas.Rectangle(gauche, y + k * tiers, gauche + tiers, y + h);
        }
      }
    }
    // The row's area, mark included, goes on to the edge of the window.
    serie.LegendRect = {x, y, droite, y + h};
    DrawText(x + h + 1, y, serie.Name, FColors->GetGraphTxtColor(), clNone);
    y += h + 1;
    // Stops when the next row would pass the height allowed by LegendBottom, and a triangle
    // pointing down shows that series are left. With rows of 15 and a height of 40, two are drawn
    // and the height becomes 32.
    if (i + 1 < FSeries->Count() && y + h > FPlotRect.Top + FLegendSize.cy) {
      FLegendSize.cy = y - FPlotRect.Top;
      DessinerTriangle(canvas, droite - 2 * h, FPlotRect.Bottom - h, h, kDirectionBas, clBlack,
                       clWhite);
      break;
    }
  }
}
