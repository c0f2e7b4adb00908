#pragma once

#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Separateur.h"

// The console's splitter, 8 pixels thick, drawn as a two-tone line that darkens under the
// pointer, and a two-pixel separator line, horizontal or vertical. Main thread.

class TKzSplitter : public TSplitter {
 public:
  KZ_CLASSE(TKzSplitter, TSplitter)
  // Resizes live while dragged.
  TKzSplitter(TCleComposant ACle, TComponent* AOwner);

  // With a split cursor: the cursor of its side and 8 pixels across.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

 protected:
  void Paint() override;
  void WndProc(TMessage& AMessage) override;
};

class TKzLineSep : public TBevel {
 public:
  KZ_CLASSE(TKzLineSep, TBevel)
  TKzLineSep(TCleComposant ACle, TComponent* AOwner);

  bool GetVertical() const { return FVertical; }
  // A left line 2 wide, else a top line 2 high.
  void SetVertical(bool AValeur);
  // Keeps its two pixels whatever the alignment asks.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

 private:
  bool FVertical = false;
};
