// The relay's replica against the stand-in main server in another process, over a local socket
// and over TCP loopback: the image asked, read and followed as the relay does after a login.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "CommunProduits/Communication/Connecteurs/ClesCanaux.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientSocket.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientTubeNomme.h"
#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Crypto/Empreintes.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "relay/utilisateurs/GestionBaseUtilisateurs.h"
#include "relay/utilisateurs/InstanciateursBaseUTI.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "tests/Support/EchangeurSecretEssai.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/relay/base/EssaiNetBase.h"
#include "tests/relay/base/NetBaseEssai.h"
#include "tests/Support/Support.h"
#include "tools/appels/BoucleAppels.h"
#include "tools/appels/ServicesAppels.h"

namespace {

constexpr int kDelaiMs = 60000;
constexpr uint32_t kUtilisateurs = 1000;

// The relay's side: its link to the stand-in published for role 4, the replica's manager on the
// relay's instantiator, each new pair's endpoint reached through the link.
class RepliqueServeurPrincipal : public TEssaiNetBase,
                                 public testing::WithParamInterface<const char*> {
 protected:
  static void SetUpTestSuite() {
    TEssaiNetBase::SetUpTestSuite();
    ModuleCommunication.Initialiser();
    EnregistrerServicesAppels();
    EnregistrerInterfacesServeurPrincipal();
  }

  void SetUp() override {
    ASSERT_TRUE(Serveur.Lance());
    const std::optional<std::string> ligne = Serveur.LireLigne(kDelaiMs);
    ASSERT_TRUE(ligne) << "serveur-principal n'a pas écrit sa ligne";
    const nlohmann::json pret = nlohmann::json::parse(*ligne);
    Connecter(pret);
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID,
                                                       Interlocuteurs);
    Interlocuteurs->Publier(IPtr<IInterlocuteur>(Lien.get()));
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
    if (Image) Image->DechargerProxies(&Parent);
    Image = nullptr;
    Interlocuteurs->Vider();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
    if (Lien) Lien->Fermer();
    Cible->Fermer();
    if (Connecteur) Connecteur->Detacher();
    Lien = nullptr;
    Connecteur = nullptr;
    Fabrique = nullptr;
    // Its end stops the application's services: the next test starts them again.
    Attente = nullptr;
    TServicesApplication::Reinitialiser();
  }

  void Connecter(const nlohmann::json& APret) {
    if (std::string(GetParam()) == "tcp") {
      TAdresseSocket adresse;
      ASSERT_EQ(ChaineEnAdresseSocket(
                    u"127.0.0.1:" + DepuisUtf8(std::to_string(APret["port"].get<int>())),
                    kFamilleIPv4, adresse),
                0);
      Connecteur = CreerReference<IConnecteurServiceCommunication, TConnecteurClientSocket>(
          Attente, adresse, Fabrique, 17);
    } else {
      Connecteur = CreerReference<IConnecteurServiceCommunication, TConnecteurClientTubeNomme>(
          Attente, DepuisUtf8(APret["tube"].get<std::string>()), Fabrique, 17, 0xC0000000, 0);
    }
    Lien = CreerReference<TInterlocuteurServiceCommunication>(4, Connecteur, nullptr, false,
                                                              nullptr, nullptr);
    ConnecterInterlocuteurs(IPtr<IInterlocuteur>(Cible.get()), IPtr<IInterlocuteur>(Lien.get()));
    Lien->ActiverConnecteur(true);
    AttendreOuDelai([&] { return (Image = ImageServeur()) != nullptr; });
    ASSERT_TRUE(Image) << "aucune image du serveur";
    Image->ChargerProxies(&Parent);
    // The channel's key first, as the relay's login does.
    const IPtr<IServiceAppels> appels = Image->GetListeProxies().TryGetService<IServiceAppels>();
    ASSERT_TRUE(appels);
    std::random_device aleatoire;
    TBytes cle(32);
    for (uint8_t& octet : cle) octet = static_cast<uint8_t>(aleatoire());
    appels->InstallerCle(cle);
    DefinirCleCanalOuErreur(Image, cle);
  }

  IPtr<IInterlocuteur> ImageServeur() {
    for (const IPtr<IInterlocuteur>& interlocuteur : Lien->GetInterlocuteursAccessibles())
      if (interlocuteur->EstImage() &&
          interlocuteur->GetIdInterlocuteurDeclarant() == interlocuteur->GetIdInterlocuteurOrig())
        return interlocuteur;
    return nullptr;
  }

  void AttendreOuDelai(const std::function<bool()>& AAtteinte) {
    const int64_t limite = Horloge().Tick() + kDelaiMs;
    AttendreQue(
        Attente, [&] { return AAtteinte() || Horloge().Tick() > limite; }, 100);
  }

  void SurCreation(const TypeCreationBaseUtilisateurs& APaire) {
    Journal.push_back(APaire.NetBaseUTI ? "creation" : "creation nil");
    if (APaire.NetBaseUTI && APaire.BaseXiUTI->Utilisateur->NombreArticles() == 0)
      Journal.back() += " vide";
  }
  void SurLiberation(const TypeLiberationBaseUtilisateurs& APaire) {
    Journal.push_back(APaire.NetBaseUTI ? "liberation" : "liberation nil");
  }

  TProgrammeEnfantEssai Serveur{KZ_SERVEUR_PRINCIPAL,
                                {"--utilisateurs", std::to_string(kUtilisateurs)}};
  IPtr<IAttente> Attente = CreerReference<IAttente, TAttenteApplicationConsole>();
  IPtr<IFabriqueInvocateursInterlocuteurs> Fabrique =
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          kTypeClientTous, Attente, nullptr);
  IPtr<IConnecteurServiceCommunication> Connecteur;
  IPtr<TInterlocuteurServiceCommunication> Lien;
  // The relay's endpoint that the main server's commands target.
  IPtr<TInterlocuteur> Cible =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 0x2000});
  IPtr<IInterlocuteur> Image;
  TGestionnaireInvocateursMultiplesCS Parent;
  IPtr<IGestionnaireInterlocuteurs> Interlocuteurs =
      CreerReference<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
  IPtr<TEchangeurSecretEssai> Echangeur = CreerReference<TEchangeurSecretEssai>();
  TGestionnaireInvocateursMultiples Evenements{geiAbandonner};
  IPtr<TGestionBaseUtilisateurs> Gestion;
  std::vector<std::string> Journal;
};

TEST_P(RepliqueServeurPrincipal, LoadsTheMainServersImage) {
  Journal.clear();
  Gestion->RechargerReplique(Image);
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
  ASSERT_TRUE(Serveur.Ecrire("refuser-image\n"));
  ASSERT_EQ(Serveur.LireLigne(kDelaiMs), R"({"fait":"refuser-image"})");
  EXPECT_RAISES_MESSAGE(Gestion->RechargerReplique(Image), Exception, u"Image refusée");
  TBaseXiUTI* base = Gestion->GetBaseXiUTI();
  ASSERT_TRUE(base);
  EXPECT_EQ(base->EtatChargement(), 0);
  EXPECT_EQ(base->Utilisateur->NombreArticles(), 0);
}

INSTANTIATE_TEST_SUITE_P(Transports, RepliqueServeurPrincipal, testing::Values("tube", "tcp"));

}  // namespace
