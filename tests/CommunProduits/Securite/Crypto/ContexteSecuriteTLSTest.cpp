#include "CommunProduits/Securite/Crypto/ContexteSecuriteTLS.h"

#include <gtest/gtest.h>

#include "CommunProduits/Securite/Crypto/VerificationCertificatServeur.h"
#include "tests/CommunProduits/Securite/Crypto/OutilsTestsTLS.h"

namespace {

const std::string kEtatAttendu =
    "L'échange ne peut pas être sécurisé avec TLS car le contexte de sécurité SChannel n'est pas "
    "dans l'état attendu (";

// A client and a server of ours, in memory.
struct TPaire {
  IPtr<IContexteSecuriteTLS> Client;
  IPtr<IContexteSecuriteTLS> Serveur;

  explicit TPaire(const TPkiEssai::TEntite& ACertificat, StringView ANom = u"localhost")
      : Client(
            CreerContexteSecuriteTLS(CreerIdentificationTLSClient(ANom, false, nullptr, 0x801C))),
        Serveur(CreerContexteSecuriteTLS(
            CreerIdentificationTLSServeur(CertificatEssai(ACertificat), false, 0x1001C))) {}

  void Negocier() {
    Client->Demarrer();
    Serveur->Demarrer();
    EchangerDonneesTLS(*Client, *Serveur);
  }
};

class ContexteSecuriteTLS : public ::testing::Test {
 protected:
  void SetUp() override { InstallerPkiMachine(); }
};

TEST_F(ContexteSecuriteTLS, EchangeEnMemoireEtFermetureDesDeuxCotes) {
  EXPECT_EQ(
      MessageLeve([] { TesterCertificatServeurTLS(u"localhost", CertificatEssai(Pki().Serveur)); }),
      "(rien)");
  EXPECT_EQ(MessageLeve(
                [] { TesterCertificatServeurTLS(u"localhost", CertificatEssai(Pki().ServeurEc)); }),
            "(rien)");
  TPaire paire(Pki().Serveur);
  paire.Negocier();
  ASSERT_EQ(paire.Client->GetEtat(), kEtatTLSEtabli);
  ASSERT_EQ(paire.Serveur->GetEtat(), kEtatTLSEtabli);
  paire.Client->Terminer();
  EXPECT_EQ(paire.Client->GetEtat(), kEtatTLSFerme);
  EchangerDonneesTLS(*paire.Client, *paire.Serveur);
  EXPECT_EQ(paire.Serveur->GetEtat(), kEtatTLSFerme);
  // Started again after the close.
  paire.Negocier();
  EXPECT_EQ(paire.Client->GetEtat(), kEtatTLSEtabli);
}

TEST_F(ContexteSecuriteTLS, EnregistrementCoupeEtEnregistrementsJoints) {
  TPaire paire(Pki().Serveur);
  paire.Negocier();
  paire.Client->Chiffrer(Octets("premier"));
  const TBytes un = paire.Client->ExtraireDonneesAEmettre();
  paire.Client->Chiffrer(Octets("second"));
  const TBytes deux = paire.Client->ExtraireDonneesAEmettre();
  EXPECT_FALSE(paire.Serveur->RecevoirDonnees(TBytes(un.begin(), un.begin() + 10)));
  EXPECT_TRUE(paire.Serveur->ExtraireDonneesRecues().empty());
  EXPECT_TRUE(paire.Serveur->RecevoirDonnees(TBytes(un.begin() + 10, un.end())));
  EXPECT_EQ(Texte(paire.Serveur->ExtraireDonneesRecues()), "premier");
  TBytes joints = un;
  joints.clear();
  paire.Client->Chiffrer(Octets("trois"));
  paire.Client->Chiffrer(Octets("quatre"));
  joints = paire.Client->ExtraireDonneesAEmettre();
  joints.insert(joints.begin(), deux.begin(), deux.end());
  EXPECT_TRUE(paire.Serveur->RecevoirDonnees(joints));
  EXPECT_EQ(Texte(paire.Serveur->ExtraireDonneesRecues()), "secondtroisquatre");
  // A large message, many records.
  const TBytes grand(1 << 20, 0x5A);
  paire.Serveur->Chiffrer(grand);
  EXPECT_TRUE(paire.Client->RecevoirDonnees(paire.Serveur->ExtraireDonneesAEmettre()));
  EXPECT_EQ(paire.Client->ExtraireDonneesRecues(), grand);
}

TEST_F(ContexteSecuriteTLS, ErreursDEtat) {
  TPaire paire(Pki().Serveur);
  // Terminer does nothing in 0, 4 and 5.
  paire.Client->Terminer();
  EXPECT_EQ(paire.Client->GetEtat(), kEtatTLSNouveau);
  paire.Client->Demarrer();
  EXPECT_EQ(MessageLeve([&] { paire.Client->Chiffrer(Octets("x")); }), kEtatAttendu + "1).");
  EXPECT_EQ(paire.Client->GetEtat(), kEtatTLSEchec);
  EXPECT_TRUE(paire.Client->ExtraireDonneesAEmettre().empty());
  paire.Client->Terminer();
  EXPECT_EQ(paire.Client->GetEtat(), kEtatTLSEchec);
  EXPECT_EQ(MessageLeve([&] { paire.Client->Demarrer(); }), kEtatAttendu + "5).");
  EXPECT_EQ(MessageLeve([&] { paire.Serveur->RecevoirDonnees(Octets("x")); }),
            kEtatAttendu + "0).");
  TPaire autre(Pki().Serveur);
  autre.Client->Demarrer();
  EXPECT_EQ(MessageLeve([&] { autre.Client->Terminer(); }), kEtatAttendu + "1).");
  EXPECT_EQ(autre.Client->GetEtat(), kEtatTLSEchec);
  TPaire etablie(Pki().Serveur);
  etablie.Negocier();
  EXPECT_EQ(MessageLeve([&] { etablie.Client->Demarrer(); }), kEtatAttendu + "2).");
  etablie.Serveur->Terminer();
  etablie.Serveur->Terminer();
  EXPECT_EQ(etablie.Serveur->GetEtat(), kEtatTLSFerme);
  // Bytes after the close are ignored.
  EXPECT_TRUE(etablie.Serveur->RecevoirDonnees(Octets("apres")));
}

TEST_F(ContexteSecuriteTLS, CertificatsRefusesParLeClient) {
  const struct {
    const TPkiEssai::TEntite* Certificat;
    const char16_t* Nom;
    const char* Verification;
  } cas[] = {
      {&Pki().Serveur, u"autre.exemple.test", "hostname mismatch"},
      {&Pki().Serveur, u"127.0.0.2", "IP address mismatch"},
      {&Pki().Expire, u"localhost", "certificate has expired"},
      {&Pki().AutoSigne, u"localhost", "self-signed certificate"},
  };
  for (const auto& c : cas) {
    TPaire paire(*c.Certificat, c.Nom);
    const std::string message = MessageLeve([&] { paire.Negocier(); });
    EXPECT_EQ(message.rfind("Impossible de sécuriser l'échange avec TLS (0x", 0), 0u) << message;
    EXPECT_NE(message.find(std::string(": ") + c.Verification), std::string::npos) << message;
    EXPECT_EQ(paire.Client->GetEtat(), kEtatTLSEchec);
  }
  // An address literal that is in the certificate.
  TPaire adresse(Pki().Serveur, u"127.0.0.1");
  adresse.Negocier();
  EXPECT_EQ(adresse.Client->GetEtat(), kEtatTLSEtabli);
  // Without the root among the machine's anchors.
  std::filesystem::remove_all(RacineTests() / "etc/Morvane/Certificats/ROOT");
  TPaire inconnue(Pki().Serveur);
  EXPECT_NE(
      MessageLeve([&] { inconnue.Negocier(); }).find(": unable to get local issuer certificate"),
      std::string::npos);
}

TEST_F(ContexteSecuriteTLS, DescriptionDeLaConnexion) {
  TPaire paire(Pki().Serveur);
  bool ancienne = true;
  EXPECT_NE(MessageLeve([&] { paire.Client->DecrireConnexion(ancienne); }), "(rien)");
  paire.Negocier();
  EXPECT_EQ(paire.Client->DecrireConnexion(ancienne), u"TLS 1.3, TLS_AES_256_GCM_SHA384 (0x1302)");
  EXPECT_FALSE(ancienne);
  TPairOpenSsl pair(true, TLS1_2_VERSION, &Pki().Serveur);
  const IPtr<IContexteSecuriteTLS> client =
      CreerContexteSecuriteTLS(CreerIdentificationTLSClient(u"localhost", false, nullptr, 0x801C));
  client->Demarrer();
  Pomper(*client, pair);
  EXPECT_EQ(client->DecrireConnexion(ancienne),
            u"TLS 1.2, TLS_ECDHE_RSA_WITH_AES_256_GCM_SHA384 (0xC030)");
  EXPECT_FALSE(ancienne);
}

TEST_F(ContexteSecuriteTLS, RenegociationEtMiseAJourDesCles) {
  // TLS 1.2: the server asks for a new handshake; the state stays established.
  TPairOpenSsl serveur12(true, TLS1_2_VERSION, &Pki().Serveur);
  const IPtr<IContexteSecuriteTLS> client =
      CreerContexteSecuriteTLS(CreerIdentificationTLSClient(u"localhost", false, nullptr, 0x801C));
  client->Demarrer();
  Pomper(*client, serveur12);
  ASSERT_EQ(client->GetEtat(), kEtatTLSEtabli);
  ASSERT_EQ(SSL_renegotiate(serveur12.Session()), 1);
  SSL_do_handshake(serveur12.Session());
  Pomper(*client, serveur12, serveur12.Sortie());
  EXPECT_EQ(SSL_num_renegotiations(serveur12.Session()), 1);
  EXPECT_EQ(client->GetEtat(), kEtatTLSEtabli);
  serveur12.Ecrire("apres");
  Pomper(*client, serveur12, serveur12.Sortie());
  EXPECT_EQ(Texte(client->ExtraireDonneesRecues()), "apres");
  // Nothing can be ciphered while a renegotiation runs, as the platform is in its handshake then.
  SSL_renegotiate(serveur12.Session());
  SSL_do_handshake(serveur12.Session());
  client->RecevoirDonnees(serveur12.Sortie());
  EXPECT_EQ(MessageLeve([&] { client->Chiffrer(Octets("pendant")); }), kEtatAttendu + "1).");
  // TLS 1.3: a key update that asks for ours.
  TPairOpenSsl serveur13(true, TLS1_3_VERSION, &Pki().Serveur);
  const IPtr<IContexteSecuriteTLS> client13 =
      CreerContexteSecuriteTLS(CreerIdentificationTLSClient(u"localhost", false, nullptr, 0x801C));
  client13->Demarrer();
  Pomper(*client13, serveur13);
  ASSERT_EQ(SSL_key_update(serveur13.Session(), SSL_KEY_UPDATE_REQUESTED), 1);
  serveur13.Ecrire("cle neuve");
  Pomper(*client13, serveur13, serveur13.Sortie());
  EXPECT_EQ(Texte(client13->ExtraireDonneesRecues()), "cle neuve");
  client13->Chiffrer(Octets("retour"));
  Pomper(*client13, serveur13);
  EXPECT_EQ(serveur13.Recus, "retour");
  EXPECT_EQ(client13->GetEtat(), kEtatTLSEtabli);
  // The peer's close.
  SSL_shutdown(serveur13.Session());
  Pomper(*client13, serveur13, serveur13.Sortie());
  EXPECT_EQ(client13->GetEtat(), kEtatTLSFerme);
}

// A TLS 1.2 server that asks for a client certificate under the test root, at the handshake and
// again at a renegotiation.
class TServeurExigeant : public TPairOpenSsl {
 public:
  TServeurExigeant() : TPairOpenSsl(true, TLS1_2_VERSION, &TPkiEssai::Instance().Serveur) {
    STACK_OF(X509_NAME)* autorites = sk_X509_NAME_new_null();
    sk_X509_NAME_push(
        autorites,
        X509_NAME_dup(X509_get_subject_name(TPkiEssai::Instance().Racine.Certificat.get())));
    SSL_set_client_CA_list(Session(), autorites);
    SSL_set_verify(Session(), SSL_VERIFY_PEER, nullptr);
    static const unsigned char kContexteSession[] = "essai";
    SSL_set_session_id_context(Session(), kContexteSession, sizeof kContexteSession);
    // A full handshake each time, so that the certificate is asked again.
    SSL_set_options(Session(), SSL_OP_NO_SESSION_RESUMPTION_ON_RENEGOTIATION);
  }
  void Redemander() {
    SSL_renegotiate(Session());
    SSL_do_handshake(Session());
  }
};

TEST_F(ContexteSecuriteTLS, CertificatClientSansCandidatPuisSecondeDemande) {
  TServeurExigeant serveur;
  const IPtr<IContexteSecuriteTLS> client =
      CreerContexteSecuriteTLS(CreerIdentificationTLSClient(u"localhost", false, nullptr, 0x801C));
  client->Demarrer();
  Pomper(*client, serveur);
  ASSERT_EQ(client->GetEtat(), kEtatTLSEtabli);
  EXPECT_EQ(SSL_get0_peer_certificate(serveur.Session()), nullptr);
  serveur.Redemander();
  EXPECT_EQ(
      MessageLeve([&] { Pomper(*client, serveur, serveur.Sortie()); }),
      "Impossible de trouver un certificat client pour poursuivre l'échange TLS - Autorité de "
      "certification : C=FR, O=Morvane Essais, CN=Racine Essai");
  EXPECT_EQ(client->GetEtat(), kEtatTLSEchec);
}

TEST_F(ContexteSecuriteTLS, CertificatClientTrouveDansLeMagasinDeLUtilisateur) {
  const IPtr<IMagasinCertificats> personnel = OuvrirMagasinSysteme(u"MY", false);
  personnel->Ajouter(*CertificatEssai(Pki().Serveur), u"");        // no client usage
  personnel->Ajouter(*CertificatEssai(Pki().Client, false), u"");  // no key
  TServeurExigeant sansCle;
  const IPtr<IContexteSecuriteTLS> client =
      CreerContexteSecuriteTLS(CreerIdentificationTLSClient(u"localhost", false, nullptr, 0x801C));
  client->Demarrer();
  Pomper(*client, sansCle);
  EXPECT_EQ(SSL_get0_peer_certificate(sansCle.Session()), nullptr);
  personnel->Ajouter(*CertificatEssai(Pki().Client), u"");
  TServeurExigeant serveur;
  const IPtr<IContexteSecuriteTLS> autre =
      CreerContexteSecuriteTLS(CreerIdentificationTLSClient(u"localhost", false, nullptr, 0x801C));
  autre->Demarrer();
  Pomper(*autre, serveur);
  ASSERT_EQ(autre->GetEtat(), kEtatTLSEtabli);
  ASSERT_NE(SSL_get0_peer_certificate(serveur.Session()), nullptr);
  EXPECT_EQ(X509_cmp(SSL_get0_peer_certificate(serveur.Session()), Pki().Client.Certificat.get()),
            0);
  // With its intermediate, from the machine's "CA" store.
  const STACK_OF(X509)* chaine = SSL_get_peer_cert_chain(serveur.Session());
  ASSERT_EQ(sk_X509_num(chaine), 1);
  EXPECT_EQ(X509_cmp(sk_X509_value(chaine, 0), Pki().Intermediaire.Certificat.get()), 0);
  // Asked again: the same certificate goes.
  serveur.Redemander();
  Pomper(*autre, serveur, serveur.Sortie());
  EXPECT_EQ(autre->GetEtat(), kEtatTLSEtabli);
}

TEST_F(ContexteSecuriteTLS, CertificatClientApresNegociationEnTLS13) {
  TPairOpenSsl serveur(true, TLS1_3_VERSION, &Pki().Serveur);
  STACK_OF(X509_NAME)* autorites = sk_X509_NAME_new_null();
  sk_X509_NAME_push(autorites, X509_NAME_dup(X509_get_subject_name(Pki().Racine.Certificat.get())));
  SSL_set_client_CA_list(serveur.Session(), autorites);
  SSL_set_verify(serveur.Session(), SSL_VERIFY_PEER | SSL_VERIFY_POST_HANDSHAKE, nullptr);
  const IPtr<IContexteSecuriteTLS> client =
      CreerContexteSecuriteTLS(CreerIdentificationTLSClient(u"localhost", false, nullptr, 0x801C));
  client->Demarrer();
  Pomper(*client, serveur);
  ASSERT_EQ(client->GetEtat(), kEtatTLSEtabli);
  // The first request is answered without certificate.
  ASSERT_EQ(SSL_verify_client_post_handshake(serveur.Session()), 1);
  SSL_do_handshake(serveur.Session());
  Pomper(*client, serveur, serveur.Sortie());
  EXPECT_EQ(client->GetEtat(), kEtatTLSEtabli);
  ASSERT_EQ(SSL_verify_client_post_handshake(serveur.Session()), 1);
  SSL_do_handshake(serveur.Session());
  EXPECT_EQ(
      MessageLeve([&] { Pomper(*client, serveur, serveur.Sortie()); }),
      "Impossible de trouver un certificat client pour poursuivre l'échange TLS - Autorité de "
      "certification : C=FR, O=Morvane Essais, CN=Racine Essai");
}

TEST_F(ContexteSecuriteTLS, IdentificationsRefusees) {
  EXPECT_EQ(MessageLeve([] {
              CreerIdentificationTLSServeur(CertificatEssai(Pki().Serveur, false), false, 0);
            }),
            "EExceptionChiffrement: Impossible d'accéder à la clé privée du certificat.");
  EXPECT_EQ(MessageLeve([] { CreerIdentificationTLSClient(u"", false, nullptr, 0x801C); }),
            "Impossible de sécuriser l'échange avec TLS (0x80090303 - nom du serveur absent)");
  EXPECT_EQ(MessageLeve([] { CreerIdentificationTLSServeur(nullptr, false, 0); }),
            "EExceptionChiffrement: Impossible d'accéder à la clé privée du certificat.");
  EXPECT_EQ(MessageLeve([] {
              CreerIdentificationTLSServeur(CertificatEssai(Pki().Serveur), false, 0)
                  ->IdentificationPourCertificatClient(nullptr);
            }),
            "On ne gère pas encore côté serveur la présence d'un certificat client.");
}

}  // namespace
