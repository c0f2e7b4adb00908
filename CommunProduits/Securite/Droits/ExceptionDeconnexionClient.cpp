/*
 * Carries the disconnection exception across a remote call: the base class's part goes first, then
 * the mode, then the title. Both methods must keep this same order, or a peer would read one field
 * as another.
 */
#include "CommunProduits/Securite/Droits/ExceptionDeconnexionClient.h"

void EExceptionDeconnexionClient::Serialiser(IFormatter& AFormateur,
                                             TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireEntier8(static_cast<int8_t>(FModeDeconnexion));
  AFormateur.EcrireChaine(FTitre);
}

void EExceptionDeconnexionClient::Deserialiser(IFormatter& AFormateur,
                                               TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Deserialiser(AFormateur, AFormat);
  // A mode of 200 is written as the signed byte -56; the cast to uint8_t gives 200 back.
  FModeDeconnexion =
      static_cast<TypeModeDeconnexionApplicatif>(static_cast<uint8_t>(AFormateur.LireEntier8()));
  FTitre = AFormateur.LireChaine();
}

void EnregistrerExceptionDeconnexionClient() {
  EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionDeconnexionClient>();
}
