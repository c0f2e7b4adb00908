/*
 * Tests the pair of services through which a relay's connection to its main server is configured,
 * opened, observed and closed. Settings go to a parameter file, connecting reads them back and
 * starts a client module double, and the login and reconnection flag land in a shared
 * FInformations object. The synchronous and asynchronous services share the session accessor, the
 * module and that object, so the effect of one is visible through the other. Changing settings and
 * disconnecting need a right, while connecting and reading the state work without a session.
 */
#include "relay/administration/ServiceASConnexionServeurSecondaire.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "relay/lien/InfosLogin.h"
#include "tests/Support/RacineTests.h"
#include "tests/relay/administration/ModuleClientEssai.h"
#include "tests/relay/administration/SessionAdministrationEssai.h"

namespace {

// Supplies a constant service identifier, so the parameters object needs no real installation.
class TFournisseurIdentEssai final
    : public TImplemente<TObjetInterfacable, IFournisseurIdentService> {
 public:
  TFournisseurIdentEssai() : TImplemente(true) {}
  String GetIdentService() override { return u"{00000000-0000-0000-0000-000000000001}"; }
};

class ServiceASConnexionServeurSecondaire : public TSessionAdministrationEssai {
 protected:
  ServiceASConnexionServeurSecondaire() {
    // Creates the folder and deletes any file left by an earlier run before the persistence is
    // built on that path; otherwise an old address or port could leak into a test.
    std::filesystem::create_directories(FChemin.parent_path());
    std::filesystem::remove(FChemin);
    FParametres =
        CreerReference<IParametresConnexionServiceNTClient, TParametresConnexionServiceNTClient>(
            IPtr<IPersistanceParametresApplicatif>(
                TPersistanceParametresApplicatif::CreateAvecVersion(DepuisUtf8(FChemin.string()),
                                                                    nullptr, u"2026.2.6")),
            49500, CreerReference<IFournisseurIdentService, TFournisseurIdentEssai>());
    TypeCollaborateursConnexionServeurSecondaire collaborateurs;
    collaborateurs.AccesseurSession = FAccesseur;
    // Wraps the existing double in an interface pointer instead of creating another, so
    // FModule->Appels shows what either service did.
    collaborateurs.ModuleClient = IPtr<IGestionClient>(FModule.get());
    collaborateurs.Parametres = FParametres;
    collaborateurs.Informations = FInformations;
    // The closure reads the field at each call, so a test can change the link state after the
    // service is built. It captures the fixture and must not outlive it.
    collaborateurs.LienEtabli = [this] { return FLienEtabli; };
    FService = CreerServiceInvocable<TServiceASConnexionServeurSecondaire>(FListe, collaborateurs);
    FServiceAsync = CreerServiceInvocable<TServiceASConnexionServeurSecondaireAsync>(
        FListe, FAccesseur, IPtr<IGestionClient>(FModule.get()), FInformations);
  }

  const std::filesystem::path FChemin = RacineTests() / "connexion-secondaire" / "VevezoQov.xcfg";
  const IPtr<TModuleClientEssai> FModule = CreerReference<TModuleClientEssai>();
  const IPtr<IInformationsMachineAEtats> FInformations =
      CreerReference<IInformationsMachineAEtats, TInformationsMachineAEtats>(false);
  // These three are filled in the constructor body, not here, because the old file has to be
  // removed first. The constant members are already built by then.
  IPtr<IParametresConnexionServiceNTClient> FParametres;
  IPtr<TServiceASConnexionServeurSecondaire> FService;
  IPtr<TServiceASConnexionServeurSecondaireAsync> FServiceAsync;
  bool FLienEtabli = false;
};

}  // namespace

TEST_F(ServiceASConnexionServeurSecondaire, SettingsNeedTheRightToAdministerTheRelay) {
  // Runs without a session and covers both services, since each one checks the rights itself.
  AttendreRefus({{"SetAdresseIpServeur", [&] { FService->SetAdresseIpServeur(u"10.0.0.5"); }},
                 {"SetPortTcpServeur", [&] { FService->SetPortTcpServeur(49501); }},
                 {"InitialiserParametres", [&] { FService->InitialiserParametres(); }},
                 {"SeDeconnecterDuServeur", [&] { FServiceAsync->SeDeconnecterDuServeur(); }}});
  OuvrirSession(kDroitPeutConfigurerCommunication);
  AttendreRefus({{"SetAdresseIpServeur", [&] { FService->SetAdresseIpServeur(u"10.0.0.5"); }}});
  EXPECT_TRUE(FModule->Appels.empty());

  OuvrirSession(kDroitPeutAdministrerApplicatif);
  // Blanks around the address, including the tab and the newline, are stripped before storing: the
  // value read back is exactly 10.0.0.5.
  FService->SetAdresseIpServeur(u" \t10.0.0.5 \n");
  FService->SetPortTcpServeur(49501);
  // Called after the two setters, it must leave their values in place, as the reads below confirm.
  FService->InitialiserParametres();
  const TypeParametresConnexion parametres = FService->GetParametresConnexion();
  EXPECT_EQ(parametres.AdresseIp, u"10.0.0.5");
  EXPECT_EQ(parametres.PortTcp, 49501);
  FServiceAsync->SeDeconnecterDuServeur();
  // The single entry also shows that changing settings does not touch the running module.
  EXPECT_EQ(FModule->Appels, std::vector<std::string>{"deconnecter"});
}

TEST_F(ServiceASConnexionServeurSecondaire, ConnectingUsesTheStoredAddressUnlessAlreadyActive) {
  OuvrirSession(kDroitPeutAdministrerApplicatif);
  FService->SetAdresseIpServeur(u"10.0.0.5");
  FService->SetPortTcpServeur(49501);
  // The right is needed to store the address and port; the session is closed here to show that
  // connecting works without one.
  FermerSession();
  // Set to true so that the false read at the end proves a real connection attempt switched it
  // off.
  FInformations->SetReconnexionAutomatique(true);

  // With the module already active the request is ignored: no module call and no stored login. The
  // same request is repeated below with the module inactive, so activity is the one difference.
  FModule->Actif = true;
  FService->SeConnecterAuServeur(TypeLoginOffusque::Create(u"admin"),
                                 TypeMotDePasseOffusque::Create(u"secret"));
  EXPECT_TRUE(FModule->Appels.empty());
  EXPECT_FALSE(FInformations->GetInfosLogin()) << "nothing changes while active";
  EXPECT_TRUE(FService->GetInfosEtatConnexionServeur().Actif);

  FModule->Actif = false;
  FService->SeConnecterAuServeur(TypeLoginOffusque::Create(u"admin"),
                                 TypeMotDePasseOffusque::Create(u"secret"));
  // The address and port come from the stored settings, as the call itself passes just a login and
  // a password.
  EXPECT_EQ(FModule->Appels, std::vector<std::string>{"connecter 10.0.0.5:49501"});
  // The login is held under a general interface and has to be queried for the one that exposes the
  // credentials.
  const auto login = Supports<IInfosLoginVesk>(FInformations->GetInfosLogin());
  ASSERT_TRUE(login);
  EXPECT_EQ(login->GetLogin().GetLoginEnClair(), u"admin");
  EXPECT_EQ(login->GetMotDePasse().GetMotDePasseEnClair(), u"secret");
  EXPECT_EQ(login->GetModeLogin(), ML_ModeAdministratif);
  const TypeInfosEtatConnexionServeur etat = FService->GetInfosEtatConnexionServeur();
  EXPECT_FALSE(etat.ReconnexionAutomatique);
  EXPECT_FALSE(etat.Connecte) << "no main-server interlocutor";
}

// The main server reaches the relay before its login: the relay is connected for its consoles only
// once its link is established too, and no longer once the interlocutor is gone.
TEST_F(ServiceASConnexionServeurSecondaire, ConnectedNeedsTheInterlocutorAndTheEstablishedLink) {
  const auto gestionnaire =
      CreerReference<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
  const auto serveur =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 8, .EstImage = true});
  // The service finds the interlocutor manager through this process-wide dictionary, so the
  // manager must be registered before the state is read.
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID,
                                                     IPtr<IInterface>(gestionnaire.get()));
  gestionnaire->Publier(IPtr<IInterlocuteur>(serveur.get()));
  FModule->Actif = true;
  const struct {
    // The order of the rows counts. Emptying the manager is not undone, so the rows that need the
    // interlocutor come before the one that does without it.
    bool Interlocuteur, Lien, Connecte;
  } cas[] = {{true, false, false}, {true, true, true}, {false, true, false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Interlocuteur << c.Lien);
    if (!c.Interlocuteur) gestionnaire->Vider();
    FLienEtabli = c.Lien;
    const TypeInfosEtatConnexionServeur etat = FService->GetInfosEtatConnexionServeur();
    EXPECT_TRUE(etat.Actif);
    // Actif stays true in all three rows while Connecte is true in the second alone, where
    // interlocutor and link are both present.
    EXPECT_EQ(etat.Connecte, c.Connecte);
  }
  // The dictionary outlives the fixture; without this removal later tests in the process would
  // still find this manager.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
}
