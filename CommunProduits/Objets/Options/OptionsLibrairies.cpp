#include "CommunProduits/Objets/Options/OptionsLibrairies.h"

TypeOptionsLibrairies& OptionsLibrairies() {
  static TypeOptionsLibrairies options;
  return options;
}
