/*
 * Draws two pages into metafiles, exports them to PDF and has external tools judge the result:
 * pdfinfo, pdftotext, pdffonts and pdftoppm from Poppler, and qpdf. Each test builds the pages
 * again, calls Exporter with the settings it needs and then searches the output of the tools or
 * the raw bytes of the file. These programs must be installed, because a command that can't run
 * fails the checks. One test works without a file and checks the order of calls and the
 * exceptions.
 */
#include "CommunProduits/Affichage/Plateforme/ExportPdf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

// A4 at 600 dpi.
constexpr TSize kA4Points{595, 842};
// The 210 x 297 mm of A4 at 600 dots per inch: 210 / 25.4 x 600 rounds to 4961 and 297 / 25.4 x
// 600 to 7016. The same sheet in points, at 72 per inch, is 595 x 842.
constexpr int32_t kLargeurA4 = 4961;
constexpr int32_t kHauteurA4 = 7016;

// What a command prints on its standard output, and its status.
struct TSortie {
  std::string Texte;
  // The raw result of pclose, not the exit code: 0 means success, and other values should only be
  // compared with 0. It stays -1 when the command could not be started.
  int Statut = -1;
};

// Runs the command through the shell, so the callers put quotes round the paths. The error output
// is merged into the text, which lets a failed check print what the tool complained about.
TSortie Executer(const std::string& ACommande) {
  TSortie sortie;
  FILE* tube = popen((ACommande + " 2>&1").c_str(), "r");
  if (!tube) return sortie;
  char tampon[4096];
  while (size_t lus = fread(tampon, 1, sizeof tampon, tube)) sortie.Texte.append(tampon, lus);
  // Waits for the command to end; the loop above has read its output up to the end by then, so the
  // command can't block on a full pipe.
  sortie.Statut = pclose(tube);
  return sortie;
}

// The value of a "Name:   value" line of pdfinfo.
std::string Champ(const std::string& ATexte, const std::string& ANom) {
  // Takes the first match of the name with its colon, then skips the padding: from "Pages:
  // 2" the result is "2". A missing name gives an empty string, which fails a comparison with an
  // expected value.
  const size_t debut = ATexte.find(ANom + ":");
  if (debut == std::string::npos) return {};
  const size_t valeur = ATexte.find_first_not_of(' ', debut + ANom.size() + 1);
  return ATexte.substr(valeur, ATexte.find('\n', valeur) - valeur);
}

// Two pages recorded at 600 dpi: lines, a frame, a rotated text, a picture and accented text.
void EnregistrerPage(TMetafile& APage, int ANumero) {
  // The recording unit is one dot at 600 dpi, the resolution Exporter passes to StartPage, so the
  // drawing covers the whole page.
  APage.SetSize(kLargeurA4, kHauteurA4);
  TMetafileCanvas canvas(APage);
  canvas.GetPen()->SetWidth(6);
  canvas.GetPen()->SetColor(clNavy);
  // A clear brush leaves the inside of the frame unfilled; only its outline is drawn.
  canvas.GetBrush()->SetStyle(bsClear);
  canvas.Rectangle(300, 300, kLargeurA4 - 300, kHauteurA4 - 300);
  canvas.MoveTo(300, 1200);
  canvas.LineTo(kLargeurA4 - 300, 1200);
  canvas.GetFont()->SetName(u"Liberation Sans");
  canvas.GetFont()->SetSize(24);
  canvas.TextOut(600, 600, ANumero == 1 ? u"Élèves réunis à l'école" : u"Deuxième page");
  // Orientation is in tenths of a degree, so 900 is a quarter turn.
  canvas.GetFont()->SetOrientation(900);
  canvas.GetFont()->SetSize(14);
  canvas.TextOut(450, 5000, u"Texte tourné");
  canvas.GetFont()->SetOrientation(0);
  TBitmap image;
  // A tiny picture, 8 x 8 with its left half red, enlarged below to 1200 x 1200 dots, which is 2
  // inches on the page at 600 dpi.
  image.SetSize(8, 8);
  image.GetCanvas()->GetBrush()->SetColor(clRed);
  image.GetCanvas()->FillRect({0, 0, 4, 8});
  TPngImage png;
  png.Assign(image);
  canvas.StretchDraw({600, 1500, 1800, 2700}, &png);
}

// Records both pages anew for each test. The files go into a folder of their own under the capture
// folder, and nothing here removes them, so they can be looked at after a run.
struct TExportPdf : ::testing::Test {
  std::filesystem::path Dossier = DossierCaptures() / "export-pdf";
  TMetafile Pages[2];

  TExportPdf() {
    std::filesystem::create_directories(Dossier);
    EnregistrerPage(Pages[0], 1);
    EnregistrerPage(Pages[1], 2);
  }

  // Exports both pages under ANom and returns the path. AReglages runs after the default settings,
  // so it can replace them, and before BeginDoc, so that options such as the protection are known
  // when the document starts. An empty AReglages keeps the defaults.
  std::filesystem::path Exporter(const std::string& ANom,
                                 const std::function<void(TPdfExport&)>& AReglages = {}) {
    const std::filesystem::path chemin = Dossier / ANom;
    TPdfExport pdf;
    pdf.SetProducer(u"Morvane");
    pdf.SetAuthor(u"Morvane");
    pdf.SetFilename(String(chemin.u16string()));
    if (AReglages) AReglages(pdf);
    pdf.BeginDoc();
    for (const TMetafile& page : Pages) {
      // Points give the size of the sheet, 600 the resolution in which the metafile coordinates
      // are read.
      pdf.StartPage(kA4Points, 600);
      pdf.DrawMetafile(page);
    }
    pdf.EndDoc();
    return chemin;
  }
};

// Looks at the plain export from four sides: the document information, the text that can be
// extracted with its accents, the fonts, and the structure as checked by qpdf.
TEST_F(TExportPdf, TwoA4PagesWithTheDocumentInformationAndTheirText) {
  const std::filesystem::path chemin = Exporter("simple.pdf");
  const TSortie infos = Executer("pdfinfo '" + chemin.string() + "'");
  ASSERT_EQ(infos.Statut, 0) << infos.Texte;
  EXPECT_EQ(Champ(infos.Texte, "Pages"), "2");
  EXPECT_EQ(Champ(infos.Texte, "Page size"), "595 x 842 pts (A4)");
  EXPECT_EQ(Champ(infos.Texte, "Producer"), "Morvane");
  EXPECT_EQ(Champ(infos.Texte, "Author"), "Morvane");
  EXPECT_EQ(Champ(infos.Texte, "Encrypted"), "no");
  const TSortie texte = Executer("pdftotext '" + chemin.string() + "' -");
  EXPECT_NE(texte.Texte.find("Élèves réunis à l'école"), std::string::npos) << texte.Texte;
  EXPECT_NE(texte.Texte.find("Deuxième page"), std::string::npos) << texte.Texte;
  // The font list has to contain the real font and no Type 3 font, so the text was not turned into
  // glyph drawings. A search is used because a font name may carry a subset prefix.
  const TSortie polices = Executer("pdffonts '" + chemin.string() + "'");
  EXPECT_NE(polices.Texte.find("LiberationSans"), std::string::npos) << polices.Texte;
  EXPECT_EQ(polices.Texte.find("Type 3"), std::string::npos) << polices.Texte;
  EXPECT_EQ(Executer("qpdf --check '" + chemin.string() + "'").Statut, 0);
}

TEST_F(TExportPdf, ProtectedWithAUserPasswordAndPrintingAllowed) {
  const std::filesystem::path chemin = Exporter("protege.pdf", [](TPdfExport& APdf) {
    APdf.SetProtege(true);
    APdf.SetUserPassword(u"essai");
    APdf.SetImprimable(true);
  });
  // Describes the encryption as qpdf sees it when it opens the file with the user password. R is
  // the revision of the standard security handler, and revision 4 with AESv2 means AES with a
  // 128-bit key. Printing was asked for and is allowed, changes and extraction are not, but
  // extraction for accessibility stays possible.
  const TSortie chiffrement =
      Executer("qpdf --show-encryption --password=essai '" + chemin.string() + "'");
  EXPECT_NE(chiffrement.Texte.find("R = 4"), std::string::npos) << chiffrement.Texte;
  EXPECT_NE(chiffrement.Texte.find("stream encryption method: AESv2"), std::string::npos)
      << chiffrement.Texte;
  EXPECT_NE(chiffrement.Texte.find("print high resolution: allowed"), std::string::npos);
  EXPECT_NE(chiffrement.Texte.find("modify other: not allowed"), std::string::npos);
  EXPECT_NE(chiffrement.Texte.find("extract for any purpose: not allowed"), std::string::npos);
  EXPECT_NE(chiffrement.Texte.find("extract for accessibility: allowed"), std::string::npos);
  EXPECT_NE(Executer("pdfinfo '" + chemin.string() + "'").Statut, 0);  // needs the password
  EXPECT_EQ(Executer("qpdf --check --password=essai '" + chemin.string() + "'").Statut, 0);
  // pdftoppm adds the page number and the extension to this root, hence the two names checked
  // below. Rendering at 50 dpi keeps the pictures small and still makes the tool decrypt and draw
  // both pages.
  const std::string racine = (Dossier / "protege").string();
  ASSERT_EQ(
      Executer("pdftoppm -r 50 -png -upw essai '" + chemin.string() + "' '" + racine + "'").Statut,
      0);
  EXPECT_TRUE(std::filesystem::exists(racine + "-1.png"));
  EXPECT_TRUE(std::filesystem::exists(racine + "-2.png"));
  const TSortie texte = Executer("pdftotext -upw essai '" + chemin.string() + "' -");
  EXPECT_NE(texte.Texte.find("Élèves réunis à l'école"), std::string::npos) << texte.Texte;
}

TEST_F(TExportPdf, PermissionsFollowPrintingWithOrWithoutUserPassword) {
  // MotDePasse is the user password; an empty one leaves the file protected by its permissions but
  // open to read. Imprimable must affect the print permission alone.
  struct TCas {
    bool Imprimable;
    const char* MotDePasse;
  };
  // Covers both printing choices without a password and adds one case with a password. The same
  // file name is used each time, so each case writes over the export of the one before.
  for (const TCas& cas : {TCas{true, ""}, TCas{false, ""}, TCas{false, "essai"}}) {
    SCOPED_TRACE(std::string(cas.Imprimable ? "printable" : "not printable") + " password '" +
                 cas.MotDePasse + "'");
    const std::filesystem::path chemin = Exporter("permissions.pdf", [&](TPdfExport& APdf) {
      APdf.SetProtege(true);
      APdf.SetImprimable(cas.Imprimable);
      APdf.SetUserPassword(DepuisUtf8(cas.MotDePasse));
    });
    const TSortie chiffrement =
        Executer("qpdf --show-encryption --password=" + std::string(cas.MotDePasse) + " '" +
                 chemin.string() + "'");
    EXPECT_NE(chiffrement.Texte.find(std::string("print high resolution: ") +
                                     (cas.Imprimable ? "allowed" : "not allowed")),
              std::string::npos)
        << chiffrement.Texte;
    // These two stay refused in all three cases, whatever Imprimable says.
    EXPECT_NE(chiffrement.Texte.find("modify annotations: not allowed"), std::string::npos);
    EXPECT_NE(chiffrement.Texte.find("modify document assembly: not allowed"), std::string::npos);
    // Without a user password anyone opens it.
    EXPECT_EQ(Executer("pdfinfo '" + chemin.string() + "'").Statut == 0, *cas.MotDePasse == 0);
  }
}

// Returns the start of the /O entry of the encryption dictionary, the value derived from the owner
// password, or an empty string when the file has none.
std::string EntreeO(const std::filesystem::path& AChemin) {
  const TSortie brut = Executer("qpdf --show-object=trailer --password=essai '" + AChemin.string() +
                                "' && qpdf --show-encryption-key --show-encryption "
                                "--password=essai '" +
                                AChemin.string() + "'");
  std::ifstream fichier(AChemin, std::ios::binary);
  const std::string octets((std::istreambuf_iterator<char>(fichier)), {});
  const size_t debut = octets.find("/O <");
  // In revision 4 the entry is 32 bytes, so 64 hexadecimal digits after the 4 characters of the
  // marker; 100 characters contain it whole.
  return debut == std::string::npos ? "" : octets.substr(debut, 100);
}

TEST_F(TExportPdf, EachProtectedExportHasItsOwnOwnerPassword) {
  // No password is set here, so what differs between the two files has to come from the export
  // itself.
  const auto proteger = [](TPdfExport& APdf) { APdf.SetProtege(true); };
  const std::string premiere = EntreeO(Exporter("o1.pdf", proteger));
  const std::string seconde = EntreeO(Exporter("o2.pdf", proteger));
  // Rules out the empty string of a missing entry before the two values are compared.
  ASSERT_FALSE(premiere.empty());
  EXPECT_NE(premiere, seconde);
}

TEST_F(TExportPdf, HexadecimalStreamsPassTheCheck) {
  const std::filesystem::path chemin =
      Exporter("hexa.pdf", [](TPdfExport& APdf) { APdf.SetEncodageHexadecimal(true); });
  const TSortie verification = Executer("qpdf --check '" + chemin.string() + "'");
  EXPECT_EQ(verification.Statut, 0) << verification.Texte;
  std::ifstream fichier(chemin, std::ios::binary);
  const std::string octets((std::istreambuf_iterator<char>(fichier)), {});
  // The filter name stands in clear in the raw bytes of the file, which proves that the setting
  // had an effect; the text extracted below shows that the streams still decode.
  EXPECT_NE(octets.find("/ASCIIHexDecode"), std::string::npos);
  const TSortie texte = Executer("pdftotext '" + chemin.string() + "' -");
  EXPECT_NE(texte.Texte.find("Deuxième page"), std::string::npos) << texte.Texte;
}

// Without a file name the document stays in memory and is read through Octets. The first half also
// checks the order of calls: EndDoc needs an open document and DrawMetafile needs an open page,
// and a call out of order raises PDFException without spoiling the same object for further use.
TEST_F(TExportPdf, InMemoryWithoutFileAndFailuresRaise) {
  TPdfExport pdf;
  pdf.SetProducer(u"Morvane");
  EXPECT_THROW(pdf.EndDoc(), PDFException);
  pdf.BeginDoc();
  EXPECT_THROW(pdf.DrawMetafile(Pages[0]), PDFException);
  // The page is opened at 300 dpi while the drawing is passed with its own size and 600, so the
  // two resolutions differ on purpose, unlike in Exporter.
  pdf.StartPage(kA4Points, 300);
  pdf.StretchDrawMetafile(Pages[0], {kLargeurA4, kHauteurA4}, 600);
  pdf.EndDoc();
  // Stops the test if there is too little data, since the next line reads the first 5 bytes
  // without checking.
  ASSERT_GT(pdf.Octets().size(), 100u);
  EXPECT_EQ(std::string(pdf.Octets().begin(), pdf.Octets().begin() + 5), "%PDF-");
  EXPECT_EQ(pdf.GetPageCount(), 1);
  TPdfExport versDossierAbsent;
  // The folder "absent" is not created, so the file can't be opened. Setting the name and starting
  // a page raise nothing; the failure appears at EndDoc, when the document is finished.
  versDossierAbsent.SetFilename(String((Dossier / "absent" / "x.pdf").u16string()));
  versDossierAbsent.StartPage(kA4Points, 600);
  EXPECT_THROW(versDossierAbsent.EndDoc(), PDFException);
}

}  // namespace
