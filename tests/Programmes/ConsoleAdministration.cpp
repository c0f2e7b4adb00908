// console-administration <socket name> <login> <password>: a console's login to a relay's
// administration socket, by challenge and response, as the console runs it in a process of its
// own; writes one JSON line: {"ok":..., "ident":..., "jeton":..., "message":...}. Exit code 0 when
// the exchange ran to its end, 1 when a step raised ("erreur" then holds the message).

#include <cstdio>
#include <nlohmann/json.hpp>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientTubeNomme.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Communication/Services/ProxyServiceInvocable.h"
#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "tests/relay/authentification/LoginConsoleEssai.h"
#include "tools/appels/BoucleAppels.h"

namespace {

IPtr<IInterlocuteur> ImageServeur(TInterlocuteurServiceCommunication& AClient) {
  for (const IPtr<IInterlocuteur>& interlocuteur : AClient.GetInterlocuteursAccessibles())
    if (interlocuteur->EstImage() &&
        interlocuteur->GetIdInterlocuteurDeclarant() == interlocuteur->GetIdInterlocuteurOrig())
      return interlocuteur;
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
  if (argc != 4) {
    std::fprintf(stderr, "usage: console-administration <socket name> <login> <password>\n");
    return 2;
  }
  ModuleSerialisation.Initialiser();
  ModuleCommunication.Initialiser();
  EnregistrerExceptionsAuthentification();
  TRegistreServicesInvocables::Enregistrer<IServiceASAuthentification>();
  nlohmann::json resultat;
  int code = 0;
  {
    const auto attente = CreerReference<IAttente, TAttenteApplicationConsole>();
    const auto fabrique =
        CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
            kTypeClientTous, attente, nullptr);
    const auto connecteur =
        CreerReference<IConnecteurServiceCommunication, TConnecteurClientTubeNomme>(
            attente, DepuisUtf8(argv[1]), fabrique, 17, 0xC0000000, 0);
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
    } catch (const Exception& e) {
      resultat = {{"erreur", EnUtf8(e.Message())}};
      code = 1;
    }
    // Written before the channel closes, which is what the relay's side sees next.
    std::printf("%s\n", resultat.dump().c_str());
    std::fflush(stdout);
    if (image) image->DechargerProxies(&parent);
    image = nullptr;
    client->Fermer();
    connecteur->Detacher();
    TServicesApplication::Arreter(dsiIdle);
  }
  return code;
}
