#include "CommunProduits/Securite/ModuleSecurite.h"

#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Securite/Crypto/AppelsCrypto.h"
#include "CommunProduits/Securite/Crypto/ChiffreurAESSerialisable.h"

namespace {

void InitialiserSecurite() {
  EnregistrerMetaInfoChiffreurAESSerialisable();
  TClasseFinalisable::EnregistrerPourFinalisation<TSingletonAlgorithmesCrypto>(
      cfFinalisationTardive);
}

}  // namespace

const TModule ModuleSecurite{"Securite", &InitialiserSecurite, nullptr};
