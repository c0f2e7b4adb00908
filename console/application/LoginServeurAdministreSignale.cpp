#include "console/application/GestionServeurAdministreSignale.h"

// Placeholders until the login's steps land: the entity stays locked.

bool TGestionServeurAdministreSignale::Authentifier() { return !FVerrouille; }

void TGestionServeurAdministreSignale::SeLoguerSurServeur(const String&, const String&,
                                                          TypeJetonLogin&, uint32_t&) {
  throw Exception(u"SeLoguerSurServeur");
}

bool TGestionServeurAdministreSignale::TenterAuthentificationAutomatique(TypeJetonLogin&,
                                                                         uint32_t&, bool&) {
  return true;
}

bool TGestionServeurAdministreSignale::CreerPremierSuperAdministrateur() { return false; }

void TGestionServeurAdministreSignale::ReconnecterAvecCreditsStockes(bool) {}
