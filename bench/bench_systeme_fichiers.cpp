// The remote file system's operations against bounds measured in the same run, each reported as
// a ratio counter x_objectif:
// - BM_ListageTravailleur: a listing of a folder of 10 000 files with the filter ".xml", against
//   a bare std::filesystem::directory_iterator with one lstat per entry over the same folder (the
//   worker adds the mask match, the record and the date conversion);
// - BM_ListageDistant: the same listing asked by a console through the real remote-call path
//   (BancSystemeFichiersDistant.h; argument 1 for TCP loopback, 0 for the local socket), from the
//   call to its success callback, the list having come through the result callback. Counters:
//   p50_ms of the listings; octets, the list's marshalled bytes plus the frame's and the call's
//   headers; paire_p50_ms, a plain round trip of that many bytes over the same kind of socket
//   pair (tools/appels), and x_paire_p50 the ratio to it; nu_p50_ms, the bare listing above, in
//   turns with the calls; aes_2_ms, one encryption and one decryption of those bytes under
//   AES-256-CBC (the keyed channel's); x_objectif, p50 over 1.5 times the sum of the three, the
//   end-to-end calls' bound;
// - BM_LectureContenu: a whole cached file of 32 MiB read into its answer, against read() of the
//   same file plus one pass of zlib and AES-256-CBC over its bytes, as a frame would carry it.
// The worker rows run both sides in turns in each iteration, so that the caches and the machine's
// load weigh alike.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "CommunProduits/Serialisation/Descriptions/Marshalling.h"
#include "bench/BancSystemeFichiersDistant.h"
#include "relay/administration/SystemeFichiersOperations.h"
#include "tools/appels/MesuresAppels.h"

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

// 10 000 files, every other one ending ".xml".
void CreerDixMilleFichiers(const fs::path& ADossier) {
  for (int i = 0; i < 10000; ++i)
    std::ofstream(ADossier / ("emploi-du-temps-" + std::to_string(i) + (i % 2 ? ".xml" : ".txt")))
        << i;
}

// What a bare listing of the folder costs: its entries, each with lstat.
std::vector<std::pair<std::string, int64_t>> ListageNu(const fs::path& ADossier) {
  std::vector<std::pair<std::string, int64_t>> entrees;
  for (const fs::directory_entry& entree : fs::directory_iterator(ADossier)) {
    struct stat etat;
    if (lstat(entree.path().c_str(), &etat) == 0)
      entrees.emplace_back(entree.path().filename().string(), etat.st_size);
  }
  return entrees;
}

void BM_ListageTravailleur(benchmark::State& AEtat) {
  const TDossierBanc dossier;
  CreerDixMilleFichiers(dossier.Chemin);
  const String chemin = DepuisUtf8(dossier.Chemin.string());
  double travail = 0;
  double reference = 0;
  for (auto _ : AEtat) {
    THorloge::time_point debut = THorloge::now();
    benchmark::DoNotOptimize(RepertoiresEtFichiers(chemin, {u".xml"}, false));
    travail += Secondes(debut);
    debut = THorloge::now();
    benchmark::DoNotOptimize(ListageNu(dossier.Chemin));
    reference += Secondes(debut);
  }
  AEtat.counters["x_objectif"] = reference > 0 ? travail / reference : 0;
}
BENCHMARK(BM_ListageTravailleur)->Unit(benchmark::kMillisecond);

// The console's callback objects: the list's size, or the list itself when asked, then the end.
class TRappelsListage final : public TImplemente<TObjetInterfacable, ICallbackStatutOperation,
                                                 ICallbackListeRepertoiresEtFichiers> {
 public:
  KZ_CLASSE(TRappelsListage, TObjetInterfacable)
  explicit TRappelsListage(bool AGarderListe) : TImplemente(true), FGarderListe(AGarderListe) {}

  void Invoke(const TypeFichiersOuRepertoires& AEntrees) override {
    NombreEntrees = AEntrees.size();
    if (FGarderListe) Entrees = AEntrees;
  }
  void SignalerSucces() override { Fini = true; }
  void SignalerEchec(const String& AErreur) override {
    Erreur = AErreur.empty() ? u"?" : AErreur;
    Fini = true;
  }
  void SignalerCodeEchec(uint32_t, const String& AErreur) override { SignalerEchec(AErreur); }

  bool Fini = false;
  String Erreur;
  size_t NombreEntrees = 0;
  TypeFichiersOuRepertoires Entrees;

 private:
  const bool FGarderListe;
};

// The bytes of the result callback's parameters, as its proxy marshals them.
size_t OctetsListe(const TypeFichiersOuRepertoires& AEntrees) {
  const IPtr<IInfoServiceInvocable> description =
      CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
          KzDeclarationDe<ICallbackListeRepertoiresEtFichiers>::Declaration(), 0);
  void* const adresses[] = {const_cast<TypeFichiersOuRepertoires*>(&AEntrees)};
  size_t octets = 0;
  MarshallerAppel(*description, 3, adresses, nullptr, TFSTout::Classe(),
                  [&](TBytes ABloc, int32_t) {
                    octets = ABloc.size();
                    return TBytes();
                  });
  return octets;
}

// Argument: 1 for TCP, 0 for the local socket.
void BM_ListageDistant(benchmark::State& AEtat) {
  const bool tcp = AEtat.range(0) != 0;
  const TDossierBanc dossier;
  const fs::path liste = dossier.Chemin / "liste";
  fs::create_directory(liste);
  CreerDixMilleFichiers(liste);
  TBancSystemeFichiersDistant banc(tcp, dossier.Chemin);
  const String chemin = DepuisUtf8(liste.string());
  const auto lister = [&](bool AGarderListe) {
    const auto rappels = CreerReference<TRappelsListage>(AGarderListe);
    banc.Distant->GetRepertoiresEtFichiers(u"", chemin, {u".xml"}, false, rappels, rappels);
    banc.AttendreQue([&] { return rappels->Fini; });
    return rappels;
  };
  const IPtr<TRappelsListage> premier = lister(true);
  if (!premier->Erreur.empty() || premier->Entrees.size() != 5000) {
    const std::string erreur =
        premier->Erreur.empty() ? "the listing is incomplete" : EnUtf8(premier->Erreur);
    AEtat.SkipWithError(erreur.c_str());
    return;
  }
  // The bare listing in turns with the calls, out of the row's time.
  std::vector<double> durees;
  std::vector<double> nues;
  for (auto _ : AEtat) {
    THorloge::time_point debut = THorloge::now();
    benchmark::DoNotOptimize(lister(false)->NombreEntrees);
    durees.push_back(Secondes(debut) * 1e6);
    AEtat.PauseTiming();
    debut = THorloge::now();
    benchmark::DoNotOptimize(ListageNu(liste));
    nues.push_back(Secondes(debut) * 1e6);
    AEtat.ResumeTiming();
  }
  // The frame's and the call's headers, added to the list in the plain round trip.
  constexpr size_t kEnTetes = 128;
  const size_t octets = OctetsListe(premier->Entrees) + kEnTetes;
  const int nombre = static_cast<int>(std::max<size_t>(durees.size(), 5));
  const double p50 = Statistiques(durees).P50Us / 1000;
  const double nu = Statistiques(nues).P50Us / 1000;
  const double paire = Statistiques(PingPongBrut(tcp, octets, nombre, false)).P50Us / 1000;
  const TBytes clair(octets, 0x5A);
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAES(TBytes(32, 1), TBytes(16, 2));
  const auto aesUneFois = [&] {
    benchmark::DoNotOptimize(chiffreur->Dechiffrer(chiffreur->Chiffrer(clair)));
  };
  const double aes = Statistiques(Chronometrer(nombre, aesUneFois)).P50Us / 1000;
  AEtat.counters["p50_ms"] = p50;
  AEtat.counters["octets"] = static_cast<double>(octets);
  AEtat.counters["paire_p50_ms"] = paire;
  AEtat.counters["x_paire_p50"] = paire > 0 ? p50 / paire : 0;
  AEtat.counters["nu_p50_ms"] = nu;
  AEtat.counters["aes_2_ms"] = aes;
  AEtat.counters["x_objectif"] = p50 / (1.5 * (paire + nu + aes));
}
BENCHMARK(BM_ListageDistant)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
    static const char* const kMots[] = {"<cours ",  "salle=\"", "B12\" ",   "jour=\"",
                                        "lundi\" ", "prof=\"",  "Durand\"", "/>\n"};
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
