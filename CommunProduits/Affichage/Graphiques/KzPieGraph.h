#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "CommunProduits/Affichage/Controles/DoubleTampon.h"
#include "CommunProduits/Affichage/Graphiques/KzGraphObjects.h"

class TKzPieLegend;
struct THintInfo;

// One serie of chart values as a pie ("Mode camembert") or a donut ("Mode beignet"): shares, small
// shares grouped into "Autres", slices, labels placed apart with their leader lines, the value
// under the mouse exploded, a selection, hit tests and hints. It writes its geometry back into the
// values (angles, label rectangles) and feeds its legend. Main thread.
class TKzPieGraph : public TKzDoubleBufferedCtrl {
 public:
  KZ_CLASSE(TKzPieGraph, TKzDoubleBufferedCtrl)
  // The way the values follow each other on the screen.
  enum class TOrientation : uint8_t { CounterClockWise, ClockWise };
  // Horizontal labels, or labels along the slice's median.
  enum TTextStyle : uint8_t { tsNormal, tsAngular };
  using TValueClickEvent =
      std::function<void(TKzPieGraph* ASender, TGraphValue* AValue, int32_t AX, int32_t AY)>;
  // AShow false cancels the hint.
  using TValueHintEvent =
      std::function<void(TKzPieGraph* ASender, TGraphValue* AValue, bool& AShow, String& AHint)>;
  using TValueDrawTxtEvent =
      std::function<void(TKzPieGraph* ASender, TGraphValue* AValue, String& AText)>;
  // False: nothing is written in the donut's centre.
  using TValueDonutEvent = std::function<bool(TKzPieGraph* ASender, TGraphValue* AValue,
                                              String& AValText, String& AValDesc)>;

  TKzPieGraph(TCleComposant ACle, TComponent* AOwner);

  TSerie& GetSerie() { return *FSerie; }
  // The "Autres" slice, rebuilt at each drawing.
  TGraphValue& GetOthersValue() { return *FOthersValue; }
  double GetTotal() const { return FTotal; }
  // Total of the serie; the shares only when it is not 0.
  void ComputeTotal();
  // Copies the look, the settings and the values of another chart.
  void Assign(TKzPieGraph& ASource);

  TKzPieLegend* GetLegend() const { return FLegend; }
  void SetLegend(TKzPieLegend* ALegend);
  // Also true when neither names nor percentages are drawn.
  bool GetDonutMode() const;
  // False turns labels, lines and values back on.
  void SetDonutMode(bool AValeur);
  TOrientation GetOrientation() const { return FOrientation; }
  void SetOrientation(TOrientation AValeur);
  bool GetDrawLabels() const { return FDrawLabels; }
  void SetDrawLabels(bool AValeur);
  bool GetDrawLines() const { return FDrawLines; }
  void SetDrawLines(bool AValeur);
  bool GetDrawValues() const { return FDrawValues; }
  void SetDrawValues(bool AValeur);
  // Labels in black with a white outline.
  bool GetContrastedText() const { return FContrastedText; }
  void SetContrastedText(bool AValeur);
  TTextStyle GetTextStyle() const { return FTextStyle; }
  void SetTextStyle(TTextStyle AValeur);
  // A label's anchor beyond the rim, in per cent of the radius (0 to 100).
  int32_t GetValuesSpacePerCent() const { return FValuesSpacePerCent; }
  void SetValuesSpacePerCent(int32_t AValeur);
  // Shares in per cent below this go into "Autres".
  double GetRegroupAngleLessThan() const { return FRegroupAngleLessThan; }
  void SetRegroupAngleLessThan(double AValeur);
  // Degrees, 0 at three o'clock; clamped to -360..360, a negative angle read plus 360.
  double GetStartAtAngle() const { return FStartAtAngle; }
  void SetStartAtAngle(double AValeur);
  int32_t GetTitleFontSize() const { return FTitleFontSize; }
  void SetTitleFontSize(int32_t AValeur);
  int32_t GetTitleLineCount() const { return FTitleLineCount; }
  void SetTitleLineCount(int32_t AValeur);

  // clNone: the background colour.
  TColor LinesColor = 0x808080;
  TColor OthersColor = 0x767679;
  TColor SelectedColor = 0xE47501;
  TColor TitleColor;
  TColor TitleTextColor;

  TValueClickEvent OnValueClick;
  TValueClickEvent OnValueDblClick;
  TValueHintEvent OnValueHint;
  // Also changes the legend's names.
  TValueDrawTxtEvent OnValueDrawTxtEvent;
  // The legend's value column.
  TValueDrawTxtEvent OnFormatColValEvent;
  TValueDonutEvent OnValueDonut;

  // The value whose slice or label holds the point; null when none ("Autres" never).
  TGraphValue* GetValueAt(int32_t AX, int32_t AY) const;
  // The value whose slice covers a screen angle in degrees (y down).
  TGraphValue* GetValueAtAngle(double AAngle) const;
  TGraphValue* GetHoverValue() const { return FHoverValue; }
  void SetHoverValue(TGraphValue* AValue);
  TGraphValue* GetSelectedValue() const { return FSelectedValue; }
  // A value outside the serie only clears SelectedValue; ANotify calls OnValueClick.
  void SelectValue(TGraphValue* AValue, bool ANotify);
  void ClearSelection();
  void SelectNextValue();
  void SelectPreviousValue();
  // The label: name, share or both, then OnValueDrawTxtEvent.
  String GetValueText(TGraphValue* AValue);
  // "Name\r\nvalue/total (share%)", then OnValueHint; empty when cancelled.
  String GetHintText(TGraphValue* AValue);
  // Brush and pen of a slice (also the legend's boxes).
  void SetSliceColors(TCanvas& ACanvas, const TGraphValue& AValue) const;

  // The layout of the last drawing.
  int32_t GetTitleHeight() const { return FTitleHeight; }
  int32_t GetRadius() const { return FRadius; }
  TPoint GetCenter() const { return FCenter; }
  TRect GetPieRect() const { return FPieRect; }
  TRect GetHoleRect() const { return FHoleRect; }
  TRect GetPieIconRect() const { return FPieIconRect; }
  TRect GetDonutIconRect() const { return FDonutIconRect; }

 protected:
  ~TKzPieGraph() override;
  void Dessiner(int32_t AWidth, int32_t AHeight) override;
  void WndProc(TMessage& AMessage) override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;

 private:
  void Disposer();
  void Regrouper();
  void DessinerSecteurs();
  void DessinerSecteur(TGraphValue& AValue, double AValeur);
  void DessinerEtiquette(TGraphValue& AValue);
  void DessinerEtiquetteAngulaire(TGraphValue& AValue, StringView ATexte);
  void DessinerTexteEtiquette(int32_t AX, int32_t AY, StringView ATexte, bool ASelection);
  void ChercherPlaceEtiquette(TGraphValue& AValue, bool ACote);
  void DessinerTitre();
  void DessinerSurbrillance();
  void DessinerCentreBeignet(TGraphValue& AValue);
  void DessinerIconesModes();
  // The point at amount AMontant of the values and radius factor AFacteur.
  TPoint PointA(double AMontant, double AFacteur) const;
  double AngleA(double AMontant) const;
  void SurRelachement(int32_t AX, int32_t AY);
  void SurMolette(int16_t ADelta, TPoint AEcran);
  void SurIndication(THintInfo& AInfo);
  // Every change of the serie: the total again, and no pointer left on a value that goes.
  void SurNotificationValeur(TGraphValue* AValue, TCollectionNotification AAction);

  std::unique_ptr<TSerie> FSerie;
  std::unique_ptr<TGraphValue> FOthersValue;
  TKzPieLegend* FLegend = nullptr;
  double FTotal = 0;
  bool FDonutModeFlag = false;
  TOrientation FOrientation = TOrientation::CounterClockWise;
  bool FDrawLabels = true;
  bool FDrawLines = true;
  bool FDrawValues = true;
  bool FContrastedText = false;
  TTextStyle FTextStyle = tsNormal;
  int32_t FValuesSpacePerCent = 10;
  double FRegroupAngleLessThan = 0;
  double FStartAtAngle = 0;
  int32_t FTitleFontSize = 8;
  int32_t FTitleLineCount = 1;
  int32_t FTitleHeight = 0;
  int32_t FTitleArea = 0;
  int32_t FTitleBoxWidth = 0;
  int32_t FDiameter = 0;
  int32_t FRadius = 0;
  TPoint FCenter;
  TRect FPieRect;
  TRect FHoleRect;
  TRect FPieIconRect;
  TRect FDonutIconRect;
  TGraphValue* FHoverValue = nullptr;
  TGraphValue* FSelectedValue = nullptr;
  TPoint FClickPoint;
  TPoint FPointDernierClic;
  int64_t FLastClickTick = 0;
};

// The legend of a pie chart: a row per value (box, name, value, share), the "Total" row, the
// values grouped into "Autres" and the null values. It has no data of its own: it reads its
// chart, and sizes itself to its content unless AutoSize is off. Hovering a row explodes its
// slice. Main thread.
class TKzPieLegend : public TKzDoubleBufferedCtrl {
 public:
  KZ_CLASSE(TKzPieLegend, TKzDoubleBufferedCtrl)
  using TColumns = uint8_t;
  static constexpr TColumns colVal = 1;
  static constexpr TColumns colPercent = 2;
  // The sides of the content that get a line.
  using TEdges = uint8_t;
  static constexpr TEdges beLeft = 1;
  static constexpr TEdges beTop = 2;
  static constexpr TEdges beRight = 4;
  static constexpr TEdges beBottom = 8;

  TKzPieLegend(TCleComposant ACle, TComponent* AOwner);

  bool AutoSize = true;
  bool DrawNullValues = true;
  // Null values stay among the others instead of their own section.
  bool KeepNullValuesPosition = false;
  TEdges GetEdges() const { return FEdges; }
  void SetEdges(TEdges AValeur);
  TColor GetEdgeClr() const { return FEdgeClr; }
  void SetEdgeClr(TColor AValeur);
  TColumns GetColumns() const { return FColumns; }
  void SetColumns(TColumns AValeur);
  const String& GetNullValuesLegend() const { return FNullValuesLegend; }
  void SetNullValuesLegend(StringView AValeur) { FNullValuesLegend = String(AValeur); }
  // The content's extent, from the last measuring pass.
  TSize GetSizes() const { return FSizes; }
  TKzPieGraph* GetGraph() const { return FGraph; }
  bool GetMeasuring() const { return FMeasuring; }
  void Assign(TKzPieLegend& ASource);

  // The value whose row holds the point; null without a chart or on a header or "Autres".
  TGraphValue* GetValueAt(int32_t AX, int32_t AY) const;
  // Measures first when auto-sized, then resizes and paints.
  void Repaint() override;

 protected:
  friend class TKzPieGraph;
  void SetGraph(TKzPieGraph* AGraph) { FGraph = AGraph; }
  void Dessiner(int32_t AWidth, int32_t AHeight) override;
  void WndProc(TMessage& AMessage) override;

 private:
  struct TMesures;

  void DessinerLigne(const TMesures& AMesures, TGraphValue& AValue, int32_t& AY, bool AGras,
                     bool ABoite, bool AColonnes);
  String TexteNom(TGraphValue& AValue) const;
  String TexteValeur(TGraphValue* AValue, double AValeur) const;

  TKzPieGraph* FGraph = nullptr;
  TEdges FEdges = 0;
  TColor FEdgeClr = 0;
  TColumns FColumns = colVal | colPercent;
  String FNullValuesLegend;
  TSize FSizes;
  bool FMeasuring = false;
};
