#pragma once

#include <utility>

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The special-folder service of a test: every folder is one given path; the base and the sub-folder
// last asked are kept.
class TDossierTemporaireEssai final : public TImplemente<TObjetInterfacable, IDossierSpecial> {
 public:
  explicit TDossierTemporaireEssai(String AChemin)
      : TImplemente(true), FChemin(std::move(AChemin)) {}
  String CheminDossier(TypeBaseDossierSpecial ABase, TypeNiveauDossierSpecial, uint8_t,
                       StringView ASousDossier) override {
    Base = ABase;
    SousDossier = String(ASousDossier);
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
  String SousDossier;

 private:
  String FChemin;
};
