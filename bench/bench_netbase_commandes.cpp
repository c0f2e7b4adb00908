// The replay of received command batches beside SQLite doing the same work in memory: 10^4
// modifications of articles ("MA") in batches of 100 over a table of 10^4 articles, against
// prepared UPDATEs in one transaction per batch. Counters: x_sqlite, ours over SQLite's;
// x_objectif, that ratio over its aim of 2 (at most 1 when met).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommunProduits/Serialisation/Descriptions/SerialisateursTypes.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "bench/BancSqlite.h"
#include "relay/base/Commandes/CommandesArticles.h"
#include "relay/base/Commandes/LectureEcritureCommandes.h"
#include "relay/base/Fichier/NetDatabaseFormatter.h"
#include "relay/base/ModuleNetBase.h"
#include "relay/base/Tables/BaseXi.h"
#include "relay/base/Tables/NetXi.h"
#include "relay/base/Tables/XiClientServeurType.h"
#include "tests/Support/InfosNetBaseEssai.h"

// Measures how long a replica takes to apply serialized article modifications compared with SQLite
// updating equivalent rows. A source replica is filled with one set of values and encoded once
// into independent byte batches, outside the timed sections. A second replica, filled with other
// values under the same table name, then replays those batches through the command reader, while
// the SQLite peer runs one transaction per batch. Both sides run in turn within each iteration and
// accumulate their own durations, from which the ratios are computed. The serialization and
// database modules must be initialised before either replica is built.
struct TypeArticleCommandesBanc {
  uint32_t Ident = 0;
  int32_t Valeur = 0;
  String Nom;
};
KZ_DECRIRE_ENREGISTREMENT(TypeArticleCommandesBanc, KZ_CHAMP(Ident), KZ_CHAMP(Valeur),
                          KZ_CHAMP(Nom))

namespace {

using THorlogeCommandes = std::chrono::steady_clock;
constexpr int64_t kArticlesCommandes = 10000;
constexpr int64_t kCommandesParLot = 100;

class TXiCommandesBanc : public TXiClientServeur<TypeArticleCommandesBanc> {
 public:
  KZ_CLASSE(TXiCommandesBanc, TXiClientServeur<TypeArticleCommandesBanc>)
};

// CreerTables sets Table, which stays null until then; TRepliqueBanc dereferences it in its
// constructor, so the base must come from CreerBaseXi with its tables already created.
class TBaseCommandesBanc : public TBaseXi {
 public:
  TBaseCommandesBanc() : TBaseXi(1, u"Base commandes banc") {}
  void CreerTables() override { Table = AjouterTable(CreerTableXi<TXiCommandesBanc>()); }
  TXiCommandesBanc* Table = nullptr;
};

// A database of one persisted table "Articles" holding Idents 1 to kArticlesCommandes.
struct TRepliqueBanc {
  // The members are initialised in declaration order before this body runs, so Infos and Base
  // exist when NetXi is built on them.
  explicit TRepliqueBanc(int32_t AFacteur) {
    NetXi = CreerReference<TNetXi>(
        Infos.get(), Base->Table, u"Articles",
        TCustomNetTable::CreerSerialisateur<TNetXi, TypeArticleCommandesBanc>(), nullptr, false,
        TypeSensibiliteDonnees::SD_Normale);
    // Registers the table in the context later given to the command reader, under the name NetXi
    // was built with.
    Contexte->SetObjet(u"Articles", NetXi.get());
    for (int64_t i = 1; i <= kArticlesCommandes; ++i)
      Base->Table->AjouterArticle(TypeArticleCommandesBanc{
          // Valeur depends on the factor so that two replicas differ: article 7 holds 35 with
          // factor 5 and 21 with factor 3.
          uint32_t(i), int32_t(i * AFacteur), u"Article " + DepuisUtf8(std::to_string(i))});
  }
  // Runs before any member is destroyed, so the table in Base still exists while NetXi detaches
  // from it.
  ~TRepliqueBanc() { NetXi->DetacherPersistance(); }

  IPtr<TInfosNetBaseEssai> Infos = CreerReference<TInfosNetBaseEssai>();
  TPossede<TBaseCommandesBanc> Base = CreerBaseXi<TBaseCommandesBanc>();
  IPtr<TNetXi> NetXi;
  IPtr<TContexteSerialisation> Contexte = CreerReference<TContexteSerialisation>(nullptr);
};

// The batches of the modifications that bring a replica to ASource's values.
std::vector<TBytes> LotsCommandes(TRepliqueBanc& ASource) {
  std::vector<TBytes> lots;
  const std::vector<uint32_t> numeros = ASource.Base->Table->NumerosParIdent();
  for (size_t debut = 0; debut < numeros.size(); debut += kCommandesParLot) {
    TFluxMemoire flux;
    // Each batch gets its own stream and formatter, so its bytes can be read back by a separate
    // LireCommandes call.
    const auto formateur =
        TNetDatabaseFormatter::Format().Creer(flux, ASource.Infos.get(), nullptr);
    // The second bound covers a last batch of fewer than 100; 10,000 articles give exactly 100
    // full ones.
    for (size_t i = debut; i < debut + kCommandesParLot && i < numeros.size(); ++i) {
      const auto commande = CreerReference<TCommandeModificationArticleElementaire>(
          *ASource.NetXi, TCommandeModificationArticleElementaire::kModeModification, numeros[i]);
      formateur->EcrireCommande(*commande);
    }
    lots.push_back(flux.Octets());
  }
  return lots;
}

class TSqliteCommandes {
 public:
  TSqliteCommandes() {
    if (sqlite3_open(":memory:", &FBase) != SQLITE_OK) throw std::runtime_error("open");
    Executer("CREATE TABLE t (ident INTEGER PRIMARY KEY, valeur INTEGER, nom TEXT)");
    RemplirTableSqlite(FBase, kArticlesCommandes);
    sqlite3_prepare_v2(FBase, "UPDATE t SET valeur = ?, nom = ? WHERE ident = ?", -1, &FMiseAJour,
                       nullptr);
  }
  ~TSqliteCommandes() {
    // The statement goes first: sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(FMiseAJour);
    sqlite3_close(FBase);
  }
  // Copying is disabled because the destructor releases both handles, and a copy would release
  // them twice.
  TSqliteCommandes(const TSqliteCommandes&) = delete;
  TSqliteCommandes& operator=(const TSqliteCommandes&) = delete;

  // The same modifications, one transaction per batch.
  void Modifier(int32_t AFacteur) {
    // Idents start at 1, so the transactions cover 1 to 100, 101 to 200, and so on up to 9901 to
    // 10000.
    for (int64_t debut = 1; debut <= kArticlesCommandes; debut += kCommandesParLot) {
      Executer("BEGIN");
      for (int64_t i = debut; i < debut + kCommandesParLot && i <= kArticlesCommandes; ++i) {
        const std::string nom = "Article " + std::to_string(i);
        sqlite3_bind_int64(FMiseAJour, 1, i * AFacteur);
        // SQLITE_TRANSIENT makes SQLite copy the text, since nom dies at the end of this pass
        // while the binding outlives it.
        sqlite3_bind_text(FMiseAJour, 2, nom.c_str(), int(nom.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(FMiseAJour, 3, i);
        sqlite3_step(FMiseAJour);
        // A stepped statement must be reset before new values can be bound to it on the next pass.
        sqlite3_reset(FMiseAJour);
      }
      Executer("COMMIT");
    }
  }

 private:
  void Executer(const char* ASql) {
    if (sqlite3_exec(FBase, ASql, nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(FBase));
  }

  sqlite3* FBase = nullptr;
  sqlite3_stmt* FMiseAJour = nullptr;
};

double NsCommandes(THorlogeCommandes::duration ADuree) {
  return std::chrono::duration<double, std::nano>(ADuree).count();
}

void BM_LireCommandesContreSqlite(benchmark::State& AEtat) {
  ModuleSerialisation.Initialiser();
  ModuleNetBase.Initialiser();
  TRepliqueBanc source(5);
  const std::vector<TBytes> lots = LotsCommandes(source);
  // Starts from factor 3, so the first replay changes every Valeur; later iterations write the
  // same factor 5 values again, as the SQLite side does.
  TRepliqueBanc replique(3);
  const TListeNetFormatterClass formats(TNetDatabaseFormatter::Format(),
                                        {&TNetDatabaseFormatter::Format()}, nullptr);
  TLectureEcritureCommandesModifications lecture(formats, replique.Contexte, replique.Infos.get());
  TGestionnaireInvocateursMultiples evenements(geiPoursuivre);
  TSqliteCommandes peer;
  THorlogeCommandes::duration notre{}, sqlite{};
  for (auto _ : AEtat) {
    auto debut = THorlogeCommandes::now();
    for (const TBytes& lot : lots) lecture.LireCommandes(lot, evenements, false);
    notre += THorlogeCommandes::now() - debut;
    debut = THorlogeCommandes::now();
    peer.Modifier(5);
    sqlite += THorlogeCommandes::now() - debut;
  }
  // A failed command would make the timing meaningless, so the run is reported as an error
  // instead.
  if (lecture.NombreEchecsExecution() != 0) AEtat.SkipWithError("commands failed");
  AEtat.counters["x_sqlite"] = NsCommandes(notre) / NsCommandes(sqlite);
  // A ratio of 1.8 gives 0.9 and meets the aim; 3 gives 1.5 and misses it.
  AEtat.counters["x_objectif"] = NsCommandes(notre) / NsCommandes(sqlite) / 2;
}
BENCHMARK(BM_LireCommandesContreSqlite)->Unit(benchmark::kMillisecond);

}  // namespace
