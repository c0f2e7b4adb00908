#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "CommunProduits/Base/String.h"

// What the service manager asks of systemd, behind one interface: systemctl on the machine, or an
// in-memory twin in tests. Units are "<name>.service"; AUnite is the name without the suffix.

struct TypeEtatUniteSystemd {
  bool Trouvee = false;  // LoadState other than "not-found"
  String EtatActif;      // ActiveState
  String EtatFichier;    // UnitFileState
  int StatutSortie = 0;  // ExecMainStatus
  int64_t DelaiDemarrageMs = 0;  // TimeoutStartUSec, -1 for none
  int64_t DelaiArretMs = 0;      // TimeoutStopUSec, -1 for none
};

class IGestionnaireSystemd {
 public:
  virtual ~IGestionnaireSystemd() = default;

  virtual bool Disponible() = 0;      // a systemd to talk to
  virtual bool Administrateur() = 0;  // rights to change it (root)
  // A change ("daemon-reload", "enable X.service", "start --no-block X.service" ...): 0, or the
  // failure's code (2 without systemctl, else 0x20000000 | its exit status) with AErreur its first
  // line on standard error.
  virtual uint32_t Commande(const std::vector<String>& AArguments, String& AErreur) = 0;
  // False when the state could not be read (no systemctl: the unit counts as unknown).
  virtual bool LireEtat(StringView AUnite, TypeEtatUniteSystemd& AEtat) = 0;
};

// The output of "systemctl show -p LoadState,ActiveState,UnitFileState,ExecMainStatus,
// TimeoutStartUSec,TimeoutStopUSec" (key=value lines, time spans as systemd writes them).
TypeEtatUniteSystemd LireSortieShow(std::string_view ASortie);
// "1min 30s", "500ms", "infinity"... in milliseconds; -1 for infinity, 0 for an unreadable text.
int64_t LireDureeSystemd(std::string_view ATexte);

// The manager in use: systemctl unless a test replaced it (null: systemctl again). AGestionnaire
// must outlive its use.
IGestionnaireSystemd& GestionnaireSystemd();
void DefinirGestionnaireSystemd(IGestionnaireSystemd* AGestionnaire);
