// Our TLS contexts against the openssl command over loopback TCP, the test pumping bytes between
// the socket and the context.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "CommunProduits/Securite/Crypto/ContexteSecuriteTLS.h"
#include "tests/CommunProduits/Securite/Crypto/OutilsTestsTLS.h"
#include "tests/Support/ProgrammeEnfantEssai.h"

namespace {

constexpr int kDelaiMs = 10000;

class TSocketEssai {
 public:
  explicit TSocketEssai(int AFd) : FFd(AFd) {}
  ~TSocketEssai() {
    if (FFd >= 0) close(FFd);
  }
  int Fd() const { return FFd; }

 private:
  int FFd;
};

sockaddr_in Boucle(uint16_t APort) {
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_port = htons(APort);
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return adresse;
}

int Connecter(uint16_t APort) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in adresse = Boucle(APort);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Sends what the context has to send, then gives it what arrives, until AFini or the delay.
template <class F>
bool Pomper(IContexteSecuriteTLS& AContexte, int ASocket, F AFini) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDelaiMs);
  while (std::chrono::steady_clock::now() < limite) {
    const TBytes sortie = AContexte.ExtraireDonneesAEmettre();
    if (!sortie.empty() && send(ASocket, sortie.data(), sortie.size(), MSG_NOSIGNAL) !=
                               static_cast<ssize_t>(sortie.size()))
      return false;
    if (AFini()) return true;
    pollfd attente{ASocket, POLLIN, 0};
    if (poll(&attente, 1, 100) <= 0) continue;
    uint8_t tampon[16384];
    const ssize_t lus = recv(ASocket, tampon, sizeof tampon, 0);
    if (lus <= 0) return AFini();
    AContexte.RecevoirDonnees(std::span<const uint8_t>(tampon, static_cast<size_t>(lus)));
  }
  return false;
}

class PairsOpenSsl : public ::testing::Test {
 protected:
  void SetUp() override { InstallerPkiMachine(); }
};

TEST_F(PairsOpenSsl, NotreClientContreSServer) {
  const struct {
    std::vector<std::string> Options;
    bool Anciennes;
    const char16_t* Debut;
    bool Ancienne;
  } cas[] = {
      {{"-tls1_3"}, false, u"TLS 1.3, TLS_AES_256_GCM_SHA384 (0x1302)", false},
      {{"-tls1_2"}, false, u"TLS 1.2, TLS_ECDHE_RSA_WITH_AES_256_GCM_SHA384 (0xC030)", false},
      {{"-tls1", "-cipher", "DEFAULT@SECLEVEL=0"}, true, u"TLS 1.0, ", true},
  };
  for (const auto& c : cas) {
    std::vector<std::string> arguments = {"s_server",    "-accept",
                                          "127.0.0.1:0", "-naccept",
                                          "1",           "-rev",
                                          "-cert",       Pki().Serveur.FichierCertificat(),
                                          "-key",        Pki().Serveur.FichierCle(),
                                          "-cert_chain", Pki().Intermediaire.FichierCertificat()};
    arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
    TProgrammeEnfantEssai serveur("/usr/bin/openssl", arguments);
    ASSERT_TRUE(serveur.Lance());
    std::optional<std::string> ligne;
    while ((ligne = serveur.LireLigne(kDelaiMs)) && ligne->rfind("ACCEPT", 0) != 0) {
    }
    ASSERT_TRUE(ligne);
    const TSocketEssai socket(
        Connecter(static_cast<uint16_t>(std::stoi(ligne->substr(ligne->rfind(':') + 1)))));
    ASSERT_GE(socket.Fd(), 0);
    const IPtr<IContexteSecuriteTLS> client = CreerContexteSecuriteTLS(
        CreerIdentificationTLSClient(u"localhost", c.Anciennes, nullptr, 0x801C));
    client->Demarrer();
    ASSERT_TRUE(Pomper(*client, socket.Fd(), [&] { return client->GetEtat() == kEtatTLSEtabli; }));
    bool ancienne = !c.Ancienne;
    EXPECT_EQ(client->DecrireConnexion(ancienne).rfind(c.Debut, 0), 0u)
        << EnUtf8(client->DecrireConnexion(ancienne));
    EXPECT_EQ(ancienne, c.Ancienne);
    client->Chiffrer(Octets("Coucou serveur !\n"));
    std::string recu;
    EXPECT_TRUE(Pomper(*client, socket.Fd(), [&] {
      recu += Texte(client->ExtraireDonneesRecues());
      return recu.find('\n') != std::string::npos;
    }));
    EXPECT_EQ(recu.substr(0, recu.find('\n')), "! ruevres uocuoC");
    client->Terminer();
    Pomper(*client, socket.Fd(), [] { return true; });
  }
}

TEST_F(PairsOpenSsl, NotreServeurContreSClient) {
  const TSocketEssai ecoute(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in adresse = Boucle(0);
  ASSERT_EQ(bind(ecoute.Fd(), reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  ASSERT_EQ(listen(ecoute.Fd(), 1), 0);
  socklen_t longueur = sizeof adresse;
  getsockname(ecoute.Fd(), reinterpret_cast<sockaddr*>(&adresse), &longueur);
  TProgrammeEnfantEssai client(
      "/usr/bin/openssl",
      {"s_client", "-connect", "127.0.0.1:" + std::to_string(ntohs(adresse.sin_port)),
       "-servername", "localhost", "-verify_hostname", "localhost", "-verify_return_error",
       "-CAfile", Pki().Racine.FichierCertificat(), "-quiet"});
  ASSERT_TRUE(client.Lance());
  pollfd attente{ecoute.Fd(), POLLIN, 0};
  ASSERT_EQ(poll(&attente, 1, kDelaiMs), 1);
  const TSocketEssai socket(accept4(ecoute.Fd(), nullptr, nullptr, SOCK_CLOEXEC));
  const IPtr<IContexteSecuriteTLS> serveur = CreerContexteSecuriteTLS(
      CreerIdentificationTLSServeur(CertificatEssai(Pki().Serveur), false, 0x1001C));
  serveur->Demarrer();
  ASSERT_TRUE(Pomper(*serveur, socket.Fd(), [&] { return serveur->GetEtat() == kEtatTLSEtabli; }));
  ASSERT_TRUE(client.Ecrire("Coucou serveur !\n"));
  std::string recu;
  EXPECT_TRUE(Pomper(*serveur, socket.Fd(), [&] {
    recu += Texte(serveur->ExtraireDonneesRecues());
    return recu.find('\n') != std::string::npos;
  }));
  EXPECT_EQ(recu, "Coucou serveur !\n");
  serveur->Chiffrer(Octets("Coucou client !\n"));
  Pomper(*serveur, socket.Fd(), [] { return true; });
  EXPECT_EQ(client.LireLigne(kDelaiMs).value_or("(rien)"), "Coucou client !");
  serveur->Terminer();
  Pomper(*serveur, socket.Fd(), [] { return true; });
  client.FermerEntree();
  const std::optional<int> statut = client.AttendreFin(kDelaiMs);
  ASSERT_TRUE(statut);
  EXPECT_TRUE(WIFEXITED(*statut) && WEXITSTATUS(*statut) == 0) << *statut;
}

}  // namespace
