/*
 * Takes the IZipper and IUnZipper objects through whole round trips: entries go in, the archive is
 * closed, then opened again and extracted to disk or to a stream. ArchivePython supplies entries
 * with chosen names, dates and attributes, and Message turns a refusal into text that can be
 * compared. Archives within a test reuse one file name, so the unzipper is closed before the next
 * one is written. The last two tests feed it names, links and structures that it must refuse or
 * neutralise.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "CommunProduits/Bureautique/Zip/KzUnZipper.h"
#include "CommunProduits/Bureautique/Zip/KzZipper.h"
#include "tests/CommunProduits/Bureautique/Zip/ArchivesEssai.h"

namespace {

using namespace ArchivesEssai;
namespace fs = std::filesystem;

String Chemin(const fs::path& AChemin) { return DepuisUtf8(AChemin.string()); }

// An archive of the given entries written by Python, so that any name and attribute can be set.
fs::path ArchivePython(const fs::path& ADossier, const std::string& AEntrees) {
  // The name is fixed, so a second call in the same folder replaces the previous archive.
  const fs::path archive = ADossier / "p.zip";
  EXPECT_EQ(Python("z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n" + AEntrees +
                       "z.close()\n",
                   archive),
            0);
  return archive;
}

// Returns a fixed phrase when nothing is thrown, so one comparison covers both success and
// refusal. Only EZipException is turned into text; other exceptions reach the test.
String Message(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const EZipException& e) {
    return e.Message();
  }
  return u"aucune exception";
}

TEST(UnZipper, ExtractionSelonLesMasquesEtLesDossiers) {
  const fs::path dossier = DossierEssai();
  const fs::path archive = ArchivePython(dossier,
                                         "z.writestr('docs/', b'')\n"
                                         "z.writestr('a/b.XML', b'b')\n"
                                         "z.writestr('c.txt', b'c')\n"
                                         "z.writestr('d.doc', b'd')\n");
  const IPtr<IUnZipper> unzipper = CreerUnZipper();
  unzipper->OuvrirFichier(Chemin(archive));
  // Option 2 keeps the folders in entry names, so "a/b.XML" lands in a subfolder, but the folder
  // entry "docs/" itself is not created.
  unzipper->SetOptions(2);
  unzipper->SetDossierDestination(Chemin(dossier / "tout"));
  unzipper->ExtraireTout();
  EXPECT_FALSE(fs::exists(dossier / "tout/docs"));
  EXPECT_EQ(Contenu(dossier / "tout/a/b.XML"), "b");
  EXPECT_EQ(Contenu(dossier / "tout/d.doc"), "d");

  // Going from 2 to 3 adds the creation of folder entries, the only difference checked between the
  // two runs.
  for (const uint8_t options : {2, 3}) {
    const fs::path cible = dossier / ("masque" + std::to_string(options));
    unzipper->SetDossierDestination(Chemin(cible));
    unzipper->SetOptions(options);
    unzipper->ExtraireSelonMasque(u"*");
    EXPECT_EQ(fs::is_directory(cible / "docs"), options == 3);
  }
  // With 0 the folders are dropped: "a/b.XML" is written as "b.XML" directly in the destination.
  unzipper->SetOptions(0);
  unzipper->SetDossierDestination(Chemin(dossier / "plat"));
  unzipper->ExtraireSelonMasque(u"*.xml; *.txt");
  EXPECT_EQ(Contenu(dossier / "plat/b.XML"), "b");
  EXPECT_TRUE(fs::exists(dossier / "plat/c.txt"));
  EXPECT_FALSE(fs::exists(dossier / "plat/d.doc"));

  unzipper->Selectionner(u"*.xml; *.txt", false);
  // Passing true adds to the current selection without removing duplicates. The first call picks 1
  // and 2, this one picks 2 again, which gives 1, 2, 2.
  unzipper->Selectionner(u"c.txt", true);
  EXPECT_EQ(unzipper->IndicesSelectionnes(), (std::vector<int32_t>{1, 2, 2}));
  EXPECT_TRUE(unzipper->EstSelectionne(1));
  EXPECT_FALSE(unzipper->EstSelectionne(3));
  // Names come back with backslashes although the archive holds slashes.
  EXPECT_EQ(unzipper->NomFichier(1), u"a\\b.XML");
  unzipper->ViderSelection();
  EXPECT_TRUE(unzipper->IndicesSelectionnes().empty());

  unzipper->Fermer();
  EXPECT_FALSE(unzipper->EstOuvert());
  EXPECT_EQ(Message([&] { unzipper->ExtraireTout(); }), u"Le fichier doit être ouvert en lecture");
}

TEST(UnZipper, ExtraireFichierRendSaDateAuFichier) {
  const fs::path dossier = DossierEssai();
  const fs::path archive = ArchivePython(
      dossier, "z.writestr(zipfile.ZipInfo('f.txt', (2001, 2, 3, 4, 5, 6)), b'f')\n");
  const IPtr<IUnZipper> unzipper = CreerUnZipper();
  unzipper->OuvrirFichier(Chemin(archive));
  unzipper->SetDossierDestination(Chemin(dossier));
  // The lookup ignores case, but the file on disk takes the name in the archive, "f.txt".
  unzipper->ExtraireFichierNomme(u"F.TXT");
  tm date{};
  // tm counts years from 1900 and months from 0, so 101 and 1 match the 2001 and 2 in the script.
  // The seconds are even because ZIP times move in steps of two seconds.
  date.tm_year = 101;
  date.tm_mon = 1;
  date.tm_mday = 3;
  date.tm_hour = 4;
  date.tm_min = 5;
  date.tm_sec = 6;
  // Lets mktime decide on daylight saving; the date in the archive is taken as local time.
  date.tm_isdst = -1;
  EXPECT_EQ(fs::last_write_time(dossier / "f.txt").time_since_epoch(),
            fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(mktime(&date)))
                .time_since_epoch());
  // The failed lookup yields -1, which then shows up in the index error.
  EXPECT_EQ(Message([&] { unzipper->ExtraireFichierNomme(u"absent"); }),
            u"Index de liste hors limites (-1)");
}

TEST(UnZipper, ProgressionEnPourcentage) {
  EXPECT_EQ(TKzUnZipper::Pourcentage(0, 0), 0);
  // A total of zero gives 0 instead of a division by zero.
  EXPECT_EQ(TKzUnZipper::Pourcentage(5, 0), 0);
  EXPECT_EQ(TKzUnZipper::Pourcentage(50, 200), 25);
  EXPECT_EQ(TKzUnZipper::Pourcentage(200, 200), 100);

  TFluxMemoire flux;
  const IPtr<IZipper> zipper = CreerZipper();
  zipper->OuvrirFlux(flux);
  // The 3,145,728 bytes are enough for progress to be reported between the start and the end; the
  // test asks for at least three calls, rising from 0 to 100.
  zipper->AjouterOctets(u"n", Octets(std::string(3 << 20, 'n')));
  zipper->Fermer();
  const IPtr<IUnZipper> unzipper = CreerUnZipper();
  unzipper->OuvrirFlux(flux);
  std::vector<int32_t> pourcentages;
  unzipper->SetSurProgression([&](StringView, int32_t APourcentage) {
    pourcentages.push_back(APourcentage);
  });
  TFluxMemoire sortie;
  unzipper->LireFichierDansFlux(0, sortie);
  ASSERT_GE(pourcentages.size(), 3u);
  EXPECT_EQ(pourcentages.front(), 0);
  EXPECT_EQ(pourcentages.back(), 100);
  EXPECT_TRUE(std::is_sorted(pourcentages.begin(), pourcentages.end()));
  // A null callback switches the reports off, so the second read must leave the list empty.
  unzipper->SetSurProgression(nullptr);
  pourcentages.clear();
  unzipper->LireFichierDansFlux(0, sortie);
  EXPECT_TRUE(pourcentages.empty());
  // Opened on a stream: Fermer leaves it open.
  unzipper->Fermer();
  EXPECT_TRUE(unzipper->EstOuvert());
}

TEST(Zipper, AjoutsEtReouverture) {
  const fs::path dossier = DossierEssai();
  const fs::path archive = dossier / "a.zip";
  Ecrire(dossier / "disque.txt", "disque");
  const IPtr<IZipper> zipper = CreerZipper();
  zipper->OuvrirFichier(Chemin(archive));
  zipper->AjouterOctets(u"octets.txt", Octets("octets"));
  TFluxMemoire flux(TBytes{'f', 'l', 'u', 'x'});
  // The position is left in the middle on purpose: Python must still read all of "flux", so
  // AjouterFlux has to start from the beginning and not from "ux".
  flux.SetPosition(2);
  zipper->AjouterFlux(u"flux.txt", flux);
  zipper->AjouterFichier(Chemin(dossier / "disque.txt"), u"sous\\disque.txt");
  EXPECT_EQ(zipper->PositionEnTeteLocal(0), 0u);
  // Entry 1 is flux.txt, so this is the checksum of its uncompressed bytes.
  EXPECT_EQ(zipper->Crc32Fichier(1), 0x7252313Au);
  zipper->Fermer();
  EXPECT_FALSE(zipper->EstOuvert());
  const std::string avant = Contenu(archive);
  // Opening an existing file for adding keeps its three entries, and closing with no addition must
  // not alter a byte.
  zipper->OuvrirFichier(Chemin(archive));
  EXPECT_EQ(zipper->NombreFichiers(), 3);
  zipper->Fermer();
  EXPECT_EQ(Contenu(archive), avant);
  EXPECT_EQ(Python("z = zipfile.ZipFile(sys.argv[1])\n"
                   "assert z.read('flux.txt') == b'flux'\n"
                   "assert z.read('sous/disque.txt') == b'disque'\n",
                   archive),
            0);
}

TEST(UnZipper, ArchivesHostiles) {
  const fs::path dossier = DossierEssai();
  const fs::path destination = dossier / "dest";
  fs::create_directories(destination);
  const IPtr<IUnZipper> unzipper = CreerUnZipper();
  unzipper->SetDossierDestination(Chemin(destination));
  unzipper->SetOptions(2);
  // The backslashes are escaped once for C++ and once for Python, so the stored name is "C:\x".
  // The last name would stay inside the destination, yet its "." part is refused as well.
  for (const std::string nom : {"../x", "/etc/x", "C:\\\\x", "a/../../x", "a/./x"}) {
    const fs::path archive = ArchivePython(dossier, "z.writestr('" + nom + "', b'x')\n");
    unzipper->OuvrirFichier(Chemin(archive));
    EXPECT_NE(Message([&] { unzipper->ExtraireTout(); }).find(u"Nom d'entrée non autorisé"),
              String::npos)
        << nom;
    unzipper->Fermer();
  }
  EXPECT_TRUE(fs::is_empty(destination));
  // "../x" and "a/../../x" would have ended up here, one level above the destination.
  EXPECT_FALSE(fs::exists(dossier / "x"));

  // Links planted under the destination are never written through.
  const fs::path dehors = dossier / "dehors";
  fs::create_directories(dehors);
  // One link stands in for a parent folder, the other for the file itself. The second points to a
  // file that does not exist, so writing through it would create it in "dehors"; the emptiness
  // check below catches both cases.
  fs::create_directory_symlink(dehors, destination / "lien");
  fs::create_symlink(dehors / "f", destination / "f");
  for (const std::string nom : {"lien/f", "f"}) {
    unzipper->OuvrirFichier(Chemin(ArchivePython(dossier, "z.writestr('" + nom + "', b'x')\n")));
    EXPECT_NE(Message([&] { unzipper->ExtraireTout(); }), u"aucune exception") << nom;
    unzipper->Fermer();
  }
  EXPECT_TRUE(fs::is_empty(dehors));

  // An entry marked as a link becomes a regular file holding its text.
  unzipper->OuvrirFichier(Chemin(ArchivePython(dossier,
                                               "i = zipfile.ZipInfo('lien2')\n"
                                               "i.create_system = 3\n"
                                               "i.external_attr = 0o120777 << 16\n"
                                               "z.writestr(i, '/etc/passwd')\n")));
  unzipper->ExtraireTout();
  unzipper->Fermer();
  // symlink_status looks at the entry itself. Following a link would find the regular file it
  // points to and hide the mistake.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(destination / "lien2")));
  EXPECT_EQ(Contenu(destination / "lien2"), "/etc/passwd");
}

TEST(UnZipper, StructuresHostiles) {
  const fs::path dossier = DossierEssai();
  const IPtr<IUnZipper> unzipper = CreerUnZipper();
  // Writes the bytes over the same file each time and returns the message from opening it; when
  // the opening succeeds, the caller has to close it.
  const auto ouvrir = [&](const std::string& AOctets) {
    Ecrire(dossier / "h.zip", AOctets);
    return Message([&] { unzipper->OuvrirFichier(Chemin(dossier / "h.zip")); });
  };
  // 65,535 entries announced in a 100-byte file.
  std::string fin("PK\x05\x06\0\0\0\0\xFF\xFF\xFF\xFF\x10\0\0\0\0\0\0\0\0\0", 22);
  // 78 zeros and the 22-byte end record make the 100 bytes. The record also declares a directory
  // of 16 bytes, less than the 46 that a single directory header takes.
  EXPECT_EQ(ouvrir(std::string(78, '\0') + fin), u"Erreur de lecture du fichier zip");
  EXPECT_EQ(ouvrir("PK"), u"Erreur de lecture du fichier zip");

  TFluxMemoire flux;
  const IPtr<IZipper> zipper = CreerZipper();
  zipper->OuvrirFlux(flux);
  zipper->AjouterOctets(u"a", Octets("contenu"));
  zipper->AjouterOctets(u"b", Octets("second"));
  zipper->Fermer();
  const std::string bon(flux.Octets().begin(), flux.Octets().end());
  // Cutting 5 bytes leaves 17 of the 22-byte end record, so no complete one can be found.
  EXPECT_EQ(ouvrir(bon.substr(0, bon.size() - 5)), u"Erreur de lecture du fichier zip");

  // A wrong CRC-32 in the central directory.
  std::string crc = bon;
  const size_t central = crc.find("PK\x01\x02");
  // The CRC-32 sits 16 bytes into a central header. Opening does not read the entry's data, so the
  // wrong value only shows when the entry is read.
  crc[central + 16] ^= 1;
  EXPECT_EQ(ouvrir(crc), u"aucune exception");
  TFluxMemoire sortie;
  EXPECT_EQ(Message([&] { unzipper->LireFichierDansFlux(0, sortie); }),
            u"Erreur de lecture du fichier zip");
  unzipper->Fermer();

  // Both entries over the same bytes.
  std::string double_ = bon;
  // Starting 4 bytes past the first central header's signature makes the search stop at the second
  // one.
  const size_t second = double_.find("PK\x01\x02", central + 4);
  // Offset 42 holds the position of the local header. Zero sends the second entry to the first
  // one's data, and this overlap must already be refused on opening.
  double_.replace(second + 42, 4, std::string(4, '\0'));
  EXPECT_EQ(ouvrir(double_), u"Erreur de lecture du fichier zip");
}

}  // namespace
