/*
 * Tests the relay's client service over real loopback sockets. The fixture starts a listening
 * relay on a free port, Connecter attaches clients to it, and Loguer opens sessions in the shared
 * registry through the login callback. The service under test works on both the public
 * interlocutor and that registry: one test checks which sessions it removes, the other which
 * clients hear its notices. Clients must be connected before their sessions are opened, because a
 * session is tied to the image id that Connecter finds.
 */
#include "relay/service/ClientsActivationCommunicationVevezo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/ServicesServeur/NotifieursSession.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "relay/connexions/InterlocuteursVevezo.h"
#include "relay/service/CallbackPasserelleLogin.h"
#include "relay/service/NotifSystemeDeconnexion.h"
#include "tests/CommunProduits/Communication/EnvironnementCommunication.h"
#include "tests/CommunProduits/ServicesServeur/SessionsEssai.h"
#include "tests/Support/PortsLibres.h"
#include "tests/relay/service/ClientRelaisEssai.h"

namespace {

IPtr<IInformationApplication> InformationEssai(TypeGenreApplicationVesk AGenre) {
  return CreerReference<IInformationApplication, TInformationApplication>(
      u"QOV", TypeProduitMorvane::PKW_QOV, AGenre, TypeVersion{2026, 2, 6}, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, kSourceEnvironnementAucune);
}

// The relay's client side on loopback, with its disconnection notices declared, and its
// registry's sessions opened as the login gateway opens them.
class ClientsActivationCommunicationVevezo : public TEnvironnementCommunication {
 protected:
  // Runs once, before the first fixture is constructed, since the relay and its clients exchange
  // these interfaces as soon as they connect.
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
    EnregistrerInterfacesServeurPrincipal();
  }
  ClientsActivationCommunicationVevezo() {
    Relais = CreerInterlocuteursVevezo(
        FAttente, *InformationEssai(TypeGenreApplicationVesk::GAI_Vevezo), 2, *Gestionnaire);
    // The notice is declared before the connector is activated, so that even the first client to
    // connect finds its proxy on the relay.
    TDeclProxyNotification::Declarer<TImplNotifSystemeDeconnexion>(
        Relais.InterlocuteurPublic->GetGestionnaireInvocateursMultiples(),
        Relais.InvocateurNotification);
    Adresse = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
    Adresse.DefinirPort(PortLibreEssai());
    // The address must be set before activation, and the same Adresse is later given to each
    // client, so both ends agree on the free port picked here.
    Relais.ConnecteurClients->SetAdresse(Adresse);
    Relais.InterlocuteurPublic->ActiverConnecteur(true);
    Clients =
        CreerReference<IClientsActivationCommunication, TClientsActivationCommunicationVevezo>(
            IPtr<IInterlocuteur>(Relais.InterlocuteurPublic.get()), Sessions);
  }
  // The body runs before the members are destroyed: the registry stops, the subscriber leaves the
  // interlocutor, and the manager is emptied while the objects they refer to still exist.
  ~ClientsActivationCommunicationVevezo() override {
    Sessions->Arreter();
    Relais.AbonneurInterlocuteur->Detacher();
    Gestionnaire->Vider();
  }

  // A client connected to the relay, which hears its disconnection notices in ANotices.
  // AImage: the relay's image of the client.
  std::unique_ptr<TClientRelaisEssai> Connecter(TGUID& AImage) {
    // The new client is recognised by difference: the id absent from this earlier list is its
    // image. Clients must therefore connect one at a time. If no new id appears, AImage keeps the
    // caller's value.
    const std::vector<TGUID> avant = Relais.InterlocuteurPublic->GetIdentifiantsImages();
    auto client = std::make_unique<TClientRelaisEssai>(
        FAttente, Adresse,
        [this](const std::function<bool()>& AAtteinte) { AttendreQue(AAtteinte); });
    EXPECT_TRUE(client->Pret());
    for (const TGUID& image : Relais.InterlocuteurPublic->GetIdentifiantsImages())
      if (std::find(avant.begin(), avant.end(), image) == avant.end()) AImage = image;
    return client;
  }
  // Opens a session under AJeton, the key later given to SessionExiste, and ties it to
  // AInterlocuteur, which need not be a live connection.
  void Loguer(const TGUID& AJeton, const TGUID& AInterlocuteur) {
    Passerelle->SignalerReponseLoginClient(
        AInterlocuteur, u"poste", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Client,
        TypeVersion{2026, 2, 6}, TypeStatutConnexion::DemandeModif,
        TypeStatutConnexion::AutoriseModif, false, 2, 5, 0, ML_ModeAdministratif, AJeton, {},
        NouveauGuid());
  }

  IPtr<IGestionnaireInterlocuteurs> Gestionnaire =
      CreerReference<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
  TypeInterlocuteursVevezo Relais;
  TAdresseSocket Adresse;
  IPtr<IGestionSessionsUtilisateurs> Sessions = CreerGestionSessionsEssai(
      CreerReference<INotifieurChangementSession, TNotifieurChangementSession>(), nullptr, 600000);
  TGestionnaireInvocateursMultiples Evenements{geiAbandonner};
  // The initialiser reads Evenements and Sessions, so both must stay declared above this member.
  IPtr<ICallbackPasserelleLogin> Passerelle =
      CreerReference<ICallbackPasserelleLogin, TCallbackPasserelleLogin>(Evenements, nullptr,
                                                                         Sessions);
  IPtr<IClientsActivationCommunication> Clients;
};

const TGUID kJetonA{"{A0000000-0000-0000-0000-000000000000}"};
const TGUID kJetonB{"{B0000000-0000-0000-0000-000000000000}"};
const TGUID kJetonC{"{C0000000-0000-0000-0000-000000000000}"};
// Peers that exist as ids only: no socket is opened for B or C, while client A uses the image id
// of its real connection.
const TGUID kInterlocuteurB{"{B1000000-0000-0000-0000-000000000000}"};
const TGUID kInterlocuteurC{"{C1000000-0000-0000-0000-000000000000}"};

}  // namespace

// A: a client behind the listener; B: a client whose connection dropped, frozen; C: a peer of
// another interlocutor, as a console on the administration socket.
TEST_F(ClientsActivationCommunicationVevezo, RemovingSessionsEndsTheListenersClientsAndFrozenOnes) {
  TGUID imageA;
  const auto clientA = Connecter(imageA);
  Loguer(kJetonA, imageA);
  Loguer(kJetonB, kInterlocuteurB);
  // Closing B's interlocutor leaves its session in the registry, still found when the second
  // argument of SessionExiste is true.
  Sessions->FermerSessionsInterlocuteur(kInterlocuteurB, nullptr, {}, false);
  ASSERT_TRUE(Sessions->SessionExiste(kJetonB, true));
  Loguer(kJetonC, kInterlocuteurC);
  // Three sessions were opened but two count: A and C. The frozen B is no longer counted.
  ASSERT_EQ(Sessions->GetDecompteSessions().NbClientsLourd, 2);

  // A goes because its interlocutor is an image of the listener, and B because it is frozen. C is
  // neither, so the count drops from 2 to 1.
  Clients->SupprimerSessions();
  EXPECT_FALSE(Sessions->SessionExiste(kJetonA, true));
  EXPECT_FALSE(Sessions->SessionExiste(kJetonB, true));
  EXPECT_TRUE(Sessions->SessionExiste(kJetonC, false));
  EXPECT_EQ(Sessions->GetDecompteSessions().NbClientsLourd, 1);
}

TEST_F(ClientsActivationCommunicationVevezo, TheImminentStopReachesEveryClientTheBlacklistingOne) {
  TGUID imageA;
  TGUID imageB;
  const auto clientA = Connecter(imageA);
  const auto clientB = Connecter(imageB);
  // Shared references to the recorders, which the waiting conditions below read repeatedly.
  const IPtr<TNoticesDeconnexionEssai> noticesA = clientA->Notices;
  const IPtr<TNoticesDeconnexionEssai> noticesB = clientB->Notices;

  Clients->AnnoncerDeconnexionImminente(MDA_ArretFonctionServeur);
  // Waiting for both clients here fixes the order: the first notice is recorded before the
  // targeted one is sent.
  AttendreQue([&] { return noticesA->Lignes.size() == 1 && noticesB->Lignes.size() == 1; });
  // Addressed by image id, so imageB must be the id that Connecter found for the second client.
  // The delay 59000 must come out unchanged in "blacklistage 5 59000".
  NotifierBlacklistage(*Relais.InterlocuteurPublic, imageB, 59000);
  // The next notice to all shows that the targeted one went to B alone.
  Clients->AnnoncerDeconnexionImminente(MDA_DeconnexionParAdministrateur);
  // A expects the two general notices, B those two plus its own. A stray copy sent to A would show
  // as an extra line in the exact comparison below.
  AttendreQue([&] { return noticesA->Lignes.size() == 2 && noticesB->Lignes.size() == 3; });
  EXPECT_EQ(noticesA->Lignes, (std::vector<std::string>{"imminente 3", "imminente 1"}));
  EXPECT_EQ(noticesB->Lignes,
            (std::vector<std::string>{"imminente 3", "blacklistage 5 59000", "imminente 1"}));
}
