#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Ressources.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Serialisation/Flux.h"

// A picture that does not decode, or a file that cannot be read or written.
KZ_DECLARER_EXCEPTION(EInvalidGraphic, Exception);

// A picture in memory, read from and written to its file format.
//
// Thread: one at a time.
class TGraphic {
 public:
  TGraphic();
  virtual ~TGraphic();
  TGraphic(const TGraphic&) = delete;
  TGraphic& operator=(const TGraphic&) = delete;

  int32_t GetWidth() const;
  int32_t GetHeight() const;
  bool GetEmpty() const;
  bool GetTransparent() const { return FTransparent; }
  virtual void SetTransparent(bool ATransparent) { FTransparent = ATransparent; }

  // The rest of the stream is the file; EInvalidGraphic when it does not decode.
  void LoadFromStream(TFlux& AFlux);
  void SaveToStream(TFlux& AFlux) const;
  void LoadFromFile(StringView AChemin);
  void SaveToFile(StringView AChemin) const;
  // The program's resource of this graphic's type (BITMAP, JPEG, else RCDATA); EResNotFound
  // when there is none.
  void LoadFromResourceName(HINSTANCE AInstance, StringView ANom);
  // The pixels of any graphic, converted to this one's.
  virtual void Assign(const TGraphic& ASource);

  // Inside the layer: the pixels, and those drawn (transparency applied).
  TSurface& Surface() const { return *FSurface; }
  virtual const TSurface& SurfaceAffichee() const { return *FSurface; }

 protected:
  // The format written ("PNG", "BMP", "JPG") and the quality given to the writer (-1: its own).
  virtual const char* Format() const = 0;
  virtual int Qualite() const { return -1; }
  virtual StringView TypeRessource() const { return u"RCDATA"; }
  // The decoded pixels into this graphic's pixel format.
  virtual void Adopter() = 0;

 private:
  std::unique_ptr<TSurface> FSurface;
  bool FTransparent = false;
};

enum TPixelFormat : uint8_t { pf24bit, pf32bit };
enum TAlphaFormat : uint8_t { afIgnored, afDefined, afPremultiplied };

// A bitmap with its canvas. pf24bit rows are four bytes a pixel (B, G, R, 255), the toolkit's
// raster operations needing them so; pf32bit rows are B, G, R, A, premultiplied.
class TBitmap final : public TGraphic {
 public:
  TBitmap();
  ~TBitmap() override;

  TCanvas* GetCanvas();
  TPixelFormat GetPixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat AFormat);
  TAlphaFormat GetAlphaFormat() const { return FAlphaFormat; }
  void SetAlphaFormat(TAlphaFormat AFormat) { FAlphaFormat = AFormat; }
  // New pixels are white.
  void SetSize(int32_t AWidth, int32_t AHeight);
  void SetWidth(int32_t AWidth) { SetSize(AWidth, GetHeight()); }
  void SetHeight(int32_t AHeight) { SetSize(GetWidth(), AHeight); }
  // Row y from the top; null outside the bitmap.
  uint8_t* ScanLine(int32_t AY);
  // The bottom-left pixel unless fixed with SetTransparentColor.
  TColor GetTransparentColor() const;
  void SetTransparentColor(TColor AColor) { FTransparentColor = AColor; }

  const TSurface& SurfaceAffichee() const override;

 protected:
  const char* Format() const override { return "BMP"; }
  StringView TypeRessource() const override { return u"BITMAP"; }
  void Adopter() override;

 private:
  class TCanvasBitmap;
  std::unique_ptr<TCanvasBitmap> FCanvas;
  TPixelFormat FPixelFormat = pf24bit;
  TAlphaFormat FAlphaFormat = afIgnored;
  TColor FTransparentColor = clDefault;
  mutable std::unique_ptr<TSurface> FMasquee;
};

// A PNG picture, its alpha and palette transparency kept; the drawing library derives its own.
class TPngImage : public TGraphic {
 protected:
  const char* Format() const override { return "PNG"; }
  void Adopter() override;
};

class TJPEGImage final : public TGraphic {
 public:
  int GetCompressionQuality() const { return FQualite; }
  void SetCompressionQuality(int AQualite) { FQualite = AQualite; }

 protected:
  const char* Format() const override { return "JPG"; }
  StringView TypeRessource() const override { return u"JPEG"; }
  int Qualite() const override { return FQualite; }
  void Adopter() override;

 private:
  int FQualite = 90;
};

inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);

// Any of the pictures above, with the imaging component's scaler.
class TWICImage final : public TGraphic {
 public:
  // Resized with the layer's resampler, AMode one of the imaging component's interpolation
  // numbers (0 to 4). E_INVALIDARG for an empty image, a side of 0 or above 32767 or an unknown
  // mode, E_OUTOFMEMORY when the pixels cannot be had; the image is unchanged then.
  HRESULT Redimensionner(int32_t ALargeur, int32_t AHauteur, int AMode);

 protected:
  const char* Format() const override { return "PNG"; }
  void Adopter() override;
};

// An icon from an ICO or PNG file, with its alpha.
class TIcon final : public TGraphic {
 protected:
  const char* Format() const override { return "ICO"; }
  void Adopter() override;
};

// A graphic of the class its file names: .bmp, .png, .jpg or .jpeg, .ico.
class TPicture {
 public:
  TPicture();
  ~TPicture();
  // Null while empty.
  TGraphic* GetGraphic() const { return FGraphic.get(); }
  // The picture as a bitmap, an empty one taking the place of any other graphic.
  TBitmap* GetBitmap();
  int32_t GetWidth() const { return FGraphic ? FGraphic->GetWidth() : 0; }
  int32_t GetHeight() const { return FGraphic ? FGraphic->GetHeight() : 0; }
  // EInvalidGraphic for another extension or a file that does not decode; the picture keeps its
  // graphic then.
  void LoadFromFile(StringView AChemin);
  void SaveToFile(StringView AChemin) const;

 private:
  std::unique_ptr<TGraphic> FGraphic;
};

// Images of one size drawn by index; a disabled image is drawn as its luminance at half opacity.
class TImageList {
 public:
  TImageList(int32_t AWidth = 16, int32_t AHeight = 16);
  virtual ~TImageList();
  TImageList(const TImageList&) = delete;
  TImageList& operator=(const TImageList&) = delete;

  int32_t GetWidth() const { return FWidth; }
  int32_t GetHeight() const { return FHeight; }
  // Clears the list.
  void SetSize(int32_t AWidth, int32_t AHeight);
  int32_t GetCount() const { return static_cast<int32_t>(FImages.size()); }
  // The image's top-left part of the list's size; where AMask is not black, transparent. Its index.
  int32_t Add(TBitmap* AImage, TBitmap* AMask);
  // Pixels of AMaskColor transparent.
  int32_t AddMasked(TBitmap* AImage, TColor AMaskColor);
  // A copy of ASource's image AIndex, scaled to the list's size; -1, the list unchanged, when
  // ASource has no such image.
  int32_t AddImage(const TImageList& ASource, int32_t AIndex);
  void Clear();
  void Draw(TCanvas* ACanvas, int32_t AX, int32_t AY, int32_t AIndex, bool AEnabled = true) const;

 private:
  int32_t FWidth;
  int32_t FHeight;
  std::vector<std::unique_ptr<TSurface>> FImages;
};

// The image dragged and the point under the cursor.
class TDragImageList final : public TImageList {
 public:
  using TImageList::TImageList;
  bool SetDragImage(int32_t AIndex, int32_t AHotSpotX, int32_t AHotSpotY);
  int32_t GetDragIndex() const { return FIndex; }
  TPoint GetHotSpot() const { return FPointChaud; }
  // Grows at each SetDragImage, so that a drag under way shows the image set anew.
  uint32_t GetVersion() const { return FVersion; }

 private:
  int32_t FIndex = -1;
  TPoint FPointChaud;
  uint32_t FVersion = 0;
};
