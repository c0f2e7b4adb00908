#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Affichage/Impression/CibleRapportImage.h"
#include "CommunProduits/Affichage/Impression/PDFVesk.h"
#include "CommunProduits/Base/Exception.h"

class TDocument;
class TFlux;

// GenererPDF's options.
inline constexpr uint8_t kPdfFluxHexadecimaux = 1;  // streams in hexadecimal ASCII
inline constexpr uint8_t kPdfPageVideEnFin = 2;  // an empty page of the document's size at the end

// Writes the generated pages of one document into a PDF, in memory: the report's PDF of a
// document for archives and e-mail. The PDF file and postal-mail targets derive from it.
//
// Thread: the main thread; one exporter per generation, from CreerExport to LibererExport.
class TCibleRapportGenerationPDF : public TCibleRapportImage {
 public:
  KZ_CLASSE(TCibleRapportGenerationPDF, TCibleRapportImage)

  explicit TCibleRapportGenerationPDF(
      TRapport& ARapport,
      std::unique_ptr<TOptionsCiblePDF> AOptions = std::make_unique<TOptionsCiblePDF>());

  void CreerPage(std::unique_ptr<TMetafile>& AMetafile,
                 std::unique_ptr<TMetafileCanvas>& ACanvas) override;
  // EExceptionImpression: this target produces through GenererPDF.
  bool Lancer() override;

  // Before the document starts.
  virtual void AvantGeneration() {}
  // True when the error was dealt with; false raises it again.
  virtual bool TraiterErreur(const Exception& AErreur) {
    (void)AErreur;
    return false;
  }
  // A new exporter for the options; this class always writes in memory, whatever AAvecFichier.
  virtual void CreerExport(bool AAvecFichier);
  // A descendant whose options are of another kind answers its own.
  virtual TOptionsCiblePDF& OptionsPDF() const { return static_cast<TOptionsCiblePDF&>(Options()); }

  // The pages of ADocument within the page limits (all of them with one document per resource)
  // into the exporter, or into AFlux when given; AOptions of kPdfFluxHexadecimaux and
  // kPdfPageVideEnFin. False, doing nothing, for a document without pages; false too when
  // TraiterErreur dealt with a failure.
  bool GenererPDF(const TDocument* ADocument, TFlux* AFlux, uint8_t AOptions);
  void LibererExport() { FExport.reset(); }
  TPDFVesk* GetExport() const { return FExport.get(); }

 protected:
  // For a descendant whose options are not PDF options: it overrides OptionsPDF.
  TCibleRapportGenerationPDF(TRapport& ARapport, std::unique_ptr<TOptionsCibleImage> AOptions);

 private:
  // The user password of a protected PDF, given again for each document: writing one clears it.
  void DefinirMotDePasseUtilisateur();
  // The page's size in points: from the document's size in screen pixels, or in millimetres with
  // a printer.
  TSize TaillePagePoints(TPrinterOrientation AOrientation);
  void EcrireDocument(const TDocument& ADocument, uint8_t AOptions);

  std::unique_ptr<TPDFVesk> FExport;
};
