#pragma once

#include <cstddef>
#include <memory>

#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"  // TAlignment
#include "CommunProduits/Affichage/Plateforme/Memos.h"

// The rich edit: the memo's editing over the toolkit's rich text widget, with the platform's
// character formats. Positions are UTF-16 units with one unit per paragraph end, as the platform's
// rich edit counts them; Text still has CR LF line ends. The character formats are the program's
// own: pasting takes plain text only, and a format set through EM_SETCHARFORMAT (SelAttributes
// too) adds no undo step and leaves the text unmodified.
//
// Thread: main thread.

inline constexpr UINT EM_EXGETSEL = WM_USER + 52;
inline constexpr UINT EM_EXLINEFROMCHAR = WM_USER + 54;
inline constexpr UINT EM_EXSETSEL = WM_USER + 55;
inline constexpr UINT EM_GETCHARFORMAT = WM_USER + 58;
inline constexpr UINT EM_SETCHARFORMAT = WM_USER + 68;
inline constexpr UINT EM_FINDWORDBREAK = WM_USER + 76;

// EM_FINDWORDBREAK's questions.
inline constexpr WPARAM WB_LEFT = 0;
inline constexpr WPARAM WB_RIGHT = 1;
inline constexpr WPARAM WB_ISDELIMITER = 2;
inline constexpr WPARAM WB_MOVEWORDLEFT = 4;
inline constexpr WPARAM WB_MOVEWORDRIGHT = 5;
inline constexpr WPARAM WB_LEFTBREAK = 6;
inline constexpr WPARAM WB_RIGHTBREAK = 7;

// EM_SETCHARFORMAT's targets: the default format, the selection, all the text.
inline constexpr WPARAM SCF_DEFAULT = 0x0000;
inline constexpr WPARAM SCF_SELECTION = 0x0001;
inline constexpr WPARAM SCF_ALL = 0x0004;

// The fields a CHARFORMAT2 carries (dwMask) and the effects (dwEffects).
inline constexpr uint32_t CFM_BOLD = 0x00000001;
inline constexpr uint32_t CFM_ITALIC = 0x00000002;
inline constexpr uint32_t CFM_UNDERLINE = 0x00000004;
inline constexpr uint32_t CFM_STRIKEOUT = 0x00000008;
inline constexpr uint32_t CFM_UNDERLINETYPE = 0x00800000;
inline constexpr uint32_t CFM_FACE = 0x20000000;
inline constexpr uint32_t CFM_COLOR = 0x40000000;
inline constexpr uint32_t CFM_SIZE = 0x80000000;
inline constexpr uint32_t CFE_BOLD = 0x00000001;
inline constexpr uint32_t CFE_ITALIC = 0x00000002;
inline constexpr uint32_t CFE_UNDERLINE = 0x00000004;
inline constexpr uint32_t CFE_STRIKEOUT = 0x00000008;
inline constexpr uint32_t CFE_AUTOCOLOR = 0x40000000;  // the text colour of the window

// Underline types (bUnderlineType).
inline constexpr uint8_t CFU_UNDERLINENONE = 0;
inline constexpr uint8_t CFU_UNDERLINE = 1;
inline constexpr uint8_t CFU_UNDERLINEWORD = 2;
inline constexpr uint8_t CFU_UNDERLINEDOUBLE = 3;
inline constexpr uint8_t CFU_UNDERLINEDOTTED = 4;
inline constexpr uint8_t CFU_UNDERLINEDASH = 5;
inline constexpr uint8_t CFU_UNDERLINEDASHDOT = 6;
inline constexpr uint8_t CFU_UNDERLINEDASHDOTDOT = 7;
inline constexpr uint8_t CFU_UNDERLINEWAVE = 8;
inline constexpr uint8_t CFU_UNDERLINETHICK = 9;

struct CHARRANGE {
  int32_t cpMin;
  int32_t cpMax;  // -1: the text's end
};

// The platform's character format record, field for field (116 bytes). yHeight is in twips;
// colours are 0x00BBGGRR; bUnderlineColor indexes the 16 colours of the underline table (0: the
// text's colour), and travels with CFM_UNDERLINETYPE.
struct CHARFORMAT2 {
  uint32_t cbSize;
  uint32_t dwMask;
  uint32_t dwEffects;
  int32_t yHeight;
  int32_t yOffset;
  uint32_t crTextColor;
  uint8_t bCharSet;
  uint8_t bPitchAndFamily;
  char16_t szFaceName[32];
  uint16_t wWeight;
  int16_t sSpacing;
  uint32_t crBackColor;
  uint32_t lcid;
  uint32_t dwCookie;
  int16_t sStyle;
  uint16_t wKerning;
  uint8_t bUnderlineType;
  uint8_t bAnimation;
  uint8_t bRevAuthor;
  uint8_t bUnderlineColor;
};
static_assert(sizeof(CHARFORMAT2) == 116);
static_assert(offsetof(CHARFORMAT2, szFaceName) == 26);
static_assert(offsetof(CHARFORMAT2, crBackColor) == 96);
static_assert(offsetof(CHARFORMAT2, bUnderlineType) == 112);

class TCustomRichEdit;

// SelAttributes (the selection's format, or the caret's) and DefAttributes (the default one), read
// and written through EM_GETCHARFORMAT and EM_SETCHARFORMAT.
enum TAttributeType : uint8_t { atSelected, atDefaultText };

class TTextAttributes {
 public:
  TTextAttributes(TCustomRichEdit& AEdit, TAttributeType AType) : FEdit(AEdit), FType(AType) {}
  TColor GetColor();
  void SetColor(TColor AColor);
  String GetName();
  void SetName(StringView AName);
  // Points.
  int32_t GetSize();
  void SetSize(int32_t ASize);
  // Pixels at the screen's resolution.
  int32_t GetHeight();
  void SetHeight(int32_t AHeight);
  TFontStyles GetStyle();
  void SetStyle(TFontStyles AStyle);

 private:
  CHARFORMAT2 Lire();
  void Ecrire(uint32_t AMasque, const CHARFORMAT2& AFormat);

  TCustomRichEdit& FEdit;
  TAttributeType FType;
};

// The paragraph at the caret (or those of the selection).
class TParaAttributes {
 public:
  explicit TParaAttributes(TCustomRichEdit& AEdit) : FEdit(AEdit) {}
  TAlignment GetAlignment();
  void SetAlignment(TAlignment AAlignment);

 private:
  TCustomRichEdit& FEdit;
};

class TCustomRichEdit : public TCustomMemo {
 public:
  KZ_CLASSE(TCustomRichEdit, TCustomMemo)
  TCustomRichEdit(TCleComposant ACle, TComponent* AOwner);
  ~TCustomRichEdit() override;

  TTextAttributes* GetSelAttributes() { return &FSelAttributes; }
  TTextAttributes* GetDefAttributes() { return &FDefAttributes; }
  TParaAttributes* GetParagraph() { return &FParagraph; }

 protected:
  friend class TParaAttributes;
  void CreateWnd() override;
  void WndProc(TMessage& AMessage) override;
  TZoneTexte* CreerZone(THoteFenetre& AHote) override;
  int32_t LongueurFinLigne() const override { return 1; }
  void ContenuChange(int32_t APosition, int32_t ARetires, int32_t AAjoutes) override;

 private:
  class TFormats;
  bool LireFormat(WPARAM AQuoi, CHARFORMAT2& AFormat);
  bool EcrireFormat(WPARAM AQuoi, const CHARFORMAT2& AFormat);
  // The formats of the document's positions [ADebut, AFin) shown again.
  void MontrerFormats(int32_t ADebut, int32_t AFin);
  int32_t CoupureMot(WPARAM ACode, int32_t APosition);

  std::unique_ptr<TFormats> FFormats;
  TTextAttributes FSelAttributes{*this, atSelected};
  TTextAttributes FDefAttributes{*this, atDefaultText};
  TParaAttributes FParagraph{*this};
};

class TRichEdit : public TCustomRichEdit {
 public:
  KZ_CLASSE(TRichEdit, TCustomRichEdit)
  using TCustomRichEdit::TCustomRichEdit;
};
