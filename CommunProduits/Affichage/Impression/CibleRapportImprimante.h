#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Affichage/Impression/CibleRapport.h"
#include "CommunProduits/Affichage/Plateforme/ModeImpression.h"

class TDocument;

// Prints a report's generated pages on the application's printer. The options go into the
// printer's device mode for a generation, whose former record comes back when the report frees
// its pages; a page whose orientation is not the paper's is turned on the sheet.
//
// Thread: the main thread.
class TCibleRapportImprimante : public TCibleRapport {
 public:
  KZ_CLASSE(TCibleRapportImprimante, TCibleRapport)

  explicit TCibleRapportImprimante(TRapport& ARapport);

  // The paper's physical size in device pixels; the report's page becomes the printable area.
  void TaillePapierPixels(TSize& ATaille) override;
  void RestaurerConfiguration() override;
  // The printer's page in pixels; 0 x 0 when the printer cannot be used.
  TSize TailleZoneImprimable() override;
  std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur() override;
  // A page of the printable area, recorded with the printer as reference device.
  void CreerPage(std::unique_ptr<TMetafile>& AMetafile,
                 std::unique_ptr<TMetafileCanvas>& ACanvas) override;
  // The device mode read back into the options, the paper checked against the printer's list.
  void ReprendreConfiguration(bool& AFormatPapierChange) override;
  // Saves the device mode, then writes the options into it.
  void AppliquerConfiguration() override;
  // The printer turned, the report's paper size read from it.
  void AppliquerOrientation(TPrinterOrientation AOrientation) override;
  // Prints the pages within the range; true when a document was printed. A refused page-count
  // alert raises EExceptionImpressionInterruption; so does a job the print system cancelled,
  // after the report's pages were freed.
  bool Lancer() override;
  bool NoirEtBlanc() override { return OptionsImprimante().NoirEtBlanc; }
  bool LisibiliteNoirEtBlanc() override { return OptionsImprimante().LisibiliteNoirEtBlanc; }
  // Whether a document of a run with one document per resource is printed.
  virtual bool DocumentAImprimer(const TDocument& ADocument) {
    (void)ADocument;
    return true;
  }

  // True when the user refuses to print that many pages.
  bool ConfirmerNombrePages(int32_t ANombrePages);
  // The context's world transform turning what is drawn by AAngle degrees about the page.
  void AppliquerRotation(HDC AContexte, int32_t AAngle);
  // One job of the document's pages from APremiere to ADerniere; false for a document without
  // pages.
  bool ImprimerDocument(const TDocument& ADocument, int32_t APremiere, int32_t ADerniere);
  // The printer's papers into FormatPapierDisponible, sorted by name; unchanged when it tells
  // none.
  void RemplirFormatsPapier();
  // A paper missing from that list becomes A4, or the list's first paper without A4.
  void VerifierFormatPapier();
  // The collation of the printer's device mode, set directly.
  void DefinirCopiesTriees(bool ACopiesTriees);

  TOptionsCibleImprimante& OptionsImprimante() const {
    return static_cast<TOptionsCibleImprimante&>(Options());
  }

 private:
  bool DevModeSauvegarde() const { return FDevModeSauvegarde[kDevModeNom] != 0; }
  void OublierDevMode() {
    FDevModeSauvegarde[kDevModeNom] = FDevModeSauvegarde[kDevModeNom + 1] = 0;
  }

  // The fixed part of the device mode before a generation; an empty device name: none.
  TOctetsDevMode FDevModeSauvegarde{};
  TPrinterOrientation FOrientationSauvegarde = poPortrait;
};
