/*
 * Produces one document of a report as a PDF in memory. A generation target made for the call
 * takes its options from the report's current target, then writes into a stream handed to the
 * caller.
 */
#include "CommunProduits/Affichage/Impression/CibleRapportGenerationPDF.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"
#include "CommunProduits/Objets/Modele/Possede.h"
#include "CommunProduits/Serialisation/Flux.h"

namespace {

void CopierProtectionPdf(const TOptionsCibleAvecProtectionPDF& ASource,
                         TOptionsCibleAvecProtectionPDF& ACible) {
  // Copied field by field, because the two objects may be of different derived types and only
  // these shared options should pass.
  ACible.PDFImprimable = ASource.PDFImprimable;
  ACible.PDFModifiable = ASource.PDFModifiable;
  ACible.PDFProtegeParMdp = ASource.PDFProtegeParMdp;
  ACible.InclurePolices = ASource.InclurePolices;
  ACible.PDFMotDePasse = ASource.PDFMotDePasse;
  ACible.RenduImage.Assign(ASource.RenduImage);
}

}  // namespace

std::unique_ptr<TFluxMemoire> TRapport::GenererStreamPDFDocument(const TDocument& ADocument,
                                                                 bool APourArchivage) {
  auto flux = std::make_unique<TFluxMemoire>();
  TPossede<TCibleRapportGenerationPDF> generation = CreerPossede<TCibleRapportGenerationPDF>(*this);
  TOptionsCiblePDF& options = generation->OptionsPDF();
  // Without a current target, the generation target keeps its own defaults.
  if (TCibleRapport* courante = GetCibleCourante()) {
    generation->SetAvecCadreMaileva(courante->AvecCadreMaileva());
    const TOptionsCible& optionsCourantes = courante->Options();
    // The page limits are carried over only when the output is not split by resource.
    if (!optionsCourantes.UnDocumentParRessource) {
      options.SetLimiteNumeroPremierePage(optionsCourantes.LimiteNumeroPremierePage());
      options.SetLimiteNumeroDernierePage(optionsCourantes.LimiteNumeroDernierePage());
    }
    options.UnDocumentParRessource = optionsCourantes.UnDocumentParRessource;
    // Archiving comes before the current target's protection, so a user's password never reaches
    // the archived PDF.
    if (APourArchivage) {
      options.PDFImprimable = true;
      options.PDFModifiable = false;
      options.PDFProtegeParMdp = false;
      options.InclurePolices = false;
    } else if (GetTypeCibleCourante() == impCiblePDF) {
      if (const auto* pdf = dynamic_cast<const TOptionsCibleAvecProtectionPDF*>(&optionsCourantes))
        CopierProtectionPdf(*pdf, options);
    } else if (GetTypeCibleCourante() == impCibleMail) {
      // The mail target holds its PDF options apart from its general ones, hence the interface.
      if (IPtr<ICibleRapportMail> mail = Supports<ICibleRapportMail>(courante))
        CopierProtectionPdf(mail->GetOptionsMail(), options);
    }
  }
  generation->CreerExport(false);
  generation->GenererPDF(&ADocument, flux.get(), 0);
  return flux;
}
