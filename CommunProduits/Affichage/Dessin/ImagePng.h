#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"

// A treatment drawn over a picture after each load; the named-image cache attaches them.
class ITraitementImage : public IInterface {
 public:
  static constexpr TGUID IID{"{DDCC204B-EAEB-4B31-B1EA-AE3A24EA86B2}"};
  using Parent = IInterface;

  // Draws on or alters the picture, given its rectangle (0, 0, width, height) and a canvas on it.
  virtual void AppliquerTraitement(const TRect& ARect, TCanvas& ACanvas) = 0;
  // The resource the treated picture is loaded from.
  virtual String NomRessourceTraitee() = 0;
};

// A PNG picture of the program's resources that remembers its resource, is enlarged to the current
// dpi when loaded, can be loaded again at 96 dpi or at the current dpi, and carries an optional
// treatment applied after each load. Main thread.
class TKzPngImage : public TPngImage {
 public:
  // The resource ANom at its stored size; EResNotFound or EInvalidGraphic go to the caller.
  void LoadFromResourceNameNoDPI(StringView ANom);
  // The same (AInstance unused: resources come from the program), then enlarged by the current
  // dpi above 96 with cubic interpolation; each call counts in UpscaleCnt.
  void LoadFromResourceName(HINSTANCE AInstance, StringView ANom);
  // A new picture sharing the treatment, loaded from the treatment's resource (else this one's)
  // at the current dpi, or at 96 dpi, the treatment applied.
  std::unique_ptr<TKzPngImage> CloneDPI() const;
  std::unique_ptr<TKzPngImage> CloneNoDPI() const;
  // The treatment over the picture; the NoDPI one with its canvas font at 96 dpi.
  void ExecuterTraitement();
  void ExecuterTraitementNoDPI();
  // ABitmap of the picture's size, filled with ATransparentColor, the picture drawn over it (a
  // fresh CloneDPI when enlarged), then transparent on that colour.
  void InitTransparentBitmap(TBitmap& ABitmap, TColor ATransparentColor) const;
  // From another TKzPngImage its resource, treatment and enlargement too; from any other graphic
  // they are cleared.
  void Assign(const TGraphic& ASource) override;
  // Stretched into ARect, its resource name recorded in the debug image lists.
  void Draw(TCanvas& ACanvas, const TRect& ARect);

  const IPtr<ITraitementImage>& GetTraitement() const { return FTraitement; }
  void SetTraitement(IPtr<ITraitementImage> ATraitement) { FTraitement = std::move(ATraitement); }
  const String& GetNomRessource() const { return FNomRessource; }
  bool GetUpscaled() const { return FUpscaled; }
  int32_t GetUpscaleCnt() const { return FUpscaleCnt; }

 private:
  void Traiter(int32_t APixelsParPouce);
  std::unique_ptr<TKzPngImage> Cloner(bool ASelonDPI) const;

  IPtr<ITraitementImage> FTraitement;
  String FNomRessource;
  bool FUpscaled = false;
  int32_t FUpscaleCnt = 0;
};
