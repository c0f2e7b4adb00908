// The TLS context's cost over raw OpenSSL on the same memory BIOs, measured side by side in one
// run: a message ciphered by a client and deciphered by a server (TLS 1.3, AES-256-GCM) at 64 B,
// 16 KiB and 1 MiB, and a whole handshake. x_brut_sur_notre is raw time over ours (1 = no cost
// added); x_objectif that ratio over the aim of 0.9 for messages (from 16 KiB), of 0.8 for the
// handshake. Under the programs' memory policy, as the results are fresh arrays that the caller
// owns. Then what a client's identification costs with the system's roots (no bound: a figure to
// watch).

#include <benchmark/benchmark.h>
#include <openssl/ssl.h>

#include <chrono>

#include "CommunProduits/Plateforme/PolitiqueMemoire.h"
#include "CommunProduits/Securite/Crypto/ContexteSecuriteTLS.h"
#include "CommunProduits/Securite/Crypto/VerificationCertificatServeur.h"
#include "bench/BancTLS.h"

namespace {

using THorloge = std::chrono::steady_clock;

// Raw OpenSSL: two sessions over memory BIOs, as the context holds them.
struct TPaireBrute {
  SSL_CTX* ContexteClient = SSL_CTX_new(TLS_client_method());
  SSL_CTX* ContexteServeur = SSL_CTX_new(TLS_server_method());
  SSL* Client = nullptr;
  SSL* Serveur = nullptr;

  TPaireBrute() {
    const TCertificatBanc& banc = CertificatBanc();
    SSL_CTX_use_certificate(ContexteServeur, banc.Certificat);
    SSL_CTX_use_PrivateKey(ContexteServeur, banc.Cle);
    X509_STORE_add_cert(SSL_CTX_get_cert_store(ContexteClient), banc.Certificat);
    SSL_CTX_set_verify(ContexteClient, SSL_VERIFY_PEER, nullptr);
  }
  ~TPaireBrute() {
    Liberer();
    SSL_CTX_free(ContexteClient);
    SSL_CTX_free(ContexteServeur);
  }
  void Liberer() {
    SSL_free(Client);
    SSL_free(Serveur);
    Client = Serveur = nullptr;
  }
  static SSL* Session(SSL_CTX* AContexte) {
    SSL* session = SSL_new(AContexte);
    BIO* lecture = BIO_new(BIO_s_mem());
    BIO_set_mem_eof_return(lecture, -1);
    SSL_set_bio(session, lecture, BIO_new(BIO_s_mem()));
    return session;
  }
  // Moves what A wrote to B's input.
  static bool Passer(SSL* A, SSL* B, TBytes& ATampon) {
    BIO* sortie = SSL_get_wbio(A);
    const size_t taille = BIO_pending(sortie);
    if (taille == 0) return false;
    ATampon.resize(taille);
    BIO_read(sortie, ATampon.data(), static_cast<int>(taille));
    BIO_write(SSL_get_rbio(B), ATampon.data(), static_cast<int>(taille));
    return true;
  }
  void Negocier() {
    Liberer();
    Client = Session(ContexteClient);
    Serveur = Session(ContexteServeur);
    SSL_set1_host(Client, "localhost");
    SSL_set_connect_state(Client);
    SSL_set_accept_state(Serveur);
    TBytes tampon;
    for (bool mouvement = true; mouvement;) {
      SSL_do_handshake(Client);
      mouvement = Passer(Client, Serveur, tampon);
      SSL_do_handshake(Serveur);
      mouvement = Passer(Serveur, Client, tampon) || mouvement;
    }
    // The server's tickets.
    char octet;
    SSL_read(Client, &octet, 1);
  }
};

struct TPaireNotre {
  // The server's first: it puts the certificate among the machine's anchors.
  IPtr<IInfoIdentificationTLS> IdentificationServeur =
      CreerIdentificationTLSServeur(CertificatBanc().Interface, false, 0x1001C);
  IPtr<IInfoIdentificationTLS> IdentificationClient =
      CreerIdentificationTLSClient(u"localhost", false, nullptr, 0x801C);
  IPtr<IContexteSecuriteTLS> Client;
  IPtr<IContexteSecuriteTLS> Serveur;

  void Negocier() {
    Client = CreerContexteSecuriteTLS(IdentificationClient);
    Serveur = CreerContexteSecuriteTLS(IdentificationServeur);
    Client->Demarrer();
    Serveur->Demarrer();
    EchangerDonneesTLS(*Client, *Serveur);
  }
};

void Rapport(benchmark::State& AEtat, double ANotre, double ABrut, double AObjectif) {
  const auto fois = static_cast<double>(AEtat.iterations());
  AEtat.counters["us_notre"] = ANotre / fois * 1e6;
  AEtat.counters["us_brut"] = ABrut / fois * 1e6;
  const double ratio = ANotre > 0 ? ABrut / ANotre : 0;
  AEtat.counters["x_brut_sur_notre"] = ratio;
  AEtat.counters["x_objectif"] = ratio / AObjectif;
}

double Secondes(THorloge::time_point ADebut) {
  return std::chrono::duration<double>(THorloge::now() - ADebut).count();
}

void BM_MessageTLS(benchmark::State& AEtat) {
  const size_t taille = static_cast<size_t>(AEtat.range(0));
  const TBytes message(taille, 0x5A);
  TPaireNotre notre;
  notre.Negocier();
  TPaireBrute brute;
  brute.Negocier();
  TBytes tampon;
  TBytes recu(taille);
  double dureeNotre = 0;
  double dureeBrute = 0;
  for (auto _ : AEtat) {
    THorloge::time_point debut = THorloge::now();
    notre.Client->Chiffrer(message);
    notre.Serveur->RecevoirDonnees(notre.Client->ExtraireDonneesAEmettre());
    benchmark::DoNotOptimize(notre.Serveur->ExtraireDonneesRecues());
    dureeNotre += Secondes(debut);
    debut = THorloge::now();
    SSL_write(brute.Client, message.data(), static_cast<int>(taille));
    TPaireBrute::Passer(brute.Client, brute.Serveur, tampon);
    size_t lus = 0, total = 0;
    while (total < taille &&
           SSL_read_ex(brute.Serveur, recu.data() + total, taille - total, &lus) == 1)
      total += lus;
    benchmark::DoNotOptimize(recu.data());
    dureeBrute += Secondes(debut);
  }
  AEtat.SetBytesProcessed(static_cast<int64_t>(AEtat.iterations()) * AEtat.range(0));
  Rapport(AEtat, dureeNotre, dureeBrute, 0.9);
}
BENCHMARK(BM_MessageTLS)->Arg(64)->Arg(16384)->Arg(1 << 20);

void BM_NegociationTLS(benchmark::State& AEtat) {
  TPaireNotre notre;
  TPaireBrute brute;
  double dureeNotre = 0;
  double dureeBrute = 0;
  for (auto _ : AEtat) {
    THorloge::time_point debut = THorloge::now();
    notre.Negocier();
    dureeNotre += Secondes(debut);
    debut = THorloge::now();
    brute.Negocier();
    dureeBrute += Secondes(debut);
  }
  Rapport(AEtat, dureeNotre, dureeBrute, 0.8);
}
BENCHMARK(BM_NegociationTLS)->Unit(benchmark::kMillisecond);

// A client's identification, with the system's bundle of roots among the machine's anchors: what
// each new secured connection of a client pays before its handshake.
void BM_IdentificationClientTLS(benchmark::State& AEtat) {
  CertificatBanc();
  for (auto _ : AEtat)
    benchmark::DoNotOptimize(CreerIdentificationTLSClient(u"localhost", false, nullptr, 0x801C));
}
BENCHMARK(BM_IdentificationClientTLS)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  AppliquerPolitiqueMemoire();
  return LancerBancsTLS(argc, argv);
}
