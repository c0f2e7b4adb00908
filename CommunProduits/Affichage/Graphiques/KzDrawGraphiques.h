#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Controles/DoubleTampon.h"
#include "CommunProduits/Affichage/Graphiques/KzGraphObjects.h"

// The bar, line and band chart's painter: columns of values drawn as bars (side by side or
// stacked), dots joined by lines with their areas, or bands behind the others, on an automatic
// ordinate scale, with axes, labels, value texts, mean and median lines, a title and a legend. Its
// five option objects refresh it after every change. It writes each value's geometry back into it
// (ValDomain, ValRect) for hit tests and hints. Main thread.

class TKzDrawGraphique;

// Bar widths and spaces, in pixels.
class TBarSizes {
 public:
  explicit TBarSizes(TKzDrawGraphique* AGraph) : FGraph(AGraph) {}

  int32_t GetMinSize() const { return FMin; }
  // Kept at most MaxSize once loaded.
  void SetMinSize(int32_t AValeur);
  // 0 or less: no limit. Kept at least MinSize once loaded.
  int32_t GetMaxSize() const { return FMax; }
  void SetMaxSize(int32_t AValeur);
  int32_t GetBarSpace() const { return FBarSpace; }
  void SetBarSpace(int32_t AValeur);
  int32_t GetBarValueSpace() const { return FBarValueSpace; }
  void SetBarValueSpace(int32_t AValeur);
  // Both bounds at once; a pair whose minimum passes its maximum is refused.
  void SetMinMaxSize(int32_t AMin, int32_t AMax);
  // The two widths only.
  void AssignTo(TBarSizes& ADest) const;

 private:
  friend class TKzDrawGraphique;
  TKzDrawGraphique* FGraph;
  int32_t FMin = 0;
  int32_t FMax = 0;
  int32_t FBarSpace = 0;
  int32_t FBarValueSpace = 0;
};

class TGraphColors {
 public:
  explicit TGraphColors(TKzDrawGraphique* AGraph);

  TColor GetTitleBkgColor() const { return FTitleBkgColor; }
  void SetTitleBkgColor(TColor AValeur);
  TColor GetTitleTxtColor() const { return FTitleTxtColor; }
  void SetTitleTxtColor(TColor AValeur);
  TColor GetSelectedColor() const { return FSelectedColor; }
  void SetSelectedColor(TColor AValeur);
  TColor GetSelectedTxtColor() const { return FSelectedTxtColor; }
  void SetSelectedTxtColor(TColor AValeur);
  TColor GetAbsColor() const { return FAbsColor; }
  void SetAbsColor(TColor AValeur);
  TColor GetOrdsColor() const { return FOrdsColor; }
  void SetOrdsColor(TColor AValeur);
  TColor GetGraphTxtColor() const { return FGraphTxtColor; }
  void SetGraphTxtColor(TColor AValeur);
  TColor GetAxisColor() const { return FAxisColor; }
  void SetAxisColor(TColor AValeur);
  TColor GetSelectedFrameColor() const { return FSelectedFrameColor; }
  void SetSelectedFrameColor(TColor AValeur);
  TColor GetGraphBkgClr() const { return FGraphBkgClr; }
  void SetGraphBkgClr(TColor AValeur);
  void AssignTo(TGraphColors& ADest) const;

 private:
  void Changer(TColor& AChamp, TColor AValeur);

  TKzDrawGraphique* FGraph;
  TColor FAxisColor = 0;
  TColor FSelectedColor = 0xE47501;
  TColor FSelectedTxtColor = clHighlightText;
  TColor FSelectedFrameColor = 0xE47501;
  TColor FTitleBkgColor = 0xC5C5C5;
  TColor FTitleTxtColor = 0;
  TColor FAbsColor = 0xFFFFFF;
  TColor FOrdsColor = 0xFFFFFF;
  TColor FGraphTxtColor = 0x4B4B4B;
  TColor FGraphBkgClr = 0xEDEDED;
};

class TGraphStrings {
 public:
  explicit TGraphStrings(TKzDrawGraphique* AGraph) : FGraph(AGraph) {}

  // Empty: no title.
  const String& GetTitle() const { return FTitle; }
  void SetTitle(StringView AValeur);
  const String& GetAbsString() const { return FAbsString; }
  void SetAbsString(StringView AValeur);
  const String& GetOrdString() const { return FOrdString; }
  void SetOrdString(StringView AValeur);
  // The label of the position before the first column.
  const String& GetAbs0String() const { return FAbs0String; }
  void SetAbs0String(StringView AValeur);
  void AssignTo(TGraphStrings& ADest) const;

 private:
  void Changer(String& AChamp, StringView AValeur);

  TKzDrawGraphique* FGraph;
  String FAbsString = u"ABSCISSES";
  String FOrdString = u"ORDONNEES";
  String FTitle = u"TITRE";
  String FAbs0String;
};

class TGraphAxisOptions {
 public:
  explicit TGraphAxisOptions(TKzDrawGraphique* AGraph) : FGraph(AGraph) {}

  // Kept within 2..50.
  int32_t GetNbMinOrdLines() const { return FNbMinOrdLines; }
  void SetNbMinOrdLines(int32_t AValeur);
  double GetMinOrd() const { return FMinOrd; }
  // Kept at most MaxOrd once loaded.
  void SetMinOrd(double AValeur);
  double GetMaxOrd() const { return FMaxOrd; }
  // Kept at least MinOrd once loaded.
  void SetMaxOrd(double AValeur);
  bool GetAutoOrds() const { return FAutoOrds; }
  // A new value recomputes the range at once.
  void SetAutoOrds(bool AValeur);
  bool GetDrawAbsLines() const { return FDrawAbsLines; }
  void SetDrawAbsLines(bool AValeur);
  bool GetDrawOrdsLines() const { return FDrawOrdsLines; }
  void SetDrawOrdsLines(bool AValeur);
  bool GetAbsLabelOnAbsLine() const { return FAbsLabelOnAbsLine; }
  void SetAbsLabelOnAbsLine(bool AValeur);
  bool GetForceFullLabels() const { return FForceFullLabels; }
  void SetForceFullLabels(bool AValeur);
  TVerticalAlignment GetAbsLabelVAlignment() const { return FAbsLabelVAlignment; }
  void SetAbsLabelVAlignment(TVerticalAlignment AValeur);
  // Kept within 1..8.
  int32_t GetPenWidth() const { return FPenWidth; }
  void SetPenWidth(int32_t AValeur);
  void AssignTo(TGraphAxisOptions& ADest) const;

 private:
  friend class TKzDrawGraphique;
  void Changer(bool& AChamp, bool AValeur);
  bool EnChargement() const;

  TKzDrawGraphique* FGraph;
  int32_t FNbMinOrdLines = 5;
  double FMinOrd = -10.0;
  double FMaxOrd = 10.0;
  bool FAutoOrds = true;
  bool FDrawAbsLines = true;
  bool FDrawOrdsLines = true;
  bool FAbsLabelOnAbsLine = false;
  bool FForceFullLabels = false;
  TVerticalAlignment FAbsLabelVAlignment = taAlignBottom;
  int32_t FPenWidth = 1;
};

class TGraphDrawOptions {
 public:
  enum TDrawValueStyle : uint8_t { dvsNot, dvsVertical, dvsHorizontal };
  enum TDrawBarStyle : uint8_t { bsHistogram, bsRepartition };

  explicit TGraphDrawOptions(TKzDrawGraphique* AGraph) : FGraph(AGraph) {}

  bool GetDrawAbsValues() const { return FDrawAbsValues; }
  void SetDrawAbsValues(bool AValeur);
  bool GetContrastedTxt() const { return FContrastedTxt; }
  void SetContrastedTxt(bool AValeur);
  bool GetDrawLabels() const { return FDrawLabels; }
  void SetDrawLabels(bool AValeur);
  bool GetShowLegend() const { return FShowLegend; }
  void SetShowLegend(bool AValeur);
  bool GetShowTarget() const { return FShowTarget; }
  void SetShowTarget(bool AValeur);
  bool GetSelectionAbscisse() const { return FSelectionAbs; }
  void SetSelectionAbscisse(bool AValeur);
  bool GetDrawDotLines() const { return FDrawDotLines; }
  void SetDrawDotLines(bool AValeur);
  bool GetBarGradientColor() const { return FBarGradientColor; }
  void SetBarGradientColor(bool AValeur);
  bool GetBarVerticalGradient() const { return FBarVerticalGradient; }
  void SetBarVerticalGradient(bool AValeur);
  bool GetBarDarkPerimeterColor() const { return FBarDarkPerimeterColor; }
  void SetBarDarkPerimeterColor(bool AValeur);
  // At the drawing's resolution; the setter takes a size at 96 dpi.
  int32_t GetDotSize() const;
  void SetDotSize(int32_t AValeur);
  TDrawValueStyle GetDrawValueBarStyle() const { return FDrawValueBarStyle; }
  void SetDrawValueBarStyle(TDrawValueStyle AValeur);
  TDrawValueStyle GetDrawValueDotStyle() const { return FDrawValueDotStyle; }
  void SetDrawValueDotStyle(TDrawValueStyle AValeur);
  TDrawBarStyle GetDrawBarStyle() const { return FDrawBarStyle; }
  void SetDrawBarStyle(TDrawBarStyle AValeur);
  // Leaves out the dot lines, the gradient, its direction and the dark frame.
  void AssignTo(TGraphDrawOptions& ADest) const;

 private:
  void Changer(bool& AChamp, bool AValeur);

  TKzDrawGraphique* FGraph;
  bool FDrawAbsValues = true;
  bool FContrastedTxt = true;
  bool FBarGradientColor = true;
  bool FBarVerticalGradient = false;
  bool FBarDarkPerimeterColor = true;
  int32_t FDotSize = 8;
  bool FDrawLabels = true;
  bool FDrawDotLines = true;
  TDrawValueStyle FDrawValueBarStyle = dvsVertical;
  TDrawValueStyle FDrawValueDotStyle = dvsHorizontal;
  bool FShowLegend = true;
  bool FShowTarget = true;
  bool FSelectionAbs = true;
  TDrawBarStyle FDrawBarStyle = bsHistogram;
};

class TKzDrawGraphique : public TKzDoubleBufferedCtrl {
 public:
  KZ_CLASSE(TKzDrawGraphique, TKzDoubleBufferedCtrl)
  struct TAbscisse {
    TGraphValue::TDomain AbsDomain;
    String AbsText;
    TColor AbsPenClr = clNone;
    TPenStyle AbsPenStyle = psSolid;
    TColor AbsBkgBrushColor = clNone;
    TColor AbsLblBrushColor = clNone;
    TBrushStyle AbsLblBrushStyle = bsSolid;
    static TAbscisse Default(StringView AText);
  };
  enum TypeTextPosition : uint8_t { tpHorizontal, tpVertical };
  using TAbsTextEvent =
      std::function<void(TKzDrawGraphique* ASender, int32_t AAbs, String& ACaption)>;
  using TOrdTextEvent =
      std::function<void(TKzDrawGraphique* ASender, double AOrd, String& ACaption)>;
  using TValueTextEvent = std::function<void(TKzDrawGraphique* ASender, TGraphValue* AValue,
                                             TypeTextPosition ATextDrawing, String& ACaption)>;
  // ADefaultDraw false: the chart draws nothing more of the value.
  using TValueDrawEvent = std::function<void(TKzDrawGraphique* ASender, TCanvas& ACanvas,
                                             TGraphValue* AValue, bool& ADefaultDraw)>;

  TKzDrawGraphique(TCleComposant ACle, TComponent* AOwner);

  // The chart owns the serie from then on.
  void AddSerie(TSerie* ASerie);
  TSerie* NewSerie(StringView AName, TColor AColor, TSerieKind AKind);
  TSeries& GetSeries() { return *FSeries; }
  // Grown to the column count first, so that texts and colours can be set before drawing.
  std::vector<TAbscisse>& GetAbscisses();
  // What was drawn last under the point, bands apart; null when none.
  TGraphValue* ValueAt(int32_t AX, int32_t AY);
  // The look, copies of the series and the five option objects.
  void Assign(TKzDrawGraphique& ASource);

  TBarSizes& GetGraphBarSizes() { return *FBarSizes; }
  TGraphColors& GetGraphColors() { return *FColors; }
  TGraphStrings& GetGraphStrings() { return *FStrings; }
  TGraphAxisOptions& GetGraphAxisOptions() { return *FAxisOptions; }
  TGraphDrawOptions& GetGraphDrawOptions() { return *FDrawOptions; }
  void SetGraphBarSizes(const TBarSizes& AValeur);
  void SetGraphColors(const TGraphColors& AValeur);
  void SetGraphStrings(const TGraphStrings& AValeur);
  void SetGraphAxisOptions(const TGraphAxisOptions& AValeur);
  void SetGraphDrawOptions(const TGraphDrawOptions& AValeur);

  // The mappings of the last layout.
  int32_t ColumnX(int32_t AColumn, bool AInWindow = false) const;
  int32_t ValueY(double AValue, bool AClamp = false) const;
  double AbscissaAtX(int32_t AX) const;
  double ValueAtY(int32_t AY) const;

  // The layout steps, in the drawing pass's order.
  void UpdateAbscisses();
  void ComputeOrdinateRange();
  virtual void ComputeLegendSize();
  virtual int32_t LegendBottom();
  virtual void LayoutVertical();
  void LayoutHorizontal();
  void ComputeColumnWidth();
  void ComputeVisibleWindow();
  void ComputeDomains();

  // Column AAbs counted from 1: its text, else its number, then OnAbsTxtEvt.
  String AbscissaText(int32_t AAbs);
  // The general format of 15 significant digits, then OnOrdTxtEvt.
  String OrdinateText(double AValue);
  String ValueText(TGraphValue& AValue, StringView AFormat, TypeTextPosition APosition);
  String RepartitionText(TGraphValue& AValue, StringView AFormat);

  // Nothing when "..." alone does not fit in AWidth; else the text, shortened with "..." when
  // needed.
  void DrawTextFit(int32_t AX, int32_t AY, int32_t AWidth, StringView AText, TColor AColor);

  TAbsTextEvent OnAbsTxtEvt;
  TOrdTextEvent OnOrdTxtEvt;
  TValueTextEvent OnValTxtEvt;
  TValueDrawEvent OnValDrawEvt;
  TValueDrawEvent OnValAfterDrawEvt;

  // The layout of the last drawing pass.
  int32_t GetOuterMargin() const { return FOuterMargin; }
  int32_t GetColumnWidth() const { return FColumnWidth; }
  int32_t GetColumnCount() const { return FColumnCount; }
  TRect GetPlotRect() const { return FPlotRect; }
  int32_t GetPlotLeft() const { return FPlotLeft; }
  int32_t GetZeroY() const { return FZeroY; }
  int32_t GetTextHeight() const { return FTextHeight; }
  TSize GetLegendSize() const { return FLegendSize; }
  int32_t GetFirstVisible() const { return FFirstVisible; }
  void SetFirstVisibleBrut(int32_t AValeur) { FFirstVisible = AValeur; }
  int32_t GetLastVisible() const { return FLastVisible; }
  int32_t GetVisibleCount() const { return FVisibleCount; }
  const std::vector<double>& GetGraduations() const { return FGraduations; }
  const std::vector<double>& GetColumnTotals() const { return FColumnTotals; }
  // Drawing passes since the creation.
  int64_t GetNbPasses() const { return FNbPasses; }

 protected:
  ~TKzDrawGraphique() override;
  void Dessiner(int32_t AWidth, int32_t AHeight) override;
  void ChangeScale(int32_t AM, int32_t AD) override;

  virtual void DrawGraph();
  virtual void DrawBackgroundSeries();
  virtual void DrawBarsAndDots();
  virtual void DrawMeanMedianLines();
  virtual void DrawLegend();
  virtual void ShowScrollBar(bool /*AShow*/) {}
  virtual void UpdateScrollBar() {}

  void DrawAbscissaBackgrounds();
  void DrawAbscissaAxis();
  void DrawAbscissaLabel(int32_t AAbs, StringView AText);
  void DrawOrdinateAxis();
  void DrawBackgroundValues();
  void DrawTitle();
  void DrawValueText(TGraphValue& AValue);
  void DrawVerticalValueText(TGraphValue& AValue, int32_t AOffset);
  void DrawValue(TGraphValue& AValue);
  void DrawDot(const TRect& ARect, const TSerie& ASerie);

  void DrawColumnLine(int32_t AColumn, TColor AColor, TPenStyle APenStyle);
  void DrawValueLine(double AValue, TColor AColor, TPenStyle APenStyle);
  void DrawColumnTick(int32_t AColumn);
  void DrawGraduationTick(double AValue);

  // AHorizontal: 0 left, 1 right, 2 centre; AVertical: 0 above, 1 below, 2 centred.
  void DrawText(int32_t AX, int32_t AY, StringView AText, TColor AColor, TColor ABackground);
  void DrawAlignedText(int32_t AX, int32_t AY, StringView AText, int32_t AHorizontal,
                       int32_t AVertical, TColor AColor, TColor ABackground);
  void DrawRotatedText(const TRect& ABox, int32_t AAngle, StringView AText, TColor AColor);
  TSize VerticalTextExtent(StringView AText);

  bool EnImpression() const { return EstImpressionMetafile(); }
  bool EstBarre(const TSerie& ASerie) const { return ASerie.Kind == skBars; }
  // Bars first, then dots, in list order; bands left out.
  void OrdreDessin(TSeries& AOrdre) const;
  int32_t BarresParColonne() const;
  int32_t LargeurPlot() const { return FPlotRect.Right - FPlotRect.Left; }
  int32_t HauteurPlot() const { return FPlotRect.Bottom - FPlotRect.Top; }
  TGraphValue* ValeurEn(const TSerie& ASerie, int32_t AColonne) const;

  int32_t FOuterMargin = 20;
  int32_t FBottomMargin = 10;
  int32_t FMarkerGap = 8;
  int32_t FLabelOffset = 1;
  std::vector<TAbscisse> FAbscisses;
  int32_t FColumnWidth = 0;
  int32_t FColumnCount = 0;
  std::unique_ptr<TSeries> FSeries;
  int32_t FOrdLabelWidth = 0;
  TSize FLegendSize;
  TRect FPlotRect;
  int32_t FTextHeight = 0;
  int32_t FPlotLeft = 0;
  int32_t FZeroY = 0;
  int32_t FFirstVisible = 0;
  int32_t FLastVisible = 0;
  int32_t FVisibleCount = 0;
  std::vector<double> FGraduations;
  std::vector<double> FColumnTotals;
  int64_t FNbPasses = 0;

 private:
  void ClosePolygon(std::vector<TPoint>& AContour, int32_t AX, TColor AColor);

  std::unique_ptr<TBarSizes> FBarSizes;
  std::unique_ptr<TGraphColors> FColors;
  std::unique_ptr<TGraphStrings> FStrings;
  std::unique_ptr<TGraphAxisOptions> FAxisOptions;
  std::unique_ptr<TGraphDrawOptions> FDrawOptions;
};
