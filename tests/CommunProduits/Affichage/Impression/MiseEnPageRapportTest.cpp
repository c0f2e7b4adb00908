/*
 * Checks page layout through whole reports previewed on a test target. The parameterised cases
 * compare the area given to a printable, read from its text trace, with pixel values worked out by
 * hand. The drawing tests replay preview pages into reduced bitmaps with ImageZone and compare
 * them with each other, with a blank image or with a header drawn separately. Page numbering is
 * also checked without a report, on a list of documents and a set of reserved rectangles. Preview
 * pages are read before LibererApercu.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Impression/Documents.h"
#include "CommunProduits/Affichage/Impression/MiseEnPage.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"
#include "CommunProduits/Affichage/Impression/ReservationRectsNumeroPage.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/PixelsDifferents.h"
#include "tests/Support/FuseauHoraire.h"
#include "tests/Support/Impression/CibleEssai.h"
#include "tests/Support/Impression/ImprimablesEssai.h"

namespace {

// 600 dpi on the test target's 4800 x 6000 sheet: 1 cm is 236 pixels, 1.3 cm 307, 0.3 cm 71,
// 8 points 67, 6 points 50, 5 points 42.
struct TCasMiseEnPage {
  const char* Nom;
  std::function<void(TRapport&, TCibleEssai&)> Preparer;
  // The first block of a printable asking for more than a page: the page area itself.
  std::string Zone;
  // The footer's height, beside the notice's when it shows.
  int32_t HauteurPied;
};

// Each case runs on a fresh report and target, so what Preparer changes does not reach the next
// case.
class TMiseEnPageRapport : public ::testing::TestWithParam<TCasMiseEnPage> {};

TMarges UnCentimetre() { return TMarges(1, 1, 1, 1); }

// Areas read "p<page> <x>,<y> <width>x<height>". A height written "-" is what the footer leaves of
// the 6000 pixels; it is filled in by the test because the notice's height depends on the font.
const TCasMiseEnPage kCasMiseEnPage[] = {
    {"SansMargeNiEntete", [](TRapport&, TCibleEssai&) {}, "p1 0,0 4800x6000", 0},
    {"MargesEtEntete",
     [](TRapport& ARapport, TCibleEssai&) {
       // The header's 67 pixels come under the top margin: 236 + 67 = 303, which leaves 6000 - 303
       // - 236 = 5461 in height.
       ARapport.Options().MargesPage = UnCentimetre();
       ARapport.Options().AvecDate = true;
     },
     "p1 236,303 4328x5461", 0},
    {"PiedDeTroisLignesMargeEtNotice",
     [](TRapport& ARapport, TCibleEssai&) {
       TOptionsRapport& options = ARapport.Options();
       // Each of the three lines takes the 6-point size, 50 pixels, and the margin adds 71, hence
       // 221 without the notice.
       options.PolicePied = TPoliceImpression(6, 5);
       options.AvecPied = true;
       options.Pied.Add(u"un");
       options.Pied.Add(u"deux");
       options.Pied.Add(u"trois");
       options.MargePiedPage = TMargeVerticale(0.3);
       options.AvecCopyright = true;
     },
     "p1 0,0 4800x-", 3 * 50 + 71},
    // No header: the area starts right under the top margin.
    {"MargesSansEntete",
     [](TRapport& ARapport, TCibleEssai&) { ARapport.Options().MargesPage = UnCentimetre(); },
     "p1 236,236 4328x5528", 0},
    {"CadreMaileva",
     [](TRapport& ARapport, TCibleEssai& ACible) {
       // These margins are narrower than the frame's 307 pixels, so the frame decides on each
       // side: 4800 - 2 * 307 = 4186.
       ARapport.Options().MargesPage = UnCentimetre();
       ACible.SetAvecCadreMaileva(true);
     },
     "p1 307,307 4186x5386", 0},
    {"BordsNonImprimables",
     [](TRapport& ARapport, TCibleEssai& ACible) {
       // The left margin of 472 pixels starts 372 from the printable corner, as the device already
       // keeps 100. The width still loses both full margins: 4800 - 472 - 236 = 4092.
       ARapport.Options().MargesPage = TMarges(2, 1, 1, 1);
       TMarges& bords = ACible.Options().MargesNonImprimable;
       bords.Unite = impPixel;
       bords.Vals = {100, 100, 100, 100};
     },
     "p1 372,136 4092x5528", 0},
    {"QuatreCopies",
     [](TRapport& ARapport, TCibleEssai&) {
       // Each copy gets half the sheet and half the margins: 2400 - 2 * 118 = 2164 wide, 3000 - 2
       // * 118 = 2764 high.
       ARapport.Options().MargesPage = UnCentimetre();
       ARapport.Options().NbRepetitionsPourMassicotage = 4;
     },
     "p1 118,118 2164x2764", 0},
    {"Paysage",
     [](TRapport& ARapport, TCibleEssai&) {
       ARapport.Options().MargesPage = UnCentimetre();
       ARapport.Options().Orientation = poLandscape;
     },
     "p1 236,236 5528x4328", 0},
    {"CinqCopiesPaysage",
     [](TRapport& ARapport, TCibleEssai&) {
       // Five copies in landscape make three columns and two rows. The side margins become 236 / 3
       // = 78, so the width is 6000 / 3 - 2 * 78 = 1844; the height is 4800 / 2 - 2 * 118 = 2164.
       ARapport.Options().MargesPage = UnCentimetre();
       ARapport.Options().Orientation = poLandscape;
       ARapport.Options().NbRepetitionsPourMassicotage = 5;
     },
     "p1 78,118 1844x2164", 0},
};

// The notice's height in the footer's smallest font, measured as the report does.
int32_t HauteurNotice(const TOptionsRapport& AOptions) {
  // The page's size does not matter here: it only carries a canvas at 600 dpi to measure the text
  // with.
  TMetafile page;
  page.SetSize(100, 100);
  TMetafileCanvas canvas(page, {600, 600});
  canvas.GetFont()->SetHeight(-AOptions.PolicePied.TailleMinEnPixels());
  return canvas.TextHeight(TexteNoticeEditeur());
}

TEST_P(TMiseEnPageRapport, PageAreaAndFooterAt600Dpi) {
  const TCasMiseEnPage& cas = GetParam();
  TRapport rapport;
  // Starts from the bare page options, so that only what the case adds takes room.
  OptionsPageNue(rapport.Options());
  TCibleEssai& cible = InstallerCibleEssai(rapport);
  cas.Preparer(rapport, cible);
  std::vector<std::string> blocs;
  // A single row taller than any sheet makes the printable ask for more than a page, so its one
  // traced block shows the whole area available.
  CreerImprimableEssai(rapport, {.NombreLignes = 1, .HauteurLigne = 100000, .Trace = &blocs});
  rapport.LancerApercu();
  // The notice's font size is converted from points to pixels, which needs a current converter. It
  // is withdrawn right after the measure because it is local to this test.
  TConvertisseurUnitesImp convertisseur(ghcManuel);
  DefinirConvertisseurCourant(&convertisseur);
  const int32_t notice = rapport.Options().AvecCopyright ? HauteurNotice(rapport.Options()) : 0;
  DefinirConvertisseurCourant(nullptr);
  // Read while the preview still stands, as is the trace's page.
  const int32_t pied = rapport.GetHauteurReelPiedPage();
  rapport.LibererApercu();

  ASSERT_EQ(blocs.size(), 1u);
  std::string zone = cas.Zone;
  if (zone.back() == '-') zone.replace(zone.size() - 1, 1, std::to_string(6000 - pied));
  // The last word of the trace is not part of the area and is cut off at the last space.
  EXPECT_EQ(blocs[0].substr(0, blocs[0].rfind(' ')), zone);
  EXPECT_EQ(pied, cas.HauteurPied + notice);
}

INSTANTIATE_TEST_SUITE_P(MiseEnPage, TMiseEnPageRapport, ::testing::ValuesIn(kCasMiseEnPage),
                         [](const auto& AInfo) { return std::string(AInfo.param.Nom); });

// Pages 1 to 3 under one name, 4 to 8 under another, page 9 alone.
void ClasserPages(TListeDocuments& ADocuments) {
  const char16_t* noms[] = {u"A", u"A", u"A", u"B", u"B", u"B", u"B", u"B", u"C"};
  for (int32_t page = 1; page <= 9; ++page)
    ADocuments.AjouterPage(noms[page - 1], page, poPortrait, false, {}, TGUID{});
}

TEST(MiseEnPageDocuments, HeaderCountsInTheCurrentDocumentOnlyWithOneDocumentPerRecipient) {
  TListeDocuments documents;
  const char16_t* noms[] = {u"A", u"A", u"B", u"B", u"B"};
  for (int32_t page = 1; page <= 5; ++page) {
    documents.AjouterPage(noms[page - 1], page, poPortrait, false, {}, TGUID{});
    // Asked after each addition, because the number is that of the page added last. Without one
    // document per recipient it runs on across the names.
    EXPECT_EQ(NumeroPageEntete(documents, false), page);
  }
  // The third page of the second document.
  EXPECT_EQ(NumeroPageEntete(documents, true), 3);
}

TEST(MiseEnPageDocuments, PageNumbersCountWithinTheirDocument) {
  TListeDocuments documents;
  ClasserPages(documents);
  TReservationRectsNumeroPage reservations;
  // The left edge repeats the page number, so a rectangle attached to the wrong page would show in
  // the comparisons.
  for (int32_t page = 1; page <= 9; ++page) reservations.AjouterPage(page, {page, 0, 100, 20});
  reservations.AjouterPage(5, {0, 0, 50, 50});  // a second reservation has no effect
  std::vector<TNumeroPageAEcrire> numeros = NumerosPagesAEcrire(documents, reservations);
  // Page 9 is alone in its document and gets no number, so nine reserved pages give eight texts.
  // Page 5 is the second of pages 4 to 8, hence "Page 2/5".
  ASSERT_EQ(numeros.size(), 8u);
  EXPECT_EQ(numeros[0], (TNumeroPageAEcrire{1, {1, 0, 100, 20}, u"Page 1/3"}));
  EXPECT_EQ(numeros[4], (TNumeroPageAEcrire{5, {5, 0, 100, 20}, u"Page 2/5"}));
  EXPECT_EQ(numeros[7].Texte, u"Page 5/5");

  // Single-page documents are now numbered too, and with neither label nor total the text is the
  // bare number.
  reservations.AvecPageDeDocumentUnique = true;
  reservations.LibellePage = false;
  reservations.AvecPageTotale = false;
  numeros = NumerosPagesAEcrire(documents, reservations);
  ASSERT_EQ(numeros.size(), 9u);
  EXPECT_EQ(numeros[8], (TNumeroPageAEcrire{9, {9, 0, 100, 20}, u"1"}));

  // The total comes from the document, not from the reservations: page 2 reads "2/3" although it
  // is the only page with a usable rectangle.
  TReservationRectsNumeroPage unePage;
  unePage.AjouterPage(2, {0, 0, 10, 10});
  unePage.AjouterPage(3, {});  // an empty rectangle writes nothing
  numeros = NumerosPagesAEcrire(documents, unePage);
  ASSERT_EQ(numeros.size(), 1u);
  EXPECT_EQ(numeros[0].Texte, u"Page 2/3");
}

// The zone of a page replayed at 1/AReduction of its size, on white.
void ImageZone(const TMetafile& APage, const TRect& AZone, int32_t AReduction, TBitmap& AImage) {
  AImage.SetSize((AZone.Right - AZone.Left) / AReduction, (AZone.Bottom - AZone.Top) / AReduction);
  AImage.GetCanvas()->GetBrush()->SetColor(clWhite);
  AImage.GetCanvas()->FillRect({0, 0, AImage.GetWidth(), AImage.GetHeight()});
  // The whole page is drawn, shifted so that the zone's corner lands on the bitmap's origin, and
  // the bitmap's bounds cut off the rest. For the zone {3200, 0, 4800, 300} at 1/4, the image is
  // 400 x 75 and a 4800-wide page is drawn from x = -800 to 400.
  const TPoint coin{-AZone.Left / AReduction, -AZone.Top / AReduction};
  APage.StretchDraw(*AImage.GetCanvas(), {coin.X, coin.Y, coin.X + APage.GetWidth() / AReduction,
                                          coin.Y + APage.GetHeight() / AReduction});
}

TEST(MiseEnPageCopies, FourCopiesDrawEachPageFourTimesOnATwoByTwoSheet) {
  TRapport rapport;
  OptionsPageNue(rapport.Options());
  rapport.Options().NbRepetitionsPourMassicotage = 4;
  rapport.Options().AvecCopyright = true;
  rapport.Options().PolicePied = TPoliceImpression(10, 10);
  InstallerCibleEssai(rapport);
  // Six rows of 400 pixels take 2400, which fits in the 3000-pixel half sheet of one copy along
  // with the footer, so a single sheet is enough.
  CreerImprimableEssai(rapport, {.NombreLignes = 6, .HauteurLigne = 400});
  rapport.LancerApercu();
  ASSERT_EQ(rapport.GetNumeroDernierePage(), 1);
  const TMetafile& page = *rapport.GetPageApercu(1);
  TBitmap image;
  ImageZone(page, {0, 0, page.GetWidth(), page.GetHeight()}, 10, image);
  rapport.LibererApercu();
  image.SaveToFile(String((DossierCaptures() / "mise-en-page-quatre-copies.png").u16string()));

  // Each quarter of the sheet holds the same drawing, which is not blank.
  const int32_t l = image.GetWidth() / 2, h = image.GetHeight() / 2;
  // Counting inked pixels as well as differences matters: four blank quarters would also be
  // identical.
  int32_t encres = 0, differences = 0;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < l; ++x) {
      const TColor pixel = image.GetCanvas()->GetPixel(x, y);
      encres += pixel != clWhite;
      // Compares each pixel of the top left quarter with its counterparts at the top right, bottom
      // left and bottom right.
      for (const auto& [dx, dy] : {std::pair{l, 0}, std::pair{0, h}, std::pair{l, h}})
        differences += image.GetCanvas()->GetPixel(x + dx, y + dy) != pixel;
    }
  EXPECT_GT(encres, 100);
  EXPECT_EQ(differences, 0);
}

// A device that tells no printable area: the sheet's copies have none.
class TCibleSansZone : public TCibleEssai {
 public:
  using TCibleEssai::TCibleEssai;
  // The paper size is still given, both to the caller and to the report, so the printable area is
  // the only thing lacking.
  void TaillePapierPixels(TSize& ATaille) override {
    ATaille = kPapierPortrait;
    Rapport().SetTaillePage(ATaille);
  }
  TSize TailleZoneImprimable() override { return {0, 0}; }
};

TEST(MiseEnPageCopies, CopiesWithoutAreaEndTheSheetBlank) {
  TRapport rapport;
  OptionsPageNue(rapport.Options());
  rapport.Options().NbRepetitionsPourMassicotage = 4;
  InstallerCibleEssai<TCibleSansZone>(rapport);
  CreerImprimableEssai(rapport, {.NombreLignes = 2, .HauteurLigne = 400});
  rapport.LancerApercu();
  // The preview has to come to an end with one sheet, even though no row can find room on it.
  ASSERT_EQ(rapport.GetNumeroDernierePage(), 1);
  const TMetafile& page = *rapport.GetPageApercu(1);
  TBitmap image, blanc;
  ImageZone(page, {0, 0, page.GetWidth(), page.GetHeight()}, 10, image);
  rapport.LibererApercu();
  blanc.SetSize(image.GetWidth(), image.GetHeight());
  blanc.GetCanvas()->GetBrush()->SetColor(clWhite);
  blanc.GetCanvas()->FillRect({0, 0, blanc.GetWidth(), blanc.GetHeight()});
  EXPECT_EQ(PixelsDifferents(image, blanc, 0, 0), 0);
}

// Two sources of three pages each: the sixth page's header, compared with headers drawn alone.
TEST(MiseEnPageEntete, SixthPageHeaderCountsInItsDocumentWithOneDocumentPerRecipient) {
  // The clock is fixed, so the time cannot make a header drawn in the preview differ from one
  // drawn later for comparison.
  THorlogeManuelle heure{0, Iso8601EnUTCMs(u"2026-12-16T20:00:00.000Z")};
  TSubstitutionHorloge substitution{heure};
  for (const bool parDestinataire : {true, false}) {
    TRapport rapport;
    OptionsPageNue(rapport.Options());
    rapport.Options().AvecPage = true;
    TCibleEssai& cible = InstallerCibleEssai(rapport);
    cible.Options().UnDocumentParRessource = parDestinataire;
    // Each oversized row fills a page, so each source gives three pages and the second source's
    // last page is the sixth.
    CreerImprimableEssai(rapport, {.NombreLignes = 3, .HauteurLigne = 100000});
    rapport.AjouterSourceImprimable(CreerSourceEssai(u"Alice"));
    rapport.AjouterSourceImprimable(CreerSourceEssai(u"Bruno"));
    rapport.LancerApercu();
    ASSERT_EQ(rapport.GetNumeroDernierePage(), 6);
    const TCadrePage cadre{rapport.GetOriginePage(), rapport.GetTaillePage()};
    // The header lies between the top of the sheet and the page area's origin, so the strip ends
    // there.
    const TRect bande{0, 0, 4800, cadre.Origine.Y};
    TBitmap page;
    ImageZone(*rapport.GetPageApercu(6), bande, 4, page);
    // The header band, as the report's converter draws it.
    auto entete = [&](int32_t ANumero, TBitmap& AImage) {
      std::unique_ptr<TMetafile> modele;
      std::unique_ptr<TMetafileCanvas> canvas;
      cible.CreerPage(modele, canvas);
      DessinerEntetePage(*canvas, rapport.Options(), cadre, ANumero);
      // Freeing the canvas ends the recording; the metafile must be complete before it is
      // replayed.
      canvas.reset();
      ImageZone(*modele, bande, 4, AImage);
    };
    TBitmap trois, six;
    entete(3, trois);
    entete(6, six);
    // The preview stays alive until both reference headers are drawn, since they rely on the
    // report's converter.
    rapport.LibererApercu();
    // The two references must differ, otherwise matching one of them would not tell which number
    // was printed.
    ASSERT_GT(PixelsDifferents(trois, six, 0, 0), 0);
    EXPECT_EQ(PixelsDifferents(page, parDestinataire ? trois : six, 0, 0), 0) << parDestinataire;
  }
}

// Reserves the top right corner of each page for its number.
class TImprimableNumerote : public TImprimableTexteEssai {
 public:
  static constexpr TRect kRectNumero{3200, 0, 4800, 300};
  using TImprimableTexteEssai::TImprimableTexteEssai;
  // The rows must not cover the number, so the area left to them starts 300 pixels lower and loses
  // the same height. The rectangle is registered for the page being printed, which is the last one
  // at that moment.
  void ImprimerEntete(TBlocImpression& ABloc, TPoint& AOrigine, TSize& ATaille) override {
    (void)ABloc;
    Rapport().ReservationRectsNumeroPage().AjouterPage(Rapport().GetNumeroDernierePage(),
                                                       kRectNumero);
    AOrigine.Y += kRectNumero.Bottom;
    ATaille.cy -= kRectNumero.Bottom;
  }
};

// The rectangle reserved for the number on each page of a preview: two sources of ALignes pages.
std::vector<TBitmap> NumerosApercu(int32_t ALignes) {
  TRapport rapport;
  OptionsPageNue(rapport.Options());
  TCibleEssai& cible = InstallerCibleEssai(rapport);
  cible.Options().UnDocumentParRessource = true;
  Creer<TImprimableNumerote>(
      rapport, TParametresImprimableEssai{.NombreLignes = ALignes, .HauteurLigne = 100000});
  rapport.AjouterSourceImprimable(CreerSourceEssai(u"Alice"));
  rapport.AjouterSourceImprimable(CreerSourceEssai(u"Bruno"));
  rapport.LancerApercu();
  // Page n goes to index n - 1. The bitmaps hold their own pixels, so they can be returned after
  // the preview is released.
  std::vector<TBitmap> numeros(rapport.GetNumeroDernierePage());
  for (int32_t page = 1; page <= rapport.GetNumeroDernierePage(); ++page)
    ImageZone(*rapport.GetPageApercu(page), TImprimableNumerote::kRectNumero, 4, numeros[page - 1]);
  rapport.LibererApercu();
  return numeros;
}

TEST(MiseEnPageNumeros, PagesAreNumberedWithinTheirDocumentOnceAllExist) {
  // Indexes 0 to 2 are Alice's pages and 3 to 5 Bruno's, so indexes 1 and 4 are both the second
  // page of their document.
  std::vector<TBitmap> numeros = NumerosApercu(3);
  ASSERT_EQ(numeros.size(), 6u);
  // "Page 2/3" of each document alike, "Page 3/3" otherwise.
  EXPECT_EQ(PixelsDifferents(numeros[1], numeros[4], 0, 0), 0);
  EXPECT_GT(PixelsDifferents(numeros[1], numeros[2], 0, 0), 0);

  // One-page documents are not numbered: the rectangles stay as blank as a white page.
  std::vector<TBitmap> seules = NumerosApercu(1);
  ASSERT_EQ(seules.size(), 2u);
  TBitmap blanc;
  blanc.SetSize(seules[0].GetWidth(), seules[0].GetHeight());
  blanc.GetCanvas()->GetBrush()->SetColor(clWhite);
  blanc.GetCanvas()->FillRect({0, 0, blanc.GetWidth(), blanc.GetHeight()});
  EXPECT_EQ(PixelsDifferents(seules[0], blanc, 0, 0), 0);
  // Shows that a numbered rectangle does carry ink, without which the blank comparison above would
  // prove little.
  EXPECT_GT(PixelsDifferents(numeros[0], blanc, 0, 0), 0);
}

}  // namespace
