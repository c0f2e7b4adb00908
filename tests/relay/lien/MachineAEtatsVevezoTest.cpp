/*
 * Steps the relay's connection state machine through connection, checks, login and loss against a
 * main server held in memory, and compares what it does with what is expected. The fakes for the
 * client module, network messages, consoles and login write into one shared journal, so the order
 * of calls across them can be asserted along with the machine's state and its trace file. The
 * fixture registers the services in a process-wide dictionary. A test then calls Creer if it needs
 * another server, Demarrer to build the machine, and Connecte to bring it to the point where the
 * server's checks come next. Network events do not arise by themselves: the tests raise them
 * through Evenements, at times from inside a call the machine is still making.
 */
#include "relay/lien/MachineAEtatsVevezo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"
#include "relay/connexions/InformationsConnexion.h"
#include "relay/lien/ClientBasNiveauSvcMajNonGraphiqueAvecBase.h"
#include "relay/lien/ParametresConnexionServiceNTClient.h"
#include "tests/Support/CanalInterlocuteursMemoire.h"
#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

// The relay's own version, against which the server's is checked. The cases below show that a
// server at {2026, 0x200, 6, 9} is still accepted, while a change of the third number (7) or of
// the first (2027) is refused.
const TypeVersion kVersionRelais{2026, 0x200, 6, 3};

// Everything the machine asks of the outside, written into one log.
struct TJournalMachine {
  // Kept in call order, and mostly compared as a whole, so an extra, missing or swapped call fails
  // a test.
  std::vector<std::string> Lignes;
  void Noter(std::string ALigne) { Lignes.push_back(std::move(ALigne)); }
};

// Stands for the network connection without opening one. It raises no event after Connecter or
// Deconnecter, so the machine stays where it is until the test itself announces the outcome.
class TModuleClientMachine final : public TImplemente<TObjetInterfacable, IGestionClient> {
 public:
  KZ_CLASSE(TModuleClientMachine, TObjetInterfacable)
  explicit TModuleClientMachine(TJournalMachine& AJournal)
      : TImplemente(true), FJournal(AJournal) {}
  bool EstActif() override { return false; }
  String GetAdresseServeur() override { return FAdresse; }
  TBytes GetAdresseIpServeur() override { return {}; }
  uint16_t GetPortServeur() override { return FPort; }
  void EffacerAdresse() override {}
  // Keeps the address and port for the getters and notes the attempt, for example "connexion
  // serveur.lycee.fr:49500".
  void Connecter(StringView AAdresse, uint16_t APort) override {
    FAdresse = AAdresse;
    FPort = APort;
    FJournal.Noter("connexion " + EnUtf8(AAdresse) + ":" + std::to_string(APort));
  }
  bool EstServeurLocal() override { return true; }
  // Only the request is noted. The end of the connection has to come later through SurDeconnexion,
  // which lets tests run steps between the two.
  void Deconnecter() override { FJournal.Noter("coupure"); }

 private:
  TJournalMachine& FJournal;
  String FAdresse;
  uint16_t FPort = 0;
};

class TMessagesReseauMachine final
    : public TImplemente<TObjetInterfacable, IGestionMessagesEvenementsReseau> {
 public:
  KZ_CLASSE(TMessagesReseauMachine, TObjetInterfacable)
  explicit TMessagesReseauMachine(TJournalMachine& AJournal)
      : TImplemente(true), FJournal(AJournal) {}
  void AfficherMessageSuivant(TypeGenreMessageReseau, bool) override {}
  bool MessageEnAttente() override { return false; }
  // Writes "reseau address:port message | title". An empty title still leaves the " | " at the
  // end, and an address and port left unset give "reseau :0 ".
  void SignalerEvenementReseau(const TypeInfosMessageReseau& AInfos) override {
    FJournal.Noter("reseau " + EnUtf8(AInfos.AdresseIpServeur) + ":" +
                   std::to_string(AInfos.PortTCPServeur) + " " + EnUtf8(AInfos.StrMessage) + " | " +
                   EnUtf8(AInfos.StrTitre));
  }

 private:
  TJournalMachine& FJournal;
};

class TConsolesMachine final
    : public TImplemente<TObjetInterfacable, INotificationMessagesServeur> {
 public:
  KZ_CLASSE(TConsolesMachine, TObjetInterfacable)
  explicit TConsolesMachine(TJournalMachine& AJournal) : TImplemente(true), FJournal(AJournal) {}
  // Same layout as the network messages, without an address; " | html" is added only when the text
  // is to be shown as HTML, so a test can tell both forms apart.
  void SurAjoutMessage(const String& AMessage, const String& ATitre, bool AFormatHTML) override {
    FJournal.Noter("console " + EnUtf8(AMessage) + " | " + EnUtf8(ATitre) +
                   (AFormatHTML ? " | html" : ""));
  }

 private:
  TJournalMachine& FJournal;
};

// Runs APendant at each message, as a console's wait may run the loop's events.
class TConsolesPendantEssai final
    : public TImplemente<TObjetInterfacable, INotificationMessagesServeur> {
 public:
  KZ_CLASSE(TConsolesPendantEssai, TObjetInterfacable)
  explicit TConsolesPendantEssai(std::function<void()> APendant)
      : TImplemente(true), FPendant(std::move(APendant)) {}
  // The message itself is ignored. The callback runs before the notification returns, so it acts
  // in the middle of the machine's step.
  void SurAjoutMessage(const String&, const String&, bool) override { FPendant(); }

 private:
  std::function<void()> FPendant;
};

class TGestionnaireLoginMachine final
    : public TImplemente<TObjetInterfacable, IGestionnaireLoginClient> {
 public:
  KZ_CLASSE(TGestionnaireLoginMachine, TObjetInterfacable)
  explicit TGestionnaireLoginMachine(TJournalMachine& AJournal)
      : TImplemente(true), FJournal(AJournal) {}
  void SetGestionEvenementsLogin(const IPtr<IGestionEvenementsLogin>&) override {}
  void SetIdentifiantsSourceConnexion(const TypeIdentifiantsSourceConnexion&) override {}
  // Accepts each login at once and leaves the status and password arguments untouched. The context
  // goes into the journal, as in "login Standard".
  TypeResultatReponseLogin SeLoguer(const IPtr<IInfosLogin>& AInfos, TypeStatutConnexion&,
                                    TypeMotDePasseOffusque&) override {
    FJournal.Noter("login " + EnUtf8(AInfos->GetContexte()));
    return RRL_LoginOk;
  }
  TGUID RetrouverJetonLogin(uint32_t, TypeProduitMorvane, TypeGenreApplicationVesk,
                            TypeStatutConnexion, uint8_t, uint32_t) override {
    return {};
  }
  void SeDeloguer() override {}
  void RecupererBaseUtilisateurs() override {}

 private:
  TJournalMachine& FJournal;
};

// Builds both the relay's own description and the servers', so that a case differs from the relay
// only by the product, kind, version or country passed in.
IPtr<IInformationApplication> Application(TypeProduitMorvane AProduit,
                                          TypeGenreApplicationVesk AGenre,
                                          const TypeVersion& AVersion, TypePaysDistribution APays) {
  return CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
      AProduit, AGenre, AVersion, TypePlateforme::win64, APays);
}

// The relay's machine against a main server in memory: the server-facing interlocutor linked to
// the main server's image (roles 2 and 8), whose identification is the server's application.
class MachineAEtatsVevezo : public TEnvironnementApplication {
 protected:
  // Prepares everything but the machine, which Demarrer creates, so a test can still change the
  // server or the hooks first. The members have been initialised by then, and the order of the
  // steps matters: the application is registered before the update client asks the dictionary for
  // it.
  MachineAEtatsVevezo() {
    // Settings and traces left by an earlier test would otherwise be read again: a stored service
    // login, or a trace file where none is expected.
    fs::remove_all(FDossier);
    fs::create_directories(FDossier);
    Ajouter(IInformationApplication::IID,
            Application(TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
                        kVersionRelais, TypePaysDistribution::FRANCE));
    // The settings are written to VevezoQov.xcfg, which a test reopens to see what was really
    // stored. The host name comes from a constant, so the result does not depend on the computer
    // running the tests.
    Parametres = CreerReference<TParametresConnexionServiceNTClient>(
        IPtr<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::CreateAvecVersion(
            DepuisUtf8((FDossier / "VevezoQov.xcfg").string()), nullptr, u"2026.2.6")),
        49500,
        CreerReference<IFournisseurIdentService, TFournisseurIdentServiceBrx>(
            CreerReference<IContexteExecution, TContexteExecution>(uint8_t{0}, u"Essai"),
            [] { return String(u"relais.lycee.fr"); }));
    Parametres->SetAdresseIPServeur(u"serveur.lycee.fr");
    Ajouter(IParametresConnexionServiceNTClient::IID,
            IPtr<IParametresConnexionServiceNTClient>(Parametres.get()));
    Manager = CreerReference<IManagerGestionnairesLoginClient, TManagerGestionnairesLoginClient>(
        [this](IInterlocuteur&, StringView AIdent, const TypeLoginOffusque& ALogin,
               const TypeMotDePasseOffusque&) {
          // Noted before the hook runs, so a call the hook makes fail by throwing still counts in
          // the journal.
          Journal.Noter("memorisation " + EnUtf8(AIdent) + " " + EnUtf8(ALogin.GetLoginEnClair()));
          // An exception thrown here passes through the manager's call into the machine's step,
          // which is how the tests play a main server that refuses the service login.
          if (PendantMemorisation) PendantMemorisation();
        },
        CreerReference<IFournisseurInterlocuteur, TFournisseurPrincipal>(Principal));
    Manager->AjouterGestionnaire(IInfosLoginVesk::IID,
                                 CreerReference<TGestionnaireLoginMachine>(Journal));
    Ajouter(IManagerGestionnairesLoginClient::IID, Manager);
    TypeCreationClientSvcMaj creation;
    creation.InformationApplication = Service<IInformationApplication>();
    creation.Persistance = TPersistanceParametresApplicatif::CreateAvecVersion(
        DepuisUtf8((FDossier / "config.xcfg").string()), nullptr, u"2026.2.6");
    Ajouter(IClientSvcMajSecondaire::IID,
            CreerReference<IClientSvcMajSecondaire, TClientSvcMajNonGraphiqueSecondaire>(
                CreerReference<IClientBasNiveauSvcMaj, TClientBasNiveauSvcMajNonGraphiqueAvecBase>(
                    std::move(creation))));
    // The temporary reference lasts until the end of the whole expression, so the console still
    // exists when the new IPtr is made from its raw pointer.
    Consoles->GetInvocateur()->Ajouter(IPtr<IInterface>(static_cast<INotificationMessagesServeur*>(
        CreerReference<TConsolesMachine>(Journal).get())));
    // The account the relay is given to log in with. It is distinct from the service login that
    // the machine generates once logged in and keeps in Parametres.
    Infos->SetInfosLogin(TInfosLoginVesk::CreerAvecEmpreinte(
        u"", GBD_BasePubliee, u"", TypeLoginOffusque::Create(u"relais"),
        TypeMotDePasseOffusque::Create(u"empreinte"), ML_ModeAdministratif, ML_Standard,
        TypeStatutConnexion::DemandeInvite, DJ_Non));
  }
  // The machine goes first, while the interlocutors and registered services it was given are still
  // there. The dictionary and the trace setting outlive the fixture, so both are put back for the
  // next test.
  ~MachineAEtatsVevezo() override {
    Machine = nullptr;
    for (const auto& i : {Serveur, Principal, Clients}) i->Fermer();
    for (const TGUID& guid : FAjoutes) TSingletonDictionnaireExtensions::SupprimerExtension(guid);
    // Level 0 switches the trace off again; without it, the test that expects no trace file would
    // depend on which test ran before.
    TTraceSimple::Activer(u"Etats", 0);
  }

  // Answers with the main server whatever identifier is asked for. The reference is taken at
  // construction and does not follow Creer when it replaces Principal; the tests that reach the
  // storing of the service login keep the first one.
  class TFournisseurPrincipal final
      : public TImplemente<TObjetInterfacable, IFournisseurInterlocuteur> {
   public:
    KZ_CLASSE(TFournisseurPrincipal, TObjetInterfacable)
    explicit TFournisseurPrincipal(IPtr<TInterlocuteur> APrincipal)
        : TImplemente(true), FPrincipal(std::move(APrincipal)) {}
    IPtr<IInterlocuteur> GetInterlocuteur(int32_t) override {
      return IPtr<IInterlocuteur>(FPrincipal.get());
    }
    IPtr<IInterlocuteur> TrouverInterlocuteur(int32_t) override {
      return IPtr<IInterlocuteur>(FPrincipal.get());
    }

   private:
    IPtr<TInterlocuteur> FPrincipal;
  };

  // Registers a service under its identifier and remembers that identifier, since the destructor
  // withdraws just the ones listed in FAjoutes.
  template <Interface I>
  void Ajouter(const TGUID& AGuid, const IPtr<I>& AService) {
    TSingletonDictionnaireExtensions::AjouterExtension(AGuid, IPtr<IInterface>(AService.get()));
    FAjoutes.push_back(AGuid);
  }
  template <Interface I>
  static IPtr<I> Service() {
    return TSingletonDictionnaireExtensions::Get<I>(false);
  }

  // The main server declares AApplication with its roles.
  void Creer(const IPtr<IInformationApplication>& AServeur, int32_t ARoles = 0x0A) {
    // The machine holds a reference to the old Serveur, so it is released before that one is
    // closed.
    Machine = nullptr;
    for (const auto& i : {Serveur, Principal}) i->Fermer();
    Serveur = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 0x8054});
    // The protection information built from AServeur is what the machine's checks identify the
    // server by. IdOrig is the same as in the member's initialiser, so a replaced server keeps its
    // identity.
    Principal = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{
        .Roles = ARoles,
        .InfoProtection = TUtilitaireInfoProtection::ConstruireInfoStd(*AServeur),
        .EstImage = true,
        .IdOrig = TGUID{"{00000000-0000-0000-0000-0000000000B1}"}});
  }
  // Builds a new machine around the current members and drops the previous one; a reference
  // returned earlier is no longer valid after another call, or after Creer. The journal is not
  // emptied.
  TMachineAEtatsVevezo& Demarrer(
      std::function<IPtr<ICallbackPasserelleLogin>()> ACreerCallbackPasserelle = nullptr) {
    TypeCollaborateursMachineVevezo c;
    // The factory and the clients' interlocutor go together, because a gateway is announced under
    // that interlocutor's identifier. Without a factory both stay unset and no gateway is handed
    // over.
    if (ACreerCallbackPasserelle) {
      c.CreerCallbackPasserelle = std::move(ACreerCallbackPasserelle);
      c.InterlocuteurClients = IPtr<IInterlocuteur>(Clients.get());
    }
    c.InformationApplication = Service<IInformationApplication>();
    c.ModuleClient = CreerReference<IGestionClient, TModuleClientMachine>(Journal);
    c.Informations = Infos;
    c.NotifieurMessages = Consoles;
    c.Manager = Manager;
    // The Journaux folder is not created by the fixture, so a test can tell from the missing file
    // that nothing was traced.
    c.FichierTrace = DepuisUtf8((FDossier / "Journaux" / "Etats.traces").string());
    c.InterlocuteurServeur = IPtr<IInterlocuteur>(Serveur.get());
    c.MessagesReseau =
        CreerReference<IGestionMessagesEvenementsReseau, TMessagesReseauMachine>(Journal);
    Machine = CreerReference<TMachineAEtatsVevezo>(c);
    return *Machine;
  }
  // Calls made on the result reach the subscribers of Serveur, the machine among them. Ask for it
  // again after Creer, which replaces Serveur.
  IPtr<IAbonneInterlocuteur> Evenements() {
    return Serveur->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>();
  }
  // Connected to the main server, its checks made at the next step.
  void Connecte() {
    // Removes an entry already held under this identifier, so the insertion that follows does not
    // meet an old route.
    Serveur->GetTableRoutage().Retirer(Principal->GetIdentifiant());
    Serveur->GetTableRoutage().Inserer(
        Principal->GetIdentifiant(),
        {IPtr<IInterlocuteur>(Principal.get()), TGUID(), IPtr<IIntermediaire>(Canal.get()),
         TItineraire(
             {TypeInfoEtapeItineraire::DInterlocuteur(IPtr<IInterlocuteur>(Principal.get())),
              TypeInfoEtapeItineraire::DeCanal(IPtr<IIntermediaire>(Canal.get()))}),
         false});
    // With automatic reconnection off, a step of a disconnected machine does nothing and no
    // attempt would be made.
    Infos->SetReconnexionAutomatique(true);
    FHorloge.Avancer(1);
    Machine->ExecuterEtape();
    Machine->ExecuterEtape();
    Evenements()->SurConnexion(IPtr<IInterlocuteur>(Principal.get()));
    // Drops the "connexion ..." line of the attempt, so the tests' expected journals hold only
    // what comes after the connection.
    Journal.Lignes.clear();
  }
  // Returns the text of each trace line without its date. A file that does not exist gives an
  // empty list, not an error.
  std::vector<std::string> Trace() const {
    // Binary mode keeps the CR, which text mode would remove on Windows and the check below
    // expects.
    std::ifstream f(FDossier / "Journaux" / "Etats.traces", std::ios::binary);
    std::vector<std::string> lignes;
    for (std::string ligne; std::getline(f, ligne);) {
      // "dd/mm/yyyy hh:nn:ss:zzz : " then the line and CR LF.
      EXPECT_GT(ligne.size(), 27u);
      // The date takes 10 characters, a space 1 and the time 12, so the separator starts at 23 and
      // the text at 26.
      EXPECT_EQ(ligne.substr(23, 3), " : ") << ligne;
      EXPECT_EQ(ligne.back(), '\r');
      // The 27 removed are the 26 of the prefix and the final CR. For "Trace activée (1)." the
      // line is 46 bytes long in UTF-8, and 46 - 27 = 19 bytes are kept.
      lignes.push_back(ligne.substr(26, ligne.size() - 27));
    }
    return lignes;
  }

  // The same path for each test of the fixture, hence the wipe at the start of the constructor.
  const fs::path FDossier = RacineTests() / "machine";
  std::vector<TGUID> FAjoutes;
  TJournalMachine Journal;
  IPtr<TBoutCanalMemoire> Canal = CreerReference<TBoutCanalMemoire>(TJson::object());
  // Same roles as in Creer; the two must change together.
  IPtr<TInterlocuteur> Serveur =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 0x8054});
  // Same product, version and country as the relay, and a data server: the case the checks accept.
  // Tests that do not call Creer therefore get past them.
  IPtr<TInterlocuteur> Principal = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{
      .Roles = 0x0A,
      .InfoProtection = TUtilitaireInfoProtection::ConstruireInfoStd(
          *Application(TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_ServeurDonnees,
                       kVersionRelais, TypePaysDistribution::FRANCE)),
      .EstImage = true,
      .IdOrig = TGUID{"{00000000-0000-0000-0000-0000000000B1}"}});
  // The relay's clients' side, for the tests that need it.
  IPtr<TInterlocuteur> Clients =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 0x820000});
  IPtr<IInformationsMachineAEtats> Infos =
      CreerReference<IInformationsMachineAEtats, TInformationsMachineAEtats>(false);
  IPtr<INotifieurMessagesServeur> Consoles =
      CreerReference<INotifieurMessagesServeur, TNotifieurMessagesServeur>();
  IPtr<TParametresConnexionServiceNTClient> Parametres;
  IPtr<IManagerGestionnairesLoginClient> Manager;
  // Run inside the main server's storing of the service login.
  std::function<void()> PendantMemorisation;
  IPtr<TMachineAEtatsVevezo> Machine;
};

}  // namespace

// The first attempt is made with the clock at 1 and the second is allowed only when more than
// 15000 ms have passed: at 15001 the machine still waits, at 15002 it connects.
TEST_F(MachineAEtatsVevezo, AttemptsAreTracedAndSpacedByStrictlyMoreThanFifteenSeconds) {
  TMachineAEtatsVevezo& machine = Demarrer();
  // Gives the "Trace activée (1)." line expected first in the file, so it comes once the machine
  // has been given its trace file and before the first change of state.
  TTraceSimple::Activer(u"Etats", 1);
  EXPECT_TRUE(machine.ExecuterEtape()) << "no reconnection wanted: nothing";
  Infos->SetReconnexionAutomatique(true);
  FHorloge.Avancer(1);
  EXPECT_FALSE(machine.ExecuterEtape());
  machine.ExecuterEtape();
  EXPECT_EQ(machine.GetEtat(), EnCoursDeConnexion);
  // The attempt ends without a connection having been announced; the machine goes back to
  // DeconnecteDuServeur, as the trace below shows.
  Evenements()->SurDesactivationConnecteur();
  // A new address is taken at the next pass through DeconnecteDuServeur.
  Parametres->SetAdresseIPServeur(u"10.0.0.7");
  machine.ExecuterEtape();
  machine.ExecuterEtape();
  EXPECT_EQ(machine.GetEtat(), ServeurSelectionne);
  // Exactly the limit, to fix the comparison as strict: an attempt here would mean "at least"
  // fifteen seconds.
  FHorloge.Avancer(15000);
  machine.ExecuterEtape();
  EXPECT_EQ(machine.GetEtat(), ServeurSelectionne);
  FHorloge.Avancer(1);
  machine.ExecuterEtape();
  EXPECT_EQ(machine.GetEtat(), EnCoursDeConnexion);
  EXPECT_EQ(Journal.Lignes, (std::vector<std::string>{"connexion serveur.lycee.fr:49500",
                                                      "connexion 10.0.0.7:49500"}));
  // The step that only waited left no line, since changes of state are traced and steps are not.
  EXPECT_EQ(Trace(),
            (std::vector<std::string>{
                "Trace activée (1).", "Passage de l'état DeconnecteDuServeur à ServeurSelectionne",
                "Passage de l'état ServeurSelectionne à EnCoursDeConnexion",
                "Passage de l'état EnCoursDeConnexion à DeconnecteDuServeur",
                "Passage de l'état DeconnecteDuServeur à ServeurSelectionne",
                "Passage de l'état ServeurSelectionne à EnCoursDeConnexion"}));
}

// Connecte and ChangerEtat go through several changes of state, each of which would be traced if
// the trace were on.
TEST_F(MachineAEtatsVevezo, WithoutTheTraceActivatedNoTraceFileIsWritten) {
  Demarrer();
  Connecte();
  Machine->ChangerEtat(EnEdition);
  EXPECT_FALSE(fs::exists(FDossier / "Journaux" / "Etats.traces"));
}

// Each case gets its own server and machine, then one step that runs the checks. An accepted
// server leads to ConnexionPrete without a word; a refused one gets one console message, then the
// cut.
TEST_F(MachineAEtatsVevezo, ServersAreCheckedBeforeTheProxiesAreLoaded) {
  using P = TypeProduitMorvane;
  using G = TypeGenreApplicationVesk;
  const std::string abandon = "console Veuillez vérifier vos paramètres de connexion. | ";
  const struct {
    P Produit;
    G Genre;
    TypeVersion Version;
    TypePaysDistribution Pays;
    bool Accepte;
    // Whether the relay goes on trying after a refusal. It does when only the third version number
    // differs (6 against 7), but stops for another year, product, kind of application or country.
    bool Reconnexion;
    // Empty for an accepted server, "html" when the message must offer the download link,
    // otherwise the text the journal line must begin with. The country case checks only that a
    // console was told.
    std::string Message;
  } cas[] = {
      {P::PKW_QOV, G::GAI_ServeurDonnees, kVersionRelais, TypePaysDistribution::FRANCE, true, true,
       ""},
      {P::PKW_QOV,
       G::GAI_ServeurDonnees,
       {2026, 0x200, 6, 9},
       TypePaysDistribution::FRANCE,
       true,
       true,
       ""},
      {P::PKW_QOV,
       G::GAI_ServeurDonnees,
       {2026, 0x200, 7, 0},
       TypePaysDistribution::FRANCE,
       false,
       true,
       "html"},
      {P::PKW_QOV,
       G::GAI_ServeurDonnees,
       {2027, 0x200, 6, 3},
       TypePaysDistribution::FRANCE,
       false,
       false,
       "html"},
      {P::PKW_BRIMEX, G::GAI_ServeurDonnees, kVersionRelais, TypePaysDistribution::FRANCE, false,
       false, abandon},
      {P::PKW_QOV, G::GAI_Client, kVersionRelais, TypePaysDistribution::FRANCE, false, false,
       abandon},
      {P::PKW_QOV, G::GAI_ServeurDonnees, kVersionRelais, TypePaysDistribution::ITALIE, false,
       false, "console "},
  };
  for (const auto& c : cas) {
    Creer(Application(c.Produit, c.Genre, c.Version, c.Pays));
    Demarrer();
    Connecte();
    Machine->ExecuterEtape();
    // Names the failing case in the output. The version {2026, 0x200, 7, 0} reads "2026.512.7.0.",
    // followed by the numbers of the product, kind and country.
    std::string nom;
    for (const uint32_t n : c.Version.Numeros) nom += std::to_string(n) + ".";
    nom += " " + std::to_string(int(c.Produit)) + " " + std::to_string(int(c.Genre)) + " " +
           std::to_string(int(c.Pays));
    // A refused connection stays in ConnecteAuServeur because the fake client module does not
    // announce its end.
    EXPECT_EQ(Machine->GetEtat(), c.Accepte ? ConnexionPrete : ConnecteAuServeur) << nom;
    EXPECT_EQ(Infos->ReconnexionActive(), c.Reconnexion) << nom;
    if (c.Accepte) {
      EXPECT_TRUE(Journal.Lignes.empty()) << nom;
    } else {
      // An assertion that leaves the test, since the next lines read both entries.
      ASSERT_EQ(Journal.Lignes.size(), 2u) << nom;
      // A position of 0 means that the line starts with the expected text.
      EXPECT_EQ(Journal.Lignes[0].find(c.Message == "html" ? "console " : c.Message), 0u)
          << Journal.Lignes[0];
      if (c.Message == "html") {
        EXPECT_NE(Journal.Lignes[0].find("<a href=\""), std::string::npos);
        EXPECT_NE(Journal.Lignes[0].find("\">Télécharger la version compatible</a> | Versions "
                                         "incompatibles | html"),
                  std::string::npos)
            << Journal.Lignes[0];
      }
      EXPECT_EQ(Journal.Lignes[1], "coupure");
    }
    // The journal belongs to the fixture and outlives each machine; lines left here would be
    // counted in the next case.
    Journal.Lignes.clear();
  }
}

// The server's application is one the checks accept, so the added role 0x200 alone causes the
// refusal. It goes out as a network message, not to the consoles.
TEST_F(MachineAEtatsVevezo, AServerBehindTheAdministrationPortIsRefused) {
  Creer(Application(TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_ServeurDonnees,
                    kVersionRelais, TypePaysDistribution::FRANCE),
        0x20A);
  Demarrer();
  Connecte();
  Machine->ExecuterEtape();
  EXPECT_EQ(Journal.Lignes,
            (std::vector<std::string>{
                "reseau :0 Connexion impossible sur le port d'administration à distance. | ",
                "coupure"}));
}

// The end of a dropped connection comes as an event, after steps that may run meanwhile: they
// neither check the server again nor send its refusal again; the next connection is checked anew.
TEST_F(MachineAEtatsVevezo, ARefusalIsSentOnceAConnection) {
  // One refusal told through the consoles and one through the network messages, as both must be
  // sent once. Both leave automatic reconnection on, which the second connection needs.
  const struct {
    const char* Nom;
    TypeVersion Version;
    int32_t Roles;
    const char* Debut;
  } cas[] = {
      {"incompatible", {2026, 0x200, 7, 0}, 0x0A, "console "},
      {"port d'administration", kVersionRelais, 0x20A, "reseau :0 Connexion impossible"},
  };
  for (const auto& c : cas) {
    Creer(Application(TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_ServeurDonnees,
                      c.Version, TypePaysDistribution::FRANCE),
          c.Roles);
    Demarrer();
    for (int connexion = 0; connexion < 2; ++connexion) {
      if (connexion == 0) {
        Connecte();
      } else {
        // The first step selects the server again; with 15001 ms gone the second may start the
        // attempt.
        Machine->ExecuterEtape();
        FHorloge.Avancer(15001);
        Machine->ExecuterEtape();
        ASSERT_EQ(Journal.Lignes.back(), "connexion serveur.lycee.fr:49500") << c.Nom;
        Journal.Lignes.clear();
        Evenements()->SurConnexion(IPtr<IInterlocuteur>(Principal.get()));
      }
      // The first step refuses the server; the two others run before the end of the connection is
      // announced and must add nothing to the two lines expected.
      for (int etape = 0; etape < 3; ++etape) Machine->ExecuterEtape();
      EXPECT_EQ(Machine->GetEtat(), ConnecteAuServeur) << c.Nom;
      ASSERT_EQ(Journal.Lignes.size(), 2u) << c.Nom << " " << connexion;
      EXPECT_EQ(Journal.Lignes[0].rfind(c.Debut, 0), 0u) << Journal.Lignes[0];
      EXPECT_EQ(Journal.Lignes[1], "coupure");
      Journal.Lignes.clear();
      // The end held back until now. It brings the machine back to DeconnecteDuServeur and lets
      // the next connection be checked from the start.
      Evenements()->SurDeconnexion(IPtr<IInterlocuteur>(Principal.get()));
      EXPECT_EQ(Machine->GetEtat(), DeconnecteDuServeur) << c.Nom;
    }
  }
}

// Its end come already, the state it brought stays: the next attempt is not lost.
TEST_F(MachineAEtatsVevezo, AConnectionEndedDuringTheChecksIsNotOverwritten) {
  Creer(Application(TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_ServeurDonnees,
                    {2026, 0x200, 7, 0}, TypePaysDistribution::FRANCE));
  Demarrer();
  Connecte();
  // Added beside the console that writes to the journal, which stays subscribed.
  Consoles->GetInvocateur()->Ajouter(IPtr<IInterface>(static_cast<INotificationMessagesServeur*>(
      CreerReference<TConsolesPendantEssai>([this] {
        Evenements()->SurDeconnexion(IPtr<IInterlocuteur>(Principal.get()));
      }).get())));
  Machine->ExecuterEtape();
  EXPECT_EQ(Machine->GetEtat(), DeconnecteDuServeur);
  EXPECT_TRUE(Infos->ReconnexionActive());
}

TEST_F(MachineAEtatsVevezo, AProxyLoadFailureDropsTheConnection) {
  Demarrer();
  Connecte();
  Machine->ExecuterEtape();
  ASSERT_EQ(Machine->GetEtat(), ConnexionPrete);
  // No interlocutor is published in this process: the mandatory loaders fail.
  EXPECT_FALSE(Machine->ExecuterEtape());
  // The state has already moved on when the loading fails, so the failure shows in the step's
  // false result and in the single cut.
  EXPECT_EQ(Machine->GetEtat(), EnCoursDeSaisieDuLogin);
  EXPECT_EQ(Journal.Lignes, std::vector<std::string>{"coupure"});
}

TEST_F(MachineAEtatsVevezo, TheServiceLoginIsMadeOnceThenTheRelayIsInService) {
  Demarrer();
  Connecte();
  // Set directly, because the step that loads the proxies cannot succeed in this process.
  Machine->ChangerEtat(LoginSaisi);
  Machine->ExecuterEtape();
  // The fake has already answered RRL_LoginOk, yet the machine waits in this state; the test plays
  // the end of the login by setting Logue.
  EXPECT_EQ(Machine->GetEtat(), EnCoursDeLogin);
  Machine->ChangerEtat(Logue);
  Machine->ExecuterEtape();
  EXPECT_EQ(Machine->GetEtat(), ActiverVevezo);
  Machine->ExecuterEtape();
  EXPECT_EQ(Machine->GetEtat(), EnEdition);
  ASSERT_EQ(Journal.Lignes.size(), 2u);
  EXPECT_EQ(Journal.Lignes[0], "login Standard");
  const String login = Parametres->GetLogin().GetLoginEnClair();
  // The login is generated by the machine, so only its length is known here. The next check
  // compares the one the main server was given with the one kept in the settings.
  EXPECT_EQ(login.size(), 15u);
  EXPECT_EQ(Journal.Lignes[1],
            "memorisation " + EnUtf8(Parametres->GetIdentService()) + " " + EnUtf8(login));
  EXPECT_EQ(Parametres->GetMethodeLogin(), ML_ServiceAuto);
  EXPECT_TRUE(Parametres->ParametresComplets());
  // Logged in again, with activation off: straight to EnEdition, and no second service login.
  Infos->SetActiverApresLogin(false);
  Machine->ChangerEtat(Logue);
  Machine->ExecuterEtape();
  EXPECT_EQ(Machine->GetEtat(), EnEdition);
  // Turning activation off holds for one login only: the step that used it has set it back.
  EXPECT_TRUE(Infos->GetActiverApresLogin());
  EXPECT_EQ(Journal.Lignes.size(), 2u);
  EXPECT_EQ(Parametres->GetLogin().GetLoginEnClair(), login);
}

// The main server learns the service login before the settings hold it; a call that fails stores
// nothing, and the next step gives a new login again, which is stored once the call succeeds.
TEST_F(MachineAEtatsVevezo, TheServiceLoginIsStoredOnlyOnceTheMainServerHasIt) {
  Demarrer();
  Connecte();
  // Opens the settings file anew and reads the login method from it, so it shows what is on disk
  // and not what Parametres holds in memory. The result is 0 while nothing has been stored.
  const auto stocke = [this] {
    return CreerReference<TParametresConnexionServiceNTClient>(
               IPtr<IPersistanceParametresApplicatif>(
                   TPersistanceParametresApplicatif::CreateAvecVersion(
                       DepuisUtf8((FDossier / "VevezoQov.xcfg").string()), nullptr, u"2026.2.6")),
               49500,
               CreerReference<IFournisseurIdentService, TFournisseurIdentServiceBrx>(
                   CreerReference<IContexteExecution, TContexteExecution>(uint8_t{0}, u"Essai"),
                   [] { return String(u"relais.lycee.fr"); }))
        ->GetMethodeLogin();
  };
  std::vector<uint8_t> pendant;
  // Notes what the file holds at the very moment of the call, then makes only the first call fail:
  // the size is 1 after the first entry and 2 after the second.
  PendantMemorisation = [&] {
    pendant.push_back(stocke());
    if (pendant.size() == 1) throw Exception(u"Appel refusé");
  };
  Machine->ChangerEtat(Logue);
  EXPECT_THROW(Machine->ExecuterEtape(), Exception);
  // The exception left the step before any change of state, so the same step can simply be run
  // again.
  EXPECT_EQ(Machine->GetEtat(), Logue);
  EXPECT_EQ(Parametres->GetMethodeLogin(), 0);
  EXPECT_TRUE(Parametres->LoginAbsent());
  EXPECT_EQ(stocke(), 0);

  Machine->ExecuterEtape();
  EXPECT_EQ(Machine->GetEtat(), ActiverVevezo);
  // Two calls, and nothing on disk during either one: even the call that succeeds comes before the
  // storing.
  EXPECT_EQ(pendant, (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(stocke(), ML_ServiceAuto);
  // Both calls are in the journal, the failed one included; the second line carries the login that
  // was kept.
  ASSERT_EQ(Journal.Lignes.size(), 2u);
  EXPECT_EQ(Journal.Lignes[1], "memorisation " + EnUtf8(Parametres->GetIdentService()) + " " +
                                   EnUtf8(Parametres->GetLogin().GetLoginEnClair()));
}

// A main server that refuses every service login: the steps before the last raise and try again
// with a fresh login, the last is traced and the relay goes on with the account it logged in
// with, storing nothing; the next connection has attempts of its own.
TEST_F(MachineAEtatsVevezo, ARefusedServiceLoginIsOfferedABoundedNumberOfTimesThenTraced) {
  Demarrer();
  Connecte();
  PendantMemorisation = [] { throw Exception(u"Appel refusé"); };
  const auto memorisations = [this] {
    return std::count_if(
        Journal.Lignes.begin(), Journal.Lignes.end(),
        [](const std::string& ALigne) { return ALigne.starts_with("memorisation "); });
  };
  // Keeps only the lines about the service login. The trace is not activated in this test, so the
  // refusal must reach the file without it.
  const auto refus = [this] {
    std::vector<std::string> lignes = Trace();
    std::erase_if(
        lignes, [](const std::string& ALigne) { return !ALigne.starts_with("Login de service"); });
    return lignes;
  };
  Machine->ChangerEtat(Logue);
  // Stops one short of the limit, because the last attempt does not raise.
  for (int32_t essai = 1; essai < TMachineAEtatsVevezo::kEssaisLoginService; ++essai) {
    EXPECT_THROW(Machine->ExecuterEtape(), Exception);
    EXPECT_EQ(Machine->GetEtat(), Logue);
  }
  // A refusal that will be tried again leaves nothing in the trace.
  EXPECT_TRUE(refus().empty());
  Machine->ExecuterEtape();
  EXPECT_EQ(Machine->GetEtat(), ActiverVevezo);
  EXPECT_EQ(memorisations(), TMachineAEtatsVevezo::kEssaisLoginService);
  EXPECT_TRUE(Parametres->LoginAbsent());
  EXPECT_EQ(refus(), std::vector<std::string>{
                         "Login de service du relais refusé 3 fois par le serveur principal (Appel "
                         "refusé) : le relais reste connecté avec le compte donné, sans le "
                         "mémoriser"});
  Machine->ExecuterEtape();
  EXPECT_EQ(memorisations(), TMachineAEtatsVevezo::kEssaisLoginService)
      << "no login once in service";

  // A new connection starts the count again: its first refusal raises as before, where a count
  // carried over would have let the step go on.
  Evenements()->SurConnexion(IPtr<IInterlocuteur>(Principal.get()));
  Machine->ChangerEtat(Logue);
  EXPECT_THROW(Machine->ExecuterEtape(), Exception);
  EXPECT_EQ(Machine->GetEtat(), Logue);
}

// The connection lost while the service login is stored (the call waits for the main server's
// answer): the machine stays disconnected, so the next attempt comes.
TEST_F(MachineAEtatsVevezo, AConnectionLostDuringTheLoggedInStepIsNotOverwritten) {
  Demarrer();
  Connecte();
  PendantMemorisation = [this] {
    Evenements()->SurDeconnexion(IPtr<IInterlocuteur>(Principal.get()));
  };
  Machine->ChangerEtat(Logue);
  Machine->ExecuterEtape();
  EXPECT_EQ(Machine->GetEtat(), DeconnecteDuServeur);
  EXPECT_TRUE(Infos->ReconnexionActive());
}

TEST_F(MachineAEtatsVevezo, DisconnectionReasonsReachTheConsolesWithTheServersAddress) {
  Demarrer();
  Connecte();
  // The notices as the main server would send them. The same object is kept until the end of the
  // test, to show that the machine stops listening once disconnected.
  const auto notif = Principal->GetGestionnaireInvocateursMultiples()
                         .GetInvocateur<INotifCSDeconnexion>()
                         ->GetInvocateurDe<INotifCSDeconnexion>();
  // Accounts for the first two lines of the journal: the connection is cut, then the reason is
  // shown.
  notif->SurNotificationBlacklistage(MDA_AdresseIpBlacklistee, 59000);
  notif->SurDeconnexionImminente(MDA_ArretFonctionServeur);
  EXPECT_TRUE(Infos->ReconnexionActive());
  // Shows the same text as the server's stop above, but this one turns automatic reconnection off,
  // so the relay does not come back by itself.
  notif->SurDeconnexionImminente(MDA_DeconnexionParAdministrateur);
  EXPECT_FALSE(Infos->ReconnexionActive());
  // A restart is to follow, so reconnection is turned on again even after the previous notice had
  // stopped it.
  notif->SurDeconnexionImminente(MDA_DeconnexionParAdministrateurAvantRedemarrage);
  EXPECT_TRUE(Infos->ReconnexionActive());
  notif->SurDeconnexionImminente(MDA_AdresseIpInterditeACeTypeDeClient);
  // Carries no reason and adds no line: six notices give five messages.
  notif->SurDeconnexionImminente(MDA_Aucun);
  const std::string serveur = "reseau serveur.lycee.fr:49500 ";
  EXPECT_EQ(Journal.Lignes,
            (std::vector<std::string>{
                "coupure",
                serveur + "Vous avez dépassé le nombre de mauvaises identifications autorisées.\r\n"
                          "Votre accès à la base est momentanément suspendu.\r\nVeuillez "
                          "patienter avant de vous reconnecter. | Accès à la base suspendu !",
                serveur + "Votre connexion a été interrompue par l'administrateur système | ",
                serveur + "Votre connexion a été interrompue par l'administrateur système | ",
                serveur + "Votre connexion a été interrompue par l'administrateur système avant "
                          "remise en service. | ",
                serveur + "Vous n'êtes pas autorisé à lancer Vevezo " +
                    EnUtf8(Service<IInformationApplication>()->GetLibelleProduit()) +
                    " depuis cette machine. | "}));
  // The main server gone, its notices no longer reach the machine.
  Evenements()->SurDeconnexion(IPtr<IInterlocuteur>(Principal.get()));
  EXPECT_EQ(Machine->GetEtat(), DeconnecteDuServeur);
  Journal.Lignes.clear();
  notif->SurDeconnexionImminente(MDA_ArretFonctionServeur);
  EXPECT_TRUE(Journal.Lignes.empty());
}

// Three errors for two messages: the first is silent because another attempt will follow. The
// title then depends on the state, "Connexion impossible" before any connection and "Connexion
// interrompue" from EnEdition.
TEST_F(MachineAEtatsVevezo, ConnectionErrorsAreReportedOnlyWhenNoRetryFollows) {
  Demarrer();
  Infos->SetAdresseServeur(u"serveur");
  Infos->SetPortServeur(49500);
  Infos->SetReconnexionAutomatique(true);
  const auto erreur = [this] {
    Evenements()->SurErreur(IPtr<IInterlocuteur>(Principal.get()), u"refusée", {});
  };
  erreur();
  Infos->SetReconnexionAutomatique(false);
  erreur();
  Machine->ChangerEtat(EnEdition);
  erreur();
  EXPECT_EQ(Journal.Lignes,
            (std::vector<std::string>{"reseau serveur:49500 refusée | Connexion impossible",
                                      "reseau serveur:49500 refusée | Connexion interrompue"}));
}

namespace {

// The main server's signalling service of the login gateways: what it was handed.
class TSignalementPasserelleEssai final
    : public TImplemente<TServiceInvocable, IServiceSignalementCallbackPasserelle> {
 public:
  KZ_CLASSE(TSignalementPasserelleEssai, TServiceInvocable)
  using TImplemente::TImplemente;
  void SignalerNouvellePasserelleLogin(const TGUID& AIdentifiantPasserelle,
                                       const IPtr<ICallbackPasserelleLogin>& ACallback) override {
    // Recorded before the hook runs, so the hand-over is counted whatever happens during the wait.
    Passerelles.emplace_back(AIdentifiantPasserelle, ACallback);
    if (Pendant) Pendant();
  }
  std::vector<std::pair<TGUID, IPtr<ICallbackPasserelleLogin>>> Passerelles;
  // Run while the relay waits for the hand-over's answer.
  std::function<void()> Pendant;

 protected:
  void DeclarerProxy() override {
    Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceSignalementCallbackPasserelle>(
        DecrireService<IServiceSignalementCallbackPasserelle>(0), 0xFFFFFFFF, false));
  }
};

}  // namespace

TEST_F(MachineAEtatsVevezo, EachLoginHandsTheMainServerANewGatewayWhenItOffersItsService) {
  size_t creees = 0;
  Demarrer([&] {
    ++creees;
    return IPtr<ICallbackPasserelleLogin>();
  });
  Connecte();
  // Without the service, the login goes on without a gateway.
  Machine->ChangerEtat(Logue);
  // The factory is not even called when the main server has nowhere to receive a gateway, and the
  // login goes on.
  Machine->ExecuterEtape();
  EXPECT_EQ(creees, 0u);
  // Published only now, on a connection already made, so the machine must look for the service at
  // the login and not only when it connects.
  const auto signalement =
      CreerServiceInvocable<TSignalementPasserelleEssai>(Principal->GetListeProxies());
  for (int login = 0; login < 2; ++login) {
    Machine->ChangerEtat(Logue);
    Machine->ExecuterEtape();
  }
  EXPECT_EQ(creees, 2u) << "a new gateway for each login";
  ASSERT_EQ(signalement->Passerelles.size(), 2u);
  for (const auto& [identifiant, passerelle] : signalement->Passerelles)
    EXPECT_EQ(identifiant, Clients->GetIdentifiant()) << "named by the clients' interlocutor";
  Principal->GetListeProxies().Vider();
}

// A disconnection reason the main server sends while the relay still waits on its hand-overs
// (nested in those calls' waits) holds once the logged-in step ends.
TEST_F(MachineAEtatsVevezo, AReasonReceivedDuringTheHandOversIsNotOverwritten) {
  // A factory is needed even if it returns nothing: without one there is no hand-over, and the
  // hook below would not run.
  Demarrer([] { return IPtr<ICallbackPasserelleLogin>(); });
  Connecte();
  const auto signalement =
      CreerServiceInvocable<TSignalementPasserelleEssai>(Principal->GetListeProxies());
  signalement->Pendant = [this] {
    Principal->GetGestionnaireInvocateursMultiples()
        .GetInvocateur<INotifCSDeconnexion>()
        ->GetInvocateurDe<INotifCSDeconnexion>()
        ->SurDeconnexionImminente(MDA_DeconnexionParAdministrateur);
  };
  Machine->ChangerEtat(Logue);
  Machine->ExecuterEtape();
  // Proves that the hook ran; without that, the next check would say nothing about a reason
  // received during the hand-over.
  ASSERT_EQ(signalement->Passerelles.size(), 1u);
  // The administrator's disconnection turned reconnection off in the middle of the step, and what
  // remained of the step must not turn it on again.
  EXPECT_FALSE(Infos->ReconnexionActive());
  Principal->GetListeProxies().Vider();
}
