/*
 * Runs the relay's two linked interlocutors against real TCP peers and checks what each side
 * learns of the others through routes. The fixture starts a server end, then the relay's
 * server-facing and client-facing interlocutors, and waits until the server has a route through
 * both before a test body begins. Tests add clients with Client() and poll with Voit(), which
 * reads a route's presence as "this one knows that one". Routes arrive asynchronously, so a check
 * that a route is absent comes after a later event has been seen to arrive.
 */
#include "relay/connexions/InterlocuteursVevezo.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>

#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "relay/connexions/InformationsConnexion.h"
#include "tests/CommunProduits/Communication/EnvironnementCommunication.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteurEssai.h"
#include "tests/Support/OptionsRestaurees.h"
#include "tests/Support/PortsLibres.h"

namespace {

// The same description builds the relay and the clients' standard identification, which is why the
// identity test expects GAI_Client back.
IPtr<IInformationApplication> InformationClient() {
  return CreerReference<IInformationApplication, TInformationApplication>(
      u"QOV", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Client,
      TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
      kSourceEnvironnementAucune);
}

// The text form carries the host alone; the port is set on the parsed address afterwards.
TAdresseSocket Bouclage(uint16_t APort) {
  TAdresseSocket adresse = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
  adresse.DefinirPort(APort);
  return adresse;
}

// The relay's interlocutors in this process, between a stand-in for the main server on one
// loopback port and clients on another, every channel a real TCP connection.
class InterlocuteursVevezo : public TEnvironnementCommunication {
 protected:
  // Runs once, before the first fixture of the suite is constructed, since that constructor
  // already creates communication objects.
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
  }

  InterlocuteursVevezo() {
    // The first port joins the relay to the server, the second is where clients reach the relay.
    const std::vector<uint16_t> ports = PortsLibresEssai(2);
    PortClients = ports[1];
    Serveur = Garder(CreerReference<TInterlocuteurServiceCommunication>(
        2,
        CreerReference<IConnecteurServiceCommunication, TConnecteurServeurSockets>(
            FAttente, nullptr, Bouclage(ports[0]), nullptr, kVersionProtocoleVevezo),
        nullptr, false, nullptr, nullptr));
    // The server end is activated before the relay's connector that targets the same port, so the
    // relay has something to connect to.
    Serveur->ActiverConnecteur(true);
    Relais = CreerInterlocuteursVevezo(FAttente, *InformationClient(), 2, *Gestionnaire);
    // Both connectors receive their address before ActiverConnecteur; CreerInterlocuteursVevezo is
    // given none.
    Relais.ConnecteurServeur->SetAdresse(Bouclage(ports[0]));
    Relais.ConnecteurClients->SetAdresse(Bouclage(PortClients));
    Relais.InterlocuteurServeur->ActiverConnecteur(true);
    Relais.InterlocuteurPublic->ActiverConnecteur(true);
    // The server's only peer is the server-facing interlocutor, so a route to the public one also
    // proves that the two are linked. Every test can rely on this having happened.
    AttendreQue([&] { return Voit(Serveur, Relais.InterlocuteurPublic); });
  }
  ~InterlocuteursVevezo() override {
    // The subscription is detached before anything closes; then the server and clients go, then
    // the interlocutors linked with clients, and the manager is emptied last.
    Relais.AbonneurInterlocuteur->Detacher();
    for (const auto& i : Fermer) i->Fermer();
    for (const auto& i : Autres) i->Fermer();
    Gestionnaire->Vider();
  }

  // Registers the interlocutor for closing by the destructor and hands the same reference back, so
  // a creation can be wrapped in the call.
  IPtr<TInterlocuteurServiceCommunication> Garder(
      IPtr<TInterlocuteurServiceCommunication> AInterlocuteur) {
    Fermer.push_back(AInterlocuteur);
    return AInterlocuteur;
  }
  // A client of the product, which declares the standard identification and, on its channel,
  // AAutres more interlocutors linked with it.
  IPtr<TInterlocuteurServiceCommunication> Client(int AAutres = 0) {
    auto client = Garder(CreerReference<TInterlocuteurServiceCommunication>(
        1,
        CreerReference<IConnecteurServiceCommunication, TConnecteurClientSocket>(
            FAttente, Bouclage(PortClients), nullptr, kVersionProtocoleVevezo),
        TUtilitaireInfoProtection::ConstruireInfoStd(*InformationClient()), false, nullptr,
        nullptr));
    // The extra interlocutors are linked before the connector is activated, so they already belong
    // to the client when its channel opens. Client(2) therefore brings three on one channel:
    // itself and two more.
    for (int i = 0; i < AAutres; ++i) {
      auto autre = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 0x40});
      ConnecterInterlocuteurs(IPtr<IInterlocuteur>(client.get()),
                              IPtr<IInterlocuteur>(autre.get()));
      Autres.push_back(autre);
    }
    client->ActiverConnecteur(true);
    return client;
  }
  template <class A, class B>
  static bool Voit(const A& AInterlocuteur, const B& ACible) {
    // An empty route is how an unknown identifier shows. The template lets service interlocutors
    // and plain ones stand on either side.
    return !AInterlocuteur->GetItineraire(ACible->GetIdentifiant()).empty();
  }

  uint16_t PortClients = 0;
  // Built before the constructor body, which passes it by reference to the relay, and destroyed
  // after Relais because it is declared first.
  IPtr<IGestionnaireInterlocuteurs> Gestionnaire =
      CreerReference<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
  std::vector<IPtr<TInterlocuteurServiceCommunication>> Fermer;
  std::vector<IPtr<TInterlocuteur>> Autres;
  IPtr<TInterlocuteurServiceCommunication> Serveur;
  TypeInterlocuteursVevezo Relais;
};

}  // namespace

TEST_F(InterlocuteursVevezo, BothArePublishedByTheirRolesAndLinked) {
  // Looks each interlocutor up by its role value, 0x20000 for the client-facing one and 4 for the
  // server-facing one, and compares addresses to prove it is the same object.
  EXPECT_EQ(Gestionnaire->GetInterlocuteur(0x20000).get(),
            static_cast<IInterlocuteur*>(Relais.InterlocuteurPublic.get()));
  EXPECT_EQ(Gestionnaire->GetInterlocuteur(4).get(),
            static_cast<IInterlocuteur*>(Relais.InterlocuteurServeur.get()));
  // The server's routes reach the relay on their own channel, after the relay's reached the server.
  AttendreQue([&] { return Voit(Relais.InterlocuteurPublic, Serveur); });
  EXPECT_TRUE(Voit(Relais.InterlocuteurPublic, Serveur)) << "through the linked interlocutor";
}

TEST_F(InterlocuteursVevezo, EachClientSeesTheServerAndTheRelayButNeverAnotherClient) {
  // B is fully routed in both directions before A exists, so each client learns of the relay at a
  // different moment: B before A's arrival, A after B's.
  const auto b = Client();
  AttendreQue([&] { return Voit(Serveur, b) && Voit(b, Serveur); });
  // A's first routes are the relay's snapshot, taken after B was declared: B would be in it.
  const auto a = Client();
  AttendreQue([&] { return Voit(Serveur, a) && Voit(a, Serveur); });
  // A route the server declares now reaches B after whatever the relay sent B about A.
  const auto nouveau = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 0x40});
  ConnecterInterlocuteurs(IPtr<IInterlocuteur>(Serveur.get()), IPtr<IInterlocuteur>(nouveau.get()));
  // An absence cannot be waited for. Once both clients hold this later route, a route between them
  // would have had time to show.
  AttendreQue([&] { return Voit(a, nouveau) && Voit(b, nouveau); });

  // Both directions matter: A could learn of B from its first routes, B could learn of A from an
  // update.
  for (const auto& [client, autre] : {std::pair{a, b}, std::pair{b, a}}) {
    EXPECT_TRUE(Voit(client, Relais.InterlocuteurPublic));
    EXPECT_TRUE(Voit(client, Relais.InterlocuteurServeur));
    EXPECT_FALSE(Voit(client, autre));
  }
  EXPECT_TRUE(Voit(Relais.InterlocuteurPublic, a) && Voit(Relais.InterlocuteurPublic, b));
  // This interlocutor is in neither of the fixture's lists, so the test closes it itself.
  nouveau->Fermer();
}

TEST_F(InterlocuteursVevezo, TheRelayReadsAClientsIdentityAndAddressFromItsRoute) {
  const auto client = Client();
  AttendreQue([&] { return Voit(Relais.InterlocuteurPublic, client); });
  const IPtr<IInterlocuteur> relais(Relais.InterlocuteurPublic.get());

  TypeIdentificationClient identification;
  // Starts at a non-zero value so that the 0 expected below proves the call wrote it.
  uint8_t options = 0xFF;
  ASSERT_TRUE(LireIdentificationClient(relais, client->GetIdentifiant(), identification, options));
  // The client lives in this very process, so its declared process and machine name can be
  // compared with the local ones.
  EXPECT_EQ(identification.ProcessID, DepuisUtf8(std::to_string(getpid())));
  EXPECT_EQ(identification.Poste, SourcesInfoPosteSysteme().NomPoste());
  EXPECT_FALSE(identification.IDBlacklistage.EstVide());
  EXPECT_EQ(identification.InfoApp->GetGenreApplication(), TypeGenreApplicationVesk::GAI_Client);
  EXPECT_EQ(options, 0);
  TBytes adresse;
  ASSERT_TRUE(TUtilitaireInfoProtection::TryGetAdresseIp(identification.DescriptionCanal, adresse));
  EXPECT_EQ(adresse, (TBytes{127, 0, 0, 1}));

  TGUID proprietaire;
  // The client is connected directly, so the interlocutor found after the route's first channel is
  // the relay itself.
  ASSERT_TRUE(IdInterlocuteurApresPremierCanal(
      relais->GetIdentifiant(), relais->GetItineraire(client->GetIdentifiant()), proprietaire));
  EXPECT_EQ(proprietaire, relais->GetIdentifiant());
  TBytes cle;
  ASSERT_TRUE(ChiffrerPremierCanal(relais, client->GetIdentifiant(), cle));
  EXPECT_EQ(cle.size(), 10u);
}

// The interlocutor that faces the clients holds each channel to the per-channel cap: a client that
// declares more interlocutors is refused with a trace and stays unrouted; one within it is routed.
TEST_F(InterlocuteursVevezo, AClientThatDeclaresPastThePerChannelCapIsRefused) {
  const TOptionsRestaurees options;
  // Set before either client connects. The refused one puts three interlocutors on its channel,
  // over the cap of 2; the admitted one puts a single one.
  OptionsLibrairies().Interlocuteur.InterlocuteursParCanalMax = 2;
  auto abonne = CreerReference<InterlocuteursEssai::TAbonneInterlocuteurEssai>();
  // Subscribed before the client connects, so the refusal trace cannot be missed.
  Relais.InterlocuteurPublic->GetAbonnes()->Ajouter(IPtr<IInterface>(abonne->CommeInterface()));
  const auto refuse = Client(2);
  const auto refus = [&] {
    return std::ranges::any_of(abonne->Evenements, [](const std::string& AEvenement) {
      return AEvenement.find("(plus de 2 interlocuteurs par canal)") != std::string::npos;
    });
  };
  // Bounded: a relay without the cap would route the client and never trace.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  AttendreQue([&] { return refus() || std::chrono::steady_clock::now() > limite; });
  ASSERT_TRUE(refus());
  // Connected after the refusal: when its route has reached the server, the missing routes below
  // belong to the refused client and not to a relay that has stopped routing.
  const auto admis = Client();
  AttendreQue([&] { return Voit(Serveur, admis); });
  EXPECT_FALSE(Voit(Relais.InterlocuteurPublic, refuse));
  EXPECT_FALSE(Voit(Serveur, refuse));
}
