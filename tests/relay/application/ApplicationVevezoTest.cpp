/*
 * Runs whole lives of the relay application inside the test process and checks the traces they
 * leave: extensions registered and removed, exit code, standard error and operations journal. The
 * fixture watches the extension registry and resets shared state around each life. Its Vie method
 * writes the listening settings, builds an application on a memory-fed main loop with the stop
 * signal already queued, and executes it. Nom turns each observed GUID into a readable name, so a
 * life reads as a list of "+" and "-" rows. A last test, apart from the fixture, checks how the
 * journals folder is derived.
 */
#include "relay/application/ApplicationVevezo.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "CommunProduits/Application/BouclePrincipaleSansFenetre.h"
#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Execution/ServiceTachesPlanifiees.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "CommunProduits/Plateforme/CodesSortie.h"
#include "CommunProduits/Plateforme/DossiersSysteme.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/ServicesServeur/AdminServeurJournalEvenement.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"
#include "relay/administration/GestionAdministrationADistance.h"
#include "relay/application/GestionRapportErreurService.h"
#include "relay/application/ModesVevezo.h"
#include "relay/application/PolitiqueRapportErreur.h"
#include "relay/connexions/ConnecteurServeurPrincipal.h"
#include "relay/connexions/GestionDeconnexions.h"
#include "relay/connexions/NotifieursMessagesServeur.h"
#include "relay/journaux/JournalException.h"
#include "relay/journaux/JournalGestionDeconnexions.h"
#include "relay/lien/GestionReponseLogin.h"
#include "relay/lien/InfosPublicationEnCours.h"
#include "relay/lien/ManagerGestionnairesLoginClient.h"
#include "relay/lien/ParametresConnexionServiceNTClient.h"
#include "relay/service/AdminActivationCommunication.h"
#include "relay/service/StockageConnexionServeurPourMaj.h"
#include "relay/service/StockageParametresConnexionServeur.h"
#include "relay/utilisateurs/GestionBaseUtilisateurs.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "tests/Support/ArgumentsEssai.h"
#include "tests/Support/NomsExtensionsCommunes.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/RacineTests.h"
#include "tests/relay/application/ParametresEcouteEssai.h"

namespace {

using Lignes = std::vector<std::string>;

// Looks in the shared test names first, then in the table below, and falls back on the GUID's own
// text, so an extension listed in neither still shows up in a failed comparison.
std::string Nom(const TGUID& AGuid) {
  if (const char* nom = NomExtensionCommune(AGuid)) return nom;
  const std::pair<TGUID, const char*> noms[] = {
      {IJournalException::IID, "JournalException"},
      {IPileGestionMessageSimple::IID, "PileGestionMessageSimple"},
      {IGestionAdministrationADistance::IID, "GestionAdministrationADistance"},
      {IParametresServicesNT::IID, "ParametresServicesNT"},
      {ISessionsClientsHttp::IID, "SessionsClientsHttp"},
      {IStockagePolitiqueRapportErreur::IID, "PolitiqueRapportErreur"},
      {IStockageParametresConnexionServeur::IID, "StockageParametresConnexionServeur"},
      {IStockageConnexionServeurPourMaj::IID, "StockageConnexionServeurPourMaj"},
      {IGestionRapportErreur::IID, "GestionRapportErreur"},
      {IGestionTraitementDiffere::IID, "TraitementDiffere"},
      {IJournalGestionDeconnexions::IID, "JournalGestionDeconnexions"},
      {INotifieurMessagesServeur::IID, "NotifieurMessagesServeur"},
      {IGestionMessagesEvenementsReseau::IID, "MessagesEvenementsReseau"},
      {IGestionDeconnexions::IID, "GestionDeconnexions"},
      {IGestionClient::IID, "GestionClient"},
      {IGestionSessionsUtilisateurs::IID, "SessionsUtilisateurs"},
      {IClientSvcMaj::IID, "ClientSvcMaj"},
      {IClientSvcMajSecondaire::IID, "ClientSvcMajSecondaire"},
      {IManagerGestionnairesLoginClient::IID, "ManagerGestionnairesLoginClient"},
      {IParametresConnexionServiceNTClient::IID, "ParametresConnexionServiceNTClient"},
      {IMachineAEtatsVevezo::IID, "MachineAEtatsVevezo"},
      {IGestionReponseLogin::IID, "GestionReponseLogin"},
      {IGestionBaseUtilisateurs::IID, "GestionBaseUtilisateurs"},
      {IGestionNetBaseUtilisateurs::IID, "GestionNetBaseUtilisateurs"},
      {IInfosPublicationEnCours::IID, "InfosPublicationEnCours"},
      {IAdminActivationCommunication::IID, "AdminActivationCommunication"},
      {IBlackListageServeurTCP::IID, "BlackListageServeurTCP"},
      {ITraceurEvenementsTcp::IID, "TraceurEvenementsTcp"},
  };
  for (const auto& [guid, nom] : noms)
    if (guid == AGuid) return nom;
  return EnUtf8(AGuid.Texte());
}

// Builds a new object at each call, with the same values. Vie relies on that: the settings file is
// placed and versioned from one object, while the application runs with another.
IPtr<IInformationApplication> Information() {
  return CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
      TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo, false,
      TypePaysDistribution::FRANCE, uint8_t{0});
}

// A relay in the foreground on a loop of memory sources, which a simulated signal stops. The
// clock blocks: the journals' writers and the HTTP sessions' watcher sleep on it.
class ApplicationVevezoTest : public TAvecArguments {
 protected:
  ApplicationVevezoTest() {
    Arguments({CheminExecutable()});
    // Starts from 0, so that a nonzero code read by a test comes from the life it ran.
    DefinirCodeSortieProcessus(0);
    ModuleInterfacesServeurPrincipal.Initialiser();
    TApplicationVesk::DefinirObservateurExtensions([this](bool AAjout, const TGUID& AGuid) {
      FJournal.push_back((AAjout ? "+" : "-") + Nom(AGuid));
    });
  }
  ~ApplicationVevezoTest() override {
    // The observer captures this fixture: left in place, it would append to a destroyed FJournal
    // as soon as a later test registered an extension.
    TApplicationVesk::DefinirObservateurExtensions(nullptr);
    DefinirCodeSortieProcessus(0);
    LibererRegistre();
    TSingletonTachesPlanifiees::Finaliser();
    TServicesApplication::Reinitialiser();
  }

  // One life stopped by ASignal; what it wrote on standard error.
  std::string Vie(int ASignal, bool ADistant = false) {
    // Repeated here although the destructor does it too, because one test runs three lives in the
    // same fixture and each has to start without the previous one's tasks and services.
    TSingletonTachesPlanifiees::Finaliser();
    TServicesApplication::Reinitialiser();
    // The capture is opened before the inner block and read after it, so the returned text also
    // holds anything written while the application and its context are being destroyed.
    testing::internal::CaptureStderr();
    {
      const auto contexte = CreerReference<IContexteExecution, TContexteExecution>(
          uint8_t{0}, u"Essai" + String(ADistant ? u"Distant" : u""));
      // Free ports in the relay's listening node.
      EcrireParametresEcouteEssai(
          EnUtf8(
              CreerReference<TDossierSpecial>(Information(), contexte)->GetDossierApplication()) +
              std::filesystem::path(EnUtf8(CheminExecutable())).stem().string() + ".xcfg",
          Information()->GetVersionApplication(), FPorts[0], FPorts[1]);
      TApplicationVevezoQov application(Information(), contexte);
      auto sources = std::make_unique<TSourcesBouclePrincipaleMemoire>(FHorloge);
      // Queued before the loop receives its sources, the signal is already waiting when the relay
      // starts, so Execute can return without a second thread to stop it. The sources are moved
      // away just after, so this is the last place to prepare them.
      sources->SimulerSignal(ASignal);
      application.DefinirBouclePrincipale(
          std::make_unique<TBouclePrincipaleSansFenetre>(std::move(sources)));
      // The probe ignores the path it is given and answers ADistant, which keeps the result
      // independent of the file system the tests run from.
      application.DefinirSondeSystemeFichiersDistant([ADistant](StringView) { return ADistant; });
      // Wraps the real factory only to keep a second reference to the journal it makes, which lets
      // a test read the entries once Vie has destroyed the application.
      application.DefinirFabriqueAdminJournalEvenement(
          [this](const IPtr<IDossierSpecial>& ADossierSpecial) {
            FJournalOperations = FabriqueAdminServeurJournalEvenement()(ADossierSpecial);
            return FJournalOperations;
          });
      application.Execute();
    }
    return testing::internal::GetCapturedStderr();
  }

  // Declared before FSubstitution, which refers to it, and therefore destroyed after it. As
  // members, both exist before the constructor's body runs and outlast the destructor's, so the
  // manual clock also covers the setup and the final clean-up.
  THorlogeManuelle FHorloge{5000000, 13349793600000, TypeSommeilHorlogeManuelle::Bloquant};
  TSubstitutionHorloge FSubstitution{FHorloge};
  // Rows accumulate from one life to the next; Vie does not clear them.
  Lignes FJournal;
  IPtr<IAdminJournalEvenement> FJournalOperations;
  // Chosen once per fixture, so successive lives write the same two ports.
  const std::vector<uint16_t> FPorts = PortsLibresEssai(2);  // TCP, UDP
};

TEST_F(ApplicationVevezoTest, RegistersItsRowsInOrderAndRemovesThemInTheStopStep) {
  EXPECT_EQ(Vie(SIGTERM), "");
  // The whole list is compared, so a missing, extra or moved row fails. In the expected removals,
  // ClientSvcMajSecondaire and GestionNetBaseUtilisateurs have no "-" row of their own, and
  // Contexte goes just before Journal although it was added second.
  EXPECT_EQ(
      FJournal,
      (Lignes{"+Information", "+Contexte", "+Surcharge", "+Icu", "+Evenements", "+DossierSpecial",
              "+Persistance", "+Attente", "+Interlocuteurs", "+JournalOperations", "+Journal",
              "+JournalException", "+PileGestionMessageSimple", "+ParametresServicesNT",
              "+StockageParametresConnexionServeur", "+StockageConnexionServeurPourMaj",
              "+SessionsClientsHttp", "+ClientSvcMaj", "+ClientSvcMajSecondaire",
              "+NotifieurMessagesServeur", "+MessagesEvenementsReseau", "+PolitiqueRapportErreur",
              "+GestionRapportErreur", "+TraitementDiffere", "+JournalGestionDeconnexions",
              "+GestionDeconnexions", "+GestionBaseUtilisateurs", "+GestionNetBaseUtilisateurs",
              "+InfosPublicationEnCours", "+GestionClient", "+SessionsUtilisateurs",
              "+AdminActivationCommunication", "+ManagerGestionnairesLoginClient",
              "+ParametresConnexionServiceNTClient", "+BlackListageServeurTCP",
              "+GestionAdministrationADistance", "+TraceurEvenementsTcp", "+MachineAEtatsVevezo",
              "+GestionReponseLogin", "-GestionReponseLogin",
              // The sessions end first, then every row goes in reverse order.
              "-SessionsUtilisateurs", "-MachineAEtatsVevezo", "-TraceurEvenementsTcp",
              "-GestionAdministrationADistance", "-BlackListageServeurTCP",
              "-ParametresConnexionServiceNTClient", "-ManagerGestionnairesLoginClient",
              "-AdminActivationCommunication", "-GestionClient", "-InfosPublicationEnCours",
              "-GestionBaseUtilisateurs", "-GestionDeconnexions", "-JournalGestionDeconnexions",
              "-TraitementDiffere", "-GestionRapportErreur", "-PolitiqueRapportErreur",
              "-MessagesEvenementsReseau", "-NotifieurMessagesServeur", "-ClientSvcMaj",
              "-SessionsClientsHttp", "-StockageConnexionServeurPourMaj",
              "-StockageParametresConnexionServeur", "-ParametresServicesNT",
              "-PileGestionMessageSimple", "-JournalException", "-Contexte", "-Journal",
              "-JournalOperations", "-Interlocuteurs", "-Attente", "-Persistance",
              "-DossierSpecial", "-Evenements", "-Icu", "-Surcharge", "-Information"}));
  EXPECT_EQ(CodeSortieProcessus(), 0);
  const std::string journal = EnUtf8(FJournalOperations->GetJournalTexte({u"APPLICATION"}, 0));
  const size_t lancement = journal.find("<STATUT>0</STATUT><MESSAGE>Lancement du relais</MESSAGE>");
  const size_t arret = journal.find("<STATUT>0</STATUT><MESSAGE>Arrêt du relais</MESSAGE>");
  // Both searches are checked against npos before the order: npos is the largest size_t, so a
  // missing stop entry would otherwise pass as coming after the start.
  EXPECT_TRUE(lancement != std::string::npos && arret != std::string::npos && lancement < arret)
      << journal;
  // The stop was asked before the run step: putting the relay in service failed, was journalled,
  // and the relay went on to its stop steps.
  const std::string service = EnUtf8(FJournalOperations->GetJournalTexte({u"HIST"}, 0));
  // The text is matched only up to the opening parenthesis, leaving the reason that follows free
  // to vary. The entry has status 2, yet the exit code checked above stays 0.
  EXPECT_NE(service.find("<STATUT>2</STATUT><MESSAGE>Échec de la mise en service du Vevezo ("),
            std::string::npos)
      << service;
}

TEST_F(ApplicationVevezoTest, EachStopSignalEndsTheForegroundRelay) {
  for (int signal : {SIGINT, SIGHUP, SIGTERM}) {
    // Without this, a life that registered nothing would still find the previous life's
    // "-Information" at the back. Only that last row is checked here; the full order belongs to
    // the test above.
    FJournal.clear();
    EXPECT_EQ(Vie(signal), "") << signal;
    EXPECT_EQ(FJournal.back(), "-Information") << signal;
    EXPECT_EQ(CodeSortieProcessus(), 0) << signal;
  }
}

TEST_F(ApplicationVevezoTest, ARemoteProgramFolderFailsTheRunStep) {
  // Passing true makes the probe report a remote folder. Unlike the failed start of service above,
  // this refusal reaches standard error and sets the exit code to 2.
  EXPECT_NE(Vie(SIGTERM, true).find("Exécution à distance interdite!"), std::string::npos);
  EXPECT_EQ(CodeSortieProcessus(), 2);
}

TEST(DossierJournauxVevezo, TheApplicationFolderBelowTheMachineJournalsFolder) {
  // Only GetDossierApplication returns a path; the other lookups give an empty string, so a result
  // built from one of them would not match.
  class TDossierSpecialFixe final : public TImplemente<TObjetInterfacable, IDossierSpecial> {
   public:
    TDossierSpecialFixe() : TImplemente(true) {}
    String CheminDossier(TypeBaseDossierSpecial, TypeNiveauDossierSpecial, uint8_t,
                         StringView) override {
      return {};
    }
    String CheminDossierNomme(StringView, TypeBaseDossierSpecial, TypeNiveauDossierSpecial, uint8_t,
                              StringView) override {
      return {};
    }
    String CheminDossierContexte(IContexteExecution&) override { return {}; }
    String GetDossierApplication() override {
      return DossierDonneesMachine() + u"/Morvane/QOV/VEVEZO/FR/Serveurs/abc/";
    }
    bool SetDossierApplication(StringView) override { return true; }
  };
  TDossierSpecialFixe dossier;
  // The machine data root is replaced by the machine journals root, the part below it down to
  // Serveurs/abc/ is kept, and Journaux/ is added at the end.
  EXPECT_EQ(DossierJournauxVevezo(dossier),
            DossierJournauxMachine() + u"/Morvane/QOV/VEVEZO/FR/Serveurs/abc/Journaux/");
}

}  // namespace
