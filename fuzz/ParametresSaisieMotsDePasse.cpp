// Reads arbitrary bytes as the legacy "PSM" block of a user database, the first byte choosing the
// version of the file among those that wrote one. A block read must leave the stream within its
// bytes; a short or foreign block fails with the engine's errors.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "relay/base/ModuleNetBase.h"
#include "relay/utilisateurs/ParametresSaisieMotsDePasseAvantV10.h"
#include "tests/Support/InfosNetBaseEssai.h"

namespace {

const TypeVersion kVersions[] = {{6},       {6, 0, 1}, {7, 2}, {8, 0, 0},
                                 {8, 0, 3}, {8, 0, 7}, {9, 3}, {10}};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ModuleSerialisation.Initialiser();
  ModuleNetBase.Initialiser();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  const auto infos = CreerReference<TInfosNetBaseEssai>();
  infos->Version = kVersions[AOctets[0] % std::size(kVersions)];
  const TBytes donnees(AOctets + 1, AOctets + ATaille);
  auto lecteur =
      CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(donnees));
  IBinaryFormatter& formateur = *lecteur;
  TNetParametresSaisieMotsDePasseAvantV10 parametres(*infos);
  try {
    parametres.LireParametres(formateur);
    if (formateur.GetFlux().Position() > donnees.size()) __builtin_trap();
  } catch (const Exception&) {
    // A clear error is the expected refusal.
  }
  return 0;
}
