#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"

TypeOptionsCommunProduits& OptionsCommunProduits() {
  static TypeOptionsCommunProduits options;
  return options;
}
