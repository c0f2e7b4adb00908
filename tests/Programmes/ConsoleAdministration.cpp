// console-administration <socket name | tcp:port> <login> <password> [<operation>...]: a console's
// login to a relay's administration socket, or to its TCP administration port on 127.0.0.1, by
// challenge and response, as the console runs it in a process of its own; writes one JSON line:
// {"ok":..., "ident":..., "jeton":..., "message":...}. Once logged in, each operation (a JSON
// object, ConsoleSystemeFichiers.h) is called on the relay's remote file system, and the lines of
// AppelerSystemeFichiers follow. Exit code 0 when the exchange ran to its end, 1 when a step
// raised ("erreur" then holds the message).

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientSocket.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientTubeNomme.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Communication/Services/ProxyServiceInvocable.h"
#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "relay/utilisateurs/DonneesAnnexesNetBase.h"
#include "tests/Programmes/ConsoleSystemeFichiers.h"
#include "tests/relay/authentification/LoginConsoleEssai.h"
#include "tools/appels/BoucleAppels.h"

namespace {

// "tcp:<port>" names the TCP administration port on the loopback, anything else the socket.
IPtr<IConnecteurServiceCommunication> Connecteur(
    const IPtr<IAttente>& AAttente, const std::string& ACible,
    const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabrique) {
  if (ACible.starts_with("tcp:")) {
    TAdresseSocket adresse = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
    adresse.DefinirPort(static_cast<uint16_t>(std::stoi(ACible.substr(4))));
    return CreerReference<IConnecteurServiceCommunication, TConnecteurClientSocket>(
        AAttente, adresse, AFabrique, 17);
  }
  return CreerReference<IConnecteurServiceCommunication, TConnecteurClientTubeNomme>(
      AAttente, DepuisUtf8(ACible), AFabrique, 17, 0xC0000000, 0);
}

// The image of the relay's administration interlocutor (roles 256), which serves the login on the
// socket and, routed through the TCP interlocutor, over TCP.
IPtr<IInterlocuteur> ImageServeur(TInterlocuteurServiceCommunication& AClient) {
  for (const IPtr<IInterlocuteur>& interlocuteur : AClient.GetInterlocuteursAccessibles())
    if (interlocuteur->EstImage() && interlocuteur->GetRoles() == 256) return interlocuteur;
  return nullptr;
}

nlohmann::json Loguer(IServiceASAuthentification& AService, const IPtr<IInterlocuteur>& AImage,
                      const String& ALogin, const String& AMotDePasse) {
  const TypeResultatLoginConsole resultat = LoguerConsole(AService, AImage, ALogin, AMotDePasse);
  if (!resultat.Authentifie) return {{"ok", false}, {"message", "authentification refusée"}};
  return {{"ok", resultat.Ok},
          {"ident", resultat.Ident},
          {"jeton", resultat.Jeton.TexteUtf8()},
          {"message", EnUtf8(resultat.Message)}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: console-administration <socket name | tcp:port> <login> <password> "
                 "[<operation>...]\n");
    return 2;
  }
  ModuleSerialisation.Initialiser();
  ModuleCommunication.Initialiser();
  EnregistrerExceptionsAuthentification();
  DeclarerClassesSerialisablesBase();  // the annex data the relay's endpoint answers with
  TRegistreServicesInvocables::Enregistrer<IServiceASAuthentification>();
  PreparerConsoleSystemeFichiers();
  std::vector<nlohmann::json> operations;
  for (int i = 4; i < argc; ++i) operations.push_back(nlohmann::json::parse(argv[i]));
  nlohmann::json resultat;
  std::vector<nlohmann::json> lignes;
  int code = 0;
  {
    const auto attente = CreerReference<IAttente, TAttenteApplicationConsole>();
    const auto fabrique =
        CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
            kTypeClientTous, attente, nullptr);
    const IPtr<IConnecteurServiceCommunication> connecteur = Connecteur(attente, argv[1], fabrique);
    const auto info = CreerReference<IInformationApplication, TInformationApplication>(
        u"ADMINVEVEZO", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo,
        TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
        kSourceEnvironnementAucune);
    const auto client = CreerReference<TInterlocuteurServiceCommunication>(
        0x400, connecteur, TUtilitaireInfoProtection::ConstruireInfoStd(*info), false, nullptr,
        nullptr);
    TGestionnaireInvocateursMultiplesCS parent;
    IPtr<IInterlocuteur> image;
    try {
      client->ActiverConnecteur(true);
      const int64_t limite = Horloge().Tick() + 10000;
      AttendreQue(
          attente,
          [&]() -> bool {
            image = ImageServeur(*client);
            return image || Horloge().Tick() > limite;
          },
          100);
      if (!image) throw Exception(u"aucun serveur n'a déclaré son image");
      image->ChargerProxies(&parent);
      const IPtr<IServiceASAuthentification> service =
          image->GetListeProxies().TryGetService<IServiceASAuthentification>();
      if (!service) throw Exception(u"IServiceASAuthentification non chargé");
      resultat = Loguer(*service, image, DepuisUtf8(argv[2]), DepuisUtf8(argv[3]));
      if (!operations.empty() && resultat["ok"] == true)
        lignes = AppelerSystemeFichiers(
            attente, *image, *TGUID::Analyser(DepuisUtf8(resultat["jeton"].get<std::string>())),
            operations);
    } catch (const Exception& e) {
      resultat = {{"erreur", EnUtf8(e.Message())}};
      code = 1;
    }
    // Written before the channel closes, which is what the relay's side sees next.
    std::printf("%s\n", resultat.dump().c_str());
    for (const nlohmann::json& ligne : lignes) std::printf("%s\n", ligne.dump().c_str());
    std::fflush(stdout);
    if (image) image->DechargerProxies(&parent);
    image = nullptr;
    client->Fermer();
    connecteur->Detacher();
    TServicesApplication::Arreter(dsiIdle);
  }
  return code;
}
