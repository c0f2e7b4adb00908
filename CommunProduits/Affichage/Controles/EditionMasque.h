#pragma once

#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"

// The layer's mask edit with the skinned edit's look, zone and tip: a 2-pixel focus frame, the
// background never recoloured for read-only or disabled, the zone's release leaving the focus where
// it is, the tip 20 pixels right of the edit and kept while the edit hides, Enter's mrOk running
// the exit handling, and leaving ending both phases. Main thread.
class TKzCustomMaskEdit : public TKzEditionZone<TCustomMaskEdit> {
 public:
  KZ_CLASSE(TKzCustomMaskEdit, TCustomMaskEdit)
  using TKzEditionZone::TKzEditionZone;

 protected:
  void WndProc(TMessage& AMessage) override;
  int32_t LargeurCadreFocus() const override { return 2; }
  bool FocusAuRelachement() const override { return false; }
  bool FondSelonEtat() const override { return false; }
  bool InfoCacheeAvecEdition() const override { return false; }
  TPoint PositionInfo() override;
  void EntreeValidee() override { DoExit(); }
};

class TKzEditMask : public TKzCustomMaskEdit {
 public:
  KZ_CLASSE(TKzEditMask, TKzCustomMaskEdit)
  using TKzCustomMaskEdit::TKzCustomMaskEdit;
};
