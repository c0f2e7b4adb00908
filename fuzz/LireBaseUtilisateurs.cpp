// Reads arbitrary bytes as a user-database image (signature 341) into a user database of the
// relay's product, then the server-state block that follows it: the first byte chooses a replica
// read or a complete one. A read ends whole or with the library's exception, and leaves the base
// able to read again.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "relay/base/ModuleNetBase.h"
#include "tests/relay/utilisateurs/NetBaseUTIEssai.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ModuleSerialisation.Initialiser();
  ModuleNetBase.Initialiser();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  TBaseUTIFixture<> f(TypeProduitMorvane::PKW_QOV, 0xFFFFFFFFu);
  TFichierReseau image(
      TFluxFormateur(std::make_unique<TFluxMemoire>(TBytes(AOctets + 1, AOctets + ATaille))));
  try {
    f.Base->LireBaseDepuisStream(
        image.Formateur(), nullptr, nullptr, AOctets[0] % 2 ? kLectureFluxReplique : 0,
        [&](IBinaryFormatter& AFormateur) { f.Base->LireEtatsServeurs(AFormateur); }, nullptr);
  } catch (const Exception&) {
    // A clear error is the expected refusal.
  }
  if (f.Base->EstDansEtat(kEtatNetBaseLectureDonnees) ||
      f.Base->EstDansEtat(kEtatNetBaseLectureFlux))
    __builtin_trap();
  return 0;
}
