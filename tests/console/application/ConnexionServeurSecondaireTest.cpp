#include "console/application/GestionASConnexionServeurSecondaire.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Application/GestionTraitementDiffere.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Serialisation/InfosGlobales.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/Support/Affichage/Console/SaisieLoginMotDePasseEssai.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"
#include "tests/Support/Support.h"
#include "tests/console/application/ServeurAdministreMuetEssai.h"

namespace {

using TJournalConnexion = std::vector<std::string>;

// The relay's two services of the main-server link: each call written to the journal, the state
// and address answered as set, SeConnecterAuServeur and SetPortTcpServeur raising when asked.
class TServiceConnexionEssai final
    : public TImplemente<TObjetInterfacable, IServiceASConnexionServeurSecondaire,
                         IServiceASConnexionServeurSecondaireAsync> {
 public:
  // Keeps a reference to the journal, not a copy, so the journal has to outlive this object.
  explicit TServiceConnexionEssai(TJournalConnexion& AJournal)
      : TImplemente(true), FJournal(AJournal) {}

  // Leaves no journal entry, so a refresh that reads both the parameters and the state shows as
  // the one line of the state read.
  TypeParametresConnexion GetParametresConnexion() override { return Parametres; }
  TypeInfosEtatConnexionServeur GetInfosEtatConnexionServeur() override {
    FJournal.push_back("lecture état");
    return Etat;
  }
  void InitialiserParametres() override { FJournal.push_back("initialisation"); }
  void SetAdresseIpServeur(const String& AAdresseIp) override {
    FJournal.push_back("adresse " + EnUtf8(AAdresseIp));
  }
  // The refusal is raised before the journal is written, so a refused call leaves no entry.
  void SetPortTcpServeur(uint16_t APortTcp) override {
    if (!Refus.empty()) throw Exception(DepuisUtf8(Refus));
    FJournal.push_back("port " + std::to_string(APortTcp));
  }
  // Login and password are joined in clear text, so one journal string checks both values and
  // their order.
  void SeConnecterAuServeur(const TypeLoginOffusque& ALogin,
                            const TypeMotDePasseOffusque& AMotDePasse) override {
    if (!Refus.empty()) throw Exception(DepuisUtf8(Refus));
    FJournal.push_back("connexion " + EnUtf8(ALogin.GetLoginEnClair()) + "/" +
                       EnUtf8(AMotDePasse.GetMotDePasseEnClair()));
  }
  void SeDeconnecterDuServeur() override { FJournal.push_back("déconnexion"); }

  TypeParametresConnexion Parametres{u"serveur.lycee.fr", 49300};
  TypeInfosEtatConnexionServeur Etat;
  // UTF-8 text of the exception to raise; while it is empty the calls are accepted.
  std::string Refus;

 private:
  TJournalConnexion& FJournal;
};

IPtr<IInformationApplication> InformationRelaisConnexion() {
  return CreerReference<IInformationApplication, TInformationApplication>(
      u"VevezoQov", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
      TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
      kSourceEnvironnementAucune);
}

// A managed server whose login answers as the test says ("login" in the journal), and that
// publishes the relay's services while Publie.
class TServeurConnexionEssai final : public TServeurAdministreMuetEssai<TGestionServeurAdministre> {
 public:
  KZ_CLASSE(TServeurConnexionEssai, TGestionServeurAdministre)
  TServeurConnexionEssai(TJournalConnexion& AJournal, IPtr<IGestionTraitementDiffere> AGestion,
                         IPtr<TServiceConnexionEssai> AService)
      : TServeurAdministreMuetEssai(nullptr, std::move(AGestion), InformationRelaisConnexion(),
                                    false, u"Icone", u"IconeGrande",
                                    TypeGenreApplicationVesk::GAI_Vevezo, nullptr),
        FJournal(AJournal),
        FService(std::move(AService)) {}

  // Follows Publie too: withdrawing the services also makes the server report itself disconnected.
  bool EstConnecte() override { return Publie; }
  uint8_t GetGenre() override { return 3; }
  // Journalled whatever the answer, so "login" proves an attempt and not a success.
  bool Authentifier() override {
    FJournal.push_back("login");
    return LoginAccepte;
  }
  // The result is cleared first, so an unknown GUID, or any GUID while Publie is false, gives null
  // and false. Both interfaces are answered by the same object.
  bool TryGetService(const TGUID& AGuid, IPtr<IInterface>& AService) override {
    AService = nullptr;
    if (Publie && (AGuid == IServiceASConnexionServeurSecondaire::IID ||
                   AGuid == IServiceASConnexionServeurSecondaireAsync::IID))
      AService = IPtr<IInterface>(FService->CommeInterface());
    return AService != nullptr;
  }

  // Writes the base class's flag directly, so a test can switch between a local and a distant
  // relay on the same entity.
  void SetLocal(bool ALocal) { FEstLocal = ALocal; }

  bool Publie = true;
  bool LoginAccepte = true;

 protected:
  std::array<bool, 3> GetIndicateursPublication() override { return {true, true, true}; }

 private:
  TJournalConnexion& FJournal;
  // Shared with the fixture, so a state or refusal set by a test is seen at the very next call.
  IPtr<TServiceConnexionEssai> FService;
};

// The main loop's services apart from the idle ones, from before the queue registers: the
// refreshes forced, never the refresh service's own pass.
struct TBouclePrincipaleSeuleEssai {
  TBouclePrincipaleSeuleEssai() { TServicesApplication::SetBouclePrincipaleActive(true); }
  // Being a base of the fixture, this runs after the fixture's members are destroyed, so the
  // services are reset only once its queue and server references are gone.
  ~TBouclePrincipaleSeuleEssai() { TServicesApplication::Reinitialiser(); }
};

// Order matters here: the bases are built before the members, so the main loop is marked active
// before the queue exists, and each member below uses only those declared above it.
class ConnexionServeurSecondaire : public TEtapesModalesEssai,
                                   public THorlogeBoucleEssai,
                                   private TBouclePrincipaleSeuleEssai {
 protected:
  ConnexionServeurSecondaire() { FServeur->SetActualisationActive(true); }
  // Gives up the server while the queue still runs, then stops the queue; left to the members' own
  // destruction, nothing would call Arreter.
  ~ConnexionServeurSecondaire() override {
    FServeur = nullptr;
    FGestion->Arreter();
  }

  // The dialog answered from a modal step, once shown and focused.
  void RepondreDialogue(const char* ALogin, const char* AMotDePasse, bool AValider) {
    // The two empty steps only let turns of the modal loop go by; the third one answers.
    Plus([] {});
    Plus([] {});
    Plus([this, ALogin, AMotDePasse, AValider] {
      // A failed ASSERT leaves only this step, so "dialogue" is journalled just when a dialog was
      // really answered, whether validated or cancelled. The raw pointers are captured as they
      // are: pass string literals.
      ASSERT_TRUE(RepondreSaisieLogin(QString::fromUtf8(ALogin), QString::fromUtf8(AMotDePasse),
                                      AValider, &FOfferte));
      FJournal.push_back("dialogue");
    });
  }
  // The main loop's queue served once after AMs of the clock.
  void Servir(int64_t AMs) {
    // The clock moves first, so work falling due within AMs is served by this very call; with 0,
    // only what is already due runs.
    Attendre(AMs);
    TServicesApplication::Invoquer(dsiBouclePrincApp);
  }

  // Declared before the service and the server, which hold references to it, and therefore
  // destroyed after them.
  TJournalConnexion FJournal;
  TEnregistrementMessagesEssai FMessages;
  IPtr<IGestionTraitementDiffere> FGestion{
      CreerReference<IGestionTraitementDiffere, TGestionTraitementDiffere>([] { return false; })};
  IPtr<TServiceConnexionEssai> FService{CreerReference<TServiceConnexionEssai>(FJournal)};
  IPtr<TServeurConnexionEssai> FServeur{
      CreerEntiteAdministrable<TServeurConnexionEssai>(FJournal, FGestion, FService)};
  TGestionASConnexionServeurSecondaire& FGestionConnexion{
      TGestionASConnexionServeurSecondaire::Attacher(*FServeur)};
  TypeSaisieLoginOfferte FOfferte;
};

TEST_F(ConnexionServeurSecondaire, RefreshCopiesTheRelaysLinkAndItsStateFollowsTheCopy) {
  EXPECT_EQ(FServeur->GetObjet<TGestionASConnexionServeurSecondaire>(), &FGestionConnexion);
  EXPECT_FALSE(FGestionConnexion.GetInfosValides());
  // Before the first refresh the state is 1, the same value as for a link that is neither
  // connected nor reconnecting.
  EXPECT_EQ(FGestionConnexion.EtatConnexion(), 1);

  struct TCas {
    bool Connecte;
    bool ReconnexionAutomatique;
    uint8_t Etat;
  };
  // Automatic reconnection outweighs the connected flag: connected alone gives 3, but reconnection
  // gives 2 with or without it.
  for (const TCas& c :
       {TCas{false, false, 1}, TCas{true, false, 3}, TCas{false, true, 2}, TCas{true, true, 2}}) {
    SCOPED_TRACE(std::to_string(c.Etat));
    FService->Etat.Connecte = c.Connecte;
    FService->Etat.ReconnexionAutomatique = c.ReconnexionAutomatique;
    FGestionConnexion.Actualiser();
    EXPECT_TRUE(FGestionConnexion.GetInfosValides());
    EXPECT_EQ(FGestionConnexion.EtatConnexion(), c.Etat);
  }
  EXPECT_EQ(FGestionConnexion.GetAdresseIp(), u"serveur.lycee.fr");
  EXPECT_EQ(FGestionConnexion.GetPortTcp(), 49300);

  // Without the service the copies stay.
  FServeur->Publie = false;
  // Differs from the copies on purpose: a refresh that still reached the service would bring
  // "autre" into the address checked below.
  FService->Parametres = {u"autre", 1};
  FJournal.clear();
  FGestionConnexion.Actualiser();
  EXPECT_TRUE(FJournal.empty());
  EXPECT_EQ(FGestionConnexion.GetAdresseIp(), u"serveur.lycee.fr");
  // Still the 2 of the loop's last case, where both flags were set.
  EXPECT_EQ(FGestionConnexion.EtatConnexion(), 2);
}

TEST_F(ConnexionServeurSecondaire, AddressAndPortGoToTheRelayAndItsRefusalIsShownNotRaised) {
  FGestionConnexion.SetAdresseIp(u"10.1.2.3");
  FGestionConnexion.SetPortTcp(49400);
  // Set after two accepted calls, so only 49500 is refused: it is missing from the journal and
  // gives the one message, its title and text separated by a bar.
  FService->Refus = "Droits insuffisants";
  FGestionConnexion.SetPortTcp(49500);
  EXPECT_EQ(FJournal, (TJournalConnexion{"adresse 10.1.2.3", "port 49400"}));
  EXPECT_EQ(FMessages.Messages(),
            (std::vector<std::string>{"Serveur principal|Droits insuffisants"}));

  FServeur->Publie = false;
  // A missing service is not treated like a refusal: the setter lets the exception through, and
  // its text carries the GUID of the synchronous interface.
  EXPECT_RAISES_MESSAGE(
      FGestionConnexion.SetPortTcp(1), EProxyNonRecense_GraveNePasIgnorer,
      u"Service non recensé " + IServiceASConnexionServeurSecondaire::IID.Texte());
}

TEST_F(ConnexionServeurSecondaire, ConnectingLogsInFirstThenSendsTheTypedLoginAndFollowsTheState) {
  RepondreDialogue("superviseur", "MotDePasse1", true);
  // No refresh has been made, so the state is still 1 and the switch takes the connecting side.
  // The dialog steps were queued beforehand because the call opens the modal dialog itself.
  FGestionConnexion.ConnecterOuDeconnecter();
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(FJournal,
            (TJournalConnexion{"login", "dialogue", "connexion superviseur/MotDePasse1"}));
  // Nothing had been typed before, so the first dialog offers an empty login.
  EXPECT_EQ(FOfferte.Login, u"");
  EXPECT_EQ(FGestionConnexion.GetLoginServeurPrincipal().GetLoginEnClair(), u"superviseur");
  // Kept for the session's completion.
  String login;
  String motDePasse;
  // The credentials typed for the main server are also handed to the managed server, which gives
  // them back here.
  EXPECT_TRUE(FServeur->ExtraireCredits(login, motDePasse));
  EXPECT_EQ(login, u"superviseur");
  EXPECT_EQ(motDePasse, u"MotDePasse1");

  // The state read at once, then every 400 ms while 4 s run.
  FJournal.clear();
  Servir(0);
  for (int i = 0; i < 12; ++i) Servir(400);
  // Thirteen servings give eleven reads: one at 0 ms and ten from 400 to 4000 ms. The turns at
  // 4400 and 4800 ms find nothing left to do.
  EXPECT_EQ(FJournal, TJournalConnexion(11, "lecture état"));

  // The login offered again.
  FService->Etat = {};
  FGestionConnexion.Actualiser();
  // Cancelling is enough, since the check bears on the login the dialog offers when it opens.
  RepondreDialogue("superviseur", "MotDePasse2", false);
  FGestionConnexion.Connecter();
  EXPECT_EQ(FOfferte.Login, u"superviseur");
}

// Nobody can log in to a relay that never loaded a user base: on this machine it is connected
// without the login; at a distance, or once its base is loaded, the login comes first.
TEST_F(ConnexionServeurSecondaire, ALocalRelayWithoutUserBaseIsConnectedWithoutTheLogin) {
  FServeur->SetLocal(true);
  // The user base's state is known only from a refresh; this call accounts for the "lecture état"
  // that heads the journal.
  FGestionConnexion.Actualiser();
  RepondreDialogue("superviseur", "MotDePasse1", true);
  FGestionConnexion.Connecter();
  EXPECT_EQ(FJournal,
            (TJournalConnexion{"lecture état", "dialogue", "connexion superviseur/MotDePasse1"}));

  FJournal.clear();
  FService->Etat.BaseChargee = true;
  FGestionConnexion.Actualiser();
  // Refusing the login ends the attempt before any dialog, so no modal step has to be prepared.
  FServeur->LoginAccepte = false;
  FGestionConnexion.Connecter();
  EXPECT_EQ(FJournal, (TJournalConnexion{"lecture état", "login"}));
  EXPECT_TRUE(EtapesFinies());
}

TEST_F(ConnexionServeurSecondaire, CancelledOrRefusedLoginSendsNothingAndForcesNoRefresh) {
  RepondreDialogue("superviseur", "MotDePasse1", false);
  FGestionConnexion.Connecter();
  // First half: login accepted, dialog cancelled. Second half: login refused, so the dialog never
  // opens and "dialogue" appears only once.
  FServeur->LoginAccepte = false;
  FGestionConnexion.Connecter();
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(FJournal, (TJournalConnexion{"login", "dialogue", "login"}));
  EXPECT_FALSE(FGestion->GetTraitementsEnAttente());
  String login;
  String motDePasse;
  // A cancelled dialog must not leave its typed credentials behind for a later session.
  EXPECT_FALSE(FServeur->ExtraireCredits(login, motDePasse));
  EXPECT_TRUE(FMessages.Messages().empty());
}

TEST_F(ConnexionServeurSecondaire, RelaysRefusalOfTheConnectionIsShown) {
  FService->Refus = "Connexion impossible";
  RepondreDialogue("superviseur", "MotDePasse1", true);
  FGestionConnexion.Connecter();
  EXPECT_EQ(FMessages.Messages(),
            (std::vector<std::string>{"Serveur principal|Connexion impossible"}));
  // The follow-up reads are queued only after an accepted connection.
  EXPECT_FALSE(FGestion->GetTraitementsEnAttente());
}

TEST_F(ConnexionServeurSecondaire, SwitchDisconnectsAReconnectingOrConnectedRelayAfterTheLogin) {
  // The two rounds give states 2 and 3, and both must take the disconnecting side of the switch.
  for (const bool reconnexion : {true, false}) {
    SCOPED_TRACE(reconnexion ? "reconnexion" : "connecté");
    FService->Etat.ReconnexionAutomatique = reconnexion;
    FService->Etat.Connecte = !reconnexion;
    FGestionConnexion.Actualiser();
    // Drops the refresh's own entry so that the comparison holds only what the switch did.
    FJournal.clear();
    FGestionConnexion.ConnecterOuDeconnecter();
    EXPECT_EQ(FJournal, (TJournalConnexion{"login", "déconnexion"}));
    EXPECT_TRUE(FGestion->GetTraitementsEnAttente());
    Servir(0);
    EXPECT_EQ(FJournal.back(), "lecture état");
    // Past the 4 s, the following refresh is the last one.
    Servir(5000);
    // The queue has to be empty before the next round, or its check for pending work would pass on
    // this round's leftovers.
    EXPECT_FALSE(FGestion->GetTraitementsEnAttente());
  }

  // Refused login: nothing sent; the service gone: its error shown.
  FJournal.clear();
  FServeur->LoginAccepte = false;
  FGestionConnexion.Deconnecter();
  FServeur->LoginAccepte = true;
  FServeur->Publie = false;
  FGestionConnexion.Deconnecter();
  // Two attempts, two logins: the first was refused, the second accepted but found no service, so
  // no "déconnexion" follows either.
  EXPECT_EQ(FJournal, (TJournalConnexion{"login", "login"}));
  // Here the missing service is shown instead of raised, and the GUID is that of the asynchronous
  // interface, unlike the port setter's.
  EXPECT_EQ(
      FMessages.Messages(),
      (std::vector<std::string>{"Serveur principal|Service non recensé " +
                                EnUtf8(IServiceASConnexionServeurSecondaireAsync::IID.Texte())}));
}

}  // namespace
