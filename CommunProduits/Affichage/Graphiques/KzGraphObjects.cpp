/*
 * Builds and compares the values and series that charts draw, works out the scale of their
 * ordinate and paints their bars. AddValue and both series-level Assign methods go through Add,
 * whose notification stamps an identity on what arrives, so numbering depends on insertion order.
 * CalcGraduations takes its bounds from the caller and looks at the series just to learn whether
 * the data are whole. DrawValueBar reads ValRect, which must be filled in beforehand, and passes
 * it to DrawBarRect, which fills it plainly or hands it to FillGradientRect. The painting routines
 * change the canvas's pen and brush, so callers should set their own before drawing further.
 */
#include "CommunProduits/Affichage/Graphiques/KzGraphObjects.h"

#include <cmath>
#include <limits>

#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Base/Format.h"

// ValId and ValSerie are copied too, so a copy put into another series keeps its old identity:
// TSerie::Notify numbers only values that have neither. ValObject is copied as a pointer, so both
// values then refer to the same object.
void TGraphValue::Assign(const TGraphValue& AGraphValue) {
  ValId = AGraphValue.ValId;
  ValSerie = AGraphValue.ValSerie;
  ValSelected = AGraphValue.ValSelected;
  ValColor = AGraphValue.ValColor;
  ValTxtColor = AGraphValue.ValTxtColor;
  ValTxtBrushColor = AGraphValue.ValTxtBrushColor;
  ValName = AGraphValue.ValName;
  ValDouble = AGraphValue.ValDouble;
  ValBrushStyle = AGraphValue.ValBrushStyle;
  ValPenStyle = AGraphValue.ValPenStyle;
  ValPenWidth = AGraphValue.ValPenWidth;
  ValObject = AGraphValue.ValObject;
  ValTag = AGraphValue.ValTag;
  ValPieInfo = AGraphValue.ValPieInfo;
  ValHint = AGraphValue.ValHint;
  ValBrushAlpha = AGraphValue.ValBrushAlpha;
  VecCenterGraphCenterRect.Assign(AGraphValue.VecCenterGraphCenterRect);
}

void TGraphValue::AssignValuesVector(double AX, double AY) {
  VecCenterGraphCenterRect = TPoint2D(AX, AY);
}

TRect TGraphValue::ValRectMin(int ADpi) const {
  TRect resultat = ValRect;
  const int32_t hauteur = GetSystemMetricsForDpi(SM_CYDOUBLECLK, ADpi);
  if (resultat.Height() > hauteur) return resultat;
  // Ordinates grow downwards on screen, so lowering Top extends the bar upwards. Zero and NaN
  // count as positive: with a metric of 4, a flat bar at 100 becomes 96 to 100, while a negative
  // one becomes 100 to 104.
  if (ValDoubleNoNan() >= 0)
    resultat.Top -= hauteur;
  else
    resultat.Bottom += hauteur;
  return resultat;
}

double TGraphValue::ValDoubleNoNan() const { return std::isnan(ValDouble) ? 0 : ValDouble; }

String TGraphValue::ValDoubleToString() const {
  const double valeur = ValDoubleBackup != 0 && ValDouble != 0 ? ValDoubleBackup : ValDouble;
  if (std::isnan(valeur)) return {};
  // The choice is made on the exact number, not the rounded one: 12 gives no decimals, while 3.004
  // is a fraction and shows two zeros after the mark.
  return Format(ParametresRegionaux(), valeur == std::trunc(valeur) ? u"%.0f" : u"%.2f", {valeur});
}

int ComparerNomsAscii(StringView A, StringView B) {
  const auto majuscule = [](char16_t C) -> int {
    // Letters outside a to z keep their code, so an accented letter sorts after Z. Digits are
    // compared one by one, which puts "10" before "9".
    return C >= u'a' && C <= u'z' ? C - (u'a' - u'A') : C;
  };
  const size_t commun = std::min(A.size(), B.size());
  for (size_t i = 0; i < commun; ++i) {
    const int ecart = majuscule(A[i]) - majuscule(B[i]);
    if (ecart != 0) return ecart;
  }
  return A.size() < B.size() ? -1 : (A.size() > B.size() ? 1 : 0);
}

int TValueComparer::Compare(const TGraphValue& ALeft, const TGraphValue& ARight) const {
  const double a = ALeft.ValDoubleNoNan();
  const double b = ARight.ValDoubleNoNan();
  // The smaller magnitude sets the tolerance, with a floor of 1E-12 so that it does not vanish
  // near 0. Around 1E6 it is 1E-6, so two numbers 1E-7 apart tie and their names decide. NaN sorts
  // as 0.
  const double tolerance = std::max(std::min(std::abs(a), std::abs(b)) * 1E-12, 1E-12);
  if (std::abs(a - b) > tolerance) return a < b ? -1 : 1;
  return ComparerNomsAscii(ALeft.ValName, ARight.ValName);
}

TSerie::TSerie() : TObjectsSorted(true) {}

TSerie::TSerie(TComparateur AComparer, bool AOwnsValues)
    : TObjectsSorted(AOwnsValues, std::move(AComparer)) {}

// Defined here because the unique_ptr holding the pattern needs the full TBitmap type to delete
// it, and the header just declares that class.
TSerie::~TSerie() = default;

// The returned pointer is for further settings. An owning series frees the value when it is
// deleted or cleared; with a non-owning one that stays up to the caller, and the value keeps its
// ValId of -1.
TGraphValue* TSerie::AddValue(const String& AName, double AValue, TColor AColor,
                              TBrushStyle ABrushStyle) {
  auto valeur = std::make_unique<TGraphValue>();
  valeur->ValName = AName;
  valeur->ValDouble = AValue;
  valeur->ValColor = AColor;
  valeur->ValBrushStyle = ABrushStyle;
  TGraphValue* ajoutee = valeur.get();
  Add(valeur.release());
  return ajoutee;
}

TGraphValue* TSerie::AddValue(const String& AName, double AValue, TColor AColor) {
  return AddValue(AName, AValue, AColor, bsSolid);
}

// Takes the series' colour as it is now; changing Color later does not repaint values already
// added.
TGraphValue* TSerie::AddValue(const String& AName, double AValue) {
  return AddValue(AName, AValue, Color, bsSolid);
}

void TSerie::Assign(const TSerie& ASource) {
  SeriePos = ASource.SeriePos;
  Name = ASource.Name;
  HintTitle = ASource.HintTitle;
  Color = ASource.Color;
  Kind = ASource.Kind;
  DotShape = ASource.DotShape;
  FillArea = ASource.FillArea;
  PenWidth = ASource.PenWidth;
  ShowMean = ASource.ShowMean;
  ShowMedian = ASource.ShowMedian;
  Median = ASource.Median;
  Mean = ASource.Mean;
  SerieObject = ASource.SerieObject;
  SerieTag = ASource.SerieTag;
  NoLegendMark = ASource.NoLegendMark;
  if (HasPattern() && ASource.FPattern) FPattern->Assign(*ASource.FPattern);
  // ASource must be another series, since this would empty it before the copy. The copies follow
  // the source's current order, while this series keeps its own comparer, listener and ownership.
  Clear();
  for (const TGraphValue* source : ASource) {
    auto copie = std::make_unique<TGraphValue>();
    copie->Assign(*source);
    Add(copie.release());
  }
}

// Creates an empty bitmap on first use, so HasPattern stays false until the caller gives it a
// size. The series keeps ownership.
TBitmap* TSerie::GetPattern() {
  if (!FPattern) FPattern = std::make_unique<TBitmap>();
  return FPattern.get();
}

bool TSerie::HasPattern() const {
  return FPattern && FPattern->GetWidth() > 0 && FPattern->GetHeight() > 0;
}

void TSerie::Notify(TGraphValue* AValue, TCollectionNotification AAction) {
  // Only an owning series numbers what it receives: the views over another series' values keep
  // their numbers.
  if (AAction == cnAdded && OwnsObjects() && AValue->ValId == -1 && AValue->ValSerie == nullptr) {
    // At cnAdded the value is already in the list, so Count() - 1 is its index. The number is a
    // rank of arrival: sorting or deleting afterwards does not update it.
    AValue->ValId = Count() - 1;
    AValue->ValSerie = this;
  }
  // The base call drops the sorted flag before the listener runs, so a listener sees the list as
  // unsorted.
  TObjectsSorted::Notify(AValue, AAction);
  if (OnValueNotify) OnValueNotify(AValue, AAction);
}

void TSeries::Assign(const TSeries& ASource) {
  Clear();
  for (const TSerie* source : ASource) {
    // The copies are owning series without a comparer, whatever the sources had, so sorting one
    // orders its values by address.
    auto copie = std::make_unique<TSerie>();
    copie->Assign(*source);
    Add(copie.release());
  }
}

void TSeries::Notify(TSerie* ASerie, TCollectionNotification AAction) {
  // Unlike values, series are renumbered by whichever list receives them, owning or not. This also
  // replaces the SeriePos that TSerie::Assign has just copied.
  if (AAction == cnAdded) ASerie->SeriePos = Count() - 1;
  TObjectsSorted::Notify(ASerie, AAction);
}

namespace {

constexpr double kDiviseurs[] = {1, 2, 4, 5};
// Beyond this many lines a scale means nothing on a screen: such a step is not representable.
constexpr double kGraduationsMax = 100000;

// NaN values are skipped, so series with no values at all count as whole.
bool DonneesEntieres(const TSeries& ASeries) {
  for (const TSerie* serie : ASeries)
    for (const TGraphValue* valeur : *serie)
      if (!std::isnan(valeur->ValDouble) && valeur->ValDouble != std::trunc(valeur->ValDouble))
        return false;
  return true;
}

// The number of lines of a step, false when the step has no meaning for the range.
bool NombreLignes(double AEtendue, double APas, double& ANombre) {
  if (APas == 0 || !std::isfinite(APas)) return false;
  const double lignes = AEtendue / APas;
  if (!std::isfinite(lignes) || lignes >= kGraduationsMax) return false;
  // Both ends count: a range of 100 with a step of 25 gives 5 lines.
  ANombre = std::floor(lignes) + 1;
  return true;
}

uint8_t Canal(int32_t AValeur) { return static_cast<uint8_t>(std::clamp(AValeur, 0, 255)); }

struct TCanaux {
  int32_t R, V, B;
  static TCanaux De(TColor ACouleur) {
    const TColor rgb = ColorToRGB(ACouleur);
    return {static_cast<int32_t>(rgb & 0xFF), static_cast<int32_t>((rgb >> 8) & 0xFF),
            static_cast<int32_t>((rgb >> 16) & 0xFF)};
  }
  TColor Couleur() const {
    // Channels are clamped here, so callers may subtract freely and pass negative ones. Red
    // occupies the low byte, as in De.
    return static_cast<TColor>(Canal(R) | (Canal(V) << 8) | (Canal(B) << 16));
  }
};

}  // namespace

// Each failure returns before the bounds are touched, so AMin and AMax change only on success.
// APasEssayes is appended to, not cleared.
bool CalcGraduations(const TSeries& ASeries, double& AMin, double& AMax,
                     std::vector<double>& AGraduations, int32_t ANbMin, bool AAutoOrds,
                     std::vector<double>* APasEssayes) {
  AGraduations.clear();
  if (std::isnan(AMin) || std::isnan(AMax) || AMin >= AMax) return false;
  const bool entieres = DonneesEntieres(ASeries);
  const double etendue = AMax - AMin;
  if (!std::isfinite(etendue)) return false;
  // Rounding the logarithm takes the nearest power of ten, which may be above or below the range:
  // 40 starts from 100, 30 from 10.
  double base = std::pow(10.0, std::round(std::log10(etendue)));
  double pas = base;
  double n = 0;
  if (!NombreLignes(etendue, pas, n)) return false;
  int32_t k = 0;
  const auto testA = [&] {
    if (AAutoOrds) return true;
    const double premier = std::floor(AMin / pas);
    const double bas = premier * pas;
    const double haut = (n + premier - 1) * pas;
    // After a pass k already designates the next divisor, so the tolerance is the next finer step.
    // A fixed bound exactly that far from an end line rejects the current step: with AMin 20 and a
    // step of 25, the line at 0 is 20 away, so 20 is tried next.
    const double tolerance = k == 4 ? base / 10 : base / kDiviseurs[k];
    return AMin != bas + tolerance && AMin != bas - tolerance && AMax != haut + tolerance &&
           AMax != haut - tolerance;
  };
  const auto testB = [&] {
    if (!entieres || pas == std::trunc(pas)) return true;
    if (pas > 1) return false;
    // Whole data never get a step below 1, even if that leaves fewer than ANbMin lines: a range of
    // 3 with 5 lines wanted reaches 0.5, then falls back to 1 and 4 lines. A fractional step above
    // 1, such as 2.5, is refused instead and the search goes on.
    pas = 1;
    n = std::floor(etendue) + 1;
    return true;
  };
  // testB must stay last, because it may replace pas and n and thereby end the search. For a range
  // of 100 and 5 lines, the steps 100, 50 and 25 give 2, 3 and 5 lines, and 25 is kept. After the
  // fourth divisor the base drops to a tenth. The search ends in any case, since shrinking steps
  // finally exceed the limit in NombreLignes.
  while (n < ANbMin || !testA() || !testB()) {
    if (k == 4) {
      base /= 10;
      k = 0;
    }
    pas = base / kDiviseurs[k];
    if (APasEssayes) APasEssayes->push_back(pas);
    if (!NombreLignes(etendue, pas, n)) return false;
    ++k;
  }
  // Whole-step multiples of bounds this far from 0 are not representable either.
  double premier = std::nearbyint(AMin / pas);
  if (!std::isfinite(premier) || std::abs(premier) >= 1E15) return false;
  if (AAutoOrds) {
    const double bas = premier * pas;
    // Rounding to the nearest step may land under AMin, which is then lowered to that line: 7 with
    // a step of 25 becomes 0.
    if (AMin > bas) AMin = bas;
    double haut = (n + premier - 1) * pas;
    if (haut > AMax) AMax = haut;
    // When rounding went up, a gap of up to a fifth of a step is left without a line. With a step
    // of 25, a minimum of 22 stays as it is under the line at 25, but 18 gets an extra line at 0.
    if (bas - pas / 5 > AMin) {
      premier -= 1;
      n += 1;
      AMin = premier * pas;
    }
    haut = (n + premier - 1) * pas;
    // The first line rounded down may leave more than one step above the top: as many lines as
    // it takes, so that the scale never ends under the data.
    if (AMax > haut + pas / 5) {
      while (AMax > haut) {
        n += 1;
        haut = (n + premier - 1) * pas;
      }
      AMax = haut;
    }
  }
  // j is a whole number held in a double; the 1E15 limit above keeps its increments exact.
  // Multiplying each time avoids the drift of repeated additions, and lines that come out as the
  // same double are kept once.
  for (double j = premier; j <= premier + n - 1; ++j) {
    const double graduation = j * pas;
    if (std::find(AGraduations.begin(), AGraduations.end(), graduation) == AGraduations.end())
      AGraduations.push_back(graduation);
  }
  return true;
}

void DrawValueBar(TCanvas& ACanvas, const TGraphValue& AValue, int32_t AInset, bool AGradient,
                  bool AVertical, bool ADarkFrame) {
  DrawBarRect(ACanvas, AValue.ValRect, AValue.ValColor, AInset, 0, AGradient, AVertical,
              ADarkFrame);
}

void DrawBarRect(TCanvas& ACanvas, TRect ARect, TColor AColor, int32_t AInsetH, int32_t AInsetV,
                 bool AGradient, bool AVertical, bool ADarkFrame) {
  // An inset that would use up the whole width is ignored, not reduced: on a width of 10, an inset
  // of 4 leaves 2, but 5 leaves the full 10.
  if (AInsetH > 0 && 2 * AInsetH < ARect.Width()) {
    ARect.Left += AInsetH;
    ARect.Right -= AInsetH;
  }
  if (AInsetV > 0 && 2 * AInsetV < ARect.Height()) {
    ARect.Top += AInsetV;
    ARect.Bottom -= AInsetV;
  }
  if (AGradient) {
    FillGradientRect(ACanvas, ARect, AColor, AVertical, ADarkFrame);
    return;
  }
  ACanvas.GetBrush()->SetColor(AColor);
  if (ADarkFrame) {
    ACanvas.GetPen()->SetColor(AssombrirCouleur(AColor, 120));
    ACanvas.Rectangle(ARect);
  } else {
    ACanvas.FillRect(ARect);
  }
}

void FillGradientRect(TCanvas& ACanvas, const TRect& ARect, TColor AColor, bool AVertical,
                      bool ADarkFrame) {
  if (ARect.Width() <= 0 || ARect.Height() <= 0) return;
  uint8_t rouge = 0, vert = 0, bleu = 0;
  const bool grise = EstCouleurGrise(AColor, rouge, vert, bleu);
  TCanaux debut{}, fin{};
  TColor cadre = clNone;
  // Greys are darkened channel by channel, because the saturation floor used for other colours
  // would tint them. Starting at 50 or more keeps the end shade from going negative: 100 runs to
  // 50, and the frame's -20 is clamped to 0.
  if (grise) {
    debut = {std::max<int32_t>(rouge, 50), std::max<int32_t>(vert, 50),
             std::max<int32_t>(bleu, 50)};
    fin = {debut.R - 50, debut.V - 50, debut.B - 50};
    cadre = TCanaux{fin.R - 70, fin.V - 70, fin.B - 70}.Couleur();
  } else {
    TypeCouleurHLS hls = CouleurRGBVersHLS(AColor);
    hls.Luminosite = static_cast<uint16_t>(std::clamp(hls.Luminosite + 20, 80, 200));
    hls.Saturation = static_cast<uint16_t>(std::clamp(hls.Saturation + 20, 80, 200));
    debut = TCanaux::De(CouleurHLSVersRGB(hls));
    TypeCouleurHLS sombre = hls;
    sombre.Luminosite = static_cast<uint16_t>(std::max(hls.Luminosite - 50, 0));
    fin = TCanaux::De(CouleurHLSVersRGB(sombre));
    // The frame's luminosity lies between the two ends of the ramp here, whereas a grey's frame is
    // darker than both.
    sombre.Luminosite = static_cast<uint16_t>(std::max(hls.Luminosite - 30, 0));
    cadre = CouleurHLSVersRGB(sombre);
  }
  const int32_t lignes = AVertical ? ARect.Height() : ARect.Width();
  TPen& stylo = *ACanvas.GetPen();
  const int32_t largeurStylo = stylo.GetWidth();
  stylo.SetWidth(1);
  stylo.SetStyle(psSolid);
  for (int32_t i = 0; i < lignes; ++i) {
    const auto melange = [&](int32_t ADebut, int32_t AFin) {
      // The end shade is approached but not reached: from 100 to 50 over 10 lines, the last one is
      // 55.
      return ADebut + (AFin - ADebut) * i / lignes;
    };
    stylo.SetColor(
        TCanaux{melange(debut.R, fin.R), melange(debut.V, fin.V), melange(debut.B, fin.B)}
            .Couleur());
    if (AVertical) {
      ACanvas.MoveTo(ARect.Left, ARect.Top + i);
      ACanvas.LineTo(ARect.Right, ARect.Top + i);
    } else {
      ACanvas.MoveTo(ARect.Left + i, ARect.Top);
      ACanvas.LineTo(ARect.Left + i, ARect.Bottom);
    }
  }
  if (ADarkFrame) {
    TBrush& pinceau = *ACanvas.GetBrush();
    const TBrushStyle style = pinceau.GetStyle();
    // A clear brush lets Rectangle draw the outline without covering the ramp.
    pinceau.SetStyle(bsClear);
    stylo.SetColor(cadre);
    ACanvas.Rectangle(ARect);
    pinceau.SetStyle(style);
  }
  // Only the pen's width is put back; its colour and solid style stay as set here.
  stylo.SetWidth(largeurStylo);
}
