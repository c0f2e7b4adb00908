// The Xi tables against the standard containers doing the same work (a std::map of the contents,
// std::set or std::multiset as indexes, libstdc++'s order-statistics tree for positions).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CommunProduits/Xi/IndexCreation.h"
#include "CommunProduits/Xi/Xi.h"

namespace {

// The row stored on both sides of each comparison. nom is the key of the unique indexes, groupe
// the key of the non-unique ones. valeur belongs to no index, so the rollback benchmarks can
// change it without moving a key.
struct TypeArticleBench {
  String nom;
  int32_t groupe = 0;
  int32_t valeur = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypeArticleBench, KZ_CHAMP(nom), KZ_CHAMP(groupe), KZ_CHAMP(valeur))

using TTable = TXi<TypeArticleBench>;
using TCle = std::pair<String, uint32_t>;
using TArbreStatistique =
    __gnu_pbds::tree<TCle, __gnu_pbds::null_type, std::less<TCle>, __gnu_pbds::rb_tree_tag,
                     __gnu_pbds::tree_order_statistics_node_update>;

// The product wraps modulo 2^32 and the remainder scatters the result, so names built from rising
// AI do not arrive in sorted order. The suffix keeps names distinct even when two remainders meet.
// Nom(1) is "article427799_1" and Nom(2) is "article901187_2".
String Nom(uint32_t AI) {
  std::string texte =
      "article" + std::to_string(AI * 2654435761u % 1000003u) + "_" + std::to_string(AI);
  return DepuisLatin1(texte);
}

// Deterministic, so each side of a comparison gets the same rows. groupe stays within 0 to 999:
// Article(1) has groupe 919 and valeur 1. At 100,000 rows the product does not wrap and every
// group holds exactly 100 rows. Article(i) is the content of row number i + 1 throughout the file.
TypeArticleBench Article(uint32_t AI) {
  return {Nom(AI), static_cast<int32_t>(AI * 7919u % 1000u), static_cast<int32_t>(AI)};
}

// Three-way order on the name alone, with any negative or positive result of compare brought to -1
// or 1. The other fields are ignored, so a lookup key only needs its nom filled.
int ParNom(const TypeArticleBench& A, const TypeArticleBench& B) {
  const int r = A.nom.compare(B.nom);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
// Compares instead of subtracting, which cannot overflow whatever the two values. Rows of one
// group compare equal, so this order fits only an index declared non-unique.
int ParGroupe(const TypeArticleBench& A, const TypeArticleBench& B) {
  return A.groupe < B.groupe ? -1 : (A.groupe > B.groupe ? 1 : 0);
}

// A table freed at the end of the scope.
struct TTableBench {
  TPossede<TTable> T = CreerPossede<TTable>();
  TTable* operator->() const { return T.get(); }
};

// Draws a row number from 1 to ANombre, never 0: with ANombre at 100,000, a raw draw of 250,000
// gives 50,001. ANombre must not be 0, because of the modulo. Callers that need the argument of
// Nom or Article subtract 1.
uint32_t Hasard(std::mt19937& AAlea, int64_t ANombre) {
  return 1 + static_cast<uint32_t>(AAlea() % static_cast<uint64_t>(ANombre));
}

void Nombres(benchmark::internal::Benchmark* ABench) { ABench->Arg(100000)->Arg(1000000); }
// The same two sizes, shown in milliseconds for benchmarks whose single iteration handles the
// whole table.
void NombresMs(benchmark::internal::Benchmark* ABench) {
  ABench->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

// --- Additions, reads and deletions without index.

void BM_Xi_Ajouter(benchmark::State& AEtat) {
  // The table is built and destroyed inside the timed loop, so freeing it counts here just as it
  // does for the map.
  for (auto _ : AEtat) {
    TTableBench table;
    for (uint32_t i = 0; i < AEtat.range(0); ++i) table->AjouterArticle(Article(i));
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * AEtat.range(0));
}
void BM_Map_Ajouter(benchmark::State& AEtat) {
  for (auto _ : AEtat) {
    std::map<uint32_t, TypeArticleBench> table;
    // Keys start at 1 to match the row numbers that the Xi benchmarks use.
    for (uint32_t i = 0; i < AEtat.range(0); ++i) table.emplace(i + 1, Article(i));
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * AEtat.range(0));
}
BENCHMARK(BM_Xi_Ajouter)->Apply(NombresMs);
BENCHMARK(BM_Map_Ajouter)->Apply(NombresMs);

void BM_Xi_LireArticle(benchmark::State& AEtat) {
  TTableBench table;
  for (uint32_t i = 0; i < AEtat.range(0); ++i) table->AjouterArticle(Article(i));
  // The same seed as in BM_Map_Find, so both sides read the same sequence of row numbers.
  std::mt19937 alea(1);
  TypeArticleBench tampon;
  for (auto _ : AEtat)
    benchmark::DoNotOptimize(table->LireArticle(Hasard(alea, AEtat.range(0)), tampon));
}
void BM_Map_Find(benchmark::State& AEtat) {
  std::map<uint32_t, TypeArticleBench> table;
  for (uint32_t i = 0; i < AEtat.range(0); ++i) table.emplace(i + 1, Article(i));
  std::mt19937 alea(1);
  TypeArticleBench tampon;
  for (auto _ : AEtat) {
    auto it = table.find(Hasard(alea, AEtat.range(0)));
    // The copy into tampon is the counterpart of LireArticle filling its buffer. Every drawn
    // number from 1 to N is present, so find does not miss.
    if (it != table.end()) tampon = it->second;
    benchmark::DoNotOptimize(tampon);
  }
}
BENCHMARK(BM_Xi_LireArticle)->Apply(Nombres);
BENCHMARK(BM_Map_Find)->Apply(Nombres);

// Returns AGardes distinct row numbers in a shuffled order that is the same at each call, thanks
// to the fixed seed. Since they are distinct, no row is deleted twice. AGardes must not exceed
// ANombre: resize would then pad the list with zeros, which are not row numbers.
std::vector<uint32_t> Melanges(int64_t ANombre, size_t AGardes) {
  std::vector<uint32_t> numeros(static_cast<size_t>(ANombre));
  for (size_t i = 0; i < numeros.size(); ++i) numeros[i] = static_cast<uint32_t>(i + 1);
  std::shuffle(numeros.begin(), numeros.end(), std::mt19937(5));
  numeros.resize(AGardes);
  return numeros;
}

void BM_Xi_SupprimerArticle(benchmark::State& AEtat) {
  const auto victimes = Melanges(AEtat.range(0), static_cast<size_t>(AEtat.range(0) / 10));
  for (auto _ : AEtat) {
    // Filling the table is not timed. The inner block exists so that the table is also destroyed
    // while the clock is stopped.
    AEtat.PauseTiming();
    {
      TTableBench table;
      for (uint32_t i = 0; i < AEtat.range(0); ++i) table->AjouterArticle(Article(i));
      AEtat.ResumeTiming();
      for (uint32_t n : victimes) table->SupprimerArticle(n);
      // Must come before the closing brace, otherwise freeing the remaining nine tenths of the
      // rows would be counted as deletion time.
      AEtat.PauseTiming();
    }
    AEtat.ResumeTiming();
  }
  // Items are the deletions, a tenth of the rows, and not the rows added beforehand.
  AEtat.SetItemsProcessed(AEtat.iterations() * static_cast<int64_t>(victimes.size()));
}
void BM_Map_Erase(benchmark::State& AEtat) {
  const auto victimes = Melanges(AEtat.range(0), static_cast<size_t>(AEtat.range(0) / 10));
  for (auto _ : AEtat) {
    AEtat.PauseTiming();
    {
      std::map<uint32_t, TypeArticleBench> table;
      for (uint32_t i = 0; i < AEtat.range(0); ++i) table.emplace(i + 1, Article(i));
      AEtat.ResumeTiming();
      for (uint32_t n : victimes) table.erase(n);
      AEtat.PauseTiming();
    }
    AEtat.ResumeTiming();
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * static_cast<int64_t>(victimes.size()));
}
BENCHMARK(BM_Xi_SupprimerArticle)->Apply(NombresMs);
BENCHMARK(BM_Map_Erase)->Apply(NombresMs);

// --- A unique string index.

void BM_Xi_AjouterIndexUnique(benchmark::State& AEtat) {
  for (auto _ : AEtat) {
    TTableBench table;
    // Declared on the empty table, so the upkeep of the index is part of the additions being
    // timed.
    table->DeclarerIndex(true, &ParNom);
    for (uint32_t i = 0; i < AEtat.range(0); ++i) table->AjouterArticle(Article(i));
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * AEtat.range(0));
}
void BM_MapSet_Ajouter(benchmark::State& AEtat) {
  for (auto _ : AEtat) {
    std::map<uint32_t, TypeArticleBench> table;
    std::set<TCle> index;
    for (uint32_t i = 0; i < AEtat.range(0); ++i) {
      TypeArticleBench a = Article(i);
      // The index takes its copy of the name before the row is moved into the map. In the other
      // order it would read a moved-from string.
      if (index.emplace(a.nom, i + 1).second) table.emplace(i + 1, std::move(a));
    }
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * AEtat.range(0));
}
BENCHMARK(BM_Xi_AjouterIndexUnique)->Apply(NombresMs);
BENCHMARK(BM_MapSet_Ajouter)->Apply(NombresMs);

void BM_Xi_Chercher(benchmark::State& AEtat) {
  TTableBench table;
  TIndexComparaison_* index = table->DeclarerIndex(true, &ParNom);
  for (uint32_t i = 0; i < AEtat.range(0); ++i) table->AjouterArticle(Article(i));
  std::mt19937 alea(2);
  std::vector<TypeArticleBench> cles;
  // The keys are built before the loop so that string formatting stays out of the lookup time. The
  // -1 turns a row number into the argument of Article, so every key searched exists.
  for (int i = 0; i < 4096; ++i) cles.push_back(Article(Hasard(alea, AEtat.range(0)) - 1));
  size_t i = 0;
  for (auto _ : AEtat) benchmark::DoNotOptimize(index->Chercher(&cles[i++ % cles.size()]));
}
void BM_Set_LowerBound(benchmark::State& AEtat) {
  std::set<TCle> index;
  for (uint32_t i = 0; i < AEtat.range(0); ++i) index.emplace(Nom(i), i + 1);
  std::mt19937 alea(2);
  std::vector<TCle> cles;
  // Number 0 sorts before any real row number, so lower_bound on (name, 0) lands exactly on the
  // entry (name, n) of that name.
  for (int i = 0; i < 4096; ++i) cles.emplace_back(Nom(Hasard(alea, AEtat.range(0)) - 1), 0);
  size_t i = 0;
  for (auto _ : AEtat) benchmark::DoNotOptimize(index.lower_bound(cles[i++ % cles.size()]));
}
BENCHMARK(BM_Xi_Chercher)->Apply(Nombres);
BENCHMARK(BM_Set_LowerBound)->Apply(Nombres);

void BM_Xi_ModifierCle(benchmark::State& AEtat) {
  TTableBench table;
  table->DeclarerIndex(true, &ParNom);
  for (uint32_t i = 0; i < AEtat.range(0); ++i) table->AjouterArticle(Article(i));
  std::mt19937 alea(4);
  // The table already uses the names of 0 to N - 1. Starting at N gives each modification a name
  // not yet taken, which the unique index requires.
  uint32_t suivant = static_cast<uint32_t>(AEtat.range(0));
  for (auto _ : AEtat) {
    const uint32_t n = Hasard(alea, AEtat.range(0));
    // Works on a copy: the stored row keeps its old name until ModifierArticle is given the new
    // content.
    TypeArticleBench a = *table->Contenu(n);
    a.nom = Nom(suivant++);
    benchmark::DoNotOptimize(table->ModifierArticle(n, a));
  }
}
void BM_MapSet_ModifierCle(benchmark::State& AEtat) {
  std::map<uint32_t, TypeArticleBench> table;
  std::set<TCle> index;
  for (uint32_t i = 0; i < AEtat.range(0); ++i) {
    table.emplace(i + 1, Article(i));
    index.emplace(Nom(i), i + 1);
  }
  std::mt19937 alea(4);
  uint32_t suivant = static_cast<uint32_t>(AEtat.range(0));
  for (auto _ : AEtat) {
    const uint32_t n = Hasard(alea, AEtat.range(0));
    TypeArticleBench& a = table[n];
    String nouveau = Nom(suivant++);
    // The new key goes in before the old one is removed, so a refused insertion would leave both
    // containers as they were. a refers to the row inside the map and its old name is needed to
    // find the key to erase, so the assignment comes last.
    if (index.emplace(nouveau, n).second) {
      index.erase(TCle(a.nom, n));
      a.nom = std::move(nouveau);
    }
  }
}
BENCHMARK(BM_Xi_ModifierCle)->Apply(Nombres);
BENCHMARK(BM_MapSet_ModifierCle)->Apply(Nombres);

// --- A non-unique index: additions wait, the first read places them in bulk.

void BM_Xi_NonUniqueEnBloc(benchmark::State& AEtat) {
  for (auto _ : AEtat) {
    TTableBench table;
    TIndexComparaison_* index = table->DeclarerIndex(false, &ParGroupe);
    for (uint32_t i = 0; i < AEtat.range(0); ++i) table->AjouterArticle(Article(i));
    // This read belongs to the timed work: it triggers the bulk placement, which the measure would
    // otherwise leave out.
    benchmark::DoNotOptimize(index->Nombre());
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * AEtat.range(0));
}
void BM_MapMultiset_Ajouter(benchmark::State& AEtat) {
  for (auto _ : AEtat) {
    std::map<uint32_t, TypeArticleBench> table;
    // The number follows the group in the pair, so rows of the same group are ordered by number.
    // Here every addition pays for its own place in the tree.
    std::multiset<std::pair<int32_t, uint32_t>> index;
    for (uint32_t i = 0; i < AEtat.range(0); ++i) {
      TypeArticleBench a = Article(i);
      index.emplace(a.groupe, i + 1);
      table.emplace(i + 1, std::move(a));
    }
    benchmark::DoNotOptimize(index.size());
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * AEtat.range(0));
}
// The standard counterpart of bulk placement: index entries are appended unsorted, then sorted
// once at the end, instead of being placed one by one as in BM_MapMultiset_Ajouter.
void BM_MapVecteurTrie_Ajouter(benchmark::State& AEtat) {
  for (auto _ : AEtat) {
    std::map<uint32_t, TypeArticleBench> table;
    std::vector<std::pair<int32_t, uint32_t>> index;
    for (uint32_t i = 0; i < AEtat.range(0); ++i) {
      TypeArticleBench a = Article(i);
      index.emplace_back(a.groupe, i + 1);
      table.emplace(i + 1, std::move(a));
    }
    std::sort(index.begin(), index.end());
    benchmark::DoNotOptimize(index.data());
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * AEtat.range(0));
}
BENCHMARK(BM_Xi_NonUniqueEnBloc)->Apply(NombresMs);
BENCHMARK(BM_MapMultiset_Ajouter)->Apply(NombresMs);
BENCHMARK(BM_MapVecteurTrie_Ajouter)->Apply(NombresMs);

// --- Positions.

struct TIndexPret {
  TTableBench Table;
  TIndexComparaison_* Index;
  explicit TIndexPret(int64_t ANombre) : Index(Table->DeclarerIndex(true, &ParNom)) {
    for (uint32_t i = 0; i < ANombre; ++i) Table->AjouterArticle(Article(i));
  }
};

// Holds the same (name, number) keys as the index of TIndexPret, so a position means the same row
// on both sides, apart from the tree counting from 0.
TArbreStatistique ArbrePret(int64_t ANombre) {
  TArbreStatistique arbre;
  for (uint32_t i = 0; i < ANombre; ++i) arbre.insert(TCle(Nom(i), i + 1));
  return arbre;
}

void BM_Xi_NumeroAuRang(benchmark::State& AEtat) {
  TIndexPret pret(AEtat.range(0));
  std::mt19937 alea(6);
  for (auto _ : AEtat)
    benchmark::DoNotOptimize(
        pret.Index->NumeroAuRang(static_cast<int32_t>(Hasard(alea, AEtat.range(0)))));
}
void BM_Pbds_FindByOrder(benchmark::State& AEtat) {
  const TArbreStatistique arbre = ArbrePret(AEtat.range(0));
  std::mt19937 alea(6);
  // find_by_order counts from 0, whereas NumeroAuRang above is given positions 1 to N, hence the
  // -1 on the same draw.
  for (auto _ : AEtat)
    benchmark::DoNotOptimize(arbre.find_by_order(Hasard(alea, AEtat.range(0)) - 1));
}
void BM_Xi_RangDe(benchmark::State& AEtat) {
  TIndexPret pret(AEtat.range(0));
  std::mt19937 alea(6);
  for (auto _ : AEtat) benchmark::DoNotOptimize(pret.Index->RangDe(Hasard(alea, AEtat.range(0))));
}
void BM_Pbds_OrderOfKey(benchmark::State& AEtat) {
  const TArbreStatistique arbre = ArbrePret(AEtat.range(0));
  std::vector<TCle> cles;
  std::mt19937 alea(6);
  for (int i = 0; i < 4096; ++i) {
    const uint32_t n = Hasard(alea, AEtat.range(0));
    // Row n holds Nom(n - 1), and both parts must match the stored pair for order_of_key to give
    // that row's own position. Keys are prepared in advance because the tree needs the name, while
    // RangDe takes just the number.
    cles.emplace_back(Nom(n - 1), n);
  }
  size_t i = 0;
  for (auto _ : AEtat) benchmark::DoNotOptimize(arbre.order_of_key(cles[i++ % cles.size()]));
}
BENCHMARK(BM_Xi_NumeroAuRang)->Apply(Nombres);
BENCHMARK(BM_Pbds_FindByOrder)->Apply(Nombres);
BENCHMARK(BM_Xi_RangDe)->Apply(Nombres);
BENCHMARK(BM_Pbds_OrderOfKey)->Apply(Nombres);

// Every article's position, in index order: the cache answers each from the previous one.
void BM_Xi_RangDeSequentiel(benchmark::State& AEtat) {
  TIndexPret pret(AEtat.range(0));
  // Fetched once, outside the timing. Asking in this order is what makes each position the
  // neighbour of the one asked before.
  const std::vector<uint32_t> ordre = pret.Index->TousLesNumeros();
  for (auto _ : AEtat)
    for (uint32_t n : ordre) benchmark::DoNotOptimize(pret.Index->RangDe(n));
  AEtat.SetItemsProcessed(AEtat.iterations() * AEtat.range(0));
}
void BM_Xi_ParcoursPremierSuivant(benchmark::State& AEtat) {
  TIndexPret pret(AEtat.range(0));
  // A new iterator per pass: MoveNext is called before the first Courant, so it also performs the
  // step to the first row.
  for (auto _ : AEtat)
    for (TIterateurXi it(pret.Index); it.MoveNext();) benchmark::DoNotOptimize(it.Courant());
  AEtat.SetItemsProcessed(AEtat.iterations() * AEtat.range(0));
}
void BM_Set_Parcours(benchmark::State& AEtat) {
  std::set<TCle> index;
  for (uint32_t i = 0; i < AEtat.range(0); ++i) index.emplace(Nom(i), i + 1);
  for (auto _ : AEtat) {
    int32_t rang = 0;
    // rang counts along with the walk, so the set yields a position beside each number too.
    for (const TCle& cle : index) benchmark::DoNotOptimize(cle.second + ++rang);
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * AEtat.range(0));
}
BENCHMARK(BM_Xi_RangDeSequentiel)->Apply(NombresMs);
BENCHMARK(BM_Xi_ParcoursPremierSuivant)->Apply(NombresMs);
BENCHMARK(BM_Set_Parcours)->Apply(NombresMs);

// The creation view with 0, 7 (walked), 8 (halved) and 1,000 free slots.
void BM_Xi_CreationNumeroAuRang(benchmark::State& AEtat) {
  // The size is fixed at 100,000 rows here; the benchmark's argument is the number of rows deleted
  // to leave free slots.
  TTableBench table;
  for (uint32_t i = 0; i < 100000; ++i) table->AjouterArticle(Article(i));
  // Deletes numbers 1, 98, 195 and so on. With 1,000 deletions the last is 1 + 999 * 97 = 96,904,
  // so all are distinct and within the table.
  for (int64_t i = 0; i < AEtat.range(0); ++i)
    table->SupprimerArticle(static_cast<uint32_t>(1 + i * 97));
  TIndexXi* vue = table->IndexCreation();
  std::mt19937 alea(8);
  // Positions are drawn up to the view's own count, not up to 100,000, because deleted rows have
  // no position.
  for (auto _ : AEtat)
    benchmark::DoNotOptimize(vue->NumeroAuRang(static_cast<int32_t>(Hasard(alea, vue->Nombre()))));
}
BENCHMARK(BM_Xi_CreationNumeroAuRang)->Arg(0)->Arg(7)->Arg(8)->Arg(1000);

// --- Rollback.

void BM_Xi_Rollback(benchmark::State& AEtat) {
  for (auto _ : AEtat) {
    AEtat.PauseTiming();
    {
      TTableBench table;
      table->DeclarerIndex(true, &ParNom);
      for (uint32_t i = 0; i < 100000; ++i) table->AjouterArticle(Article(i));
      std::mt19937 alea(9);
      AEtat.ResumeTiming();
      table->DebutTransaction();
      for (uint32_t i = 0; i < 100000; ++i) {
        const uint32_t n = Hasard(alea, 100000);
        // With argument 1 the first pass empties the table and leaves the loop, so no modification
        // is made.
        if (AEtat.range(0)) {
          table->Vider();
          break;
        }
        TypeArticleBench a = *table->Contenu(n);
        // Only valeur changes, so the name index keeps its order and the measure is about
        // restoring contents. Numbers are drawn with repetition: some rows are modified several
        // times, others not at all.
        a.valeur = -1;
        table->ModifierArticle(n, a);
      }
      table->AnnulerTransaction();
      AEtat.PauseTiming();
    }
    AEtat.ResumeTiming();
  }
  AEtat.SetLabel(AEtat.range(0) ? "Vider" : "100000 modifications");
}
void BM_Map_CopieRestauree(benchmark::State& AEtat) {
  for (auto _ : AEtat) {
    AEtat.PauseTiming();
    {
      std::map<uint32_t, TypeArticleBench> table;
      std::set<TCle> index;
      for (uint32_t i = 0; i < 100000; ++i) {
        table.emplace(i + 1, Article(i));
        index.emplace(Nom(i), i + 1);
      }
      std::mt19937 alea(9);
      AEtat.ResumeTiming();
      // The standard containers have no rollback, so full copies taken before the changes stand in
      // for it. The copies are timed, since they are the price of being able to go back.
      auto copieTable = table;
      auto copieIndex = index;
      for (uint32_t i = 0; i < 100000; ++i) {
        if (AEtat.range(0)) {
          table.clear();
          index.clear();
          break;
        }
        table[Hasard(alea, 100000)].valeur = -1;
      }
      // Moving the copies back also frees the modified contents, still within the timed part.
      table = std::move(copieTable);
      index = std::move(copieIndex);
      AEtat.PauseTiming();
    }
    AEtat.ResumeTiming();
  }
  AEtat.SetLabel(AEtat.range(0) ? "clear" : "100000 modifications");
}
BENCHMARK(BM_Xi_Rollback)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Map_CopieRestauree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// --- Memory per article, as the allocator counts it.

size_t OctetsAlloues() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void BM_Xi_Memoire(benchmark::State& AEtat) {
  for (auto _ : AEtat) {
    const size_t avant = OctetsAlloues();
    TTableBench table;
    TIndexComparaison_* unique = table->DeclarerIndex(true, &ParNom);
    TIndexComparaison_* groupes = table->DeclarerIndex(false, &ParGroupe);
    for (uint32_t i = 0; i < AEtat.range(0); ++i) table->AjouterArticle(Article(i));
    // Reading the counts makes the non-unique index place its waiting rows, so its final structure
    // is in memory when the bytes are counted.
    benchmark::DoNotOptimize(unique->Nombre() + groupes->Nombre());
    // Counted while the table is still alive, and divided by the rows. The result includes the
    // strings and both indexes.
    AEtat.counters["octets_par_article"] =
        static_cast<double>(OctetsAlloues() - avant) / static_cast<double>(AEtat.range(0));
  }
}
void BM_Std_Memoire(benchmark::State& AEtat) {
  for (auto _ : AEtat) {
    const size_t avant = OctetsAlloues();
    std::map<uint32_t, TypeArticleBench> table;
    std::set<TCle> unique;
    std::multiset<std::pair<int32_t, uint32_t>> groupes;
    for (uint32_t i = 0; i < AEtat.range(0); ++i) {
      TypeArticleBench a = Article(i);
      unique.emplace(a.nom, i + 1);
      groupes.emplace(a.groupe, i + 1);
      table.emplace(i + 1, std::move(a));
    }
    // Taken before the three containers leave scope. As on the Xi side, names are held once in the
    // row and, here, once more in the set's key.
    AEtat.counters["octets_par_article"] =
        static_cast<double>(OctetsAlloues() - avant) / static_cast<double>(AEtat.range(0));
  }
}
// The counter is overwritten at each pass rather than accumulated, so a single pass is enough.
BENCHMARK(BM_Xi_Memoire)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Std_Memoire)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
