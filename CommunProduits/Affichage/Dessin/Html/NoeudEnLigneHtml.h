#pragma once

#include <memory>

#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Affichage/Dessin/Html/NoeudHtml.h"

class TBitmap;
class TJPEGImage;
class TKzPngImage;
class TWICImage;

// The node of an inline element: text runs, phrase elements, line breaks and rules, form
// controls, images and icon-font glyphs, with their kind defaults, the attributes only inlines
// understand, the state of form controls and the pictures an img loads.
class THtmlInLine : public THtmlContent {
 public:
  THtmlInLine();
  ~THtmlInLine() override;

  const THtmlInLine* EnLigne() const override { return this; }
  bool EstEnLigne(TypeHtmlsInLine ATypes) const override { return ATypes.Contient(FInLineType); }
  int32_t BorderWidth() const override;
  TSize PreferredSize(const TRect& AArea, bool AFill) const override;
  TRect ContentRect(const TRect& AArea, const TPoint& APosition) const override;
  int32_t LineHeightPx(int32_t ATextHeight, int32_t AExtra) const override;
  bool AcceptsChildren(int32_t AKind) const override;
  bool HasBorder() const override;
  bool GetBorderRects(std::vector<TRect>& ARects) const override;
  void InheritStyles() override;
  bool InheritsFontColor() const override;
  void DecodeAttribute(StringView AName, int32_t ACode, StringView AValue) override;
  String InfosToString() const override;
  String TypeToString() const override;
  String DebugLine(bool AParentTree) const override;
  THtmlInLine* AddInlineChild(TypeHtmlInLine AKind) override;

  // The glyph of a plimfont node or of an input in that state.
  TypeInfoChar GetInfoChar(TypePlimFontState AState) const;

  const std::vector<String>& TextArray() const { return FTextArray; }
  std::vector<String>& TextArray() { return FTextArray; }
  String GetClearText() const;
  void SetClearText(StringView AText);
  String GetValue() const;
  void SetValue(StringView AValue);
  bool GetChecked() const { return FChecked; }
  void SetChecked(bool AChecked);
  bool GetDisabled() const;
  void SetDisabled(bool ADisabled);
  bool GetDown() const { return FDown; }
  void SetDown(bool ADown);
  const String& GetName() const { return FName; }
  bool IsReadOnly() const { return FReadOnly; }
  int32_t GetMaxLength() const { return FMaxLength; }
  TypeHtmlInLine InLineType() const { return FInLineType; }
  TypeInputAttribute InputType() const { return FInputAttribute; }
  TypeUrlType UrlType() const { return FUrlType; }
  // The pictures, nil when none: embedded (WIC or bitmap), named PNG (the cache's), JPEG, bitmap.
  const TWICImage* WicImage() const { return FWicImg.get(); }
  const TKzPngImage* Png() const { return FPng; }
  const TJPEGImage* Jpg() const { return FJpg.get(); }
  const TBitmap* Bmp() const { return FBmp.get(); }

  // Set by the viewer while the mouse is over the control.
  bool Over = false;

 private:
  friend class THtmlContent;
  friend class THtmlDocument;
  friend class TPasseMiseEnPageHtml;

  // Raises "Ajout noeud interdit !" when AParent takes no child of that kind or the child would
  // stand too deep.
  static THtmlInLine* Creer(THtmlContent& AParent, TypeHtmlInLine AKind);
  void DecoderSource(StringView AValue);
  void DecoderRessource(StringView AValue);
  void AppliquerStyleLien();

  String FValue;
  mutable String FMaxLValue;
  String FClearText;
  std::vector<String> FTextArray;
  TypeHtmlInLine FInLineType = hiSpan;
  TypeInputAttribute FInputAttribute = iaText;
  TypeUrlType FUrlType = utDefault;
  bool FDown = false, FChecked = false, FDisabled = false;
  String FName;
  std::unique_ptr<TWICImage> FWicImg;
  TKzPngImage* FPng = nullptr;
  std::unique_ptr<TJPEGImage> FJpg;
  std::unique_ptr<TBitmap> FBmp;
  int32_t FInputGraphicWidth = 0;
  int32_t FRows = 0, FCols = 0;
  bool FReadOnly = false;
  int32_t FMaxLength = 1024;
  int32_t FInputSize = 0;
  TypeCodeChar FPlimCode = 0;
  TypePlimFontSuperposition FPlimSuperPos = fsNone;
  TypePlimFontColor FPlimSupClr = fcNone;
  String FPlimStateText;
  bool FPlimDetourForce = false;
  TColor FPlimDetourColor = clNone;
  bool FPlimFontRondBlancEnDessous = false;
  TypeCodeChar FFullFrmPlimCode = 0;
  TypePlimFontColor FFullFrmPlimClr = fcNone;
  TypePlimFontRatio FFullFrmPlimRatio = rGrand;
  bool FFullFrmDetour = false;
};

// The text of the node's runs in tree order; empty for nil.
String GetNodeText(const THtmlContent* AHC);
// The link the node stands in, nil when a block comes first.
THtmlInLine* GetAHrefParent(THtmlContent* AHC);
