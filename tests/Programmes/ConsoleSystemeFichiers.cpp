/*
 * Turns JSON operations into calls on the relay's remote file system and gathers the callbacks
 * into JSON lines. AppelerSystemeFichiers first notes the state of the received proxy, then passes
 * each operation to Lancer with a callback object of its own and waits for that object to finish
 * before starting the next. The journals are read only after the last wait.
 * PreparerConsoleSystemeFichiers has to run before the proxies are loaded, hence before any of
 * this.
 */
#include "tests/Programmes/ConsoleSystemeFichiers.h"

#include <string>

#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "relay/administration/SystemeFichiersService.h"
#include "tests/relay/administration/RappelsFichiersEssai.h"
#include "tests/relay/authentification/SessionConsoleEssai.h"
#include "tools/appels/BoucleAppels.h"

namespace {

using TypeRappels = IPtr<TRappelsFichiersEssai>;

// An absent key gives the default, here empty text; a key present with a value that is not a
// string makes value() raise.
String Texte(const nlohmann::json& AOperation, const char* ANom) {
  return DepuisUtf8(AOperation.value(ANom, std::string()));
}

// Starts AOperation on AService; its callbacks go to ARappels.
void Lancer(IServiceSystemeFichiersADistance& AService, const nlohmann::json& AOperation,
            const TypeRappels& ARappels) {
  const std::string op = AOperation.at("op");
  const String cible = Texte(AOperation, "cible");
  const String chemin = Texte(AOperation, "chemin");
  const bool caches = AOperation.value("caches", false);
  if (op == "GetInfosServeur") {
    AService.GetInfosServeur(cible, ARappels, ARappels);
  } else if (op == "GetPartageMemorises") {
    AService.GetPartageMemorises(cible, ARappels, ARappels);
  } else if (op == "TestAccesChemin") {
    AService.TestAccesChemin(cible, chemin, AOperation.value("fichier", false),
                             AOperation.value("ecriture", false), ARappels, ARappels);
  } else if (op == "GetRepertoiresFils") {
    AService.GetRepertoiresFils(cible, chemin, caches, ARappels, ARappels);
  } else if (op == "GetRepertoiresEtFichiers") {
    std::vector<String> filtres;
    for (const std::string& filtre : AOperation.value("filtres", std::vector<std::string>()))
      filtres.push_back(DepuisUtf8(filtre));
    AService.GetRepertoiresEtFichiers(cible, chemin, filtres, caches, ARappels, ARappels);
  } else if (op == "CreerDossier") {
    AService.CreerDossier(cible, chemin, Texte(AOperation, "nom"), ARappels);
  } else if (op == "RenommerDossier") {
    AService.RenommerDossier(cible, chemin, Texte(AOperation, "ancien"),
                             Texte(AOperation, "nouveau"), ARappels);
  } else if (op == "EditerPartage") {
    AService.EditerPartage(cible, Texte(AOperation, "nom"), AOperation.value("partage", false),
                           ARappels);
  } else if (op == "RecupererContenuFichier") {
    AService.RecupererContenuFichier(cible, chemin, ARappels, ARappels);
  } else if (op == "EnregistrerContenuFichier") {
    // The text's UTF-8 bytes go out as they are, without passing through String: "é" is sent as
    // the two bytes C3 A9.
    const std::string contenu = AOperation.value("contenu", std::string());
    AService.EnregistrerContenuFichier(cible, chemin, TBytes(contenu.begin(), contenu.end()),
                                       ARappels);
  } else {
    // AppelerSystemeFichiers catches this and writes it in the operation's journal, so the
    // operations after it still run.
    throw Exception(u"opération inconnue : " + DepuisUtf8(op));
  }
}

nlohmann::json EtatProxy(IInterlocuteur& AImage) {
  const IPtr<IProxyRecu> recu = Supports<IProxyRecu>(
      AImage.GetListeProxies().GetProxy(IServiceSystemeFichiersADistance::IID));
  if (!recu) return {{"proxy", "absent"}};
  // Indexed directly by GetEtatRecu(), with no bounds check: the order of the names must follow
  // the values of that state, 0 to 3.
  static constexpr const char* kEtats[] = {"local", "concorde", "opaque", "refuse"};
  return {{"proxy", kEtats[recu->GetEtatRecu()]},
          {"difference", EnUtf8(recu->GetDifferenceRecue())}};
}

}  // namespace

void PreparerConsoleSystemeFichiers() { EnregistrerInterfacesSystemeFichiers(); }

std::vector<nlohmann::json> AppelerSystemeFichiers(const IPtr<IAttente>& AAttente,
                                                   IInterlocuteur& AImage, const TGUID& AJeton,
                                                   const std::vector<nlohmann::json>& AOperations) {
  std::vector<nlohmann::json> lignes{EtatProxy(AImage)};
  const IPtr<IServiceSystemeFichiersADistance> service =
      AImage.GetListeProxies().TryGetService<IServiceSystemeFichiersADistance>();
  if (!service) return lignes;
  const TSessionConsole session(AJeton);
  // Keeps every callback object until the end, so that a callback arriving during a later
  // operation is still in its journal when the lines are built.
  std::vector<TypeRappels> rappels;
  // The relay answers on its main thread in order: a last round trip brings whatever the last
  // operation still had to call back.
  std::vector<nlohmann::json> operations = AOperations;
  operations.push_back({{"op", "GetPartageMemorises"}});
  for (const nlohmann::json& operation : operations) {
    // This reference into the vector holds only until the next emplace_back, which comes after the
    // wait below is over.
    const TypeRappels& courants = rappels.emplace_back(CreerReference<TRappelsFichiersEssai>());
    try {
      Lancer(*service, operation, courants);
    } catch (const Exception& e) {
      // The object is already in rappels, so the indices stay aligned with operations; the wait is
      // skipped because the call did not go through.
      courants->Journal.push_back("Exception " + EnUtf8(e.Message()));
      continue;
    }
    // Each operation gets its own deadline: started at tick 5000, it is given up once the tick
    // passes 15000. Running out of time raises nothing, and the line then shows whatever callbacks
    // came.
    const int64_t limite = Horloge().Tick() + 10000;
    AttendreQue(
        AAttente, [&] { return courants->Fini() || Horloge().Tick() > limite; }, 100);
  }
  // Three operations given make five lines: the proxy's state, the three, then the added
  // GetPartageMemorises.
  for (size_t i = 0; i < operations.size(); ++i)
    lignes.push_back({{"op", operations[i].at("op")}, {"rappels", rappels[i]->Journal}});
  return lignes;
}
