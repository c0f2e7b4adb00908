// Reads arbitrary UTF-16 text as the HTML strings of hints and list cells: colours, the marker
// and its width, plain text and character removal. None may fail; a marked text and a colour read
// must come back as they went.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "CommunProduits/Affichage/Dessin/Html/CouleursHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  String texte(ATaille / 2, u'\0');
  std::memcpy(texte.data(), AOctets, texte.size() * 2);

  TColor couleur = clNone;
  if (ParseHtmlColor(texte, couleur, clNone) && couleur != clNone) {
    TColor relue = clNone;
    if (!ParseHtmlColor(CouleurVersHtml(couleur), relue, clNone) || relue != couleur)
      __builtin_trap();
  }

  int32_t largeur = 0;
  ExtraireTexteHtml(texte, largeur, 300);
  if (!texte.empty()) {
    const int32_t marquee = static_cast<int32_t>(texte.size());
    if (ExtraireTexteHtml(MarquerTexteHtml(texte, marquee), largeur, 300) != texte ||
        largeur != marquee)
      __builtin_trap();
  }

  HtmlToPlainText(texte);
  String copie = texte;
  RemoveChars(copie, StringView(texte).substr(0, 3), false);
  if (copie.size() > texte.size()) __builtin_trap();
  return 0;
}
