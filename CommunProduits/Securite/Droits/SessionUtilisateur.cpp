/*
 * Builds session descriptors and gives a snapshot of a session's extensions.
 */
#include "CommunProduits/Securite/Droits/SessionUtilisateur.h"

TypeDescripteurSession CreerDescripteurSession(uint8_t ACode, uint8_t AStatut,
                                               uint8_t ACodeInstanciation,
                                               uint32_t AIdentUtilisateur, uint8_t ACodeListage) {
  // Filled by position: the order must follow the fields of the structure, as swapped bytes would
  // still compile.
  return {ACode, AStatut, ACodeInstanciation, AIdentUtilisateur, ACodeListage};
}

std::vector<IPtr<IInterface>> TDictExtensionsParcourable::Values() const {
  std::vector<IPtr<IInterface>> valeurs;
  // Copies references, which keep the objects alive even if the dictionary is emptied during the
  // visit.
  Parcourir(
      [&](const TGUID&, const IPtr<IInterface>& AExtension) { valeurs.push_back(AExtension); });
  return valeurs;
}

void EnregistrerExceptionDroitsInsuffisants() {
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionDroitsInsuffisants>();
}
