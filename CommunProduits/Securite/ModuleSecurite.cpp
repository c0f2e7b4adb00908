#include "CommunProduits/Securite/ModuleSecurite.h"

#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Securite/Crypto/AppelsCrypto.h"
#include "CommunProduits/Securite/Crypto/ChiffreurAESSerialisable.h"
#include "CommunProduits/Securite/Droits/ExceptionDeconnexionClient.h"
#include "CommunProduits/Securite/Droits/ServiceASAuthentification.h"
#include "CommunProduits/Securite/Droits/SessionUtilisateur.h"

namespace {

void InitialiserSecurite() {
  EnregistrerMetaInfoChiffreurAESSerialisable();
  EnregistrerExceptionDroitsInsuffisants();
  EnregistrerExceptionDeconnexionClient();
  EnregistrerExceptionsAuthentification();
  TClasseFinalisable::EnregistrerPourFinalisation<TSingletonAlgorithmesCrypto>(
      cfFinalisationTardive);
}

}  // namespace

const TModule ModuleSecurite{"Securite", &InitialiserSecurite, nullptr};
