// Costs of the cipher, the digests and the obfuscation against raw OpenSSL EVP on the same data,
// with the machine's `openssl speed -evp` figures for AES-256-CBC and SHA-256 in the context.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Securite/Crypto/HachageFlux.h"
#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "tests/Support/FluxFichierLecture.h"

namespace {

const TBytes kCle(32, 0x42);
const TBytes kVecteur(16, 0x24);

TBytes Donnees(size_t ATaille) {
  TBytes donnees(ATaille);
  for (size_t i = 0; i < ATaille; ++i) donnees[i] = static_cast<uint8_t>(i * 13);
  return donnees;
}

void Tailles(benchmark::internal::Benchmark* ABenchmark) {
  for (int64_t taille : {64, 1024, 16384, 1 << 20}) ABenchmark->Arg(taille);
}

void DebitOctets(benchmark::State& AEtat) {
  AEtat.SetBytesProcessed(static_cast<int64_t>(AEtat.iterations()) * AEtat.range(0));
}

void BM_Chiffrer(benchmark::State& AEtat) {
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAES(kCle, kVecteur);
  const TBytes clair = Donnees(static_cast<size_t>(AEtat.range(0)));
  for (auto _ : AEtat) benchmark::DoNotOptimize(chiffreur->Chiffrer(clair));
  DebitOctets(AEtat);
}
BENCHMARK(BM_Chiffrer)->Apply(Tailles);

// The OpenSSL bound: algorithms fetched once, as the program's are; one context, each message
// keyed with its vector into a ready buffer.
const EVP_CIPHER* Aes256Cbc() {
  static EVP_CIPHER* algorithme = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
  return algorithme;
}

void BM_EvpChiffrer(benchmark::State& AEtat) {
  const TBytes clair = Donnees(static_cast<size_t>(AEtat.range(0)));
  TBytes sortie(clair.size() + 16);
  EVP_CIPHER_CTX* contexte = EVP_CIPHER_CTX_new();
  for (auto _ : AEtat) {
    int n1 = 0, n2 = 0;
    EVP_EncryptInit_ex(contexte, Aes256Cbc(), nullptr, kCle.data(), kVecteur.data());
    EVP_EncryptUpdate(contexte, sortie.data(), &n1, clair.data(), static_cast<int>(clair.size()));
    EVP_EncryptFinal_ex(contexte, sortie.data() + n1, &n2);
    benchmark::DoNotOptimize(sortie.data());
  }
  EVP_CIPHER_CTX_free(contexte);
  DebitOctets(AEtat);
}
BENCHMARK(BM_EvpChiffrer)->Apply(Tailles);

void BM_Dechiffrer(benchmark::State& AEtat) {
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAES(kCle, kVecteur);
  const TBytes chiffre = chiffreur->Chiffrer(Donnees(static_cast<size_t>(AEtat.range(0))));
  for (auto _ : AEtat) benchmark::DoNotOptimize(chiffreur->Dechiffrer(chiffre));
  DebitOctets(AEtat);
}
BENCHMARK(BM_Dechiffrer)->Apply(Tailles);

void BM_EvpDechiffrer(benchmark::State& AEtat) {
  const TBytes chiffre =
      CreerChiffreurAES(kCle, kVecteur)->Chiffrer(Donnees(static_cast<size_t>(AEtat.range(0))));
  TBytes sortie(chiffre.size() + 16);
  EVP_CIPHER_CTX* contexte = EVP_CIPHER_CTX_new();
  for (auto _ : AEtat) {
    int n1 = 0, n2 = 0;
    EVP_DecryptInit_ex(contexte, Aes256Cbc(), nullptr, kCle.data(), kVecteur.data());
    EVP_DecryptUpdate(contexte, sortie.data(), &n1, chiffre.data(),
                      static_cast<int>(chiffre.size()));
    EVP_DecryptFinal_ex(contexte, sortie.data() + n1, &n2);
    benchmark::DoNotOptimize(sortie.data());
  }
  EVP_CIPHER_CTX_free(contexte);
  DebitOctets(AEtat);
}
BENCHMARK(BM_EvpDechiffrer)->Apply(Tailles);

void TaillesHachage(benchmark::internal::Benchmark* ABenchmark) {
  for (int64_t algorithme : {ALGO_SHA256, ALGO_SHA384, ALGO_MD5})
    for (int64_t taille : {64, 16384, 1 << 20}) ABenchmark->Args({taille, algorithme});
}

const EVP_MD* DigestBrut(int64_t AAlgorithme) {
  static EVP_MD* sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  static EVP_MD* sha384 = EVP_MD_fetch(nullptr, "SHA384", nullptr);
  static EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
  return AAlgorithme == ALGO_SHA256 ? sha256 : AAlgorithme == ALGO_SHA384 ? sha384 : md5;
}

void BM_HacherTampon(benchmark::State& AEtat) {
  const TBytes donnees = Donnees(static_cast<size_t>(AEtat.range(0)));
  const auto algorithme = static_cast<TypeAlgorithmeCrypto>(AEtat.range(1));
  for (auto _ : AEtat)
    benchmark::DoNotOptimize(HacherTampon(algorithme, donnees.data(), donnees.size()));
  DebitOctets(AEtat);
}
BENCHMARK(BM_HacherTampon)->Apply(TaillesHachage);

void BM_EvpDigest(benchmark::State& AEtat) {
  const TBytes donnees = Donnees(static_cast<size_t>(AEtat.range(0)));
  const EVP_MD* algorithme = DigestBrut(AEtat.range(1));
  unsigned char hachage[EVP_MAX_MD_SIZE];
  for (auto _ : AEtat) {
    unsigned int taille = 0;
    EVP_Digest(donnees.data(), donnees.size(), hachage, &taille, algorithme, nullptr);
    benchmark::DoNotOptimize(hachage);
  }
  DebitOctets(AEtat);
}
BENCHMARK(BM_EvpDigest)->Apply(TaillesHachage);

constexpr size_t kTailleFichier = size_t{64} << 20;

std::string CheminFichierBanc() {
  return (std::filesystem::temp_directory_path() /
          ("kz-bench-securite-" + std::to_string(getpid()) + ".bin"))
      .string();
}

// Written on first use, removed at the end of main.
const std::string& FichierBanc() {
  static const std::string chemin = [] {
    const TBytes donnees = Donnees(kTailleFichier);
    std::ofstream(CheminFichierBanc(), std::ios::binary)
        .write(reinterpret_cast<const char*>(donnees.data()),
               static_cast<std::streamsize>(donnees.size()));
    return CheminFichierBanc();
  }();
  return chemin;
}

void BM_HacherFluxFichier(benchmark::State& AEtat) {
  TFluxFichierLecture flux(FichierBanc());
  for (auto _ : AEtat) benchmark::DoNotOptimize(HacherFlux(ALGO_SHA256, flux));
  AEtat.SetBytesProcessed(static_cast<int64_t>(AEtat.iterations() * kTailleFichier));
}
BENCHMARK(BM_HacherFluxFichier)->Unit(benchmark::kMillisecond);

void BM_EvpBoucleFichier(benchmark::State& AEtat) {
  std::FILE* fichier = std::fopen(FichierBanc().c_str(), "rb");
  std::vector<uint8_t> bloc(16384);
  unsigned char hachage[EVP_MAX_MD_SIZE];
  EVP_MD_CTX* contexte = EVP_MD_CTX_new();
  for (auto _ : AEtat) {
    std::fseek(fichier, 0, SEEK_SET);
    EVP_DigestInit_ex(contexte, DigestBrut(ALGO_SHA256), nullptr);
    size_t lus;
    while ((lus = std::fread(bloc.data(), 1, bloc.size(), fichier)) > 0)
      EVP_DigestUpdate(contexte, bloc.data(), lus);
    unsigned int taille = 0;
    EVP_DigestFinal_ex(contexte, hachage, &taille);
    benchmark::DoNotOptimize(hachage);
  }
  EVP_MD_CTX_free(contexte);
  std::fclose(fichier);
  AEtat.SetBytesProcessed(static_cast<int64_t>(AEtat.iterations() * kTailleFichier));
}
BENCHMARK(BM_EvpBoucleFichier)->Unit(benchmark::kMillisecond);

// Logins are revealed at every comparison: the price of a reveal against a digest of 16 bytes.
void BM_OffusquerEtReveler(benchmark::State& AEtat) {
  for (auto _ : AEtat)
    benchmark::DoNotOptimize(DesoffusquerChaine(OffusquerChaine(u"jean.dupont@ecol")));
}
BENCHMARK(BM_OffusquerEtReveler);

void BM_ComparerLogins(benchmark::State& AEtat) {
  const TypeLoginOffusque a = TypeLoginOffusque::Create(u"jean.dupont@ecol");
  const TypeLoginOffusque b = TypeLoginOffusque::Create(u"Jean.Dupont@ECOL");
  for (auto _ : AEtat) benchmark::DoNotOptimize(TypeLoginOffusque::Comparer(a, b));
}
BENCHMARK(BM_ComparerLogins);

void BM_Sha256De16Octets(benchmark::State& AEtat) {
  const TBytes donnees = Donnees(16);
  for (auto _ : AEtat) benchmark::DoNotOptimize(Sha256Octets(donnees));
}
BENCHMARK(BM_Sha256De16Octets);

// The last lines of `openssl speed` for one algorithm, when the tool is there.
std::string VitesseOpenSsl(const char* AAlgorithme) {
  const std::string commande =
      std::string("openssl speed -seconds 1 -evp ") + AAlgorithme + " 2>/dev/null | tail -1";
  std::FILE* sortie = popen(commande.c_str(), "r");
  if (!sortie) return "indisponible";
  std::string texte;
  char ligne[512];
  while (std::fgets(ligne, sizeof ligne, sortie)) texte += ligne;
  pclose(sortie);
  while (!texte.empty() && (texte.back() == '\n' || texte.back() == ' ')) texte.pop_back();
  return texte.empty() ? "indisponible" : texte;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::AddCustomContext("openssl speed aes-256-cbc (16B 64B 256B 1KiB 8KiB 16KiB, kB/s)",
                              VitesseOpenSsl("aes-256-cbc"));
  benchmark::AddCustomContext("openssl speed sha256 (16B 64B 256B 1KiB 8KiB 16KiB, kB/s)",
                              VitesseOpenSsl("sha256"));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code erreur;
  std::filesystem::remove(CheminFichierBanc(), erreur);
  return 0;
}
