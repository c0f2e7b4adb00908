// The communication settings changed by a console on a running relay program: the relay's replica
// is loaded from the stand-in main server, whose user base holds a super administrator, and a
// console of this process logs in to the relay's administration socket as that user.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientTubeNomme.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Intermediaires/CleReponseAuthentification.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Crypto/CorpsVerifie.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/ServicesServeur/ErreursServeur.h"
#include "CommunProduits/ServicesServeur/NotifieursSession.h"
#include "relay/administration/ServiceASConfCommunication.h"
#include "relay/connexions/FournisseurIdentServiceBrx.h"
#include "relay/lien/ParametresConnexionServiceNTClient.h"
#include "relay/utilisateurs/DonneesAnnexesNetBase.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "relay/utilisateurs/ServiceASGestionUtilisateurs.h"
#include "tests/CommunProduits/ServicesServeur/SessionsEssai.h"
#include "tests/Support/EspaceReseauMulticast.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/Support.h"
#include "tests/relay/application/ParametresEcouteEssai.h"
#include "tests/relay/application/RelaisEssai.h"
#include "tests/relay/authentification/LoginConsoleEssai.h"
#include "tools/appels/BoucleAppels.h"

namespace ConfCommunicationRelaisEssai {

namespace fs = std::filesystem;

constexpr int kDelaiMs = 60000;
const char* const kContexte = "conf-communication";

std::string Contenu(const fs::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// A socket of AType bound to 127.0.0.1:APort, listening when it is a stream: the port held by
// this program.
int TenirPort(int AType, uint16_t APort) {
  const int s = socket(AF_INET, AType | SOCK_CLOEXEC, 0);
  socklen_t longueur;
  const sockaddr_storage a = AdresseBouclageEssai(AF_INET, APort, longueur);
  EXPECT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&a), longueur), 0) << APort;
  if (AType == SOCK_STREAM) {
    EXPECT_EQ(listen(s, 1), 0);
  }
  return s;
}

bool Connectable(int AFamille, uint16_t APort) {
  const int s = socket(AFamille, SOCK_STREAM | SOCK_CLOEXEC, 0);
  socklen_t longueur;
  const sockaddr_storage a = AdresseBouclageEssai(AFamille, APort, longueur);
  const bool connecte = connect(s, reinterpret_cast<const sockaddr*>(&a), longueur) == 0;
  close(s);
  return connecte;
}

bool AttendreQueVrai(const std::function<bool()>& ACondition) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDelaiMs);
  while (!ACondition()) {
    if (std::chrono::steady_clock::now() > limite) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

std::string SocketAdministration() {
  return SocketAdministrationRelais(RacineTests(), kProgrammeRelais);
}

// A console of this process on the relay's administration socket, once it sees the relay's image.
class TConsoleRelais {
 public:
  explicit TConsoleRelais(const std::string& ASocket) {
    const auto fabrique =
        CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
            kTypeClientTous, FAttente, nullptr);
    FConnecteur = CreerReference<IConnecteurServiceCommunication, TConnecteurClientTubeNomme>(
        FAttente, DepuisUtf8(ASocket), fabrique, 17, 0xC0000000, 0);
    const auto info = CreerReference<IInformationApplication, TInformationApplication>(
        u"ADMINVEVEZO", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo,
        TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
        kSourceEnvironnementAucune);
    FClient = CreerReference<TInterlocuteurServiceCommunication>(
        0x400, FConnecteur, TUtilitaireInfoProtection::ConstruireInfoStd(*info), false, nullptr,
        nullptr);
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionSessionsUtilisateurs::IID,
                                                       FSessions);
    FClient->ActiverConnecteur(true);
    Attendre([&] { return (FImage = ImageRelais()) != nullptr; });
    if (FImage) FImage->ChargerProxies(&FParent);
  }
  ~TConsoleRelais() {
    Communication = nullptr;
    Utilisateurs = nullptr;
    FSessions->Arreter();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSessionsUtilisateurs::IID);
    if (FImage) FImage->DechargerProxies(&FParent);
    FImage = nullptr;
    FClient->Fermer();
    FConnecteur->Detacher();
  }

  // Logged in as ALogin; then Communication is the relay's service.
  bool Loguer(const String& ALogin, const String& AMotDePasse) {
    const IPtr<IServiceASAuthentification> service =
        FImage ? FImage->GetListeProxies().TryGetService<IServiceASAuthentification>() : nullptr;
    if (!service) return false;
    const TypeResultatLoginConsole login = LoguerConsole(*service, FImage, ALogin, AMotDePasse);
    if (!login.Ok) return false;
    // The console's calls carry its current session, the one the relay opened under the token.
    FSessions->OuvrirSessionClientExecutable(
        TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo, TypeVersion{2026},
        u"console", false, TGUID(), false, login.Jeton, TGUID(), TGUID(), nullptr, 1, 0, 0,
        login.Ident, 0, ML_ModeAdministratif, true, 0);
    Communication = FImage->GetListeProxies().TryGetService<IServiceASConfCommunication>();
    return Communication != nullptr;
  }
  // Without a usable super administrator, as the anonymous administrator of the local socket; then
  // Utilisateurs is the relay's user-management service.
  bool LoguerAnonyme() {
    const IPtr<IServiceASAuthentification> service =
        FImage ? FImage->GetListeProxies().TryGetService<IServiceASAuthentification>() : nullptr;
    if (!service) return false;
    TBytes donnees;
    const TBytes chiffre = service->AuthentificationNecessaire(false, donnees);
    TypeReponseAuthentificationASUtilisateur reponse;
    if (chiffre.empty() ||
        !LireReponseAuthentification(
            CreerChiffreurAES(Desoffusquer(CleReponseAuthentificationOffusquee()), std::nullopt)
                ->Dechiffrer(chiffre),
            reponse))
      return false;
    DefinirCleCanalOuErreur(FImage, reponse.SecretChiffrement);
    TypeJetonLogin jeton;
    String message;
    if (!service->SeLoguer(donnees, jeton, message)) return false;
    // The relay knows the session by its token: the console's record of it takes any identity
    // its registry makes.
    FSessions->OuvrirSessionClientExecutable(
        TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo, TypeVersion{2026},
        u"console", false, TGUID(), false, jeton, TGUID(), TGUID(), nullptr, 1, 0, 0, 1, 0,
        ML_ModeAdministratif, true, 0);
    Utilisateurs = FImage->GetListeProxies().TryGetService<IServiceASGestionUtilisateurs>();
    return Utilisateurs != nullptr;
  }
  // The relay's readiness of its user base, asked without a session.
  TypeEtatBaseUtilisateurPrete BaseUtilisateursPrete() {
    return FImage->GetListeProxies()
        .TryGetService<IServiceASAuthentification>()
        ->BaseUtilisateursPrete();
  }
  // Waits on the console's loop until AFini or the delay is over.
  void Attendre(const std::function<bool()>& AFini) {
    const int64_t limite = Horloge().Tick() + kDelaiMs;
    AttendreQue(
        FAttente, [&] { return AFini() || Horloge().Tick() > limite; }, 100);
  }

  IPtr<IServiceASConfCommunication> Communication;
  IPtr<IServiceASGestionUtilisateurs> Utilisateurs;

 private:
  IPtr<IInterlocuteur> ImageRelais() {
    for (const IPtr<IInterlocuteur>& image : FClient->GetInterlocuteursAccessibles())
      if (image->EstImage() &&
          image->GetIdInterlocuteurDeclarant() == image->GetIdInterlocuteurOrig())
        return image;
    return nullptr;
  }

  IPtr<IAttente> FAttente = CreerReference<IAttente, TAttenteApplicationConsole>();
  IPtr<IConnecteurServiceCommunication> FConnecteur;
  IPtr<TInterlocuteurServiceCommunication> FClient;
  TGestionnaireInvocateursMultiplesCS FParent;
  IPtr<IInterlocuteur> FImage;
  const IPtr<IGestionSessionsUtilisateurs> FSessions = CreerGestionSessionsEssai(
      CreerReference<INotifieurChangementSession, TNotifieurChangementSession>());
};

// The relay in the foreground with both of its client ports held by this program, its replica
// loaded from the stand-in main server; a console logged in as the base's super administrator.
class ConfCommunicationRelais : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
    EnregistrerExceptionsAuthentification();
    EnregistrerErreursServeur();
    DeclarerClassesSerialisablesBase();  // the annex data the relay's answers carry
    TRegistreServicesInvocables::Enregistrer<IServiceASAuthentification>();
    TRegistreServicesInvocables::Enregistrer<IServiceASConfCommunication>();
    TRegistreServicesInvocables::Enregistrer<IServiceASGestionUtilisateurs>();
    FOptions = AutoriserRelaisPremierPlan();
  }
  static void TearDownTestSuite() { fs::remove(FOptions); }

  // The stand-in main server, with the base's super administrator "admin" unless told otherwise;
  // its port in FPortServeur.
  void LancerServeur(bool AAvecAdministrateur = true) {
    fs::remove_all(FDossier);
    fs::create_directories(FDossier);
    // The relay's own account on the main server: user genre 1, the relay's client session.
    std::ofstream(FDossier / "comptes.json")
        << nlohmann::json::array({{{"login", "relais"},
                                   {"motDePasse", "Secret-Relais"},
                                   {"alea", "alea-du-relais"},
                                   {"genre", 1},
                                   {"ident", 77}}});
    std::vector<std::string> arguments{"--comptes", (FDossier / "comptes.json").string(),
                                       "--journal", (FDossier / "appels.txt").string()};
    if (AAvecAdministrateur)
      arguments.insert(arguments.end(), {"--administrateur", "admin:Secret1"});
    FServeur = std::make_unique<TProgrammeEnfantEssai>(KZ_SERVEUR_PRINCIPAL, arguments);
    ASSERT_TRUE(FServeur->Lance());
    const std::optional<std::string> pret = FServeur->LireLigne(kDelaiMs);
    ASSERT_TRUE(pret);
    FPortServeur = nlohmann::json::parse(*pret)["port"].get<uint16_t>();
  }
  // The relay's settings: its client ports, and its login on the stand-in.
  void EcrireParametres() {
    const fs::path fichier = FichierParametresRelais(kContexte, FVersion);
    EcrireParametresEcouteEssai(fichier, FVersion, FPortTcp, FPortUdp);
    DefinirCompteRelaisEssai(
        *ParametresLienRelaisEssai(fichier, FVersion, kContexte, u"relais.lycee.fr"), FPortServeur,
        u"Secret-Relais", u"alea-du-relais");
  }
  void LancerRelais() {
    FRelais = std::make_unique<TProgrammeEnfantEssai>(
        kProgrammeRelais, std::vector<std::string>{"-Serveur", kContexte});
    ASSERT_TRUE(FRelais->Lance());
  }
  // Once the relay journals AMiseEnService and has loaded its replica, the console logged in.
  void Connecter(const std::string& AMiseEnService, bool ALoguer = true) {
    ASSERT_TRUE(AttendreQueVrai([&] {
      return JournalOperationsRelais(kContexte).find(AMiseEnService) != std::string::npos;
    })) << JournalOperationsRelais(kContexte);
    ASSERT_TRUE(AttendreQueVrai([&] {
      return Contenu(FDossier / "appels.txt").find("DechiffrerBlocClient") != std::string::npos;
    })) << "the replica is loaded";
    const std::string socketAdministration = SocketAdministration();
    ASSERT_FALSE(socketAdministration.empty());
    FConsole = std::make_unique<TConsoleRelais>(socketAdministration);
    if (ALoguer) {
      ASSERT_TRUE(FConsole->Loguer(u"admin", u"Secret1"));
    }
  }
  // The relay started with both of its client ports held by this program: out of service. Without
  // AAvecAdministrateur, the console is not logged in: the base has no super administrator.
  void DemarrerPortsTenus(bool AAvecAdministrateur = true) {
    ASSERT_NO_FATAL_FAILURE(LancerServeur(AAvecAdministrateur));
    EcrireParametres();
    FTcpTenu = TenirPort(SOCK_STREAM, FPortTcp);
    FUdpTenu = TenirPort(SOCK_DGRAM, FPortUdp);
    ASSERT_NO_FATAL_FAILURE(LancerRelais());
    Connecter("Échec de la mise en service du Vevezo (", AAvecAdministrateur);
  }

  void TearDown() override {
    FConsole = nullptr;
    // What the console's waits registered, for the next test's console.
    TServicesApplication::Reinitialiser();
    if (FRelais) {
      FRelais->Signaler(SIGTERM);
      const std::optional<int> statut = FRelais->AttendreFin(kDelaiMs);
      EXPECT_TRUE(statut && WIFEXITED(*statut) && WEXITSTATUS(*statut) == 0);
    }
    FServeur = nullptr;
    if (FTcpTenu >= 0) close(FTcpTenu);
    if (FUdpTenu >= 0) close(FUdpTenu);
  }

  TypeParametresConfCommunication Infos(TypeEtatActivationCommunication& AEtat) {
    TypeParametresConfCommunication parametres;
    FConsole->Communication->GetInfos(parametres, AEtat);
    return parametres;
  }

  static inline fs::path FOptions;
  const fs::path FDossier = RacineTests() / "conf-communication-relais";
  const std::vector<uint16_t> FPorts = PortsLibresEssai(3);
  const uint16_t FPortTcp = FPorts[0];
  const uint16_t FPortUdp = FPorts[1];
  TypeVersion FVersion;
  uint16_t FPortServeur = 0;
  int FTcpTenu = -1;
  int FUdpTenu = -1;
  std::unique_ptr<TProgrammeEnfantEssai> FServeur;
  std::unique_ptr<TProgrammeEnfantEssai> FRelais;
  std::unique_ptr<TConsoleRelais> FConsole;
};

// A password changed on the main server reaches the running relay's replica through the main
// server's command batch: a console logs in with the new password, no longer with the old one.
TEST_F(ConfCommunicationRelais, APasswordChangedOnTheMainServerReachesTheReplica) {
  ASSERT_NO_FATAL_FAILURE(DemarrerPortsTenus());
  ASSERT_TRUE(AttendreQueVrai([&] {
    return Contenu(FDossier / "appels.txt").find("FournirCallback") != std::string::npos;
  }));
  const auto commander = [&](const std::string& ACommande) {
    FServeur->Ecrire(ACommande + "\n");
    return FServeur->LireLigne(kDelaiMs) == nlohmann::json{{"fait", ACommande}}.dump();
  };
  ASSERT_TRUE(commander("modifier-utilisateur admin admin Secret2"));
  // A call to the relay on the same channel, answered once the relay ran what came before it.
  ASSERT_TRUE(commander("raison-deconnexion 6"));
  const auto loguer = [&](const String& AMotDePasse) {
    FConsole = nullptr;
    TServicesApplication::Reinitialiser();
    FConsole = std::make_unique<TConsoleRelais>(SocketAdministration());
    return FConsole->Loguer(u"admin", AMotDePasse);
  };
  EXPECT_TRUE(loguer(u"Secret2"));
  EXPECT_FALSE(loguer(u"Secret1"));
}

// Without a super administrator, the local socket's anonymous console has the first one made: the
// call goes through the running relay to the main server, whose new user comes back to the
// relay's replica as its batch, so that a console then logs in with it.
TEST_F(ConfCommunicationRelais, TheFirstSuperAdministratorIsMadeByTheMainServer) {
  ASSERT_NO_FATAL_FAILURE(DemarrerPortsTenus(false));
  ASSERT_TRUE(FConsole->LoguerAnonyme());
  FConsole->Utilisateurs->CreerPremierSuperAdministrateur(
      u"Durand", u"Anne", TypeLoginOffusque::Create(u"adurand"),
      TypeMotDePasseOffusque::Create(u"Secret-1"));
  EXPECT_NE(Contenu(FDossier / "appels.txt").find("CreerPremierSuperAdministrateur Durand Anne"),
            std::string::npos);
  FConsole = nullptr;
  TServicesApplication::Reinitialiser();
  FConsole = std::make_unique<TConsoleRelais>(SocketAdministration());
  EXPECT_TRUE(FConsole->Loguer(u"adurand", u"Secret-1"));
}

// Once the main server is gone, the same call fails at once with the error of a service the main
// server does not offer, journalled by the relay, and waits for nothing.
TEST_F(ConfCommunicationRelais, WithoutTheMainServerTheFirstSuperAdministratorFails) {
  ASSERT_NO_FATAL_FAILURE(DemarrerPortsTenus(false));
  ASSERT_TRUE(FConsole->LoguerAnonyme());
  FServeur = nullptr;
  FConsole->Attendre([&] { return FConsole->BaseUtilisateursPrete() == EBUP_NonConnecte; });
  ASSERT_EQ(FConsole->BaseUtilisateursPrete(), EBUP_NonConnecte);
  EXPECT_RAISES_MESSAGE(FConsole->Utilisateurs->CreerPremierSuperAdministrateur(
                            u"Durand", u"Anne", TypeLoginOffusque::Create(u"adurand"),
                            TypeMotDePasseOffusque::Create(u"Secret-1")),
                        Exception, u"Service non recensé " + IServiceUtilisateur::IID.Texte());
  EXPECT_NE(JournalOperationsRelais(kContexte).find(
                "Echec lors de la création du premier superadministrateur (Service non recensé"),
            std::string::npos)
      << JournalOperationsRelais(kContexte);
}

TEST_F(ConfCommunicationRelais, ANewTcpPortPutsTheRelayOutOfServiceInServiceThere) {
  ASSERT_NO_FATAL_FAILURE(DemarrerPortsTenus());
  TypeEtatActivationCommunication etat;
  TypeParametresConfCommunication infos = Infos(etat);
  EXPECT_FALSE(etat.ActifTcp);
  EXPECT_FALSE(infos.ErreurActivationTCP.empty());

  const uint16_t nouveau = FPorts[2];
  FConsole->Communication->SetPortTCP(nouveau,
                                      TypeContexteDepublication::Create(MDA_Aucun, false, true));
  infos = Infos(etat);
  EXPECT_TRUE(etat.ActifTcp);
  EXPECT_EQ(infos.PortTCP, nouveau);
  EXPECT_TRUE(infos.ErreurActivationTCP.empty()) << EnUtf8(infos.ErreurActivationTCP);
  EXPECT_TRUE(Connectable(AF_INET, nouveau));
  EXPECT_NE(
      JournalOperationsRelais(kContexte).find("<MESSAGE>Mise en service du Vevezo sur le port " +
                                              std::to_string(nouveau) + "</MESSAGE>"),
      std::string::npos);
}

TEST_F(ConfCommunicationRelais, UdpOnAPortHeldElsewhereIsReadBackWithTheHoldersName) {
  ASSERT_NO_FATAL_FAILURE(DemarrerPortsTenus());
  FConsole->Communication->SetActiverUDP(false);
  FConsole->Communication->SetActiverUDP(true);  // returns normally

  TypeEtatActivationCommunication etat;
  const TypeParametresConfCommunication infos = Infos(etat);
  EXPECT_TRUE(infos.ActiverUDP);
  EXPECT_EQ(infos.PortUDP, FPortUdp);
  EXPECT_EQ(infos.ErreurActivationUDP,
            Format(u"Échec du signalement sur le réseau en UDP sur le port %0:d car "
                   u"l'application %1:s utilise ce port.",
                   {FPortUdp, DepuisUtf8(fs::read_symlink("/proc/self/exe").filename().string())}));
}

// In a network namespace of its own, where IPv6 multicast has a route.
TEST_F(ConfCommunicationRelais, IPv6MovesTcpAndUdpThereAndTheGroupIsAnswered) {
  const TEspaceReseauMulticast espace;
  if (!espace.Raison().empty()) GTEST_SKIP() << espace.Raison();
  ASSERT_TRUE(espace.Executer([&] { LancerServeur(); }));
  ASSERT_FALSE(HasFatalFailure());
  EcrireParametres();
  ASSERT_TRUE(espace.Executer([&] { LancerRelais(); }));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NO_FATAL_FAILURE(
      Connecter("Mise en service du Vevezo sur le port " + std::to_string(FPortTcp)));

  // With the connected clients checked: the relay's own session on the main server is not one.
  FConsole->Communication->SetIPv6(true, TypeContexteDepublication::Create(MDA_Aucun, false, true));
  TypeEtatActivationCommunication etat;
  const TypeParametresConfCommunication infos = Infos(etat);
  EXPECT_TRUE(infos.IPv6);
  EXPECT_TRUE(etat.ActifTcp);
  EXPECT_EQ(infos.AdresseEcoute, TBytes(16, 0));
  EXPECT_TRUE(infos.ErreurActivationUDP.empty()) << EnUtf8(infos.ErreurActivationUDP);

  bool connecte = false;
  std::string reponse;
  const std::string entete(reinterpret_cast<const char*>(kEnteteCorpsVerifie), 8);
  espace.Executer([&] {
    connecte = Connectable(AF_INET6, FPortTcp);
    reponse = DemanderAuGroupeEssai(AF_INET6, "fd99::1", "ff88::30", FPortUdp,
                                    entete + "Demande présence serveur depuis essai");
  });
  EXPECT_TRUE(connecte) << "the client port listens on IPv6";
  ASSERT_EQ(reponse.compare(0, 8, entete), 0) << "answered on the IPv6 group";
  const TBytes corps =
      ExtraireCorpsVerifie(reinterpret_cast<const uint8_t*>(reponse.data()), reponse.size());
  EXPECT_NE(std::string(corps.begin(), corps.end())
                .find("<PortTcp>" + std::to_string(FPortTcp) + "</PortTcp>"),
            std::string::npos);
}

}  // namespace ConfCommunicationRelaisEssai
