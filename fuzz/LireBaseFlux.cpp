// Reads arbitrary bytes as the database image a replica receives, into a database object of the
// test tables: the first byte chooses the raw image or one sized block, and a replica read or a
// complete one. A read ends whole or with the library's exception, and leaves the base able to
// read again.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "relay/base/ModuleNetBase.h"
#include "tests/relay/base/NetBaseEssai.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ModuleSerialisation.Initialiser();
  ModuleNetBase.Initialiser();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  TNetBaseFixture f;
  TFichierReseau image(
      TFluxFormateur(std::make_unique<TFluxMemoire>(TBytes(AOctets + 1, AOctets + ATaille))));
  try {
    f.Base->LireBaseDepuisStream(image.Formateur(), nullptr, nullptr, AOctets[0] % 4, nullptr,
                                 nullptr);
  } catch (const Exception&) {
    // A clear error is the expected refusal.
  }
  if (f.Base->EstDansEtat(kEtatNetBaseLectureDonnees) ||
      f.Base->EstDansEtat(kEtatNetBaseLectureFlux))
    __builtin_trap();
  return 0;
}
