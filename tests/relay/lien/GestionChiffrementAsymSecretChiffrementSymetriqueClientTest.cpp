#include "relay/lien/GestionChiffrementAsymSecretChiffrementSymetriqueClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Securite/Crypto/Empreintes.h"
#include "CommunProduits/Securite/ModuleSecurite.h"
#include "relay/utilisateurs/DroitsAdministratifsUTI.h"
#include "relay/utilisateurs/GestionBaseUtilisateurs.h"
#include "relay/utilisateurs/InstanciateursBaseUTI.h"
#include "tests/Support/EchangeurSecretEssai.h"
#include "tests/Support/ServicesScriptes.h"
#include "tests/Support/SessionUtilisateurEssai.h"
#include "tests/relay/base/EssaiNetBase.h"
#include "tests/relay/base/NetBaseEssai.h"
#include "tests/relay/utilisateurs/LienServeurPrincipalEssai.h"

namespace {

constexpr TypeStrategieCertificatChiffrement kActuel =
    TypeStrategieCertificatChiffrement::SCC_CertificatActuel;
constexpr TypeStrategieCertificatChiffrement kRessource =
    TypeStrategieCertificatChiffrement::SCC_ForcerCertificatRessource;

IPtr<TGestionChiffrementAsymSecretChiffrementSymetriqueClient> NouveauClient() {
  return CreerReference<TGestionChiffrementAsymSecretChiffrementSymetriqueClient>(
      CreerReference<IFournisseurInterlocuteur, TFournisseurInterlocuteurPublic>(4), 8);
}

// Whether the second pair deciphers what the first ciphers, cipher by cipher.
void VerifierMemesChiffreurs(const TypeTableauChiffreurs& A, const TypeTableauChiffreurs& B) {
  for (size_t i = 0; i < A.size(); ++i) {
    ASSERT_TRUE(A[i] && B[i]) << i;
    const TBytes clair{1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(B[i]->Dechiffrer(A[i]->Chiffrer(clair)), clair) << i;
  }
}

class ClientSecretSansServeur : public TEssaiNetBase {
 protected:
  static void SetUpTestSuite() {
    TEssaiNetBase::SetUpTestSuite();
    ModuleSecurite.Initialiser();
    ModuleCommunication.Initialiser();
  }
};

// Without a main server, every operation but the local one raises the provider's error.
TEST_F(ClientSecretSansServeur, OnlyTheLocalQueryAnswers) {
  const auto client = NouveauClient();
  bool autorise = true;
  int32_t age = 5;
  client->GetParametresRenouvellement(autorise, age);
  EXPECT_FALSE(autorise);
  EXPECT_EQ(age, 0);

  TBytes empreinte, blocClient, blocSAV;
  TDateTime date;
  TypeTableauChiffreurs chiffreurs;
  const std::vector<std::pair<const char*, std::function<void()>>> operations{
      {"Generer",
       [&] {
         client->GenererSecretChiffrementSymetrique(kTailleClesSecret, kTailleIVSecret, kActuel,
                                                    empreinte, chiffreurs, blocClient, blocSAV);
       }},
      {"DechiffrerBlocClient",
       [&] {
         client->DechiffrerBlocClient(1, {}, {}, kTailleClesSecret, kTailleIVSecret, empreinte,
                                      date, chiffreurs);
       }},
      {"DechiffrerBlocSAV",
       [&] { client->DechiffrerBlocSAV(1, {}, kTailleClesSecret, kTailleIVSecret, chiffreurs); }},
      {"ChiffrerBlocSAVDureeLimitee",
       [&] { client->ChiffrerBlocSAVDureeLimitee({}, kTailleClesSecret, kTailleIVSecret, date); }},
      {"ChiffrerBlocClient",
       [&] {
         client->ChiffrerBlocClient(kActuel, {}, kTailleClesSecret, kTailleIVSecret, empreinte);
       }},
      {"StrategieNecessiteRechiffrement",
       [&] { client->StrategieNecessiteRechiffrement({}, kActuel); }},
      {"EstDansUnContexteEmploye", [&] { client->EstDansUnContexteEmploye(); }},
  };
  for (const auto& [nom, operation] : operations) {
    SCOPED_TRACE(nom);
    EXPECT_RAISES_MESSAGE(operation(), Exception, u"Interlocuteur non trouvé.");
  }
}

// The client against the stand-in main server in another process, its exchanger behind the
// main server's service.
class ClientSecretServeurPrincipal : public ClientSecretSansServeur {
 protected:
  static void SetUpTestSuite() {
    ClientSecretSansServeur::SetUpTestSuite();
    EnregistrerServicesAppels();
    EnregistrerInterfacesServeurPrincipal();
    EnregistrerServiceChiffrementAsymServeurPrincipal();
  }
  void TearDown() override { Serveur.Fermer(); }

  // With a super-administrator, whose session the replica's rights are asked for.
  TLienServeurPrincipalEssai Serveur{
      {"--utilisateurs", "3", "--administrateur", "admin:Admin-Secret1"}};
  IPtr<TGestionChiffrementAsymSecretChiffrementSymetriqueClient> Client = NouveauClient();
};

// A new secret, then each of its blocks read back into the same ciphers; the certificate digests
// are the stand-in's.
TEST_F(ClientSecretServeurPrincipal, SecretsAndBlocksTravelBothWays) {
  ASSERT_TRUE(Serveur.Connecter("tube", true));
  TBytes empreinte, blocClient, blocSAV;
  TypeTableauChiffreurs generes;
  Client->GenererSecretChiffrementSymetrique(kTailleClesSecret, kTailleIVSecret, kRessource,
                                             empreinte, generes, blocClient, blocSAV);
  EXPECT_EQ(empreinte, TEchangeurSecretEssai::EmpreinteCertificat(kRessource));
  EXPECT_EQ(blocClient.size(), TEchangeurSecretEssai::kTailleBlocClient);
  EXPECT_FALSE(blocSAV.empty());

  TypeTableauChiffreurs lus;
  TBytes empreinteLue;
  TDateTime date = 12345;
  Client->DechiffrerBlocClient(1, {}, blocClient, kTailleClesSecret, kTailleIVSecret, empreinteLue,
                               date, lus);
  EXPECT_EQ(empreinteLue, TEchangeurSecretEssai::EmpreinteCertificat(kActuel));
  EXPECT_EQ(double(date), 0.0);
  VerifierMemesChiffreurs(generes, lus);

  const TBytes blocLimite =
      Client->ChiffrerBlocSAVDureeLimitee(blocClient, kTailleClesSecret, kTailleIVSecret, 46000.5);
  TypeTableauChiffreurs support;
  Client->DechiffrerBlocSAV(1, blocLimite, kTailleClesSecret, kTailleIVSecret, support);
  VerifierMemesChiffreurs(generes, support);

  TBytes empreinteUtilisee = empreinte;
  const TBytes rechiffre = Client->ChiffrerBlocClient(kActuel, blocClient, kTailleClesSecret,
                                                      kTailleIVSecret, empreinteUtilisee);
  EXPECT_EQ(empreinteUtilisee, TEchangeurSecretEssai::EmpreinteCertificat(kActuel));
  TypeTableauChiffreurs relus;
  Client->DechiffrerBlocClient(1, {}, rechiffre, kTailleClesSecret, kTailleIVSecret, empreinteLue,
                               date, relus);
  VerifierMemesChiffreurs(generes, relus);

  EXPECT_FALSE(Client->StrategieNecessiteRechiffrement(empreinte, kActuel));
  EXPECT_FALSE(Client->EstDansUnContexteEmploye());
}

// A block the main server cannot read: its error reaches the caller, and the ciphers given in are
// gone, never left to be taken for the block's.
TEST_F(ClientSecretServeurPrincipal, AFailureClearsTheOutCiphers) {
  ASSERT_TRUE(Serveur.Connecter("tube", true));
  TypeTableauChiffreurs chiffreurs{CreerChiffreurAESSerialisable(TBytes(16, 1), TBytes(16, 2)),
                                   CreerChiffreurAESSerialisable(TBytes(32, 3), TBytes(16, 4))};
  TBytes empreinte{9};
  TDateTime date;
  EXPECT_ANY_THROW(Client->DechiffrerBlocClient(1, {}, TBytes(96, 0x42), kTailleClesSecret,
                                                kTailleIVSecret, empreinte, date, chiffreurs));
  EXPECT_FALSE(chiffreurs[0]);
  EXPECT_FALSE(chiffreurs[1]);
  EXPECT_TRUE(empreinte.empty());
}

// The ciphers travel only under the session key.
TEST_F(ClientSecretServeurPrincipal, RefusedBeforeTheChannelKey) {
  ASSERT_TRUE(Serveur.Connecter("tube", false));
  EXPECT_RAISES_MESSAGE(Client->EstDansUnContexteEmploye(), Exception,
                        u"Clé de chiffrement non définie.");
}

// The replica of the relay, whose only exchanger is the client, reads the main server's image:
// a field under each cipher reads back.
TEST_F(ClientSecretServeurPrincipal, TheReplicaReadsItsCipheredFields) {
  ASSERT_TRUE(Serveur.Connecter("tube", true));
  TGestionnaireInvocateursMultiples evenements{geiAbandonner};
  const auto gestion = CreerReference<TGestionBaseUtilisateurs>(
      InformationApplicationEssai(),
      CreerReference<IInstanciateurBase, TInstanciateurBaseUTIVevezo>(
          TInstanciateurBaseAvecSession::CreerExtensions(InformationApplicationEssai(), nullptr,
                                                         nullptr, nullptr, nullptr, Client),
          TypeProduitMorvane::PKW_QOV, uint8_t{2}),
      &evenements);
  gestion->CreerBase();
  gestion->RechargerReplique(Serveur.Image);
  TBaseXiUTI* base = gestion->GetBaseXiUTI();
  ASSERT_TRUE(base);
  const uint32_t numero =
      base->Utilisateur->NumeroDepuisEmpreinteEmpreinteLogin(EmpreinteEmpreinteLogin(u"login2"));
  ASSERT_NE(numero, 0u);
  const TypeUtilisateur* utilisateur = base->Utilisateur->Contenu(numero);
  EXPECT_EQ(utilisateur->Adresse1.EnTexte(*base->Chiffreur(), false), u"1 rue utilisateur2");
  EXPECT_EQ(utilisateur->Email.EnTexte(*base->Chiffreur(), false), u"login2@exemple.fr");
  gestion->LibererBase();
}

// The replica while the main server holds its exchanger's answer in the middle of a reload: what
// the test asks meanwhile, from inside the relay's wait, must wait for the load.
class RepliqueEchangeurRetenu : public ClientSecretServeurPrincipal {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Serveur.Connecter("tube", true));
    Evenements.GetInvocateur<TEvenementCreationBaseUtilisateurs>()->Ajouter(
        TEvenementCreationBaseUtilisateurs(this, &RepliqueEchangeurRetenu::SurCreation));
    Evenements.GetInvocateur<TEvenementLiberationBaseUtilisateurs>()->Ajouter(
        TEvenementLiberationBaseUtilisateurs(this, &RepliqueEchangeurRetenu::SurLiberation));
    Gestion->CreerBase();
    Gestion->RechargerReplique(Serveur.Image);
  }
  void TearDown() override {
    if (Interjection) TServicesApplication::Enlever(Interjection);
    Gestion->LibererBase();
    ClientSecretServeurPrincipal::TearDown();
  }

  // A freed pair says whether its load had ended.
  void SurLiberation(const TypeLiberationBaseUtilisateurs& APaire) {
    Journal.push_back(!APaire.BaseXiUTI                    ? "liberation nil"
                      : APaire.BaseXiUTI->EtatChargement() ? "liberation chargee"
                                                           : "liberation non chargee");
  }
  void SurCreation(const TypeCreationBaseUtilisateurs& APaire) {
    Journal.push_back(APaire.BaseXiUTI && APaire.BaseXiUTI->Utilisateur->NombreArticles() == 0
                          ? "creation vide"
                          : "creation");
  }

  // Runs AAction once from the relay's wait, as soon as the main server says it holds the
  // exchanger's answer; the line it wrote goes to Retenu.
  void InterjeterPendantLaRetenue(std::function<void()> AAction) {
    const int64_t limite = Horloge().Tick() + TLienServeurPrincipalEssai::kDelaiMs;
    Interjection = AjouterScripte(Passages, "interjection", dsiIdle, psiIndifferent,
                                  [this, limite, AAction = std::move(AAction)] {
                                    if (Retenu || Horloge().Tick() > limite) return true;
                                    // Looked for on every pass, briefly: the line wakes
                                    // nothing here, and the wait must go on serving.
                                    Retenu = Serveur.Serveur.LireLigne(10);
                                    if (!Retenu) return false;
                                    AAction();
                                    return true;
                                  });
  }

  uint32_t NumeroDe(StringView ALogin) {
    return Gestion->GetBaseXiUTI()->Utilisateur->NumeroDepuisEmpreinteEmpreinteLogin(
        EmpreinteEmpreinteLogin(ALogin));
  }

  // Before the manager, which announces a last release when it goes.
  std::vector<std::string> Journal;
  TGestionnaireInvocateursMultiples Evenements{geiAbandonner};
  IPtr<TGestionBaseUtilisateurs> Gestion = CreerReference<TGestionBaseUtilisateurs>(
      InformationApplicationEssai(),
      CreerReference<IInstanciateurBase, TInstanciateurBaseUTIVevezo>(
          TInstanciateurBaseAvecSession::CreerExtensions(InformationApplicationEssai(), nullptr,
                                                         nullptr, nullptr, nullptr, Client),
          TypeProduitMorvane::PKW_QOV, uint8_t{2}),
      &Evenements);
  std::vector<std::string> Passages;
  TServiceScripte* Interjection = nullptr;
  std::optional<std::string> Retenu;
};

// A release and a second reload asked while the first waits run after it, in order: no pair is
// freed under the read and no announcement is lost. A change notified meanwhile is kept, and the
// super-administrator's open session, its identity and rights never reset, answers from the
// last pair.
TEST_F(RepliqueEchangeurRetenu, ReleaseAndReloadAskedDuringTheLoadRunAfterIt) {
  const uint32_t ident = Gestion->GetBaseXiUTI()->Utilisateur->Contenu(NumeroDe(u"admin"))->Ident;
  const auto session = CreerReference<TSessionUtilisateurEssai>(
      CreerReference<IInstanciateurQui, TInstanciateurQuiAdministratif>(Gestion)->Instancier(
          gsClientExecutable, TypeIdSession(), nullptr, 0, ident, 0),
      uint8_t{0});
  const auto remplisseur =
      CreerReference<IRemplisseurSessionUtilisateur, TRemplisseurSessionAdministratifBaseUTI>(
          Gestion);
  ASSERT_TRUE(remplisseur->Accepte(*session));
  remplisseur->Remplir(*session);
  TQui* qui = session->GetQui();
  const auto droit = session->Extensions.Get<IDroitGestionNotifsApplicatives>(true);
  ASSERT_EQ(qui->GetNumero(), NumeroDe(u"admin"));

  InterjeterPendantLaRetenue([&] {
    Gestion->LibererBase();
    Gestion->RechargerReplique(Serveur.Image);
    Journal.push_back("demandes");
    EXPECT_TRUE(Serveur.Commander("modifier-utilisateur admin renomme Nouveau-Secret1"));
    EXPECT_TRUE(Serveur.Commander("relacher-echangeur"));
  });
  ASSERT_TRUE(Serveur.Commander("retenir-echangeur"));
  Journal.clear();
  Gestion->RechargerReplique(Serveur.Image);

  ASSERT_TRUE(Retenu);
  EXPECT_EQ(*Retenu, nlohmann::json({{"retenu", "DechiffrerBlocClient"}}).dump());
  EXPECT_EQ(Journal,
            (std::vector<std::string>{"liberation chargee", "creation vide", "demandes",
                                      "liberation chargee", "liberation nil", "creation vide"}));
  TBaseXiUTI* base = Gestion->GetBaseXiUTI();
  ASSERT_TRUE(base);
  EXPECT_NE(base->EtatChargement(), 0);
  const uint32_t numero = NumeroDe(u"admin");
  ASSERT_NE(numero, 0u);
  EXPECT_EQ(base->Utilisateur->Contenu(numero)->Nom, u"renomme");
  EXPECT_EQ(qui->GetNumero(), numero);
  EXPECT_NE(qui->GetNom(0).find(u"renomme"), String::npos);
  EXPECT_TRUE(droit->EstUtilisateurConnecte(numero));
  EXPECT_TRUE(droit->PeutGererNotification({numero}, 0));
  EXPECT_TRUE(session->Extensions.Get<IDroitsAdministration>(true)->AdministrationAutorisee());
}

}  // namespace
