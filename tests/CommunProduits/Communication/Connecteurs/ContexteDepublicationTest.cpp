/*
 * Fixes the serialized form of the depublication context, which both ends of a call must share.
 */
#include "CommunProduits/Communication/Connecteurs/ContexteDepublication.h"

#include <gtest/gtest.h>

#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"

namespace {

class ContexteDepublication : public TTestObjets {};

TEST_F(ContexteDepublication, TravelsAsItsThreeBytesInFieldOrder) {
  const IPtr<ISerialisateurParametre> serialisateur =
      ChoisirSerialisateur<TypeContexteDepublication>(nullptr);
  EXPECT_EQ(serialisateur->Taille(), 3);
  TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"AContexte");
  *static_cast<TypeContexteDepublication*>(conteneur->AdresseValeur()) =
      TypeContexteDepublication::Create(MDA_BaseProduitNonExposee, false, true);
  // The enumeration value comes first, as 0B, then the two booleans: false as 00 and true as 01.
  EXPECT_EQ(HexaEcrit([&](IFormatter& AFormateur) {
              serialisateur->Serialiser(*conteneur, AFormateur, TFSTout::Classe(), false);
            }),
            "0B 00 01");
  // The container came from this serializer, so it is given back to it.
  serialisateur->LibererConteneur(conteneur, true);
}

}  // namespace
