/*
 * Drives the client's connection state machine without a network. The application and main server
 * interlocutors are real objects joined by an in-memory channel, while the client module, the
 * notifier, the exception journal and the wait are doubles. Nearly all of them write to one shared
 * journal, so a test compares the exact order of state handlers and outside calls. Events and
 * requests put states in a queue, and nothing is entered until ExecuterEtape runs, which is why
 * tests look at the queue before a step and at the journal after it.
 */
#include "relay/lien/MachineAEtatsClientVesk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "relay/journaux/JournalException.h"
#include "tests/Support/CanalInterlocuteursMemoire.h"
#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/RouteImageEssai.h"

namespace {

// The common trace. A line is "who what", for example "Deconnecte quitte", and the same text put
// in Pannes makes that handler raise.
struct TJournalClient {
  std::vector<std::string> Lignes;
  // The handlers named here raise; an error handler raises something no handler expects.
  std::vector<std::string> Pannes;
  void Noter(std::string ALigne) { Lignes.push_back(std::move(ALigne)); }
  void Essayer(const std::string& AQui, const std::string& AQuoi) {
    // Noted before the possible throw, so a handler that fails still leaves its line.
    Noter(AQui + " " + AQuoi);
    // The whole line must match: "Deconnecte traite" in Pannes does not touch "Deconnecte erreur
    // traite".
    if (std::find(Pannes.begin(), Pannes.end(), AQui + " " + AQuoi) == Pannes.end()) return;
    // An int is not a std::exception, so a catch of std::exception lets it through. That is how a
    // test gets past the error handlers.
    if (AQuoi.starts_with("erreur")) throw 42;
    throw Exception(u"panne");
  }
};

// A state of class B that records its handlers (and raises in the one named by the journal).
template <class B>
class TEtatTrace final : public B {
 public:
  // Keeps a reference to the journal, which must outlive the state.
  TEtatTrace(TJournalClient& AJournal, std::string ANom) : FJournal(AJournal), FNom(ANom) {}

  void SurQuitte(TEtatConnexionClient* ANouvel) override {
    // The journal comes before the base handler, here and in the handlers below: a planned failure
    // therefore skips the real work of the state, as if it had failed at its very start.
    FJournal.Essayer(FNom, "quitte");
    B::SurQuitte(ANouvel);
  }
  void SurErreurQuitte(TMachineAEtatsClientVesk& AMachine, const std::exception& E) override {
    // Noter and not Essayer: this handler and SurErreurArrive cannot be made to fail through
    // Pannes. Of the error handlers, only the one for TraiterEtat can.
    FJournal.Noter(FNom + " erreur quitte " + EnUtf8(MessageException(E)));
    B::SurErreurQuitte(AMachine, E);
  }
  void SurArrive(TMachineAEtatsClientVesk& AMachine, TEtatConnexionClient* AAncien) override {
    FJournal.Essayer(FNom, "arrive");
    B::SurArrive(AMachine, AAncien);
  }
  void SurErreurArrive(TMachineAEtatsClientVesk& AMachine, const std::exception& E) override {
    FJournal.Noter(FNom + " erreur arrive " + EnUtf8(MessageException(E)));
    B::SurErreurArrive(AMachine, E);
  }
  bool TraiterEtat(TMachineAEtatsClientVesk& AMachine) override {
    FJournal.Essayer(FNom, "traite");
    return B::TraiterEtat(AMachine);
  }
  void SurErreurTraiterEtat(TMachineAEtatsClientVesk& AMachine, const std::exception& E) override {
    FJournal.Essayer(FNom, "erreur traite");
    B::SurErreurTraiterEtat(AMachine, E);
  }

 private:
  TJournalClient& FJournal;
  const std::string FNom;
};

class TModuleClientVeskEssai final : public TImplemente<TObjetInterfacable, IGestionClient> {
 public:
  KZ_CLASSE(TModuleClientVeskEssai, TObjetInterfacable)
  explicit TModuleClientVeskEssai(TJournalClient& AJournal)
      : TImplemente(true), FJournal(AJournal) {}
  bool EstActif() override { return Actif; }
  String GetAdresseServeur() override { return u"serveur"; }
  TBytes GetAdresseIpServeur() override { return {}; }
  uint16_t GetPortServeur() override { return 49500; }
  void EffacerAdresse() override {}
  void Connecter(StringView AAdresse, uint16_t APort) override {
    FJournal.Noter("connexion " + EnUtf8(AAdresse) + ":" + std::to_string(APort));
  }
  bool EstServeurLocal() override { return true; }
  // Only leaves a line and raises no disconnection event. A test that needs the event must send it
  // through Evenements().
  void Deconnecter() override { FJournal.Noter("coupure"); }

  bool Actif = true;

 private:
  TJournalClient& FJournal;
};

class TNotifieurReseauEssai final
    : public TImplemente<TObjetInterfacable, IGestionMessagesEvenementsReseau> {
 public:
  KZ_CLASSE(TNotifieurReseauEssai, TObjetInterfacable)
  explicit TNotifieurReseauEssai(TJournalClient& AJournal) : TImplemente(true), FJournal(AJournal) {}
  void AfficherMessageSuivant(TypeGenreMessageReseau, bool) override {}
  bool MessageEnAttente() override { return false; }
  void SignalerEvenementReseau(const TypeInfosMessageReseau& AInfos) override {
    // Gives "reseau number address:port message | title". A report without address or port
    // therefore reads "reseau 0 :0 ...", and one without title ends in "| ".
    FJournal.Noter("reseau " + std::to_string(AInfos.Numero) + " " +
                   EnUtf8(AInfos.AdresseIpServeur) + ":" + std::to_string(AInfos.PortTCPServeur) +
                   " " + EnUtf8(AInfos.StrMessage) + " | " + EnUtf8(AInfos.StrTitre));
  }

 private:
  TJournalClient& FJournal;
};

class TJournalExceptionVeskEssai final : public TImplemente<TObjetInterfacable, IJournalException> {
 public:
  KZ_CLASSE(TJournalExceptionVeskEssai, TObjetInterfacable)
  explicit TJournalExceptionVeskEssai(TJournalClient& AJournal)
      : TImplemente(true), FJournal(AJournal) {}
  void TracerException(const std::exception& AException, StringView AContexte) override {
    FJournal.Noter("exception " + EnUtf8(AContexte) + " " + EnUtf8(MessageException(AException)));
  }
  void TracerAnomalie(StringView, StringView) override {}

 private:
  TJournalClient& FJournal;
};

// A wait that checks its condition once, as in progress.
class TAttenteUnique final : public TImplemente<TObjetInterfacable, IAttente> {
 public:
  KZ_CLASSE(TAttenteUnique, TObjetInterfacable)
  TAttenteUnique() : TImplemente(true) {}
  void Reveiller(TObject*) override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  // The condition is evaluated once and its answer ignored, so the call cannot hang. While it
  // runs, GetAttenteEnCours is true, which lets a test act from inside a wait.
  void Attendre(const IPtr<IConditionFinDAttente>& ACondition, int64_t) override {
    FEnCours = true;
    ACondition->EstAtteinte(false, false);
    FEnCours = false;
  }
  bool GetAttenteEnCours() override { return FEnCours; }
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}

 private:
  bool FEnCours = false;
};

class TMachineVeskEssai final : public TMachineAEtatsClientVesk {
 public:
  // Registers a tracing version of the seven states, so that Aller<TEtatConnecte>() enters the one
  // that writes "Connecte arrive". The journal is handed on by reference to the states.
  TMachineVeskEssai(const TypeCollaborateursMachineClient& ACollaborateurs,
                    TJournalClient& AJournal)
      : TMachineAEtatsClientVesk(ACollaborateurs), FJournal(AJournal) {
    EnregistrerEtat<TEtatTrace<TEtatDeconnecte>>(AJournal, "Deconnecte");
    EnregistrerEtat<TEtatTrace<TEtatEnCoursDeConnexion>>(AJournal, "EnCoursDeConnexion");
    EnregistrerEtat<TEtatTrace<TEtatInterlocuteurPret>>(AJournal, "InterlocuteurPret");
    EnregistrerEtat<TEtatTrace<TEtatConnecte>>(AJournal, "Connecte");
    EnregistrerEtat<TEtatTrace<TEtatADeconnecter>>(AJournal, "ADeconnecter");
    EnregistrerEtat<TEtatTrace<TEtatEnCoursDeDeconnexion>>(AJournal, "EnCoursDeDeconnexion");
    EnregistrerEtat<TEtatTrace<TEtatLogue>>(AJournal, "Logue");
  }

  // Answers with the values set by the test instead of comparing versions. The line it writes
  // shows which server version was received.
  uint8_t EvaluerCompatibilite(IInformationApplication& AServeur, uint8_t& ADetail) override {
    FJournal.Noter("evaluer " + EnUtf8(AServeur.GetVersionApplication().EnChaine()));
    ADetail = Detail;
    return Resultat;
  }
  bool LancerMaj(const TypeVersion&, uint8_t AResultat) override {
    FJournal.Noter("maj " + std::to_string(AResultat));
    return MajLancee;
  }
  void SignalerIncompatibilite(IInformationApplication&, uint8_t ADetail) override {
    FJournal.Noter("incompatible " + std::to_string(ADetail));
  }
  void SurServeurCompatible() override { FJournal.Noter("compatible"); }

  // The answers of the three overrides above. They belong to the machine, so Creer() puts them
  // back to 0, 0 and false and a test must set them after it.
  uint8_t Resultat = 0;
  uint8_t Detail = 0;
  bool MajLancee = false;

 private:
  TJournalClient& FJournal;
};

// Names the states of a queue by class.
std::string Noms(const TypeEtatsConnexionClient& AEtats) {
  std::string noms;
  // The tracing states keep the class name of their base, so the text reads
  // "TEtatEnCoursDeConnexion TEtatConnecte", in queue order. An empty queue gives an empty string.
  for (const TEtatConnexionClient* etat : AEtats)
    noms += (noms.empty() ? "" : " ") + EnUtf8(etat->ClassName());
  return noms;
}

class MachineAEtatsClientVesk : public TEnvironnementApplication {
 protected:
  MachineAEtatsClientVesk() {
    // Differs from the module's own "serveur", so a test can tell which of the two addresses was
    // used: connecting takes this one, the reports take the module's.
    Infos->SetAdresseServeur(u"10.0.0.1");
    Infos->SetPortServeur(49500);
    Infos->SetMarqueConnexion(7);
    Creer();
  }
  ~MachineAEtatsClientVesk() override {
    // The states are released before the machine is let go and while the journal they refer to
    // still exists.
    Machine->LibererEtats();
    Machine = nullptr;
    // Principal stays null in the tests that never call Joindre.
    for (const auto& i : {App, Principal})
      if (i) i->Fermer();
  }

  // A new machine in place of the previous one.
  void Creer() {
    if (Machine) Machine->LibererEtats();
    Machine = nullptr;
    TypeCollaborateursMachineClient c;
    c.InformationApplication = Application(TypeVersion{2026, 0x200, 6, 3});
    c.ModuleClient = IPtr<IGestionClient>(Module.get());
    c.Informations = Infos;
    c.Attente = IPtr<IAttente>(Attente.get());
    c.InterlocuteurApp = IPtr<IInterlocuteur>(App.get());
    // Read only while the machine is being built: a test that wants reports sets AvecNotifieur and
    // then calls Creer() again.
    if (AvecNotifieur)
      c.Notifieur =
          CreerReference<IGestionMessagesEvenementsReseau, TNotifieurReseauEssai>(Journal);
    Machine = CreerReference<TMachineVeskEssai>(c, Journal);
  }

  static IPtr<IInformationApplication> Application(const TypeVersion& AVersion) {
    return CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
        TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_ServeurDonnees, AVersion,
        TypePlateforme::win64, TypePaysDistribution::FRANCE);
  }

  // Started, in the first state, the journal emptied.
  void Demarrer() {
    Machine->Demarrer();
    // This first step enters TEtatDeconnecte. Its "arrive" line is then erased, so a test begins
    // with that state current, an empty queue and an empty journal.
    Machine->ExecuterEtape();
    Journal.Lignes.clear();
  }
  // The main server reachable through the application's interlocutor, with these roles.
  void Joindre(int32_t ARoles) {
    // The version given below is printed in decimal: {2026, 0x200, 6, 9} appears in the journal as
    // "2026.512.6.9".
    Principal = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{
        .Roles = ARoles,
        .InfoProtection = TUtilitaireInfoProtection::ConstruireInfoStd(
            *Application(TypeVersion{2026, 0x200, 6, 9})),
        .EstImage = true,
        .IdOrig = TGUID{"{00000000-0000-0000-0000-0000000000B2}"}});
    // Adds the route but announces nothing; the machine hears of the server when a test calls
    // SurConnexion.
    InsererRouteImage(*App, Principal, IPtr<IIntermediaire>(Canal.get()));
  }
  IPtr<IAbonneInterlocuteur> Evenements() {
    return App->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>();
  }

  // First of the members, hence destroyed last: the doubles and the states below hold references
  // to it.
  TJournalClient Journal;
  bool AvecNotifieur = false;
  IPtr<TModuleClientVeskEssai> Module = CreerReference<TModuleClientVeskEssai>(Journal);
  IPtr<TAttenteUnique> Attente = CreerReference<TAttenteUnique>();
  IPtr<IInformationsMachineAEtats> Infos =
      CreerReference<IInformationsMachineAEtats, TInformationsMachineAEtats>(false);
  IPtr<TInterlocuteur> App = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 0});
  IPtr<TInterlocuteur> Principal;
  IPtr<TBoutCanalMemoire> Canal = CreerReference<TBoutCanalMemoire>(TJson::object());
  IPtr<TMachineVeskEssai> Machine;
};

TEST_F(MachineAEtatsClientVesk, QueueingKeepsOneOfARepeatAndTheResettingStatesDropWhatCameBefore) {
  Demarrer();
  TMachineVeskEssai& m = *Machine;
  m.Aller<TEtatEnCoursDeConnexion>();
  // The same state is already at the end of the queue, so this call adds nothing.
  m.Aller<TEtatEnCoursDeConnexion>();
  m.Aller<TEtatConnecte>();
  EXPECT_EQ(Noms(m.File()), "TEtatEnCoursDeConnexion TEtatConnecte");
  // Disconnection makes the earlier steps pointless, so this state empties the queue before taking
  // its place; TEtatDeconnecte does the same below.
  m.Aller<TEtatEnCoursDeDeconnexion>();
  EXPECT_EQ(Noms(m.File()), "TEtatEnCoursDeDeconnexion");
  m.Aller<TEtatLogue>();
  m.Aller<TEtatEnCoursDeConnexion>();
  m.Aller<TEtatDeconnecte>();
  EXPECT_EQ(Noms(m.File()), "TEtatDeconnecte");
  // A repeat only counts at the end of the queue.
  m.Aller<TEtatLogue>();
  m.Aller<TEtatConnecte>();
  m.Aller<TEtatLogue>();
  EXPECT_EQ(Noms(m.File()), "TEtatDeconnecte TEtatLogue TEtatConnecte TEtatLogue");
  // By an ancestor class: the first registered state of that family.
  m.Aller<TEtatConnexionClientVesk>();
  // The ancestor leads to TEtatDeconnecte, which also resets, so the four queued states become
  // one. The result depends on the order in which the states are registered.
  EXPECT_EQ(Noms(m.File()), "TEtatDeconnecte");
}

TEST_F(MachineAEtatsClientVesk, AnUnregisteredStateIsABugThatQueuesNothing) {
  Demarrer();
  // The program may run threads: the child starts afresh.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // In a debug build the call must end the child process. With NDEBUG the statement simply runs
  // here, and the empty queue checked below then shows that it did nothing.
  EXPECT_DEBUG_DEATH(Machine->Aller<TEtatActive>(), "");
  // The flag is global to the test program, so the earlier style is put back for the tests that
  // follow.
  GTEST_FLAG_SET(death_test_style, style);
  EXPECT_TRUE(Machine->File().empty());
}

TEST_F(MachineAEtatsClientVesk, AStepEntersTheNextStateOrElseLetsTheCurrentOneWork) {
  // Writes the machine's four kinds of event as text in one list, so that their order relative to
  // each other can be checked. A null state is shown as "-".
  struct TObservateur {
    std::vector<std::string> Vu;
    void Demarrage(TEtatConnexionClient* AEtat) { Vu.push_back("demarrage " + Nom(AEtat)); }
    void Affectation(TEtatConnexionClient* AEtat, const TypeEtatsConnexionClient& AFile) {
      Vu.push_back("file " + Nom(AEtat) + " [" + Noms(AFile) + "]");
    }
    void Transition(TEtatConnexionClient* AAncien, TEtatConnexionClient* ANouvel) {
      Vu.push_back("transition " + Nom(AAncien) + " " + Nom(ANouvel));
    }
    void Evenement(TypeEvenementMachineClient AEvenement) {
      Vu.push_back("evenement " + std::to_string(int(AEvenement)));
    }
    static std::string Nom(TEtatConnexionClient* AEtat) {
      return AEtat ? EnUtf8(AEtat->ClassName()) : "-";
    }
  } observateur;
  auto& evenements = Machine->GetGestionnaireEvenements();
  evenements.GetInvocateur<TEvenementDemarrage>()->Ajouter(
      TEvenementDemarrage(&observateur, &TObservateur::Demarrage));
  evenements.GetInvocateur<TEvenementAffectationEtat>()->Ajouter(
      TEvenementAffectationEtat(&observateur, &TObservateur::Affectation));
  evenements.GetInvocateur<TEvenementTransitionEtat>()->Ajouter(
      TEvenementTransitionEtat(&observateur, &TObservateur::Transition));
  evenements.GetInvocateur<TEvenementMachineClient>()->Ajouter(
      TEvenementMachineClient(&observateur, &TObservateur::Evenement));

  EXPECT_TRUE(Machine->ExecuterEtape()) << "stopped: nothing";
  EXPECT_EQ(EnUtf8(Machine->Description()), "Arrêtée - ");
  Machine->Demarrer();
  EXPECT_EQ(EnUtf8(Machine->Description()), "Démarrée - ");
  EXPECT_EQ(Machine->MarqueConnexion(), -1);
  // False means that a queued state was entered and there may be more to do. The next call finds
  // the queue empty, lets the current state work and returns true.
  EXPECT_FALSE(Machine->ExecuterEtape());
  EXPECT_TRUE(Machine->ExecuterEtape());
  Machine->Aller<TEtatConnecte>();
  EXPECT_FALSE(Machine->ExecuterEtape());
  EXPECT_EQ(EnUtf8(Machine->Description()), "Démarrée - TEtatConnecte");
  Machine->Verrouiller();
  EXPECT_EQ(EnUtf8(Machine->Description()), "Verrouillée - TEtatConnecte");
  Machine->Deverrouiller();
  // Stopping makes the current state quit, hence the last "Connecte quitte", but the state stays
  // visible in the description.
  Machine->Arreter();
  EXPECT_EQ(Journal.Lignes,
            (std::vector<std::string>{"Deconnecte arrive", "Deconnecte traite", "Deconnecte quitte",
                                      "Connecte arrive", "Connecte quitte"}));
  // At the start the queue is announced before the start itself, and the first transition comes
  // from no state. Events 0, 1 and 2 are the lock, the unlock and the stop.
  EXPECT_EQ(observateur.Vu,
            (std::vector<std::string>{
                "file TEtatDeconnecte [TEtatDeconnecte]", "demarrage TEtatDeconnecte",
                "transition - TEtatDeconnecte", "file TEtatConnecte [TEtatConnecte]",
                "transition TEtatDeconnecte TEtatConnecte", "evenement 0", "evenement 1",
                "evenement 2"}));
  EXPECT_EQ(EnUtf8(Machine->Description()), "Arrêtée - TEtatConnecte");
}

TEST_F(MachineAEtatsClientVesk, StartAndLockAreCheckedAgainstTheMachinesRun) {
  // Returns the text of the exception raised by the action, or an empty string if there was none,
  // so a missing refusal shows up as a failed comparison.
  const auto message = [](auto AAction) {
    try {
      AAction();
    } catch (const std::exception& e) {
      return EnUtf8(MessageException(e));
    }
    return std::string();
  };
  EXPECT_EQ(message([&] { Machine->Verrouiller(); }), "Machine à états non démarrée !!");
  EXPECT_EQ(message([&] { Machine->Deverrouiller(); }), "Machine à états non démarrée !!");
  Machine->Demarrer();
  EXPECT_EQ(message([&] { Machine->Demarrer(); }), "Machine à états déjà en marche !!");
  // Started again after a stop, it begins from the first state.
  Machine->ExecuterEtape();
  Machine->Arreter();
  Machine->Demarrer();
  EXPECT_EQ(Noms(Machine->File()), "TEtatDeconnecte");
  // The restart has queued the first state without entering it; there is no current state until
  // the next step.
  EXPECT_EQ(Machine->EtatCourant(), nullptr);
}

TEST_F(MachineAEtatsClientVesk, LockedOrInsideABlockingWaitNothingMoves) {
  Demarrer();
  Machine->Aller<TEtatConnecte>();
  Machine->Verrouiller();
  // A locked machine answers true, as an idle one does, so the result alone does not say that a
  // state is waiting. The queue checked below does.
  EXPECT_TRUE(Machine->ExecuterEtape());
  EXPECT_TRUE(Machine->ExecuterEtape());
  EXPECT_EQ(Noms(Machine->File()), "TEtatConnecte");
  Machine->Deverrouiller();
  // Inside a wait: the step neither moves nor leaves the queue.
  bool passe = true;
  // Runs the given action from inside the wait and reports the condition as met.
  struct TCondition final : TImplemente<TObjetInterfacable, IConditionFinDAttente> {
    KZ_CLASSE(TCondition, TObjetInterfacable)
    explicit TCondition(std::function<void()> A) : TImplemente(true), Action(std::move(A)) {}
    bool EstAtteinte(bool, bool) override {
      Action();
      return true;
    }
    std::function<void()> Action;
  };
  // passe starts as true, so finding it false proves that the action ran and that the move was
  // refused. The same queued state is entered once the wait is over.
  Attente->Attendre(CreerReference<TCondition>([&] { passe = Machine->PasserEtatSuivant(); }), 0);
  EXPECT_FALSE(passe);
  EXPECT_EQ(Noms(Machine->File()), "TEtatConnecte");
  EXPECT_TRUE(Journal.Lignes.empty());
  EXPECT_FALSE(Machine->ExecuterEtape());
  EXPECT_TRUE(Machine->EstDans<TEtatConnecte>());
}

TEST_F(MachineAEtatsClientVesk, HandlersExceptionsGoToTheStatesErrorHandlers) {
  Demarrer();
  // The first failure hits the state being left: the machine still goes on to TEtatLogue. The
  // second hits the state being entered, which becomes current all the same.
  Journal.Pannes = {"Deconnecte quitte", "EnCoursDeConnexion arrive"};
  Machine->Aller<TEtatLogue>();
  Machine->ExecuterEtape();
  Machine->Aller<TEtatEnCoursDeConnexion>();
  EXPECT_FALSE(Machine->ExecuterEtape());
  EXPECT_EQ(Journal.Lignes,
            (std::vector<std::string>{"Deconnecte quitte", "Deconnecte erreur quitte panne",
                                      "Logue arrive", "Logue quitte", "EnCoursDeConnexion arrive",
                                      "EnCoursDeConnexion erreur arrive panne"}));
  EXPECT_TRUE(Machine->EstDans<TEtatEnCoursDeConnexion>());
  // A failed TraiterEtat ends the step as done; the disconnected state then asks to disconnect.
  Journal.Pannes = {"Deconnecte traite"};
  Machine->Aller<TEtatDeconnecte>();
  // Only enters the disconnected state. The planned failure comes with the next step, when the
  // queue is empty and TraiterEtat is called.
  Machine->ExecuterEtape();
  EXPECT_TRUE(Machine->ExecuterEtape());
  EXPECT_EQ(Noms(Machine->File()), "TEtatADeconnecter");
  // Leaves the queued TEtatADeconnecter behind, so that the lines below can return to a
  // disconnected state with nothing waiting.
  Machine->ExecuterEtape();
  Machine->Aller<TEtatDeconnecte>();
  Machine->ExecuterEtape();
  // What even the error handler lets out ends in the main-loop service.
  Journal.Pannes = {"Deconnecte traite", "Deconnecte erreur traite"};
  Journal.Lignes.clear();
  // The service runs the machine's step. The error handler throws its int before reaching the base
  // handler, and the call still returns true instead of letting it out.
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiBouclePrincApp));
  EXPECT_EQ(Journal.Lignes,
            (std::vector<std::string>{"Deconnecte traite", "Deconnecte erreur traite"}));
}

TEST_F(MachineAEtatsClientVesk, TheServerIsCheckedWhenItsInterlocutorIsReady) {
  // An update is offered for results 0, 1, 3 and 4. If it starts, as for 1, the connection is cut
  // without a report; if not, 0 and 4 go on as compatible and 3 is refused. Result 6 is refused
  // with no update offered, even though MajLancee is true.
  const struct {
    uint8_t Resultat;
    bool MajLancee;
    std::vector<std::string> Attendu;
  } cas[] = {
      {0, false, {"evaluer 2026.512.6.9", "maj 0", "compatible"}},
      {1, true, {"evaluer 2026.512.6.9", "maj 1", "coupure"}},
      {3, false, {"evaluer 2026.512.6.9", "maj 3", "incompatible 4", "coupure"}},
      {4, false, {"evaluer 2026.512.6.9", "maj 4", "compatible"}},
      {6, true, {"evaluer 2026.512.6.9", "incompatible 4", "coupure"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(int(c.Resultat));
    Creer();
    Joindre(0x0A);
    Machine->Resultat = c.Resultat;
    Machine->Detail = 4;
    Machine->MajLancee = c.MajLancee;
    Demarrer();
    // The event queues the ready state, and the step below enters it; the whole check of the
    // server happens during that arrival.
    Evenements()->SurConnexion(IPtr<IInterlocuteur>(Principal.get()));
    Machine->ExecuterEtape();
    std::vector<std::string> attendu = {"InterlocuteurPret arrive"};
    attendu.insert(attendu.end(), c.Attendu.begin(), c.Attendu.end());
    const bool compatible = c.Attendu.back() == "compatible";
    // The first line is skipped: it is "Deconnecte quitte", written when the step leaves the
    // previous state.
    EXPECT_EQ(std::vector(Journal.Lignes.begin() + 1, Journal.Lignes.end()), attendu);
    // A refused server leaves the queue empty because the module double raises no event when it is
    // cut.
    EXPECT_EQ(Noms(Machine->File()), compatible ? "TEtatConnecte" : "");
    // Joindre gives the server the same identity in each case, so the old route is removed before
    // the next one is inserted.
    App->GetTableRoutage().Retirer(Principal->GetIdentifiant());
    Principal->Fermer();
    Journal.Lignes.clear();
  }
}

TEST_F(MachineAEtatsClientVesk, AServerMissingOrBehindTheAdministrationPortIsDropped) {
  Demarrer();
  // Called directly, without a state change, with no main server joined yet.
  EXPECT_FALSE(Machine->TraiterInterlocuteurPret());
  Joindre(0x208);
  EXPECT_FALSE(Machine->TraiterInterlocuteurPret());
  // The report goes nowhere without a notifier; the connection is dropped all the same.
  EXPECT_EQ(Journal.Lignes, (std::vector<std::string>{"coupure", "coupure"}));
  AvecNotifieur = true;
  Creer();
  Demarrer();
  // Creer() replaced the machine but not App, so the server joined above with 0x208 is still
  // reachable and this time the refusal is reported, with no address and port 0.
  EXPECT_FALSE(Machine->TraiterInterlocuteurPret());
  EXPECT_EQ(Journal.Lignes,
            (std::vector<std::string>{
                "reseau 0 :0 Connexion impossible sur le port d'administration à distance. | ",
                "coupure"}));
}

TEST_F(MachineAEtatsClientVesk, DisconnectionReasonsAreReportedWithTheServersAddress) {
  AvecNotifieur = true;
  Creer();
  Joindre(0x0A);
  Demarrer();
  // No step follows, so the notices below reach the machine through the subscription made by this
  // event and not through a state's arrival.
  Evenements()->SurConnexion(IPtr<IInterlocuteur>(Principal.get()));
  Journal.Lignes.clear();
  const auto notif = Principal->GetGestionnaireInvocateursMultiples()
                         .GetInvocateur<INotifCSDeconnexion>()
                         ->GetInvocateurDe<INotifCSDeconnexion>();
  // The notices then switch reconnection: a server stop leaves it on, a disconnection by the
  // administrator turns it off, one before a restart turns it on again, and a forbidden address
  // turns it off.
  Infos->SetReconnexionAutomatique(true);
  notif->SurDeconnexionImminente(MDA_ArretFonctionServeur);
  EXPECT_TRUE(Infos->ReconnexionActive());
  notif->SurDeconnexionImminente(MDA_DeconnexionParAdministrateur);
  EXPECT_FALSE(Infos->ReconnexionActive());
  notif->SurDeconnexionImminente(MDA_DeconnexionParAdministrateurAvantRedemarrage);
  EXPECT_TRUE(Infos->ReconnexionActive());
  notif->SurDeconnexionImminente(MDA_AdresseIpInterditeACeTypeDeClient);
  EXPECT_FALSE(Infos->ReconnexionActive());
  notif->SurNotificationBlacklistage(MDA_AdresseIpBlacklistee, 59000);
  // The suspension ends 59000 ms after the present tick. The equality is exact because the clock
  // does not move between the two lines.
  EXPECT_EQ(Machine->FinSuspension(), FHorloge.Tick() + 59000);
  // Without a reason nothing is reported: the expected list ends with the suspension message.
  notif->SurDeconnexionImminente(MDA_Aucun);
  const std::string serveur = "reseau 0 serveur:49500 ";
  EXPECT_EQ(Journal.Lignes,
            (std::vector<std::string>{
                serveur + "Votre connexion a été interrompue par l'administrateur système | ",
                serveur + "Votre connexion a été interrompue par l'administrateur système | ",
                serveur + "Votre connexion a été interrompue par l'administrateur système avant "
                          "remise en service. | ",
                serveur + "Vous n'êtes pas autorisé à lancer " +
                    EnUtf8(Application({})->GetLibelleApplication()) +
                    " depuis cette machine. | ",
                "coupure",
                serveur + "Vous avez dépassé le nombre de mauvaises identifications autorisées. "
                          "Votre accès à la base est momentanément suspendu.\r\nVeuillez "
                          "patienter avant de vous reconnecter. | Accès à la base suspendu !"}));
  // The server gone, its notices no longer reach the machine.
  Evenements()->SurDeconnexion(IPtr<IInterlocuteur>(Principal.get()));
  Journal.Lignes.clear();
  notif->SurDeconnexionImminente(MDA_ArretFonctionServeur);
  EXPECT_TRUE(Journal.Lignes.empty());
}

TEST_F(MachineAEtatsClientVesk, AFailedArrivalInTheConnectedStateIsJournalledThenDisconnects) {
  // The dictionary is shared by the whole program and this double refers to the fixture's journal,
  // so the extension must be removed before the test ends.
  TSingletonDictionnaireExtensions::AjouterExtension(
      IJournalException::IID,
      IPtr<IInterface>(
          CreerReference<IJournalException, TJournalExceptionVeskEssai>(Journal).get()));
  Demarrer();
  Journal.Pannes = {"Connecte arrive"};
  Machine->Aller<TEtatConnecte>();
  Machine->ExecuterEtape();
  TSingletonDictionnaireExtensions::SupprimerExtension(IJournalException::IID);
  // Order matters here: the state's error handler runs first, the exception is journalled under
  // "TEtatConnecte.SurArrive", and only then is the connection cut.
  EXPECT_EQ(Journal.Lignes,
            (std::vector<std::string>{"Deconnecte quitte", "Connecte arrive",
                                      "Connecte erreur arrive panne",
                                      "exception TEtatConnecte.SurArrive panne", "coupure"}));
}

TEST_F(MachineAEtatsClientVesk, InterlocutorEventsQueueTheirStates) {
  Joindre(0x1000);
  Demarrer();
  Evenements()->SurConnexion(IPtr<IInterlocuteur>(Principal.get()));
  EXPECT_EQ(Noms(Machine->File()), "") << "not the server's services";
  // The connection event was ignored for this server, but its disconnection event still queues a
  // state.
  Evenements()->SurDeconnexion(IPtr<IInterlocuteur>(Principal.get()));
  EXPECT_EQ(Noms(Machine->File()), "TEtatADeconnecter");
  Machine->ExecuterEtape();
  EXPECT_EQ(Journal.Lignes, (std::vector<std::string>{"Deconnecte quitte", "ADeconnecter arrive",
                                                      "coupure"}));
  // An inactive module: the disconnection is only a state.
  Module->Actif = false;
  // The active module was told to cut by the step above. With an inactive one there is nothing to
  // cut, so no "coupure" is written and the machine goes straight to the state of disconnection in
  // progress.
  Machine->DemanderDeconnexion();
  EXPECT_EQ(Noms(Machine->File()), "TEtatEnCoursDeDeconnexion");
  Machine->ExecuterEtape();
  // A useless reconnection ends the disconnection.
  Evenements()->SurErreur(IPtr<IInterlocuteur>(Principal.get()), u"refus",
                          TypeGenresErreurInterlocuteur{
                              TypeGenreErreurInterlocuteur::gei_ReconnexionInutile});
  EXPECT_EQ(Noms(Machine->File()), "TEtatDeconnecte");
  Machine->ExecuterEtape();
  Journal.Lignes.clear();
  Machine->DemanderConnexion();
  EXPECT_EQ(Journal.Lignes, std::vector<std::string>{"connexion 10.0.0.1:49500"});
  // The mark is -1 before any connection and takes the 7 held in Infos once one is requested.
  EXPECT_EQ(Machine->MarqueConnexion(), 7);
  Evenements()->SurDesactivationConnecteur();
  EXPECT_EQ(Noms(Machine->File()), "TEtatEnCoursDeDeconnexion");
}

TEST_F(MachineAEtatsClientVesk, GuardedActionsFollowTheCurrentStatesPermissions) {
  Demarrer();
  // A request that the current state does not permit is dropped without an exception, a journal
  // line or a queued state.
  Machine->DemanderDeconnexion();
  Machine->DemanderFinDeconnexion();
  EXPECT_TRUE(Journal.Lignes.empty()) << "disconnected: only the connection is allowed";
  Machine->Aller<TEtatLogue>();
  Machine->ExecuterEtape();
  Journal.Lignes.clear();
  // The logged state permits neither request, so a login in progress is not disturbed by them; the
  // empty queue shows that they are not kept for later either.
  Machine->DemanderConnexion();
  Machine->DemanderDeconnexion();
  EXPECT_TRUE(Journal.Lignes.empty());
  EXPECT_TRUE(Machine->File().empty());
}

}  // namespace
