#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Affichage/Noyau/Couleurs.h"
#include "CommunProduits/Affichage/Plateforme/AlignementTexte.h"
#include "CommunProduits/Affichage/Plateforme/ObjetsGraphiques.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/Geometrie.h"
#include "CommunProduits/Base/String.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Objets/Nombres/Geometrie2D.h"

// The data every chart draws: values, sorted series of values and lists of series. The charts
// write back into them the geometry of what they drew, so that hit tests and hints read the very
// objects that were painted. Main thread.

class TBitmap;
class TCanvas;
class TKzPngImage;
class TObject;

// What a list tells of a change, before and after each addition, extraction and deletion.
enum TCollectionNotification : uint8_t {
  cnAdding,
  cnAdded,
  cnExtracting,
  cnExtracted,
  cnDeleting,
  cnRemoved
};

// Orders two objects: below 0 when ALeft comes first, 0 when they tie.
template <class T>
class TComparateurObjets {
 public:
  virtual ~TComparateurObjets() = default;
  virtual int Compare(const T& ALeft, const T& ARight) const = 0;
};

// An ordered list of objects, owning them or not, that remembers whether it is in its comparer's
// order: any change forgets it, and Sort does nothing while it holds. Without a comparer, objects
// order by address.
template <class T>
class TObjectsSorted {
 public:
  using TComparateur = std::shared_ptr<const TComparateurObjets<T>>;

  explicit TObjectsSorted(bool AOwnsObjects = true, TComparateur AComparer = nullptr)
      : FOwnsObjects(AOwnsObjects), FComparer(std::move(AComparer)) {}
  // Freeing the list tells no listener.
  virtual ~TObjectsSorted() { ViderSansNotifier(); }
  TObjectsSorted(const TObjectsSorted&) = delete;
  TObjectsSorted& operator=(const TObjectsSorted&) = delete;

  int32_t Add(T* AItem) {
    Notify(AItem, cnAdding);
    FItems.push_back(AItem);
    Notify(AItem, cnAdded);
    return Count() - 1;
  }
  void Delete(int32_t AIndex) {
    T* item = Items(AIndex);
    Notify(item, cnDeleting);
    FItems.erase(FItems.begin() + AIndex);
    // Freed after its notification, so that listeners are told of a live object.
    Notify(item, cnRemoved);
    if (FOwnsObjects) delete item;
  }
  // Takes the object out without freeing it; null when it is not in the list.
  T* Extract(T* AItem) {
    const int32_t position = IndexOf(AItem);
    if (position < 0) return nullptr;
    Notify(AItem, cnExtracting);
    FItems.erase(FItems.begin() + position);
    Notify(AItem, cnExtracted);
    return AItem;
  }
  void Clear() {
    while (!FItems.empty()) Delete(Count() - 1);
  }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  T* Items(int32_t AIndex) const {
    if (AIndex < 0 || AIndex >= Count())
      throw EListError(Format(u"Index de liste hors limites (%d)", {AIndex}));
    return FItems[static_cast<size_t>(AIndex)];
  }
  T* operator[](int32_t AIndex) const { return Items(AIndex); }
  int32_t IndexOf(const T* AItem) const {
    for (size_t i = 0; i < FItems.size(); ++i)
      if (FItems[i] == AItem) return static_cast<int32_t>(i);
    return -1;
  }
  T* Last() const { return Items(Count() - 1); }
  void Reverse() {
    std::reverse(FItems.begin(), FItems.end());
    FSorted = false;
  }
  bool OwnsObjects() const { return FOwnsObjects; }
  bool Sorted() const { return FSorted; }
  void Sort() {
    if (FSorted) return;
    std::vector<T*> tampon(FItems.size());
    TrierFusion(0, FItems.size(), tampon);
    FSorted = true;
  }

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 protected:
  virtual void Notify(T* /*AItem*/, TCollectionNotification /*AAction*/) { FSorted = false; }

 private:
  void ViderSansNotifier() {
    if (FOwnsObjects)
      for (T* item : FItems) delete item;
    FItems.clear();
  }
  // A merge never reads past its halves, whatever the comparer answers: a comparer with a
  // tolerance is not transitive, and the standard sorts assume it is.
  void TrierFusion(size_t ADebut, size_t AFin, std::vector<T*>& ATampon) {
    if (AFin - ADebut < 2) return;
    const size_t milieu = ADebut + (AFin - ADebut) / 2;
    TrierFusion(ADebut, milieu, ATampon);
    TrierFusion(milieu, AFin, ATampon);
    std::merge(FItems.begin() + ADebut, FItems.begin() + milieu, FItems.begin() + milieu,
               FItems.begin() + AFin, ATampon.begin() + ADebut,
               [this](const T* A, const T* B) { return ComparerObjets(A, B) < 0; });
    std::copy(ATampon.begin() + ADebut, ATampon.begin() + AFin, FItems.begin() + ADebut);
  }
  int ComparerObjets(const T* ALeft, const T* ARight) const {
    if (FComparer) return FComparer->Compare(*ALeft, *ARight);
    return ALeft < ARight ? -1 : (ARight < ALeft ? 1 : 0);
  }

  std::vector<T*> FItems;
  bool FOwnsObjects;
  TComparateur FComparer;
  bool FSorted = false;
};

class TSerie;

class TGraphValue {
 public:
  // Horizontal extent of the value's column in the bar chart.
  struct TDomain {
    int32_t X1 = 0;
    int32_t X2 = 0;
  };
  // The pie's geometry of the value.
  struct TPieValueRec {
    bool ValGrouped = false;
    TRect ValLgdRect;
    TPoint ValM1;
    TPoint ValM2;
    float ValStartAngle = 0;
    float ValSweepAngle = 0;
    float ValMedianAngle = 0;
    TPoint ValANG1;
    TPoint ValANG2;
  };

  TGraphValue() = default;
  TGraphValue(const TGraphValue&) = delete;
  TGraphValue& operator=(const TGraphValue&) = delete;

  // Copies what describes the value and its pie geometry, not the bar geometry, the label's
  // rectangle, the share or the second number.
  void Assign(const TGraphValue& AGraphValue);
  void AssignValuesVector(double AX, double AY);
  // ValRect, grown by the double-click height at ADpi away from the zero line when it is not
  // taller than that, so that a flat bar stays within reach of the mouse.
  TRect ValRectMin(int ADpi = 96) const;
  double ValDoubleNoNan() const;
  // ValDoubleBackup when both numbers are non-zero, else ValDouble; "" for no value, two
  // decimals with the locale's mark for a fraction, none for a whole number.
  String ValDoubleToString() const;

  int32_t Id() const { return ValId; }
  TSerie* Serie() const { return ValSerie; }
  const TPoint2D& VecCenter() const { return VecCenterGraphCenterRect; }

  int32_t ValId = -1;
  TSerie* ValSerie = nullptr;
  TPoint2D VecCenterGraphCenterRect;
  TDomain ValDomain;
  TPieValueRec ValPieInfo;
  bool ValSelected = false;
  TColor ValColor = clNone;
  TColor ValTxtColor = clNone;
  TColor ValTxtBrushColor = clNone;
  String ValName;
  String ValHint;
  TAlignment ValTxtHAlign = taLeftJustify;
  TypeInfoChar ValInfoChar;
  TKzPngImage* ValGraphic = nullptr;
  TAlignment ValPicHAlign = taLeftJustify;
  bool ValAvecSuperposition = false;
  double ValDouble = 0;
  double ValDoubleBackup = 0;
  uint8_t ValBrushAlpha = 0;
  TBrushStyle ValBrushStyle = bsSolid;
  TPenStyle ValPenStyle = psSolid;
  int32_t ValPenWidth = 0;
  double ValPerCent = 0;
  TRect ValRect;
  TObject* ValObject = nullptr;
  int32_t ValTag = 0;
};

// Code unit by code unit with only a to z folded to upper case: the first difference decides, else
// the shorter text comes first. The charts' order of names, accents apart.
int ComparerNomsAscii(StringView A, StringView B);

// Numbers first, within a relative tolerance, then names by ComparerNomsAscii.
class TValueComparer final : public TComparateurObjets<TGraphValue> {
 public:
  int Compare(const TGraphValue& ALeft, const TGraphValue& ARight) const override;
};

enum TSerieKind : uint8_t { skDots, skBars, skBackground };
enum TDotShape : uint8_t { dsSquare, dsCircle, dsTriangle };

using TValueNotifyEvent = TDelegue<void(TGraphValue* AValue, TCollectionNotification AAction)>;

class TSerie : public TObjectsSorted<TGraphValue> {
 public:
  TSerie();
  // A null comparer orders the values by address.
  TSerie(TComparateur AComparer, bool AOwnsValues);
  ~TSerie() override;

  TGraphValue* AddValue(const String& AName, double AValue, TColor AColor, TBrushStyle ABrushStyle);
  TGraphValue* AddValue(const String& AName, double AValue, TColor AColor);
  TGraphValue* AddValue(const String& AName, double AValue);
  // Copies the settings and a copy of each value, which still names its source series.
  void Assign(const TSerie& ASource);
  TBitmap* GetPattern();
  bool HasPattern() const;

  int32_t SeriePos = 0;
  TValueNotifyEvent OnValueNotify;
  String Name;
  String HintTitle;
  TColor Color = 0;
  double Median = 0;
  double Mean = 0;
  int32_t PenWidth = 0;
  TSerieKind Kind = skDots;
  TDotShape DotShape = dsSquare;
  bool FillArea = false;
  TRect LegendRect;
  bool ShowMean = false;
  bool ShowMedian = false;
  void* SerieObject = nullptr;
  int32_t SerieTag = 0;
  bool NoLegendMark = false;

 protected:
  void Notify(TGraphValue* AValue, TCollectionNotification AAction) override;

 private:
  std::unique_ptr<TBitmap> FPattern;
};

class TSeries : public TObjectsSorted<TSerie> {
 public:
  explicit TSeries(bool AOwnsSeries) : TObjectsSorted(AOwnsSeries) {}

  void Assign(const TSeries& ASource);

 protected:
  void Notify(TSerie* ASerie, TCollectionNotification AAction) override;
};

// The ordinate's graduations over the values of ASeries between AMin and AMax: a step of 1, 2, 2.5
// or 5 times a power of ten giving at least ANbMin lines (never below 1 for whole data), the
// bounds widened to whole steps when AAutoOrds. False, with no graduation, for an empty range, a
// NaN bound or a step that cannot be represented. APasEssayes, when given, receives each step
// tried.
bool CalcGraduations(const TSeries& ASeries, double& AMin, double& AMax,
                     std::vector<double>& AGraduations, int32_t ANbMin, bool AAutoOrds,
                     std::vector<double>* APasEssayes = nullptr);

// The bar of AValue in ARect in its own colour (not the selection's), inset by AInset on each side.
void DrawValueBar(TCanvas& ACanvas, const TGraphValue& AValue, int32_t AInset, bool AGradient,
                  bool AVertical, bool ADarkFrame);
// ARect shrunk by each inset that leaves it a width (height), then a colour ramp, a framed or a
// plain fill.
void DrawBarRect(TCanvas& ACanvas, TRect ARect, TColor AColor, int32_t AInsetH, int32_t AInsetV,
                 bool AGradient, bool AVertical, bool ADarkFrame);
// One-pixel lines from a lighter to a darker shade of AColor, rows when AVertical, else columns.
void FillGradientRect(TCanvas& ACanvas, const TRect& ARect, TColor AColor, bool AVertical,
                      bool ADarkFrame);
