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

namespace {

IPtr<IInformationApplication> InformationEssai(TypeGenreApplicationVesk AGenre) {
  return CreerReference<IInformationApplication, TInformationApplication>(
      u"QOV", TypeProduitMorvane::PKW_QOV, AGenre, TypeVersion{2026, 2, 6}, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, kSourceEnvironnementAucune);
}

// What a client heard of the relay's disconnection notices.
class TNoticesDeconnexionEssai final : public TImplemente<TObjetInterfacable, INotifCSDeconnexion> {
 public:
  KZ_CLASSE(TNoticesDeconnexionEssai, TObjetInterfacable)
  TNoticesDeconnexionEssai() : TImplemente(true) {}
  void SurDeconnexionImminente(uint8_t AMode) override {
    Lignes.push_back("imminente " + std::to_string(AMode));
  }
  void SurNotificationBlacklistage(uint8_t AMode, int64_t ADelai) override {
    Lignes.push_back("blacklistage " + std::to_string(AMode) + " " + std::to_string(ADelai));
  }
  std::vector<std::string> Lignes;
};

// The relay's client side on loopback, with its disconnection notices declared, and its
// registry's sessions opened as the login gateway opens them.
class ClientsActivationCommunicationVevezo : public TEnvironnementCommunication {
 protected:
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
    EnregistrerInterfacesServeurPrincipal();
  }
  ClientsActivationCommunicationVevezo() {
    Relais = CreerInterlocuteursVevezo(
        FAttente, *InformationEssai(TypeGenreApplicationVesk::GAI_Vevezo), 2, *Gestionnaire);
    TDeclProxyNotification::Declarer<TImplNotifSystemeDeconnexion>(
        Relais.InterlocuteurPublic->GetGestionnaireInvocateursMultiples(),
        Relais.InvocateurNotification);
    Adresse = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
    Adresse.DefinirPort(PortLibreEssai());
    Relais.ConnecteurClients->SetAdresse(Adresse);
    Relais.InterlocuteurPublic->ActiverConnecteur(true);
    Clients = CreerReference<IClientsActivationCommunication, TClientsActivationCommunicationVevezo>(
        IPtr<IInterlocuteur>(Relais.InterlocuteurPublic.get()), Sessions);
  }
  ~ClientsActivationCommunicationVevezo() override {
    for (const auto& [image, parent] : FImages) image->DechargerProxies(parent.get());
    Sessions->Arreter();
    Relais.AbonneurInterlocuteur->Detacher();
    for (const auto& client : FClients) client->Fermer();
    Gestionnaire->Vider();
  }

  // A client connected to the relay, which hears its disconnection notices in ANotices.
  // AImage: the relay's image of the client.
  IPtr<TInterlocuteurServiceCommunication> Connecter(const IPtr<TNoticesDeconnexionEssai>& ANotices,
                                                     TGUID& AImage) {
    const std::vector<TGUID> avant = Relais.InterlocuteurPublic->GetIdentifiantsImages();
    auto client = CreerReference<TInterlocuteurServiceCommunication>(
        1,
        CreerReference<IConnecteurServiceCommunication, TConnecteurClientSocket>(
            FAttente, Adresse,
            CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
                2, FAttente, nullptr),
            17),
        TUtilitaireInfoProtection::ConstruireInfoStd(
            *InformationEssai(TypeGenreApplicationVesk::GAI_Client)),
        false, nullptr, nullptr);
    client->ActiverConnecteur(true);
    FClients.push_back(client);
    const TGUID relais = Relais.InterlocuteurPublic->GetIdentifiant();
    AttendreQue([&] { return !client->GetItineraire(relais).empty(); });
    // The relay's notification proxies, bound to the client's subscriber.
    auto parent = std::make_unique<TGestionnaireInvocateursMultiplesCS>();
    parent->GetInvocateur<INotifCSDeconnexion>()->Ajouter(
        IPtr<IInterface>(ANotices->CommeInterface()));
    for (const IPtr<IInterlocuteur>& image : client->GetInterlocuteursAccessibles())
      if (image->EstImage() && image->GetIdInterlocuteurOrig() == relais) {
        image->ChargerProxies(parent.get());
        FImages.emplace_back(image, std::move(parent));
        break;
      }
    EXPECT_FALSE(parent) << "the relay's image";
    for (const TGUID& image : Relais.InterlocuteurPublic->GetIdentifiantsImages())
      if (std::find(avant.begin(), avant.end(), image) == avant.end()) AImage = image;
    return client;
  }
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
  IPtr<ICallbackPasserelleLogin> Passerelle =
      CreerReference<ICallbackPasserelleLogin, TCallbackPasserelleLogin>(Evenements, nullptr,
                                                                        Sessions);
  IPtr<IClientsActivationCommunication> Clients;
  std::vector<IPtr<TInterlocuteurServiceCommunication>> FClients;
  std::vector<std::pair<IPtr<IInterlocuteur>, std::unique_ptr<TGestionnaireInvocateursMultiplesCS>>>
      FImages;
};

const TGUID kJetonA{"{A0000000-0000-0000-0000-000000000000}"};
const TGUID kJetonB{"{B0000000-0000-0000-0000-000000000000}"};
const TGUID kInterlocuteurA{"{A1000000-0000-0000-0000-000000000000}"};
const TGUID kInterlocuteurB{"{B1000000-0000-0000-0000-000000000000}"};

}  // namespace

TEST_F(ClientsActivationCommunicationVevezo, RemovingSessionsClosesOpenAndFrozenOnes) {
  Loguer(kJetonA, kInterlocuteurA);
  Loguer(kJetonB, kInterlocuteurB);
  // B's connection dropped: its session waits, frozen, for a reconnection.
  Sessions->FermerSessionsInterlocuteur(kInterlocuteurB, nullptr, {}, false);
  ASSERT_TRUE(Sessions->SessionExiste(kJetonB, true));
  ASSERT_EQ(Sessions->GetDecompteSessions().NbClientsLourd, 1);

  Clients->SupprimerSessions();
  EXPECT_EQ(Sessions->GetDecompteSessions().NbClientsLourd, 0);
  EXPECT_FALSE(Sessions->SessionExiste(kJetonA, true));
  EXPECT_FALSE(Sessions->SessionExiste(kJetonB, true));
}

TEST_F(ClientsActivationCommunicationVevezo, TheImminentStopReachesEveryClientTheBlacklistingOne) {
  const auto noticesA = CreerReference<TNoticesDeconnexionEssai>();
  const auto noticesB = CreerReference<TNoticesDeconnexionEssai>();
  TGUID imageA;
  TGUID imageB;
  const auto clientA = Connecter(noticesA, imageA);
  const auto clientB = Connecter(noticesB, imageB);

  Clients->AnnoncerDeconnexionImminente(MDA_ArretFonctionServeur);
  AttendreQue([&] { return noticesA->Lignes.size() == 1 && noticesB->Lignes.size() == 1; });
  NotifierBlacklistage(*Relais.InterlocuteurPublic, imageB, 59000);
  // The next notice to all shows that the targeted one went to B alone.
  Clients->AnnoncerDeconnexionImminente(MDA_DeconnexionParAdministrateur);
  AttendreQue([&] { return noticesA->Lignes.size() == 2 && noticesB->Lignes.size() == 3; });
  EXPECT_EQ(noticesA->Lignes, (std::vector<std::string>{"imminente 3", "imminente 1"}));
  EXPECT_EQ(noticesB->Lignes,
            (std::vector<std::string>{"imminente 3", "blacklistage 5 59000", "imminente 1"}));
}
