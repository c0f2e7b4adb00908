/*
 * Passes a widget's link to the replacement opener when one is set, else to OuvrirUrl, once
 * AdresseAOuvrir has accepted it and given the address to open.
 */
#include "CommunProduits/Affichage/Widgets/OuvreurLiens.h"

#include "CommunProduits/Objets/Fichiers/KzPath.h"

namespace {

TOuvreurUrl& OuvreurUrl() {
  static TOuvreurUrl ouvreur;
  return ouvreur;
}

}  // namespace

void DefinirOuvreurUrlWidgets(TOuvreurUrl AOuvreur) { OuvreurUrl() = std::move(AOuvreur); }

bool OuvrirLienWidget(StringView AUrl) {
  const std::optional<String> adresse = AdresseAOuvrir(AUrl);
  if (!adresse) return false;
  if (OuvreurUrl())
    OuvreurUrl()(*adresse);
  else
    OuvrirUrl(*adresse);
  return true;
}
