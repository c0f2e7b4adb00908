/*
 * Runs the activation object against real loopback sockets, a settings file on disk and a journal,
 * with small doubles in place of the clients, the stop conditions and the subscribers. The fixture
 * builds a new set for each test. A test then calls the activation and reads the outcome from the
 * calls the doubles recorded, a TCP connection attempt, the journal lines and the text of the
 * settings file. In the expected journal lines, status 0 marks a success and 2 a failure.
 */
#include "relay/service/AdminActivationCommunication.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurSockets.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Services/ProxyServiceInvocable.h"
#include "CommunProduits/Plateforme/ProprietairesPorts.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/ServicesServeur/AdminServeurJournalEvenement.h"
#include "CommunProduits/ServicesServeur/ErreursServeur.h"
#include "tests/CommunProduits/Communication/EnvironnementCommunication.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

// Records each call in order instead of touching sessions, so a test can check the sequence as
// well as the calls. The reason is kept as its number, as in "annoncer 3".
class TClientsEssai final
    : public TImplemente<TObjetInterfacable, IClientsActivationCommunication> {
 public:
  TClientsEssai() : TImplemente(true) {}
  void SupprimerSessions() override { Appels.push_back("supprimer"); }
  void AnnoncerDeconnexionImminente(TypeModeDeconnexionApplicatif AMotif) override {
    Appels.push_back("annoncer " + std::to_string(static_cast<int>(AMotif)));
  }
  void DeconnecterClientSession(const TGUID&) override { Appels.push_back("deconnecter"); }
  std::vector<std::string> Appels;
};

// Stands for the check made before a stop: with ClientsConnectes set it throws as if one client
// were connected, otherwise it lets the stop go on.
class TConditionsEssai final : public TImplemente<TObjetInterfacable, IExtensionConditionArrets> {
 public:
  TConditionsEssai() : TImplemente(true) {}
  void ControlerClients() override {
    if (ClientsConnectes)
      throw EErreurArretMiseEnServiceClientsConnectes(u"", {.NbClientsLourd = 1});
  }
  void ControlerModeExclusif(const TypeContexteDepublication&) override {}
  bool ClientsConnectes = false;
};

// Keeps only the length of a notified address, enough to tell the families apart: 4 bytes for
// IPv4, 16 for IPv6.
class TAbonneEssai final
    : public TImplemente<TObjetInterfacable, IAbonneGestionActivationCommunication> {
 public:
  TAbonneEssai() : TImplemente(true) {}
  void SurChangementActivation(bool AActif) override {
    Appels.push_back(AActif ? "actif" : "inactif");
  }
  void SurChangementAdresseEcoute(const TBytes& AAdresse) override {
    Appels.push_back("adresse " + std::to_string(AAdresse.size()));
  }
  std::vector<std::string> Appels;
};

// A socket of the test that holds a port on the IPv4 loopback.
class TPortTenu {
 public:
  // A failed bind is reported as a test failure but does not end the constructor. Only a stream
  // socket is put to listen; for UDP the bind alone occupies the port.
  TPortTenu(int AType, uint16_t APort) : FFd(socket(AF_INET, AType | SOCK_CLOEXEC, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(APort);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(FFd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    if (AType == SOCK_STREAM) listen(FFd, 1);
  }
  ~TPortTenu() { close(FFd); }

 private:
  int FFd;
};

// True when the kernel completes a loopback connection, which needs no accept() from the listener.
// It does not tell who listens, so the port must have no other user.
bool Ecoute(uint16_t APort) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(APort);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connecte = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return connecte;
}

class AdminActivationCommunication : public TEnvironnementCommunication {
 protected:
  AdminActivationCommunication() {
    // A journal or settings file left by an earlier test would falsify the exact line counts and
    // file comparisons.
    fs::remove_all(FDossier);
    fs::create_directories(FDossier);
    FJournal = CreerReference<IAdminJournalEvenement, TAdminServeurJournalEvenement>(
        DepuisUtf8((FDossier / "journal").string()));
    // The stream is a temporary destroyed at the end of this statement, so the file is flushed and
    // closed before the settings storage opens it below.
    std::ofstream(FChemin, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2026.2.6\">"
           "<ParametresConnexionServeur VERSION=\"2\"><IPv6>false</IPv6><PortTCP>"
        << FPortTCP
        << "</PortTCP><AdresseEcoute>127.0.0.1</AdresseEcoute><AdresseEcouteIPv6>::"
           "</AdresseEcouteIPv6><ServeurSignalementUdp><Actif>false</Actif>"
           "<JoindreGroupeMulticastV4>false</JoindreGroupeMulticastV4><PortUdp>"
        << FPortUDP << "</PortUdp></ServeurSignalementUdp></ParametresConnexionServeur></ROOT>";
    TAdminActivationCommunication::TypeCreation c;
    c.Information = CreerReference<IInformationApplication, TInformationApplication>(
        u"QOV", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
        TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
        kSourceEnvironnementAucune);
    c.Clients = IPtr<IClientsActivationCommunication>(FClients.get());
    c.ConnecteurClients = IPtr<IConnecteurSockets>(FConnecteur.get());
    c.Stockage =
        CreerReference<IStockageParametresConnexionServeur, TStockageParametresConnexionServeur>(
            IPtr<IPersistanceParametresApplicatif>(
                TPersistanceParametresApplicatif::CreateAvecVersion(DepuisUtf8(FChemin.string()),
                                                                    nullptr, u"2026.2.6")));
    c.Journal = FJournal;
    c.ConditionsArret = IPtr<IExtensionConditionArrets>(FConditions.get());
    c.Textes = {u"Mise en service du Vevezo sur le port %d",
                u"Échec de la mise en service du Vevezo (%s)",
                u"Arrêt de la mise en service du Vevezo",
                u"Échec de l'arrêt de la mise en service du Vevezo (%s)"};
    FActivation = CreerReference<TAdminActivationCommunication>(std::move(c));
    FActivation->GetAbonnes()->Ajouter(ReferenceVers<IInterface>(
        static_cast<IAbonneGestionActivationCommunication*>(FAbonne.get())));
  }
  ~AdminActivationCommunication() override {
    // The fixture lets go of the activation before detaching the connector; left to the members'
    // own destruction, it would still be held when Detacher runs.
    FActivation = nullptr;
    FConnecteur->Detacher();
  }

  // "status|message" of each "HIST" event, oldest first.
  std::vector<std::string> Historique() {
    std::vector<std::string> lignes;
    const TNoeudXml racine = FJournal->GetNoeudJournal({u"HIST"}, 0);
    for (const TNoeudXml& e : SelectionnerNoeuds(racine, u"EVENTS/EVENT"))
      lignes.push_back(EnUtf8(TXMLUtils::ValeurTexte(e, u"STATUT", u"") + u"|" +
                              TXMLUtils::ValeurTexte(e, u"MESSAGE", u"")));
    return lignes;
  }
  std::string Contenu() const {
    std::ifstream f(FChemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  void ActiverUdp() {
    String message;
    FActivation->ChangerActiverUDP(true, message);
  }

  // Members are initialised in declaration order, so FDossier must stay ahead of FChemin, which is
  // built from it.
  const fs::path FDossier = RacineTests() / "activation";
  const fs::path FChemin = FDossier / "VevezoQov.xcfg";
  const uint16_t FPortTCP = PortLibreEssai();
  const uint16_t FPortUDP = PortLibreEssai();
  const IPtr<TConnecteurServeurSockets> FConnecteur = CreerReference<TConnecteurServeurSockets>(
      FAttente, nullptr, TAdresseSocket{},
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          kTypeClientTous, FAttente, nullptr),
      17);
  const IPtr<TClientsEssai> FClients = CreerReference<TClientsEssai>();
  const IPtr<TConditionsEssai> FConditions = CreerReference<TConditionsEssai>();
  const IPtr<TAbonneEssai> FAbonne = CreerReference<TAbonneEssai>();
  IPtr<IAdminJournalEvenement> FJournal;
  IPtr<TAdminActivationCommunication> FActivation;
};

// No reason and both flags off. The tests that expect connected clients to block a stop pass true
// as the last value instead.
const TypeContexteDepublication kSansVerification{MDA_Aucun, false, false};

}  // namespace

TEST_F(AdminActivationCommunication, ActivationListensJournalsAndTellsTheSubscribers) {
  FActivation->Activer(false);
  EXPECT_TRUE(FActivation->EstActif());
  EXPECT_TRUE(Ecoute(FPortTCP));
  EXPECT_EQ(FClients->Appels, std::vector<std::string>{"supprimer"});
  // Sessions kept on request.
  FActivation->Activer(true);
  EXPECT_EQ(FClients->Appels, std::vector<std::string>{"supprimer"});
  // The second activation finds the relay already in service, yet it notifies and journals again,
  // hence two identical entries in each list.
  EXPECT_EQ(FAbonne->Appels, (std::vector<std::string>{"actif", "actif"}));
  const std::string ligne = "0|Mise en service du Vevezo sur le port " + std::to_string(FPortTCP);
  EXPECT_EQ(Historique(), (std::vector<std::string>{ligne, ligne}));

  // With a reason given, the clients are warned before their sessions are deleted; the 3 in the
  // expected list is that reason's number.
  FActivation->Desactiver({MDA_ArretFonctionServeur, false, false});
  EXPECT_FALSE(FActivation->EstActif());
  EXPECT_FALSE(Ecoute(FPortTCP));
  EXPECT_EQ(FClients->Appels, (std::vector<std::string>{"supprimer", "annoncer 3", "supprimer"}));
  EXPECT_EQ(Historique().back(), "0|Arrêt de la mise en service du Vevezo");
  EXPECT_EQ(FAbonne->Appels.back(), "inactif");
}

TEST_F(AdminActivationCommunication, DeactivationWithoutReasonOrOutOfServiceSaysNothing) {
  FActivation->Desactiver(kSansVerification);
  EXPECT_TRUE(Historique().empty());
  FActivation->Activer(false);
  FActivation->Desactiver(kSansVerification);
  // One deletion for each of the three calls above, including the stop made out of service, and no
  // warning since the reason is MDA_Aucun. The journal gets two lines, for the start and the stop
  // that really took place.
  EXPECT_EQ(FClients->Appels, (std::vector<std::string>{"supprimer", "supprimer", "supprimer"}));
  EXPECT_EQ(Historique().size(), 2u);
}

TEST_F(AdminActivationCommunication, ConnectedClientsKeepTheRelayInServiceWithoutFailureLine) {
  FActivation->Activer(false);
  FConditions->ClientsConnectes = true;
  EXPECT_THROW(FActivation->Desactiver({MDA_DeconnexionParAdministrateur, false, true}),
               EErreurArretMiseEnServiceClientsConnectes);
  EXPECT_TRUE(FActivation->EstActif());
  // The single line is the one of the activation: a refused stop is not recorded as a failure.
  EXPECT_EQ(Historique().size(), 1u);
  // Nor may a change of port take it out of service.
  EXPECT_THROW(FActivation->ChangerPortTCP(PortLibreEssai(), {MDA_Aucun, false, true}),
               EErreurArretMiseEnServiceClientsConnectes);
  EXPECT_EQ(FActivation->GetPortTCP(), FPortTCP);
}

TEST_F(AdminActivationCommunication, HeldTcpPortFailsTheActivationAndTellsNobody) {
  // Must be bound before the activation and last to the end of the test, so that the relay cannot
  // take the port itself.
  TPortTenu tenu(SOCK_STREAM, FPortTCP);
  EXPECT_ANY_THROW(FActivation->Activer(false));
  EXPECT_FALSE(FActivation->EstActif());
  EXPECT_FALSE(FActivation->GetErreurActivationTCP().empty());
  EXPECT_TRUE(FAbonne->Appels.empty());
  const std::vector<std::string> historique = Historique();
  ASSERT_EQ(historique.size(), 1u);
  EXPECT_EQ(historique[0], "2|Échec de la mise en service du Vevezo (" +
                               EnUtf8(FActivation->GetErreurActivationTCP()) + ")");
}

TEST_F(AdminActivationCommunication, HeldUdpPortLeavesTcpServingWithTheUdpError) {
  // UDP is switched on while its port is free, which gives no error. The stop that follows must
  // come before TPortTenu, whose bind would fail if the relay still held the port.
  ActiverUdp();
  EXPECT_TRUE(FActivation->GetErreurActivationUDP().empty());
  FActivation->Desactiver(kSansVerification);
  String proprietaire;
  {
    TPortTenu tenu(SOCK_DGRAM, FPortUDP);
    // The owner is looked up while the socket is open, because the expected message names it;
    // after the block nobody holds the port.
    proprietaire = ProprietairePortUdpIPv4(FPortUDP);
    FActivation->Activer(false);
  }
  EXPECT_TRUE(FActivation->EstActif());
  EXPECT_TRUE(Ecoute(FPortTCP));
  EXPECT_EQ(FActivation->GetErreurActivationUDP(),
            Format(u"Échec du signalement sur le réseau en UDP sur le port %0:d car l'application "
                   u"%1:s utilise ce port.",
                   {FPortUDP, proprietaire}));
  // Unlike a held TCP port, this failure does not throw: the journal ends with status 2, yet the
  // relay serves and the subscribers hear "actif".
  EXPECT_EQ(Historique().back(), "2|Échec de la mise en service du Vevezo (" +
                                     EnUtf8(FActivation->GetErreurActivationUDP()) + ")");
  EXPECT_EQ(FAbonne->Appels.back(), "actif");
}

TEST_F(AdminActivationCommunication, ChangingTheTcpPortOutOfServicePutsTheRelayInService) {
  const uint16_t nouveau = PortLibreEssai();
  // Nothing was activated before, so the port change itself starts the service. The new port must
  // also reach the settings file.
  FActivation->ChangerPortTCP(nouveau, kSansVerification);
  EXPECT_TRUE(FActivation->EstActif());
  EXPECT_TRUE(Ecoute(nouveau));
  EXPECT_NE(Contenu().find("<PortTCP>" + std::to_string(nouveau) + "</PortTCP>"),
            std::string::npos);
}

TEST_F(AdminActivationCommunication, SettingsStoreAndNotifyOnlyChangesAndCheckTheirValues) {
  const std::string avant = Contenu();
  // These three values are already in the settings file, so the setters must neither rewrite it
  // nor notify.
  FActivation->SetIPv6(false);
  FActivation->SetAdresseEcoute({127, 0, 0, 1});
  FActivation->SetPortTCP(FPortTCP);
  EXPECT_EQ(Contenu(), avant);
  EXPECT_TRUE(FAbonne->Appels.empty());

  try {
    // Sixteen bytes have the length of an IPv6 address, while the settings have IPv6 off.
    // ADD_FAILURE is reached only if nothing was thrown.
    FActivation->SetAdresseEcoute(TBytes(16, 0));
    ADD_FAILURE() << "accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Adresse IP invalide.");
  }
  try {
    // The first byte, 192, is below 224, so the address lies outside the multicast range.
    FActivation->SetAdresseGroupeMulticast({192, 168, 1, 10});
    ADD_FAILURE() << "accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              u"L'adresse du groupe multicast doit être dans la plage d'adresses IP "
              u"224.0.0.0 - 239.255.255.255.");
  }
  EXPECT_EQ(Contenu(), avant);

  FActivation->SetIPv6(true);
  EXPECT_EQ(FAbonne->Appels, std::vector<std::string>{"adresse 16"});
  EXPECT_NE(Contenu().find("<IPv6>true</IPv6>"), std::string::npos);
}

TEST_F(AdminActivationCommunication, DiscoveryAnswerDescribesTheRelayOnItsPort) {
  const TBytes message = FActivation->MessageSignalement();
  // The elements are searched after the first 12 bytes, so the message must be at least that long.
  // It is obtained without putting the relay in service.
  const std::string texte(message.begin() + 12, message.end());
  for (const std::string& element :
       {std::string("<GenreProduit>PKW_QOV</GenreProduit>"),
        std::string("<GenreApplication>GAI_Vevezo</GenreApplication>"),
        std::string("<GenreProcess>Vevezo</GenreProcess>"),
        std::string("<NumeroVersion>2026</NumeroVersion>"),
        std::string("<PaysDistribution>FRANCE</PaysDistribution>"),
        "<PortTcp>" + std::to_string(FPortTCP) + "</PortTcp>",
        "<Host>" + EnUtf8(FActivation->GetNomMachineAvecDomaine()) + "</Host>"})
    EXPECT_NE(texte.find(element), std::string::npos) << element;
}
