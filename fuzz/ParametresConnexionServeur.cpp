// Reads arbitrary bytes as the relay's settings file and "config.xcfg": the listening parameters
// with their UDP element, the public address and the update client's record. A damaged value gives
// a documented error (the xsd:boolean one) or its default, never a crash.

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "fuzz/RacineFuzz.h"
#include "relay/service/StockageConnexionServeurPourMaj.h"
#include "relay/service/StockageParametresConnexionServeur.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RacineFuzz();
  ModuleSerialisation.Initialiser();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const std::filesystem::path dossier = RacineFuzz() / "connexion";
  std::error_code erreur;
  std::filesystem::remove_all(dossier, erreur);
  const std::filesystem::path fichier = dossier / "config.xcfg";
  EcrireEntree(fichier, AOctets, ATaille);
  try {
    IPtr<IPersistanceParametresApplicatif> parametres(
        TPersistanceParametresApplicatif::CreateAvecVersion(DepuisUtf8(fichier.string()), {},
                                                            u"2026.2.6"));
    TDateTime date;
    CreerReference<IStockageConnexionServeurPourMaj, TStockageConnexionServeurPourMaj>(
        parametres, u"/opt/vevezoqov/vevezoqov")
        ->GetDateDetectionRetard(date);
    const auto stockage =
        CreerReference<IStockageParametresConnexionServeur, TStockageParametresConnexionServeur>(
            parametres);
    bool ipv6 = false;
    TBytes v4(4, 0), v6(16, 0);
    uint16_t port = 49600;
    TParamSignalementUdp udp(55300);
    stockage->LireParametresConnexion(ipv6, v4, v6, port, &udp);
  } catch (const Exception&) {
    // A clear error is the expected refusal.
  }
  return 0;
}
