// Reads arbitrary bytes as a stored string array. A read ends with the array whole (its size
// never below its count, every element reachable) or with the library's exception.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "relay/base/ModuleNetBase.h"
#include "relay/base/Parametres/ArrayOfString.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ModuleSerialisation.Initialiser();
  ModuleNetBase.Initialiser();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  auto tableau = CreerPossede<TArrayOfString>();
  auto lecteur = CreerPossede<TBinaryFormatter>(
      TEncodage::UTF8(), std::make_unique<TFluxMemoire>(TBytes(AOctets, AOctets + ATaille)));
  try {
    IBinaryFormatter& formateur = *lecteur;
    tableau->Deserialiser(formateur, TFSTout::Classe());
  } catch (const Exception&) {
    return 0;
  }
  if (tableau->GetTaille() < tableau->GetNombreElements()) __builtin_trap();
  tableau->Ajouter(u"x");
  tableau->Deplacer(0, tableau->GetNombreElements() - 1);
  return 0;
}
