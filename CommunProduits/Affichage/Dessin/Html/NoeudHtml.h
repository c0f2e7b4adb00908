#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Dessin/Html/VocabulaireHtml.h"
#include "CommunProduits/Base/Geometrie.h"

// The node base of the HTML engine: the place in the tree, the decoded attributes and style
// (fonts, colours, alignment, box model), the rectangles layout gives the node, and the
// operations that turn lengths into device pixels and inherit style from ancestors. A node
// belongs to one document and its thread (the main thread); no locking.

class TContexteHtml;
class THtmlBlock;
class THtmlInLine;

class THtmlContent;
using THtmlContents = std::vector<std::unique_ptr<THtmlContent>>;

// A node deeper than this under its document is refused like any node that cannot be added.
inline constexpr int32_t kProfondeurMaxHtml = 256;

class THtmlContent {
 public:
  THtmlContent();
  virtual ~THtmlContent();
  THtmlContent(const THtmlContent&) = delete;
  THtmlContent& operator=(const THtmlContent&) = delete;

  // The node's kind, told without a cast (THtmlBlock, THtmlInLine say theirs): the node as an
  // inline or a block, nil for the other, and whether it is of one of the kinds.
  virtual const THtmlInLine* EnLigne() const { return nullptr; }
  virtual THtmlBlock* EnBloc() { return nullptr; }
  virtual bool EstBloc(TypeHtmlsBlock) const { return false; }
  virtual bool EstEnLigne(TypeHtmlsInLine) const { return false; }

  // Box model.
  virtual int32_t BorderWidth() const;
  virtual TSize PreferredSize(const TRect& AArea, bool AFill) const;
  virtual TRect ContentRect(const TRect& AArea, const TPoint& APosition) const = 0;
  virtual int32_t LineHeightPx(int32_t ATextHeight, int32_t AExtra) const;
  virtual int32_t PaddingLeft(int32_t AReference) const;
  virtual int32_t PaddingRight(int32_t AReference) const;
  virtual int32_t PaddingTop() const;
  virtual int32_t PaddingBottom() const;
  // Raises "Impossible d'affecter un document !" without document.
  virtual bool AcceptsChildren(int32_t AKind) const;
  virtual bool HasBorder() const;
  virtual bool GetBorderRects(std::vector<TRect>& ARects) const = 0;

  // Style and attributes (DecodageHtml.cpp).
  virtual bool DecodeCssProperty(int32_t ACode, StringView AValue);
  virtual void InheritStyles();
  virtual bool InheritsFontColor() const = 0;
  // AName is the CSS property for "style", empty for every other attribute.
  virtual void DecodeAttribute(StringView AName, int32_t ACode, StringView AValue);

  // Debugging.
  virtual String InfosToString() const;
  virtual String TypeToString() const = 0;
  virtual String DebugLine(bool AParentTree) const;

  // Raises "Ajout noeud interdit !" when this node takes no such child; nil for a textarea's
  // non-text child.
  virtual THtmlInLine* AddInlineChild(TypeHtmlInLine AKind);

  // Value readers.
  int32_t ParseInteger(StringView AText, int32_t AScale) const;
  int32_t ParseCount(StringView AText) const;
  TypeParamUnit ParseUnit(StringView AText) const;
  TypeParamUnit ParseLength(StringView AText, int32_t& APixels, int32_t& APerCent,
                            bool AUnitlessAsPixels) const;
  double ParseFactor(StringView AText) const;
  bool ParseBorderStyle(StringView AText, TPenStyle& AStyle) const;
  bool ParseBoxSides(StringView AText, TBorderPixels& APixels, TRect& APerCent) const;
  bool ParseBorderSide(StringView AText, int32_t& AWidth, TPenStyle& AStyle,
                       TColor& AColor) const;
  bool ParseBorderShorthand(StringView AText, TBorderPixels& APixels, TBorderStyles& AStyles,
                            TBorderColors& AColors) const;

  int32_t RealSize(int32_t ASize) const;
  int32_t RealDPISize(int32_t ASize) const;
  int32_t ResolveSize(int32_t APixels, int32_t APerCent, int32_t AReference) const;
  int32_t MarginLeft(int32_t AReference) const;
  int32_t MarginRight(int32_t AReference) const;
  int32_t MarginTop() const;
  int32_t MarginBottom() const;
  int32_t LostBottom() const;
  bool IsHAligned() const;
  bool ClipsOverflow() const;
  void SetBorderWidths(int32_t AWidth);
  String GetDepth() const;
  // InheritStyles once.
  void ResolveStyles();

  TColor GetColorBack() const { return FColors[fcsBkg]; }
  void SetColorBack(TColor AColor) { FColors[fcsBkg] = AColor; }
  TColor GetColorFont() const;
  void SetColorFont(TColor AColor) { FColors[fcsFont] = AColor; }
  TColor GetColorFrame() const;
  void SetColorFrame(TColor AColor) { FColors[fcsFrame] = AColor; }
  THtmlContent* GetParent() const { return FParent; }
  // Copies the new parent's alignments, angle and link target.
  void SetParent(THtmlContent* AParent);
  THtmlBlock* GetParentBlock() const;
  TContexteHtml* GetDocument() const { return FDocument; }
  const THtmlContents& GetChildNodes() const { return FChildNodes; }
  std::vector<TRect>& Rects() { return FRects; }
  std::vector<TRect>& CalcRects() { return FCalcRects; }
  int32_t GetWidth() const { return FWidth; }
  void SetHeight(int32_t AHeight) { FHeight = AHeight; }
  void SetHeightPerCent(int32_t APerCent) { FHeightPerCent = APerCent; }
  const String& GetURL() const { return FURL; }
  bool GetUpdated() const { return FContentModified; }
  void SetUpdated(bool AUpdated) { FContentModified = AUpdated; }
  TRect ZoneRect() const;
  const String& GetNodeClass() const { return FClass; }
  const String& GetId() const { return FId; }
  String GetTitle() const;
  void SetTitle(StringView ATitle);
  const String& GetOnClick() const { return FOnClick; }
  const String& GetOnMouseOver() const { return FOnMouseOver; }
  const String& GetOnMouseOut() const { return FOnMouseOut; }
  int32_t GetTextAngle() const { return FTextAngle; }
  bool GetSelected() const { return FSelected; }
  void SetSelected(bool ASelected) { FSelected = ASelected; }
  bool GetFullyVisible() const { return FFullyVisible; }
  void SetFullyVisible(bool AVisible) { FFullyVisible = AVisible; }
  bool GetHidden() const { return FHidden; }
  const String& GetFontName() const { return FftName; }
  int32_t GetFontSize() const { return FftSize; }
  TFontStyles GetFontStyles() const { return FftStyles; }
  int64_t GetNodeTag() const { return FNodeTag; }
  void* GetNodeData() const { return FNodeData; }
  void* GetReservedDoNotUse() const { return FReserved; }
  void SetReservedDoNotUse(void* AReserved) { FReserved = AReserved; }
  TypeBlockState GetState() const { return FState; }
  void SetState(TypeBlockState AState) { FState = AState; }
  bool GetInternalUse() const { return FInternalUse; }
  void SetInternalUse(bool AInternalUse) { FInternalUse = AInternalUse; }
  int32_t GetDeltaFtSize() const { return FDeltaFtSize; }
  TypeParamUnit GetFtUnit() const { return FFtUnit; }
  TypeVAlignment GetVAlign() const { return FVAlign; }
  TypeHAlignment GetHAlign() const { return FHAlign; }
  const TBorderPixels& GetBorderPixels() const { return FBorderPixels; }
  const TBorderStyles& GetBorderStyles() const { return FBorderStyles; }
  const TBorderColors& GetBorderColors() const { return FBorderColors; }
  const TBorderPixels& GetMarginPixels() const { return FMarginPixels; }
  const TBorderPixels& GetPaddingPixels() const { return FPaddingPixels; }
  const TBorderPixels& GetOutlinePixels() const { return FOutlinePixels; }
  TypeOnOffNot GetShadowText() const { return FShadowText; }
  TSize GetShadowSize() const { return FShadowSize; }
  TColor GetShadowClr() const { return FShadowClr; }
  int32_t GetHeightPerCent() const { return FHeightPerCent; }
  // Levels under the document: 1 for a top-level node.
  int32_t Level() const;

 protected:
  // A new child, attached last; the kind defaults are the caller's.
  template <class T>
  T* AttacherEnfant(std::unique_ptr<T> AEnfant);
  // The child taken out of the list, not freed.
  std::unique_ptr<THtmlContent> DetacherEnfant(THtmlContent* AEnfant);
  void InsererEnfant(size_t APosition, std::unique_ptr<THtmlContent> AEnfant);
  void ViderEnfants() { FChildNodes.clear(); }
  // "Ajout noeud interdit !".
  [[noreturn]] static void RefuserAjout();

  friend class THtmlDocument;
  friend class TPasseMiseEnPageHtml;
  friend class TTableManager;
  friend class THtmlInLine;
  friend class THtmlBlock;

  THtmlContent* FParent = nullptr;
  bool FSelected = false;
  bool FHidden = false;
  int32_t FBorderRadius = 0;
  mutable THtmlBlock* FParentBlock = nullptr;
  bool FOverrideFtSize = false;
  bool FFullyVisible = false;
  bool FAttrDecoded = false;
  TContexteHtml* FDocument = nullptr;
  TRect FDrawBorderRect{};
  bool FInternalUse = false;
  String FId, FResourceId, FClass, FOnClick, FOnMouseOver, FOnMouseOut;
  TypeVAlignment FVAlign = vaInherit;
  TypeHAlignment FHAlign = haInherit;
  int32_t FTextAngle = 0;
  // Layout state saved by the painting so that one node can be redrawn alone.
  TColor FBckUpBrushColor = clNone;
  TPoint FBckUpTopLeftPos{};
  TRect FBckUpDrawingRect{};
  int32_t FBckUpLineSize = 0;
  int32_t FBckUpIncreaseLineInputTop = 0;
  int32_t FBckUpIncreaseLineInputBottom = 0;
  bool FBckUpFirstOfTheLine = false;
  std::vector<TRect> FCalcRects, FRects;
  THtmlContents FChildNodes;
  TypeBlockState FState = opened;
  TColorsArray FColors = CouleursVides();
  TypeOlAttribute FOlAttribute = Numeric;
  TypeUlAttribute FUlAttribute = ulNone;
  TypeOverflowAttribute FOverflowAttribute = oaInherit;
  TypeTxtOverflowAttr FTxtOverflowAttribute = toaInherit;
  TypeWhiteSpace FWhiteSpace = whsInherit;
  bool FContentModified = false;
  bool FCumulDeltaFtSize = false;
  String FTitle;
  String FURL;
  int32_t FDeltaFtSize = 0;
  String FftName;
  int32_t FftSize = 0;
  TypeParamUnit FFtUnit = puNotDefined;
  TFontStyles FftStyles = 0;
  // Bit 0 inherit, 1 underline, 2 line-through, 3 none.
  uint8_t FTextDeco = 1;
  TypeFontWeight FFontWeight = fwInherit;
  TypeFontStyle FFontStyle = ftsInherit;
  int32_t FLineHeight = 0, FLineHPerCent = 0;
  double FLineHFactor = 0;
  int32_t FWidth = 0, FHeight = 0, FWidthPerCent = 0, FHeightPerCent = 0;
  const THtmlContent* FRelativeHCHeight = nullptr;
  TBorderPixels FMarginPixels{};
  TRect FMarginPerCent{};
  TBorderPixels FBorderPixels{};
  TBorderColors FBorderColors{clNone, clNone, clNone, clNone};
  TBorderStyles FBorderStyles{psClear, psClear, psClear, psClear};
  TBorderPixels FPaddingPixels{};
  TRect FPaddingPerCent{};
  TypeOnOffNot FShadowText = NotDefined;
  TSize FShadowSize{};
  TColor FShadowClr = clNone;
  bool FPreStyle = false;
  TBorderColors FOutlineColors{clNone, clNone, clNone, clNone};
  TBorderPixels FOutlinePixels{};
  TBorderStyles FOutlineStyles{psClear, psClear, psClear, psClear};
  int64_t FNodeTag = 0;
  void* FNodeData = nullptr;
  void* FReserved = nullptr;
};

// Whether the node is a block, or an inline, of one of the kinds; false for nil.
inline bool TestBlockType(const THtmlContent* AHC, TypeHtmlsBlock ATypes) {
  return AHC != nullptr && AHC->EstBloc(ATypes);
}
inline bool TestInLineType(const THtmlContent* AHC, TypeHtmlsInLine ATypes) {
  return AHC != nullptr && AHC->EstEnLigne(ATypes);
}

template <class T>
T* THtmlContent::AttacherEnfant(std::unique_ptr<T> AEnfant) {
  T* enfant = AEnfant.get();
  FChildNodes.push_back(std::move(AEnfant));
  return enfant;
}
