#pragma once

#include "CommunProduits/Affichage/Listes/GrilleListe.h"

// A capture of the grid's cells opened for one operation and freed on every exit, an exception
// included.
class TCaptureOuverte {
 public:
  TCaptureOuverte(TVeskListe& AGrille, TModeExport AMode)
      : FGrille(AGrille), FCanvas(AGrille.CreerCanvasCapture(AMode)) {}
  ~TCaptureOuverte() { FGrille.LibererCanvasCapture(); }
  TCaptureOuverte(const TCaptureOuverte&) = delete;
  TCaptureOuverte& operator=(const TCaptureOuverte&) = delete;
  TCanvasExportCSV& Canvas() { return FCanvas; }

 private:
  TVeskListe& FGrille;
  TCanvasExportCSV& FCanvas;
};
