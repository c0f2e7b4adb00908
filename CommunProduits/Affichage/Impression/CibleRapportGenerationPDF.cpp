/*
 * Turns the recorded pages of one document into a PDF through an exporter that is kept between
 * calls. GenererPDF creates the exporter if needed, runs the derived class's hook, sets the stream
 * and password, then lets EcrireDocument replay each page's metafile. Page sizes follow one of two
 * paths, depending on whether a printer context exists: physical millimetres with one, screen
 * pixels without. LibererExport drops the exporter, and the next generation then builds a new one
 * from the options.
 */
#include "CommunProduits/Affichage/Impression/CibleRapportGenerationPDF.h"

#include <cmath>
#include <utility>

#include "CommunProduits/Affichage/Impression/Documents.h"
#include "CommunProduits/Affichage/Impression/ExceptionsImpression.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"

namespace {

constexpr int32_t kPointsParPouce = 72;

}  // namespace

TCibleRapportGenerationPDF::TCibleRapportGenerationPDF(TRapport& ARapport,
                                                       std::unique_ptr<TOptionsCiblePDF> AOptions)
    : TCibleRapportImage(ARapport, std::move(AOptions)) {}

TCibleRapportGenerationPDF::TCibleRapportGenerationPDF(TRapport& ARapport,
                                                       std::unique_ptr<TOptionsCibleImage> AOptions)
    : TCibleRapportImage(ARapport, std::move(AOptions)) {}

void TCibleRapportGenerationPDF::CreerPage(std::unique_ptr<TMetafile>& AMetafile,
                                           std::unique_ptr<TMetafileCanvas>& ACanvas) {
  if (ContexteImprimante())
    TCibleRapportImage::CreerPage(AMetafile, ACanvas);
  else
    CreerPageMillimetres(AMetafile, ACanvas, Resolution());
}

bool TCibleRapportGenerationPDF::Lancer() {
  throw EExceptionImpression(u"TCibleRapportGenerationPDF ne gère pas Lancer");
}

void TCibleRapportGenerationPDF::CreerExport(bool) {
  FExport = std::make_unique<TPDFVesk>();
  FExport->SetAvecFichier(false);
  const TOptionsCiblePDF& options = OptionsPDF();
  FExport->SetImprimable(options.PDFImprimable && options.AutorisePDFImprimable);
  FExport->SetModifiable(options.PDFModifiable && options.AutorisePDFImprimable);
  // The icon font as a Type 3 font and the CID embedding of InclurePolices have no counterpart:
  // every font, the icon font included, is embedded as a subset.
  DefinirMotDePasseUtilisateur();
}

void TCibleRapportGenerationPDF::DefinirMotDePasseUtilisateur() {
  const TOptionsCiblePDF& options = OptionsPDF();
  if (!FExport->GetModifiable())
    FExport->SetUserPassword(options.PDFProtegeParMdp ? options.PDFMotDePasse : String());
}

TSize TCibleRapportGenerationPDF::TaillePagePoints(TPrinterOrientation AOrientation) {
  TSize points;
  if (ContexteImprimante()) {
    const TSize dixiemes = OptionsImage().RenduImage.TailleDocumentMM();
    // The sizes are taken as tenths of a millimetre, 254 to the inch: 2100 by 2970 gives 595 by
    // 841 points after integer division.
    points = {dixiemes.cx * kPointsParPouce / 254, dixiemes.cy * kPointsParPouce / 254};
  } else {
    const TSize pixels = OptionsImage().RenduImage.TailleDocumentPixel();
    const TSize ecran = TConvertisseurUnitesImp::PixelsPerInchScreen();
    // At 96 pixels per inch, 794 pixels make 595.5 points, rounded down to 595.
    points = {static_cast<int32_t>(std::floor(pixels.cx * double{kPointsParPouce} / ecran.cx)),
              static_cast<int32_t>(std::floor(pixels.cy * double{kPointsParPouce} / ecran.cy))};
  }
  if (AOrientation == poLandscape) std::swap(points.cx, points.cy);
  return points;
}

bool TCibleRapportGenerationPDF::GenererPDF(const TDocument* ADocument, TFlux* AFlux,
                                            uint8_t AOptions) {
  if (!ADocument || ADocument->GetPages().EstVide()) return false;
  // An exporter already created by the caller, through CreerExport, is used as it is.
  if (!FExport) CreerExport(false);
  if (!FExport->GetFilename().empty()) FExport->SetFilename(FExport->GetFilename() + u".pdf");
  try {
    // The hook runs inside the try, so its failures also reach TraiterErreur, and before the
    // stream is set, so a stream given by the caller is applied last.
    AvantGeneration();
    if (AFlux) FExport->DefinirFlux(AFlux);
    if (AOptions & kPdfFluxHexadecimaux) FExport->SetEncodageHexadecimal(true);
    DefinirMotDePasseUtilisateur();
    EcrireDocument(*ADocument, AOptions);
  } catch (const Exception& AErreur) {
    // Only errors derived from Exception are offered to TraiterErreur; anything else goes straight
    // to the caller.
    if (!TraiterErreur(AErreur)) throw;
    return false;
  }
  return true;
}

void TCibleRapportGenerationPDF::EcrireDocument(const TDocument& ADocument, uint8_t AOptions) {
  const TOptionsCible& options = Options();
  const int32_t resolution = Resolution().cx;
  const bool imprimante = ContexteImprimante() != nullptr;
  // Read once: the document's size asks the printer.
  const TSize portrait = TaillePagePoints(poPortrait);
  // Shared by the normal end and the failure path. The optional blank page is always in portrait
  // size, even after landscape pages.
  const auto terminer = [&] {
    if (AOptions & kPdfPageVideEnFin) FExport->StartPage(portrait, resolution);
    FExport->EndDoc();
  };
  FExport->BeginDoc();
  try {
    for (const TPage& page : ADocument.GetPages()) {
      // A last-page limit of 0 or less means no upper bound: with limits 2 and 0, page 1 is
      // skipped and every later page is kept.
      if (!options.UnDocumentParRessource &&
          (page.FNumeroPage < options.LimiteNumeroPremierePage() ||
           (options.LimiteNumeroDernierePage() > 0 &&
            page.FNumeroPage > options.LimiteNumeroDernierePage())))
        continue;
      // The report's orientation is set to the page's own before its preview is requested, and it
      // keeps the last page's value after the loop.
      Rapport().Options().Orientation = page.FOrientation;
      const TMetafile* metafile = Rapport().GetPageApercu(page.FNumeroPage);
      if (!metafile) continue;
      if (imprimante) {
        // The metafile gives its size in hundredths of a millimetre, 2540 to the inch, so a width
        // of 21000 becomes 595 points. Each page takes its size from its own metafile here, not
        // from the document.
        FExport->StartPage({MulDiv(metafile->GetMMWidth(), kPointsParPouce, 2540),
                            MulDiv(metafile->GetMMHeight(), kPointsParPouce, 2540)},
                           resolution);
        FExport->DrawMetafile(*metafile);
      } else {
        const TSize points =
            page.FOrientation == poLandscape ? TSize{portrait.cy, portrait.cx} : portrait;
        FExport->StartPage(points, resolution);
        // The whole page, whatever the metafile's own size.
        FExport->StretchDrawMetafile(*metafile, points, kPointsParPouce);
      }
      // Pages skipped by the limits or lacking a metafile don't advance the progress.
      Rapport().Progresser(1);
    }
  } catch (...) {
    // The document is ended so that the exporter lets its stream go; the first failure wins.
    try {
      terminer();
    } catch (const Exception&) {
    }
    throw;
  }
  // Outside the try, so a failure while closing normally doesn't close the document a second time.
  terminer();
}
