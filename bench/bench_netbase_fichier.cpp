// A whole save and a whole read of a database file beside SQLite doing the same work on a file, at
// 10^3, 10^4 and 10^5 articles, each pair timed in one run. The save is the file object's Ecrire:
// the image (header, ciphering block, one table block) then the replacement of the file (hidden
// file, fsync, rename, folder fsync); the read its Lire; SQLite writes the same rows into a new file in one transaction with synchronous=FULL.
// A changed article then a save is timed against one UPDATE. Counters: x_sqlite, ours over SQLite's; x_borne, the save over write + fsync + rename of the same
// number of bytes, and the read over reading the file's bytes into a plain vector of records;
// x_objectif, the save's ratio to SQLite over its aim of 1.5 (at most 1 when met); octets and
// octets_sqlite, the two files' sizes.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateursTypes.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "bench/BancSqlite.h"
#include "relay/base/Fichier/FichierNetBase.h"
#include "relay/base/Fichier/NetDatabaseFormatter.h"
#include "relay/base/ModuleNetBase.h"
#include "relay/base/Tables/BaseXi.h"
#include "relay/base/Tables/NetXi.h"
#include "relay/base/Tables/XiClientServeurType.h"
#include "tests/Support/EchangeurSecretEssai.h"

// One row of the comparison. The table holds it, its serialiser writes it, and the three SQLite
// columns are read back into it. Remplir gives row i the Ident i, the Valeur 3i and the Nom
// "Article i", so row 7 is {7, 21, "Article 7"}.
struct TypeArticleFichierBanc {
  uint32_t Ident = 0;
  int32_t Valeur = 0;
  String Nom;
};
// The second macro repeats the layout of the struct in figures: offsets 0, 4 and 8 in a record of
// 16 bytes, which leaves 8 for Nom. A field added, moved or resized has to be changed in the
// struct and in both macros together.
KZ_DECRIRE_ENREGISTREMENT(TypeArticleFichierBanc, KZ_CHAMP(Ident), KZ_CHAMP(Valeur), KZ_CHAMP(Nom))
KZ_ENREGISTREMENT_INVOCABLE(TypeArticleFichierBanc, 16, (Ident, 0), (Valeur, 4), (Nom, 8))

namespace {

using THorlogeFichier = std::chrono::steady_clock;

// Goes through double so that the ratios keep their fraction: 3 ms over 2 ms gives 1.5, where
// dividing the integer tick counts would give 1.
double NsFichier(THorlogeFichier::duration ADuree) {
  return std::chrono::duration<double, std::nano>(ADuree).count();
}

class TXiFichierBanc : public TXiClientServeur<TypeArticleFichierBanc> {
 public:
  KZ_CLASSE(TXiFichierBanc, TXiClientServeur<TypeArticleFichierBanc>)
};

class TBaseFichierBanc : public TBaseXi {
 public:
  TBaseFichierBanc() : TBaseXi(1, u"Base fichier banc") {}
  // The code reads Table straight after CreerBaseXi, so it relies on this override having run by
  // the time that factory returns. Until then the pointer is null.
  void CreerTables() override { Table = AjouterTable(CreerTableXi<TXiFichierBanc>()); }
  TXiFichierBanc* Table = nullptr;
};

// The database as the file layer sees it: one table, no parameters.
class TInfosBanc : public TImplemente<TObjetInterfacable, IInfosNetBase> {
 public:
  KZ_CLASSE(TInfosBanc, TObjetInterfacable)
  TInfosBanc() : TImplemente(true) {}

  // Must be set before the file layer looks a table up by name, because NetDonneeParNom
  // dereferences it. The constructor of TBasePersisteeBanc does so as its last step.
  IPtr<INetDonnee> Donnee;
  IPtr<IGestionSecretChiffrementSymetrique> Gestion;

  TypeVersion GetVersion() override { return {14}; }
  TypeVersion VersionProgramme() override { return {14}; }
  bool AccepteCommandesSurConversion() override { return false; }
  // This setter and those for the product, country, identifier and flags drop their argument, so
  // the getters keep their fixed answers even when a file is read.
  void AffecterVersion(const TypeVersion&) override {}
  TypeProduitMorvane GetProduit() override { return TypeProduitMorvane::PKW_QOV; }
  void SetProduit(TypeProduitMorvane) override {}
  uint8_t GetGenreApplication() override { return kGenreApplicationClient; }
  TypePaysDistribution GetPays() override { return TypePaysDistribution::FRANCE; }
  void SetPays(TypePaysDistribution) override {}
  String GetIdentifiant() override { return u"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"; }
  void SetIdentifiant(const String&) override {}
  uint32_t GetFlags() override { return 0; }
  void SetFlags(uint32_t) override {}
  void EntrerEtat(int32_t) override {}
  bool EstDansEtat(int32_t) override { return false; }
  uint32_t GetOptions() override { return 0; }
  bool LectureAvecCorrection() override { return false; }
  void PreparerContenu() override {}
  IPtr<IGestionSecretChiffrementSymetrique> GetGestionSecret() override { return Gestion; }
  // Unlike the other setters this one keeps its argument: GetGestionSecret hands out the new
  // manager from then on.
  void SetGestionSecret(IPtr<IGestionSecretChiffrementSymetrique> AGestion) override {
    Gestion = std::move(AGestion);
  }
  int32_t NombreNetDonnees() override { return 1; }
  // The index is ignored, which holds as long as NombreNetDonnees answers 1.
  IPtr<INetDonnee> GetNetDonnee(int32_t) override { return Donnee; }
  // Any name other than that of the single table gives null.
  IPtr<INetDonnee> NetDonneeParNom(StringView ANom) override {
    return ANom == Donnee->GetNomDonnee() ? Donnee : nullptr;
  }
  void EcrireParametres(IBinaryFormatter&) override {}
  void LireParametres(IBinaryFormatter&) override {}
  void FinLectureParametres() override {}
  void TenirFormateurLecture(TNetFormatter*) override {}
};

// One database with its table and its persisted form.
struct TBasePersisteeBanc {
  // Infos and Base are already built here by their member initialisers. The body then connects
  // them: modules first, next the secret manager, then the persisted table, which needs the
  // cipherer of Base and the table pointer.
  explicit TBasePersisteeBanc(const TypeEchangeurSecret& AEchangeur)
      : Formats(TNetDatabaseFormatter::Format(), {&TNetDatabaseFormatter::Format()}, AEchangeur) {
    ModuleSerialisation.Initialiser();
    ModuleNetBase.Initialiser();
    // One manager goes both to Infos and to the cipherer of Base, so the file layer and the table
    // start from the same secret.
    Infos->Gestion = TGestionSecretChiffrementSymetrique::CreerNouveau(AEchangeur, 0);
    Base->Chiffreur()->SetGestionSecret(Infos->Gestion);
    NetXi = CreerReference<TNetXi>(Infos.get(), Base->Table, u"Articles",
                                   ChoisirSerialisateur<TypeArticleFichierBanc>(nullptr),
                                   IPtr<IChiffreurBase>(Base->Chiffreur()), false,
                                   TypeSensibiliteDonnees::SD_Normale);
    Infos->Donnee = NetXi;
  }

  // The file object over AChemin: created empty to be written, or opened to be read.
  TFichierNetBase& Fichier(const std::string& AChemin, TypeModeOuvertureFichier AMode) {
    // The file object is made on the first call and kept. Later calls return it whatever path and
    // mode they pass, so one TBasePersisteeBanc serves one file in one mode.
    if (!FFichier) {
      FFichier = std::make_unique<TFichierNetBase>(*Infos, Formats, nullptr);
      FFichier->SetNomFichier(DepuisUtf8(AChemin), false);
      // Read-write means a new file through Creer. Any other mode opens an existing file, and a
      // non-zero answer from Ouvrir is turned into an exception.
      if (AMode == TypeModeOuvertureFichier::GOF_LectureEcriture)
        FFichier->Creer(AMode);
      else if (FFichier->Ouvrir(AMode, false))
        throw std::runtime_error("open");
    }
    return *FFichier;
  }

  IPtr<TInfosBanc> Infos = CreerReference<TInfosBanc>();
  TPossede<TBaseFichierBanc> Base = CreerBaseXi<TBaseFichierBanc>();
  IPtr<TNetXi> NetXi;
  TListeNetFormatterClass Formats;
  // Declared last so that it is destroyed first, while Infos and Formats, which its constructor
  // was given, still exist.
  std::unique_ptr<TFichierNetBase> FFichier;
};

constexpr auto kEcriture = TypeModeOuvertureFichier::GOF_LectureEcriture;

// The save of the file object: the image in memory, then the replacement of the file.
bool Sauver(TBasePersisteeBanc& ABase, const std::string& AChemin) {
  // A zero result from Ecrire is success and gives true; an Exception gives false, so the
  // benchmark can report it. The first call for a base also creates the file object through
  // Fichier, and that cost falls inside the first timed save.
  try {
    return !ABase.Fichier(AChemin, kEcriture).Ecrire(nullptr, 0, 0, false, false, false, false);
  } catch (const Exception&) {
    return false;
  }
}

String NomArticle(int64_t ARang) { return u"Article " + DepuisUtf8(std::to_string(ARang)); }

class TSqliteFichier {
 public:
  explicit TSqliteFichier(const std::string& AChemin) {
    // The file may be left from an earlier iteration, and CREATE TABLE would then fail because t
    // exists. A missing file is the normal first case, so the result of the removal is not looked
    // at.
    std::remove(AChemin.c_str());
    if (sqlite3_open(AChemin.c_str(), &FBase) != SQLITE_OK) throw std::runtime_error("open");
    // FULL makes SQLite sync the file at its commits, to stand beside the fsync of our own save.
    Executer("PRAGMA synchronous = FULL");
    Executer("CREATE TABLE t (ident INTEGER PRIMARY KEY, valeur INTEGER, nom TEXT)");
  }
  ~TSqliteFichier() { sqlite3_close(FBase); }
  // The destructor closes the handle, so a copy would close it a second time.
  TSqliteFichier(const TSqliteFichier&) = delete;
  TSqliteFichier& operator=(const TSqliteFichier&) = delete;

  void Executer(const char* ASql) {
    if (sqlite3_exec(FBase, ASql, nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(FBase));
  }
  void Ecrire(int64_t ANombre) { RemplirTableSqlite(FBase, ANombre); }
  // Appends to ATable without clearing it, so callers pass an empty table. The text pointer from
  // SQLite lasts only until the next step, hence the conversion to String within the same turn of
  // the loop.
  void Lire(TXiFichierBanc& ATable) {
    sqlite3_stmt* requete = nullptr;
    sqlite3_prepare_v2(FBase, "SELECT ident, valeur, nom FROM t", -1, &requete, nullptr);
    while (sqlite3_step(requete) == SQLITE_ROW)
      ATable.AjouterArticle(TypeArticleFichierBanc{
          uint32_t(sqlite3_column_int64(requete, 0)), int32_t(sqlite3_column_int64(requete, 1)),
          DepuisUtf8(reinterpret_cast<const char*>(sqlite3_column_text(requete, 2)))});
    sqlite3_finalize(requete);
  }

 private:
  sqlite3* FBase = nullptr;
};

std::string Dossier() {
  // The static makes one folder per process, shared by the benchmarks of this file, which keep
  // apart by their file names.
  static const std::string dossier = [] {
    // A writable array, since mkdtemp replaces the six X in place.
    char modele[] = "/tmp/kz-banc-fichier-XXXXXX";
    return std::string(mkdtemp(modele));
  }();
  return dossier;
}

// ANombre articles, Idents 1 to ANombre.
void Remplir(TBasePersisteeBanc& ABase, int64_t ANombre) {
  for (int64_t i = 1; i <= ANombre; ++i)
    ABase.Base->Table->AjouterArticle(
        TypeArticleFichierBanc{uint32_t(i), int32_t(i * 3), NomArticle(i)});
}

void BM_SauvegarderContreSqlite(benchmark::State& AEtat) {
  const int64_t nombre = AEtat.range(0);
  const auto echangeur = CreerReference<TEchangeurSecretEssai>();
  TBasePersisteeBanc base(echangeur);
  Remplir(base, nombre);
  // Remplir chooses the Idents itself instead of asking the table for them, so the table is told
  // the last one used: 1000 after 1000 articles.
  base.Base->Table->SetDernierIdent(uint32_t(nombre));
  const std::string chemin = Dossier() + "/base";
  const std::string cheminBorne = Dossier() + "/borne";
  const std::string cheminSqlite = Dossier() + "/base.sqlite";
  // The ratios come from these sums and not from the time the framework reports, which covers all
  // the sides together plus the steps between them.
  THorlogeFichier::duration notre{}, sqlite{}, borne{};
  size_t octets = 0;
  for (auto _ : AEtat) {
    auto debut = THorlogeFichier::now();
    if (!Sauver(base, chemin)) AEtat.SkipWithError("save");
    notre += THorlogeFichier::now() - debut;
    // Taken between two clock readings, so it counts for neither side. The bound below then writes
    // exactly these bytes.
    const TBytes image = base.Fichier(chemin, kEcriture).GetFichierReseau()->Contenu();
    octets = image.size();
    debut = THorlogeFichier::now();
    {
      // The inner block ends before the clock is read, so SQLite's time covers creating the file,
      // the rows and closing the connection.
      TSqliteFichier peer(cheminSqlite);
      peer.Ecrire(nombre);
    }
    sqlite += THorlogeFichier::now() - debut;
    debut = THorlogeFichier::now();
    RemplacerFichier(DepuisUtf8(cheminBorne), image, 0600);
    borne += THorlogeFichier::now() - debut;
  }
  // A ratio of sums, not a mean of ratios: turns of 2 ms against 1 and 2 ms against 4 give 4 / 5 =
  // 0.8, not 1.25.
  AEtat.counters["x_sqlite"] = NsFichier(notre) / NsFichier(sqlite);
  AEtat.counters["x_borne"] = NsFichier(notre) / NsFichier(borne);
  // A save of 3 ms against 2.5 ms is 1.2 times SQLite, and 1.2 / 1.5 = 0.8 meets the aim.
  AEtat.counters["x_objectif"] = NsFichier(notre) / NsFichier(sqlite) / 1.5;
  AEtat.counters["octets"] = double(octets);
  // The file of the last iteration is still there, because TSqliteFichier removes a file when it
  // opens and not when it closes.
  AEtat.counters["octets_sqlite"] = double(std::filesystem::file_size(cheminSqlite));
}
BENCHMARK(BM_SauvegarderContreSqlite)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// One changed article then a save: our whole rewrite against one UPDATE committed, which shows the
// price of rewriting the file as it grows.
void BM_ModifierUnArticleContreSqlite(benchmark::State& AEtat) {
  const int64_t nombre = AEtat.range(0);
  const auto echangeur = CreerReference<TEchangeurSecretEssai>();
  TBasePersisteeBanc base(echangeur);
  Remplir(base, nombre);
  const std::string chemin = Dossier() + "/modifiee";
  // Opened once before the loop, so the UPDATE is timed without the cost of opening or filling the
  // database.
  TSqliteFichier peer(Dossier() + "/modifiee.sqlite");
  peer.Ecrire(nombre);
  THorlogeFichier::duration notre{}, sqlite{};
  int32_t valeur = 0;
  for (auto _ : AEtat) {
    // A new value each turn, so both sides have a real change to write.
    ++valeur;
    auto debut = THorlogeFichier::now();
    // The middle article, Ident 500 of 1000, which exists because Remplir numbers from 1 to
    // nombre.
    TypeArticleFichierBanc article{uint32_t(nombre / 2), valeur, u"modifié"};
    base.Base->Table->ModifierArticle(base.Base->Table->NumeroArticleParIdent(article.Ident),
                                      &article);
    if (!Sauver(base, chemin)) AEtat.SkipWithError("save");
    notre += THorlogeFichier::now() - debut;
    debut = THorlogeFichier::now();
    // With no BEGIN, the statement commits by itself before Executer returns. The temporary string
    // lives until the end of the full expression, so the pointer from c_str() stays valid during
    // the call.
    peer.Executer(("UPDATE t SET valeur = " + std::to_string(valeur) +
                   ", nom = 'modifié' WHERE ident = " + std::to_string(nombre / 2))
                      .c_str());
    sqlite += THorlogeFichier::now() - debut;
  }
  AEtat.counters["x_sqlite"] = NsFichier(notre) / NsFichier(sqlite);
}
BENCHMARK(BM_ModifierUnArticleContreSqlite)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_LireContreSqlite(benchmark::State& AEtat) {
  const int64_t nombre = AEtat.range(0);
  const auto echangeur = CreerReference<TEchangeurSecretEssai>();
  TBasePersisteeBanc source(echangeur);
  Remplir(source, nombre);
  const std::string chemin = Dossier() + "/lue";
  if (!Sauver(source, chemin)) AEtat.SkipWithError("save");
  const std::string cheminSqlite = Dossier() + "/lue.sqlite";
  TSqliteFichier peer(cheminSqlite);
  peer.Ecrire(nombre);
  THorlogeFichier::duration notre{}, sqlite{}, borne{};
  for (auto _ : AEtat) {
    auto debut = THorlogeFichier::now();
    {
      // A new object each turn, since Lire has to fill an empty table. Building it, with the same
      // exchanger as the source, is inside the timed part; destroying it is not, as the clock is
      // read before the block ends.
      TBasePersisteeBanc lue(echangeur);
      lue.Fichier(chemin, TypeModeOuvertureFichier::GOF_LectureSeule).Lire(0);
      if (lue.Base->Table->NombreArticles() != nombre) AEtat.SkipWithError("read");
      notre += THorlogeFichier::now() - debut;
    }
    {
      TPossede<TBaseFichierBanc> base = CreerBaseXi<TBaseFichierBanc>();
      // The empty table is made before the clock starts and the connection is already open, so
      // this side times the query and the filling of the table.
      debut = THorlogeFichier::now();
      peer.Lire(*base->Table);
      sqlite += THorlogeFichier::now() - debut;
    }
    debut = THorlogeFichier::now();
    {
      std::ifstream fichier(chemin, std::ios::binary);
      // The extra parentheses keep this from being parsed as the declaration of a function.
      std::vector<char> octets((std::istreambuf_iterator<char>(fichier)),
                               std::istreambuf_iterator<char>());
      std::vector<TypeArticleFichierBanc> articles;
      for (int64_t i = 1; i <= nombre; ++i)
        articles.push_back({uint32_t(i), int32_t(i * 3), NomArticle(i)});
      // Without these two calls the compiler could drop the vectors, whose contents nothing reads.
      benchmark::DoNotOptimize(articles.data());
      benchmark::DoNotOptimize(octets.data());
    }
    borne += THorlogeFichier::now() - debut;
  }
  AEtat.counters["x_sqlite"] = NsFichier(notre) / NsFichier(sqlite);
  AEtat.counters["x_borne"] = NsFichier(notre) / NsFichier(borne);
}
BENCHMARK(BM_LireContreSqlite)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
