#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "CommunProduits/Affichage/Controles/ControleDessine.h"
#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"

// Draw controls showing a pictogram, an icon-font glyph or a resource PNG: a passive picture and a
// flat button with its caption, state-dependent face and drop-down menu. Main thread.

EnumFBITypeImage EtatBouton(bool AActif, bool AEnfonce, bool ABas, TEtatsControleDessine AEtat);

class TDrawPictoClass : public TDrawControl {
 public:
  KZ_CLASSE(TDrawPictoClass, TDrawControl)
  using TDrawControl::TDrawControl;

  // Width AHauteur when ALargeur is 0; the pictogram takes the size; repainted.
  void SetTaille(int32_t AHauteur, int32_t ALargeur);
  void SetTaillePicto(TSize ATaille);
  void SetPicto(TypeCodeChar ACode, int32_t AHauteur, int32_t ALargeur);
  void SetPictoInfo(const TypeInfoChar& AInfo, int32_t AHauteur, int32_t ALargeur);
  // AInfoSurvol shows while pressed or down.
  void SetPictos(const TypeInfoChar& AInfo, const TypeInfoChar& AInfoSurvol, int32_t AHauteur,
                 int32_t ALargeur);
  // The PNG resource at its stored size, both glyphs emptied; a missing one shows the 16-pixel
  // error strip.
  void SetImageRessource(StringView ANom);
  void SetBandeEtats(bool AValeur) { FBandeEtats = AValeur; }
  TSize GetTaillePicto() const { return {FLargeurPicto, FHauteurPicto}; }
  const TypeInfoChar& GetPicto() const { return FPicto; }
  TKzPngImage* GetImage() const { return FImage.get(); }

 protected:
  // The PNG is a strip of six state images.
  bool FBandeEtats = false;
  std::unique_ptr<TKzPngImage> FImage;
  TypeInfoChar FPicto = TypeInfoChar::Empty();
  TypeInfoChar FPictoSurvol = TypeInfoChar::Empty();
  int32_t FLargeurPicto = 0;
  int32_t FHauteurPicto = 0;
};

// A status picture: it never captures the mouse.
class TDrawImage : public TDrawPictoClass {
 public:
  KZ_CLASSE(TDrawImage, TDrawPictoClass)
  using TDrawPictoClass::TDrawPictoClass;

  int32_t GetHeight() override;
  int32_t GetPreferredWidth() override;
  bool CaptureSouris() override { return false; }

 protected:
  void Paint() override;
};

class TDrawButton : public TDrawPictoClass {
 public:
  KZ_CLASSE(TDrawButton, TDrawPictoClass)
  TDrawButton(TWinControl* AHote, TCanvas* ACanvas, TCanvas* ACanvasSurvol, bool AModeSurvol,
              TCursor ACurseur);

  // A caption sets the face.
  void SetCaption(StringView ACaption) override;
  // The ellipsis mark instead of the glyph.
  void SetPointsSuspension(bool AValeur);
  void SetBas(bool AValeur) { FBas = AValeur; }
  void SetDessinerFace(bool AValeur) { FDessinerFace = AValeur; }
  // Opened after a click at the bottom-left corner; not owned.
  void SetMenuDeroulant(TObject* AMenu) { FMenuDeroulant = AMenu; }
  TObject* GetMenuDeroulant() const { return FMenuDeroulant; }
  void SetAlignements(TAlignment ATexte, TAlignment APicto);
  int32_t GetMarge() const;
  const TRect& GetRectPicto() const { return FRectPicto; }
  const TKzPngImage* GetImageEtat(EnumFBITypeImage AEtat) const {
    return FImagesEtats[AEtat].get();
  }

  int32_t GetWidth() override;
  int32_t GetHeight() override;
  int32_t GetPreferredWidth() override;

 protected:
  // The list's cell button opens its popup menu at that screen point.
  virtual void DeroulerMenu(int32_t, int32_t) {}
  void MettreAJourImagesEtats(EnumFBITypeImage AEtat);
  void MesurerTexte() override;
  void Paint() override;
  void SuiteClic() override;

 private:
  bool FBas = false;
  bool FDessinerFace = true;
  std::array<std::unique_ptr<TKzPngImage>, 6> FImagesEtats;
  TObject* FMenuDeroulant = nullptr;
  int32_t FMarge = 2;
  TAlignment FAlignementTexte = taCenter;
  TAlignment FAlignementPicto = taCenter;
  bool FPointsSuspension = false;
  // The picture before the caption when set.
  uint8_t FOptionPeinture = 0;
  // The preferred width kept for a host's hit tests until the caption or the font size (both
  // re-measured), the zoom or the pictogram's width changes; -1 when not known.
  int32_t FLargeurPreferee = -1;
  double FZoomLargeurPreferee = 0;
  int32_t FLargeurPictoPreferee = 0;
};
