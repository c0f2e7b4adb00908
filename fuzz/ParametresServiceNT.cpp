// Reads arbitrary bytes as the relay's settings file and builds the service-client connection
// parameters from its node "PARAMETRESSERVICENT": a damaged value raises, nothing crashes. The
// parameters are then written back, as a change would.

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "fuzz/RacineFuzz.h"
#include "relay/lien/ParametresConnexionServiceNTClient.h"

namespace {

class TFournisseurIdentFixe final
    : public TImplemente<TObjetInterfacable, IFournisseurIdentService> {
 public:
  KZ_CLASSE(TFournisseurIdentFixe, TObjetInterfacable)
  TFournisseurIdentFixe() : TImplemente(true) {}
  String GetIdentService() override { return u"{00000000-0000-0000-0000-000000000001}"; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RacineFuzz();
  ModuleSerialisation.Initialiser();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const std::filesystem::path fichier = RacineFuzz() / "servicent" / "VevezoQov.xcfg";
  EcrireEntree(fichier, AOctets, ATaille);
  try {
    const IPtr<IPersistanceParametresApplicatif> persistance(
        TPersistanceParametresApplicatif::CreateAvecVersion(DepuisUtf8(fichier.string()), {},
                                                            u"2026.2.6"));
    const auto parametres = CreerReference<TParametresConnexionServiceNTClient>(
        persistance, 49500, CreerReference<IFournisseurIdentService, TFournisseurIdentFixe>());
    parametres->ParametresComplets();
    parametres->LoginAbsent();
    parametres->SetMethodeLogin((parametres->GetMethodeLogin() + 1) % 3);
  } catch (const Exception&) {
    // A clear error is the expected refusal.
  }
  return 0;
}
