#include "CommunProduits/Serialisation/Textes/FluxFichier.h"

#include "CommunProduits/Objets/Fichiers/FluxTexte.h"

TFluxFichier::TFluxFichier(StringView AChemin, TypeOuvertureFichier AOuverture,
                           TypePartageFichier APartage)
    : FFichier(OuvrirFichier(AChemin, AOuverture, APartage)) {}
