// The database object's reads and saves beside SQLite doing the same work, at 10^3, 10^4 and 10^5
// articles, each pair timed in one run. LireBaseDepuisStream of an image (the relay's read of its
// replica after each login) against sqlite3_deserialize of the same rows plus reading every row
// into the same table, and against filling a plain vector of the records as the bound;
// LireBaseDepuisFichiers against sqlite3_open plus the same reads; Enregistrer against the file
// object's bare Ecrire, which shows what the database object adds. Counters: x_sqlite, ours over
// SQLite's; x_borne, ours over the bound; x_objectif, the stream read's ratio to SQLite over its
// aim of 3 (at most 1 when met); x_ecrire, Enregistrer over Ecrire.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "bench/BancSqlite.h"
#include "relay/base/ModuleNetBase.h"
#include "tests/relay/base/NetBaseEssai.h"

// The row used on each side of these benchmarks. RemplirObjet gives row i the Ident i, the Valeur
// 3i and the Nom "Article i", and the bound builds the same values directly: row 5 is {5, 15,
// "Article 5"}.
struct TypeArticleObjetBanc {
  uint32_t Ident = 0;
  int32_t Valeur = 0;
  String Nom;
};
// Field names, offsets and the total of 16 bytes have to follow the struct: 4 + 4 bytes of
// integers put Nom at offset 8.
KZ_DECRIRE_ENREGISTREMENT(TypeArticleObjetBanc, KZ_CHAMP(Ident), KZ_CHAMP(Valeur), KZ_CHAMP(Nom))
KZ_ENREGISTREMENT_INVOCABLE(TypeArticleObjetBanc, 16, (Ident, 0), (Valeur, 4), (Nom, 8))

namespace {

using THorlogeObjet = std::chrono::steady_clock;

// Floating-point nanoseconds, so that dividing two of them keeps the fraction.
double NsObjet(THorlogeObjet::duration ADuree) {
  return std::chrono::duration<double, std::nano>(ADuree).count();
}

class TXiObjetBanc : public TXiClientServeur<TypeArticleObjetBanc> {
 public:
  KZ_CLASSE(TXiObjetBanc, TXiClientServeur<TypeArticleObjetBanc>)
};

class TBaseXiObjetBanc : public TBaseXi {
 public:
  TBaseXiObjetBanc() : TBaseXi(0, u"Base objet banc") {}
  // Fills the pointer through which the benchmarks add and count articles; it is null before this
  // override runs.
  void CreerTables() override { Table = AjouterTable(CreerTableXi<TXiObjetBanc>()); }
  TXiObjetBanc* Table = nullptr;
};

// A kind of database of the one table, accepting every readable file.
class TNetBaseObjetBanc : public TNetBase {
 public:
  KZ_CLASSE(TNetBaseObjetBanc, TNetBase)
  using TNetBase::TNetBase;

 protected:
  // Declares the persisted table over TXiObjetBanc in the tables object returned by GetBaseXi,
  // which is how articles added through Xi reach the images and files written by Base.
  void CreerTables() override {
    CreerTableNet<TNetXi, TXiObjetBanc>(TypeVersion{1}, u"Articles",
                                        ChoisirSerialisateur<TypeArticleObjetBanc>(nullptr),
                                        nullptr, false, TypeSensibiliteDonnees::SD_Normale,
                                        GetBaseXi());
  }
  // The inherited verdict is kept except in one case: code 1 with verdict 0 becomes 1. Code 2 with
  // verdict 0 stays 0, and a verdict of 3 stays 3 whatever the code. The inherited call comes
  // first, so it still has AMessage to fill.
  int32_t VerdictExamen(int32_t ACode, const TypeVersion& AVersion, String& AMessage) override {
    const int32_t verdict = TNetBase::VerdictExamen(ACode, AVersion, AMessage);
    return verdict == 0 && ACode == 1 ? 1 : verdict;
  }
};

// A database object over its tables.
struct TBaseObjetBanc {
  // Xi and Personnalisation exist already, built by their member initialisers. The modules are
  // initialised before CreerNetBase, which receives bare pointers to both.
  TBaseObjetBanc() {
    ModuleSerialisation.Initialiser();
    ModuleNetBase.Initialiser();
    Base = CreerNetBase<TNetBaseObjetBanc>(0u, Xi.get(), 0u,
                                           IPtr<IPersonnalisationNetBase>(Personnalisation.get()),
                                           InformationApplicationEssai());
  }
  // Declared before Base so as to be destroyed after it, since Base was given the pointer to these
  // tables.
  TPossede<TBaseXiObjetBanc> Xi = CreerBaseXi<TBaseXiObjetBanc>();
  IPtr<TPersonnalisationEssai> Personnalisation = CreerReference<TPersonnalisationEssai>();
  TPossede<TNetBaseObjetBanc> Base;
};

String NomObjet(int64_t ARang) { return u"Article " + DepuisUtf8(std::to_string(ARang)); }

void RemplirObjet(TBaseObjetBanc& ABase, int64_t ANombre) {
  // The new database comes first, so that the articles go into it; the last Ident is set at the
  // end because the rows bring their own Idents.
  ABase.Base->NouvelleBase(nullptr, true);
  for (int64_t i = 1; i <= ANombre; ++i)
    ABase.Xi->Table->AjouterArticle(
        TypeArticleObjetBanc{uint32_t(i), int32_t(i * 3), NomObjet(i)});
  ABase.Xi->Table->SetDernierIdent(uint32_t(ANombre));
}

std::string DossierObjet() {
  static const std::string dossier = [] {
    // mkdtemp writes the generated name over the six X, so the template must be a modifiable
    // array. The static around it makes the folder once per process.
    char modele[] = "/tmp/kz-banc-objet-XXXXXX";
    return std::string(mkdtemp(modele));
  }();
  return dossier;
}

// Adds the rows to what ATable already holds, so the table must come in empty for the counts to
// match. Each text is converted before the next step, which ends the life of SQLite's pointer.
void LireSqlite(sqlite3* ABase, TXiObjetBanc& ATable) {
  sqlite3_stmt* requete = nullptr;
  sqlite3_prepare_v2(ABase, "SELECT ident, valeur, nom FROM t", -1, &requete, nullptr);
  while (sqlite3_step(requete) == SQLITE_ROW)
    ATable.AjouterArticle(TypeArticleObjetBanc{
        uint32_t(sqlite3_column_int64(requete, 0)), int32_t(sqlite3_column_int64(requete, 1)),
        DepuisUtf8(reinterpret_cast<const char*>(sqlite3_column_text(requete, 2)))});
  sqlite3_finalize(requete);
}

// The caller owns the handle and closes it with sqlite3_close.
sqlite3* OuvrirSqlite(const char* AChemin) {
  sqlite3* base = nullptr;
  if (sqlite3_open(AChemin, &base) != SQLITE_OK) throw std::runtime_error("open");
  return base;
}

void Executer(sqlite3* ABase, const char* ASql) {
  if (sqlite3_exec(ABase, ASql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(ABase));
}

// The same rows in a SQLite database in memory, as bytes.
std::vector<unsigned char> ImageSqlite(int64_t ANombre) {
  sqlite3* base = OuvrirSqlite(":memory:");
  Executer(base, "CREATE TABLE t (ident INTEGER PRIMARY KEY, valeur INTEGER, nom TEXT)");
  RemplirTableSqlite(base, ANombre);
  sqlite3_int64 taille = 0;
  // With flags at 0, SQLite returns a buffer of its own allocation that the caller must release
  // with sqlite3_free. The bytes are copied into the vector first, so the image outlives both the
  // buffer and the connection.
  unsigned char* octets = sqlite3_serialize(base, "main", &taille, 0);
  std::vector<unsigned char> image(octets, octets + taille);
  sqlite3_free(octets);
  sqlite3_close(base);
  return image;
}

void BM_LireBaseDepuisStreamContreSqlite(benchmark::State& AEtat) {
  const int64_t nombre = AEtat.range(0);
  TBaseObjetBanc source;
  RemplirObjet(source, nombre);
  TFichierReseau image(TFluxFormateur(std::make_unique<TFluxMemoire>()));
  source.Base->Ecrire(&image, kEcritureVersFlux, 0, TDateTime{}, nullptr);
  // The image is written once, outside the loop; each iteration then reads these same bytes.
  const TBytes octets = image.Contenu();
  const std::vector<unsigned char> imageSqlite = ImageSqlite(nombre);
  THorlogeObjet::duration notre{}, sqlite{}, borne{};
  for (auto _ : AEtat) {
    {
      TBaseObjetBanc lue;
      // A new stream over the bytes each turn, so that reading starts at the beginning. It is
      // built before the clock starts, as is the object that receives the database.
      TFichierReseau flux(TFluxFormateur(std::make_unique<TFluxMemoire>(octets)));
      const auto debut = THorlogeObjet::now();
      lue.Base->LireBaseDepuisStream(flux.Formateur(), nullptr, nullptr, kLectureFluxReplique,
                                     nullptr, nullptr);
      notre += THorlogeObjet::now() - debut;
      if (lue.Xi->Table->NombreArticles() != nombre) AEtat.SkipWithError("read");
    }
    {
      TPossede<TBaseXiObjetBanc> xi = CreerBaseXi<TBaseXiObjetBanc>();
      const auto debut = THorlogeObjet::now();
      sqlite3* base = OuvrirSqlite(":memory:");
      // FREEONCLOSE makes SQLite release this buffer itself, so it must come from SQLite's
      // allocator and cannot be the vector's memory. RESIZEABLE lets SQLite reallocate it, for
      // which the same holds. The copy is therefore needed each turn and is part of SQLite's time.
      auto* copie = static_cast<unsigned char*>(sqlite3_malloc64(imageSqlite.size()));
      std::copy(imageSqlite.begin(), imageSqlite.end(), copie);
      // The two sizes are the length of the database and that of the buffer; they are equal as the
      // copy has no spare room.
      sqlite3_deserialize(base, "main", copie, sqlite3_int64(imageSqlite.size()),
                          sqlite3_int64(imageSqlite.size()),
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
      LireSqlite(base, *xi->Table);
      // Also frees the copy, and is counted in SQLite's time.
      sqlite3_close(base);
      sqlite += THorlogeObjet::now() - debut;
    }
    const auto debut = THorlogeObjet::now();
    std::vector<TypeArticleObjetBanc> articles;
    // Reserving up front keeps regrowth out of the bound, which leaves the cost of making the
    // records and their names.
    articles.reserve(size_t(nombre));
    for (int64_t i = 1; i <= nombre; ++i)
      articles.push_back({uint32_t(i), int32_t(i * 3), NomObjet(i)});
    benchmark::DoNotOptimize(articles.data());
    borne += THorlogeObjet::now() - debut;
  }
  AEtat.counters["x_sqlite"] = NsObjet(notre) / NsObjet(sqlite);
  AEtat.counters["x_borne"] = NsObjet(notre) / NsObjet(borne);
  // The aim is 3 times SQLite: a ratio of 2.4 gives 0.8 and meets it, a ratio of 4.5 gives 1.5 and
  // does not.
  AEtat.counters["x_objectif"] = NsObjet(notre) / NsObjet(sqlite) / 3;
}
BENCHMARK(BM_LireBaseDepuisStreamContreSqlite)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_LireBaseDepuisFichiersContreSqlite(benchmark::State& AEtat) {
  const int64_t nombre = AEtat.range(0);
  // The count is part of the name, so each size has its own files: /lue1000, then /lue10000.
  const std::string chemin = DossierObjet() + "/lue" + std::to_string(nombre);
  {
    // The block destroys the source before the loop, so the files are read with no writer still
    // open on them.
    TBaseObjetBanc source;
    RemplirObjet(source, nombre);
    source.Base->CreerFichiersBase(DepuisUtf8(chemin), {}, nullptr, nullptr, {});
  }
  const std::string cheminSqlite = chemin + ".sqlite";
  {
    // The framework may call this function several times for one size while it settles the number
    // of iterations; CREATE TABLE would fail on the file of an earlier call.
    std::remove(cheminSqlite.c_str());
    sqlite3* base = OuvrirSqlite(cheminSqlite.c_str());
    Executer(base, "CREATE TABLE t (ident INTEGER PRIMARY KEY, valeur INTEGER, nom TEXT)");
    RemplirTableSqlite(base, nombre);
    sqlite3_close(base);
  }
  THorlogeObjet::duration notre{}, sqlite{};
  for (auto _ : AEtat) {
    {
      TBaseObjetBanc lue;
      const auto debut = THorlogeObjet::now();
      // CreerFichiersBase was given the path without an extension, while the read names the .dat
      // file.
      lue.Base->LireBaseDepuisFichiers(DepuisUtf8(chemin + ".dat"),
                                       {TypeModeOuvertureFichier::GOF_LectureSeule}, nullptr, {},
                                       false, nullptr, nullptr);
      notre += THorlogeObjet::now() - debut;
      if (lue.Xi->Table->NombreArticles() != nombre) AEtat.SkipWithError("read");
    }
    TPossede<TBaseXiObjetBanc> xi = CreerBaseXi<TBaseXiObjetBanc>();
    const auto debut = THorlogeObjet::now();
    // Opening and closing the connection are both timed, to match our side, which opens its file
    // within the call.
    sqlite3* base = OuvrirSqlite(cheminSqlite.c_str());
    LireSqlite(base, *xi->Table);
    sqlite3_close(base);
    sqlite += THorlogeObjet::now() - debut;
  }
  AEtat.counters["x_sqlite"] = NsObjet(notre) / NsObjet(sqlite);
}
BENCHMARK(BM_LireBaseDepuisFichiersContreSqlite)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_EnregistrerContreEcrire(benchmark::State& AEtat) {
  const int64_t nombre = AEtat.range(0);
  TBaseObjetBanc base;
  RemplirObjet(base, nombre);
  // The files must exist before the loop, as Enregistrer is given no path and the bare Ecrire goes
  // through GetFichier.
  base.Base->CreerFichiersBase(DepuisUtf8(DossierObjet() + "/enregistree" + std::to_string(nombre)),
                               {}, nullptr, nullptr, {});
  THorlogeObjet::duration notre{}, borne{};
  for (auto _ : AEtat) {
    auto debut = THorlogeObjet::now();
    base.Base->Enregistrer({}, nullptr, 0, 0, 0);
    notre += THorlogeObjet::now() - debut;
    debut = THorlogeObjet::now();
    // The same file object and the same articles as the save just timed, so the difference lies in
    // what Enregistrer does around the writing. A ratio of 1.1 means it adds a tenth.
    base.Base->GetFichier()->Ecrire(nullptr, 0, TDateTime{}, false, false, false, false);
    borne += THorlogeObjet::now() - debut;
  }
  AEtat.counters["x_ecrire"] = NsObjet(notre) / NsObjet(borne);
}
BENCHMARK(BM_EnregistrerContreEcrire)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
