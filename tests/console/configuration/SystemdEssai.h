#pragma once

// The in-memory systemd with chosen ends: a start (a stop) of a unit named in EchecsDemarrage
// (EchecsArret) leaves it failed (still running) with that exit status.

#include <map>

#include "CommunProduits/GestionServices/GestionnaireSystemdMemoire.h"

class TSystemdEssai final : public IGestionnaireSystemd {
 public:
  bool Disponible() override { return Memoire.Disponible(); }
  bool Administrateur() override { return Memoire.Administrateur(); }
  uint32_t Commande(const std::vector<String>& AArguments, String& AErreur) override {
    if (AArguments.size() >= 2) {
      String unite = AArguments.back();
      if (unite.ends_with(u".service")) unite.resize(unite.size() - 8);
      const auto& echecs = AArguments.front() == u"start" ? EchecsDemarrage : EchecsArret;
      if (const auto echec = echecs.find(unite); echec != echecs.end()) {
        TGestionnaireSystemdMemoire::TUnite& u = Memoire.Unites.at(unite);
        u.EtatActif = AArguments.front() == u"start" ? u"failed" : u"active";
        u.StatutSortie = echec->second;
        Memoire.Commandes.push_back(AArguments);
        return 0;
      }
    }
    return Memoire.Commande(AArguments, AErreur);
  }
  bool LireEtat(StringView AUnite, TypeEtatUniteSystemd& AEtat) override {
    return Memoire.LireEtat(AUnite, AEtat);
  }

  TGestionnaireSystemdMemoire Memoire;
  std::map<String, int> EchecsDemarrage;
  std::map<String, int> EchecsArret;
};
