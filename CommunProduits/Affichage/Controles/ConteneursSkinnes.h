#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/BarreOutils.h"
#include "CommunProduits/Affichage/Plateforme/BarresDefilement.h"
#include "CommunProduits/Affichage/Plateforme/BoiteDefilement.h"
#include "CommunProduits/Affichage/Plateforme/Onglets.h"

// Three thin skinned containers: a page control whose tabs stay 20 pixels high at 96 dpi, the
// console's scroll box (wheel steps, scroll events that may change the position, bars only when
// needed, post-resize) and a tool bar painting its buttons flat in a colour set. Main thread.

class TKzPageControl : public TPageControl {
 public:
  KZ_CLASSE(TKzPageControl, TPageControl)
  TKzPageControl(TCleComposant ACle, TComponent* AOwner);
};

class TKzScrollBox : public TScrollBox {
 public:
  KZ_CLASSE(TKzScrollBox, TScrollBox)
  TKzScrollBox(TCleComposant ACle, TComponent* AOwner);

  // The wheel moves the vertical bar by 120 pixels a notch.
  bool MoletteVerticale = true;
  TScrollEvent OnHScroll;
  TScrollEvent OnVScroll;
  TNotifyEvent OnPostResize;

  // A size change restarts timer 1.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

 protected:
  virtual void DoPostResize();
  void CreateWnd() override;
  void WndProc(TMessage& AMessage) override;
  void AlignControls(TControl* AControl, TRect& ARect) override;
  void ChangeScale(int32_t AM, int32_t AD) override;
  void AvantDestruction() override;

 private:
  TPostResize FPostResize{*this, 1, [this] { DoPostResize(); }};
};

class TKzToolBar : public TToolBar {
 public:
  KZ_CLASSE(TKzToolBar, TToolBar)
  TKzToolBar(TCleComposant ACle, TComponent* AOwner);

  void DefinirCouleur(TColor AColor) { SetColor(AColor); }
  // The set its buttons are painted in: dark under the pointer, light on dark when down.
  TJeuxCouleurs JeuCouleurs;
  TColor CouleurFond;
  // 0 at creation; the main window's look sets white or $C5C5C5.
  TColor CouleurTexte = 0;

 protected:
  bool IsCustomDrawn(TCustomDrawTarget ATarget, TCustomDrawStage AStage) override;
  bool CustomDraw(const TRect& ARect, TCustomDrawStage AStage) override;
  bool CustomDrawButton(TToolButton* AButton, TCustomDrawState AState, TCustomDrawStage AStage,
                        TTBCustomDrawFlags& AFlags) override;
};

// Their style hooks, registered while the unit lives.
void EnregistrerCrochetsConteneurs();
void RetirerCrochetsConteneurs();
