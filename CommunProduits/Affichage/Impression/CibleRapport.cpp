#include "CommunProduits/Affichage/Impression/CibleRapport.h"

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapport::CreerConvertisseur() {
  return std::make_unique<TConvertisseurUnitesImp>(ghcEcran, kContexteNonDonne);
}
