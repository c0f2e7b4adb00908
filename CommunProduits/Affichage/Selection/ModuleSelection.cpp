/*
 * Ties the registration and the removal of two form descriptions to one module record, through two
 * private functions whose addresses it holds.
 */
#include "CommunProduits/Affichage/Selection/ModuleSelection.h"

#include "CommunProduits/Affichage/Selection/FicheCPChoixColonne.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"

namespace {

void EnregistrerDescriptionsSelection() {
  EnregistrerDescriptionListeSelec();
  EnregistrerDescriptionFicheCPChoixColonne();
}

// Undoes the registrations in reverse order.
void RetirerDescriptionsSelection() {
  RetirerDescriptionFicheCPChoixColonne();
  RetirerDescriptionListeSelec();
}

}  // namespace

const TModule ModuleSelection{"Selection", &EnregistrerDescriptionsSelection,
                              &RetirerDescriptionsSelection};
