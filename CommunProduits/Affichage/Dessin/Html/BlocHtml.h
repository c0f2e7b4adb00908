#pragma once

#include <memory>

#include "CommunProduits/Affichage/Dessin/Html/NoeudHtml.h"

enum TypeTableLayout : uint8_t { tlCollapsed, tlExpanded, tlFixed };

// The layout of a table's rows and cells, made on the table's first layout (TableHtml.h).
class TTableManager;

// What the layout keeps for one line of an aligned block.
struct TypeLineInfo {
  int32_t LineOffsetX = 0;
  // Extra pixels after every word gap of a justified line.
  int32_t WordSpacingX = 0;
  // Pixels left to spread over the gaps, and the working copy drawing consumes.
  int32_t LineModulo = 0;
  int32_t TmpLineModulo = 0;
};

// The node of a block element (div, p, tables, headings, lists, blockquote, fieldset and the
// ignored head elements), with its kind defaults, the properties and attributes only blocks
// understand, the inheritance of table-cell colours and padding, and the per-line records of
// aligned blocks. The document derives from it.
class THtmlBlock : public THtmlContent {
  friend class TTableManager;

 public:
  THtmlBlock();
  ~THtmlBlock() override;

  THtmlBlock* EnBloc() override { return this; }
  bool EstBloc(TypeHtmlsBlock ATypes) const override { return ATypes.Contient(FBlockType); }

  int32_t BorderWidth() const override;
  TRect ContentRect(const TRect& AArea, const TPoint& APosition) const override;
  int32_t PaddingLeft(int32_t AReference) const override;
  int32_t PaddingRight(int32_t AReference) const override;
  int32_t PaddingTop() const override;
  int32_t PaddingBottom() const override;
  bool GetBorderRects(std::vector<TRect>& ARects) const override;
  bool DecodeCssProperty(int32_t ACode, StringView AValue) override;
  void InheritStyles() override;
  bool InheritsFontColor() const override { return true; }
  void DecodeAttribute(StringView AName, int32_t ACode, StringView AValue) override;
  String TypeToString() const override;
  String DebugLine(bool AParentTree) const override;

  // Raises "Ajout noeud interdit !" when this node takes no children.
  THtmlBlock* AddBlockChild(TypeHtmlBlock AKind);
  static bool FindBlockTag(StringView AText, TypeHtmlBlock& AKind);
  static bool FindInlineTag(StringView AText, TypeHtmlInLine& AKind);

  // The records kept unless AMeasuring: the painting replays the measured ones.
  void ResetLinesInfo(bool AMeasuring);
  void ClearLinesInfo(bool AMeasuring);
  void RestoreLineModulos();
  void AddLineInfo(const THtmlInLine* ALastInline, const TRect& ALineRect,
                   const TPoint& APosition);
  TypeLineInfo NextLineInfo();
  // The records the layout made, empty before ResetLinesInfo.
  std::vector<TypeLineInfo> LinesInfo() const {
    return FLinesInfo != nullptr ? *FLinesInfo : std::vector<TypeLineInfo>();
  }

  TypeHtmlBlock BlockType() const { return FBlockType; }
  // tlFixed while the table has not been laid out (TableHtml.cpp, with the manager).
  TypeTableLayout TableLayout() const;
  // Made on first use.
  TTableManager& TableManager();
  int32_t RowSpan() const { return FRowSpan; }
  int32_t ColSpan() const { return FColSpan; }
  int32_t CellPadding() const { return FCellPadding; }
  int32_t& WordsCount() { return FWordsCount; }
  bool& EndingBlock() { return FEndingBlock; }
  bool& OffsetNextInline() { return FOffsetNextInline; }
  // Whether the records were made for a rectangle of that width; the width kept otherwise.
  bool LinesMadeFor(const TRect& ARect) const {
    return FLinesInfo != nullptr && FBkpLinesRect.Width() == ARect.Width() && !IsRectEmpty(FBkpLinesRect);
  }
  void SetLinesRect(const TRect& ARect) { FBkpLinesRect = ARect; }
  // True while the block's measuring pass makes its records; the other passes replay them.
  bool& LinesRecording() { return FLinesRecording; }
  void RewindLines() { FLineCursor = 0; }
  bool HasLinesInfo() const { return FLinesInfo != nullptr; }
  // The record of the line being drawn, nil past the last.
  TypeLineInfo* CurrentLineInfo() {
    if (FLinesInfo == nullptr || FLineCursor == 0 || FLineCursor > FLinesInfo->size()) return nullptr;
    return &(*FLinesInfo)[FLineCursor - 1];
  }

 private:
  TypeHtmlBlock FBlockType = hbDiv;
  int32_t FRowSpan = 0, FColSpan = 0;
  int32_t FCellPadding = 1;
  // Frees the manager where its type is known (TableHtml.cpp).
  struct TLiberationTable {
    void operator()(TTableManager* AGestion) const;
  };
  std::unique_ptr<TTableManager, TLiberationTable> FTM;
  std::unique_ptr<std::vector<TypeLineInfo>> FLinesInfo;
  size_t FLineCursor = 0;
  TRect FBkpLinesRect{};
  bool FOffsetNextInline = false;
  int32_t FWordsCount = 0;
  bool FEndingBlock = false;
  bool FLinesRecording = false;
};
