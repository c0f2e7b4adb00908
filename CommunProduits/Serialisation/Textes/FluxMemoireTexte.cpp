#include "CommunProduits/Serialisation/Textes/FluxMemoireTexte.h"

#include "CommunProduits/Objets/Fichiers/FluxTexte.h"

int32_t TFluxMemoireTexte::LireContenu(String& AContenu,
                                       const TEncodageTexte& AEncodageParDefaut) const {
  return LireContenuTexte(Octets(), AContenu, AEncodageParDefaut);
}
