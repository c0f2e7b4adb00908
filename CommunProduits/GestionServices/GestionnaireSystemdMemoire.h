#pragma once

#include <map>

#include "CommunProduits/GestionServices/GestionnaireSystemd.h"

// systemd in memory, on the program's clock (Horloge()): units are known by their files in the
// units folder at each "daemon-reload"; a start or a stop settles after the unit's durations.
// Thread: the caller's.
class TGestionnaireSystemdMemoire final : public IGestionnaireSystemd {
 public:
  struct TUnite {
    bool Activee = false;
    String EtatActif = u"inactive";
    int StatutSortie = 0;
    int64_t DelaiDemarrageMs = 90000;
    int64_t DelaiArretMs = 90000;
    // How long a start or a stop takes; -1: it never ends.
    int64_t DureeDemarrageMs = 0;
    int64_t DureeArretMs = 0;
    int64_t Debut = 0;  // tick of the last start or stop
  };

  bool Disponible() override { return SystemdPresent; }
  bool Administrateur() override { return EstRoot; }
  uint32_t Commande(const std::vector<String>& AArguments, String& AErreur) override;
  bool LireEtat(StringView AUnite, TypeEtatUniteSystemd& AEtat) override;

  bool SystemdPresent = true;
  bool EstRoot = true;
  std::map<String, TUnite> Unites;      // by name, without ".service"
  std::vector<std::vector<String>> Commandes;  // the commands received, in order

 private:
  void Avancer(TUnite& AUnite);
};
