#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceSecuriteServeurTCP.h"

#include <gtest/gtest.h>

#include "tests/CommunProduits/Serialisation/Descriptions/OutilsDescriptions.h"

namespace {

// AValeur as its serialiser writes it in a call, in hexadecimal; the bytes must read back as the
// same value.
template <class T>
std::string HexaValeur(const T& AValeur) {
  const IPtr<ISerialisateurParametre> serialisateur = SerialisateurDe<T>();
  TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"P");
  *static_cast<T*>(conteneur->AdresseValeur()) = AValeur;
  const std::string hexa = HexaEcrit([&](IFormatter& AFormateur) {
    serialisateur->Serialiser(*conteneur, AFormateur, TFSTout::Classe(), false);
  });
  *static_cast<T*>(conteneur->AdresseValeur()) = T{};
  TPossede<TBinaryFormatter> formateur = FormateurSur(OctetsHexa(hexa));
  serialisateur->Deserialiser(*conteneur, Binaire(formateur), TFSTout::Classe(), false);
  EXPECT_TRUE(*static_cast<T*>(conteneur->AdresseValeur()) == AValeur);
  serialisateur->LibererConteneur(conteneur, true);
  return hexa;
}

class EnregistrementsSecuriteServeurTCP : public TTestDescriptions {};

}  // namespace

// The console reads these bytes field by field: any change of order, size or form breaks it.
TEST_F(EnregistrementsSecuriteServeurTCP, AnEntryTravelsFieldByFieldInDeclarationOrder) {
  const TypeIPPosteConnecte entree{{10, 0, 0, 5}, u"PC / é", true, 2, 3000, 0x0102030405060708};
  EXPECT_EQ(HexaValeur(entree),
            "04 00 00 00 0A 00 00 05 "           // IP: count, bytes
            "07 00 00 00 50 43 20 2F 20 C3 A9 "  // machine: UTF-8 length, text
            "01 02 00 00 00 B8 0B 00 00 "        // suspended, suspensions, points
            "08 07 06 05 04 03 02 01");          // tick
}

TEST_F(EnregistrementsSecuriteServeurTCP, BlockListsTravelAsNineArraysOfBlocks) {
  TypeBlocsIpBlacklistage blocs;
  blocs[2].push_back({{{10, 0, 0, 0}, {10, 0, 0, 255}}, 24});
  EXPECT_EQ(HexaValeur(blocs),
            "00 00 00 00 00 00 00 00 "              // lists 0 and 1: empty
            "01 00 00 00 04 00 00 00 0A 00 00 00 "  // list 2: one block, its start,
            "04 00 00 00 0A 00 00 FF 18 00 00 00 "  // its end, its prefix length
            "00 00 00 00 00 00 00 00 00 00 00 00 "  // lists 3 to 8: empty
            "00 00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(HexaValeur(TypeParametreInterdictionApplication{0x108}), "08 01 00 00");
}
