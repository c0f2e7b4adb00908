// The relay's read of the user-database image after each login, at 10^3, 10^4 and 10^5 users
// (each with one assignment, every other one with a second, the other tables small), beside a
// peer doing like work in the same run: SQLite in memory bulk-inserting the same rows in one
// transaction under the same unique indexes (users: Ident, login digest, name and first name,
// and the country, region and city views; assignments: Ident and user and server), each row's
// body first deciphered with raw EVP AES-256-CBC as ours are. Counters: x_sqlite, ours over
// SQLite's; x_objectif, x_sqlite over its aim of 3 (at most 1 when met); octets_par_utilisateur,
// the image's size per user; rss_max_mo, the process's peak resident size after the run.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "relay/base/ModuleNetBase.h"
#include "tests/relay/utilisateurs/BaseUTIEssai.h"
#include "tests/relay/utilisateurs/NetBaseUTIEssai.h"

namespace {

using THorlogeImage = std::chrono::steady_clock;

double NsImage(THorlogeImage::duration ADuree) {
  return std::chrono::duration<double, std::nano>(ADuree).count();
}

// Texte("login", 7) gives "login7". Used with ranks that differ, it keeps names, logins and
// addresses distinct.
String Texte(const char* APrefixe, int64_t ARang) {
  return DepuisUtf8(APrefixe + std::to_string(ARang));
}

// The image of a [14] user base of ANombre users.
TBytes ImageUtilisateurs(int64_t ANombre) {
  // Fills a source base and writes it to a memory stream whose bytes are returned. The servers and
  // the group come before the users because each assignment needs their article numbers.
  TBaseUTIFixture<> source;
  source.Base->NouvelleBase(nullptr, true);
  TBaseXiUTI& xi = *source.Xi;
  uint32_t serveurs[2];
  for (int i = 0; i < 2; ++i)
    serveurs[i] = AjouterUTI(xi.ServeurDonnees, [&](TypeServeurDonnees& AServeur) {
      AServeur.GUID = Texte("guid", i);
      AServeur.NomSysteme = Texte("serveur", i);
    });
  const uint32_t groupe = AjouterUTI(
      xi.GroupeUtilisateurs, [](TypeGroupeUtilisateurs& AGroupe) { AGroupe.Nom = u"profs"; });
  for (int64_t i = 1; i <= ANombre; ++i) {
    const uint32_t utilisateur = AjouterUTI(xi.Utilisateur, [&](TypeUtilisateur& AUtilisateur) {
      AUtilisateur.Nom = Texte("Nom ", i);
      AUtilisateur.Prenom = u"Prénom";
      AffecterLogin(AUtilisateur.SecretAuthentification,
                    TypeLoginOffusque::Create(Texte("login", i)));
      xi.Utilisateur->ChiffrerChaineSensible(AUtilisateur.Email,
                                             Texte("utilisateur", i) + u"@example.org");
    });
    // An odd rank gets one assignment and an even one two, so 1000 users have 1500. The second
    // goes to the other server, which keeps each pair of user and server unique.
    for (int s = 0; s < (i % 2 ? 1 : 2); ++s)
      AjouterUTI(xi.AffectationUtilisateur, [&](TypeAffectationUtilisateur& AAffectation) {
        AAffectation.NumeroUtilisateur = utilisateur;
        AAffectation.NumeroServeurDonnees = serveurs[s];
        AAffectation.NumeroGroupeUtilisateurs = groupe;
      });
  }
  source.Base->SetProduit(TypeProduitMorvane::PKW_QOV);
  TFichierReseau image(TFluxFormateur(std::make_unique<TFluxMemoire>()));
  source.Base->Ecrire(&image, kEcritureVersFlux, 0, TDateTime{}, nullptr);
  return image.Contenu();
}

// Accepts several statements separated by semicolons, as the schema below is, and turns the first
// failure into an exception carrying SQLite's message.
void ExecuterSql(sqlite3* ABase, const char* ASql) {
  if (sqlite3_exec(ABase, ASql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(ABase));
}

// Each user's body, ciphered as the peer reads it: as long as our stored user.
std::vector<std::vector<unsigned char>> CorpsChiffres(int64_t ANombre, size_t ATaille,
                                                     const unsigned char* ACle,
                                                     const unsigned char* AVi) {
  std::vector<std::vector<unsigned char>> corps;
  // One context serves all the rows. Initialising it again for each with the key and vector
  // restarts the chaining, so a body can be deciphered without the ones before it.
  EVP_CIPHER_CTX* contexte = EVP_CIPHER_CTX_new();
  for (int64_t i = 0; i < ANombre; ++i) {
    std::vector<unsigned char> clair(ATaille, static_cast<unsigned char>(i));
    // CBC padding adds from 1 to 16 bytes, hence the spare block: a body of 390 bytes becomes 400,
    // and one of 400 becomes 416. The vector is cut to the real length afterwards.
    std::vector<unsigned char> chiffre(ATaille + 16);
    int longueur = 0, fin = 0;
    EVP_EncryptInit_ex(contexte, EVP_aes_256_cbc(), nullptr, ACle, AVi);
    EVP_EncryptUpdate(contexte, chiffre.data(), &longueur, clair.data(), int(clair.size()));
    EVP_EncryptFinal_ex(contexte, chiffre.data() + longueur, &fin);
    chiffre.resize(size_t(longueur + fin));
    corps.push_back(std::move(chiffre));
  }
  EVP_CIPHER_CTX_free(contexte);
  return corps;
}

// Does the peer's whole work in one call: opens the base, creates the schema, deciphers and
// inserts each row, commits and closes. The caller times all of it. ACorps must hold at least
// ANombre bodies, ciphered with the same key and vector.
void InsererSqlite(int64_t ANombre, const std::vector<std::vector<unsigned char>>& ACorps,
                   const unsigned char* ACle, const unsigned char* AVi) {
  sqlite3* base = nullptr;
  sqlite3_open(":memory:", &base);
  // The indexes on country, region and city are not unique because each row inserted below has 0
  // in those columns, and a unique index would refuse the second user.
  ExecuterSql(base,
              "CREATE TABLE u (ident INTEGER PRIMARY KEY, empreinte BLOB UNIQUE, nom TEXT, "
              "prenom TEXT, pays INTEGER, region INTEGER, ville INTEGER, corps BLOB);"
              "CREATE UNIQUE INDEX u_nom ON u (nom, prenom);"
              "CREATE INDEX u_pays ON u (pays); CREATE INDEX u_region ON u (region);"
              "CREATE INDEX u_ville ON u (ville);"
              "CREATE TABLE a (ident INTEGER PRIMARY KEY, utilisateur INTEGER, serveur INTEGER, "
              "groupe INTEGER, UNIQUE (utilisateur, serveur));");
  ExecuterSql(base, "BEGIN");
  sqlite3_stmt* utilisateur = nullptr;
  sqlite3_stmt* affectation = nullptr;
  sqlite3_prepare_v2(base, "INSERT INTO u VALUES (?, ?, ?, 'Prénom', 0, 0, 0, ?)", -1,
                     &utilisateur, nullptr);
  sqlite3_prepare_v2(base, "INSERT INTO a VALUES (?, ?, ?, 1)", -1, &affectation, nullptr);
  EVP_CIPHER_CTX* contexte = EVP_CIPHER_CTX_new();
  std::vector<unsigned char> clair;
  // Runs on across users, since an assignment's ident is a primary key: user 1 takes 1, user 2
  // takes 2 and 3, user 3 takes 4.
  int64_t identAffectation = 0;
  for (int64_t i = 1; i <= ANombre; ++i) {
    // Idents start at 1 and the bodies at index 0.
    const std::vector<unsigned char>& chiffre = ACorps[size_t(i - 1)];
    clair.resize(chiffre.size());
    int longueur = 0, fin = 0;
    EVP_DecryptInit_ex(contexte, EVP_aes_256_cbc(), nullptr, ACle, AVi);
    EVP_DecryptUpdate(contexte, clair.data(), &longueur, chiffre.data(), int(chiffre.size()));
    // Writes the last block after what the update produced and strips the padding, so the clear
    // length is longueur + fin, less than the size of clair. That sum is what is bound as the
    // body.
    EVP_DecryptFinal_ex(contexte, clair.data() + longueur, &fin);
    const std::string nom = "Nom " + std::to_string(i);
    const std::string empreinte = "login" + std::to_string(i);
    sqlite3_bind_int64(utilisateur, 1, i);
    sqlite3_bind_blob(utilisateur, 2, empreinte.data(), int(empreinte.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(utilisateur, 3, nom.c_str(), int(nom.size()), SQLITE_TRANSIENT);
    // SQLITE_TRANSIENT makes SQLite take its own copy, so clair can be overwritten by the next
    // row.
    sqlite3_bind_blob(utilisateur, 4, clair.data(), longueur + fin, SQLITE_TRANSIENT);
    sqlite3_step(utilisateur);
    sqlite3_reset(utilisateur);
    for (int s = 0; s < (i % 2 ? 1 : 2); ++s) {
      sqlite3_bind_int64(affectation, 1, ++identAffectation);
      sqlite3_bind_int64(affectation, 2, i);
      sqlite3_bind_int64(affectation, 3, s + 1);
      sqlite3_step(affectation);
      sqlite3_reset(affectation);
    }
  }
  EVP_CIPHER_CTX_free(contexte);
  // Both statements must be finalised before the close, which would otherwise be refused and leave
  // the memory base allocated.
  sqlite3_finalize(utilisateur);
  sqlite3_finalize(affectation);
  ExecuterSql(base, "COMMIT");
  sqlite3_close(base);
}

void BM_LireImageUtilisateursContreSqlite(benchmark::State& AEtat) {
  // The library calls this function at least once per size, and the static initialiser runs the
  // modules' setup on the first call alone.
  static const bool initialise = [] {
    ModuleSerialisation.Initialiser();
    ModuleNetBase.Initialiser();
    return true;
  }();
  (void)initialise;
  const int64_t nombre = AEtat.range(0);
  const TBytes octets = ImageUtilisateurs(nombre);
  const unsigned char cle[32] = {1, 2, 3};
  const unsigned char vi[16] = {4, 5, 6};
  // The image's size divided by the number of users, so each body also carries a share of the
  // assignments and small tables: 5,000,000 bytes for 10,000 users would give bodies of 500.
  const auto corps = CorpsChiffres(nombre, octets.size() / size_t(nombre), cle, vi);
  THorlogeImage::duration notre{}, sqlite{};
  for (auto _ : AEtat) {
    {
      // The inner block destroys the base just read before SQLite's turn, so the two are not in
      // memory together and the destruction falls outside both timed spans.
      TBaseUTIFixture<> lue;
      // Each iteration reads from a new stream over the same bytes, so the read starts at the
      // beginning of the image.
      TFichierReseau flux(TFluxFormateur(std::make_unique<TFluxMemoire>(octets)));
      const auto debut = THorlogeImage::now();
      const std::vector<String> erreurs = LireImageUTI(*lue.Base, flux);
      notre += THorlogeImage::now() - debut;
      // An image read in part would look fast, so both the error list and the user count are
      // checked, after the clock has stopped.
      if (!erreurs.empty() || lue.Xi->Utilisateur->NombreArticles() != nombre) {
        for (const String& erreur : erreurs) fprintf(stderr, "%s\n", EnUtf8(erreur).c_str());
        // SkipWithError does not leave the loop by itself, hence the break.
        AEtat.SkipWithError("read");
        break;
      }
    }
    const auto debut = THorlogeImage::now();
    InsererSqlite(nombre, corps, cle, vi);
    sqlite += THorlogeImage::now() - debut;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  AEtat.counters["x_sqlite"] = NsImage(notre) / NsImage(sqlite);
  // If ours takes 60 ms and SQLite 30 ms, x_sqlite is 2 and x_objectif about 0.67.
  AEtat.counters["x_objectif"] = NsImage(notre) / NsImage(sqlite) / 3;
  AEtat.counters["octets_par_utilisateur"] = double(octets.size()) / double(nombre);
  // Linux gives ru_maxrss in kilobytes, so 204800 becomes 200. It is a peak for the whole process:
  // when several sizes run in one process, a later figure cannot be lower than an earlier one.
  AEtat.counters["rss_max_mo"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_LireImageUtilisateursContreSqlite)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
