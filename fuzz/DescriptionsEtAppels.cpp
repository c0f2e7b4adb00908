// Reads arbitrary bytes as a peer's: the first byte chooses how, the rest is the input. 0: a
// request of the test interface, whose method number is the second byte, executed on its
// implementation; 1: a service description in the complete form; 2: in the version 1 form.

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Serialisation/Descriptions/CorrespondanceDescriptions.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "tests/CommunProduits/Serialisation/Descriptions/BoucleAppels.h"

using namespace InterfacesTest;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ModuleSerialisation.Initialiser();
  TObjetSerialisable::DeclarerMetaInfoClasse<TObjetTest>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TRappelTest>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille < 2) return 0;
  static TBoucleAppels boucle;
  try {
    switch (AOctets[0] % 3) {
      case 0:
        ExecuterAppel(*boucle.Description, boucle.Cible(), AOctets[1] % 16,
                      TBytes(AOctets + 2, AOctets + ATaille), 0, nullptr, TFSTout::Classe());
        break;
      default: {
        const TypeClasseFormatSerialisation format =
            AOctets[0] % 3 == 1 ? TFSTout::Classe() : TFSSerialisationGeneriqueV1::Classe();
        const auto description = CreerReference<IInfoServiceInvocable, TInfoServiceInvocable>(0);
        auto lecteur = CreerPossede<TBinaryFormatter>(
            TEncodage::UTF8(),
            std::make_unique<TFluxMemoire>(TBytes(AOctets + 1, AOctets + ATaille)));
        IBinaryFormatter& formateur = *lecteur;
        format->Deserialiser(description.get(), formateur);
        // What is read is compared, traced and written back, never used to marshal.
        DifferenceMarshalling(*description, *boucle.Description);
        auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
        IBinaryFormatter& sortie = *ecrivain;
        format->Serialiser(description.get(), sortie);
        TFSPourTrace::Classe()->Serialiser(description.get(), sortie);
        break;
      }
    }
  } catch (const Exception&) {
    // Refusing bad bytes with a clear error is the expected outcome.
  }
  return 0;
}
