#pragma once

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"

// One interlocutor for every input of a target, so that an input costs what its message costs:
// made on first use, and reset between inputs (TInterlocuteur::Reinitialiser), which empties its
// routes, images and waiting answers and keeps its services.
inline TInterlocuteur& InterlocuteurReutilise() {
  // Its reference is kept for the whole run.
  static TInterlocuteur* const interlocuteur =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 3}).Detacher();
  return *interlocuteur;
}
