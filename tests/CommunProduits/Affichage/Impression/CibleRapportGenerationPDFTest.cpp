/*
 * Generates real PDF files from a ten-page report and has command-line tools (pdfinfo, qpdf,
 * pdftotext, pdftoppm) judge them from outside. The fixture lays the report out for a PDF target;
 * a test then calls Generer to build the pages, sets the target's options and calls Pdf, which
 * exports the one document to memory and saves it in the captures' folder. Options are read at
 * export, so one generated document serves several cases. The last test covers null and empty
 * documents, an empty page range and a target that handles its own errors.
 */
#include "CommunProduits/Affichage/Impression/CibleRapportGenerationPDF.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CommunProduits/Affichage/Impression/Documents.h"
#include "CommunProduits/Affichage/Impression/ExceptionsImpression.h"
#include "CommunProduits/Affichage/Impression/ListeCibleRapport.h"
#include "CommunProduits/Serialisation/Flux.h"
#include "tests/CommunProduits/Affichage/Impression/ImpressionEssai.h"
#include "tests/Support/Impression/CibleEssai.h"
#include "tests/Support/Impression/ImprimablesEssai.h"
#include "tests/Support/SortieCommande.h"

namespace {

// A report of ten A4 portrait pages of fifteen lines, generated for a PDF generation target without
// a printer.
struct TGenerationPDFEssai : ::testing::Test {
  TRapport Rapport;
  TCibleRapportGenerationPDF* Cible = nullptr;

  // One block of 15 lines of 400 pixels is 6000 high and the printable A4 page 7019, so a page
  // takes one block and 150 lines make ten pages.
  TGenerationPDFEssai() {
    ListerImprimantesEssai(false, "generation-pdf");
    Rapport.Options().Orientation = poPortrait;
    Cible = &InstallerCibleEssai<TCibleRapportGenerationPDF>(Rapport, impCiblePDF);
    TParametresImprimableEssai parametres;
    parametres.NombreLignes = 150;
    parametres.LignesParBloc = 15;
    parametres.HauteurLigne = 400;
    CreerImprimableEssai(Rapport, parametres);
  }
  // Generer leaves the generated pages in the report, as exports read them after it returns; they
  // are released here.
  ~TGenerationPDFEssai() override { Rapport.LibererApercu(); }

  // The cases below count on a single document of exactly ten pages. The function returns void
  // because the ASSERT macros need it.
  void Generer() {
    Rapport.LancerApercu();
    ASSERT_EQ(Cible->Documents().Count(), 1);
    ASSERT_EQ(Cible->Documents().GetValeur(0)->GetPages().Nombre, 10);
  }

  // The PDF of the document, written to a file of the captures' folder.
  std::filesystem::path Pdf(const std::string& ANom, uint8_t AOptions = 0) {
    // The export object is created anew before each generation, so a test can call this repeatedly
    // with other options.
    TFluxMemoire flux;
    Cible->CreerExport(false);
    EXPECT_TRUE(Cible->GenererPDF(Cible->Documents().GetValeur(0), &flux, AOptions));
    const std::filesystem::path chemin = DossierCaptures() / "generation-pdf" / (ANom + ".pdf");
    std::filesystem::create_directories(chemin.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the tools run afterwards
    // find the whole file on disk.
    std::ofstream(chemin, std::ios::binary)
        .write(reinterpret_cast<const char*>(flux.Octets().data()),
               static_cast<std::streamsize>(flux.Octets().size()));
    return chemin;
  }
};

std::string Commande(const std::string& AOutil, const std::filesystem::path& AChemin,
                     const std::string& AArguments = "") {
  // Error output is merged in, so that a tool's refusal can be searched like its normal answer.
  return SortieCommande(AOutil + " " + AArguments + " '" + AChemin.string() + "' 2>&1");
}

// Gives -1 when pdfinfo prints no page count, as it does for a file it cannot open. The 6 skips
// "Pages:" and stoi passes over the padding before the number.
int NombrePages(const std::filesystem::path& AChemin, const std::string& AArguments = "") {
  const std::string infos = Commande("pdfinfo", AChemin, AArguments);
  const size_t debut = infos.find("Pages:");
  return debut == std::string::npos ? -1 : std::stoi(infos.substr(debut + 6));
}

// A last page of 0 means no upper limit: from 3 on, ten pages leave 8, and from 9 on, 2. With one
// document per resource the 3 to 5 range is ignored and all 10 come out. The empty last page is
// added to the count, 10 + 1 = 11.
TEST_F(TGenerationPDFEssai, PagesWithinTheLimitsUnlessOneDocumentPerResource) {
  struct TCas {
    const char* Nom;
    int32_t Premiere;
    int32_t Derniere;
    bool UnDocumentParRessource;
    uint8_t Options;
    int Pages;
  };
  Generer();
  for (const TCas& cas :
       {TCas{"pages-3-5", 3, 5, false, 0, 3}, TCas{"par-ressource", 3, 5, true, 0, 10},
        TCas{"sans-derniere", 3, 0, false, 0, 8},
        TCas{"page-vide", 0, 0, false, kPdfPageVideEnFin, 11},
        TCas{"hexa", 9, 0, false, kPdfFluxHexadecimaux, 2}}) {
    TOptionsCible& options = Cible->Options();
    // Clears the flag the previous case may have left on, so that the limits are always set in the
    // same state; the case's own value goes on last.
    options.UnDocumentParRessource = false;
    options.SetLimiteNumeroPremierePage(cas.Premiere);
    options.SetLimiteNumeroDernierePage(cas.Derniere);
    options.UnDocumentParRessource = cas.UnDocumentParRessource;
    const std::filesystem::path chemin = Pdf(cas.Nom, cas.Options);
    EXPECT_EQ(NombrePages(chemin), cas.Pages) << cas.Nom;
    EXPECT_NE(Commande("qpdf --check", chemin).find("No syntax or stream encoding errors"),
              std::string::npos)
        << cas.Nom;
  }
  // The first page of the range is the third of the report; the empty last page holds no text.
  const std::filesystem::path troisPages = DossierCaptures() / "generation-pdf" / "pages-3-5.pdf";
  // Two pages of 15 lines come before it, so its first line is 2 * 15 + 1 = 31.
  EXPECT_NE(SortieCommande("pdftotext -f 1 -l 1 '" + troisPages.string() + "' -")
                .find("Texte ligne 31\n"),
            std::string::npos);
  const std::filesystem::path pageVide = DossierCaptures() / "generation-pdf" / "page-vide.pdf";
  // pdftotext ends a page with a form feed even when it is empty, hence the characters stripped
  // before the comparison.
  EXPECT_EQ(SortieCommande("pdftotext -f 11 -l 11 '" + pageVide.string() + "' - | tr -d ' \\n\\f'"),
            "");
  std::ifstream hexa(DossierCaptures() / "generation-pdf" / "hexa.pdf", std::ios::binary);
  // The filter's name stands in clear in the file, so a search of the raw bytes is enough.
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(hexa), {}).find("/ASCIIHexDecode"),
            std::string::npos);
  // The first page of the three, as a person would see it.
  SortieCommande("pdftoppm -png -r 48 -f 1 -l 1 -singlefile '" + troisPages.string() + "' '" +
                 (DossierCaptures() / "generation-pdf" / "pages-3-5-page1").string() + "'");
  // With -singlefile pdftoppm adds only ".png" to the name given, without a page number.
  EXPECT_TRUE(
      std::filesystem::exists(DossierCaptures() / "generation-pdf" / "pages-3-5-page1.png"));
}

// The sizes agree with one another: 794 x 1123 pixels at 96 dpi become 794 * 600 / 96 = 4962.5,
// rounded to 4963, and 7018.75, rounded to 7019. The orientation is read at each call, so the
// zone's sides swap at once, without generating again. Portrait is put back before Generer, which
// expects ten portrait pages.
TEST_F(TGenerationPDFEssai, WithoutPrinterA4IsLaidOutAt600DpiOnA4Points) {
  EXPECT_FALSE(Cible->ImprimanteDisponible());
  EXPECT_EQ(Cible->Resolution(), (TSize{600, 600}));
  EXPECT_EQ(Cible->OptionsImage().RenduImage.TailleDocumentPixel(), (TSize{794, 1123}));
  EXPECT_EQ(Cible->TailleZoneImprimable(), (TSize{4963, 7019}));
  Rapport.Options().Orientation = poLandscape;
  EXPECT_EQ(Cible->TailleZoneImprimable(), (TSize{7019, 4963}));
  Rapport.Options().Orientation = poPortrait;
  Generer();
  EXPECT_NE(Commande("pdfinfo", Pdf("a4")).find("595 x 842 pts"), std::string::npos);
}

// Forbidding either changes or printing is enough to encrypt the file; with both allowed and no
// password it stays plain. In the first case a password is given but its option is off, so the
// file opens without it. In the last, "é€Ω" becomes the single-byte codes E9 and 80, and Ω, which
// has none there, becomes 3F, a question mark.
TEST_F(TGenerationPDFEssai, ProtectionFollowsTheOptions) {
  struct TCas {
    const char* Nom;
    bool Modifiable;
    bool AutoriseImprimable;
    bool ProtegeParMdp;
    const char16_t* MotDePasse;
    const char* Chiffrement;       // what qpdf --show-encryption tells
    const char* MotDePasseOctets;  // hexadecimal; null: opened without password
  };
  Generer();
  for (const TCas& cas :
       {TCas{"protege", false, true, false, u"secret", "print high resolution: allowed", nullptr},
        TCas{"non-imprimable", true, false, false, u"", "print high resolution: not allowed",
             nullptr},
        TCas{"modifiable", true, true, false, u"", "File is not encrypted", nullptr},
        TCas{"mot-de-passe", false, true, true, u"é€Ω", "modify anything: not allowed",
             "E9803F"}}) {
    TOptionsCiblePDF& options = Cible->OptionsPDF();
    options.PDFModifiable = cas.Modifiable;
    options.AutorisePDFImprimable = cas.AutoriseImprimable;
    options.PDFProtegeParMdp = cas.ProtegeParMdp;
    options.PDFMotDePasse = cas.MotDePasse;
    const std::filesystem::path chemin = Pdf(cas.Nom);
    // Given to qpdf as hexadecimal bytes, the password does not depend on the encoding of the
    // shell or the locale.
    const std::string motDePasse =
        cas.MotDePasseOctets
            ? std::string("--password-mode=hex-bytes --password=") + cas.MotDePasseOctets
            : "";
    // The second run of qpdf, for the message, happens only when the expectation fails.
    EXPECT_NE(Commande("qpdf --show-encryption", chemin, motDePasse).find(cas.Chiffrement),
              std::string::npos)
        << cas.Nom << Commande("qpdf --show-encryption", chemin, motDePasse);
    // pdfinfo is given no password, so the file that needs one yields no page count, hence -1.
    EXPECT_EQ(NombrePages(chemin), cas.MotDePasseOctets ? -1 : 10) << cas.Nom;
  }
}

// Returns the start of the encryption dictionary's owner entry and what follows it, up to 100
// characters, or an empty string for a file without one.
std::string EntreeO(const std::filesystem::path& AChemin) {
  std::ifstream fichier(AChemin, std::ios::binary);
  const std::string octets(std::istreambuf_iterator<char>(fichier), {});
  const size_t debut = octets.find("/O <");
  return debut == std::string::npos ? "" : octets.substr(debut, 100);
}

TEST_F(TGenerationPDFEssai, EachPdfHasItsOwnOwnerPassword) {
  Generer();
  const std::string premiere = EntreeO(Pdf("o1"));
  // The options left at their defaults already protect the file; without an entry the next line
  // would compare two empty strings.
  ASSERT_FALSE(premiere.empty());
  EXPECT_NE(premiere, EntreeO(Pdf("o2")));
}

// A generation target that deals with its failures itself.
class TCibleGenerationTraitante : public TCibleRapportGenerationPDF {
 public:
  using TCibleRapportGenerationPDF::TCibleRapportGenerationPDF;
  // Returning true marks the failure as dealt with: GenererPDF then returns false instead of
  // letting the exception out.
  bool TraiterErreur(const Exception& AErreur) override {
    Erreur = AErreur.Message();
    return true;
  }
  String Erreur;
};

TEST_F(TGenerationPDFEssai, FailuresAndWhatIsNotGenerated) {
  try {
    Cible->Lancer();
    ADD_FAILURE();
  } catch (const EExceptionImpression& AErreur) {
    EXPECT_EQ(AErreur.Message(), u"TCibleRapportGenerationPDF ne gère pas Lancer");
  }
  TFluxMemoire flux;
  // A null document and one without pages are both refused by a plain false, without an exception.
  EXPECT_FALSE(Cible->GenererPDF(nullptr, &flux, 0));
  const TDocument vide(TGUID{});
  EXPECT_FALSE(Cible->GenererPDF(&vide, &flux, 0));
  EXPECT_EQ(flux.Octets().size(), 0u);

  Generer();
  // No page within the limits: the exporter's failure, raised unless the target deals with it.
  Cible->Options().SetLimiteNumeroPremierePage(20);
  Cible->CreerExport(false);
  // The report stops at page 10, so a range starting at 20 is empty.
  EXPECT_THROW(Cible->GenererPDF(Cible->Documents().GetValeur(0), &flux, 0), PDFException);
  // Built on the same report but not installed in it, this target has options of its own, so the
  // limit is set again; the document still comes from the installed one.
  TCibleGenerationTraitante traitante(Rapport);
  traitante.Options().SetLimiteNumeroPremierePage(20);
  EXPECT_FALSE(traitante.GenererPDF(Cible->Documents().GetValeur(0), &flux, 0));
  EXPECT_FALSE(traitante.Erreur.empty());
  // The same stream went through all four attempts: none may write a byte before failing.
  EXPECT_EQ(flux.Octets().size(), 0u);
}

}  // namespace
