/*
 * Runs print jobs on a test printer that writes PDF files into a folder, then checks the files,
 * the job log and the printer's settings. The fixture names that folder in an environment variable
 * and refreshes the printer list, which is how the printer appears. Printer() is one object for
 * the whole process, so settings changed by a test persist until they are set again. Failures are
 * staged through switches that the tests turn off afterwards.
 */
#include "CommunProduits/Affichage/Plateforme/Imprimantes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Affichage/Plateforme/CapacitesPeripherique.h"
#include "CommunProduits/Affichage/Plateforme/Metafichiers.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

// The test printer in a fresh folder of its own test, the only printer of this machine's list: CI
// runs this program's tests in parallel shards, which must not empty each other's folder.
struct TImprimanteEssai : ::testing::Test {
  std::filesystem::path Dossier = DossierCaptures() / "imprimante-essai" /
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // The folder is emptied before anything prints, so job numbers and the log start afresh. The
  // variable must be set before the list is refreshed, and index -1 then leads to the test
  // printer, as the first test confirms.
  TImprimanteEssai() {
    std::filesystem::remove_all(Dossier);
    std::filesystem::create_directories(Dossier);
    setenv("KZ_IMPRIMANTE_ESSAI", Dossier.c_str(), 1);
    Printer()->ActualiserImprimantes();
    Printer()->SetPrinterIndex(-1);
    // The printer is the process's: what an earlier test chose stays.
    Printer()->SetNumeroPapier(9);
    Printer()->SetOrientation(poPortrait);
  }
  // The refresh comes after the variable is removed, so the list no longer offers the test
  // printer.
  ~TImprimanteEssai() override {
    unsetenv("KZ_IMPRIMANTE_ESSAI");
    Printer()->ActualiserImprimantes();
  }
};

TEST_F(TImprimanteEssai, AJobWritesItsPdfAndItsSettingsLine) {
  TPrinter& imprimante = *Printer();
  ASSERT_FALSE(imprimante.GetPrinters().empty());
  EXPECT_EQ(imprimante.GetPrinters()[imprimante.GetPrinterIndex()], kNomImprimanteEssai);
  HDC reference = imprimante.GetHandle();
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(GetDeviceCaps(reference, LOGPIXELSX), 600);
  // A4 is 210 mm wide: 210 / 25.4 * 600 is about 4961 dots.
  EXPECT_NEAR(GetDeviceCaps(reference, PHYSICALWIDTH), 4961, 4);  // A4 at 600 dpi
  imprimante.SetTitle(u"Relevé");
  imprimante.SetCopies(3);
  imprimante.SetCollate(true);
  imprimante.SetCouleur(false);
  imprimante.SetNumeroPapier(9);
  TMetafile page;
  page.SetSize(4800, 6800);
  {
    // The inner block destroys this canvas, and so ends the recording, before the page is drawn on
    // the printer.
    TMetafileCanvas canvas(page);
    canvas.GetFont()->SetName(u"Liberation Sans");
    canvas.GetFont()->SetSize(20);
    canvas.TextOut(300, 300, u"Page imprimée");
  }
  imprimante.BeginDoc();
  EXPECT_TRUE(imprimante.GetPrinting());
  page.Draw(*imprimante.GetCanvas(), 0, 0);
  // BeginDoc opens the first sheet itself, so a single NewPage makes the two pages expected in the
  // log.
  imprimante.NewPage();
  page.Draw(*imprimante.GetCanvas(), 0, 0);
  imprimante.EndDoc();
  EXPECT_FALSE(imprimante.GetPrinting());
  std::ifstream journal(Dossier / "travaux.jsonl");
  std::string ligne;
  ASSERT_TRUE(std::getline(journal, ligne));
  EXPECT_TRUE(std::filesystem::exists(Dossier / "1.pdf")) << ligne;
  // Searched as plain text in the job's line, so the spelling counts, down to the absence of a
  // space after each colon.
  for (const char* attendu :
       {"\"copies\":3", "\"assemblees\":true", "\"couleur\":false", "\"papier\":9", "\"pages\":2",
        "\"orientation\":\"portrait\"", "\"titre\":\"Relevé\""})
    EXPECT_NE(ligne.find(attendu), std::string::npos) << attendu << " in " << ligne;
}

TEST_F(TImprimanteEssai, TheDeviceModeHoldsTheSettingsAndGivesThemBack) {
  TPrinter& imprimante = *Printer();
  imprimante.SetCopies(2);
  imprimante.SetNumeroPapier(8);
  String nom, pilote, port;
  HGLOBAL mode = nullptr;
  imprimante.GetPrinter(nom, pilote, port, mode);
  auto* octets = static_cast<uint8_t*>(GlobalLock(mode));
  ASSERT_NE(octets, nullptr);
  // A single byte is enough for this field and the next ones, as their values are below 256 and
  // the low byte comes first.
  EXPECT_EQ(octets[kDevModeTaille], 220);
  EXPECT_EQ(octets[kDevModeCopies], 2);
  EXPECT_EQ(octets[kDevModePapier], 8);
  // The width is in tenths of a millimetre, 2970 for the 297 mm of A3, and needs two bytes: 154 +
  // 11 * 256.
  EXPECT_EQ(octets[kDevModeLargeurPapier] | (octets[kDevModeLargeurPapier + 1] << 8), 2970);
  EXPECT_EQ(octets[kDevModeNom], 'I');
  // Written straight into the locked block. After the unlock the printer reports 5 copies and
  // landscape, without any setter being called.
  octets[kDevModeCopies] = 5;
  octets[kDevModeOrientation] = 2;
  GlobalUnlock(mode);
  EXPECT_EQ(imprimante.GetCopies(), 5);
  EXPECT_EQ(imprimante.GetOrientation(), poLandscape);
  imprimante.SetOrientation(poPortrait);
  // Makes the next locks fail with error 8 until it is set back to 0; left on, it would break
  // later tests in the same process.
  DefinirEchecVerrouillageDevMode(8);
  EXPECT_EQ(GlobalLock(mode), nullptr);
  EXPECT_EQ(GetLastError(), 8u);
  DefinirEchecVerrouillageDevMode(0);
}

TEST_F(TImprimanteEssai, AnIndexPastTheListHasNoHandleAndAnAbortedJobLeavesNoFile) {
  TPrinter& imprimante = *Printer();
  imprimante.BeginDoc();
  imprimante.Abort();
  EXPECT_FALSE(std::filesystem::exists(Dossier / "1.pdf"));
  // One past the last index is accepted here and fails only when the handle is asked for, whereas
  // -2 is rejected at once.
  imprimante.SetPrinterIndex(static_cast<int32_t>(imprimante.GetPrinters().size()));
  EXPECT_THROW(imprimante.GetHandle(), EPrinter);
  EXPECT_THROW(imprimante.SetPrinterIndex(-2), EPrinter);
}

TEST_F(TImprimanteEssai, AJobCancelledByThePrintSystemRaisesAndLeavesNothing) {
  TPrinter& imprimante = *Printer();
  // Cancelled as it ends, then as its third sheet starts.
  for (int32_t pages : {1, 3}) {
    AnnulerTravauxImprimanteEssai(pages);
    imprimante.BeginDoc();
    try {
      // BeginDoc gives the first sheet, so this loop adds pages - 1. With 1 it does not run and
      // EndDoc raises; with 3 the second NewPage raises.
      for (int32_t page = 1; page < pages; ++page) imprimante.NewPage();
      imprimante.EndDoc();
      ADD_FAILURE() << "not cancelled at page " << pages;
    } catch (const EPrinterTravailAnnule& AErreur) {
      EXPECT_EQ(AErreur.Message(), kImprimanteNImprimePas);
    }
    // The exception must also leave the printing state, or the next BeginDoc would start inside a
    // dead job.
    EXPECT_FALSE(imprimante.GetPrinting());
  }
  AnnulerTravauxImprimanteEssai(0);
  // Neither a PDF nor a log line may remain from the two cancelled jobs.
  EXPECT_TRUE(std::filesystem::is_empty(Dossier));
}

TEST_F(TImprimanteEssai, ASecondTestPrinterWritesIntoItsOwnFolder) {
  // Placed inside the test's own folder, so the fixture's cleaning removes it on the next run.
  const std::filesystem::path seconde = Dossier / "seconde";
  std::filesystem::create_directories(seconde);
  setenv("KZ_IMPRIMANTE_ESSAI_SECONDE", seconde.c_str(), 1);
  TPrinter& imprimante = *Printer();
  // The fixture's refresh came before the second variable was set, so the list must be read again.
  imprimante.ActualiserImprimantes();
  ASSERT_EQ(imprimante.GetPrinters(),
            (std::vector<String>{kNomImprimanteEssai, kNomImprimanteEssaiSeconde}));
  imprimante.SetPrinterIndex(1);
  String nom, pilote, port;
  HGLOBAL mode = nullptr;
  imprimante.GetPrinter(nom, pilote, port, mode);
  EXPECT_EQ(nom, kNomImprimanteEssaiSeconde);
  EXPECT_GT(DeviceCapabilities(nom, port, DC_PAPERS, nullptr), 0);
  imprimante.BeginDoc();
  imprimante.EndDoc();
  EXPECT_TRUE(std::filesystem::exists(seconde / "1.pdf"));
  EXPECT_FALSE(std::filesystem::exists(Dossier / "1.pdf"));
  unsetenv("KZ_IMPRIMANTE_ESSAI_SECONDE");
}

TEST_F(TImprimanteEssai, ThePaperNumbersAndTheirNamesOfSixtyFourUnits) {
  // With no output buffer the call returns only the count, which sizes both arrays below.
  const int32_t nombre = DeviceCapabilities(kNomImprimanteEssai, u"", DC_PAPERS, nullptr);
  ASSERT_GT(nombre, 0);
  EXPECT_EQ(DeviceCapabilities(kNomImprimanteEssai, u"", DC_PAPERNAMES, nullptr), nombre);
  std::vector<int16_t> numeros(nombre);
  // Filled with x so that a zero found later must have been written by the call.
  std::vector<char16_t> noms(static_cast<size_t>(nombre) * kLongueurNomPapier, u'x');
  EXPECT_EQ(DeviceCapabilities(kNomImprimanteEssai, u"", DC_PAPERS, numeros.data()), nombre);
  EXPECT_EQ(DeviceCapabilities(kNomImprimanteEssai, u"", DC_PAPERNAMES, noms.data()), nombre);
  const auto a4 = std::find(numeros.begin(), numeros.end(), 9);
  ASSERT_NE(a4, numeros.end());
  // Names lie in fixed slots in the order of the numbers: the paper at position 2 would start at
  // unit 2 * 64 = 128.
  const char16_t* nom = noms.data() + (a4 - numeros.begin()) * kLongueurNomPapier;
  EXPECT_EQ(String(nom), u"A4");
  // Each name padded with zeros to its 64 units.
  EXPECT_EQ(nom[kLongueurNomPapier - 1], u'\0');
  // Both an unknown printer and an unknown capability give -1, distinct from a count of zero.
  EXPECT_EQ(DeviceCapabilities(u"Inconnue", u"", DC_PAPERS, nullptr), -1);
  EXPECT_EQ(DeviceCapabilities(kNomImprimanteEssai, u"", 99, nullptr), -1);
}

}  // namespace
