#pragma once

#include "CommunProduits/Base/String.h"

class TGraphic;

// Names the picture a cell shows alone, so that a list turned into text says what the cell
// shows. The application registers one; none until then. Main thread.
class IFournisseurHintImage {
 public:
  virtual ~IFournisseurHintImage() = default;
  // Empty when the picture has no name.
  virtual String HintImage(TGraphic* AImage) = 0;
};

// Not owned: it must outlive its registration.
IFournisseurHintImage* FournisseurHintImage();
void EnregistrerFournisseurHintImage(IFournisseurHintImage* AFournisseur);
