#pragma once

#include "CommunProduits/Objets/Options/OptionsLibrairies.h"

// Restores the library options a test changed.
class TOptionsRestaurees {
 public:
  TOptionsRestaurees() : FSauvegarde(OptionsLibrairies()) {}
  ~TOptionsRestaurees() { OptionsLibrairies() = FSauvegarde; }
  TOptionsRestaurees(const TOptionsRestaurees&) = delete;
  TOptionsRestaurees& operator=(const TOptionsRestaurees&) = delete;

 private:
  TypeOptionsLibrairies FSauvegarde;
};
