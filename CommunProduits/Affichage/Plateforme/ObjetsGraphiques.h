#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Couleurs.h"
#include "CommunProduits/Base/String.h"

// The pen, brush and font a canvas draws with. Each tells its owner of a change through OnChange.
//
// Thread: the canvas's (main thread, or a worker holding the canvas's Lock).

enum TPenStyle : uint8_t {
  psSolid,
  psDash,
  psDot,
  psDashDot,
  psDashDotDot,
  psClear,
  psInsideFrame,
  psAlternate
};
enum TPenMode : uint8_t { pmCopy, pmXor, pmNot, pmNotXor };
enum TBrushStyle : uint8_t {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};

class TObjetGraphique {
 public:
  virtual ~TObjetGraphique() = default;
  std::function<void()> OnChange;

 protected:
  void Changed() {
    if (OnChange) OnChange();
  }
};

class TPen final : public TObjetGraphique {
 public:
  TColor GetColor() const { return FColor; }
  void SetColor(TColor AColor);
  int32_t GetWidth() const { return FWidth; }
  void SetWidth(int32_t AWidth);
  TPenStyle GetStyle() const { return FStyle; }
  void SetStyle(TPenStyle AStyle);
  TPenMode GetMode() const { return FMode; }
  void SetMode(TPenMode AMode);
  void Assign(const TPen& ASource);

 private:
  TColor FColor = clBlack;
  int32_t FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
};

class TBrush final : public TObjetGraphique {
 public:
  TColor GetColor() const { return FColor; }
  void SetColor(TColor AColor);
  TBrushStyle GetStyle() const { return FStyle; }
  void SetStyle(TBrushStyle AStyle);
  void Assign(const TBrush& ASource);

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

// Font styles, combined as bits.
using TFontStyles = uint8_t;
inline constexpr TFontStyles fsBold = 1;
inline constexpr TFontStyles fsItalic = 2;
inline constexpr TFontStyles fsUnderline = 4;
inline constexpr TFontStyles fsStrikeOut = 8;

enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };

struct TPoliceQt;  // the toolkit's font made from the attributes, inside the layer

// Sizes are in pixels: a negative Height is the character height, a positive one the cell height;
// Size is in points at the font's own PixelsPerInch (Height = -MulDiv(Size, PixelsPerInch, 72)).
class TFont final : public TObjetGraphique {
 public:
  TFont();
  ~TFont() override;
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  const String& GetName() const { return FName; }
  void SetName(StringView AName);
  int32_t GetHeight() const { return FHeight; }
  void SetHeight(int32_t AHeight);
  int32_t GetSize() const;
  void SetSize(int32_t ASize);
  int32_t GetPixelsPerInch() const { return FPixelsPerInch; }
  // Keeps Height; Size then reads at the new resolution.
  void SetPixelsPerInch(int32_t APixelsPerInch);
  TFontStyles GetStyle() const { return FStyle; }
  void SetStyle(TFontStyles AStyle);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor AColor);
  // Tenths of a degree, counter-clockwise around the text's reference point.
  int32_t GetOrientation() const { return FOrientation; }
  void SetOrientation(int32_t AOrientation);
  // Kept for the callers; the toolkit chooses the glyphs.
  uint8_t GetCharset() const { return FCharset; }
  void SetCharset(uint8_t ACharset) { FCharset = ACharset; }
  TFontPitch GetPitch() const { return FPitch; }
  void SetPitch(TFontPitch APitch) { FPitch = APitch; }
  // Every attribute, PixelsPerInch included.
  void Assign(const TFont& ASource);

  // Inside the layer: the toolkit's font, found again after a change among those the thread made
  // (a font moved to another thread takes that thread's).
  const TPoliceQt& Police() const;

 private:
  void Modifie();
  std::shared_ptr<const TPoliceQt> NouvellePolice() const;

  String FName = u"Tahoma";
  int32_t FHeight = -11;
  int32_t FPixelsPerInch;
  TFontStyles FStyle = 0;
  TColor FColor = clWindowText;
  int32_t FOrientation = 0;
  uint8_t FCharset = 1;
  TFontPitch FPitch = fpDefault;
  mutable std::shared_ptr<const TPoliceQt> FPolice;
  mutable std::thread::id FFilPolice;
};

// ANombre * ANumerateur / ADenominateur rounded to the nearest, halves away from zero; -1 when
// ADenominateur is 0.
int32_t MulDiv(int32_t ANombre, int32_t ANumerateur, int32_t ADenominateur);

// A font for this process only, from a font file's bytes; its family names go to AFamilles. 0
// when the bytes are not a font.
intptr_t AddFontMemResource(const void* AOctets, size_t ATaille, std::vector<String>* AFamilles);
bool RemoveFontMemResource(intptr_t AFonte);
// The families a text can be drawn or printed in, sorted: the installed scalable ones that write
// Latin, and the platform's faces drawn in another's place (Arial...); icon fonts are left out.
std::vector<String> FamillesPolicesTexte();
