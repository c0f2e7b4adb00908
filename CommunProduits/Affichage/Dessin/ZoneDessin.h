#pragma once

#include <cstdint>
#include <functional>

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"

// A light control whose whole content is painted by code, into an off-screen bitmap so that a
// repaint without change only copies pixels. It draws its own drag image, keeps a roll-over
// context while the pointer is over it, and asks for its hint at the pointer's position. Main
// thread.

enum TDrawContext : uint8_t { dcSelected, dcDrag, dcPrint, dcRollOver };
KZ_DECRIRE_ENUMERATION(TDrawContext, dcSelected, dcDrag, dcPrint, dcRollOver)
using TDrawContexts = TEnsembleDe<TDrawContext>;

class TKzDrawingZone;
using TKzCustomDrawEvent =
    std::function<void(TKzDrawingZone* ASender, TCanvas& ACnvs, TDrawContexts ADrawContexts)>;
// May change the hint shown at (X, Y), in client coordinates; empty shows none.
using THintZoneEvent = std::function<void(TObject* ASender, int32_t AX, int32_t AY, String& AHint)>;

class TKzCustomDrawingZone : public TGraphicControl {
 public:
  KZ_CLASSE(TKzCustomDrawingZone, TGraphicControl)
  TKzCustomDrawingZone(TCleComposant ACle, TComponent* AOwner);

  // CanevasDessin when set, else the bitmap's canvas with AvecTampon, else the control's.
  TCanvas* GetCanvasDessin();
  int32_t LargeurDessin();
  int32_t HauteurDessin();
  bool GetAvecTampon() const { return FAvecTampon; }
  void SetAvecTampon(bool AValeur);
  bool GetTamponValide() const { return FTamponValide; }
  bool GetDejaPeint() const { return FDejaPeint; }
  TBitmap* GetTampon() { return &FTampon; }
  // The drawing canvas's brush and pen parked in Pinceau and Stylo, and back.
  void SauverOutilsCanevas();
  void RestaurerOutilsCanevas();
  void CopierTampon();
  // The next paint draws again; a control already painted and inside its parent repaints now.
  void InvaliderTampon();

  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  // The drawing in dcDrag, then drawn again without it.
  TDragImageList* GetDragImages() override;

  TPen Stylo;
  TBrush Pinceau;
  TCanvas* CanevasDessin = nullptr;
  THintZoneEvent OnHintZone;
  bool SuiviSurvol = false;
  TDrawContexts ContextesDessin;

 protected:
  // The font and colour of the control over the canvas's clip rectangle.
  virtual void DessinerFond();
  // The canvas's clip rectangle filled with its brush.
  static void RemplirZoneDecoupage(TCanvas& ACanvas);
  virtual void Dessiner();
  virtual void EntreeSouris();
  virtual void SortieSouris();
  void Paint() override;
  void WndProc(TMessage& AMessage) override;
  // Both clamped to 0..65535: the bitmap's size (grown through AgrandirTampon), or without a
  // bitmap the control's unless it is client-aligned.
  void SetTailleDessin(int32_t ALargeur, int32_t AHauteur);
  // The new strips filled with the current brush.
  void AgrandirTampon(int32_t ADx, int32_t ADy);
  // Drawn first, then repainted: what changed shows at once.
  void Redessiner();

 private:

  TBitmap FTampon;
  TDragImageList FImagesGlisser;
  bool FAvecTampon = true;
  bool FTamponValide = false;
  bool FDejaPeint = false;
};

class TKzDrawingZone : public TKzCustomDrawingZone {
 public:
  KZ_CLASSE(TKzDrawingZone, TKzCustomDrawingZone)
  using TKzCustomDrawingZone::TKzCustomDrawingZone;

  TKzCustomDrawEvent OnCustomDraw;

 protected:
  void Dessiner() override;
};
