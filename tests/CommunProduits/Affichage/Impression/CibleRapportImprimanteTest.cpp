/*
 * Prints reports on a test printer that writes each job as a PDF and a line in a journal, then
 * checks both. Printer() is shared by the whole process, so the fixture points it at the test's
 * own folder and resets its settings before installing the target. Tests set the target's options,
 * run the report and read the jobs back with Travaux, comparing Reglages where the device must
 * come back unchanged. Others call the target directly for rotation, paper choice, and saving or
 * restoring the device's settings. Messages records the dialogs and supplies their answers.
 */
#include "CommunProduits/Affichage/Impression/CibleRapportImprimante.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Impression/Documents.h"
#include "CommunProduits/Affichage/Impression/ExceptionsImpression.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/TransformationMonde.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/CommunProduits/Affichage/Impression/ImpressionEssai.h"
#include "tests/Support/Impression/CibleEssai.h"
#include "tests/Support/Impression/ImprimablesEssai.h"
#include "tests/Support/SortieCommande.h"

namespace {

// Eight lines of 500 pixels to a block, one block to a page at 600 dpi, A4 or A5.
constexpr int32_t kLignesParPage = 8;

// What the test printer wrote of one job.
struct TTravail {
  std::string Ligne;  // its settings line
  std::filesystem::path Fichier;
};

// A report of bare pages for the printer target on the test printer, alone in a fresh folder of
// its own test (CI runs the tests in parallel shards), the printer's settings as a person left
// them: A4 portrait, one copy, uncollated, in colour.
struct TCibleImprimanteEssai : ::testing::Test {
  // Taken from the running test's name, so each test finds a journal holding its own jobs alone
  // and can count them from zero.
  std::filesystem::path Dossier = DossierCaptures() / "cible-imprimante" /
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
  TEnregistrementMessagesEssai Messages;
  TRapport Rapport;
  TCibleRapportImprimante* Cible = nullptr;

  TCibleImprimanteEssai() {
    std::filesystem::remove_all(Dossier);
    std::filesystem::create_directories(Dossier);
    // Must come before ActualiserImprimantes, which rebuilds the printer list with the test
    // printer in it.
    setenv("KZ_IMPRIMANTE_ESSAI", Dossier.c_str(), 1);
    TPrinter& imprimante = *Printer();
    imprimante.ActualiserImprimantes();
    imprimante.SetPrinterIndex(-1);
    imprimante.SetNumeroPapier(9);
    imprimante.SetOrientation(poPortrait);
    imprimante.SetCopies(1);
    imprimante.SetCollate(false);
    imprimante.SetCouleur(true);
    OptionsPageNue(Rapport.Options());
    Cible = &InstallerCibleEssai<TCibleRapportImprimante>(Rapport, impCibleImprimante);
  }
  ~TCibleImprimanteEssai() override {
    // A test may stop with its cancellation still set; 0 turns it off for the tests that follow in
    // this process.
    AnnulerTravauxImprimanteEssai(0);
    unsetenv("KZ_IMPRIMANTE_ESSAI");
    unsetenv("KZ_IMPRIMANTE_ESSAI_SECONDE");
    // Refreshed after the variables are gone, so that the list drops the test printers.
    Printer()->ActualiserImprimantes();
  }

  // A block is 8 * 500 = 4000 pixels high. Two would need 8000, more than A4's 7019, while one
  // still fits in A5's 4960 or so, so APages holds on the papers used here.
  TImprimableTexteEssai& Imprimable(int32_t APages) {
    TParametresImprimableEssai parametres;
    parametres.NombreLignes = APages * kLignesParPage;
    parametres.LignesParBloc = kLignesParPage;
    parametres.HauteurLigne = 500;
    return CreerImprimableEssai(Rapport, parametres);
  }

  // Reads the journal from its start at each call, in the order of printing. With no journal yet,
  // the list is simply empty.
  std::vector<TTravail> Travaux() const {
    std::vector<TTravail> travaux;
    std::ifstream journal(Dossier / "travaux.jsonl");
    for (std::string ligne; std::getline(journal, ligne);) {
      // 11 is the length of the searched key with its colon and opening quote; the value runs to
      // the next quote.
      const size_t debut = ligne.find("\"fichier\":\"") + 11;
      travaux.push_back({ligne, ligne.substr(debut, ligne.find('"', debut) - debut)});
    }
    return travaux;
  }

  // The device's settings that a print must give back.
  static std::string Reglages() {
    // One string makes a single comparison cover all the settings. The fixture's start gives "1
    // couleur papier 9 portrait"; "triées" shows only when copies are collated.
    const TPrinter& imprimante = *Printer();
    return std::to_string(imprimante.GetCopies()) + (imprimante.GetCollate() ? " triées" : "") +
           (imprimante.GetCouleur() ? " couleur" : " noir") + " papier " +
           std::to_string(imprimante.GetNumeroPapier()) +
           (imprimante.GetOrientation() == poPortrait ? " portrait" : " paysage");
  }
};

std::string TextePage(const std::filesystem::path& APdf, int APage) {
  const std::string page = std::to_string(APage);
  return SortieCommande("pdftotext -f " + page + " -l " + page + " '" + APdf.string() + "' -");
}

// Gives -1 when pdfinfo reports no page count, which no expected number of sheets can match.
int NombreFeuilles(const std::filesystem::path& APdf) {
  const std::string infos = SortieCommande("pdfinfo '" + APdf.string() + "' 2>&1");
  const size_t debut = infos.find("Pages:");
  return debut == std::string::npos ? -1 : std::stoi(infos.substr(debut + 6));
}

// Eight lines to a page give the first line expected: page 3 starts at 2 * 8 + 1 = 17, page 9 at 8
// * 8 + 1 = 65. A limit of 0 is no limit, and a paper of 0 keeps the printer's own, 9. Copies are
// a setting of the job, not repeated pages: three copies of ten pages still make ten sheets in the
// file.
TEST_F(TCibleImprimanteEssai, JobsFollowTheRangeAndTheOptionsAndTheDeviceComesBack) {
  struct TCas {
    const char* Nom;
    int32_t Premiere;
    int32_t Derniere;
    int32_t Copies;
    bool Triees;
    bool NoirEtBlanc;
    uint16_t Papier;
    int Pages;            // of the one job
    const char* Premier;  // the first printed line
    std::vector<std::string> Ligne;
  };
  const std::string avant = Reglages();
  Imprimable(10);
  const std::vector<TCas> cas{
      {"pages 3 à 5",
       3,
       5,
       1,
       false,
       false,
       0,
       3,
       "Texte ligne 17\n",
       {"\"copies\":1", "\"assemblees\":false", "\"couleur\":true", "\"papier\":9", "\"pages\":3"}},
      {"3 copies triées en noir sur A5",
       0,
       0,
       3,
       true,
       true,
       11,
       10,
       "Texte ligne 1\n",
       {"\"copies\":3", "\"assemblees\":true", "\"couleur\":false", "\"papier\":11",
        "\"pages\":10"}},
      {"2 copies en couleur sur Letter à partir de 9",
       9,
       0,
       2,
       false,
       false,
       1,
       2,
       "Texte ligne 65\n",
       {"\"copies\":2", "\"assemblees\":false", "\"couleur\":true", "\"papier\":1",
        "\"orientation\":\"portrait\""}}};
  for (size_t i = 0; i < cas.size(); ++i) {
    const TCas& c = cas[i];
    TOptionsCibleImprimante& options = Cible->OptionsImprimante();
    options.SetLimiteNumeroPremierePage(c.Premiere);
    options.SetLimiteNumeroDernierePage(c.Derniere);
    options.NbCopies = c.Copies;
    options.CopiesTriees = c.Triees;
    options.NoirEtBlanc = c.NoirEtBlanc;
    options.FormatPapier = c.Papier;
    EXPECT_TRUE(Rapport.Lancer()) << c.Nom;
    const std::vector<TTravail> travaux = Travaux();
    // The journal grows by exactly one job per case, so the last entry is this case's.
    ASSERT_EQ(travaux.size(), i + 1) << c.Nom;
    const TTravail& travail = travaux.back();
    for (const std::string& attendu : c.Ligne)
      EXPECT_NE(travail.Ligne.find(attendu), std::string::npos) << c.Nom << ": " << attendu;
    // No blank sheet: each sheet holds its page, from the first of the range on.
    EXPECT_EQ(NombreFeuilles(travail.Fichier), c.Pages) << c.Nom;
    // Position 0 and not merely present: nothing may be printed before the range's first line.
    EXPECT_EQ(TextePage(travail.Fichier, 1).find(c.Premier), 0u) << c.Nom;
    EXPECT_NE(TextePage(travail.Fichier, c.Pages).find("ligne"), std::string::npos) << c.Nom;
    // Copies, collation, colour and paper were changed for the job alone; the next case must start
    // from the same device.
    EXPECT_EQ(Reglages(), avant) << c.Nom;
    EXPECT_FALSE(Printer()->GetPrinting());
  }
  // The page count alert was not switched on, so ten pages print without a question.
  EXPECT_TRUE(Messages.Messages().empty());
}

// The alert needs more pages than its limit: 12 against 10 asks, 12 against 12 does not, and a
// limit of 0 turns it off. The two cases that must not ask have "No" ready as the answer, so a
// question asked by mistake would also stop the job.
TEST_F(TCibleImprimanteEssai, ThePageCountAlertAsksOnlyAboveItsLimit) {
  struct TCas {
    const char* Nom;
    int32_t Limite;
    int32_t Reponse;
    bool Demande;
    bool Imprime;
  };
  const std::string question =
      "Attention !|Vous avez lancé une impression de 12 pages. Confirmez-vous cette impression ?";
  Imprimable(12);
  Cible->Options().DeclencherAlerteCible = true;
  for (const TCas& c :
       {TCas{"Non", 10, mrNo, true, false}, TCas{"Oui", 10, mrYes, true, true},
        TCas{"limite 0", 0, mrNo, false, true}, TCas{"limite 12", 12, mrNo, false, true}}) {
    Messages.Service->Messages.clear();
    Messages.Service->Reponse = c.Reponse;
    Cible->Options().LimiteAlerteCible = c.Limite;
    const size_t travaux = Travaux().size();
    try {
      EXPECT_TRUE(Rapport.Lancer()) << c.Nom;
      // Reached only when nothing was thrown; a refusal leaves Lancer by the exception caught
      // below.
      EXPECT_TRUE(c.Imprime) << c.Nom;
    } catch (const EExceptionImpressionInterruption& AErreur) {
      EXPECT_FALSE(c.Imprime) << c.Nom;
      EXPECT_EQ(EnUtf8(AErreur.Message()), "Interruption impression utilisateur");
      // Silent: nothing more is shown.
      EXPECT_TRUE(TExceptionImpression::Traiter(AErreur));
    }
    EXPECT_EQ(Travaux().size(), travaux + (c.Imprime ? 1 : 0)) << c.Nom;
    EXPECT_EQ(Messages.Messages(),
              c.Demande ? std::vector<std::string>{question} : std::vector<std::string>{})
        << c.Nom;
    // The pages are released whether the job was printed or refused.
    EXPECT_EQ(Rapport.GetNumeroDernierePage(), 0) << c.Nom;
  }
  // Three of the four cases print; the refused one must not leave a file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dossier), {}), 4)
      << "three jobs and their journal";
}

// The title joins the job's name and the recipient's with an underscore, except where the
// recipient's name already holds the job's: "Bulletins Martin" stays as it is.
TEST_F(TCibleImprimanteEssai, OneJobPerRecipientTitledAfterTheJob) {
  Imprimable(1);
  Rapport.Options().NomDuJob = u"Bulletins";
  for (const char16_t* nom : {u"Dupont", u"Bulletins Martin", u"Durand"})
    Rapport.AjouterSourceImprimable(CreerSourceEssai(nom));
  Cible->Options().UnDocumentParRessource = true;
  EXPECT_TRUE(Rapport.Lancer());
  std::vector<std::string> titres;
  for (const TTravail& travail : Travaux()) {
    // 9 is the length of the searched key with its colon and opening quote.
    const size_t debut = travail.Ligne.find("\"titre\":\"") + 9;
    titres.push_back(travail.Ligne.substr(debut, travail.Ligne.find('"', debut) - debut));
    EXPECT_NE(travail.Ligne.find("\"pages\":1"), std::string::npos) << travail.Ligne;
  }
  EXPECT_EQ(titres,
            (std::vector<std::string>{"Bulletins_Dupont", "Bulletins Martin", "Bulletins_Durand"}));
  // The third job holds the third recipient's text, so the order of the sources is kept and the
  // contents are not mixed.
  EXPECT_EQ(TextePage(Travaux()[2].Fichier, 1).find("Durand ligne 1\n"), 0u);
}

TEST_F(TCibleImprimanteEssai, ALandscapePageOnAPortraitPrinterIsTurned) {
  Rapport.Options().Orientation = poLandscape;
  // The name begins the printed lines; the word is searched for in the PDF further down.
  Imprimable(1).Parametres().Nom = u"Paysage";
  Rapport.LancerApercu();
  // Generating the pages has turned the printer to landscape, so the zone measured next is the
  // landscape one.
  ASSERT_EQ(Printer()->GetOrientation(), poLandscape);
  const TSize paysage = Cible->TailleZoneImprimable();
  // The printer put back to portrait before the run, as the preview may leave it.
  Printer()->SetOrientation(poPortrait);
  const TSize portrait = Cible->TailleZoneImprimable();
  // The zone follows the printer's current orientation, not that of the pages already generated.
  EXPECT_EQ(portrait, (TSize{paysage.cy, paysage.cx}));
  EXPECT_TRUE(Rapport.Lancer());
  // The pages were opened here by LancerApercu, and this fixture's destructor does not release
  // them.
  Rapport.LibererApercu();
  ASSERT_EQ(Travaux().size(), 1u);
  const std::filesystem::path pdf = Travaux()[0].Fichier;
  EXPECT_NE(Travaux()[0].Ligne.find("\"orientation\":\"portrait\""), std::string::npos);
  const std::filesystem::path png = Dossier / "paysage-tourne";
  // At 50 dpi an A4 sheet is about 413 x 585 pixels, enough to tell ink from paper. pdftoppm adds
  // ".png" to the name.
  SortieCommande("pdftoppm -png -r 50 -singlefile '" + pdf.string() + "' '" + png.string() + "'");
  TPngImage image;
  image.LoadFromFile(DepuisUtf8(png.string() + ".png"));
  ASSERT_LT(image.GetWidth(), image.GetHeight()) << "a portrait sheet";
  // Turned by -90 degrees, the landscape page's first line runs up the sheet's left edge from
  // its bottom: ink in the sheet's lower left, none in its upper third.
  TBitmap bitmap;
  bitmap.Assign(image);
  // Counts the pixels that are not white in a rectangle whose right and bottom edges are excluded;
  // the mask leaves out the colour's high byte.
  const auto encre = [&](int32_t AX0, int32_t AY0, int32_t AX1, int32_t AY1) {
    int32_t pixels = 0;
    for (int32_t y = AY0; y < AY1; ++y)
      for (int32_t x = AX0; x < AX1; ++x)
        pixels += (bitmap.GetCanvas()->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return pixels;
  };
  const int32_t l = image.GetWidth(), h = image.GetHeight();
  EXPECT_GT(encre(0, h / 2, l / 4, h), 100);
  EXPECT_EQ(encre(0, 0, l, h / 3), 0);
  // The text reads bottom to top: its words are taller than wide.
  const std::string boites =
      SortieCommande("pdftotext -bbox '" + pdf.string() + "' - | grep '>Paysage<'");
  ASSERT_FALSE(boites.empty());
  auto attribut = [&](const char* ANom) {
    // Takes the first match, thus the first of the word's boxes when grep returns several; the 2
    // skips the equals sign and the quote, and stod stops at the closing one.
    const size_t debut = boites.find(std::string(ANom) + "=\"") + std::strlen(ANom) + 2;
    return std::stod(boites.substr(debut));
  };
  // Set level, "Paysage" is wider than tall, so a height over twice the width can only come from
  // turned text.
  EXPECT_GT(attribut("yMax") - attribut("yMin"), 2 * (attribut("xMax") - attribut("xMin")));
}

// tan(90), with 90 taken as radians, is about -1.9952, and half its size is the 0.9976 expected
// here: the shift is that share of the zone's height for -90 and of its width for 90. With eM12 at
// -1 and eM21 at 1, the page's y becomes the sheet's x, and its x runs upwards from the shift.
TEST_F(TCibleImprimanteEssai, TheRotationShiftIsTheTangentOfTheDegreesAsRadians) {
  const TSize zone = Cible->TailleZoneImprimable();
  HDC contexte = Printer()->GetHandle();
  XFORM transformation;
  Cible->AppliquerRotation(contexte, -90);
  ASSERT_TRUE(GetWorldTransform(contexte, &transformation));
  EXPECT_NEAR(transformation.eM12, -1, 1e-6);
  EXPECT_NEAR(transformation.eM21, 1, 1e-6);
  EXPECT_EQ(transformation.eDx, 0);
  EXPECT_NEAR(transformation.eDy, 0.9976 * zone.cy, 1);
  Cible->AppliquerRotation(contexte, 90);
  ASSERT_TRUE(GetWorldTransform(contexte, &transformation));
  EXPECT_NEAR(transformation.eDx, 0.9976 * zone.cx, 1);
  // An angle of 0 must bring back the identity and not leave the last rotation in place. Win32
  // also requires the identity before the context can return to the compatible mode, as the last
  // line does.
  Cible->AppliquerRotation(contexte, 0);
  ASSERT_TRUE(GetWorldTransform(contexte, &transformation));
  EXPECT_EQ(transformation.eM11, 1);
  EXPECT_EQ(transformation.eM12, 0);
  EXPECT_EQ(transformation.eDx, 0);
  EXPECT_EQ(transformation.eDy, 0);
  SetGraphicsMode(contexte, GM_COMPATIBLE);
}

TEST_F(TCibleImprimanteEssai, APaperMissingFromTheListBecomesA4OrTheFirstPaper) {
  TOptionsCibleImprimante& options = Cible->OptionsImprimante();
  Cible->RemplirFormatsPapier();
  const TStringList& papiers = options.FormatPapierDisponible();
  ASSERT_GT(papiers.GetCount(), 1);
  for (int32_t i = 1; i < papiers.GetCount(); ++i)
    EXPECT_LT(papiers.Get(i - 1), papiers.Get(i)) << "sorted by name";
  // The list keeps each paper's number in the object slot, cast to a pointer: it is to be cast
  // back, never dereferenced.
  const auto premier = static_cast<uint16_t>(reinterpret_cast<intptr_t>(papiers.GetObject(0)));
  struct TCas {
    uint16_t Avant;
    uint16_t Apres;
  };
  // 12 is not offered and falls back to 9, A4; the list's first paper and 11 are offered and stay
  // as they are.
  for (const TCas& c : {TCas{12, 9}, TCas{premier, premier}, TCas{11, 11}}) {
    options.FormatPapier = c.Avant;
    Cible->VerifierFormatPapier();
    EXPECT_EQ(options.FormatPapier, c.Apres) << c.Avant;
  }
  // Without A4 in the list, its first paper.
  options.FormatPapierDisponible().Clear();
  options.FormatPapierDisponible().AddObject(u"Letter", reinterpret_cast<TObject*>(intptr_t{1}));
  options.FormatPapierDisponible().AddObject(u"A5", reinterpret_cast<TObject*>(intptr_t{11}));
  options.FormatPapier = 12;
  Cible->VerifierFormatPapier();
  EXPECT_EQ(options.FormatPapier, 1);
}

// The printer's settings go into the options here, the reverse of AppliquerConfiguration. The
// paper starts at 9 in the options and 11 on the device, so the first call reports a change.
TEST_F(TCibleImprimanteEssai, TheDeviceModeIsReadBackIntoTheOptions) {
  TOptionsCibleImprimante& options = Cible->OptionsImprimante();
  options.FormatPapier = 9;
  Printer()->SetCopies(4);
  Printer()->SetCollate(true);
  Printer()->SetNumeroPapier(11);
  bool change = false;
  Cible->ReprendreConfiguration(change);
  EXPECT_TRUE(change);
  EXPECT_EQ(options.FormatPapier, 11);
  EXPECT_EQ(options.NbCopies, 4);
  EXPECT_TRUE(options.CopiesTriees);
  EXPECT_GT(options.FormatPapierDisponible().GetCount(), 0);
  // A5 from the device context, in tenths of a millimetre.
  EXPECT_NEAR(Rapport.GetTaillePapier().cx, 1480, 2);
  EXPECT_NEAR(Rapport.GetTaillePapier().cy, 2100, 2);
  // The variable still holds true from the first call, so false shows that the method writes it
  // even when nothing differs.
  Cible->ReprendreConfiguration(change);
  EXPECT_FALSE(change);
  // This one goes straight to the device, without a run or AppliquerConfiguration.
  Cible->DefinirCopiesTriees(false);
  EXPECT_FALSE(Printer()->GetCollate());
}

// AppliquerConfiguration records the device's settings before changing them, and
// RestaurerConfiguration puts them back only on the device they came from. On another one the
// record is dropped for good: back on the first printer, a second restore finds nothing and the 3
// copies stay.
TEST_F(TCibleImprimanteEssai, TheSavedDeviceModeIsDroppedWhenTheDeviceChanged) {
  const std::filesystem::path seconde = Dossier / "seconde";
  std::filesystem::create_directories(seconde);
  // Set before the refresh, which then lists two printers; the fixture's destructor removes the
  // variable.
  setenv("KZ_IMPRIMANTE_ESSAI_SECONDE", seconde.c_str(), 1);
  Printer()->ActualiserImprimantes();
  ASSERT_EQ(Printer()->GetPrinters().size(), 2u);
  Printer()->SetPrinterIndex(0);
  Cible->OptionsImprimante().NbCopies = 3;
  Rapport.Options().Orientation = poLandscape;
  Cible->AppliquerConfiguration();
  EXPECT_EQ(Printer()->GetCopies(), 3);
  EXPECT_EQ(Printer()->GetOrientation(), poLandscape);
  // Another printer chosen meanwhile keeps what it has, and nothing is put back later.
  Printer()->SetPrinterIndex(1);
  Cible->RestaurerConfiguration();
  EXPECT_EQ(Printer()->GetCopies(), 3);
  EXPECT_EQ(Printer()->GetOrientation(), poLandscape);
  Printer()->SetPrinterIndex(0);
  Cible->RestaurerConfiguration();
  EXPECT_EQ(Printer()->GetCopies(), 3);
  // The same device gets its record and its orientation back.
  Printer()->SetCopies(2);
  Printer()->SetOrientation(poPortrait);
  // A new record is taken here, with 2 copies and portrait, which is what the restore below must
  // give back.
  Cible->AppliquerConfiguration();
  EXPECT_EQ(Printer()->GetCopies(), 3);
  EXPECT_EQ(Printer()->GetOrientation(), poLandscape);
  Cible->RestaurerConfiguration();
  EXPECT_EQ(Printer()->GetCopies(), 2);
  EXPECT_EQ(Printer()->GetOrientation(), poPortrait);
}

TEST_F(TCibleImprimanteEssai, AJobCancelledByThePrintSystemInterruptsAndFreesThePages) {
  Imprimable(5);
  // Set before the run, so the print system drops the five-page job on the way.
  AnnulerTravauxImprimanteEssai(3);
  try {
    Rapport.LancerApercu();
    // Run on the target itself, so the release of the pages and the return of the settings checked
    // below are its own work, done even as the exception leaves.
    Cible->Lancer();
    ADD_FAILURE() << "no interruption";
  } catch (const EExceptionImpressionInterruption& AErreur) {
    EXPECT_EQ(EnUtf8(AErreur.Message()), "L'imprimante n'imprime pas actuellement");
  }
  EXPECT_EQ(Rapport.GetNumeroDernierePage(), 0);
  EXPECT_FALSE(Printer()->GetPrinting());
  EXPECT_TRUE(Travaux().empty());
  // A cancelled job leaves neither a journal line nor a partial file.
  EXPECT_FALSE(std::filesystem::exists(Dossier / "1.pdf"));
  EXPECT_EQ(Reglages(), "1 couleur papier 9 portrait");
  AnnulerTravauxImprimanteEssai(0);
  // With the cancellation off, the same report generates its pages again and prints all five: the
  // interruption leaves nothing that blocks the next run.
  EXPECT_TRUE(Rapport.Lancer());
  ASSERT_EQ(Travaux().size(), 1u);
  EXPECT_NE(Travaux()[0].Ligne.find("\"pages\":5"), std::string::npos);
}

}  // namespace
