// The remote file system's worker operations against bounds measured in the same run, each
// reported as a ratio counter x_objectif:
// - BM_ListageTravailleur: a listing of a folder of 10 000 files with the filter ".xml", against
//   a bare std::filesystem::directory_iterator with one lstat per entry over the same folder (the
//   worker adds the mask match, the record and the date conversion);
// - BM_LectureContenu: a whole cached file of 32 MiB read into its answer, against read() of the
//   same file plus one pass of zlib and AES-256-CBC over its bytes, as a frame would carry it.
// Both run in turns in each iteration, so that the caches and the machine's load weigh alike.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "relay/administration/SystemeFichiersOperations.h"

namespace {

namespace fs = std::filesystem;
using THorloge = std::chrono::steady_clock;

double Secondes(THorloge::time_point ADebut) {
  return std::chrono::duration<double>(THorloge::now() - ADebut).count();
}

struct TDossierBanc {
  TDossierBanc() {
    char modele[] = "/tmp/bench-fichiers-XXXXXX";
    Chemin = mkdtemp(modele);
  }
  ~TDossierBanc() { fs::remove_all(Chemin); }
  fs::path Chemin;
};

void BM_ListageTravailleur(benchmark::State& AEtat) {
  const TDossierBanc dossier;
  for (int i = 0; i < 10000; ++i)
    std::ofstream(dossier.Chemin / ("emploi-du-temps-" + std::to_string(i) +
                                    (i % 2 ? ".xml" : ".txt")))
        << i;
  const String chemin = DepuisUtf8(dossier.Chemin.string());
  double travail = 0;
  double reference = 0;
  for (auto _ : AEtat) {
    THorloge::time_point debut = THorloge::now();
    benchmark::DoNotOptimize(RepertoiresEtFichiers(chemin, {u".xml"}, false));
    travail += Secondes(debut);
    debut = THorloge::now();
    std::vector<std::pair<std::string, int64_t>> entrees;
    for (const fs::directory_entry& entree : fs::directory_iterator(dossier.Chemin)) {
      struct stat etat;
      if (lstat(entree.path().c_str(), &etat) == 0)
        entrees.emplace_back(entree.path().filename().string(), etat.st_size);
    }
    benchmark::DoNotOptimize(entrees);
    reference += Secondes(debut);
  }
  AEtat.counters["x_objectif"] = reference > 0 ? travail / reference : 0;
}
BENCHMARK(BM_ListageTravailleur)->Unit(benchmark::kMillisecond);

// read() of the whole file, then one deflate and one AES-256-CBC encryption of its bytes.
size_t LectureEtTrame(const fs::path& AChemin, std::vector<uint8_t>& ATampon,
                      std::vector<uint8_t>& ACompresse, std::vector<uint8_t>& AChiffre) {
  const int fd = open(AChemin.c_str(), O_RDONLY | O_CLOEXEC);
  size_t lus = 0;
  for (ssize_t n; (n = read(fd, ATampon.data() + lus, ATampon.size() - lus)) > 0;)
    lus += static_cast<size_t>(n);
  close(fd);
  uLongf compresse = static_cast<uLongf>(ACompresse.size());
  compress2(ACompresse.data(), &compresse, ATampon.data(), lus, Z_DEFAULT_COMPRESSION);
  static const std::vector<uint8_t> kCle(32, 0x17);
  static const std::vector<uint8_t> kVecteur(16, 0);
  EVP_CIPHER_CTX* aes = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(aes, EVP_aes_256_cbc(), nullptr, kCle.data(), kVecteur.data());
  int produit = 0;
  int dernier = 0;
  EVP_EncryptUpdate(aes, AChiffre.data(), &produit, ACompresse.data(), static_cast<int>(compresse));
  EVP_EncryptFinal_ex(aes, AChiffre.data() + produit, &dernier);
  EVP_CIPHER_CTX_free(aes);
  return static_cast<size_t>(produit + dernier);
}

void BM_LectureContenu(benchmark::State& AEtat) {
  const TDossierBanc dossier;
  constexpr size_t kTaille = 32u << 20;
  const fs::path fichier = dossier.Chemin / "export.xml";
  {
    std::mt19937 generateur(12345);
    static const char* const kMots[] = {"<cours ", "salle=\"", "B12\" ", "jour=\"", "lundi\" ",
                                        "prof=\"", "Durand\"", "/>\n"};
    std::string texte;
    while (texte.size() < kTaille) texte += kMots[generateur() % 8];
    texte.resize(kTaille);
    std::ofstream(fichier, std::ios::binary) << texte;
  }
  const String chemin = DepuisUtf8(fichier.string());
  std::vector<uint8_t> tampon(kTaille);
  std::vector<uint8_t> compresse(compressBound(kTaille));
  std::vector<uint8_t> chiffre(compresse.size() + 16);
  double travail = 0;
  double reference = 0;
  for (auto _ : AEtat) {
    THorloge::time_point debut = THorloge::now();
    benchmark::DoNotOptimize(LireContenuFichier(chemin, TailleMaxContenuFichier()));
    travail += Secondes(debut);
    debut = THorloge::now();
    benchmark::DoNotOptimize(LectureEtTrame(fichier, tampon, compresse, chiffre));
    reference += Secondes(debut);
  }
  AEtat.SetBytesProcessed(static_cast<int64_t>(AEtat.iterations() * kTaille));
  AEtat.counters["x_objectif"] = reference > 0 ? travail / reference : 0;
}
BENCHMARK(BM_LectureContenu)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
