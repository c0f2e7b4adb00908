#pragma once

// The connected clients the stand-in main server reports to a console through a relay: each
// relay's own line, once it has handed over its login gateway, and one line per client session
// opened through that gateway, until its logout or its disconnection by an administrator.
// Thread: the application's.

#include <map>

#include "CommunProduits/ServicesServeur/InterfaceServiceInfosServeur.h"

class TSessionsClientsServeurPrincipal {
 public:
  void AjouterRelais(const TGUID& APasserelle);
  // AIdentifiant, its login, opened at AHeureConnexion through APasserelle.
  void Ouvrir(const TGUID& APasserelle, const TGUID& ASession, uint32_t AIdentifiant,
              StringView ALogin, uint8_t AGenreUtilisateur, TypeGenreApplicationVesk AGenre);
  void Fermer(const TGUID& ASession);
  // The relays' lines, then the sessions, each in key order.
  TAffUtilisateurConnecteDynArray Lister() const;

  // The server's exclusive-use mode, as the console reads it.
  bool ModeExclusif = false;

 private:
  std::map<TGUID, TypeAffUtilisateurConnecte> FRelais;
  std::map<TGUID, TypeAffUtilisateurConnecte> FSessions;
};
