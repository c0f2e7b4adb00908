// The object database's tables beside SQLite in memory doing the same work, each pair timed in one
// run. Counters: x_sqlite, the table operation over SQLite's; x_unordered_map, the Ident lookup
// over std::unordered_map::find; x_objectif, each bound's ratio (at most 1 when met): the lookup at
// most 3 times the map, the whole-database transaction no slower than SQLite's.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "relay/base/Tables/BaseXi.h"
#include "relay/base/Tables/XiClientServeurType.h"

namespace {

using THorlogeTables = std::chrono::steady_clock;

// Parent holds an article number of table 0, not an Ident: BM_Supprimer stores there the number
// returned by AjouterArticle. Rows of table 0 put 0 in it.
struct TypeArticleBanc {
  uint32_t Ident = 0;
  uint32_t Parent = 0;
  int32_t Valeur = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypeArticleBanc, KZ_CHAMP(Ident), KZ_CHAMP(Parent), KZ_CHAMP(Valeur))

// Table N of the bench database; tables 1 to 3 refer to table 0.
template <int N>
class TXiBanc : public TXiClientServeur<TypeArticleBanc> {
 public:
  KZ_CLASSE(TXiBanc, TXiClientServeur<TypeArticleBanc>)

  explicit TXiBanc(TXiClientServeur_* AParent) : FParent(AParent) {}
  // N is known at compile time, so table 0 and tables 4 to 21 declare nothing. FParent is null in
  // table 0, where the condition keeps it from being used.
  void DeclarerReferencements() override {
    if (N >= 1 && N <= 3) DeclarerReferencement(u"Parent", FParent, true);
  }

 private:
  TXiClientServeur_* FParent;
};

// 22 tables, the user database's count.
class TBaseBanc : public TBaseXi {
 public:
  TBaseBanc() : TBaseXi(1, u"Base banc") {}

  // The sequence runs from 0 to 21, one class TXiBanc<N> per table.
  void CreerTables() override { Ajouter(std::make_integer_sequence<int, 22>()); }

  // The cast holds because each table added by Ajouter is a TXiBanc, derived from this type.
  // AIndice is expected to lie between 0 and 21.
  TXiClientServeur<TypeArticleBanc>* Table(int32_t AIndice) const {
    return static_cast<TXiClientServeur<TypeArticleBanc>*>(Tables(AIndice));
  }

 private:
  template <int... N>
  void Ajouter(std::integer_sequence<int, N...>) {
    // Table 0 is added first because the others take its pointer. The fold over the comma operator
    // runs from left to right, so the tables are added in the order of N; for N = 0
    // AjouterSuivante does nothing, which avoids a second table 0.
    TXiClientServeur_* parent = AjouterTable(CreerTableXi<TXiBanc<0>>(nullptr));
    (AjouterSuivante<N>(parent), ...);
  }
  template <int N>
  void AjouterSuivante(TXiClientServeur_* AParent) {
    if constexpr (N > 0) AjouterTable(CreerTableXi<TXiBanc<N>>(AParent));
  }
};

// SQLite in memory: a table of articles with an index on the Ident, and three tables referring
// to it with ON DELETE RESTRICT.
class TSqlite {
 public:
  TSqlite() {
    if (sqlite3_open(":memory:", &FBase) != SQLITE_OK) throw std::runtime_error("sqlite3_open");
    // SQLite leaves foreign keys unenforced unless each connection asks for them; without this
    // line the DELETE of a held article would succeed.
    Executer("PRAGMA foreign_keys = ON");
    Executer("CREATE TABLE t0 (id INTEGER PRIMARY KEY, ident INTEGER, valeur INTEGER)");
    // Here id is the rowid and ident a separate column, so a search by Ident goes through this
    // index and then to the row number, as the table's own lookup does.
    Executer("CREATE UNIQUE INDEX t0_ident ON t0 (ident)");
    for (int i = 1; i < 22; ++i) {
      const std::string nom = "t" + std::to_string(i);
      Executer("CREATE TABLE " + nom + " (id INTEGER PRIMARY KEY, ident INTEGER, parent INTEGER" +
               (i <= 3 ? " REFERENCES t0(id) ON DELETE RESTRICT" : "") + ", valeur INTEGER)");
      // Lets the check made by a DELETE on t0 find the referring rows without scanning the whole
      // table.
      if (i <= 3) Executer("CREATE INDEX " + nom + "_parent ON " + nom + " (parent)");
    }
  }
  ~TSqlite() {
    // The statements go first: sqlite3_close refuses to close a connection that still has some.
    for (sqlite3_stmt* requete : FRequetes) sqlite3_finalize(requete);
    sqlite3_close(FBase);
  }
  TSqlite(const TSqlite&) = delete;
  TSqlite& operator=(const TSqlite&) = delete;

  void Executer(const std::string& ASql) {
    if (sqlite3_exec(FBase, ASql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(FBase));
  }
  // The statement stays owned by this object, so callers do not finalize it.
  sqlite3_stmt* Preparer(const char* ASql) {
    sqlite3_stmt* requete = nullptr;
    if (sqlite3_prepare_v2(FBase, ASql, -1, &requete, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(FBase));
    FRequetes.push_back(requete);
    return requete;
  }
  // Runs a prepared statement with integer arguments; its result code.
  static int Lancer(sqlite3_stmt* ARequete, std::initializer_list<int64_t> AArguments) {
    // SQLite numbers its parameters from 1. With an empty list nothing is bound.
    int rang = 1;
    for (int64_t argument : AArguments) sqlite3_bind_int64(ARequete, rang++, argument);
    int resultat = sqlite3_step(ARequete);
    while (resultat == SQLITE_ROW) resultat = sqlite3_step(ARequete);
    // The reset makes the statement ready for the next call. The code returned is the one from the
    // last step: SQLITE_DONE on success, an error such as a refused constraint otherwise.
    sqlite3_reset(ARequete);
    return resultat;
  }

 private:
  sqlite3* FBase = nullptr;
  std::vector<sqlite3_stmt*> FRequetes;
};

double Ns(THorlogeTables::duration ADuree) {
  return std::chrono::duration<double, std::nano>(ADuree).count();
}

// A database of AArticles articles in table 0, their Idents 1 to AArticles, and SQLite the same.
struct TDonneesBanc {
  explicit TDonneesBanc(int64_t AArticles) {
    TXiClientServeur<TypeArticleBanc>* parent = Base->Table(0);
    sqlite3_stmt* inserer = Sqlite.Preparer("INSERT INTO t0 (id, ident, valeur) VALUES (?, ?, 0)");
    // One transaction for all the rows, instead of a commit for each.
    Sqlite.Executer("BEGIN");
    for (int64_t i = 1; i <= AArticles; ++i) {
      const uint32_t ident = parent->IdentSuivant();
      // Keeps the article number under its Ident, both for the benchmarks that need the number and
      // as the map the lookup is compared with.
      Numeros[ident] = parent->AjouterArticle(TypeArticleBanc{ident, 0, 0});
      TSqlite::Lancer(inserer, {i, i});
    }
    Sqlite.Executer("COMMIT");
  }

  TPossede<TBaseBanc> Base = CreerBaseXi<TBaseBanc>();
  TSqlite Sqlite;
  std::unordered_map<uint32_t, uint32_t> Numeros;
};

void BM_NumeroArticleParIdent(benchmark::State& AEtat) {
  TDonneesBanc donnees(AEtat.range(0));
  TXiClientServeur<TypeArticleBanc>* table = donnees.Base->Table(0);
  sqlite3_stmt* chercher = donnees.Sqlite.Preparer("SELECT rowid FROM t0 WHERE ident = ?");
  const auto nombre = static_cast<uint32_t>(AEtat.range(0));
  THorlogeTables::duration xi{}, sqlite{}, carte{};
  uint32_t ident = 1;
  for (auto _ : AEtat) {
    // Walks through 1 to nombre and wraps, so each search finds an article: with 10000, 9999 gives
    // 10000 and 10000 gives 1. The first one searched is 2.
    ident = ident % nombre + 1;
    // Each search is timed alone, so the three sums also contain the cost of reading the clock.
    auto debut = THorlogeTables::now();
    benchmark::DoNotOptimize(table->NumeroArticleParIdent(ident));
    xi += THorlogeTables::now() - debut;
    debut = THorlogeTables::now();
    TSqlite::Lancer(chercher, {ident});
    sqlite += THorlogeTables::now() - debut;
    debut = THorlogeTables::now();
    benchmark::DoNotOptimize(donnees.Numeros.find(ident));
    carte += THorlogeTables::now() - debut;
  }
  AEtat.counters["x_sqlite"] = Ns(xi) / Ns(sqlite);
  AEtat.counters["x_unordered_map"] = Ns(xi) / Ns(carte);
  // Four times the map gives 4 / 3, about 1.33, over the aim; twice gives 0.67.
  AEtat.counters["x_objectif"] = Ns(xi) / Ns(carte) / 3;
}
BENCHMARK(BM_NumeroArticleParIdent)->Arg(10000)->Arg(100000);

// Argument: the number of tables holding the article (0: deleted and added again each time; 3:
// the deletion is refused).
void BM_Supprimer(benchmark::State& AEtat) {
  TDonneesBanc donnees(10000);
  TBaseBanc& base = *donnees.Base;
  const bool tenu = AEtat.range(0) == 3;
  // Not constant, since the article added again after a deletion may receive another number.
  uint32_t numero = donnees.Numeros[1];
  if (tenu) {
    donnees.Sqlite.Executer("INSERT INTO t1 VALUES (1, 1, 1, 0)");
    donnees.Sqlite.Executer("INSERT INTO t2 VALUES (1, 1, 1, 0)");
    donnees.Sqlite.Executer("INSERT INTO t3 VALUES (1, 1, 1, 0)");
    // Mirrors the three SQL rows above, with Parent set to the number of the article to be
    // deleted.
    for (int32_t i = 1; i <= 3; ++i) base.Table(i)->AjouterArticle(TypeArticleBanc{1, numero, 0});
  }
  sqlite3_stmt* supprimer = donnees.Sqlite.Preparer("DELETE FROM t0 WHERE id = ?");
  sqlite3_stmt* inserer =
      donnees.Sqlite.Preparer("INSERT INTO t0 (id, ident, valeur) VALUES (?, ?, 0)");
  THorlogeTables::duration xi{}, sqlite{};
  for (auto _ : AEtat) {
    auto debut = THorlogeTables::now();
    // When the article is held, Supprimer throws, the addition is skipped and numero remains right
    // for the next turn. Otherwise the article is put back at once, so each turn starts from 10000
    // articles.
    try {
      base.Table(0)->Supprimer({&numero, 1});
      numero = base.Table(0)->AjouterArticle(TypeArticleBanc{1, 0, 0});
    } catch (const EExceptionReferencementArticleSurSuppression&) {
    }
    xi += THorlogeTables::now() - debut;
    debut = THorlogeTables::now();
    // A refused DELETE returns a constraint error instead of SQLITE_DONE, so the INSERT is
    // skipped, just as the exception skips the addition above.
    if (TSqlite::Lancer(supprimer, {1}) == SQLITE_DONE) TSqlite::Lancer(inserer, {1, 1});
    sqlite += THorlogeTables::now() - debut;
  }
  AEtat.counters["x_sqlite"] = Ns(xi) / Ns(sqlite);
}
BENCHMARK(BM_Supprimer)->Arg(0)->Arg(3);

// Argument 0: begin then commit with no change; 1: one change then rollback.
void BM_TransactionBase(benchmark::State& AEtat) {
  TDonneesBanc donnees(10000);
  TBaseBanc& base = *donnees.Base;
  const bool changer = AEtat.range(0) == 1;
  const uint32_t numero = donnees.Numeros[1];
  sqlite3_stmt* modifier =
      donnees.Sqlite.Preparer("UPDATE t0 SET valeur = valeur + 1 WHERE id = 1");
  THorlogeTables::duration xi{}, sqlite{};
  int32_t valeur = 0;
  for (auto _ : AEtat) {
    auto debut = THorlogeTables::now();
    TypeTransactionBaseXi transaction;
    TSetupBaseXi::DemarrerTransaction(transaction, base);
    if (changer) {
      // Works on a copy, so the stored article changes through Modifier and within the
      // transaction.
      TypeArticleBanc contenu = *base.Table(0)->Contenu(numero);
      // The rollback brings the stored value back to 0, while this counter keeps growing from 1,
      // so the change is a real one each turn.
      contenu.Valeur = ++valeur;
      base.Table(0)->Modifier(numero, contenu);
      transaction.Annuler();
    } else {
      transaction.Valider();
    }
    xi += THorlogeTables::now() - debut;
    debut = THorlogeTables::now();
    if (changer) {
      // Outside a transaction SAVEPOINT opens one. ROLLBACK TO undoes the change but leaves the
      // savepoint in place, so RELEASE is needed to end it; otherwise they would nest deeper at
      // each turn.
      donnees.Sqlite.Executer("SAVEPOINT s");
      TSqlite::Lancer(modifier, {});
      donnees.Sqlite.Executer("ROLLBACK TO s");
      donnees.Sqlite.Executer("RELEASE s");
    } else {
      donnees.Sqlite.Executer("BEGIN");
      donnees.Sqlite.Executer("COMMIT");
    }
    sqlite += THorlogeTables::now() - debut;
  }
  AEtat.counters["x_sqlite"] = Ns(xi) / Ns(sqlite);
  // The aim is a ratio of 1, so this equals x_sqlite with no division.
  AEtat.counters["x_objectif"] = Ns(xi) / Ns(sqlite);
}
BENCHMARK(BM_TransactionBase)->Arg(0)->Arg(1);

}  // namespace
