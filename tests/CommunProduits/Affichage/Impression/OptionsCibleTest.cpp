/*
 * Checks the options of the PDF, image and printer targets: how they are stored in and read from a
 * property tree, how sizes are bounded and converted, and how defaults and copies behave. Most
 * tests write or fill a tree, read it into a fresh object and compare the fields. The fixture
 * leaves no test printer listed behind it, since printer options take their margins from the
 * default printer.
 */
#include "CommunProduits/Affichage/Impression/OptionsCible.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/CommunProduits/Affichage/Impression/ImpressionEssai.h"

namespace {

struct TOptionsCibleEssai : ::testing::Test {
  ~TOptionsCibleEssai() override { ListerImprimantesEssai(false, nullptr); }
};

TEST_F(TOptionsCibleEssai, AnEmptyTreeChangesNothing) {
  ListerImprimantesEssai(false, nullptr);
  EXPECT_TRUE(ArbreVideNeChangeRien<TOptionsCiblePDF>());
  EXPECT_TRUE(ArbreVideNeChangeRien<TOptionsCibleImprimante>());
}

TEST_F(TOptionsCibleEssai, PdfOptionsRoundTripWithTheirPassword) {
  TOptionsCiblePDF ecrites;
  ecrites.PDFModifiable = true;
  ecrites.PDFImprimable = false;
  ecrites.PDFProtegeParMdp = true;
  ecrites.PDFMotDePasse = u"essai";
  ecrites.InclurePolices = true;
  ecrites.OuvertureDossier = true;
  ecrites.UnDocumentParRessource = true;
  ecrites.RenduImage.FormatDocument = impA5;
  // The folder is not written to the tree, so the object read back keeps its empty default.
  ecrites.Repertoire = u"/non/stocke";
  TProprietes props;
  ecrites.EcrireProps(props);
  TOptionsCiblePDF lues;
  lues.LireProps(props);
  EXPECT_EQ((std::array{lues.PDFModifiable, lues.PDFImprimable, lues.PDFProtegeParMdp,
                        lues.InclurePolices, lues.OuvertureDossier, lues.UnDocumentParRessource}),
            (std::array{true, false, true, true, true, true}));
  EXPECT_EQ(lues.PDFMotDePasse, u"essai");
  EXPECT_EQ(lues.RenduImage.FormatDocument, impA5);
  EXPECT_EQ(lues.Repertoire, u"");
}

TEST_F(TOptionsCibleEssai, TheOlderImageLayoutIsReadInsteadOfTheTopLevel) {
  // Both layouts are present with different formats. The nested one wins on reading, and writing
  // puts its value back at the top level only, so a tree is converted once it is saved again.
  TProprietes props;
  props.Ajouter(u"FormatDocument", int32_t{impA5});
  props.Ajouter(u"ImageHTML.FormatDocument", int32_t{2});
  TOptionsCibleImage options;
  options.LireProps(props);
  EXPECT_EQ(options.RenduImage.FormatDocument, impA3);
  TProprietes ecrites;
  options.EcrireProps(ecrites);
  EXPECT_FALSE(ecrites.ProprieteExiste(u"ImageHTML"));
  EXPECT_EQ(ecrites.GetAvecException(u"FormatDocument").VInteger(), 2);
}

TEST_F(TOptionsCibleEssai, CustomSidesAreClampedToTheirBoundsOnA96DpiScreen) {
  struct TCas {
    int32_t Lue, Gardee;
  };
  // A side above 2646 pixels or below 38 is brought back to that bound, and a value in between is
  // kept as it is.
  for (const TCas& cas : {TCas{5000, 2646}, TCas{10, 38}, TCas{1000, 1000}}) {
    TProprietes props;
    props.Ajouter(u"TailleDocumentPersonnaliseX", cas.Lue);
    props.Ajouter(u"TailleDocumentPersonnaliseY", cas.Lue);
    TOptionsCibleImage options;
    options.LireProps(props);
    EXPECT_EQ(options.RenduImage.TailleDocumentPersonnaliseX(), cas.Gardee) << cas.Lue;
    EXPECT_EQ(options.RenduImage.TailleDocumentPersonnaliseY(), cas.Gardee) << cas.Lue;
  }
}

TEST_F(TOptionsCibleEssai, DocumentSizes) {
  TRenduImage rendu;
  EXPECT_EQ(rendu.TailleDocumentMM(), (TSize{2100, 2970}));
  // 210 mm at 96 dpi is 793.7 pixels, rounded to 794, and 297 mm is 1122.5, rounded to 1123.
  EXPECT_EQ(rendu.TailleDocumentPixel(), (TSize{794, 1123}));
  rendu.FormatDocument = impPersonnalise;
  // 1024 x 768 pixels at 96 dpi: 270.93 x 203.2 mm.
  EXPECT_EQ(rendu.TailleDocumentMM(), (TSize{2709, 2032}));
  EXPECT_EQ(rendu.TailleDocumentPixel(), (TSize{1024, 768}));
  // A format outside the enumeration gives an empty size in both units.
  rendu.FormatDocument = static_cast<TypeFormatDocument>(9);
  EXPECT_EQ(rendu.TailleDocumentMM(), (TSize{0, 0}));
  EXPECT_EQ(rendu.TailleDocumentPixel(), (TSize{0, 0}));
}

TEST_F(TOptionsCibleEssai, PageLimitsStayWhileOneDocumentPerResource) {
  TOptionsCible options;
  // Set before the flag, so it takes effect. Once the flag is on, both setters are ignored: the
  // first page stays at 2 and the last at its initial 0.
  options.SetLimiteNumeroPremierePage(2);
  options.UnDocumentParRessource = true;
  options.SetLimiteNumeroPremierePage(5);
  options.SetLimiteNumeroDernierePage(9);
  EXPECT_EQ(options.LimiteNumeroPremierePage(), 2);
  EXPECT_EQ(options.LimiteNumeroDernierePage(), 0);
}

TEST_F(TOptionsCibleEssai, NonPrintableMarginsComeFromTheDefaultPrinter) {
  ListerImprimantesEssai(false, nullptr);
  TOptionsCibleImprimante sans;
  EXPECT_EQ(sans.MargesNonImprimable.Vals, (std::array<double, 4>{0, 0, 0, 0}));
  EXPECT_EQ(sans.MargesNonImprimable.Unite, impCentimetre);

  // The printer must be listed before the options are built, as the constructor is what reads its
  // edges.
  ListerImprimantesEssai(true, "imprimante-essai-options");
  TOptionsCibleImprimante avec;
  const TMarges& marges = avec.MargesNonImprimable;
  EXPECT_EQ(marges.Unite, impCentimetre);
  // The right and bottom margins repeat the left and top ones.
  EXPECT_EQ(marges.Droite(), marges.Gauche());
  EXPECT_EQ(marges.Bas(), marges.Haut());
  // Whole tenths of a millimetre, rounded up.
  EXPECT_DOUBLE_EQ(marges.Gauche() * 100, std::round(marges.Gauche() * 100));
}

TEST_F(TOptionsCibleEssai, PrinterAssignAppendsPapersWithoutClearing) {
  ListerImprimantesEssai(false, nullptr);
  TOptionsCibleImprimante source, cible;
  source.FormatPapierDisponible().Add(u"A4");
  source.NbCopies = 3;
  source.FormatPapier = 9;
  source.CopiesTriees = true;
  source.LisibiliteNoirEtBlanc = true;
  source.SetLimiteNumeroPremierePage(4);
  cible.FormatPapierDisponible().Add(u"Letter");
  // Assigning twice shows that papers are added after those already there, duplicates included.
  // The black-and-white setting and the page limit are not carried over, so the target keeps its
  // own.
  cible.Assign(source);
  cible.Assign(source);
  EXPECT_EQ(cible.FormatPapierDisponible().GetCommaText(), u"Letter,A4,A4");
  EXPECT_EQ(cible.NbCopies, 3);
  EXPECT_EQ(cible.FormatPapier, 9);
  EXPECT_TRUE(cible.CopiesTriees);
  EXPECT_FALSE(cible.LisibiliteNoirEtBlanc);
  EXPECT_EQ(cible.LimiteNumeroPremierePage(), 0);
}

}  // namespace
