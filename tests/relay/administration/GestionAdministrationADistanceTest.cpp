/*
 * Exercises the relay's remote-administration endpoint from start to end: its record in the
 * managed-server list, its local-socket and TCP listeners, its settings file and the rights its
 * services ask of the consoles that call them. The fixture owns the collaborators, Creer assembles
 * them into the endpoint over a settings file in a test directory, and Demarrer takes flags that
 * choose what to start. Console then connects a console inside this process, and Loguer keys its
 * channel and opens a session. The sessions registry is shared by the endpoint and these consoles,
 * so its current session decides under which session a call goes out. OuvrirBase replaces that
 * registry and therefore comes before Creer, which hands it to the endpoint. Other tests run the
 * console in a child process.
 */
#include "relay/administration/GestionAdministrationADistance.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "CommunProduits/Application/BouclePrincipaleSansFenetre.h"
#include "CommunProduits/Application/GestionTraitementDiffere.h"
#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Application/PersistanceInfosServeursAdministres.h"
#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientSocket.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientTubeNomme.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurTubesNommes.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Securite/Droits/QuiAdminServeur.h"
#include "CommunProduits/Securite/Droits/SessionsAdministratives.h"
#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/ServicesServeur/NotifieursSession.h"
#include "CommunProduits/Transports/ListesAdressesIp.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "relay/administration/ServiceASAdministrationDistance.h"
#include "relay/administration/ServiceASConfCommunication.h"
#include "relay/administration/ServiceASConfigMaj.h"
#include "relay/administration/ServiceASConnexionServeurSecondaire.h"
#include "relay/administration/ServiceASOptionsDynamiquesServeur.h"
#include "relay/administration/ServiceFournisseurJournalEvenements.h"
#include "relay/administration/SignalementConsole.h"
#include "relay/administration/SystemeFichiersInterfaces.h"
#include "relay/service/ServiceAdministrationApplicatifServeur.h"
#include "relay/utilisateurs/DroitsAdministratifsUTI.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "relay/utilisateurs/QuiUTI.h"
#include "relay/utilisateurs/ServiceASGestionUtilisateurs.h"
#include "tests/CommunProduits/Communication/EnvironnementCommunication.h"
#include "tests/CommunProduits/ServicesServeur/SessionsEssai.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/Support.h"
#include "tests/relay/administration/ActivationEssai.h"
#include "tests/relay/administration/ClientSvcMajEssai.h"
#include "tests/relay/administration/ModuleClientEssai.h"
#include "tests/relay/authentification/BaseAdministrateursEssai.h"
#include "tests/relay/authentification/ConsoleProcessusEssai.h"
#include "tests/relay/authentification/LoginPrincipalEssai.h"
#include "tests/relay/securite/JournalOperationsEssai.h"

namespace {

namespace fs = std::filesystem;

// The journal check of the test that connects over the socket and over TCP searches for this value
// as the text "0x400", so the two change together.
constexpr int32_t kRolesConsole = 0x400;

// What a method of the endpoint asks of its caller's session.
enum TypeDroit { SansSession, Session, Communication, Applicatif };

// Reads in binary, so that comparisons before and after a call are byte for byte. A file that
// cannot be opened gives an empty string: two absences compare equal, and a text search in a
// missing file simply finds nothing.
std::string Contenu(const fs::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The application's wait once its stop was asked: every condition hears of the stop.
class TAttenteArretDemande final : public TImplemente<TObjetInterfacable, IAttente> {
 public:
  KZ_CLASSE(TAttenteArretDemande, TObjetInterfacable)
  explicit TAttenteArretDemande(IPtr<IAttente> AAttente)
      : TImplemente(true), FAttente(std::move(AAttente)) {}

  // Waking and the state of the wait go through to the wrapped wait; what this class changes is
  // the moment when a condition is first asked.
  void Reveiller(TObject* ASender) override { FAttente->Reveiller(ASender); }
  // The inactivity wake-ups and the window handling are accepted and do nothing.
  // DesactiverFenetres returns null, which ReactiverFenetres ignores, so a caller may pair the two
  // as usual.
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  // Asks the condition once, with the stop announced, before any waiting. A condition that counts
  // itself reached returns at once, and the caller has to find out for itself that it was the
  // stop; any other condition gets the full delay in the wrapped wait.
  void Attendre(const IPtr<IConditionFinDAttente>& ACondition, int64_t ADelai) override {
    if (!ACondition->EstAtteinte(true, false)) FAttente->Attendre(ACondition, ADelai);
  }
  bool GetAttenteEnCours() override { return FAttente->GetAttenteEnCours(); }
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}

 private:
  const IPtr<IAttente> FAttente;
};

// EXPECT and not ASSERT, since an ASSERT can only stand in a function returning void. A text that
// does not parse therefore marks the test as failed but still returns a block, and the caller goes
// on with it.
TypeBlocIp BlocAutorise(StringView ATexte) {
  TypeBlocIp bloc;
  EXPECT_TRUE(EssayerTexteEnBlocIp(ATexte, bloc));
  return bloc;
}

// What a console offers the relay: the label notices and the start signal, counted.
class TServicesConsole final
    : public TImplemente<TServiceInvocable, INotifieurCSAdministrationApplicatifServeur,
                         IServiceSignalerServeurAdministrable> {
 public:
  explicit TServicesConsole(TListeProxiesServicesInvocables& AListe) : TImplemente(AListe) {}
  // Joins name and description with a bar, so that one comparison checks both: "Relais B" and
  // "Salle 12" give "Relais B|Salle 12".
  void SurChangementsLibelles(const String& ANom, const String& ADescriptif) override {
    Libelles.push_back(EnUtf8(ANom + u"|" + ADescriptif));
  }
  // A count and not a flag: the test that waits for the signal wants exactly 1, and a second
  // notice would show.
  void SignalerDemarrageServeur() override { ++Signalements; }

  // In order of arrival. It is filled by calls coming from the relay, so a test waits on the size
  // before it reads front(), which is undefined on an empty vector.
  std::vector<std::string> Libelles;
  int Signalements = 0;

 protected:
  // Publishes both interfaces in the console's proxy list, where the relay finds them. The label
  // notifier goes to kTypeClientTous, while the start signal goes to relays only.
  void DeclarerProxy() override {
    Publier(TProxyGeneriqueServiceInvocable::CreerPour<INotifieurCSAdministrationApplicatifServeur>(
        DecrireService<INotifieurCSAdministrationApplicatifServeur>(128), kTypeClientTous, false));
    // As a console declares it: no session, no channel key, offered to relays (2048).
    const auto signal = DecrireService<IServiceSignalerServeurAdministrable>(128);
    // 256 is 0x100, one of the two flags that the rights table test reads as a call carrying no
    // session. It is set on the description before the proxy is created from it.
    signal->ChercherMethode(u"SignalerDemarrageServeur")->SetAutorisationsSpeciales(256);
    Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceSignalerServeurAdministrable>(
        signal, 2048, false));
  }
};

// A fresh instance serves each test, so journal, registry and endpoint start empty. The dictionary
// of extensions is shared by the whole process, which is why the constructor enters what the tests
// need and the destructor takes it out again. The order of the fields matters as well: they are
// built from top to bottom and destroyed from bottom to top.
class GestionAdministrationADistance : public TEnvironnementCommunication {
 protected:
  static void SetUpTestSuite() {
    // The two modules belong to the process and not to one test, so they are initialised once for
    // the suite, serialisation first.
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
  }

  GestionAdministrationADistance() {
    // Leaves the process a command line holding just the path of the executable, so that the test
    // runner's own arguments do not reach the code under test.
    TLigneDeCommande::DefinirArguments({CheminExecutable()});
    // Entered under the interface's identifier for code that looks the registry up. Left in place,
    // the entry would outlive this fixture and the next test would find it.
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID,
                                                       FGestionnaire);
    FGestionnaire->Publier(FRelais);
    // Emptied before use, because several tests search the settings file or the journal directory
    // for a text, and a file left by an earlier test would answer for them.
    fs::remove_all(RacineTests() / "administration-endpoint");
    fs::create_directories(RacineTests() / "administration-endpoint");
  }
  // Undoes the setup from the outside in: the consoles' proxies, the consoles, the endpoint, the
  // queued releases, then the registries. The queue is drained before it is stopped, while the
  // wait and the registries that its work may use still exist.
  ~GestionAdministrationADistance() override {
    for (TConsole& console : FConsolesConnectees) {
      // No image when the test failed while the console waited for the relay.
      if (console.Image) console.Image->DechargerProxies(console.Notifications.get());
      // Takes back the Services interface that Console added to this invoker, then the proxies,
      // before the console itself is closed.
      console.Notifications->GetInvocateur<INotifieurCSAdministrationApplicatifServeur>()->Vider();
      console.Notifications->ViderListeProxies();
    }
    // FConsoles also holds the console that the declaration test builds by hand, which is not
    // among the connected ones. That test has already closed it, so Fermer has to bear a second
    // call.
    for (const auto& console : FConsoles) console->Fermer();
    // Null when the test never called Creer or has already ended the endpoint itself. A test that
    // does so resets the pointer too, or the endpoint would be finalised twice.
    if (FGestion) FGestion->Finaliser();
    FGestion = nullptr;
    ExecuterTraitementsDifferes();
    FTraitementDiffere->Arreter();
    FGestionnaire->Vider();
    FSessions->Vider();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
    // This is the entry that OuvrirBase adds; the removal runs whether or not the test called it.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSessionsUtilisateurs::IID);
  }

  // What the relay's main loop would run: the deferred releases of the signalling connections.
  void ExecuterTraitementsDifferes() {
    // Asks again after each invocation, so work queued by a treatment that has just run is run too
    // before this returns.
    while (FTraitementDiffere->GetTraitementsEnAttente())
      TServicesApplication::Invoquer(dsiBouclePrincApp);
  }

  // Settings of an endpoint named ANom (none when empty) listening over TCP on APort, open to
  // loopback peers.
  static std::string NoeudTcpBouclage(uint16_t APort, const std::string& ANom = "") {
    // Returns the settings node alone; Creer adds the prolog and the root. Port 49700 and name
    // "Relais" give <NOM>Relais</NOM>, <TCPACTIF>true</TCPACTIF> and <PORTTCP>49700</PORTTCP>. The
    // name is inserted as it is, so it may not hold characters that XML reserves.
    return "<PARAMETRESADMINISTRATIONADISTANCE VERSION=\"1\">" +
           (ANom.empty() ? std::string() : "<NOM>" + ANom + "</NOM>") +
           "<TCPACTIF>true</TCPACTIF><PORTTCP>" + std::to_string(APort) +
           "</PORTTCP><ADRESSESAUTORISEES>127.0.0.0/8</ADRESSESAUTORISEES>"
           "</PARAMETRESADMINISTRATIONADISTANCE>";
  }

  // The endpoint, its settings file first holding ANoeud when given; with a user base, the
  // login and user-management services too.
  void Creer(const std::string& ANoeud = "", IPtr<TGestionBaseUtilisateurs> ABase = nullptr) {
    // An empty ANoeud leaves the file as it is: absent after the constructor's cleaning, or as an
    // earlier call in the same test left it. The stream is a temporary, closed at the end of this
    // statement, so the file is complete before the endpoint reads it. The root's version is the
    // one given to the persistence object below.
    if (!ANoeud.empty())
      std::ofstream(FChemin, std::ios::binary)
          << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2026.2.6\">" << ANoeud
          << "</ROOT>";
    TypeCreationAdministrationADistance creation;
    creation.Information = FInformation;
    creation.Attente = FAttente;
    // The fixture keeps its own reference to the journal, as it does for the client module, the
    // activation and the update client: the tests read there what the endpoint did.
    creation.Journal = IPtr<IAdminJournalEvenement>(FJournal.get());
    // The declaration test looks for this text in the record's <GUID> element, where the accented
    // letter also shows that the encoding survives.
    creation.Contexte = CreerReference<IContexteExecution, TContexteExecution>(0, u"Lycée");
    creation.DossierSpecial = CreerReference<IDossierSpecial, TDossierSpecial>(FInformation);
    creation.Fichier =
        IPtr<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::CreateAvecVersion(
            DepuisUtf8(FChemin.string()), nullptr, u"2026.2.6"));
    TypeDonneesServiceNT service;
    // Becomes the last part of the local socket's name and the identifier of the relay's record.
    // The test on replaced records writes the same identifier in capitals and expects it to count
    // as the same relay.
    service.Identifiant = u"vevezoqov-essai";
    service.Description = u"Relais";
    creation.ParametresServices =
        CreerReference<IParametresServicesNT, TParametresServiceNTStd>(service, u"Relais QOV");
    creation.DossierJournaux = DepuisUtf8((RacineTests() / "administration-endpoint/").string());
    creation.TraitementDiffere = FTraitementDiffere;
    // Taken from the fixture at this moment. Were OuvrirBase called afterwards, the endpoint would
    // keep the old registry while the consoles used the new one, and a session opened in one would
    // be unknown in the other.
    creation.Sessions = FSessions;
    creation.AccesseurSession = FSessions->GetAccesseurSessionCourante();
    creation.Boucle = FBoucle.get();
    creation.BaseUtilisateurs = std::move(ABase);
    creation.ListeFichiers = FListeFichiers;
    creation.Activation = FActivation;
    creation.ClientSvcMaj = CreerReference<IClientSvcMaj, TClientSvcMajEssai>(FClientMaj);
    creation.ConnexionServeur.ModuleClient = IPtr<IGestionClient>(FModule.get());
    creation.ConnexionServeur.Informations =
        CreerReference<IInformationsMachineAEtats, TInformationsMachineAEtats>(false);
    // Takes the place of the endpoint of an earlier call. The tests that call Creer in a loop
    // finalise the previous endpoint first, since nothing here does it for them.
    FGestion = CreerReference<TGestionAdministrationADistanceVevezo>(std::move(creation));
  }

  // A console connected over the local socket, or over TCP on APort, once it sees the relay.
  // The relay's notices reach Services through the console's own multicast manager.
  struct TConsole {
    IPtr<TInterlocuteurServiceCommunication> Interlocuteur;
    IPtr<TServicesConsole> Services;
    // The relay as this console sees it, and the source of the service proxies. It stays null
    // until the relay can be reached.
    IPtr<IInterlocuteur> Image;
    std::shared_ptr<TGestionnaireInvocateursMultiplesCS> Notifications =
        std::make_shared<TGestionnaireInvocateursMultiplesCS>();
  };
  // The endpoint has to exist, because the local branch asks it for its socket name, and it has to
  // be listening before the wait below can end. Zero, which is no port to connect to, stands for
  // the local socket.
  TConsole& Console(uint16_t APortTcp = 0) {
    const auto fabrique =
        CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
            kTypeClientTous, FAttente, nullptr);
    IPtr<IConnecteurServiceCommunication> connecteur;
    if (APortTcp) {
      TAdresseSocket adresse = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
      adresse.DefinirPort(APortTcp);
      connecteur = CreerReference<IConnecteurServiceCommunication, TConnecteurClientSocket>(
          FAttente, adresse, fabrique, 17);
    } else {
      connecteur = CreerReference<IConnecteurServiceCommunication, TConnecteurClientTubeNomme>(
          FAttente, FGestion->GetNomTube(), fabrique, 17, 0xC0000000, 0);
    }
    // Entered in the deque before anything is connected, so that the destructor also cleans up a
    // console whose wait for the relay failed.
    TConsole& console = FConsolesConnectees.emplace_back();
    console.Interlocuteur = CreerReference<TInterlocuteurServiceCommunication>(
        kRolesConsole, connecteur, TUtilitaireInfoProtection::ConstruireInfoStd(*FInformation),
        false, nullptr, nullptr);
    FConsoles.push_back(console.Interlocuteur);
    // The services join the console's proxy list before the connector is activated, so the relay
    // cannot connect and read a list that still lacks them.
    console.Services =
        CreerServiceInvocable<TServicesConsole>(console.Interlocuteur->GetListeProxies());
    // The cast names which of the two interfaces implemented by the object is meant, as both lead
    // to IInterface.
    console.Notifications->GetInvocateur<INotifieurCSAdministrationApplicatifServeur>()->Ajouter(
        IPtr<IInterface>(
            static_cast<INotifieurCSAdministrationApplicatifServeur*>(console.Services.get())));
    console.Interlocuteur->ActiverConnecteur(true);
    // The image appears only once the connection is up and the relay is known to the console. The
    // assignment sits inside the condition so that the image found by the last check is the one
    // kept.
    AttendreQue([&] { return (console.Image = ImageRelais(console.Interlocuteur)) != nullptr; });
    // Attaches the relay's notifiers to the console's manager, from which they reach Services; the
    // destructor's DechargerProxies is the counterpart.
    console.Image->ChargerProxies(console.Notifications.get());
    return console;
  }
  // The console's whole login as "admin", which keys its channel at both ends; the session.
  IPtr<ISessionUtilisateur> Loguer(const TConsole& AConsole) {
    // Null when the relay offers no login service, as when Creer was given no user base. The
    // caller also has to register IServiceASAuthentification in TRegistreServicesInvocables
    // beforehand, since a console finds only the services it knows.
    const auto service =
        AConsole.Image->GetListeProxies().TryGetService<IServiceASAuthentification>();
    if (!service) return nullptr;
    // These bytes go into each of the following calls of the login, and they are also what the
    // console enciphers to prove that it knows the password.
    TBytes donnees = service->InitialiserLogin();
    // No call takes the password itself. The key is built on the console's side from the name, the
    // password and the relay's answer to the hashed login, and the relay then receives only data
    // enciphered with it.
    const IPtr<IChiffreur> cle =
        CleConsole(u"admin", u"Secret1",
                   service->IdentifierUtilisateur(
                       donnees, HacherLoginOffusque(TypeLoginOffusque::Create(u"admin"))));
    TypeReponseAuthentificationASUtilisateur reponse;
    EXPECT_TRUE(LireReponseAuthentification(
        cle->Dechiffrer(service->AuthentifierUtilisateur(donnees, cle->Chiffrer(donnees))),
        reponse));
    const TGUID console = AConsole.Interlocuteur->GetIdentifiant();
    // The secret from the relay's answer now keys the channel between the two. This comes before
    // SeLoguer and before any call under the session, which an unkeyed channel would not carry.
    AConsole.Interlocuteur->EnvoyerCleCanal(console, FGestion->GetInterlocuteur()->GetIdentifiant(),
                                            console, reponse.SecretChiffrement);
    TypeJetonLogin jeton;
    String message;
    EXPECT_TRUE(service->SeLoguer(donnees, jeton, message)) << EnUtf8(message);
    // Creer gave this same registry to the endpoint, so the token leads to the very session the
    // relay opened, and a test can set it as the current one.
    return FSessions->GetSession(jeton);
  }
  // The user base of the tests that log in, and the endpoint's sessions over it, which the
  // consoles of this process also write their current session through.
  const TBaseAdministrateursEssai& OuvrirBase() {
    // Builds the base in the fixture and not in the test body, so that it is still there when the
    // destructor ends the endpoint. The reference returned stays good until the end of the test.
    const TBaseAdministrateursEssai& base = FBase.emplace();
    AjouterUTI(base.Gestion->GetBaseXiUTI()->PolitiqueSecurite, [](TypePolitiqueSecurite& p) {
      p.GenreIndividuAuthentifiable = GIAU_Administratif;
    });
    FSessions = CreerReference<IGestionSessionsUtilisateurs, TGestionSessionsUtilisateurs>(
        FInformation, CreerGestionSessionCourante(),
        CreerReference<INotifieurChangementSession, TNotifieurChangementSession>(), nullptr, 0,
        nullptr);
    // Has to be the same object as FSessions: the tests set the current session through the field,
    // while the consoles' calls reach it through this dictionary.
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionSessionsUtilisateurs::IID,
                                                       FSessions);
    return base;
  }
  // Sessions of the base's administrators only.
  const TBaseAdministrateursEssai& OuvrirBaseAdministrateurs() {
    // Adds to OuvrirBase the two parts a session needs: one that builds the identity from the
    // base, and one that fills the session with what this identity holds. The test on rights calls
    // OuvrirBase itself, because it registers other identities around this one.
    const TBaseAdministrateursEssai& base = OuvrirBase();
    FSessions->AjouterInstanciateurQui(
        CreerReference<IInstanciateurQui, TInstanciateurQuiAdministratif>(base.Gestion));
    FSessions->AjouterRemplisseur(
        CreerReference<IRemplisseurSessionUtilisateur, TRemplisseurSessionAdministratifBaseUTI>(
            base.Gestion));
    return base;
  }
  IPtr<IInterlocuteur> ImageRelais(const IPtr<TInterlocuteurServiceCommunication>& AConsole) {
    // Goes by the relay's roles and not by the transport, so it serves consoles on the socket and
    // over TCP alike. Null means that the relay is not reachable, or no longer, and the last test
    // uses it as a sign that a channel was closed.
    for (const IPtr<IInterlocuteur>& image : AConsole->GetInterlocuteursAccessibles())
      if (image->EstImage() &&
          image->GetRoles() == TGestionAdministrationADistanceVevezo::kRolesTube)
        return image;
    return nullptr;
  }

  const fs::path FChemin = RacineTests() / "administration-endpoint" / "VevezoQov.xcfg";
  // The same version stands in the settings root written by Creer, in the name of the console's
  // declaration socket and in the record that the declaration tests expect.
  const IPtr<IInformationApplication> FInformation =
      CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
          TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
          TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE);
  const IPtr<TJournalOperationsEssai> FJournal = CreerReference<TJournalOperationsEssai>();
  // Declared before FBoucle, which is built from it, and so destroyed after it.
  THorlogeManuelle FHorlogeBoucle{0, 0};
  const std::unique_ptr<TBouclePrincipaleSansFenetre> FBoucle =
      std::make_unique<TBouclePrincipaleSansFenetre>(
          std::make_unique<TSourcesBouclePrincipaleMemoire>(FHorlogeBoucle));
  const IPtr<IGestionTraitementDiffere> FTraitementDiffere =
      CreerReference<IGestionTraitementDiffere, TGestionTraitementDiffere>([] { return false; });
  const IPtr<IGestionnaireInterlocuteurs> FGestionnaire =
      CreerReference<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
  const IPtr<IInterlocuteur> FRelais =
      CreerReference<IInterlocuteur, TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 4});
  // The user base of the tests that log in; it outlives the endpoint and the sessions.
  std::optional<TBaseAdministrateursEssai> FBase;
  // The endpoint's sessions; its services read the current one.
  IPtr<IGestionSessionsUtilisateurs> FSessions = CreerGestionSessionsEssai(
      CreerReference<INotifieurChangementSession, TNotifieurChangementSession>());
  const IPtr<TModuleClientEssai> FModule = CreerReference<TModuleClientEssai>();
  // Its listening address is the TCP listener's.
  const IPtr<TActivationEssai> FActivation = CreerReference<TActivationEssai>();
  // The update service's low-level client, which journals what reaches it.
  const IPtr<TClientBasNiveauEssai> FClientMaj = CreerReference<TClientBasNiveauEssai>();
  // The relay's settings files by level, when a test gives them.
  IPtr<IListePersistanceParametresApplicatif> FListeFichiers;
  // Declared after what Creer hands to it, so that it would also go first in the order of
  // destruction. Null before Creer and once a test has ended the endpoint.
  IPtr<TGestionAdministrationADistanceVevezo> FGestion;
  std::vector<IPtr<TInterlocuteurServiceCommunication>> FConsoles;
  // A deque and not a vector: adding at its end leaves references to the elements already there
  // valid. Console returns such a reference, and several tests keep a first console while they
  // open a second, which a growing vector would move.
  std::deque<TConsole> FConsolesConnectees;
};

}  // namespace

// Runs two of Demarrer's flags one after the other: kDemarrerDeclarer writes the record in the
// managed-server list, kDemarrerSignaler tells a waiting console. For the signal the usual roles
// are reversed, since the console listens and the relay connects, so the console is built by hand
// and not by Console.
TEST_F(GestionAdministrationADistance, DeclaresTheRelayOnceAndTellsTheWaitingConsole) {
  Creer();
  // Made up of the product, the application, the country and, last, the service identifier set in
  // Creer.
  EXPECT_EQ(FGestion->GetNomTube(), u"\\\\.\\pipe\\Morvane\\QOV\\VEVEZO\\FR\\vevezoqov-essai");
  // A console of this version waits on its declaration socket.
  const auto console = CreerReference<TInterlocuteurServiceCommunication>(
      kRolesConsole,
      CreerReference<IConnecteurServiceCommunication, TConnecteurServeurTubesNommes>(
          FAttente,
          NomTubeDeclarationConsole(u"QOV", u"ADMINVEVEZO", u"FR", TypeVersion{2026, 2, 6}),
          nullptr, 17, 0x40080003, 0),
      nullptr, false, nullptr, nullptr);
  FConsoles.push_back(console);
  const auto services = CreerServiceInvocable<TServicesConsole>(console->GetListeProxies());
  console->ActiverConnecteur(true);

  FGestion->Demarrer(kDemarrerDeclarer);
  // Opened only to learn the path of the list's file; the record in it is the endpoint's work.
  const TPersistanceInfosServeursAdministres liste(
      FInformation, *CreerReference<IDossierSpecial, TDossierSpecial>(FInformation),
      u"ADMINVEVEZO");
  const fs::path fichier = EnUtf8(liste.GetNomFichier());
  // The first declaration, kept whole so that the second start can be compared with it byte for
  // byte.
  const std::string declare = Contenu(fichier);
  EXPECT_NE(declare.find("<NOMTUBENOMME>\\\\.\\pipe\\Morvane\\QOV\\VEVEZO\\FR\\vevezoqov-essai"
                         "</NOMTUBENOMME>"),
            std::string::npos)
      << declare;
  EXPECT_NE(declare.find("<GUID>Lycée</GUID>"), std::string::npos);
  FGestion->Demarrer(kDemarrerDeclarer);
  EXPECT_EQ(Contenu(fichier), declare) << "a second start leaves the record as it is";
  // The second start found its own record with the same version, and that does not count as a
  // replaced one. With an older record, as in the test on replaced records, the older version is
  // returned here.
  EXPECT_TRUE(FGestion->GetVersionPrecedente().Numeros.empty());

  FGestion->Demarrer(kDemarrerSignaler);
  AttendreQue([&] { return services->Signalements == 1; });
  // Without a console listening, nothing fails and nothing waits.
  console->Fermer();
  // No console listens any more. The start has to return all the same and to leave the journal
  // empty, because a relay without a waiting console is an ordinary case.
  FGestion->Demarrer(kDemarrerSignaler);
  // Calling front() in the message is sound although the vector should be empty: the text after an
  // assertion is evaluated only when the assertion fails, and then there is an entry.
  EXPECT_TRUE(FJournal->Evenements.empty()) << FJournal->Evenements.front();
}

TEST_F(GestionAdministrationADistance, ASignalRefusedByAStopUnderWayLeavesNoConnectionBehind) {
  // The relay's stop may come while it starts, during the connection's wait: the queue that
  // would release the connection never runs again.
  const auto attente = CreerReference<IAttente, TAttenteArretDemande>(FAttente);
  // Release returns the count that remains, so taking a reference and giving it back reads the
  // count without changing it.
  const auto references = [&] {
    attente->_AddRef();
    return attente->_Release();
  };
  const int32_t avant = references();
  // Called directly and not through the endpoint, so that the wait can be replaced by one that
  // announces the stop. The exception leaves the call during the connection's wait, and the
  // deferred queue is not run before the count is read again: a connection waiting there for its
  // release would still be counted.
  EXPECT_RAISES_MESSAGE(
      SignalerConsole(
          NomTubeDeclarationConsole(u"QOV", u"ADMINVEVEZO", u"FR", TypeVersion{2026, 2, 6}),
          attente, TUtilitaireInfoProtection::ConstruireInfoStd(*FInformation),
          FTraitementDiffere),
      Exception, u"Arrêt de l'application en cours...");
  // If the count was 1 before the call, a connection kept alive would hold the wait too and give
  // 2.
  EXPECT_EQ(references(), avant) << "the connection still holds its wait";
}

TEST_F(GestionAdministrationADistance, ConsolesOnTheSocketAndOverTcpReachTheSameServices) {
  const uint16_t port = PortLibreEssai();
  Creer(NoeudTcpBouclage(port, "Relais"));
  FGestion->Demarrer(kDemarrerActiver);
  TConsole& locale = Console();
  TConsole& distante = Console(port);
  // The same checks go through both connections, so that a difference between the transports shows
  // up here.
  for (TConsole* console : {&locale, &distante}) {
    const auto service =
        console->Image->GetListeProxies().TryGetService<IServiceASAdministrationDistance>();
    ASSERT_TRUE(service);
    TypeParametresAdministrationDistance parametres;
    TypeBlocsIp blocs;
    String message;
    // Reading the settings needs no session, which is why these consoles can do it without Loguer.
    service->GetParametresAdministration(parametres, blocs, message);
    EXPECT_TRUE(parametres.Activer);
    EXPECT_EQ(parametres.PortTCP, port);
    EXPECT_EQ(blocs, TypeBlocsIp{BlocAutorise(u"127.0.0.0/8")});
    // Changes need a session: a console that has not logged in is refused.
    EXPECT_ANY_THROW(service->SetParametresAdministration(false, 1));
  }
  // Called on the endpoint itself, so no right is involved. Each console has to receive the notice
  // exactly once, and the new name has to replace "Relais" in the settings file.
  FGestion->AffecterLibelles(u"Relais B", u"Salle 12");
  AttendreQue([&] {
    return locale.Services->Libelles.size() == 1 && distante.Services->Libelles.size() == 1;
  });
  EXPECT_EQ(locale.Services->Libelles.front(), "Relais B|Salle 12");
  EXPECT_NE(Contenu(FChemin).find("<NOM>Relais B</NOM>"), std::string::npos);

  // The consoles' connections to the socket are journalled with their roles.
  FGestion->Finaliser();
  FGestion = nullptr;
  std::string journal;
  // Reads every entry below the journal directory into one string, so the test does not depend on
  // how the files are named or split. It runs after the endpoint has ended, when the endpoint no
  // longer writes there.
  for (const auto& entree : fs::recursive_directory_iterator(
           RacineTests() / "administration-endpoint/CommunicationAdmin"))
    journal += Contenu(entree.path());
  EXPECT_NE(journal.find("\"message\":\"Connexion établie\",\"Rôles\":\"0x400\""),
            std::string::npos)
      << journal;
}

TEST_F(GestionAdministrationADistance, TcpRefusesAddressesOutsideTheAllowedBlocksAtAccept) {
  const uint16_t port = PortLibreEssai();
  // Written out here because NoeudTcpBouclage allows loopback, and this test needs a block that
  // leaves the loopback peer out.
  Creer("<PARAMETRESADMINISTRATIONADISTANCE VERSION=\"1\"><TCPACTIF>true</TCPACTIF><PORTTCP>" +
        std::to_string(port) +
        "</PORTTCP><ADRESSESAUTORISEES>192.168.1.0/24</ADRESSESAUTORISEES>"
        "</PARAMETRESADMINISTRATIONADISTANCE>");
  FGestion->Demarrer(kDemarrerActiver);
  socklen_t longueur = 0;
  const sockaddr_storage adresse = AdresseBouclageEssai(AF_INET, port, longueur);
  TSocketBrute brute(socket(AF_INET, SOCK_STREAM, 0));
  // The connection itself succeeds even for a refused peer, since the system completes it for any
  // listening socket before the relay accepts and looks at the address. The refusal shows only in
  // the read that follows.
  ASSERT_EQ(connect(brute.Fd(), reinterpret_cast<const sockaddr*>(&adresse), longueur), 0);
  EXPECT_TRUE(brute.Lire(1).empty()) << "refused: closed without a byte";
}

TEST_F(GestionAdministrationADistance, APortInUseIsSavedThenRaisedAndKeptForTheConsole) {
  // Binding to port 0 lets the system choose a free port, which is then read back. This socket
  // goes on listening, so the port is certain to be taken when the relay tries it.
  TSocketBrute occupant(socket(AF_INET, SOCK_STREAM, 0));
  socklen_t longueur = 0;
  const sockaddr_storage adresse = AdresseBouclageEssai(AF_INET, 0, longueur);
  ASSERT_EQ(bind(occupant.Fd(), reinterpret_cast<const sockaddr*>(&adresse), longueur), 0);
  ASSERT_EQ(listen(occupant.Fd(), 1), 0);
  const uint16_t port = PortLocalEssai(occupant.Fd());
  Creer();
  FGestion->SetPortTCPParDefaut(8193);
  // The settings are written before the listener is opened, so the exception does not undo them:
  // the file then holds the port that could not be opened.
  EXPECT_ANY_THROW(FGestion->SetParametresAdministration(true, port));
  EXPECT_NE(Contenu(FChemin).find("<PORTTCP>" + std::to_string(port) + "</PORTTCP>"),
            std::string::npos);
  TypeParametresAdministrationDistance parametres;
  TypeBlocsIp blocs;
  String message;
  // A console that asks later still learns of the failure, as the message stays available after
  // the exception has gone to the first caller.
  FGestion->GetParametresAdministration(parametres, blocs, message);
  EXPECT_TRUE(parametres.Activer);
  EXPECT_FALSE(message.empty());
  ASSERT_EQ(FJournal->Evenements.size(), 1u);
  // Searching backwards from position 0 can only match at the very start, so the result 0 means
  // that the entry begins with this text. The cause that follows depends on the system and is left
  // out of the check.
  EXPECT_EQ(FJournal->Evenements[0].rfind(
                "HIST/2 Erreur lors de l'activation de l'administration à distance : ", 0),
            0u)
      << FJournal->Evenements[0];
  // Back to the defaults: TCP off, the default port, the listener left as it is.
  FGestion->InitialiserParametres();
  // The port is now the 8193 given above and not the one that failed. The file no longer names a
  // port at all, so the default is applied when the settings are read and is not stored.
  FGestion->GetParametresAdministration(parametres, blocs, message);
  EXPECT_FALSE(parametres.Activer);
  EXPECT_EQ(parametres.PortTCP, 8193);
  EXPECT_EQ(Contenu(FChemin).find("PORTTCP"), std::string::npos);
}

// What each method of the endpoint asks of its caller. A method without a row fails the test, so
// that none slips through without a decision. Without a session the wire carries none (flags
// 0x100 or 0x800000); every other call needs one, and the right its service checks.
TEST_F(GestionAdministrationADistance, EveryServiceMethodOnTheEndpointHasItsRightsRow) {
  // This test compares the table with the flags on the wire, and these only tell SansSession from
  // the rest. Which of the other rights a method wants is not visible here: the test on sessions
  // finds that out by calling.
  const std::map<std::string, TypeDroit> table = {
      // The framework's own: what a peer asks before any login.
      {"IServiceGestionProxies.RecupererProxies", SansSession},
      {"IServiceVerificationContraintesApplicatives.VerifierContraintesApplicatives", SansSession},
      {"IServiceAdministrationApplicatifServeur.StopperApplication", Applicatif},
      {"IServiceAdministrationApplicatifServeur.AffecterLibelles", Applicatif},
      {"IServiceAdministrationApplicatifServeur.GetConfigRapportErreur", Session},
      {"IServiceAdministrationApplicatifServeur.SetConfigRapportErreur", Applicatif},
      {"IServiceAdministrationApplicatifServeur.GenererException", Applicatif},
      {"IServiceASAdministrationDistance.InitialiserParametres", Communication},
      {"IServiceASAdministrationDistance.GetParametresAdministration", SansSession},
      {"IServiceASAdministrationDistance.SetParametresAdministration", Communication},
      {"IServiceASAdministrationDistance.AffecterBlocsIpAutorisees", Communication},
      {"IServiceASConfCommunication.GetInfos", SansSession},
      {"IServiceASConfCommunication.SetActiverUDP", Communication},
      {"IServiceASConfCommunication.SetPortUDP", Communication},
      {"IServiceASConfCommunication.SetAdresseGroupeMulticast", Communication},
      {"IServiceASConfCommunication.SetPortTCP", Communication},
      {"IServiceASConfCommunication.SetIPv6", Communication},
      {"IServiceASConfCommunication.SetAdresseEcoute", Communication},
      {"IServiceASConfigMaj.GetInformations", Applicatif},
      {"IServiceASConfigMaj.SetParam", Applicatif},
      {"IServiceASConfigMaj.SetMeilleureVersion", Applicatif},
      {"IServiceASConfigMaj.ChercherDerniereVersionEx", Applicatif},
      {"IServiceASConfigMaj.VersionDisponible", Applicatif},
      {"IServiceASConfigMaj.TelechargerVersion", Applicatif},
      {"IServiceASConfigMaj.NombreAutresClientsDeMemeExecutable", Applicatif},
      {"IServiceASConfigMaj.InstallerVersion", Applicatif},
      {"IServiceASConfigMaj.ServiceTelechargementAccessible", Applicatif},
      {"IServiceASConfigMaj.DroitDEcrireDans", Applicatif},
      {"IServiceASConfigMaj.GetJournal", Applicatif},
      {"IServiceASConfigMaj.ArretPossiblePourDemandeMaj", Applicatif},
      {"IServiceASConfigMaj.Demarrer", Applicatif},
      {"IServiceASConfigMaj.AttendreConnexionServiceMaj", Applicatif},
      {"IServiceASConfigMaj.MajProgrammee", Applicatif},
      {"IServiceASConnexionServeurSecondaire.GetParametresConnexion", SansSession},
      {"IServiceASConnexionServeurSecondaire.GetInfosEtatConnexionServeur", SansSession},
      {"IServiceASConnexionServeurSecondaire.InitialiserParametres", Session},
      {"IServiceASConnexionServeurSecondaire.SetAdresseIpServeur", Communication},
      {"IServiceASConnexionServeurSecondaire.SetPortTcpServeur", Communication},
      {"IServiceASConnexionServeurSecondaire.SeConnecterAuServeur", SansSession},
      {"IServiceASConnexionServeurSecondaireAsync.SeDeconnecterDuServeur", Communication},
      {"IServiceFournisseurJournalEvenements.GetJournal", Applicatif},
      {"IServiceFournisseurJournalEvenements.GetExtractionJournal", Applicatif},
      {"IServiceFournisseurJournalEvenements.GetJournalServeurAnnexe", Applicatif},
      {"IServiceASOptionsDynamiquesServeur.GetFluxXML", Applicatif},
      {"IServiceASOptionsDynamiquesServeur.SetFluxXML", Applicatif},
      {"IServiceASAuthentification.AuthentificationNecessaire", SansSession},
      {"IServiceASAuthentification.InitialiserLogin", SansSession},
      {"IServiceASAuthentification.IdentifierUtilisateur", SansSession},
      {"IServiceASAuthentification.AuthentifierUtilisateur", SansSession},
      {"IServiceASAuthentification.SeLoguer", SansSession},
      {"IServiceASAuthentification.GetModeDeverrouillageSpecialHebergement", SansSession},
      {"IServiceASAuthentification.BaseUtilisateursPrete", SansSession},
      {"IServiceASAuthentificationAsync.SeDeloguer", SansSession},
      {"IServiceASGestionUtilisateurs.RecupererOptionsGenerationMotDePasse", Session},
      {"IServiceASGestionUtilisateurs.CreerPremierSuperAdministrateur", Applicatif},
      {"IServiceSystemeFichiersADistance.EnregistrementCible", Applicatif},
      {"IServiceSystemeFichiersADistance.GetInfosServeur", Applicatif},
      {"IServiceSystemeFichiersADistance.GetPartageMemorises", Applicatif},
      {"IServiceSystemeFichiersADistance.TestAccesChemin", Applicatif},
      {"IServiceSystemeFichiersADistance.GetRepertoiresFils", Applicatif},
      {"IServiceSystemeFichiersADistance.GetRepertoiresEtFichiers", Applicatif},
      {"IServiceSystemeFichiersADistance.CreerDossier", Applicatif},
      {"IServiceSystemeFichiersADistance.RenommerDossier", Applicatif},
      {"IServiceSystemeFichiersADistance.EditerPartage", Applicatif},
      {"IServiceSystemeFichiersADistance.RecupererContenuFichier", Applicatif},
      {"IServiceSystemeFichiersADistance.EnregistrerContenuFichier", Applicatif},
  };
  // Local to the test, so it is gone before the fixture's destructor runs. That is why the
  // endpoint is ended in the test body here, unlike in the tests that use OuvrirBase.
  TBaseAdministrateursEssai base;
  Creer("", base.Gestion);
  size_t vues = 0;
  for (const auto& proxy :
       FGestion->GetInterlocuteur()->GetListeProxies().TableauProxies(kTypeClientTous)) {
    const IPtr<IInfoServiceInvocable> info =
        Supports<IAvecInfoServiceInvocable>(proxy)->GetInfoServiceInvocable();
    // Starts at 3, so entries 0 to 2 of each service are not looked up, and the table has rows
    // only for what follows them.
    for (int32_t i = 3; i < info->NombreMethodes(); ++i) {
      const std::string nom = EnUtf8(info->GetNomService() + u"." + info->GetMethode(i)->Nom());
      const auto ligne = table.find(nom);
      // Goes on after a method without a row, so that one run names all those that are missing.
      if (ligne == table.end()) {
        ADD_FAILURE() << nom << " has no rights row";
        continue;
      }
      // Compared with the size of the table at the end, which also catches a row whose method no
      // longer exists. This relies on each method being met once: a service published twice would
      // be counted twice.
      ++vues;
      // A flag on the service or on the method is enough. A method flagged 0x100 in a service
      // without flags gives 0x100, and so a call without a session.
      const int32_t drapeaux =
          info->GetAutorisationsSpeciales() | info->GetMethode(i)->AutorisationsSpeciales();
      const bool sansSessionSurLeFil = (drapeaux & (0x100 | 0x800000)) != 0;
      EXPECT_EQ(sansSessionSurLeFil, ligne->second == SansSession) << nom;
    }
  }
  EXPECT_EQ(vues, table.size()) << "every row names a method the endpoint offers";
  // The services hold the base: they go first.
  FGestion->Finaliser();
  FGestion = nullptr;
}

// One method of each right kind of each service, called by a logged-in console over the socket
// under sessions of five kinds, opened in the endpoint's registry as the relay opens them. Left
// out: CreerPremierSuperAdministrateur, which refuses alike once a super administrator exists; the
// setters of the main server's address and of the error reports, whose collaborators this
// fixture does not give; the asynchronous SeDeconnecterDuServeur, whose refusal
// never reaches the caller.
TEST_F(GestionAdministrationADistance, EachRightAdmitsOnlyTheSessionsThatHoldIt) {
  const TBaseAdministrateursEssai& base = OuvrirBase();
  // Both identifiers lie in the range 1000 to 1999 of the test instantiator added below, so the
  // two sessions differ only by what the filler further down adds to 1004.
  constexpr uint32_t kClientProduit = 1500, kRempli = 1004;
  FSessions->AjouterInstanciateurQui(CreerReference<TInstanciateurEssai>(1000u, 1999u));
  FSessions->AjouterInstanciateurQui(
      CreerReference<IInstanciateurQui, TInstanciateurQuiAdministratif>(base.Gestion));
  FSessions->AjouterRemplisseur(
      CreerReference<IRemplisseurSessionUtilisateur, TRemplisseurSessionAdministratifBaseUTI>(
          base.Gestion));
  FSessions->AjouterInstanciateurQui(
      CreerReference<IInstanciateurQui, TInstanciateurQuiAdminServeurAnonyme>());
  FSessions->AjouterRemplisseur(
      CreerReference<IRemplisseurSessionUtilisateur, TRemplisseurSessionAdminServeurAnonyme>());
  const auto remplisseur = CreerReference<TRemplisseurEssai>();
  // The filler is asked about sessions of other identities too, hence the test on the identifier.
  // Without it, the product client 1500 would gain the right and its refusals would no longer be
  // checked.
  remplisseur->Action = [&](ISessionUtilisateur& ASession) {
    if (ASession.GetQui()->GetIdent() == kRempli)
      ASession.AjouterExtension(
          IDroitAdministrationServeur::IID,
          CreerReference<IDroitAdministrationServeur, TDroitAdministrationServeur>(
              kDroitPeutConfigurerCommunication));
  };
  FSessions->AjouterRemplisseur(remplisseur);
  Creer(
      "<PARAMETRESADMINISTRATIONADISTANCE VERSION=\"1\"><NOM>Relais</NOM>"
      "<ADRESSESAUTORISEES>127.0.0.0/8</ADRESSESAUTORISEES></PARAMETRESADMINISTRATIONADISTANCE>",
      base.Gestion);
  // Declares as well as activates, so that the list holds a record and a refused change of labels
  // can be seen to leave it alone.
  FGestion->Demarrer(kDemarrerDeclarer | kDemarrerActiver);
  const fs::path liste =
      EnUtf8(TPersistanceInfosServeursAdministres(
                 FInformation, *CreerReference<IDossierSpecial, TDossierSpecial>(FInformation),
                 u"ADMINVEVEZO")
                 .GetNomFichier());
  // The console knows the services it calls.
  TRegistreServicesInvocables::Enregistrer<IServiceAdministrationApplicatifServeur>();
  TRegistreServicesInvocables::Enregistrer<IServiceASGestionUtilisateurs>();
  TRegistreServicesInvocables::Enregistrer<IServiceFournisseurJournalEvenements>();
  TRegistreServicesInvocables::Enregistrer<IServiceASOptionsDynamiquesServeur>();
  TRegistreServicesInvocables::Enregistrer<IServiceASAuthentification>();
  TRegistreServicesInvocables::Enregistrer<IServiceASConfCommunication>();
  TRegistreServicesInvocables::Enregistrer<IServiceASConfigMaj>();
  TConsole& console = Console();
  // Calls under a session go over a keyed channel only: the console logs in first.
  const IPtr<ISessionUtilisateur> administrateur = Loguer(console);
  ASSERT_TRUE(administrateur);

  // Opens a session in the registry without a login, under the interlocutor identifier of the
  // administrator's session. A session is honoured only on the channel of the console it belongs
  // to, so with another identifier these calls would be refused for the wrong reason.
  const auto ouvrir = [&](uint32_t AIdent) {
    return FSessions->OuvrirSessionClientExecutable(
        TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo, TypeVersion{2026, 2, 6},
        u"poste", true, TGUID(), false, NouveauGuid(), NouveauGuid(),
        administrateur->GetIdInterlocuteur(), nullptr,
        static_cast<uint8_t>(TypeStatutConnexion::DemandeModif),
        static_cast<uint8_t>(TypeStatutConnexion::AutoriseModif), 0, AIdent, PL_Vesk,
        ML_ModeAdministratif, false, 0);
  };
  // The mask is the expectation, written by hand and not read back from the session, so a session
  // filled with too much or too little makes a call below disagree with it.
  const struct {
    const char* Nom;
    IPtr<ISessionUtilisateur> Session;
    uint32_t Masque;
  } genres[] = {
      {"no session", nullptr, 0},
      {"product client", ouvrir(kClientProduit), 0},
      {"anonymous administrator", ouvrir(kIdentAdministrateurAnonyme),
       kDroitPeutAdministrerApplicatif},
      {"filler's right", ouvrir(kRempli), kDroitPeutConfigurerCommunication},
      {"super administrator", administrateur, kDroitsSuperAdministrateur},
  };

  TListeProxiesServicesInvocables& services = console.Image->GetListeProxies();
  const auto applicatif = services.TryGetService<IServiceAdministrationApplicatifServeur>();
  const auto administration = services.TryGetService<IServiceASAdministrationDistance>();
  const auto connexion = services.TryGetService<IServiceASConnexionServeurSecondaire>();
  const auto communication = services.TryGetService<IServiceASConfCommunication>();
  const auto utilisateurs = services.TryGetService<IServiceASGestionUtilisateurs>();
  const auto journaux = services.TryGetService<IServiceFournisseurJournalEvenements>();
  const auto options = services.TryGetService<IServiceASOptionsDynamiquesServeur>();
  const auto fichiers = services.TryGetService<IServiceSystemeFichiersADistance>();
  const auto miseAJour = services.TryGetService<IServiceASConfigMaj>();
  // Ends the test here when a service is missing, because the calls below use these proxies
  // without checking them.
  ASSERT_TRUE(applicatif && administration && connexion && communication && utilisateurs &&
              journaux && options && fichiers && miseAJour);
  const struct {
    const char* Nom;
    TypeDroit Droit;
    std::function<void()> Appeler;
  } appels[] = {
      {"InitialiserParametres", Session, [&] { connexion->InitialiserParametres(); }},
      {"RecupererOptionsGenerationMotDePasse", Session,
       [&] {
         int32_t taille = 0;
         TypeOptionsGenerationMotDePasse generation;
         utilisateurs->RecupererOptionsGenerationMotDePasse(taille, generation);
       }},
      {"AffecterBlocsIpAutorisees", Applicatif,
       [&] { administration->AffecterBlocsIpAutorisees({BlocAutorise(u"10.0.0.0/8")}); }},
      {"SetPortUDP", Communication, [&] { communication->SetPortUDP(55301); }},
      {"AffecterLibelles", Applicatif, [&] { applicatif->AffecterLibelles(u"Relais B", u"B"); }},
      {"GetJournal", Applicatif, [&] { journaux->GetJournal({}, 0); }},
      {"GetFluxXML", Applicatif, [&] { options->GetFluxXML(); }},
      {"GetInfosServeur", Applicatif,
       [&] { fichiers->GetInfosServeur(u"absente", nullptr, nullptr); }},
      {"SetParam", Applicatif, [&] { miseAJour->SetParam({}); }},
  };
  // The proxies above are obtained once and serve all the sessions: the session is taken from here
  // when a call is made, not when the proxy is fetched.
  const IPtr<IAccesseurLectureEcritureSessionCourante> courante =
      FSessions->GetAccesseurSessionCourante();
  for (const auto& genre : genres) {
    courante->SetSessionCourante(genre.Session);
    for (const auto& appel : appels) {
      SCOPED_TRACE(std::string(genre.Nom) + ": " + appel.Nom);
      // Without a session everything is refused; with one, a Session method needs nothing more and
      // the two others need their bit in the mask. With the filler's right, for instance,
      // SetPortUDP passes, InitialiserParametres passes and GetJournal is refused.
      const bool autorise =
          genre.Session &&
          (appel.Droit == Session ||
           (appel.Droit == Communication && (genre.Masque & kDroitPeutConfigurerCommunication)) ||
           (appel.Droit == Applicatif && (genre.Masque & kDroitPeutAdministrerApplicatif)));
      // Taken again before each call, since the calls admitted earlier may have changed the files,
      // the journal and the counters.
      const std::string parametres = Contenu(FChemin), declaration = Contenu(liste);
      const size_t lignes = FJournal->Evenements.size(), changements = FActivation->Appels.size(),
                   miseAJourAppels = FClientMaj->Appels.size();
      std::optional<std::string> refus;
      try {
        appel.Appeler();
      } catch (const Exception& e) {
        refus = EnUtf8(e.Message());
      }
      if (autorise) {
        // For an admitted call only the absence of a refusal is checked, not its effect. The
        // message may read the optional because it is evaluated only when there is a refusal.
        EXPECT_FALSE(refus) << *refus;
        continue;
      }
      // Two texts keep two cases apart: a session that lacks the right, and no session at all.
      EXPECT_EQ(refus, genre.Session ? "Droits insuffisants"
                                     : "L'accès est interdit aux utilisateurs non authentifiés.");
      // A refusal has to come before any effect: the settings, the declaration, the journal, the
      // activation and the update client are all as they were before the call.
      EXPECT_EQ(Contenu(FChemin), parametres);
      EXPECT_EQ(Contenu(liste), declaration);
      EXPECT_EQ(FJournal->Evenements.size(), lignes);
      EXPECT_EQ(FActivation->Appels.size(), changements);
      EXPECT_EQ(FClientMaj->Appels.size(), miseAJourAppels);
    }
  }
  courante->SetSessionCourante(nullptr);
}

TEST_F(GestionAdministrationADistance, TheDefaultPortIsAdoptedOnlyWhenNoneIsStored) {
  struct TCas {
    std::string Noeud;
    uint16_t Port;
  };
  // A missing settings node and a node without a port both take the default 8193, while a stored
  // 49700 is kept.
  const TCas cas[] = {
      {"", 8193},
      {"<PARAMETRESADMINISTRATIONADISTANCE VERSION=\"1\"><TCPACTIF>false</TCPACTIF>"
       "</PARAMETRESADMINISTRATIONADISTANCE>",
       8193},
      {"<PARAMETRESADMINISTRATIONADISTANCE VERSION=\"1\"><PORTTCP>49700</PORTTCP>"
       "</PARAMETRESADMINISTRATIONADISTANCE>",
       49700},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Noeud);
    fs::remove(FChemin);
    // An empty argument would make Creer write no file at all, so the first case passes an
    // unrelated node: the file and its root exist, the administration settings do not.
    Creer(c.Noeud.empty() ? "<AUTRE/>" : c.Noeud);
    FGestion->SetPortTCPParDefaut(8193);
    TypeParametresAdministrationDistance parametres;
    TypeBlocsIp blocs;
    String message;
    FGestion->GetParametresAdministration(parametres, blocs, message);
    EXPECT_EQ(parametres.PortTCP, c.Port);
    // Adopting a default port must not switch TCP on by itself.
    EXPECT_FALSE(parametres.Activer);
    FGestion->Finaliser();
    FGestion = nullptr;
  }
}

// An IPv6 listener takes no IPv4 peer, which would be seen as ::ffff:a.b.c.d past the allowed
// blocks; a new client listening address moves the listener.
TEST_F(GestionAdministrationADistance, TcpFollowsTheListeningAddressAndIPv6TakesNoIPv4Peer) {
  const uint16_t port = PortLibreEssai(AF_INET6);
  // Sixteen zero bytes are the IPv6 address that stands for all interfaces; the four zero bytes
  // used further down are its IPv4 counterpart. The length gives the family, and the value has to
  // be set before the start that opens the listener.
  FActivation->AdresseEcoute = TBytes(16, 0);
  Creer("<PARAMETRESADMINISTRATIONADISTANCE VERSION=\"1\"><TCPACTIF>true</TCPACTIF><PORTTCP>" +
        std::to_string(port) +
        "</PORTTCP><ADRESSESAUTORISEES>127.0.0.0/8</ADRESSESAUTORISEES>"
        "<ADRESSESAUTORISEES>::1/128</ADRESSESAUTORISEES></PARAMETRESADMINISTRATIONADISTANCE>");
  FGestion->Demarrer(kDemarrerActiver);
  // Only the result of connect counts. The system accepts a connection before the relay compares
  // the peer with its allowed blocks, so a failure here means that nothing listens for that family
  // on the port, not that the address was refused.
  const auto connecter = [&](int AFamille) {
    socklen_t longueur = 0;
    const sockaddr_storage adresse = AdresseBouclageEssai(AFamille, port, longueur);
    TSocketBrute brute(socket(AFamille, SOCK_STREAM, 0));
    return connect(brute.Fd(), reinterpret_cast<const sockaddr*>(&adresse), longueur) == 0;
  };
  EXPECT_TRUE(connecter(AF_INET6));
  EXPECT_FALSE(connecter(AF_INET)) << "IPv6 only";

  FActivation->AdresseEcoute = TBytes(4, 0);
  // Changing the field alone tells nobody: the subscribers are called by hand, and the endpoint is
  // reached through them. The checks follow at once, so the listener has to have moved by the time
  // this call returns.
  FActivation->Abonnes->GetInvocateurDe<IAbonneGestionActivationCommunication>()
      ->SurChangementAdresseEcoute(FActivation->AdresseEcoute);
  EXPECT_TRUE(connecter(AF_INET));
  EXPECT_FALSE(connecter(AF_INET6)) << "the IPv6 listener is gone";
}

TEST_F(GestionAdministrationADistance, TheReplacedRecordsVersionIsKeptForTheSignal) {
  Creer();
  TPersistanceInfosServeursAdministres liste(
      FInformation, *CreerReference<IDossierSpecial, TDossierSpecial>(FInformation),
      u"ADMINVEVEZO");
  TypeVersion remplacee;
  // Puts an older record in place before the relay's first declaration: the same socket name, the
  // identifier in capitals and version 2026.1.0. The last argument only receives what this call
  // itself replaced, and the test does not use it.
  liste.AjouterInfosServeur(
      {FGestion->GetNomTube(), u"", u"", u"VEVEZOQOV-ESSAI", CheminExecutable(),
       TypeVersion{2026, 1, 0}, TypePlateforme::win64, TypePaysDistribution::FRANCE, u""},
      remplacee);
  FGestion->Demarrer(kDemarrerDeclarer);
  // After the declaration the list knows only 2026.2.6, so the endpoint has to have kept the older
  // version while it was replacing the record.
  EXPECT_EQ(FGestion->GetVersionPrecedente(), (TypeVersion{2026, 1, 0}));
  const TypeInfosServeurs infos = liste.GetInfosServeursAdministres();
  ASSERT_EQ(infos.InfosServeursSignales.size(), 1u) << "the identifier's case does not matter";
  EXPECT_EQ(infos.InfosServeursSignales[0].Version, (TypeVersion{2026, 2, 6}));
  EXPECT_TRUE(FJournal->Evenements.empty()) << FJournal->Evenements.front();
}

// The console stand-in, in a process of its own, logs in over the TCP administration port; once
// the main server's stand-in is connected, the session's token is the one it gives.
TEST_F(GestionAdministrationADistance, AConsoleInAProcessOfItsOwnLogsInOverTcp) {
  const TBaseAdministrateursEssai& base = OuvrirBaseAdministrateurs();
  uint16_t port = 0;
  // Started again on another port when another program took the free one first.
  for (int essai = 0; essai < 5 && !port; ++essai) {
    if (FGestion) FGestion->Finaliser();
    FJournal->Evenements.clear();
    // A port that is free now can be taken before the endpoint listens on it. An entry in the
    // journal after the start is read as that failure and puts the port back to 0, which brings
    // another turn. After five failures it is still 0 and the assertion below prints the first
    // entry.
    port = PortLibreEssai();
    Creer(NoeudTcpBouclage(port), base.Gestion);
    FGestion->Demarrer(kDemarrerActiver);
    if (!FJournal->Evenements.empty()) port = 0;
  }
  ASSERT_NE(port, 0) << FJournal->Evenements.front();
  const auto principal = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 8});
  const auto login = CreerServiceInvocable<TLoginPrincipalEssai>(principal->GetListeProxies());
  // A fixed value that can be told from a token drawn by the relay.
  login->Jeton = TGUID{"{7E7E7E7E-0000-0000-0000-000000000001}"};
  const struct {
    const char* Login;
    bool Principal;  // the main server connected from this case on
    bool Ok;
    const char* Message;
  } cas[] = {
      {"admin", false, true, ""},
      {"martin", false, false, "L'utilisateur authentifié n'a pas les droits suffisants."},
      {"admin", true, true, ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.Login) + (c.Principal ? " with the main server" : ""));
    if (c.Principal) FGestionnaire->Publier(IPtr<IInterlocuteur>(principal.get()));
    const std::optional<TGUID> jeton = LoguerConsoleProcessus(
        FHorloge, *FAttente, "tcp:" + std::to_string(port), c.Login, c.Ok, c.Message);
    // Holds for the refused login too: the helper has to report an outcome, though the token
    // itself is compared only for the logins that succeed.
    ASSERT_TRUE(jeton);
    // Without the main server, the relay draws the token itself.
    if (c.Ok) {
      EXPECT_EQ(*jeton == login->Jeton, c.Principal);
    }
  }
  // The destructor closes only the consoles it knows, so the test empties and closes this
  // interlocutor itself.
  principal->GetListeProxies().Vider();
  principal->Fermer();
}

// The console stand-in, in a process of its own, reads the relay's file-system proxy back and
// calls it with callback objects of its own: each operation calls back once, result then success,
// or a failure only.
TEST_F(GestionAdministrationADistance, AConsoleInAProcessOfItsOwnBrowsesAndEditsTheRelaysFiles) {
  const TBaseAdministrateursEssai& base = OuvrirBaseAdministrateurs();
  // The remembered shares' file.
  const fs::path partages = RacineTests() / "administration-endpoint" / "partages.xcfg";
  // Starts with a root that holds no share, so the node for the shares has to be created by the
  // first EditerPartage.
  std::ofstream(partages) << "<?xml version=\"1.0\"?><ROOT VERSION=\"1\"></ROOT>";
  FListeFichiers = CreerReference<IListePersistanceParametresApplicatif,
                                  TListePersistanceParametresApplicatif>();
  FListeFichiers->AjouterPersistance(
      CreerReference<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
          TypeNiveauDossierSpecial::NDS_Application, DepuisUtf8(partages.string()), nullptr, u"1"));
  Creer(
      "<PARAMETRESADMINISTRATIONADISTANCE VERSION=\"1\"><NOM>Relais</NOM>"
      "</PARAMETRESADMINISTRATIONADISTANCE>",
      base.Gestion);
  FGestion->Demarrer(kDemarrerActiver);
  const fs::path arbre = RacineTests() / "administration-endpoint" / "arbre";
  fs::create_directories(arbre / "sous");
  fs::create_directories(arbre / "vieux");
  std::ofstream(arbre / "a.xml") << "<a/>";
  // With the filter ".xml" the expected listing holds B.XML and a.xml: the case of the extension
  // does not count, and the text file, the hidden file and the link are left out. The folders
  // appear whatever the filter, and without any filter they appear alone.
  std::ofstream(arbre / "B.XML") << "<b/>";
  std::ofstream(arbre / "c.txt") << "c";
  std::ofstream(arbre / ".cache.xml") << "<c/>";
  std::ofstream(arbre / "lecture-seule.txt") << "l";
  fs::permissions(arbre / "lecture-seule.txt",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_symlink(arbre / "a.xml", arbre / "lien.xml");
  const std::string dossier = arbre.string();
  const auto chemin = [&](const std::string& ARelatif) { return (arbre / ARelatif).string(); };
  // Builds the expected text from the same system message the relay uses, so the test does not
  // depend on the wording of the machine it runs on.
  const auto erreur = [](uint32_t ACode) { return "Echec " + EnUtf8(MessageErreurSysteme(ACode)); };
  // Holds a quote, a bracket, a bar and slashes, which would change the meaning of a path query if
  // the name were pasted into one.
  const std::string partage = "a\"]|//x";
  // The cases run in this order in one console and build on each other. The listings need "vieux"
  // before it is renamed, the refused rename needs it still in place, and the shares are read
  // after the same one was remembered twice.
  const struct {
    const char* Cas;
    nlohmann::json Operation;
    std::vector<std::string> Rappels;
  } cas[] = {
      {"listing with a filter",
       {{"op", "GetRepertoiresEtFichiers"}, {"chemin", dossier}, {"filtres", {".xml"}}},
       {"Entrees B.XML a.xml sous vieux", "Succes"}},
      {"listing without filter",
       {{"op", "GetRepertoiresEtFichiers"}, {"chemin", dossier}},
       {"Entrees sous vieux", "Succes"}},
      {"read-only file, writing",
       {{"op", "TestAccesChemin"},
        {"chemin", chemin("lecture-seule.txt")},
        {"fichier", true},
        {"ecriture", true}},
       {"Inaccessible", "Succes"}},
      {"folder, writing",
       {{"op", "TestAccesChemin"}, {"chemin", dossier}, {"ecriture", true}},
       {"Accessible", "Succes"}},
      {"read",
       {{"op", "RecupererContenuFichier"}, {"chemin", chemin("a.xml")}},
       {"Contenu <a/>", "Succes"}},
      {"folder read as a file",
       {{"op", "RecupererContenuFichier"}, {"chemin", dossier}},
       {"Echec " + std::generic_category().message(EISDIR)}},
      {"write with its parents",
       {{"op", "EnregistrerContenuFichier"},
        {"chemin", chemin("neuf/n.txt")},
        {"contenu", "bonjour"}},
       {"Succes"}},
      {"new folder with its parents",
       {{"op", "CreerDossier"}, {"chemin", dossier}, {"nom", "p1/p2"}},
       {"Succes"}},
      {"rename onto an existing folder",
       {{"op", "RenommerDossier"}, {"chemin", dossier}, {"ancien", "vieux"}, {"nouveau", "sous"}},
       {erreur(CodeErreurDepuisErrno(EEXIST))}},
      {"rename",
       {{"op", "RenommerDossier"}, {"chemin", dossier}, {"ancien", "vieux"}, {"nouveau", "neuf2"}},
       {"Succes"}},
      {"sub-folders of a missing folder",
       {{"op", "GetRepertoiresFils"}, {"chemin", chemin("absent")}},
       {erreur(CodesErreur::FichierIntrouvable)}},
      {"share", {{"op", "EditerPartage"}, {"nom", partage}, {"partage", true}}, {"Succes"}},
      {"share again", {{"op", "EditerPartage"}, {"nom", partage}, {"partage", true}}, {"Succes"}},
      {"shares", {{"op", "GetPartageMemorises"}}, {"Partages " + partage, "Succes"}},
      {"unknown target",
       {{"op", "GetRepertoiresFils"}, {"cible", "PC9"}, {"chemin", "/"}},
       {"Echec Cible manquante"}},
  };
  std::vector<std::string> arguments{EnUtf8(FGestion->GetNomTube()), "admin", "Secret1"};
  // Each operation travels as one argument holding its JSON text, after the socket name, the login
  // and the password.
  for (const auto& c : cas) arguments.push_back(c.Operation.dump());
  TProgrammeEnfantEssai console(KZ_CONSOLE_ADMINISTRATION, arguments);
  ASSERT_TRUE(console.Lance());
  // The login, the proxy read back, each operation and the stand-in's last round trip.
  const size_t attendues = std::size(cas) + 3;
  // Real time for the console's work: the relay's ticks pass only after a second without event.
  FHorloge.SetGrace(1000);
  std::vector<nlohmann::json> lignes;
  // The relay lives in this process, so the test has to keep its wait turning while the child
  // works; the child's output is only polled for a moment at each turn. The wait ends when all
  // lines are there, or when the child has ended and no line is left. AttendreFin returns an
  // optional, so exit code 0 counts as ended.
  FAttente->Attendre(ConditionEssai([&] {
                       const std::optional<std::string> ligne = console.LireLigne(10);
                       if (ligne) lignes.push_back(nlohmann::json::parse(*ligne));
                       return lignes.size() == attendues || (!ligne && console.AttendreFin(0));
                     }),
                     100);
  EXPECT_EQ(console.AttendreFin(10000), std::optional<int>(0));
  // Stops here when lines are missing, since the checks below index the vector directly.
  ASSERT_EQ(lignes.size(), attendues) << nlohmann::json(lignes).dump();
  EXPECT_EQ(lignes[0]["ok"], true) << lignes[0].dump();
  EXPECT_EQ(lignes[1]["proxy"], "concorde") << lignes[1].dump();
  // The 15 cases give 18 lines: the login at 0, the proxy at 1, the cases from 2 to 16 and the
  // last round trip at 17.
  for (size_t i = 0; i < std::size(cas); ++i) {
    SCOPED_TRACE(cas[i].Cas);
    EXPECT_EQ(lignes[i + 2]["rappels"].get<std::vector<std::string>>(), cas[i].Rappels);
  }
  EXPECT_EQ(lignes.back()["rappels"].get<std::vector<std::string>>(),
            (std::vector<std::string>{"Partages " + partage, "Succes"}))
      << "nothing called back after its status";

  // From here on the disk itself is looked at, so a success reported to the console without the
  // work being done would be found.
  EXPECT_EQ(Contenu(arbre / "neuf" / "n.txt"), "bonjour");
  EXPECT_TRUE(fs::is_directory(arbre / "p1" / "p2"));
  EXPECT_TRUE(fs::is_directory(arbre / "neuf2"));
  // Both folders were empty, and the system's own rename may replace an empty folder without an
  // error. The refusal therefore has to come from a check made before the rename.
  EXPECT_TRUE(fs::is_empty(arbre / "sous")) << "the refused rename changed nothing";
  const std::string parametres = Contenu(partages);
  EXPECT_NE(parametres.find("<PARTAGESRESEAUX VERSION=\"1\">"), std::string::npos) << parametres;
  const size_t premier = parametres.find("<PARTAGE>a\"]|//x</PARTAGE>");
  EXPECT_NE(premier, std::string::npos) << "stored literally: " << parametres;
  // Starts one character after the first share, so any hit is a second one. The enclosing
  // <PARTAGESRESEAUX> element cannot match, as its name goes on where this text closes.
  EXPECT_EQ(parametres.find("<PARTAGE>", premier + 1), std::string::npos)
      << "one share, however often remembered: " << parametres;
}

// Console B, logged in itself, names console A's session in its calls: refused as if it had none.
TEST_F(GestionAdministrationADistance, AConsoleCannotUseAnotherConsolesSession) {
  const TBaseAdministrateursEssai& base = OuvrirBaseAdministrateurs();
  Creer(
      "<PARAMETRESADMINISTRATIONADISTANCE VERSION=\"1\"><NOM>Relais</NOM>"
      "</PARAMETRESADMINISTRATIONADISTANCE>",
      base.Gestion);
  FGestion->Demarrer(kDemarrerActiver);
  TRegistreServicesInvocables::Enregistrer<IServiceASAuthentification>();
  TConsole& a = Console();
  TConsole& b = Console();
  const IPtr<ISessionUtilisateur> sessionA = Loguer(a);
  ASSERT_TRUE(sessionA);
  ASSERT_TRUE(Loguer(b));

  const IPtr<IAccesseurLectureEcritureSessionCourante> courante =
      FSessions->GetAccesseurSessionCourante();
  // Both consoles live in this process and read the same current session, so setting A's session
  // makes B's calls name it as well.
  courante->SetSessionCourante(sessionA);
  const auto connexionA =
      a.Image->GetListeProxies().TryGetService<IServiceASConnexionServeurSecondaire>();
  const auto connexionB =
      b.Image->GetListeProxies().TryGetService<IServiceASConnexionServeurSecondaire>();
  ASSERT_TRUE(connexionA && connexionB);
  // A's own call comes first and has to pass. It shows that the session is good and sufficient for
  // this method, so B's refusal can only come from the channel.
  EXPECT_NO_THROW(connexionA->InitialiserParametres());
  // Caught by hand because the text is checked as well as the exception. ADD_FAILURE throws no
  // Exception here, so a call that passes is reported and does not end up in the handler.
  try {
    connexionB->InitialiserParametres();
    ADD_FAILURE() << "B used A's session";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"L'accès est interdit aux utilisateurs non authentifiés.");
  }
  courante->SetSessionCourante(nullptr);
}

// A console sends, as a hostile one would, the key or the close of the relay's channel to another
// console, from the same socket or over TCP: the relay obeys a console's key or close only for that
// console's own channel, and the other console's calls go on.
TEST_F(GestionAdministrationADistance, AConsoleCannotKeyOrCloseAnotherConsolesChannel) {
  const TBaseAdministrateursEssai& base = OuvrirBaseAdministrateurs();
  const uint16_t port = PortLibreEssai();
  Creer(NoeudTcpBouclage(port, "Relais"), base.Gestion);
  FGestion->Demarrer(kDemarrerActiver);
  TRegistreServicesInvocables::Enregistrer<IServiceASAuthentification>();
  const TGUID relais = FGestion->GetInterlocuteur()->GetIdentifiant();
  TConsole& victime = Console();
  ASSERT_TRUE(Loguer(victime));
  // Whether the console still reaches the relay and has its call answered.
  const auto repond = [this](const TConsole& AConsole) {
    // Two signs are needed: the relay still among the reachable interlocutors, and an answered
    // call. The method asks for no session, so a failure points to the channel. Activer is true in
    // these settings, so an answer that was not filled in does not pass for a good one.
    if (!ImageRelais(AConsole.Interlocuteur)) return false;
    const auto service =
        AConsole.Image->GetListeProxies().TryGetService<IServiceASAdministrationDistance>();
    TypeParametresAdministrationDistance parametres;
    TypeBlocsIp blocs;
    String message;
    try {
      service->GetParametresAdministration(parametres, blocs, message);
      return parametres.Activer;
    } catch (const Exception&) {
      return false;
    }
  };
  // Zero makes Console take the local socket, the victim's own transport; the second turn goes
  // over TCP. The victim stays the same console throughout, so it has to come out of the first
  // turn intact.
  for (const uint16_t portFaussaire : {uint16_t{0}, port}) {
    SCOPED_TRACE(portFaussaire ? "tcp" : "socket");
    // Logged in: only a keyed channel carries a channel key.
    const TConsole& faussaire = Console(portFaussaire);
    ASSERT_TRUE(Loguer(faussaire));
    // Straight into its channel: its own interlocutor has no route to another console.
    const TGUID source = faussaire.Interlocuteur->GetIdentifiant();
    const TGUID cible = victime.Interlocuteur->GetIdentifiant();
    // The way to the relay is taken from the console's own routing table, by the identifier under
    // which the relay appears there. A message handed to it directly can then bear another console
    // as its target.
    const IPtr<IIntermediaire> canal = faussaire.Interlocuteur->GetTableRoutage()
                                           .Trouver(faussaire.Image->GetIdInterlocuteurOrig())
                                           ->Intermediaire;
    const IPtr<IIntermediaire> depuis(faussaire.Interlocuteur.get());
    // The 32 bytes differ from the secret of the victim's login. Had the relay taken them for the
    // victim's channel, the two ends would hold different keys and the victim's next call would
    // fail.
    canal->TraiterMessage(depuis, source, cible, 0, kMessageCleCanal,
                          EcrireMessageCleCanal(relais, TBytes(32, 0x5A)));
    // The forger's own call follows the forged key on its channel: the key was handled.
    EXPECT_TRUE(repond(faussaire));
    EXPECT_TRUE(repond(victime));
    // Sending a close ends the sender's side of its channel: once the relay has let the forger go,
    // the forged close was handled.
    canal->TraiterMessage(depuis, source, cible, 0, kMessageFermetureCanal,
                          EcrireMessageFermetureCanal(relais));
    // An empty route to the sender means that the relay has dropped it. The victim is asked only
    // then: earlier, its answer could come before the close was handled and would prove nothing.
    AttendreQue([&] { return FGestion->GetInterlocuteur()->GetItineraire(source).empty(); });
    EXPECT_TRUE(repond(victime));
  }
}
