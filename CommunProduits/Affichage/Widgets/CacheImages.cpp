/*
 * Keeps named resource pictures in memory, loading each one at its first request and handing out
 * pointers to pictures the cache still owns. GetImage turns the name into a key, looks among the
 * loaded pictures, then for a registered treatment, and otherwise loads the plain resource. A
 * picture with a replacement text also has its address recorded, which is how the text is found
 * from the picture later. A treatment, or a first replacement text, added after the loading does
 * not reach the picture already cached.
 */
#include "CommunProduits/Affichage/Widgets/CacheImages.h"

#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Application/Diagnostics/TracePngEcran.h"
#include "CommunProduits/Base/Format.h"

namespace {

constexpr StringView kCodeLangue = u"1036";
// The picture class's name, which the colour-blind variants' keys start with.
constexpr StringView kClasseImage = u"TKzPngImage";

}  // namespace

TGestionCacheImages::TGestionCacheImages(uint8_t AMode, bool AIncorpore)
    : TImplemente(true), FMode(AMode), FIncorpore(AIncorpore) {
  AjouterTexteRemplacement(u"X", u"CocheVerte");
  AjouterTexteRemplacement(u"(X)", u"CocheGrise");
  AjouterTexteRemplacement(u"X", u"CocheCroixRouge");
  AjouterTexteRemplacement(u"(X)", u"CocheCroixGrise");
  AjouterTexteRemplacement(u"X", u"cocheskinee");
  AjouterTexteRemplacement(u"(X)", u"CocheAbsencePersonnalisee");
  AjouterTexteRemplacement(u"Couleur", u"PaletteDesCouleurs");
}

String TGestionCacheImages::GetCle(StringView ANom) {
  return Format(u"%s-#%s", {kClasseImage, ANom});
}

// In mode 1 the key TKzPngImage-#Logo becomes TKzPngImage-#Logo-L1036. Replacement texts stay
// under the plain key.
String TGestionCacheImages::CleRecherche(const String& ACle) const {
  return FMode == 1 ? Format(u"%s-L%s", {ACle, kCodeLangue}) : ACle;
}

String TGestionCacheImages::TexteRemplacement(const TKzPngImage* AImage) {
  const auto cle = FClesImages.find(AImage);
  if (cle == FClesImages.end()) return {};
  const auto texte = FTextesRemplacement.find(cle->second);
  return texte == FTextesRemplacement.end() ? String() : texte->second;
}

void TGestionCacheImages::AjouterTexteRemplacement(StringView ATexte, StringView ANom) {
  FTextesRemplacement[GetCle(ANom)] = String(ATexte);
}

TKzPngImage* TGestionCacheImages::GetImage(StringView ANom) {
  const String cle = GetCle(ANom);
  const String recherche = CleRecherche(cle);
  if (const auto image = FImages.find(recherche); image != FImages.end()) {
    TDebuggerListeImage::TraceImgRessource(ANom);
    return image->second.get();
  }
  auto traitement = FTraitements.find(cle);
  // A treatment under the plain key wins over one registered for the language.
  if (traitement == FTraitements.end() && FMode == 1) traitement = FTraitements.find(recherche);
  std::unique_ptr<TKzPngImage> image;
  if (traitement != FTraitements.end()) {
    image = ChargerPngRessource(traitement->second->NomRessourceTraitee());
    image->SetTraitement(traitement->second);
    image->ExecuterTraitement();
  } else {
    image = ChargerPngRessource(ANom);
  }
  TKzPngImage* resultat = image.get();
  FImages[recherche] = std::move(image);
  if (FTextesRemplacement.contains(cle)) FClesImages[resultat] = cle;
  return resultat;
}

String TGestionCacheImages::GetBaliseImg(StringView ANom, const TRect& AMarges, StringView ATitre,
                                         StringView AId) {
  if (FIncorpore) return PngVersBaliseImg(GetImage(ANom), 0, AMarges, ATitre, AId);
  const String id = AId.empty() ? String() : Format(u"id=\"%s\" ", {AId});
  const String titre = ATitre.empty() ? String() : Format(u"title=\"%s\" ", {EchapperHtml(ATitre)});
  const String style =
      AMarges == TRect{}
          ? String()
          : Format(u"style=\"%s: %dpx %dpx %dpx %dpx;\" ",
                   {u"margin", AMarges.Top, AMarges.Right, AMarges.Bottom, AMarges.Left});
  return Format(u"<img %s%s%s %s=\"%s\"/>", {id, titre, style, u"resourceid", ANom});
}

void TGestionCacheImages::AjouterTraitement(StringView ACle, IPtr<ITraitementImage> ATraitement) {
  // ACle is a full key as GetCle builds it, not a bare name. The first treatment registered for a
  // key stays, whereas a replacement text is overwritten.
  FTraitements.try_emplace(String(ACle), std::move(ATraitement));
}

void TGestionCacheImages::PurgerVariantes() {
  for (auto image = FImages.begin(); image != FImages.end();) {
    if (!AVarianteDaltonien(image->first)) {
      ++image;
      continue;
    }
    // Removed before the picture is freed, since the map is keyed by address and a later picture
    // at the same address would inherit the text. Pointers handed out for a purged picture are
    // invalid afterwards.
    FClesImages.erase(image->second.get());
    image = FImages.erase(image);
  }
}
