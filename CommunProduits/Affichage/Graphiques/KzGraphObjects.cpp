#include "CommunProduits/Affichage/Graphiques/KzGraphObjects.h"

#include <cmath>

#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Base/Format.h"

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
  return Format(ParametresRegionaux(), valeur == std::trunc(valeur) ? u"%.0f" : u"%.2f",
                {valeur});
}

int ComparerNomsAscii(StringView A, StringView B) {
  const auto majuscule = [](char16_t C) -> int {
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
  const double tolerance = std::max(std::min(std::abs(a), std::abs(b)) * 1E-12, 1E-12);
  if (std::abs(a - b) > tolerance) return a < b ? -1 : 1;
  return ComparerNomsAscii(ALeft.ValName, ARight.ValName);
}

TSerie::TSerie() : TObjectsSorted(true) {}

TSerie::TSerie(TComparateur AComparer, bool AOwnsValues)
    : TObjectsSorted(AOwnsValues, std::move(AComparer)) {}

TSerie::~TSerie() = default;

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
  Clear();
  for (const TGraphValue* source : ASource) {
    auto copie = std::make_unique<TGraphValue>();
    copie->Assign(*source);
    Add(copie.release());
  }
}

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
    AValue->ValId = Count() - 1;
    AValue->ValSerie = this;
  }
  TObjectsSorted::Notify(AValue, AAction);
  if (OnValueNotify) OnValueNotify(AValue, AAction);
}

void TSeries::Assign(const TSeries& ASource) {
  Clear();
  for (const TSerie* source : ASource) {
    auto copie = std::make_unique<TSerie>();
    copie->Assign(*source);
    Add(copie.release());
  }
}

void TSeries::Notify(TSerie* ASerie, TCollectionNotification AAction) {
  if (AAction == cnAdded) ASerie->SeriePos = Count() - 1;
  TObjectsSorted::Notify(ASerie, AAction);
}
