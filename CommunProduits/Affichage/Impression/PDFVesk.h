#pragma once

#include "CommunProduits/Affichage/Plateforme/ExportPdf.h"

class TFlux;

// The reports' PDF exporter: the maker's document information, and, unless the PDF may be
// changed, its protection (printing as allowed, nothing else but accessibility, an owner password
// made for the document and kept nowhere). The file name is made a valid file name at the start.
// The passwords are forgotten once the document is written.
//
// Thread: the main thread.
class TPDFVesk : public TPdfExport {
 public:
  TPDFVesk();

  // Into AFlux (not owned; must outlive EndDoc) rather than a file.
  void DefinirFlux(TFlux* AFlux) { SetFlux(AFlux); }
  // Without a file the PDF goes to the stream, or stays in memory; the file name is cleared.
  void SetAvecFichier(bool AAvecFichier);
  bool GetAvecFichier() const { return FAvecFichier; }
  void SetModifiable(bool AModifiable) { FModifiable = AModifiable; }
  bool GetModifiable() const { return FModifiable; }
  bool GetImprimable() const { return FImprimable; }
  void SetImprimable(bool AImprimable);

  void BeginDoc() override;
  // Also when writing fails, the passwords are cleared.
  void EndDoc();

 private:
  bool FAvecFichier = true;
  bool FImprimable = true;
  bool FModifiable = false;
};
