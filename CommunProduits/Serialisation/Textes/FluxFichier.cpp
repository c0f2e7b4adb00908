#include "CommunProduits/Serialisation/Textes/FluxFichier.h"

#include "CommunProduits/Objets/Fichiers/FluxTexte.h"

TFluxFichier::TFluxFichier(StringView AChemin, TypeOuvertureFichier AOuverture,
                           TypePartageFichier APartage, uint32_t AModeCreation)
    : FFichier(OuvrirFichier(AChemin, AOuverture, APartage, AModeCreation)) {}
