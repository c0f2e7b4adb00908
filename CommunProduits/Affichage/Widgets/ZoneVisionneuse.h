#pragma once

#include "CommunProduits/Affichage/Dessin/ZoneDessin.h"

class TKzCustomHTMLViewer;

// The viewer's window timers, shared by its files.
enum : UINT_PTR {
  kTimerRedimensionnement = 1,
  kTimerEditeur = 2,
  kTimerZoom = 3,
  kTimerAjout = 4,
  kTimerSurvol = 5,
  kTimerDefilement = 6
};

// The HTML viewer's paint surface: the document's picture, the viewer's overlays over it after
// each painting, and its pointer and clicks handed to the viewer. Main thread.
class TZoneVisionneuse final : public TKzDrawingZone {
 public:
  KZ_CLASSE(TZoneVisionneuse, TKzDrawingZone)
  TZoneVisionneuse(TCleComposant ACle, TComponent* AOwner, TKzCustomHTMLViewer& AVisionneuse);

  void Click() override;

 protected:
  void Paint() override;
  void WndProc(TMessage& AMessage) override;

 private:
  TKzCustomHTMLViewer& FVisionneuse;
};
