/*
 * Keeps one glyph descriptor with its display settings and paints it from them. Each setter stores
 * its value and calls Redessiner, even if the value is unchanged. Dessiner lets the base class
 * draw first, then adds the optional frame and the glyph, in the square that RectGlyphe works out
 * afresh from the current size.
 */
#include "CommunProduits/Affichage/Dessin/ImagePlimFont.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/TypesDessin.h"

TKzPlimFontImage::TKzPlimFontImage(TCleComposant ACle, TComponent* AOwner)
    : TKzCustomDrawingZone(ACle, AOwner),
      FInfoChar(TypeInfoChar::CreateBasic(C_icon_bug, clNone, efsNormal, rNormal)) {}

void TKzPlimFontImage::SetInfoChar(const TypeInfoChar& AInfo) {
  FInfoChar = AInfo;
  Redessiner();
}

void TKzPlimFontImage::SetCodeEtCouleur(TypeCodeChar ACode, TColor ACouleur) {
  // Replaces the whole descriptor, so states or overlays set earlier through SetInfoChar are lost.
  SetInfoChar(TypeInfoChar::CreateBasic(ACode, ACouleur, efsNormal, rNormal));
}

void TKzPlimFontImage::SetEncadre(bool AValeur) {
  FEncadre = AValeur;
  Redessiner();
}

void TKzPlimFontImage::SetGlyphSize(uint16_t AValeur) {
  FGlyphSize = AValeur;
  Redessiner();
}

void TKzPlimFontImage::SetVerticalAlignment(TVerticalAlignment AValeur) {
  FVerticalAlignment = AValeur;
  Redessiner();
}

TRect TKzPlimFontImage::RectGlyphe() const {
  // A 40 by 24 control with size 0 gets a square of 24.
  const int32_t cote = FGlyphSize ? FGlyphSize : std::min(GetWidth(), GetHeight());
  return AlignerRectDansRect(cote, cote, {0, 0, GetWidth(), GetHeight()}, taCenter,
                             FVerticalAlignment);
}

void TKzPlimFontImage::ChangeScale(int32_t AM, int32_t AD) {
  TKzCustomDrawingZone::ChangeScale(AM, AD);
  // Only an explicit size is scaled, 16 becoming 24 at a ratio of 144 to 96; 0 must stay 0 to keep
  // following the control's size.
  if (FGlyphSize) FGlyphSize = static_cast<uint16_t>(MulDiv(FGlyphSize, AM, AD));
}

void TKzPlimFontImage::Dessiner() {
  TKzCustomDrawingZone::Dessiner();
  TCanvas& canvas = *GetCanvasDessin();
  if (FEncadre) {
    canvas.GetBrush()->SetColor(GetCouleurFond());
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.GetPen()->SetColor(GetCouleurTrait());
    canvas.Rectangle({0, 0, GetWidth(), GetHeight()});
  }
  if (GetEnabled()) {
    DessinerPicto(canvas, RectGlyphe(), FInfoChar, taCenter, taVerticalCenter, clNone);
  } else {
    // Works on a copy, so the original colour and state are there again once the control is
    // enabled.
    TypeInfoChar inactif = FInfoChar;
    // The state colours only the superposition and overlays: the glyph takes the disabled colour.
    inactif.PictoState = efsDisabled;
    inactif.FontColor = CouleurPlimFont(fcNone, efsDisabled);
    DessinerPicto(canvas, RectGlyphe(), inactif, taCenter, taVerticalCenter, clNone);
  }
}

void TKzPlimFontImage::WndProc(TMessage& AMessage) {
  TKzCustomDrawingZone::WndProc(AMessage);
  // The appearance depends on GetEnabled, so a change of that state needs a new drawing.
  if (AMessage.Msg == CM_ENABLEDCHANGED) Redessiner();
}
