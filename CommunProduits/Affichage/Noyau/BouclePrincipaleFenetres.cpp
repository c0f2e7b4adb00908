/*
 * Installs the main loop as the window loop for as long as it exists; destruction clears the
 * message handler first, then the loop registration, so neither outlives the object.
 */
#include "CommunProduits/Affichage/Noyau/BouclePrincipaleFenetres.h"

TBouclePrincipaleFenetres::TBouclePrincipaleFenetres(
    std::unique_ptr<ISourcesBouclePrincipale> ASources)
    : TBouclePrincipaleSources(std::move(ASources)) {
  InstallerBoucleFenetres(this);
}

TBouclePrincipaleFenetres::~TBouclePrincipaleFenetres() {
  InstallerSurMessage(nullptr);
  InstallerBoucleFenetres(nullptr);
}

void TBouclePrincipaleFenetres::SetSurMessage(IApplicationBoiteAOutils::TypeSurMessage ASurMessage) {
  InstallerSurMessage(std::move(ASurMessage));
}

bool TBouclePrincipaleFenetres::PrendreMessageSupplementaire() { return TraiterMessagePoste(); }
