#include "relay/utilisateurs/GestionBaseUtilisateurs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommunProduits/Application/AppelsThreadPrincipal.h"
#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "relay/base/Commandes/CommandesArticles.h"
#include "relay/base/Commandes/LectureEcritureCommandes.h"
#include "relay/base/Fichier/NetDatabaseFormatter.h"
#include "relay/base/Tables/NetXi.h"
#include "relay/utilisateurs/ImageBaseUTI.h"
#include "relay/utilisateurs/InstanciateursBaseUTI.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/EssaiNetBase.h"
#include "tests/relay/base/NetBaseEssai.h"
#include "tests/relay/utilisateurs/GestionBaseUtilisateursEssai.h"
#include "tools/serveur-principal/ServicesImportServeurPrincipal.h"
#include "tools/serveur-principal/ServicesServeurPrincipal.h"

namespace {

// The relay's manager over its own instantiator, in process: its link published for role 4, the
// main server's endpoint (role 8) serving the stand-in's image and the replica's own endpoint
// (role 8192, published on the link) both reached through it.
class GestionBaseUtilisateurs : public TEssaiNetBase {
 protected:
  // Hides the inherited function of the same name, so it has to call it explicitly.
  static void SetUpTestSuite() {
    TEssaiNetBase::SetUpTestSuite();
    EnregistrerInterfacesServeurPrincipal();
  }

  GestionBaseUtilisateurs() {
    Evenements.GetInvocateur<TEvenementCreationBaseUtilisateurs>()->Ajouter(
        TEvenementCreationBaseUtilisateurs(this, &GestionBaseUtilisateurs::SurCreation));
    Evenements.GetInvocateur<TEvenementLiberationBaseUtilisateurs>()->Ajouter(
        TEvenementLiberationBaseUtilisateurs(this, &GestionBaseUtilisateurs::SurLiberation));
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID,
                                                       Interlocuteurs);
    Interlocuteurs->Publier(Lien);
    ConnecterInterlocuteurs(Principal, Lien);
  }
  ~GestionBaseUtilisateurs() override {
    // Teardown goes from user to used: the manager, then the services built on Principal's
    // proxies, then the published link, and last the endpoint itself.
    Gestion = nullptr;
    Services.reset();
    Interlocuteurs->Vider();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
    Principal->Fermer();
  }

  void SurCreation(const TypeCreationBaseUtilisateurs& APaire) {
    // The null test must come first, as the next one reads the tables. An empty user table tells a
    // pair announced before its image was read from one announced after.
    Journal.push_back(!APaire.NetBaseUTI                                ? "creation nil"
                      : APaire.BaseXiUTI->Utilisateur->NombreArticles() ? "creation"
                                                                        : "creation vide");
  }
  void SurLiberation(const TypeLiberationBaseUtilisateurs& APaire) {
    Journal.push_back(APaire.NetBaseUTI ? "liberation" : "liberation nil");
  }
  static IPtr<IInterlocuteur> Interlocuteur(int32_t ARoles) {
    return CreerReference<IInterlocuteur, TInterlocuteur>(
        TypeOptionsInterlocuteur{.Roles = ARoles});
  }
  // Valid while a pair exists, and to be called again after a reload, which replaces the pair.
  TBaseXiUTI& Base() { return *Gestion->GetBaseXiUTI(); }

  std::vector<std::string> Journal;
  IPtr<IGestionnaireInterlocuteurs> Interlocuteurs =
      CreerReference<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
  IPtr<IInterlocuteur> Lien = Interlocuteur(4);
  IPtr<IInterlocuteur> Principal = Interlocuteur(8);
  TBaseServeurPrincipal Serveur{25};
  TJournalServeurPrincipal JournalServeur;
  // Held by pointer so that the destructor can drop the services before it closes Principal.
  std::unique_ptr<TServicesServeurPrincipal> Services = std::make_unique<TServicesServeurPrincipal>(
      Principal->GetListeProxies(), Serveur, JournalServeur);
  TGestionnaireInvocateursMultiples Evenements{geiAbandonner};
  IPtr<TGestionBaseUtilisateurs> Gestion = CreerGestionBaseUtilisateursEssai(Evenements);
};

TEST_F(GestionBaseUtilisateurs, ReloadAnnouncesTheNewEmptyPairBeforeReadingTheImage) {
  Gestion->CreerBase();
  const uint64_t generation = Gestion->Generation();
  // Drops the event of the CreerBase above, so that the list holds the reload's own events.
  Journal.clear();
  Gestion->RechargerReplique(Principal);
  // Two events and no third: filling the pair is not announced, so a listener must not take the
  // creation to mean that users are present.
  EXPECT_EQ(Journal, (std::vector<std::string>{"liberation", "creation vide"}));
  EXPECT_EQ(Gestion->Generation(), generation + 2);
  // Compared after the reload, because the image must be aimed at the new pair's endpoint, not at
  // that of the released one.
  EXPECT_EQ(Services->RecupBaseUtilisateurs->Cible(),
            Gestion->GetNetBaseUTI()->GetInterlocuteur()->GetIdentifiant());
  EXPECT_FALSE(Base().RepliqueNonAJour);
  EXPECT_NE(Base().EtatChargement(), 0);
  EXPECT_GE(Base().Utilisateur->NombreArticles(), 25);
  EXPECT_TRUE(Base().ServeurDonnees->GestionMonoServeur);
}

// Without the link the replica's endpoint is published on, the main server could not reach it.
TEST_F(GestionBaseUtilisateurs, ReloadWithoutTheReplicasEndpointLeavesAnEmptyPair) {
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
  Gestion->CreerBase();
  EXPECT_RAISES_MESSAGE(Gestion->RechargerReplique(Principal), Exception,
                        u"Interlocuteur non trouvé.");
  // Put back before the checks, as the destructor expects to remove it.
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID,
                                                     Interlocuteurs);
  // The failure comes before the main server is asked for anything, and the new pair stays empty
  // with a loading state of 0.
  EXPECT_TRUE(JournalServeur.Appels.empty());
  EXPECT_EQ(Base().EtatChargement(), 0);
  EXPECT_EQ(Base().Utilisateur->NombreArticles(), 0);
}

TEST_F(GestionBaseUtilisateurs, StreamRoundTripIntoASecondInstance) {
  Gestion->CreerBase();
  Gestion->RechargerReplique(Principal);
  TXiServeurDonnees* serveurs = Base().ServeurDonnees;
  ASSERT_GT(serveurs->NombreArticles(), 0);
  TypeServeurDonnees serveur;
  ASSERT_TRUE(serveurs->LireArticle(1, serveur));
  // Changes a value after the load, so finding it in the second instance shows that the stream
  // carried the current contents and not the server's first image.
  serveur.Etat = ES_EnService;
  ASSERT_TRUE(serveurs->ModifierArticle(1, &serveur));
  TFluxMemoire flux;
  Gestion->EcrireDansFlux(flux);

  TPossede<TBaseXi> xi;
  TPossede<TNetBase> net;
  TBaseXiUTI* partagee = Gestion->GetBaseXiUTI();
  // The caller owns this second pair; the manager keeps its own and merely remembers that another
  // was made, until the next CreerBase.
  Gestion->CreerInstanceSupplementaire(xi, net);
  EXPECT_TRUE(Gestion->InstanceSupplementaireCreee());
  EXPECT_EQ(Gestion->GetBaseXiUTI(), partagee);
  auto& autre = static_cast<TBaseXiUTI&>(*xi);
  LireImageBaseUTI(static_cast<TNetBaseUTI&>(*net), flux);
  EXPECT_EQ(autre.Utilisateur->NombreArticles(), Base().Utilisateur->NombreArticles());
  TypeServeurDonnees relu;
  ASSERT_TRUE(autre.ServeurDonnees->LireArticle(1, relu));
  EXPECT_EQ(relu.Etat, ES_EnService);
  EXPECT_EQ(relu.NomSysteme, serveur.NomSysteme);
  // The order matters: the subscribers leave xi first, then net is emptied, while the xi it was
  // created with is still alive.
  LibererAbonnesServeurPrincipal(*xi);
  net.Vider();
  Gestion->CreerBase();
  EXPECT_FALSE(Gestion->InstanceSupplementaireCreee());
}

TEST_F(GestionBaseUtilisateurs, ReleaseWithoutAPairStillNotifies) {
  Gestion->LibererBase();
  Gestion->CreerBase();
  Gestion->LibererBase();
  EXPECT_EQ(Journal, (std::vector<std::string>{"liberation nil", "creation vide", "liberation"}));
  EXPECT_EQ(Gestion->GetBaseXiUTI(), nullptr);
  EXPECT_EQ(Gestion->GetNetBaseUTI(), nullptr);
  // Without a pair there is nothing to read into, so the call returns 0 even though a file name
  // was never set.
  EXPECT_EQ(Gestion->OuvrirFichier(true, false, false), 0);
  EXPECT_EQ(Gestion->GetNomFichier(), u"");
}

// A release and a reload asked while the image is awaited run after the load, in order: no pair
// is freed under the read.
TEST_F(GestionBaseUtilisateurs, OperationsAskedDuringTheLoadRunAfterIt) {
  Gestion->CreerBase();
  int appels = 0;
  Services->RecupBaseUtilisateurs->PendantFabrication = [&] {
    // The reload asked below calls this hook again; without the guard each load would ask for
    // another.
    if (++appels > 1) return;
    Gestion->LibererBase();
    Gestion->RechargerReplique(Principal);
    Journal.push_back("demandes");
  };
  Journal.clear();
  Gestion->RechargerReplique(Principal);
  // The first two events belong to the first load. The waiting release then frees the pair
  // ("liberation"), so the waiting reload finds none to free ("liberation nil") before it creates
  // its own.
  EXPECT_EQ(Journal, (std::vector<std::string>{"liberation", "creation vide", "demandes",
                                               "liberation", "liberation nil", "creation vide"}));
  EXPECT_EQ(appels, 2);
  EXPECT_GE(Base().Utilisateur->NombreArticles(), 25);
}

TEST_F(GestionBaseUtilisateurs, Readiness) {
  // Uses role 4, the role of Lien, so readiness is judged on that link.
  auto fournisseur = CreerReference<TFournisseurInterlocuteurPublic>(4);
  Gestion->CreerBase();
  EXPECT_EQ(Gestion->EtatBaseUtilisateursPrete(*fournisseur), EBUP_EnAttente);
  Gestion->RechargerReplique(Principal);
  EXPECT_EQ(Gestion->EtatBaseUtilisateursPrete(*fournisseur), EBUP_Prete);
  // The users are still in memory, yet a cut link is enough to lose readiness.
  DeconnecterInterlocuteurs(Principal, Lien);
  EXPECT_EQ(Gestion->EtatBaseUtilisateursPrete(*fournisseur), EBUP_NonConnecte);
  // A new link: the copy read over the old one is about to be emptied and read again, so a
  // login against it now would find nobody.
  const IPtr<IInterlocuteur> nouveau = Interlocuteur(8);
  TServicesServeurPrincipal services(nouveau->GetListeProxies(), Serveur, JournalServeur);
  ConnecterInterlocuteurs(nouveau, Lien);
  EXPECT_GT(Base().Utilisateur->NombreArticles(), 0);
  EXPECT_EQ(Gestion->EtatBaseUtilisateursPrete(*fournisseur), EBUP_EnAttente);
  Gestion->RechargerReplique(nouveau);
  EXPECT_EQ(Gestion->EtatBaseUtilisateursPrete(*fournisseur), EBUP_Prete);
  // nouveau and its services are local while Lien belongs to the fixture, so the link must be cut
  // before they go out of scope.
  DeconnecterInterlocuteurs(nouveau, Lien);
  nouveau->Fermer();
}

// A batch whose command the replica cannot apply: the creation of a user it already holds.
TBytes LotInapplicable(TNetBaseUTI& ANetBase, uint32_t ANumero) {
  TFluxMemoire flux;
  const auto formateur = TNetDatabaseFormatter::Format().Creer(flux, &ANetBase, nullptr);
  auto& table = dynamic_cast<TNetXi&>(*ANetBase.NetDonneeParNom(u"Utilisateur"));
  // A null result means that the command was written.
  EXPECT_EQ(formateur->EcrireCommande(*CreerReference<TCommandeModificationArticleElementaire>(
                table, TCommandeModificationArticleElementaire::kModeCreation, ANumero)),
            nullptr);
  return flux.Octets();
}

// The replica apart from the main server is reloaded once, later, and not again within a minute.
TEST_F(GestionBaseUtilisateurs, ACommandTheReplicaCannotApplyPlansOneReload) {
  THorlogeManuelle horloge{1000, 0};
  TSubstitutionHorloge substitution{horloge};
  Gestion->CreerBase();
  Gestion->RechargerReplique(Principal);
  const auto rejouer = [&] {
    // Fetched at each call, since the reload between two calls replaces the pair.
    TNetBaseUTI& net = *Gestion->GetNetBaseUTI();
    net.GetLectureEcritureCommandes()->LireCommandes(LotInapplicable(net, 1),
                                                     net.GestionnaireCommandes(), false);
  };
  const int32_t utilisateurs = Base().Utilisateur->NombreArticles();
  // The replica drifts from the main server.
  Base().Utilisateur->Supprimer(std::vector<uint32_t>{2});
  rejouer();
  rejouer();
  // Two failures have left one plan and no reload so far: the work waits for the main thread's
  // calls to be served, outside the reading of the batch.
  EXPECT_TRUE(Gestion->RechargementPlanifie());
  Journal.clear();
  EXPECT_TRUE(ServirAppelsThreadPrincipal());
  EXPECT_EQ(Journal, (std::vector<std::string>{"liberation", "creation vide"}));
  EXPECT_FALSE(Gestion->RechargementPlanifie());
  EXPECT_EQ(Base().Utilisateur->NombreArticles(), utilisateurs);

  // The clock has not moved since the reload, so this failure plans nothing; once
  // kDelaiRechargementMs has passed, the same failure plans one again.
  rejouer();
  EXPECT_FALSE(Gestion->RechargementPlanifie());
  horloge.Avancer(TGestionBaseUtilisateurs::kDelaiRechargementMs);
  rejouer();
  EXPECT_TRUE(Gestion->RechargementPlanifie());
  // Drops the call just planned; left in the queue, it could run after this test has ended.
  AbandonnerAppelsThreadPrincipal();
}

// The import sends the file with its options (security policies only when asked) and reports the
// main server's error; a released pair tells the main server it closes. The stand-in's services
// stand where the login loads the main server's proxies: on the pair's own endpoint.
TEST_F(GestionBaseUtilisateurs, ImportAndCloseReachTheMainServer) {
  Gestion->CreerBase();
  // Belongs to the current pair, so the services must be created after CreerBase and would not
  // follow a reload.
  TListeProxiesServicesInvocables& proxies =
      Gestion->GetNetBaseUTI()->GetInterlocuteur()->GetListeProxies();
  const auto import =
      CreerServiceInvocable<TServiceImportBaseUtilisateurs>(proxies, JournalServeur);
  const auto fermeture =
      CreerServiceInvocable<TServiceSignalementNetBaseDistante>(proxies, JournalServeur);
  std::filesystem::create_directories(RacineTests());
  const std::filesystem::path fichier = RacineTests() / "import.profils";
  {
    const TBytes octets = Serveur.Image();
    // The temporary stream closes at the end of this statement, so the size read below covers the
    // whole file.
    std::ofstream(fichier, std::ios::binary)
        .write(reinterpret_cast<const char*>(octets.data()), std::streamsize(octets.size()));
  }
  const String nom = DepuisUtf8(fichier.string());
  const std::string taille = std::to_string(std::filesystem::file_size(fichier));
  JournalServeur.Appels.clear();
  EXPECT_TRUE(Gestion->ImporterDepuisFichier(nom, false));
  EXPECT_TRUE(Gestion->ImporterDepuisFichier(nom, true));
  import->Refuser = true;
  EXPECT_FALSE(Gestion->ImporterDepuisFichier(nom, false));
  // Asking for the security policies adds 8 to the options, 7 + 8 = 15. The refused import is
  // listed too: the false result comes from the server's answer, not from a check before sending.
  EXPECT_EQ(JournalServeur.Appels, (std::vector<std::string>{"FusionnerDonnees " + taille + " 7",
                                                             "FusionnerDonnees " + taille + " 15",
                                                             "FusionnerDonnees " + taille + " 7"}));
  JournalServeur.Appels.clear();
  // The closing is signalled through the pair's own endpoint, so the manager must send it before
  // that endpoint goes.
  Gestion->LibererBase();
  EXPECT_EQ(JournalServeur.Appels, (std::vector<std::string>{"SignalerFermeture"}));
}

}  // namespace
