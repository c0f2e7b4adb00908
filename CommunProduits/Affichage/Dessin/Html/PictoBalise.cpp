/*
 * Renders a glyph descriptor into a square PNG, then wraps that image as HTML markup; no image
 * means an empty string.
 */
#include "CommunProduits/Affichage/Dessin/Html/PictoBalise.h"

#include <memory>

#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/PoliceIcones.h"

String PictoVersBaliseImg(int32_t ACote, const TypeInfoChar& AInfo, TColor ACouleurPolice) {
  const std::unique_ptr<TKzPngImage> image =
      PictoVersPng({ACote, ACote}, AInfo, true, ACouleurPolice);
  return image ? PngVersBaliseImg(image.get(), 0, {}, {}, {}) : String();
}
