/*
 * Checks how a local language module is refreshed from a web address: the digest published beside
 * the module is compared with the local file, and the module is downloaded when they differ. Most
 * cases run against one nginx server shared by the suite, where a test publishes files, calls
 * MettreAJourModuleDeRessources, then reads the local folder and the server's access log to see
 * which requests were made. A scripted server takes over where a transfer must break off. The last
 * test reaches the refresh through the language switching instead of calling it directly.
 */
#include "CommunProduits/Internet/MiseAJourModuleDeRessources.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "CommunProduits/Http/ExceptionWinhttp.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Plateforme/EmpreinteFichier.h"
#include "tests/CommunProduits/Application/Traduction/ProgrammeEssai.h"
#include "tests/Support/ServeurScripteHttp.h"
#include "tests/Support/ServeursHttpEssai.h"

namespace {

namespace fs = std::filesystem;

// Builds the bytes of a valid module that holds a single string, so that two different texts give
// two modules with different digests.
std::string Module(const std::string& ATexte) {
  TContenuModuleLangue contenu;
  contenu.Chaines.emplace_back(12, ATexte);
  const std::vector<uint8_t> octets = EcrireModuleLangue(contenu);
  return {octets.begin(), octets.end()};
}

// The buffer has the largest size any digest may need; EVP_Digest reports the real one, 16 bytes
// for MD5, and the resize drops the rest before the conversion to 32 hexadecimal digits.
std::string Md5(const std::string& AOctets) {
  TBytes empreinte(EVP_MAX_MD_SIZE);
  unsigned int taille = 0;
  EVP_Digest(AOctets.data(), AOctets.size(), empreinte.data(), &taille, EVP_md5(), nullptr);
  empreinte.resize(taille);
  return EnUtf8(OctetsEnHexa(empreinte, true));
}

// Reads the bytes unchanged; a file that cannot be opened gives an empty string, so comparing with
// a module's bytes then fails.
std::string Lire(const fs::path& AFichier) {
  std::ifstream fichier(AFichier, std::ios::binary);
  return {std::istreambuf_iterator<char>(fichier), {}};
}

// nginx serving "/modules/" to anyone and "/prive/" to "jean" (password "sésame"), each request
// noted in an access log; the local module lies in a folder of its own.
class MiseAJourModuleDeRessources : public ProgrammeLangues {
 protected:
  // Starting nginx once for the suite spares a start per test, at the price of a shared www folder
  // and log that SetUp has to deal with. The password file can be written after the start because
  // nginx opens it when a request needs it.
  static void SetUpTestSuite() {
    const fs::path dossier = RacineTests() / "nginx-modules";
    const std::string d = dossier.string();
    FServeur = std::make_unique<TServeurNginxEssai>(
        dossier, RacineTests() / "etc/ssl/certs/ca-certificates.crt", 1024,
        "location /modules/ { access_log " + d + "/acces.log; }\n"
        "location /prive/ { access_log " + d + "/acces.log; auth_basic essai; "
        "auth_basic_user_file " + d + "/utilisateurs; }\n");
    // The header carries the password's ANSI bytes.
    EcrireFichierEssai(dossier / "utilisateurs", "jean:{PLAIN}s\xE9same\n");
    FWww = dossier / "www";
    FJournal = dossier / "acces.log";
    fs::create_directories(FWww / "modules");
    fs::create_directories(FWww / "prive");
  }
  static void TearDownTestSuite() { FServeur.reset(); }

  // Empties both published folders, since the files of an earlier test would otherwise still be
  // served to this one.
  void SetUp() override {
    ASSERT_TRUE(FServeur->Pret());
    for (const char* dossier : {"modules", "prive"}) {
      fs::remove_all(FWww / dossier);
      fs::create_directories(FWww / dossier);
    }
    // The log keeps growing over the suite; its present length marks where this test's own
    // requests begin.
    FLignesAvant = LignesJournal(0).size();
  }

  String Url(const std::string& AChemin, const std::string& AUtilisateur = "") const {
    return DepuisUtf8("https://" + AUtilisateur + "localhost:" + std::to_string(FServeur->Https) +
                      AChemin);
  }
  String Local() const { return DepuisUtf8((FDossier / "Programme.ressources").string()); }
  static void Publier(const std::string& AChemin, const std::string& AOctets) {
    EcrireFichierEssai(FWww / AChemin, AOctets);
  }

  // The requests this test made, as the access log's paths: nginx notes each one right after
  // answering it.
  std::vector<std::string> Requetes() const {
    std::vector<std::string> lignes = LignesJournal(FLignesAvant);
    std::vector<std::string> chemins;
    for (std::string& ligne : lignes) {
      // The path starts 5 characters after the opening quote of "GET and ends at the next space:
      // "GET /modules/x HTTP/1.1" gives "/modules/x". The request has to be a GET for this to
      // hold.
      const size_t debut = ligne.find("\"GET ") + 5;
      chemins.push_back(ligne.substr(debut, ligne.find(' ', debut) - debut));
    }
    return chemins;
  }

  // The folder holds the module alone: no hidden file was left behind.
  std::vector<std::string> FichiersLocaux() const {
    std::vector<std::string> noms;
    for (const auto& entree : fs::directory_iterator(FDossier))
      noms.push_back(entree.path().filename().string());
    return noms;
  }

  static std::unique_ptr<TServeurNginxEssai> FServeur;
  static fs::path FWww;
  static fs::path FJournal;
  // A test may move this forward to leave out requests it has already checked.
  size_t FLignesAvant = 0;

 private:
  // Returns the log lines from index ADepuis on, counted from 0: with 3, the first three are
  // skipped. The pause leaves nginx time to write the line of a request it has just answered;
  // without it the last one could be missed.
  static std::vector<std::string> LignesJournal(size_t ADepuis) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<std::string> lignes;
    std::ifstream journal(FJournal);
    size_t numero = 0;
    for (std::string ligne; std::getline(journal, ligne); ++numero)
      if (numero >= ADepuis) lignes.push_back(ligne);
    return lignes;
  }
};

std::unique_ptr<TServeurNginxEssai> MiseAJourModuleDeRessources::FServeur;
fs::path MiseAJourModuleDeRessources::FWww;
fs::path MiseAJourModuleDeRessources::FJournal;

TEST_F(MiseAJourModuleDeRessources, EmpreinteIdentiqueUneRequeteSansEcriture) {
  const std::string ancien = Module("ancien");
  Ecrire("Programme.ressources", ancien);
  TEmpreinteFichier avant;
  LireEmpreinteFichier(Local(), avant);
  // The published module differs from the local one on purpose: a needless download would change
  // the file and show up in the comparison below.
  Publier("modules/Programme.ressources", Module("nouveau"));
  // Letter case is ignored.
  Publier("modules/Programme.ressources.md5", Md5(ancien));
  EXPECT_TRUE(MettreAJourModuleDeRessources(Local(), Url("/modules/")));
  EXPECT_EQ(Requetes(), std::vector<std::string>{"/modules/Programme.ressources.md5"});
  TEmpreinteFichier apres;
  LireEmpreinteFichier(Local(), apres);
  EXPECT_EQ(apres, avant);
}

// When the digests differ, the log shows the order of the two requests: digest first, then module.
TEST_F(MiseAJourModuleDeRessources, EmpreinteDifferenteTelechargeEtRemplace) {
  Ecrire("Programme.ressources", Module("ancien"));
  const std::string nouveau = Module("nouveau");
  Publier("modules/Programme.ressources", nouveau);
  Publier("modules/Programme.ressources.md5", Md5(nouveau));
  EXPECT_TRUE(MettreAJourModuleDeRessources(Local(), Url("/modules/")));
  EXPECT_EQ(Lire(FDossier / "Programme.ressources"), nouveau);
  EXPECT_EQ(Requetes(), (std::vector<std::string>{"/modules/Programme.ressources.md5",
                                                  "/modules/Programme.ressources"}));
  EXPECT_EQ(FichiersLocaux(), std::vector<std::string>{"Programme.ressources"});

  // Now up to date, but a digest followed by a line break never matches: fetched every time.
  Publier("modules/Programme.ressources.md5", Md5(nouveau) + "\n");
  // Skips the two requests of the first update, so that the count below covers the second one
  // alone.
  FLignesAvant += 2;
  EXPECT_TRUE(MettreAJourModuleDeRessources(Local(), Url("/modules/")));
  EXPECT_EQ(Requetes().size(), 2u);
}

// With no local file there is nothing to compare, so the digest is not even asked for and a single
// request is made.
TEST_F(MiseAJourModuleDeRessources, FichierAbsentTelechargeSansEmpreinte) {
  const std::string module = Module("nouveau");
  Publier("modules/Programme.ressources", module);
  EXPECT_TRUE(MettreAJourModuleDeRessources(Local(), Url("/modules/")));
  EXPECT_EQ(Lire(FDossier / "Programme.ressources"), module);
  EXPECT_EQ(Requetes(), std::vector<std::string>{"/modules/Programme.ressources"});
  // The mask keeps the nine read, write and execute bits; the expected value is 0644, readable by
  // everyone and writable by the owner.
  EXPECT_EQ(fs::status(FDossier / "Programme.ressources").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
}

// Nothing that is not a whole module takes the old one's place.
TEST_F(MiseAJourModuleDeRessources, ReponsesSansModuleLaissentLAncien) {
  const std::string ancien = Module("ancien");
  const std::string nouveau = Module("nouveau");
  struct TCas {
    const char* Nom;
    std::string Publie;  // empty: nothing published (404)
  };
  // The truncated case lacks only its last 3 bytes, so a plausible beginning is not enough to be
  // accepted. No digest is published in any of the cases.
  const TCas cas[] = {
      {"absent", ""},
      {"tronque", nouveau.substr(0, nouveau.size() - 3)},
      {"page", "<html><body>Erreur</body></html>"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Each case starts again from the old module and from an empty place on the server, so none
    // depends on the one before.
    Ecrire("Programme.ressources", ancien);
    fs::remove(FWww / "modules/Programme.ressources");
    if (!c.Publie.empty()) Publier("modules/Programme.ressources", c.Publie);
    EXPECT_FALSE(MettreAJourModuleDeRessources(Local(), Url("/modules/")));
    EXPECT_EQ(Lire(FDossier / "Programme.ressources"), ancien);
    EXPECT_EQ(FichiersLocaux(), std::vector<std::string>{"Programme.ressources"});
  }
}

TEST_F(MiseAJourModuleDeRessources, IdentifiantsDeLAdresseSeulementDansLEnteteAuthorization) {
  const std::string module = Module("prive");
  Publier("prive/Programme.ressources", module);
  // Without the URL's user the server refuses (401): not a module.
  EXPECT_FALSE(MettreAJourModuleDeRessources(Local(), Url("/prive/")));
  EXPECT_FALSE(fs::exists(FDossier / "Programme.ressources"));
  // The address holds the é of the password as two UTF-8 bytes (C3 A9) while the server's file has
  // the single byte E9: access is granted once the client has converted it.
  EXPECT_TRUE(MettreAJourModuleDeRessources(Local(), Url("/prive/", "jean:s\xC3\xA9same@")));
  EXPECT_EQ(Lire(FDossier / "Programme.ressources"), module);
}

// A transfer cut short or a refused connection raises, and the old file stays whole.
TEST_F(MiseAJourModuleDeRessources, TransfertCoupeOuConnexionRefusee) {
  const std::string ancien = Module("ancien");
  const std::string nouveau = Module("nouveau");
  Ecrire("Programme.ressources", ancien);
  // Answers 404 for the digest, which does not prevent the module from being requested. For the
  // module it announces the full size but sends just the first 40 bytes, so the client sees the
  // transfer end too early.
  TServeurScripteHttp coupe([&](TServeurScripteHttp&, int ASocket, const std::string& ARequete) {
    if (ARequete.starts_with("GET /m/Programme.ressources.md5 "))
      TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.1 404 Absent\r\nContent-Length: 0\r\n\r\n");
    else
      TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.1 200 OK\r\nContent-Length: " +
                                               std::to_string(nouveau.size()) + "\r\n\r\n" +
                                               nouveau.substr(0, 40));
  });
  const String adresse = DepuisUtf8("http://127.0.0.1:" + std::to_string(coupe.Port) + "/m/");
  EXPECT_THROW(MettreAJourModuleDeRessources(Local(), adresse), EExceptionWinhttp);
  ASSERT_EQ(coupe.Requetes().size(), 2u);
  // No user in the URL: no Authorization header.
  for (const std::string& requete : coupe.Requetes())
    EXPECT_EQ(requete.find("Authorization"), std::string::npos);

  // A port with no listener makes the connection itself fail, before any answer exists.
  const String refusee = DepuisUtf8("http://127.0.0.1:" + std::to_string(PortLibreEssai()) + "/");
  EXPECT_THROW(MettreAJourModuleDeRessources(Local(), refusee), EExceptionWinhttp);
  EXPECT_EQ(Lire(FDossier / "Programme.ressources"), ancien);
  EXPECT_EQ(FichiersLocaux(), std::vector<std::string>{"Programme.ressources"});
}

// The language switching of a program whose ".lng" names an update path loads the module that the
// refresh fetched.
TEST_F(MiseAJourModuleDeRessources, BrancheeSurLeChangementDeLangue) {
  const TModulesProgramme modules{ModuleMiseAJourModuleDeRessources};
  Publier("modules/Programme.ressources", Module("télé"));
  // The test writes no local module: the file that Module_A names can come from the update path
  // alone, so loading it proves that the refresh ran first.
  Ecrire("Programme.lng", "[Configuration]\nCheminMiseAJour=" + EnUtf8(Url("/modules/")) +
                              "\n[Module_A]\nFichier=Programme.ressources\nLangues=12\n");
  TChangementDeLangue changement(Emplacement());
  EXPECT_TRUE(changement.ChargerModuleDeRessources());
  EXPECT_EQ(Lire(FDossier / "Programme.ressources"), Module("télé"));
}

}  // namespace
