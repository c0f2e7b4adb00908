/*
 * Implements a frame that paints a caption over its own client area, adjusts its scroll bars after
 * alignment and scaling, and reports size changes through a post-resize helper whose callback is
 * DoPostResize. Window creation, SetBounds, visibility changes and timer messages all feed that
 * helper. The skinned frame adds events around construction, loading, parenting and showing. Most
 * overrides run the inherited work first, so that their own step sees its outcome.
 */
#include "CommunProduits/Affichage/Controles/Cadre.h"

#include "CommunProduits/Affichage/Controles/EvenementDefilement.h"
#include "CommunProduits/Affichage/Controles/UtilitairesAffichage.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/TypesDessin.h"
#include "CommunProduits/Affichage/Plateforme/Themes.h"

TKzCustomFrame::TKzCustomFrame(TCleComposant ACle, TComponent* AOwner, const TClasse& ARacine)
    : TCustomFrame(ACle, AOwner, ARacine) {
  SetStyleElements(seClient | seBorder);
  InitialiserPoliceDefaut(PoliceA96(*this));
  SetParentFont(false);
  SetParentBackground(false);
  SetParentColor(false);
  SetColor(GetCouleurFond());
}

void TKzCustomFrame::AvantDestruction() {
  // Stopped before the inherited teardown, so that no late timer calls DoPostResize on a frame
  // being taken apart.
  FPostResize.Arreter();
  TCustomFrame::AvantDestruction();
}

void TKzCustomFrame::SetShowCaption(const String& AValeur) {
  FShowCaption = AValeur;
  Invalidate();
}

void TKzCustomFrame::SetShowCaptionFormat(TypePCaptionFormat AValeur) {
  FShowCaptionFormat = AValeur;
  Invalidate();
}

void TKzCustomFrame::SetShowCaptionHAlign(TAlignment AValeur) {
  FShowCaptionHAlign = AValeur;
  Invalidate();
}

void TKzCustomFrame::SetShowCaptionVAlign(TVerticalAlignment AValeur) {
  FShowCaptionVAlign = AValeur;
  Invalidate();
}

void TKzCustomFrame::CreateWnd() {
  TCustomFrame::CreateWnd();
  FPostResize.ApresCreationFenetre();
}

void TKzCustomFrame::PaintWindow(HDC ADc) {
  TCustomFrame::PaintWindow(ADc);
  // Painted after the inherited drawing, or the background would cover the caption.
  PeindreTitre(*ADc);
}

void TKzCustomFrame::PeindreTitre(TCanvas& ACanvas) {
  if (FShowCaption.empty()) {
    // Without a caption the rectangle is cleared too, so GetRectLegende does not keep the place of
    // a former one. The setters only invalidate: the rectangle changes at the next paint.
    FRectLegende = {};
    return;
  }
  DessinerTexteSurFond(ACanvas, GetColor(), GetClientRect(), FShowCaption, FShowCaptionHAlign,
                       FShowCaptionVAlign, FShowCaptionFormat, FRectLegende);
}

void TKzCustomFrame::AlignControls(TControl* AControl, TRect& ARect) {
  TCustomFrame::AlignControls(AControl, ARect);
  AjusterAscenseursSelonTaille(*this);
}

void TKzCustomFrame::ChangeScale(int32_t AM, int32_t AD) {
  TCustomFrame::ChangeScale(AM, AD);
  AjusterAscenseursSelonTaille(*this);
}

void TKzCustomFrame::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // Read before the inherited call replaces the size, so the helper can tell a resize from a plain
  // move.
  const TSize avant{GetWidth(), GetHeight()};
  TCustomFrame::SetBounds(ALeft, ATop, AWidth, AHeight);
  FPostResize.ApresRedimensionnement(avant);
}

void TKzCustomFrame::DoPostResize() {
  if (OnPostResize) OnPostResize(this);
  // The caption is placed within the client rectangle, so a new size moves it. The event runs
  // first, so a caption set by its handler is taken into account.
  if (!FShowCaption.empty()) Invalidate();
}

void TKzCustomFrame::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_TIMER:
      if (FPostResize.TraiterTimer(AMessage)) return;
      break;
    case CM_VISIBLECHANGED:
      // The inherited procedure runs first, then the helper; returning here keeps the message from
      // being dispatched a second time below.
      TCustomFrame::WndProc(AMessage);
      FPostResize.ApresVisibilite(AMessage);
      return;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Leaving by break, unlike the case above, still hands the message to the inherited
      // procedure, which does the scrolling.
      AppelerEvenementDefilement(this, AMessage, OnHScroll, OnVScroll);
      break;
    default:
      break;
  }
  TCustomFrame::WndProc(AMessage);
}

TKzSkinFrame::TKzSkinFrame(TCleComposant ACle, TComponent* AOwner)
    : TAvecSkin(ACle, AOwner, TKzSkinFrame::Classe()) {}

TKzSkinFrame::TKzSkinFrame(TCleComposant ACle, TComponent* AOwner, TKzSkinData* ASkinData)
    : TAvecSkin(ACle, AOwner, TKzSkinFrame::Classe()), FSkinDonnee(ASkinData) {}

void TKzSkinFrame::AfterConstruction() {
  // The descriptions first, as the frame's constructor reads its resource.
  TKzFrame::AfterConstruction();
  SetName(u"");
  // Hooked before any skin data is handed over, so the handler is in place when the holder
  // receives it.
  FSkin.SetOnInitialiseSkinData(TEventInitSkinData(this, &TKzSkinFrame::SkinInitialise));
  if (FSkinDonnee) FSkin.SetKzSkinData(FSkinDonnee);
  InitialiserFrame();
  if (OnCreate) OnCreate();
}

void TKzSkinFrame::AvantDestruction() {
  // The handler runs ahead of the inherited teardown.
  if (OnDestroy) OnDestroy();
  TKzFrame::AvantDestruction();
}

void TKzSkinFrame::Loaded() {
  TKzFrame::Loaded();
  if (OnLoaded) OnLoaded();
}

void TKzSkinFrame::SetParent(TWinControl* AParent) {
  TKzFrame::SetParent(AParent);
  // Any component state flag, not only loading, holds this back. A null AParent does not.
  if (GetComponentState() == 0) FSkin.InitSiNecessaire();
}

void TKzSkinFrame::SkinInitialise(TKzSkinData* ASkinData) {
  if (OnPostInitSkinData) OnPostInitSkinData(ASkinData);
}

void TKzSkinFrame::DoShowingChanged() {
  if (OnShowingChanged) OnShowingChanged();
}

void TKzSkinFrame::WndProc(TMessage& AMessage) {
  TKzFrame::WndProc(AMessage);
  if (AMessage.Msg == CM_SHOWINGCHANGED) DoShowingChanged();
}
