#pragma once

#include "CommunProduits/Affichage/Controles/InterfacesFiche.h"
#include "CommunProduits/Affichage/Controles/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Controles/Skinnable.h"
#include "CommunProduits/Affichage/Plateforme/BarresDefilement.h"
#include "CommunProduits/Affichage/Plateforme/Cadres.h"

// The console's frames: a skinned look, a caption painted over the client area, scroll bars shown
// only when the frame's outer size is below their range, a post-resize event, and (TKzSkinFrame)
// a skin holder and life-cycle events. Program frames derive from TKzSkinFrame and describe
// themselves below it. Main thread.

using TFrameEvent = TDelegue<void()>;

class TKzCustomFrame : public TCustomFrame {
 public:
  KZ_CLASSE(TKzCustomFrame, TCustomFrame)
  // From the descriptions of its classes below ARacine.
  TKzCustomFrame(TCleComposant ACle, TComponent* AOwner,
                 const TClasse& ARacine = TKzCustomFrame::Classe());

  TNotifyEvent OnPostResize;
  // Not published: each WM_HSCROLL or WM_VSCROLL first, which may change the position.
  TScrollEvent OnHScroll;
  TScrollEvent OnVScroll;

  const String& GetShowCaption() const { return FShowCaption; }
  void SetShowCaption(const String& AValeur);
  void SetShowCaptionFormat(TypePCaptionFormat AValeur);
  void SetShowCaptionHAlign(TAlignment AValeur);
  void SetShowCaptionVAlign(TVerticalAlignment AValeur);
  TRect GetRectLegende() const { return FRectLegende; }
  // A size change restarts timer 1 (every size change, the window manager's too, comes here).
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

 protected:
  virtual void DoPostResize();
  // The caption over the whole client area, not inset by the padding.
  virtual void PeindreTitre(TCanvas& ACanvas);

  void CreateWnd() override;
  void PaintWindow(HDC ADc) override;
  void WndProc(TMessage& AMessage) override;
  void AlignControls(TControl* AControl, TRect& ARect) override;
  void ChangeScale(int32_t AM, int32_t AD) override;
  void AvantDestruction() override;

 private:
  TRect FRectLegende;
  TypePCaptionFormat FShowCaptionFormat = pcfDefault;
  TAlignment FShowCaptionHAlign = taCenter;
  TVerticalAlignment FShowCaptionVAlign = taVerticalCenter;
  String FShowCaption;
  TPostResize FPostResize{*this, 1, [this] { DoPostResize(); }};
};

class TKzFrame : public TKzCustomFrame {
 public:
  KZ_CLASSE(TKzFrame, TKzCustomFrame)
  using TKzCustomFrame::TKzCustomFrame;
};

class TKzSkinFrame : public TAvecSkin<TKzFrame> {
 public:
  KZ_CLASSE(TKzSkinFrame, TKzFrame)
  TKzSkinFrame(TCleComposant ACle, TComponent* AOwner);
  // The holder gets ASkinData before InitialiserFrame and OnCreate.
  TKzSkinFrame(TCleComposant ACle, TComponent* AOwner, TKzSkinData* ASkinData);

  TFrameEvent OnCreate;
  TFrameEvent OnDestroy;
  TFrameEvent OnLoaded;
  TFrameEvent OnShowingChanged;
  // With the skin data object as Sender.
  TNotifyEvent OnPostInitSkinData;

  // Placed in a skinned window, it takes that window's skin data unless loading.
  void SetParent(TWinControl* AParent) override;

 protected:
  virtual void InitialiserFrame() {}
  virtual void DoShowingChanged();

  void AfterConstruction() override;
  void AvantDestruction() override;
  void Loaded() override;
  void WndProc(TMessage& AMessage) override;

 private:
  void SkinInitialise(TKzSkinData* ASkinData);

  TKzSkinData* FSkinDonnee = nullptr;
};
