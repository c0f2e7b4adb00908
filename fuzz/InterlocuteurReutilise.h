#pragma once

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"

// One interlocutor for every input of a target, so that an input costs what its message costs:
// made on first use, and reset between inputs by a deactivation, which empties its routes,
// images, proxies and waiting answers, then an activation, which makes its services anew.
inline TInterlocuteur& InterlocuteurReutilise() {
  // Its reference is kept for the whole run.
  static TInterlocuteur* const interlocuteur =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 3}).Detacher();
  return *interlocuteur;
}

inline void ReinitialiserInterlocuteur(TInterlocuteur& AInterlocuteur) {
  AInterlocuteur.SetActif(false);
  AInterlocuteur.ViderNotificationsEnAttente();
  AInterlocuteur.SetIdCibleExclusive(TGUID());
  AInterlocuteur.SetActif(true);
}
