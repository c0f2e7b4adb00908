/*
 * Stands in for the program's image cache and records what is asked of it. A test creates the
 * cache, then a scoped registration that puts it in the extension dictionary; code looking the
 * service up there receives the shared picture, and the test reads the names afterwards.
 */
#pragma once

#include <vector>

#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"

// A named-image cache for tests: one picture for every name, the names asked kept in order.
class TCacheEssai final : public TImplemente<TObjetInterfacable, IGestionCacheImages> {
 public:
  KZ_CLASSE(TCacheEssai, TObjetInterfacable)
  TCacheEssai() : TImplemente(true) {}
  // The picture belongs to the cache, so the pointer is valid only while the cache lives.
  TKzPngImage* GetImage(StringView ANom) override {
    Noms.push_back(String(ANom));
    return &Image;
  }
  String GetBaliseImg(StringView ANom, const TRect& AMarges, StringView ATitre,
                      StringView AId) override {
    // Only the top margin shows, as one character: "a", "t", "i" and 2 give "a|t|i|2". It is a
    // digit for 0 to 9 only.
    return String(ANom) + u"|" + String(ATitre) + u"|" + String(AId) + u"|" +
           String(1, char16_t(u'0' + AMarges.Top));
  }
  void AjouterTraitement(StringView, IPtr<ITraitementImage>) override {}
  String GetCle(StringView ANom) override { return String(ANom); }
  void PurgerVariantes() override {}
  TKzPngImage Image;
  std::vector<String> Noms;
};

// ACache registered as the program's image cache for the test's length.
class TCacheEnregistre {
 public:
  explicit TCacheEnregistre(TCacheEssai* ACache) {
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionCacheImages::IID,
                                                       ReferenceVers<IGestionCacheImages>(ACache));
  }
  ~TCacheEnregistre() {
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  }
  // A copy's destructor would remove the registration while the first object still relies on it.
  TCacheEnregistre(const TCacheEnregistre&) = delete;
  TCacheEnregistre& operator=(const TCacheEnregistre&) = delete;
};
