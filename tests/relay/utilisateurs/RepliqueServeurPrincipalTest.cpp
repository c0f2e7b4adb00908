// The relay's replica against the stand-in main server in another process, over a local socket
// and over TCP loopback: the image asked, read and followed as the relay does after a login.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "CommunProduits/Communication/Connecteurs/ConnecteurClientTubeNomme.h"
#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Securite/Crypto/Empreintes.h"
#include "relay/utilisateurs/GestionBaseUtilisateurs.h"
#include "relay/utilisateurs/InstanciateursBaseUTI.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "relay/utilisateurs/SecretAuthentification.h"
#include "relay/utilisateurs/ServiceASGestionUtilisateurs.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteurEssai.h"
#include "tests/Support/EchangeurSecretEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/SessionDroitsAdministration.h"
#include "tests/relay/base/EssaiNetBase.h"
#include "tests/relay/base/NetBaseEssai.h"
#include "tests/relay/securite/JournalOperationsEssai.h"
#include "tests/relay/utilisateurs/LienServeurPrincipalEssai.h"

namespace {

constexpr uint32_t kUtilisateurs = 1000;

// The relay's side: its link to the stand-in, the replica's manager on the relay's instantiator,
// each new pair's endpoint reached through the link.
class RepliqueServeurPrincipal : public TEssaiNetBase,
                                 public testing::WithParamInterface<const char*> {
 protected:
  RepliqueServeurPrincipal()
      : RepliqueServeurPrincipal({"--utilisateurs", std::to_string(kUtilisateurs)}) {}
  explicit RepliqueServeurPrincipal(const std::vector<std::string>& AArguments)
      : Serveur(AArguments) {}

  static void SetUpTestSuite() {
    TEssaiNetBase::SetUpTestSuite();
    ModuleCommunication.Initialiser();
    EnregistrerServicesAppels();
    EnregistrerInterfacesServeurPrincipal();
  }

  void SetUp() override {
    ASSERT_TRUE(Serveur.Connecter(GetParam(), true));
    Evenements.GetInvocateur<TEvenementCreationBaseUtilisateurs>()->Ajouter(
        TEvenementCreationBaseUtilisateurs(this, &RepliqueServeurPrincipal::SurCreation));
    Evenements.GetInvocateur<TEvenementLiberationBaseUtilisateurs>()->Ajouter(
        TEvenementLiberationBaseUtilisateurs(this, &RepliqueServeurPrincipal::SurLiberation));
    auto extensions = TInstanciateurBaseAvecSession::CreerExtensions(
        InformationApplicationEssai(), nullptr, nullptr, nullptr, nullptr, Echangeur);
    Gestion = CreerReference<TGestionBaseUtilisateurs>(
        InformationApplicationEssai(),
        CreerReference<IInstanciateurBase, TInstanciateurBaseUTIVevezo>(
            extensions, TypeProduitMorvane::PKW_QOV, uint8_t{2}),
        &Evenements);
    Gestion->CreerBase();
  }

  void TearDown() override {
    if (Gestion) Gestion->LibererBase();
    Gestion = nullptr;
    Serveur.Fermer();
  }

  void SurCreation(const TypeCreationBaseUtilisateurs& APaire) {
    Journal.push_back(APaire.NetBaseUTI ? "creation" : "creation nil");
    if (APaire.NetBaseUTI && APaire.BaseXiUTI->Utilisateur->NombreArticles() == 0)
      Journal.back() += " vide";
  }
  void SurLiberation(const TypeLiberationBaseUtilisateurs& APaire) {
    Journal.push_back(APaire.NetBaseUTI ? "liberation" : "liberation nil");
  }

  TLienServeurPrincipalEssai Serveur;
  IPtr<TEchangeurSecretEssai> Echangeur = CreerReference<TEchangeurSecretEssai>();
  TGestionnaireInvocateursMultiples Evenements{geiAbandonner};
  IPtr<TGestionBaseUtilisateurs> Gestion;
  std::vector<std::string> Journal;
};

TEST_P(RepliqueServeurPrincipal, LoadsTheMainServersImage) {
  Journal.clear();
  Gestion->RechargerReplique(Serveur.Image);
  EXPECT_EQ(Journal, (std::vector<std::string>{"liberation", "creation vide"}));
  TBaseXiUTI* base = Gestion->GetBaseXiUTI();
  ASSERT_TRUE(base);
  EXPECT_FALSE(base->RepliqueNonAJour);
  EXPECT_NE(base->EtatChargement(), 0);
  EXPECT_GE(base->Utilisateur->NombreArticles(), int32_t(kUtilisateurs));
  const uint32_t numero =
      base->Utilisateur->NumeroDepuisEmpreinteEmpreinteLogin(EmpreinteEmpreinteLogin(u"login500"));
  ASSERT_NE(numero, 0u);
  EXPECT_EQ(base->Utilisateur->Contenu(numero)->Nom, u"utilisateur500");
  EXPECT_EQ(Gestion->EtatBaseUtilisateursPrete(*CreerReference<TFournisseurInterlocuteurPublic>(4)),
            EBUP_Prete);
}

// The main server's refusal reaches the caller; the new pair stays empty and not loaded.
TEST_P(RepliqueServeurPrincipal, ARefusedImageLeavesAnEmptyPair) {
  ASSERT_TRUE(Serveur.Commander("refuser-image"));
  EXPECT_RAISES_MESSAGE(Gestion->RechargerReplique(Serveur.Image), Exception, u"Image refusée");
  TBaseXiUTI* base = Gestion->GetBaseXiUTI();
  ASSERT_TRUE(base);
  EXPECT_EQ(base->EtatChargement(), 0);
  EXPECT_EQ(base->Utilisateur->NombreArticles(), 0);
}

// The replica's user of ALogin, read anew.
TypeUtilisateur UtilisateurRepliqueDe(TGestionBaseUtilisateurs& AGestion, StringView ALogin) {
  TypeUtilisateur utilisateur;
  TXiUtilisateur& table = *AGestion.GetBaseXiUTI()->Utilisateur;
  const uint32_t numero =
      table.NumeroDepuisEmpreinteEmpreinteLogin(EmpreinteEmpreinteLogin(ALogin));
  if (numero) table.LireArticle(numero, utilisateur);
  return utilisateur;
}

TypeServeurDonnees MonoServeur(TGestionBaseUtilisateurs& AGestion) {
  TypeServeurDonnees serveur;
  TXiServeurDonnees& table = *AGestion.GetBaseXiUTI()->ServeurDonnees;
  table.LireArticle(table.NumeroServeurDeNomSysteme(u"MonoServeur"), serveur);
  return serveur;
}

const TGUID kUtilisePar{"{00112233-4455-6677-8899-AABBCCDDEEFF}"};

// kUtilisePar's bytes as the stand-in's command takes them, cut to ATaille.
std::string OctetsUtilisePar(size_t ATaille) {
  const std::array<uint8_t, 16> octets = kUtilisePar.Octets();
  return EnUtf8(OctetsEnHexa(TBytes(octets.begin(), octets.begin() + ATaille), true));
}

// A user changed on the main server and a server's state reach the replica, sent to the endpoint
// it named when it asked for the image.
TEST_P(RepliqueServeurPrincipal, TheMainServersChangesReachTheReplica) {
  Gestion->RechargerReplique(Serveur.Image);
  const int32_t utilisateurs = Gestion->GetBaseXiUTI()->Utilisateur->NombreArticles();
  ASSERT_FALSE(
      MotDePasseDefini(UtilisateurRepliqueDe(*Gestion, u"login500").SecretAuthentification));

  ASSERT_TRUE(Serveur.Commander("modifier-utilisateur login500 renomme Nouveau-Secret1"));
  ASSERT_TRUE(Serveur.Commander("etat-serveur 2 " + OctetsUtilisePar(16)));
  Serveur.AttendreOuDelai([&] {
    return UtilisateurRepliqueDe(*Gestion, u"login500").Nom == u"renomme" &&
           MonoServeur(*Gestion).Etat == ES_EnService;
  });
  const TypeUtilisateur utilisateur = UtilisateurRepliqueDe(*Gestion, u"login500");
  EXPECT_EQ(utilisateur.Nom, u"renomme");
  EXPECT_TRUE(MotDePasseDefini(utilisateur.SecretAuthentification));
  EXPECT_EQ(Gestion->GetBaseXiUTI()->Utilisateur->NombreArticles(), utilisateurs);
  EXPECT_EQ(MonoServeur(*Gestion).Etat, ES_EnService);
  EXPECT_EQ(MonoServeur(*Gestion).UtilisePar, kUtilisePar);
}

INSTANTIATE_TEST_SUITE_P(Transports, RepliqueServeurPrincipal, testing::Values("tube", "tcp"));

// The relay's replica loaded from the stand-in, beside a second peer on its own channel that is
// not the main server (roles 3): the relay's link reaches it, so it reaches the replica's endpoint,
// which it is told of as the main server is.
class ExpediteursRepliqueServeurPrincipal : public RepliqueServeurPrincipal {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(RepliqueServeurPrincipal::SetUp());
    Gestion->RechargerReplique(Serveur.Image);
    Gestion->GetNetBaseUTI()->GetInterlocuteur()->GetAbonnes()->Ajouter(
        IPtr<IInterface>(Traces->CommeInterface()));
    ASSERT_TRUE(Autre.Lance());
    const std::optional<std::string> ligne = Autre.LireLigne(TLienServeurPrincipalEssai::kDelaiMs);
    ASSERT_TRUE(ligne);
    ConnecteurAutre = CreerReference<IConnecteurServiceCommunication, TConnecteurClientTubeNomme>(
        Serveur.Attente, DepuisUtf8(nlohmann::json::parse(*ligne)["tube"].get<std::string>()),
        Serveur.Fabrique, 17, 0xC0000000, 0);
    LienAutre = CreerReference<TInterlocuteurServiceCommunication>(1, ConnecteurAutre, nullptr,
                                                                   false, nullptr, nullptr);
    ConnecterInterlocuteurs(IPtr<IInterlocuteur>(LienAutre.get()),
                            IPtr<IInterlocuteur>(Serveur.Lien.get()));
    LienAutre->ActiverConnecteur(true);
    IPtr<IInterlocuteur> image;
    Serveur.AttendreOuDelai([&] {
      for (const IPtr<IInterlocuteur>& accessible : LienAutre->GetInterlocuteursAccessibles())
        if (accessible->EstImage() && accessible->GetRoles() == 3) image = accessible;
      return image != nullptr;
    });
    ASSERT_TRUE(image);
    // The peer is asked for an image too, naming the replica's endpoint as its target; a call
    // answered on the channel, so the peer has read the routes sent before it.
    image->ChargerProxies(nullptr);
    const IPtr<IServiceAppels> appels = image->GetListeProxies().TryGetService<IServiceAppels>();
    ASSERT_TRUE(appels);
    const TBytes cle(32, 0x5A);
    appels->InstallerCle(cle);
    DefinirCleCanalOuErreur(image, cle);
    const IPtr<IServiceRecupBaseUtilisateurs> recuperation =
        image->GetListeProxies().TryGetService<IServiceRecupBaseUtilisateurs>();
    ASSERT_TRUE(recuperation);
    recuperation->RecupererBaseUtilisateurs(
        Gestion->GetNetBaseUTI()->GetInterlocuteur()->GetIdentifiant(), nullptr);
  }
  void TearDown() override {
    if (Gestion && Gestion->GetNetBaseUTI())
      Gestion->GetNetBaseUTI()->GetInterlocuteur()->GetAbonnes()->Retirer(
          IPtr<IInterface>(Traces->CommeInterface()));
    if (LienAutre) LienAutre->Fermer();
    if (ConnecteurAutre) ConnecteurAutre->Detacher();
    LienAutre = nullptr;
    ConnecteurAutre = nullptr;
    RepliqueServeurPrincipal::TearDown();
  }

  size_t NombreTraces(const std::string& ADebut) const {
    size_t nombre = 0;
    for (const std::string& evenement : Traces->Evenements) nombre += evenement.starts_with(ADebut);
    return nombre;
  }

  TProgrammeEnfantEssai Autre{KZ_SERVEUR_PRINCIPAL, {"--utilisateurs", "3", "--roles", "3"}};
  IPtr<IConnecteurServiceCommunication> ConnecteurAutre;
  IPtr<TInterlocuteurServiceCommunication> LienAutre;
  IPtr<InterlocuteursEssai::TAbonneInterlocuteurEssai> Traces =
      CreerReference<InterlocuteursEssai::TAbonneInterlocuteurEssai>();
};

// Both notifications from the other peer change nothing and leave one trace each; a user GUID of
// 15 bytes from the main server itself is dropped too.
TEST_P(ExpediteursRepliqueServeurPrincipal, OnlyTheMainServerRewritesTheReplica) {
  const auto commander = [&](const std::string& ACommande) {
    Autre.Ecrire(ACommande + "\n");
    return Autre.LireLigne(TLienServeurPrincipalEssai::kDelaiMs) ==
           nlohmann::json{{"fait", ACommande}}.dump();
  };
  ASSERT_TRUE(commander("modifier-utilisateur login2 usurpe Usurpe-Secret1"));
  ASSERT_TRUE(commander("etat-serveur 2 " + OctetsUtilisePar(16)));
  ASSERT_TRUE(Serveur.Commander("etat-serveur 1 " + OctetsUtilisePar(15)));
  const std::string lotIgnore = "Lot de commandes ignoré : source";
  const std::string etatIgnore = "Etat de serveur ignoré (SurModificationEtatServeurDonnees) : ";
  Serveur.AttendreOuDelai([&] { return NombreTraces(lotIgnore) + NombreTraces(etatIgnore) >= 3; });
  EXPECT_EQ(NombreTraces(lotIgnore), 1u) << testing::PrintToString(Traces->Evenements);
  EXPECT_EQ(NombreTraces(etatIgnore + "source"), 1u);
  EXPECT_EQ(NombreTraces(etatIgnore + "utilisateur de 15"), 1u);
  EXPECT_EQ(UtilisateurRepliqueDe(*Gestion, u"login2").Nom, u"utilisateur2");
  EXPECT_EQ(MonoServeur(*Gestion).Etat, ES_Arrete);
  EXPECT_EQ(MonoServeur(*Gestion).UtilisePar, TGUID());
}

INSTANTIATE_TEST_SUITE_P(Transports, ExpediteursRepliqueServeurPrincipal,
                         testing::Values("tube", "tcp"));

// A stand-in that lacks the relay's data server and supervisor. A replica's read only locates the
// rows it must hold; a table set that creates them (as a new base does) asks the main server
// through its services, offered on the replica's endpoint, and each row comes back as the main
// server's batch before its number. The stand-in's journal says what reached it.
class LignesServeurPrincipal : public RepliqueServeurPrincipal {
 protected:
  LignesServeurPrincipal()
      : RepliqueServeurPrincipal(
            {"--utilisateurs", "3", "--sans-monoserveur", "--journal", CheminJournal().string()}) {}
  void SetUp() override {
    std::filesystem::create_directories(RacineTests());
    std::filesystem::remove(CheminJournal());
    ASSERT_NO_FATAL_FAILURE(RepliqueServeurPrincipal::SetUp());
  }

  static std::filesystem::path CheminJournal() { return RacineTests() / "lignes-principal.txt"; }
  // The stand-in's journal lines of the row services and of the close signal.
  static std::vector<std::string> AppelsLignes() {
    std::vector<std::string> lignes;
    std::ifstream fichier(CheminJournal());
    for (std::string ligne; std::getline(fichier, ligne);)
      if (!ligne.starts_with("RecupererBaseUtilisateurs")) lignes.push_back(ligne);
    return lignes;
  }
};

TEST_P(LignesServeurPrincipal, TheInitialRowsAreMadeByTheMainServer) {
  Gestion->RechargerReplique(Serveur.Image);
  TBaseXiUTI* base = Gestion->GetBaseXiUTI();
  EXPECT_EQ(base->ServeurDonnees->NumeroServeurMonoServeur, 0u);
  EXPECT_EQ(base->Utilisateur->Superviseur(), 0u);
  // The release of the first pair told the main server; the read's own detachment did not.
  EXPECT_EQ(AppelsLignes(), std::vector<std::string>{"SignalerFermeture"});

  base->CreerArticlesInitiaux(nullptr, false);
  const uint32_t mono = base->ServeurDonnees->NumeroServeurMonoServeur;
  const uint32_t superviseur = base->Utilisateur->Superviseur();
  ASSERT_NE(mono, 0u);
  ASSERT_NE(superviseur, 0u);
  EXPECT_EQ(base->Utilisateur->Contenu(superviseur)->Nom, u"Superviseur");
  TypeAffectationUtilisateur affectation;
  ASSERT_NE(base->AffectationUtilisateur->LireAffectation(superviseur, mono, affectation), 0u);
  EXPECT_EQ(affectation.NumeroGroupeUtilisateurs,
            base->GroupeUtilisateurs->NumeroGroupeDOrigine(OCGU_Admin));
  // Numbers crossed as Idents: the stand-in's own, the same rows.
  const std::vector<std::string> lignes = AppelsLignes();
  ASSERT_EQ(lignes.size(), 4u) << testing::PrintToString(lignes);
  EXPECT_EQ(lignes[1], "CreerServeurDonnees MonoServeur");
  EXPECT_EQ(lignes[2], "CreerUtilisateur Superviseur fonctions=199");
  EXPECT_TRUE(lignes[3].starts_with("AffecterUtilisateurAuGroupe ")) << lignes[3];

  // Found in the next image, they are asked for no more.
  Gestion->RechargerReplique(Serveur.Image);
  Gestion->GetBaseXiUTI()->CreerArticlesInitiaux(nullptr, false);
  EXPECT_NE(Gestion->GetBaseXiUTI()->ServeurDonnees->NumeroServeurMonoServeur, 0u);
  EXPECT_EQ(AppelsLignes().size(), 5u) << testing::PrintToString(AppelsLignes());
}

// The copies serve the table set only: a request that a peer addresses to the replica's endpoint
// for one of them is refused there, never forwarded to the main server.
TEST_P(LignesServeurPrincipal, ARequestToTheReplicasEndpointIsNotForwarded) {
  Gestion->RechargerReplique(Serveur.Image);
  const IPtr<IInterlocuteur> propre = Gestion->GetNetBaseUTI()->GetInterlocuteur();
  ASSERT_TRUE(propre->GetListeProxies().ProxyRecense(IServiceServeurDonnees::IID));
  const std::vector<std::string> avant = AppelsLignes();
  EXPECT_RAISES_MESSAGE(
      propre->GetListeProxies().InvoquerService(IServiceServeurDonnees::IID, 3, {}, {}, nullptr,
                                                propre->GetContexteSerialisation(), 0),
      EProxyNonRecense_GraveNePasIgnorer,
      u"Service non recensé " + IServiceServeurDonnees::IID.Texte());
  EXPECT_EQ(AppelsLignes(), avant);
}

// The console's first super-administrator, asked of the relay's service, is made by the main
// server and reaches the replica, after which a second one is refused before leaving the relay.
// Once the main server is gone, the service is as absent as the Part's lookup says.
TEST_P(LignesServeurPrincipal, TheFirstSuperAdministratorIsMadeByTheMainServer) {
  Gestion->RechargerReplique(Serveur.Image);
  const auto accesseur = CreerGestionSessionCourante();
  accesseur->SetSessionCourante(CreerSessionDroitsAdministration(kDroitPeutAdministrerApplicatif));
  const auto console = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{});
  const auto journal = CreerReference<TJournalOperationsEssai>();
  const auto service = CreerServiceInvocable<TServiceASGestionUtilisateurs>(
      console->GetListeProxies(), accesseur, Gestion, journal);
  const auto creer = [&](const char16_t* ALogin) {
    service->CreerPremierSuperAdministrateur(u"Durand", u"Anne", TypeLoginOffusque::Create(ALogin),
                                             TypeMotDePasseOffusque::Create(u"Secret-1"));
  };

  creer(u"adurand");
  Serveur.AttendreOuDelai([&] {
    return Gestion->GetBaseXiUTI()->Utilisateur->ExisteSuperAdministrateurUtilisable(true);
  });
  EXPECT_EQ(UtilisateurRepliqueDe(*Gestion, u"adurand").Nom, u"Durand");
  EXPECT_EQ(AppelsLignes().back(), "CreerPremierSuperAdministrateur Durand Anne");
  EXPECT_RAISES_MESSAGE(creer(u"bdurand"), EExceptionDroitsInsuffisants, u"Droits insuffisants");

  // Without a main server: the error of a service the main server does not offer, journalled.
  Serveur.Fermer();
  TXiUtilisateur& utilisateurs = *Gestion->GetBaseXiUTI()->Utilisateur;
  utilisateurs.Supprimer(std::vector<uint32_t>{
      utilisateurs.NumeroDepuisEmpreinteEmpreinteLogin(EmpreinteEmpreinteLogin(u"adurand"))});
  EXPECT_RAISES_MESSAGE(creer(u"cdurand"), Exception,
                        u"Service non recensé " + IServiceUtilisateur::IID.Texte());
  EXPECT_EQ(journal->Evenements.size(), 2u);
  console->Fermer();
}

INSTANTIATE_TEST_SUITE_P(Transports, LignesServeurPrincipal, testing::Values("tube", "tcp"));

}  // namespace
