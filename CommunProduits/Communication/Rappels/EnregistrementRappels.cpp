/*
 * Declares the general callback serialiser first, then the progress factory one derived from it.
 */
#include "CommunProduits/Communication/Rappels/EnregistrementRappels.h"

#include "CommunProduits/Communication/Rappels/SerialisateurFabriqueProgression.h"

void EnregistrerClassesRappels() {
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurParametreCallback>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurFabriqueProgression>();
}
