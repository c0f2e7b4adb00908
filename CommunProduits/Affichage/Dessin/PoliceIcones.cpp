/*
 * Registers the icon font from memory and renders one glyph descriptor into a PNG image by drawing
 * it on a 32-bit bitmap.
 */
#include "CommunProduits/Affichage/Dessin/PoliceIcones.h"

#include <algorithm>
#include <cstring>

#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Noyau/Ressources.h"

intptr_t ChargerPoliceIcones() {
  const auto octets = TrouverRessource(u"RCDATA", u"PlimFont");
  if (!octets) return 0;
  return AddFontMemResource(octets->data(), octets->size(), nullptr);
}

std::unique_ptr<TKzPngImage> PictoVersPng(TSize ATaille, const TypeInfoChar& AInfo,
                                          bool ATransparent, TColor ACouleurPolice) {
  if (!AInfo.Initialized()) return nullptr;
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  // Sized first: a canvas without pixels measures nothing.
  bitmap.SetSize(std::max(1, ATaille.cx), std::max(1, ATaille.cy));
  TCanvas& canvas = *bitmap.GetCanvas();
  canvas.GetFont()->SetName(kPoliceIcones);
  TSize taille = ATaille;
  // The fit works on a copy of the size and may change it; when it fails the requested width comes
  // back, and the bitmap is then sized again to the result.
  if (!AjusterTextePlimFont(canvas, taille, AInfo.CharsString())) taille.cx = ATaille.cx;
  bitmap.SetSize(taille.cx, taille.cy);
  canvas.GetFont()->SetColor(ACouleurPolice);
  canvas.GetBrush()->SetColor(clWhite);
  canvas.GetBrush()->SetStyle(bsSolid);
  const TRect rect{0, 0, taille.cx, taille.cy};
  canvas.FillRect(rect);
  DessinerPicto(canvas, rect, AInfo, taCenter, taVerticalCenter, clNone);
  if (ATransparent) {
    // The layer's bitmaps keep their transparent colour apart: white becomes no pixel here.
    for (int32_t y = 0; y < taille.cy; ++y) {
      uint8_t* ligne = bitmap.ScanLine(y);
      for (int32_t x = 0; x < taille.cx; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, ligne + 4 * x, 4);
        // Only pixels of pure, opaque white are cleared, all four bytes together as premultiplied
        // alpha requires. Edge pixels blended with white stay, and a glyph drawn in white would
        // vanish with the background.
        if (pixel == 0xFFFFFFFFu) std::memset(ligne + 4 * x, 0, 4);
      }
    }
    bitmap.SetAlphaFormat(afPremultiplied);
  }
  auto image = std::make_unique<TKzPngImage>();
  image->Assign(bitmap);
  return image;
}
