/*
 * Permits a managed server's wait window unless its entity has progress visible; once detached,
 * nothing holds it back.
 */
#include "console/application/PatienceInterlocuteurAS.h"

#include "console/application/GestionServeurAdministre.h"

TPatienceInterlocuteurAS::TPatienceInterlocuteurAS(TGestionServeurAdministre& AEntite)
    : TPatienceInterlocuteur(true), FEntite(&AEntite) {}

bool TPatienceInterlocuteurAS::PatienceAutorisee() {
  return !FEntite || !FEntite->ProgressionVisible();
}
