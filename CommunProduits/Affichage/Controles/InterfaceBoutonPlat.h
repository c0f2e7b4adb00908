#pragma once

#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Affichage/Noyau/EvenementNotify.h"
#include "CommunProduits/Base/Geometrie.h"

// What screens and command objects set on a flat icon button: its picture (a resource PNG, one or
// two glyphs, a glyph string, three dots), overlays, focus, down state and click handler.
class IKzFlatBoutonImage : public IInterface {
 public:
  static constexpr TGUID IID{"{B0F51E87-C60F-4928-AAF5-9F226314DFC2}"};
  using Parent = IInterface;

  virtual void SetImageRessource(const String& ANom) = 0;
  virtual void SetGlyphe(TypeCodeChar ACode, TColor ACouleur) = 0;
  virtual void SetGlyphes(TypeCodeChar ACode, TypeCodeChar ACodeDown, TColor ACouleur,
                          TColor ACouleurDown) = 0;
  virtual void SetChaineGlyphes(const String& AChaine) = 0;
  virtual void SetInfoChar(const TypeInfoChar& AInfo) = 0;
  virtual void SetInfosChar(const TypeInfoChar& AInfo, const TypeInfoChar& AInfoDown) = 0;
  virtual void SetSuperposition(TypePlimFontSuperposition ASuperposition,
                                TypePlimFontColor ACouleur, TVerticalAlignment AVAlign) = 0;
  virtual void SetSuperpositionTexte(const String& ATexte, TypePlimFontColor ACouleur,
                                     TVerticalAlignment AVAlign) = 0;
  virtual void SetTroisPoints() = 0;
  virtual void PrendreFocus() = 0;
  virtual void SetDownSansClic(bool AValeur) = 0;
  virtual TPoint GetPointMenu() = 0;
  virtual TNotifyEvent GetOnClick() = 0;
  virtual void SetOnClick(const TNotifyEvent& AEvenement) = 0;
};
