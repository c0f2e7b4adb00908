#pragma once

#include <utility>

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The special-folder service of a test: every folder is one given path; the base last asked is
// kept.
class TDossierTemporaireEssai final : public TImplemente<TObjetInterfacable, IDossierSpecial> {
 public:
  explicit TDossierTemporaireEssai(String AChemin)
      : TImplemente(true), FChemin(std::move(AChemin)) {}
  String CheminDossier(TypeBaseDossierSpecial ABase, TypeNiveauDossierSpecial, uint8_t,
                       StringView) override {
    Base = ABase;
    return FChemin;
  }
  String CheminDossierNomme(StringView, TypeBaseDossierSpecial, TypeNiveauDossierSpecial, uint8_t,
                            StringView) override {
    return FChemin;
  }
  String CheminDossierContexte(IContexteExecution&) override { return FChemin; }
  String GetDossierApplication() override { return FChemin; }
  bool SetDossierApplication(StringView) override { return false; }

  TypeBaseDossierSpecial Base = TypeBaseDossierSpecial::bdsDocuments;

 private:
  String FChemin;
};
