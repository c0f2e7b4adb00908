#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Dessin/ImagePlimFont.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"

// A title band: its caption in the title font, an icon-font glyph at its left and two flat
// buttons at its right (help and configuration), hidden until asked for. Main thread.

// A press of the mouse: its button (VK_LBUTTON, VK_RBUTTON, VK_MBUTTON) and client point.
using TEvenementSourisTitre = TDelegue<void(TObject* ASender, uint16_t ABouton, TPoint APoint)>;

class TKzPanelTitre : public TPanel {
 public:
  KZ_CLASSE(TKzPanelTitre, TPanel)
  // The buttons SetBouton and SetHintBouton know.
  static constexpr int32_t BoutonAide = 5;
  static constexpr int32_t BoutonConfiguration = 8;

  // 28 pixels high at 96 dpi, bold white title.
  TKzPanelTitre(TCleComposant ACle, TComponent* AOwner);

  // The title text, repainted at once.
  void SetCaption(StringView ATitre) override;
  // Unknown numbers do nothing.
  void SetBouton(int32_t ANumero, bool AVisible);
  void SetHintBouton(int32_t ANumero, StringView AHint);
  TFontStyles GetStyleTitre() const { return FStyleTitre; }
  void SetStyleTitre(TFontStyles AStyle);
  TColor GetCouleurTitre() const { return FCouleurTitre; }
  void SetCouleurTitre(TColor ACouleur);
  // An 18-pixel glyph in a square of the band's height at its left, made on first use.
  void SetImageTitre(const TypeInfoChar& AGlyphe);
  // Null until SetImageTitre.
  TKzPlimFontImage* GetImageTitre() const { return FImageTitre; }
  // Null for unknown numbers.
  TKzFlatBoutonImage* GetBouton(int32_t ANumero) const;

  TNotifyEvent OnAideClick;
  TEvenementSourisTitre OnMouseDown;

 protected:
  void Paint() override;
  void WndProc(TMessage& AMessage) override;

 private:
  TKzFlatBoutonImage* CreerBouton(TypeCodeChar AGlyphe);
  void AideClick(TObject* ASender);

  TKzFlatBoutonImage* FBoutonAide = nullptr;
  TKzFlatBoutonImage* FBoutonConfiguration = nullptr;
  TKzPlimFontImage* FImageTitre = nullptr;
  TFontStyles FStyleTitre = fsBold;
  TColor FCouleurTitre = clWhite;
};
