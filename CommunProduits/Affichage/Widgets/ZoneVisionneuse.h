#pragma once

#include "CommunProduits/Affichage/Dessin/ZoneDessin.h"

class TKzCustomHTMLViewer;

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
