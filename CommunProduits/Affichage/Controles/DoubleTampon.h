#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControleDessine.h"
#include "CommunProduits/Affichage/Plateforme/GdiPlus.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Objets/Modele/Possede.h"

// The base of the self-drawn controls that paint into an off-screen bitmap: a subclass draws its
// whole content in Dessiner; the base redraws the buffer only when it is marked (resize settled
// for 100 ms, invalidation, end of a batch of updates), copies it on every paint without erasing,
// offers primitives anti-aliased or plain, and hosts draw controls painted over the content.
// Main thread.

// The resize timer's identifier and delay.
inline constexpr UINT_PTR kTimerRetaillage = 1;
inline constexpr UINT kDelaiRetaillage = 100;

using TUpdatePrc = std::function<void()>;

class TKzDoubleBufferedCtrl : public TCustomControl {
 public:
  KZ_CLASSE(TKzDoubleBufferedCtrl, TCustomControl)
  TKzDoubleBufferedCtrl(TCleComposant ACle, TComponent* AOwner);
  ~TKzDoubleBufferedCtrl() override;

  // The explicit target when set, else the buffer's canvas.
  TCanvas* GetCanvasDessin();
  void SetCanvasDessin(TCanvas* ACanvas) { FCanvasDessin = ACanvas; }
  TBitmap& GetBuffer() { return FBuffer; }
  // A printer's metafile canvas arrives with printing: until then never.
  bool EstImpressionMetafile() const { return false; }
  bool PeutDessiner() const { return EstImpressionMetafile() || FPret; }
  void AssurerPret();
  bool GetPret() const { return FPret; }
  bool SansAntiAlias() const { return EstImpressionMetafile() || FSansAntiAlias; }
  bool UtiliserGdiPlus() const { return !SansAntiAlias() && FGraphics != nullptr; }
  int32_t EchelleDPI(int32_t AValeur);
  virtual void SetSansAntiAlias(bool AValeur);
  virtual void SetPret() { FPret = true; }
  virtual void InvaliderBuffer() { FBufferARecreer = true; }
  bool GetBufferARecreer() const { return FBufferARecreer; }
  virtual void BeginUpdate() { ++FNiveauMiseAJour; }
  // The last one calls OnEndUpdate and repaints; one too many does nothing.
  virtual void EndUpdate();
  bool EnMiseAJour() const { return FNiveauMiseAJour > 0; }
  virtual void CopierBuffer();

  // A new size redraws the buffer once it has settled for kDelaiRetaillage.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  // Passed on only when ready and not in a batch.
  void Invalidate() override;
  // The buffer redrawn and painted now, when ready and not in a batch.
  void Repaint() override;

  // Owned; hit-tested in the order added.
  TDrawControl* AjouterControle(TPossede<TDrawControl> AControle);
  TDrawControl* ControleEn(int32_t AX, int32_t AY, bool AInclureDesactives) const;
  void RelacherControleEnfonce() { FRoutage.RelacherEnfonce(); }
  TDrawControl* GetControleSurvol() const { return FRoutage.GetChaud(); }
  TDrawControl* GetControleEnfonce() const { return FRoutage.GetEnfonce(); }
  TSize GetTailleCar() const { return FTailleCar; }

  TUpdatePrc OnEndUpdate;
  // After each redraw of the buffer.
  TNotifyEvent OnRecreateBuffer;

 protected:
  virtual void Dessiner(int32_t AWidth, int32_t AHeight) = 0;
  virtual void ReinitialiserZoneDessin();
  virtual void ApresRetaillage();
  virtual void NotifierPeinture(bool) {}
  void Paint() override;
  void WndProc(TMessage& AMessage) override;

  // Drawing primitives on GetCanvasDessin, through GDI+ while the buffer is redrawn unless
  // anti-aliasing is off.
  void PreparerCrayon();
  void PreparerPinceau(bool AHachure);
  void MoveTo(int32_t AX, int32_t AY);
  void LineTo(int32_t AX, int32_t AY);
  void DessinerEllipse(const TRect& ARect, bool AHachure);
  void DessinerArc(const TRect& ARect, TPoint AP1, TPoint AP2, float ADebut, float ABalayage);
  void DessinerCamembert(const TRect& ARect, TPoint AP1, TPoint AP2, float ADebut,
                         float ABalayage, bool AHachure);
  // AAlpha: the fill's opacity with anti-aliasing, 0 opaque.
  void DessinerPolygone(std::span<const TPoint> APoints, bool AHachure, uint8_t AAlpha = 0);
  void DessinerCadre(const TRect& ARect, TColor ACouleur);

  // Over no draw control (the charts show the hand).
  TCursor FCurseurDefaut = crDefault;

 private:
  void RecreerBuffer(int32_t AWidth, int32_t AHeight);
  TPoint OrigineControles();
  void ArreterTimerRetaillage();

  TBitmap FBuffer;
  bool FSansAntiAlias = false;
  bool FTimerRetaillage = false;
  bool FBufferARecreer = false;
  bool FPret = false;
  bool FPremierePeinture = false;
  int32_t FNiveauMiseAJour = 0;
  TCanvas* FCanvasDessin = nullptr;
  std::unique_ptr<TGPGraphics> FGraphics;
  std::vector<TPossede<TDrawControl>> FDrawControls;
  TRoutageControlesDessines FRoutage{*this};
  TRect FRectBuffer;
  TPoint FPositionCrayon;
  TSize FTailleCar;
};
