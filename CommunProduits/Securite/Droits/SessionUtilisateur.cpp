#include "CommunProduits/Securite/Droits/SessionUtilisateur.h"

TypeDescripteurSession CreerDescripteurSession(uint8_t ACode, uint8_t AStatut,
                                               uint8_t ACodeInstanciation,
                                               uint32_t AIdentUtilisateur, uint8_t ACodeListage) {
  return {ACode, AStatut, ACodeInstanciation, AIdentUtilisateur, ACodeListage};
}

void EnregistrerExceptionDroitsInsuffisants() {
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionDroitsInsuffisants>();
}
