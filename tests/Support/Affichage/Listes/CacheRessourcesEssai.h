/*
 * Serves images by name from a map that loads a picture when it is first asked for and owns it
 * from then on, while a separate list logs the requests. A guard object creates such a cache,
 * registers it under the interface's identifier and withdraws it on destruction, so the
 * registration lasts as long as the guard.
 */
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"

// A named-image cache for the lists' tests: the program's resources, each loaded once, the names
// asked kept in order.
class TCacheRessourcesEssai final : public TImplemente<TObjetInterfacable, IGestionCacheImages> {
 public:
  KZ_CLASSE(TCacheRessourcesEssai, TObjetInterfacable)
  TCacheRessourcesEssai() : TImplemente(true) {}
  TKzPngImage* GetImage(StringView ANom) override {
    // Logged before the lookup, so a name asked twice appears twice.
    Noms.push_back(String(ANom));
    std::unique_ptr<TKzPngImage>& image = FImages[String(ANom)];
    // The lookup has just inserted a null entry for a new name; a load that gave null would be
    // tried again at the next request.
    if (!image) image = ChargerPngRessource(ANom);
    return image.get();
  }
  String GetBaliseImg(StringView, const TRect&, StringView, StringView) override { return {}; }
  void AjouterTraitement(StringView, IPtr<ITraitementImage>) override {}
  String GetCle(StringView ANom) override { return String(ANom); }
  void PurgerVariantes() override {}
  std::vector<String> Noms;

 private:
  std::map<String, std::unique_ptr<TKzPngImage>> FImages;
};

// A new such cache registered as the program's image cache for the test's length.
class TCacheRessourcesEnregistre {
 public:
  TCacheRessourcesEnregistre() : Cache(Creer<TCacheRessourcesEssai>()) {
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionCacheImages::IID,
                                                       ReferenceVers<IGestionCacheImages>(Cache));
  }
  ~TCacheRessourcesEnregistre() {
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  }
  // A copy's destructor would withdraw the registration while the first guard still relies on it.
  TCacheRessourcesEnregistre(const TCacheRessourcesEnregistre&) = delete;
  TCacheRessourcesEnregistre& operator=(const TCacheRessourcesEnregistre&) = delete;
  TCacheRessourcesEssai* Cache;
};
