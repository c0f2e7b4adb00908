// The SMTP client beside its bounds, timed in the same run.
// - The reply path: replies fed in 16 KiB reads (the RCPT TO answers of a large pipelined batch)
//   against a memchr search for CR LF. Counters: x_objectif, the client's time over the scan's
//   (target: within 10); ns_par_reponse, flat as the stream grows.
// - The DATA phase of one 10 MiB mail over implicit TLS to a loopback sink that reads and
//   discards, against OpenSSL's SSL_write of the same bytes to the same sink; the sink times both
//   from its 354 to the terminator. Counters: x_brut_sur_notre, the raw time over the client's
//   (its throughput's share); x_objectif, that share over the aim of 0.8 (target: at least 1).

#include <benchmark/benchmark.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "CommunProduits/Internet/ClientSmtp.h"
#include "bench/BancTLS.h"
#include "tests/Support/PortsLibres.h"

namespace {

// Hands out its mails once; reports nothing.
class TCallBackLot final : public TImplemente<TObjetInterfacable, ICallBackClientSmtp> {
 public:
  KZ_CLASSE(TCallBackLot, TObjetInterfacable)
  explicit TCallBackLot(TypeCourriersSmtp ACourriers)
      : TImplemente(true), FCourriers(std::move(ACourriers)) {}
  void DemanderApprovisionement(TypeCourriersSmtp& ACourriers) override {
    ACourriers = std::exchange(FCourriers, {});
  }
  void TraiterTrace(const String&) override {}
  void TraiterErreur(const String&) override {}
  void TraiterEchecCourrierEnvoye(const String&, const TypeCourrierSmtp&) override {}
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp&) override {}

 private:
  TypeCourriersSmtp FCourriers;
};

template <class F>
double Chronometrer(F AFaire) {
  const auto debut = std::chrono::steady_clock::now();
  AFaire();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

void BM_ReponsesSmtp(benchmark::State& AEtat) {
  const int64_t nombre = AEtat.range(0);
  std::string flux;
  for (int64_t i = 0; i < nombre; ++i) flux += "250 2.1.5 OK\r\n";
  constexpr size_t kLecture = 16384;
  TypeConfigSmtp config;
  config.NomServeur = u"127.0.0.1";
  config.PortTcpServeur = 25;
  config.NomClient = u"banc";
  config.Confirmes = true;
  double client = 0, scan = 0;
  for (auto _ : AEtat) {
    TClientSmtp smtp(config, CreerReference<TCallBackLot>(TypeCourriersSmtp{}), false);
    client += Chronometrer([&] {
      for (size_t debut = 0; debut < flux.size(); debut += kLecture) {
        const size_t taille = std::min(kLecture, flux.size() - debut);
        smtp.RecevoirDonnees(TBytes(flux.begin() + debut, flux.begin() + debut + taille));
        while (!smtp.ExtraireLigne().empty()) {
        }
      }
    });
    scan += Chronometrer([&] {
      size_t lignes = 0;
      for (size_t debut = 0; debut < flux.size(); debut += kLecture) {
        const char* p = flux.data() + debut;
        const char* fin = p + std::min(kLecture, flux.size() - debut);
        while ((p = static_cast<const char*>(std::memchr(p, '\r', fin - p))) != nullptr)
          ++p, ++lignes;
      }
      benchmark::DoNotOptimize(lignes);
    });
  }
  AEtat.counters["x_objectif"] = client / scan;
  AEtat.counters["ns_par_reponse"] =
      client * 1e9 / (static_cast<double>(nombre) * static_cast<double>(AEtat.iterations()));
}
BENCHMARK(BM_ReponsesSmtp)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// An SMTP server on implicit TLS that answers every command and discards mail data; it times
// each DATA phase, from its 354 to the terminator it reads.
class TPuitsSmtpTLS {
 public:
  TPuitsSmtpTLS() {
    SSL_CTX_use_certificate(FContexte, CertificatBanc().Certificat);
    SSL_CTX_use_PrivateKey(FContexte, CertificatBanc().Cle);
    FEcoute = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    socklen_t longueur = 0;
    const sockaddr_storage adresse = AdresseBouclageEssai(AF_INET, 0, longueur);
    bind(FEcoute, reinterpret_cast<const sockaddr*>(&adresse), longueur);
    listen(FEcoute, 4);
    Port = PortLocalEssai(FEcoute);
    FFil = std::thread([this] {
      for (int client; (client = accept4(FEcoute, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        Servir(client);
        close(client);
      }
    });
  }
  ~TPuitsSmtpTLS() {
    shutdown(FEcoute, SHUT_RDWR);
    FFil.join();
    close(FEcoute);
    SSL_CTX_free(FContexte);
  }

  // Seconds of the last DATA phase.
  double DureeDonnees() const { return FDureeDonnees.load(); }

  uint16_t Port = 0;

 private:
  void Servir(int AClient) {
    SSL* ssl = SSL_new(FContexte);
    SSL_set_fd(ssl, AClient);
    std::string tampon;
    char bloc[65536];
    // False once the peer is gone.
    const auto lire = [&] {
      size_t lus = 0;
      if (SSL_read_ex(ssl, bloc, sizeof bloc, &lus) != 1) return false;
      tampon.append(bloc, lus);
      return true;
    };
    const auto ecrire = [&](const char* ATexte) { SSL_write(ssl, ATexte, static_cast<int>(std::strlen(ATexte))); };
    if (SSL_accept(ssl) == 1) {
      ecrire("220 puits ESMTP\r\n");
      for (bool fin = false; !fin;) {
        size_t finLigne;
        while ((finLigne = tampon.find("\r\n")) == std::string::npos)
          if (!lire()) fin = true, finLigne = 0;
        if (fin) break;
        const std::string commande = tampon.substr(0, 4);
        tampon.erase(0, finLigne + 2);
        if (commande == "EHLO") {
          ecrire("250-puits\r\n250 PIPELINING\r\n");
        } else if (commande == "DATA") {
          ecrire("354 go\r\n");
          const auto debut = std::chrono::steady_clock::now();
          // Only the tail is kept: the terminator may straddle two reads.
          size_t terminateur;
          while ((terminateur = tampon.find("\r\n.\r\n")) == std::string::npos) {
            if (tampon.size() > 4) tampon.erase(0, tampon.size() - 4);
            if (!lire()) break;
          }
          FDureeDonnees = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
          if (terminateur != std::string::npos) tampon.erase(0, terminateur + 5);
          ecrire("250 ok\r\n");
        } else if (commande == "QUIT") {
          ecrire("221 bye\r\n");
          fin = true;
        } else {
          ecrire("250 ok\r\n");
        }
      }
    }
    SSL_shutdown(ssl);
    SSL_free(ssl);
  }

  SSL_CTX* FContexte = SSL_CTX_new(TLS_server_method());
  int FEcoute = -1;
  std::atomic<double> FDureeDonnees{0};
  std::thread FFil;
};

// The bound: greeting, DATA, the same bytes with one SSL_write, QUIT.
void EnvoyerBrut(uint16_t APort, const std::string& ADonnees) {
  SSL_CTX* contexte = SSL_CTX_new(TLS_client_method());
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  socklen_t longueur = 0;
  const sockaddr_storage adresse = AdresseBouclageEssai(AF_INET, APort, longueur);
  connect(s, reinterpret_cast<const sockaddr*>(&adresse), longueur);
  SSL* ssl = SSL_new(contexte);
  SSL_set_fd(ssl, s);
  SSL_connect(ssl);
  char reponse[512];
  const auto lireReponse = [&] { SSL_read(ssl, reponse, sizeof reponse); };
  lireReponse();
  SSL_write(ssl, "DATA\r\n", 6);
  lireReponse();
  SSL_write(ssl, ADonnees.data(), static_cast<int>(ADonnees.size()));
  lireReponse();
  SSL_write(ssl, "QUIT\r\n", 6);
  lireReponse();
  SSL_shutdown(ssl);
  SSL_free(ssl);
  close(s);
  SSL_CTX_free(contexte);
}

void BM_DonneesSmtpTLS(benchmark::State& AEtat) {
  constexpr size_t kTaille = 10 << 20;
  std::string ligne(76, 'm');
  ligne += "\r\n";
  std::string donnees;
  donnees.reserve(kTaille + ligne.size());
  while (donnees.size() < kTaille) donnees += ligne;
  TPuitsSmtpTLS puits;
  TypeConfigSmtp config;
  config.NomServeur = u"localhost";
  config.PortTcpServeur = puits.Port;
  config.NomClient = u"banc";
  config.TLSImplicite = true;
  config.TimeOut = 60000;
  config.Confirmes = true;
  TypeCourrierSmtp courrier;
  courrier.Expediteur = {u"Banc", u"banc@lycee.test"};
  courrier.Destinataires[0].push_back({u"", u"puits@lycee.test"});
  courrier.Donnees = DepuisUtf8(donnees);
  double notre = 0, brut = 0;
  for (auto _ : AEtat) {
    TClientSmtp smtp(config, CreerReference<TCallBackLot>(TypeCourriersSmtp{courrier}), false);
    smtp.EnvoyerTout();
    notre += puits.DureeDonnees();
    EnvoyerBrut(puits.Port, donnees + ".\r\n");
    brut += puits.DureeDonnees();
  }
  const auto fois = static_cast<double>(AEtat.iterations());
  AEtat.counters["Mio_s_notre"] = static_cast<double>(kTaille) / (1 << 20) * fois / notre;
  AEtat.counters["Mio_s_brut"] = static_cast<double>(kTaille) / (1 << 20) * fois / brut;
  AEtat.counters["x_brut_sur_notre"] = brut / notre;
  AEtat.counters["x_objectif"] = brut / notre / 0.8;
}
BENCHMARK(BM_DonneesSmtpTLS)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return LancerBancsTLS(argc, argv); }
