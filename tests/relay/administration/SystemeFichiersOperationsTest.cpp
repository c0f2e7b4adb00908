/*
 * Tests the disk operations directly, with no service, queue or callback in between: listing,
 * access checks, reading and writing. Each test works on a real tree that the fixture rebuilds,
 * and checks both the returned value and what is left on disk. The last two tests look at how a
 * file is replaced, first with failures injected at chosen stages, then with a thread reading
 * while the file is rewritten.
 */
#include "relay/administration/SystemeFichiersOperations.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "tests/Support/PannesRemplacementFichier.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, which the polling test counts as a partial
// content.
std::string Lire(const fs::path& AChemin) {
  std::ifstream flux(AChemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the bytes can be read as soon as
// this returns.
void Ecrire(const fs::path& AChemin, const std::string& AContenu) {
  std::ofstream(AChemin, std::ios::binary) << AContenu;
}

TBytes Octets(const std::string& ATexte) { return TBytes(ATexte.begin(), ATexte.end()); }

String Texte(const fs::path& AChemin) { return DepuisUtf8(AChemin.string()); }

// A tree with folders, files of several cases, dot-entries and symbolic links going out of it.
class OperationsFichiers : public ::testing::Test {
 protected:
  // The folder "dehors" lies outside FDossier, so the destructor leaves it in place: remove_all
  // deletes a link, not what it points to.
  OperationsFichiers() {
    fs::remove_all(FDossier);
    fs::create_directories(FDossier / "sous");
    fs::create_directories(FDossier / ".cache");
    fs::create_directories(RacineTests() / "dehors");
    Ecrire(FDossier / "a.xml", "<a/>");
    Ecrire(FDossier / "B.XML", "<b/>");
    Ecrire(FDossier / "c.txt", "c");
    Ecrire(FDossier / ".cachee.xml", "h");
    fs::create_directory_symlink(RacineTests() / "dehors", FDossier / "lien-dossier");
    fs::create_symlink(FDossier / "a.xml", FDossier / "lien.xml");
  }
  ~OperationsFichiers() override { fs::remove_all(FDossier); }

  // Directory order is unspecified, so the names are sorted to be comparable. The sort is by
  // character code, which puts "f:.cachee.xml" before "f:B.XML" and that before "f:a.xml".
  static std::vector<std::string> Noms(const TypeFichiersOuRepertoires& AEntrees) {
    std::vector<std::string> noms;
    for (const TypeFichierOuRepertoire& entree : AEntrees)
      noms.push_back((entree.EstUnFichier ? "f:" : "d:") + EnUtf8(entree.Nom));
    std::sort(noms.begin(), noms.end());
    return noms;
  }

  const fs::path FDossier = RacineTests() / "fichiers-distants";
};

TEST_F(OperationsFichiers, ListingsKeepFoldersAndMatchingFilesNeverLinksAndDotEntriesOnlyWhenAsked) {
  const String dossier = Texte(FDossier);
  // The extension is compared without regard to case, hence B.XML. lien.xml has the right
  // extension and still stays out because it is a link.
  EXPECT_EQ(Noms(RepertoiresEtFichiers(dossier, {u".xml"}, false)),
            (std::vector<std::string>{"d:sous", "f:B.XML", "f:a.xml"}));
  EXPECT_EQ(Noms(RepertoiresEtFichiers(dossier, {u".xml"}, true)),
            (std::vector<std::string>{"d:.cache", "d:sous", "f:.cachee.xml", "f:B.XML", "f:a.xml"}));
  // An empty list of extensions selects no file at all rather than all of them; folders are still
  // listed.
  EXPECT_EQ(Noms(RepertoiresEtFichiers(dossier, {}, false)), std::vector<std::string>{"d:sous"});
  EXPECT_EQ(Noms(RepertoiresEtFichiers(dossier, {u".txt", u".XML"}, false)),
            (std::vector<std::string>{"d:sous", "f:B.XML", "f:a.xml", "f:c.txt"}));
  // A missing folder gives an empty list here, whereas RepertoiresFils throws for the same path
  // further down.
  EXPECT_TRUE(RepertoiresEtFichiers(Texte(FDossier / "absent"), {u".xml"}, false).empty());

  EXPECT_EQ(RepertoiresFils(dossier, false), std::vector<String>{Texte(FDossier / "sous")});
  // The two are "sous" and ".cache"; the link to a folder is left out even when dot-entries are
  // asked for.
  EXPECT_EQ(RepertoiresFils(dossier + u"/", true).size(), 2u) << "one separator, dot-folder kept";
  try {
    RepertoiresFils(Texte(FDossier / "absent"), false);
    ADD_FAILURE() << "listed";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), MessageErreurSysteme(CodesErreur::FichierIntrouvable));
  }
}

TEST_F(OperationsFichiers, EntriesCarryTheirSizeAndDateAndFoldersHaveSizeZero) {
  // Moving the date back 48 hours gives the file an age of 2.0 days, while the folder, just
  // created, has an age near 0. The tolerance of 0.01 day is about 14 minutes.
  fs::last_write_time(FDossier / "c.txt", fs::file_time_type::clock::now() - std::chrono::hours(48));
  const TypeFichiersOuRepertoires entrees = RepertoiresEtFichiers(Texte(FDossier), {u".txt"}, false);
  ASSERT_EQ(entrees.size(), 2u);
  for (const TypeFichierOuRepertoire& entree : entrees) {
    SCOPED_TRACE(EnUtf8(entree.Nom));
    EXPECT_EQ(entree.Taille, entree.EstUnFichier ? 1 : 0);
    const double jours = UTCMsEnDateTime(MaintenantUTCMs(), false) - entree.DateModification;
    EXPECT_NEAR(jours, entree.EstUnFichier ? 2.0 : 0.0, 0.01);
  }
}

// The same read-only file appears with and without the write check, so only that check can explain
// the different answers. A link to a folder is accepted here although listings leave it out, and a
// wrong kind, a missing file or an empty path answers false without throwing.
TEST_F(OperationsFichiers, AccessTestsFollowTheWriteCheckAndLeaveNothingBehind) {
  const fs::path lecture = FDossier / "lecture-seule.txt";
  Ecrire(lecture, "x");
  fs::permissions(lecture, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const struct {
    const char* Cas;
    fs::path Chemin;
    bool EstUnFichier;
    bool Ecriture;
    bool Attendu;
  } cas[] = {
      {"read-only file, write check", lecture, true, true, false},
      {"read-only file", lecture, true, false, true},
      {"writable file, write check", FDossier / "c.txt", true, true, true},
      {"folder given as a file", FDossier / "sous", true, false, false},
      {"missing file", FDossier / "absent", true, false, false},
      {"folder, write check", FDossier / "sous", false, true, true},
      {"link to a folder", FDossier / "lien-dossier", false, false, true},
      {"empty path", fs::path(), false, false, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    EXPECT_EQ(VerifierAccessibiliteChemin(Texte(c.Chemin), c.EstUnFichier, c.Ecriture), c.Attendu);
  }
  // The table ran the folder write check on "sous", so anything it had left would show here.
  EXPECT_TRUE(fs::is_empty(FDossier / "sous")) << "the probe file is removed";
}

TEST_F(OperationsFichiers, ReadingGivesBytesEmptyForAMissingFileAndFailsOnErrorsAndAboveTheCap) {
  EXPECT_EQ(LireContenuFichier(Texte(FDossier / "a.xml"), 1024), Octets("<a/>"));
  EXPECT_EQ(LireContenuFichier(Texte(FDossier / "lien.xml"), 1024), Octets("<a/>"));
  EXPECT_TRUE(LireContenuFichier(Texte(FDossier / "absent.xml"), 1024).empty());
  // A missing parent folder counts as a missing file and gives no bytes, not an error.
  EXPECT_TRUE(LireContenuFichier(Texte(FDossier / "absent" / "x.xml"), 1024).empty());

  // Returns the exception's message, or "lu" when the read succeeds, so an unexpected success
  // cannot match an expected message.
  const auto echec = [](const fs::path& AChemin, uint64_t ATailleMax) {
    try {
      LireContenuFichier(Texte(AChemin), ATailleMax);
    } catch (const Exception& e) {
      return e.Message();
    }
    return String(u"lu");
  };
  EXPECT_EQ(echec(FDossier / "sous", 1024), DepuisUtf8(std::generic_category().message(EISDIR)));
  // The file holds 4 bytes and the cap is 3; the message quotes the real size, not the cap.
  EXPECT_EQ(echec(FDossier / "a.xml", 3),
            u"Le fichier est trop volumineux pour être transmis (4 octets).");
  // The superuser can read a file whatever its permissions, so the refusal can only be observed
  // under another account.
  if (geteuid() != 0) {
    fs::permissions(FDossier / "c.txt", fs::perms::none);
    EXPECT_EQ(echec(FDossier / "c.txt", 1024), MessageErreurSysteme(CodesErreur::AccesRefuse));
  }
  EXPECT_EQ(TailleMaxContenuFichier(), 63u * 1024 * 1024);
}

TEST_F(OperationsFichiers, WritingMakesTheFoldersWritesThroughALinkAndRefusesAFileAsFolder) {
  EXPECT_TRUE(EcrireContenuFichier(Texte(FDossier / "n1" / "n2" / "f.txt"), Octets("neuf")));
  EXPECT_EQ(Lire(FDossier / "n1" / "n2" / "f.txt"), "neuf");
  // Masking with others_all keeps the bits of other users alone: a newly created file must grant
  // them nothing.
  EXPECT_EQ(fs::status(FDossier / "n1" / "n2" / "f.txt").permissions() & fs::perms::others_all,
            fs::perms::none);

  // The new bytes must land in a.xml. Replacing the link itself by a regular file would leave
  // a.xml unchanged and fail both checks below.
  EXPECT_TRUE(EcrireContenuFichier(Texte(FDossier / "lien.xml"), Octets("<z/>")));
  EXPECT_TRUE(fs::is_symlink(FDossier / "lien.xml"));
  EXPECT_EQ(Lire(FDossier / "a.xml"), "<z/>");

  // c.txt is a file and cannot serve as a parent folder; the failure is reported by the return
  // value, not by an exception.
  EXPECT_FALSE(EcrireContenuFichier(Texte(FDossier / "c.txt" / "f.txt"), Octets("x")));
}

TEST_F(OperationsFichiers, AFailedReplacementKeepsTheOldBytesAndLeavesNoHiddenFile) {
  const std::string ancien(1000, 'a');
  const std::string nouveau(1000, 'n');
  for (const auto genre : {TPannesRemplacement::Genre::Ecriture,
                           TPannesRemplacement::Genre::Synchronisation,
                           TPannesRemplacement::Genre::Renommage}) {
    SCOPED_TRACE(static_cast<int>(genre));
    Ecrire(FDossier / "sous" / "f.txt", ancien);
    TPannesRemplacement pannes(genre);
    // The hook keeps a pointer to a local object, so it is reset before that object goes out of
    // scope, and before the checks touch the disk again.
    DefinirAppelsRemplacementFichier(&pannes);
    const bool ecrit = EcrireContenuFichier(Texte(FDossier / "sous" / "f.txt"), Octets(nouveau));
    DefinirAppelsRemplacementFichier(nullptr);
    EXPECT_FALSE(ecrit);
    EXPECT_EQ(Lire(FDossier / "sous" / "f.txt"), ancien);
    // The directory iterator also returns dot-files, so a count of 1 means that f.txt is alone and
    // no temporary file remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(FDossier / "sous"), fs::directory_iterator()), 1);
  }
}

TEST_F(OperationsFichiers, AReaderPollingDuringRewritesSeesOnlyWholeContents) {
  const fs::path chemin = FDossier / "sous" / "f.txt";
  // The two contents differ in both length and digit, so a truncated file or a mixture of the two
  // equals neither.
  const std::string premier(256 * 1024, '1');
  const std::string second(128 * 1024, '2');
  Ecrire(chemin, premier);
  std::atomic<bool> fin{false};
  std::atomic<int> partiels{0};
  std::thread lecteur([&] {
    while (!fin.load()) {
      const std::string lu = Lire(chemin);
      if (lu != premier && lu != second) ++partiels;
    }
  });
  // Even turns write the shorter content and odd turns the longer one, so each write changes the
  // file. EXPECT lets the loop go on after a failure: leaving the test before join would destroy a
  // running thread object and end the process.
  for (int i = 0; i < 40; ++i)
    EXPECT_TRUE(EcrireContenuFichier(Texte(chemin), Octets(i % 2 ? premier : second)));
  fin = true;
  lecteur.join();
  EXPECT_EQ(partiels.load(), 0);
}

}  // namespace
