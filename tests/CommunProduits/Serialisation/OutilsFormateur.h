#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/Serialisation/FormatsSerialisation.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Resultats.h"
#include "tests/Support/OctetsHexa.h"

// A binary formatter over a stream of its own, and one over given bytes.
inline TPossede<TBinaryFormatter> NouveauFormateur() {
  return CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
}

inline TPossede<TBinaryFormatter> FormateurSur(TBytes AOctets) {
  return CreerPossede<TBinaryFormatter>(TEncodage::UTF8(),
                                        std::make_unique<TFluxMemoire>(std::move(AOctets)));
}

// TBinaryFormatter has two IFormatter bases (its own and that of IBinaryFormatter): its users
// take it as IBinaryFormatter.
inline IBinaryFormatter& Binaire(const TPossede<TBinaryFormatter>& AFormateur) {
  return *AFormateur;
}

inline const TBytes& OctetsEcrits(IFormatter& AFormateur) {
  return static_cast<TFluxMemoire&>(AFormateur.GetFlux()).Octets();
}

inline std::string HexaEcrit(const std::function<void(IFormatter&)>& AEcrire) {
  TPossede<TBinaryFormatter> formateur = NouveauFormateur();
  AEcrire(Binaire(formateur));
  return EnHexa(OctetsEcrits(Binaire(formateur)));
}

// Tests that read objects: the library's classes are registered as at a program's start-up, with
// TResultat, which is declared when first written.
class TTestObjets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    TObjetSerialisable::DeclarerMetaInfoClasse<TResultat>();
  }
};
