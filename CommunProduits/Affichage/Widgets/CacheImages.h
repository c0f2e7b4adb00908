#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The process-wide named-image cache: each resource picture loaded once (once per language in
// mode 1), its HTML element, and the plain-text stand-ins of the tick marks. The program makes
// one at start and registers it as IGestionCacheImages. Main thread.
class TGestionCacheImages final
    : public TImplemente<TObjetInterfacable, IFournisseurTexteRemplacementImage,
                         IGestionCacheImages> {
 public:
  KZ_CLASSE(TGestionCacheImages, TObjetInterfacable)
  // AMode 0: one picture per name; 1: per name and language. AIncorpore: the HTML element carries
  // the picture's data instead of its name.
  TGestionCacheImages(uint8_t AMode, bool AIncorpore);

  String TexteRemplacement(const TKzPngImage* AImage) override;
  void AjouterTexteRemplacement(StringView ATexte, StringView ANom) override;

  TKzPngImage* GetImage(StringView ANom) override;
  // Not loaded when referred to by name: the engine asks for it by its resourceid.
  String GetBaliseImg(StringView ANom, const TRect& AMarges, StringView ATitre,
                      StringView AId) override;
  void AjouterTraitement(StringView ACle, IPtr<ITraitementImage> ATraitement) override;
  String GetCle(StringView ANom) override;
  void PurgerVariantes() override;

 private:
  String CleRecherche(const String& ACle) const;

  uint8_t FMode;
  bool FIncorpore;
  std::map<String, std::unique_ptr<TKzPngImage>> FImages;
  std::map<String, IPtr<ITraitementImage>> FTraitements;
  std::map<String, String> FTextesRemplacement;
  std::map<const TKzPngImage*, String> FClesImages;
};
