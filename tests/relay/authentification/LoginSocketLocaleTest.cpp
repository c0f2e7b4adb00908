// The login over a real local socket and a real TCP listener, from consoles in this process and
// from one in a process of its own (tests/Programmes/ConsoleAdministration.cpp): the service reads
// its caller through the endpoint's interlocutor (CreerAppelantAdministration), and the console
// keys its end of the channel with the secret it deciphers, so that SeLoguer, which needs the
// channel keyed, passes only when both ends hold the same key on the same channel.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientSocket.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientTubeNomme.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurSockets.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurTubesNommes.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/Communication/Intermediaires/CleReponseAuthentification.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "CommunProduits/Securite/Droits/SessionsAdministratives.h"
#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "CommunProduits/ServicesServeur/NotifieursSession.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "relay/authentification/ServiceASAuthentification.h"
#include "relay/utilisateurs/QuiUTI.h"
#include "tests/CommunProduits/Communication/EnvironnementCommunication.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/LiaisonInterlocuteursEssai.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/RacineTests.h"
#include "tests/relay/authentification/BaseAdministrateursEssai.h"
#include "tests/relay/authentification/ConsoleProcessusEssai.h"
#include "tests/relay/base/EssaiNetBase.h"
#include "tests/relay/securite/JournalOperationsEssai.h"

namespace {

// A notice the relay sends a console under the channel's session key.
KZ_INTERFACE_INVOCABLE(IAvisConsoleEssai, "{3C9E5A71-2B84-4F06-9D1E-7A6C0B5F4E29}", IInterface,
                       (Aviser, void, (Valeur, int32_t, ANumero)));

// The console's receiver of notices. It keeps the numbers in order of arrival, so a lost, repeated
// or reordered notice shows in the list.
class TAvisRecus final : public TImplemente<TObjetInterfacable, IAvisConsoleEssai> {
 public:
  KZ_CLASSE(TAvisRecus, TObjetInterfacable)
  TAvisRecus() : TImplemente(true) {}
  void Aviser(int32_t ANumero) override { Numeros.push_back(ANumero); }
  std::vector<int32_t> Numeros;
};

// The endpoint's caller, which runs ASurCle right after the relay keyed the caller's channel,
// while the answer that carries the key has not left yet.
class TAppelantAvecSurCle final : public TImplemente<TObjetInterfacable, IAppelantAdministration> {
 public:
  KZ_CLASSE(TAppelantAvecSurCle, TObjetInterfacable)
  TAppelantAvecSurCle(IPtr<IAppelantAdministration> AAppelant,
                      std::function<void(const TGUID&)>& ASurCle)
      : TImplemente(true), FAppelant(std::move(AAppelant)), FSurCle(ASurCle) {}

  IPtr<IInterlocuteur> GetInterlocuteur() override { return FAppelant->GetInterlocuteur(); }
  TGUID GetIdentifiant() override { return FAppelant->GetIdentifiant(); }
  TGUID GetIdAppelant() override { return FAppelant->GetIdAppelant(); }
  TypeItineraire GetItineraire() override { return FAppelant->GetItineraire(); }
  TBytes ChiffrerCanal() override {
    // The relay's end must be keyed before the hook runs and the key returned after it: this opens
    // the interval in which only one end of the channel holds the key.
    TBytes cle = FAppelant->ChiffrerCanal();
    // Most tests set no hook, and calling an empty std::function would throw.
    if (FSurCle) FSurCle(FAppelant->GetIdAppelant());
    return cle;
  }
  void AnnulerChiffrementCanal() override { FAppelant->AnnulerChiffrementCanal(); }
  void Deconnecter() override { FAppelant->Deconnecter(); }

 private:
  const IPtr<IAppelantAdministration> FAppelant;
  // A reference to the fixture's member, not a copy: the services are created in the fixture's
  // constructor, and a test sets its hook later. The member must outlive this object.
  std::function<void(const TGUID&)>& FSurCle;
};

// Common to both sides: the endpoints pass no AInfo, the consoles pass their application's
// information.
IPtr<TInterlocuteurServiceCommunication> Interlocuteur(
    int32_t ARoles, const IPtr<IConnecteurServiceCommunication>& AConnecteur,
    IPtr<IRefJsonObject> AInfo = nullptr) {
  return CreerReference<TInterlocuteurServiceCommunication>(ARoles, AConnecteur, AInfo, false,
                                                            nullptr, nullptr);
}

class LoginSocketLocale : public TEnvironnementCommunication {
 protected:
  // Runs once for the suite, before the first fixture is built, since the fixture's constructor
  // already creates interlocutors and services.
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
    ModuleNetBase.Initialiser();
    EnregistrerExceptionsAuthentification();
    // This interface is declared in this file only, so the modules initialised above cannot have
    // registered it.
    TRegistreServicesInvocables::Enregistrer<IAvisConsoleEssai>();
  }

  LoginSocketLocale() {
    std::filesystem::create_directories(FDossier);
    // Two kinds of user can open a session here: administrators read from the base and, with the
    // second instantiator, the anonymous administrator, who has no record in it.
    Sessions->AjouterInstanciateurQui(
        CreerReference<IInstanciateurQui, TInstanciateurQuiAdministratif>(Base.Gestion));
    Sessions->AjouterInstanciateurQui(
        CreerReference<IInstanciateurQui, TInstanciateurQuiAdminServeurAnonyme>());
    TAdresseSocket ecoute = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
    // The port is chosen at run time and kept in Port, from which ConsoleTcp builds the address to
    // connect to.
    ecoute.DefinirPort(PortLibreEssai());
    Port = ecoute.Port();
    Tube =
        Servir(256, CreerReference<IConnecteurServiceCommunication, TConnecteurServeurTubesNommes>(
                        FAttente, NomTube(), nullptr, 17, 0x40080003, 0));
    Tcp = Servir(512, CreerReference<IConnecteurServiceCommunication, TConnecteurServeurSockets>(
                          FAttente, nullptr, ecoute, nullptr, 17));
  }
  // Tears down from the outside in: hook, notice receivers, console proxies, sessions, then
  // services and connections. Receivers are emptied on all interlocutors before the first one
  // closes, so closing one end finds no receiver left on the other.
  ~LoginSocketLocale() override {
    // The hook may hold references to a test's local variables, which no longer exist here.
    SurCle = nullptr;
    for (const auto& interlocuteur : Interlocuteurs) {
      interlocuteur->GetGestionnaireInvocateursMultiples()
          .GetInvocateur<IAvisConsoleEssai>()
          ->Vider();
      interlocuteur->GetGestionnaireInvocateursMultiples().ViderListeProxies();
    }
    // These proxies call through the consoles' interlocutors and their wait captures this fixture,
    // so they go while both still exist.
    Proxies.Vider();
    Sessions->Vider();
    for (const auto& interlocuteur : Interlocuteurs) {
      interlocuteur->GetListeProxies().Vider();
      interlocuteur->Fermer();
    }
    std::filesystem::remove_all(FDossier);
  }

  // The endpoint's interlocutor on AConnecteur, serving the login service.
  IPtr<TInterlocuteurServiceCommunication> Servir(
      int32_t ARoles, const IPtr<IConnecteurServiceCommunication>& AConnecteur) {
    // Called once for each transport. Both services share the blacklist, the sessions and the user
    // base, while each has its own caller bound to its own interlocutor.
    auto serveur = Interlocuteur(ARoles, AConnecteur);
    Interlocuteurs.push_back(serveur);
    CreerServiceInvocable<TServiceASAuthentification>(
        serveur->GetListeProxies(),
        TypeParametresServiceASAuthentification{
            .Appelant = CreerReference<IAppelantAdministration, TAppelantAvecSurCle>(
                CreerAppelantAdministration(IPtr<IInterlocuteur>(serveur.get())), SurCle),
            .Blacklistage = IPtr<IBlacklistageAdminServeur>(Blacklist.get()),
            .Sessions = Sessions,
            .BaseUtilisateurs = Base.Gestion,
            .Fournisseur = nullptr,
            .DeverrouillageHebergement = nullptr,
            .InformationsHebergement = nullptr,
            .ModeDroits = mdaSuperAdministrateur,
            .SuperAdministrateurACreer = false,
            .CompteServeurPrincipal = {}});
    // Activated last, so that a console cannot connect before the login service is in place.
    serveur->ActiverConnecteur(true);
    return serveur;
  }

  // One connected console: its own end, the endpoint it talks to, and the login service as seen
  // from its side.
  struct TConsole {
    IPtr<TInterlocuteurServiceCommunication> Client;
    IPtr<IInterlocuteur> Serveur;
    IPtr<IServiceASAuthentification> Service;
  };
  // A console connected to AServeur, its proxy of the service calling through its interlocutor.
  TConsole Connecter(const IPtr<TInterlocuteurServiceCommunication>& AServeur,
                     IPtr<IConnecteurServiceCommunication> AConnecteur) {
    TConsole console;
    console.Client =
        Interlocuteur(3, AConnecteur,
                      TUtilitaireInfoProtection::ConstruireInfoStd(*InformationApplicationEssai()));
    // Kept in the same list as the endpoints so that the destructor closes it too.
    Interlocuteurs.push_back(console.Client);
    console.Serveur = IPtr<IInterlocuteur>(AServeur.get());
    console.Client->ActiverConnecteur(true);
    // Both directions are awaited: the console needs a route to send its calls, and the endpoint
    // needs one to send its answers.
    AttendreQue([&] {
      return !console.Client->GetItineraire(AServeur->GetIdentifiant()).empty() &&
             !AServeur->GetItineraire(console.Client->GetIdentifiant()).empty();
    });
    IPtr<IProxyServiceInvocable> proxy =
        TProxyGeneriqueServiceInvocable::CreerPour<IServiceASAuthentification>(
            DescriptionServiceASAuthentification(), kTypeClientTous, false);
    // Console and relay share this process, so a call has to keep the loop running through
    // AttendreQue until its answer arrives; a plain blocking wait would keep the relay from
    // answering.
    proxy->SetInvocateur(CreerReference<IInvocateurService, InterlocuteursEssai::TInvocateurEssai>(
        IPtr<TInterlocuteur>(console.Client.get()), AServeur->GetIdentifiant(), nullptr,
        [this](const std::function<bool()>& AFini) { AttendreQue(AFini); }));
    // The list holds the proxy until the destructor empties it.
    Proxies.AjouterProxy(proxy);
    console.Service = Supports<IServiceASAuthentification>(proxy);
    return console;
  }
  // The console's notices reach AAvis.
  static void RecevoirAvis(const TConsole& AConsole, const IPtr<TAvisRecus>& AAvis) {
    TGestionnaireInvocateursMultiplesCS& notifications =
        AConsole.Client->GetGestionnaireInvocateursMultiples();
    // The proxy is added before the invoker of the same interface is fetched below to receive
    // AAvis.
    notifications.AjouterProxy(TProxyGeneriqueServiceInvocable::CreerPour<IAvisConsoleEssai>(
                                   CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
                                       KzDeclarationDe<IAvisConsoleEssai>::Declaration(), 0),
                                   kTypeClientTous, true),
                               apiProxyDelencheInvocateur);
    notifications.GetInvocateur<IAvisConsoleEssai>()->Ajouter(
        IPtr<IInterface>(static_cast<IAvisConsoleEssai*>(AAvis.get())));
  }
  // AServeur's notice ANumero to AConsole, under the session key (no 0x100).
  static void Aviser(const IPtr<TInterlocuteurServiceCommunication>& AServeur,
                     const TGUID& AConsole, int32_t ANumero) {
    // The argument travels as four bytes, lowest first, and only the lowest is filled: 3 gives {3,
    // 0, 0, 0}, while 256 would arrive as 0. ANumero must stay between 0 and 255.
    AServeur->TraiterRequete(AServeur->GetIdentifiant(), AConsole, 0, kMessageNotification,
                             IAvisConsoleEssai::IID, 3, {static_cast<uint8_t>(ANumero), 0, 0, 0},
                             {});
  }
  TConsole ConsoleTube() {
    return Connecter(Tube,
                     CreerReference<IConnecteurServiceCommunication, TConnecteurClientTubeNomme>(
                         FAttente, NomTube(), nullptr, 17, 0xC0000000, 0));
  }
  // Parses the loopback address and Port back from text; a result of 0 means the text was
  // accepted.
  TConsole ConsoleTcp() {
    TAdresseSocket adresse;
    EXPECT_EQ(ChaineEnAdresseSocket(u"127.0.0.1:" + DepuisUtf8(std::to_string(Port)), kFamilleIPv4,
                                    adresse),
              0u);
    return Connecter(Tcp, CreerReference<IConnecteurServiceCommunication, TConnecteurClientSocket>(
                              FAttente, adresse, nullptr, 17));
  }
  // The console's end of the channel under ASecret.
  static void Chiffrer(const TConsole& AConsole, const TBytes& ASecret) {
    // Acts on the console's end only, because the relay has already keyed its own while answering.
    // ASecret must therefore be the secret deciphered from that same answer.
    AConsole.Client->EnvoyerCleCanal(AConsole.Client->GetIdentifiant(),
                                     AConsole.Serveur->GetIdentifiant(),
                                     AConsole.Client->GetIdentifiant(), ASecret);
  }
  // The whole exchange as the console runs it; the token, or none.
  TypeJetonLogin Loguer(const TConsole& AConsole, const char16_t* ALogin) {
    // These bytes are the thread of one login: each following call receives them by reference and
    // may change them, so the calls must keep this order and share this variable.
    TBytes donnees = AConsole.Service->InitialiserLogin();
    const TypeReponseIdentificationASUtilisateur identification =
        AConsole.Service->IdentifierUtilisateur(
            donnees, HacherLoginOffusque(TypeLoginOffusque::Create(ALogin)));
    // The password is the one the base gives its three users, so ALogin alone decides the outcome.
    const IPtr<IChiffreur> cle = CleConsole(ALogin, u"Secret1", identification);
    // The bytes are ciphered as IdentifierUtilisateur left them, since the argument is computed
    // before the call can change them.
    const TBytes chiffre =
        AConsole.Service->AuthentifierUtilisateur(donnees, cle->Chiffrer(donnees));
    TypeReponseAuthentificationASUtilisateur reponse;
    // The answer is readable only under the key built above, so a wrong password would already
    // show here.
    EXPECT_TRUE(LireReponseAuthentification(cle->Dechiffrer(chiffre), reponse));
    // Must come before SeLoguer, which fails while the console's end is not keyed.
    Chiffrer(AConsole, reponse.SecretChiffrement);
    TypeJetonLogin jeton;
    String message;
    EXPECT_TRUE(AConsole.Service->SeLoguer(donnees, jeton, message)) << EnUtf8(message);
    return jeton;
  }

  TBaseAdministrateursEssai Base;
  IPtr<IGestionSessionsUtilisateurs> Sessions =
      CreerReference<IGestionSessionsUtilisateurs, TGestionSessionsUtilisateurs>(
          InformationApplicationEssai(), CreerGestionSessionCourante(),
          CreerReference<INotifieurChangementSession, TNotifieurChangementSession>(), nullptr, 0,
          nullptr);
  // The process id and the test's name keep the journals of tests running in parallel apart.
  std::filesystem::path FDossier =
      RacineTests() / ("login-" + std::to_string(getpid()) + "-" +
                       testing::UnitTest::GetInstance()->current_test_info()->name());
  // Its initialiser reads FDossier, so it must stay declared after it. Both endpoints share it.
  IPtr<TBlacklistageAdminServeur> Blacklist = CreerReference<TBlacklistageAdminServeur>(
      CreerReference<IAdminJournalEvenement, TJournalOperationsEssai>(),
      DepuisUtf8(FDossier.string()));
  // Endpoints and consoles alike, in order of creation, for the destructor to empty and close.
  std::vector<IPtr<TInterlocuteurServiceCommunication>> Interlocuteurs;
  IPtr<TInterlocuteurServiceCommunication> Tube;
  IPtr<TInterlocuteurServiceCommunication> Tcp;
  uint16_t Port = 0;
  TListeProxiesServicesInvocables Proxies;
  // Run by the endpoints' callers each time the relay keys a channel; empty means nothing to do.
  std::function<void(const TGUID&)> SurCle;
};

// Both passes use the same fixture, so the second login happens while the first session is still
// held by Sessions.
TEST_F(LoginSocketLocale, ConsolesLogInOverTheSocketAndOverTcpUnderTheirOwnChannelKey) {
  for (const bool tcp : {false, true}) {
    SCOPED_TRACE(tcp ? "TCP" : "local socket");
    const TConsole console = tcp ? ConsoleTcp() : ConsoleTube();
    const TypeJetonLogin jeton = Loguer(console, u"admin");
    const IPtr<ISessionUtilisateur> session = Sessions->GetSession(jeton);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->GetQui()->GetIdent(), TBaseAdministrateursEssai::kIdentAdmin);
    // The session must belong to the console that logged in, not to the endpoint that served it:
    // the service has to take the identifier from its caller.
    EXPECT_EQ(session->GetIdInterlocuteur(), console.Client->GetIdentifiant());
  }
}

// The relay keys its end while it answers, the console only once it has read the answer: a
// notice the relay sends in between is neither lost nor ciphered under a key the console does
// not hold yet (a console keyed by an earlier login on the channel would close it).
TEST_F(LoginSocketLocale, ANoticeSentAsTheRelayKeysTheChannelReachesTheConsoleAfterItKeyedToo) {
  for (const bool tcp : {false, true}) {
    SCOPED_TRACE(tcp ? "TCP" : "local socket");
    const TConsole console = tcp ? ConsoleTcp() : ConsoleTube();
    // A new receiver for each transport, so the expected numbers start again from 1.
    const auto avis = CreerReference<TAvisRecus>();
    RecevoirAvis(console, avis);
    const IPtr<TInterlocuteurServiceCommunication> serveur = tcp ? Tcp : Tube;
    int32_t numero = 0;
    // Sends notice 1 during the first login and notice 2 during the second, each from inside the
    // relay's answer.
    SurCle = [&](const TGUID& AConsole) { Aviser(serveur, AConsole, ++numero); };
    for (int login = 1; login <= 2; ++login) {
      SCOPED_TRACE(login == 1 ? "first login" : "login again on the keyed channel");
      EXPECT_FALSE(Loguer(console, u"admin").EstVide());
      // Checked without a further wait: the notice held back during the answer must have arrived
      // by the time SeLoguer has answered.
      EXPECT_EQ(avis->Numeros.size(), static_cast<size_t>(login));
    }
    EXPECT_EQ(avis->Numeros, (std::vector<int32_t>{1, 2}));
    // The hook refers to numero and serveur, which end with this pass of the loop, and notice 3
    // must be sent from outside a login.
    SurCle = nullptr;
    // Keyed at both ends, a notice leaves at once.
    Aviser(serveur, console.Client->GetIdentifiant(), 3);
    // No call follows that would run the loop, unlike during a login, so the arrival has to be
    // awaited.
    AttendreQue([&] { return avis->Numeros.size() == 3; });
    EXPECT_EQ(avis->Numeros.back(), 3);
  }
}

TEST_F(LoginSocketLocale, TheAnonymousAdministratorIsForTheLocalSocketOnly) {
  // Done before connecting: the anonymous administrator is offered only when no super
  // administrator is able to log in.
  Base.RetirerSuperAdministrateurs();
  TBytes donnees;
  // Over TCP the same situation gives no answer and no login data, so the console has nothing to
  // continue with.
  EXPECT_TRUE(ConsoleTcp().Service->AuthentificationNecessaire(false, donnees).empty());
  EXPECT_TRUE(donnees.empty());

  const TConsole console = ConsoleTube();
  const TBytes chiffre = console.Service->AuthentificationNecessaire(false, donnees);
  TypeReponseAuthentificationASUtilisateur reponse;
  // Nobody typed a login or a password, so the answer is ciphered under the shared key from
  // CleReponseAuthentificationOffusquee instead of one made by CleConsole.
  ASSERT_TRUE(LireReponseAuthentification(
      CreerChiffreurAES(Desoffusquer(CleReponseAuthentificationOffusquee()), std::nullopt)
          ->Dechiffrer(chiffre),
      reponse));
  EXPECT_EQ(reponse.IdentUtilisateur, kUtilisateurAdministrateurAnonyme);
  // Before the console keys its end, SeLoguer does not pass.
  TypeJetonLogin jeton;
  String message;
  // The relay's end is keyed by now and the console's is not, so the call cannot go through.
  EXPECT_ANY_THROW(console.Service->SeLoguer(donnees, jeton, message));
  Chiffrer(console, reponse.SecretChiffrement);
  // The same login data works after the early attempt: that failure did not use up the login.
  ASSERT_TRUE(console.Service->SeLoguer(donnees, jeton, message));
  EXPECT_EQ(Sessions->GetSession(jeton)->GetQui()->GetIdent(), kUtilisateurAdministrateurAnonyme);
}

// The child process gets only the socket's name, a login and the password, so it shares no key or
// object with the relay.
TEST_F(LoginSocketLocale, AConsoleInAProcessOfItsOwnLogsIn) {
  const struct {
    const char* Login;
    bool Ok;
    const char* Message;
  } cas[] = {
      {"admin", true, ""},
      {"martin", false, "L'utilisateur authentifié n'a pas les droits suffisants."},
  };
  // Both users give the right password. "martin" gets as far as SeLoguer, which refuses him
  // because he is only a potential base administrator.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Login);
    const std::optional<TGUID> jeton =
        LoguerConsoleProcessus(FHorloge, *FAttente, EnUtf8(NomTube()), c.Login, c.Ok, c.Message);
    // Tests that the console reported a token, not that the token is filled: a refused login gives
    // an empty one, and only a failed console gives none.
    ASSERT_TRUE(jeton);
    if (c.Ok) {
      EXPECT_EQ(Sessions->GetSession(*jeton)->GetQui()->GetIdent(),
                TBaseAdministrateursEssai::kIdentAdmin);
    }
  }
}

}  // namespace
