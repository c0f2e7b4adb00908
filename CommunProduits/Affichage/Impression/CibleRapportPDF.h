#pragma once

#include <memory>

#include "CommunProduits/Affichage/Impression/CibleRapportGenerationPDF.h"

// Writes a report's pages into PDF files: one for the report, or one per document with
// UnDocumentParRessource, in the folder the user chooses (ConfirmationRepertoire) or in
// Repertoire, the user's documents folder when that is empty. A file is replaced whole once the
// new PDF is written, so a failed generation leaves the former one as it was.
//
// Thread: the main thread; the exporter lives only during Lancer.
class TCibleRapportPDF : public TCibleRapportGenerationPDF {
 public:
  KZ_CLASSE(TCibleRapportPDF, TCibleRapportGenerationPDF)

  explicit TCibleRapportPDF(TRapport& ARapport, std::unique_ptr<TOptionsCiblePDF> AOptions =
                                                    std::make_unique<TOptionsCiblePDF>());

  // The inherited exporter, writing to its file when AAvecFichier.
  void CreerExport(bool AAvecFichier) override;
  // A failure of the PDF writer is shown and written to the operations journal: dealt with.
  bool TraiterErreur(const Exception& AErreur) override;
  // False when the save dialog was cancelled (the pages are then freed) or a file could not be
  // written.
  bool Lancer() override;

  // The file of ADocument with one file per document: AChemin (without extension) followed by the
  // document's file name, without the job's name AJob when both hold it, else after "_".
  static String NomFichierDocument(StringView AChemin, StringView AJob, const TDocument& ADocument);

 protected:
  // For a descendant whose options are not PDF options: it overrides OptionsPDF.
  TCibleRapportPDF(TRapport& ARapport, std::unique_ptr<TOptionsCibleImage> AOptions);
};
