#include "CommunProduits/Objets/Options/OptionsAdminServeur.h"

TypeOptionsAdminServeur& OptionsAdminServeur() {
  static TypeOptionsAdminServeur options;
  return options;
}
