#pragma once

#include <span>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/ConteneursSkinnes.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"

// The coloured band at the top of the console's main screens: the border panel that holds the
// tool bar and drags the window, white pill-shaped text buttons, and the operations that colour
// the band and follow the window's activation. Main thread.

// The band's panel: a left press on it moves its form.
class TBorderPanel : public TKzSkinPanel {
 public:
  KZ_CLASSE(TBorderPanel, TKzSkinPanel)
  TBorderPanel(TCleComposant ACle, TComponent* AOwner, TCustomForm* AFiche);

 protected:
  void WndProc(TMessage& AMessage) override;

 private:
  TCustomForm* FFiche;  // not owned
};

// A white pill with its caption in the band's colours; one row lower than its parent.
class TBoutonSansImageEcranPrincipaux : public TKzFlatBoutonImage {
 public:
  KZ_CLASSE(TBoutonSansImageEcranPrincipaux, TKzFlatBoutonImage)
  TBoutonSansImageEcranPrincipaux(TCleComposant ACle, TComponent* AOwner, StringView ACaption,
                                  TColor ACouleurFace, TColor ACouleurTexteSurligne,
                                  TColor ACouleurTexte);
  void SetParent(TWinControl* AParent) override;
  // Pressed or under the pointer.
  bool Surligne() const;

 protected:
  void Paint() override;

 private:
  TColor FCouleurTexteSurligne;
  TColor FCouleurTexte;
  String FTexte;
};

// The tool bar takes its set's dark colour, and the panels and buttons with it.
void AppliquerCouleurBarreOutils(TKzToolBar& ABarre, std::span<TBorderPanel* const> APanneaux,
                                 std::span<TKzPanelTitre* const> ATitres,
                                 std::span<TKzFlatBoutonImage* const> ABoutons);
void AppliquerFaceBouton(const TKzToolBar& ABarre, TKzFlatBoutonImage& ABouton);
// White texts while the form is active, $C5C5C5 otherwise; the bar repaints when they change.
void ActualiserCouleurTexteBarre(TKzToolBar& ABarre, bool AActive);
// WM_NCACTIVATE and WM_NCPAINT, after the form's own handling; other messages are ignored.
void TraiterMessageNonClient(TCustomForm& AFiche, const TMessage& AMessage, TKzToolBar& ABarre);
// The band continued 2 pixels into the window frame on both sides. The window manager draws the
// frame of bordered forms, whose window pixels are the client area here: what the strips cover of
// the frame is nothing then. The window's context is always released.
void PeindreBordsBarreOutils(TCustomForm& AFiche, TKzToolBar& ABarre);
