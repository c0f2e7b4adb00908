// Ciphered string fields of the object database beside the raw cipher they add to, each pair timed
// in one run. Counters: x_aes, the field operation over one raw AES-CBC pass of the same bytes
// through CreerChiffreurAES, and fixe_ns, what it adds per call (prefix, trim, UTF-8); x_brut, the
// comparison over two raw decryptions and one locale comparison; x_clair, sorting 10^5 ciphered
// values with the views' comparer over sorting the same texts in clear with the collator, with
// aes_par_comparaison. x_objectif is each bound's ratio (at most 1 when met): 1.3 for ciphering and
// deciphering 1,024 characters, 1.2 for the comparison.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <string>
#include <vector>

#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "relay/base/Fichier/ChainesChiffrees.h"

namespace {

using THorlogeBanc = std::chrono::steady_clock;

double Nanosecondes(THorlogeBanc::duration ADuree) {
  return std::chrono::duration<double, std::nano>(ADuree).count();
}

IPtr<IChiffreur> ChiffreurBanc() { return CreerChiffreurAES(TBytes(32, 7), TBytes(16, 9)); }

String Texte(int64_t ALongueur, int AGraine = 0) {
  String texte;
  for (int64_t i = 0; i < ALongueur; ++i)
    texte += static_cast<char16_t>(u'a' + (i * 7 + AGraine * 13) % 26);
  return texte;
}

// The field operation and its raw peer, alternated in each iteration.
template <class FOperation, class FPair>
void MesurerContrePair(benchmark::State& AEtat, const char* ANomRatio, FOperation&& AOperation,
                       FPair&& APair, double AObjectif) {
  THorlogeBanc::duration operation{};
  THorlogeBanc::duration pair{};
  for (auto _ : AEtat) {
    auto debut = THorlogeBanc::now();
    AOperation();
    operation += THorlogeBanc::now() - debut;
    debut = THorlogeBanc::now();
    APair();
    pair += THorlogeBanc::now() - debut;
  }
  const double n = static_cast<double>(AEtat.iterations());
  const double ratio = Nanosecondes(operation) / Nanosecondes(pair);
  AEtat.counters[ANomRatio] = ratio;
  AEtat.counters["fixe_ns"] = (Nanosecondes(operation) - Nanosecondes(pair)) / n;
  if (AObjectif > 0) AEtat.counters["x_objectif"] = ratio / AObjectif;
}

void Tailles(benchmark::internal::Benchmark* ABanc) { ABanc->Arg(8)->Arg(64)->Arg(1024); }

void BM_ChiffrerTexte(benchmark::State& AEtat) {
  const IPtr<IChiffreur> chiffreur = ChiffreurBanc();
  const String texte = Texte(AEtat.range(0));
  const std::string utf8 = "1234" + EnUtf8(texte);
  const TBytes clair(utf8.begin(), utf8.end());
  MesurerContrePair(
      AEtat, "x_aes", [&] { benchmark::DoNotOptimize(ChiffrerTexte(texte, chiffreur.get())); },
      [&] { benchmark::DoNotOptimize(chiffreur->Chiffrer(clair)); },
      AEtat.range(0) == 1024 ? 1.3 : 0);
}
BENCHMARK(BM_ChiffrerTexte)->Apply(Tailles);

void BM_DechiffrerTexte(benchmark::State& AEtat) {
  const IPtr<IChiffreur> chiffreur = ChiffreurBanc();
  const TBytes chiffre = ChiffrerTexte(Texte(AEtat.range(0)), chiffreur.get());
  MesurerContrePair(
      AEtat, "x_aes", [&] { benchmark::DoNotOptimize(DechiffrerTexte(chiffre, chiffreur.get())); },
      [&] { benchmark::DoNotOptimize(chiffreur->Dechiffrer(chiffre)); },
      AEtat.range(0) == 1024 ? 1.3 : 0);
}
BENCHMARK(BM_DechiffrerTexte)->Apply(Tailles);

void BM_ComparerChainesChiffrees(benchmark::State& AEtat) {
  const IPtr<IChiffreur> chiffreur = ChiffreurBanc();
  const TBytes a = ChiffrerTexte(u"Durand-Lefebvre", chiffreur.get());
  const TBytes b = ChiffrerTexte(u"durand-lefèvre", chiffreur.get());
  MesurerContrePair(
      AEtat, "x_brut",
      [&] { benchmark::DoNotOptimize(ComparerChainesChiffrees(a, b, chiffreur.get())); },
      [&] {
        const TBytes clairA = chiffreur->Dechiffrer(a);
        const TBytes clairB = chiffreur->Dechiffrer(b);
        benchmark::DoNotOptimize(ComparerChainesLocale(LOCALE_USER_DEFAULT, NORM_IGNORECASE,
                                                       u"Durand-Lefebvre", u"durand-lefèvre"));
        benchmark::DoNotOptimize(clairA.data());
        benchmark::DoNotOptimize(clairB.data());
      },
      1.2);
}
BENCHMARK(BM_ComparerChainesChiffrees);

// The table side of the comparer, counting the decryptions it asks for.
class TComparateurBanc : public TComparateurChaineChiffree_ {
 public:
  explicit TComparateurBanc(IPtr<IChiffreur> AChiffreur) : FChiffreur(std::move(AChiffreur)) {}
  IPtr<IChiffreur> Chiffreur() override {
    ++Demandes;
    return FChiffreur;
  }
  int64_t Demandes = 0;

 private:
  IPtr<IChiffreur> FChiffreur;
};

void BM_TrierChiffreesContreClair(benchmark::State& AEtat) {
  constexpr int kNombre = 100000;
  const IPtr<IChiffreur> chiffreur = ChiffreurBanc();
  std::vector<String> textes;
  std::vector<TypeChaineChiffree> valeurs;
  for (int i = 0; i < kNombre; ++i) {
    textes.push_back(Texte(12, i));
    valeurs.push_back({ChiffrerTexte(textes.back(), chiffreur.get())});
  }
  const auto comparateur = CreerReference<TComparateurBanc>(chiffreur);
  THorlogeBanc::duration chiffre{};
  THorlogeBanc::duration clair{};
  int64_t comparaisons = 0;
  for (auto _ : AEtat) {
    std::vector<int> ordre(kNombre);
    std::iota(ordre.begin(), ordre.end(), 0);
    comparateur->Demandes = 0;
    comparaisons = 0;
    auto debut = THorlogeBanc::now();
    std::sort(ordre.begin(), ordre.end(), [&](int A, int B) {
      ++comparaisons;
      return comparateur->Compare(valeurs[size_t(A)].FValeurChiffree,
                                  valeurs[size_t(B)].FValeurChiffree) < 0;
    });
    chiffre += THorlogeBanc::now() - debut;
    std::iota(ordre.begin(), ordre.end(), 0);
    debut = THorlogeBanc::now();
    std::sort(ordre.begin(), ordre.end(), [&](int A, int B) {
      return ComparerChainesLocale(LOCALE_USER_DEFAULT, NORM_IGNORECASE, textes[size_t(A)],
                                   textes[size_t(B)]) == CSTR_LESS_THAN;
    });
    clair += THorlogeBanc::now() - debut;
  }
  AEtat.counters["x_clair"] = Nanosecondes(chiffre) / Nanosecondes(clair);
  // Each comparison of two different values deciphers both.
  AEtat.counters["aes_par_comparaison"] =
      2.0 * static_cast<double>(comparateur->Demandes) / static_cast<double>(comparaisons);
}
BENCHMARK(BM_TrierChiffreesContreClair)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
