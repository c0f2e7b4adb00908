#pragma once

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

// A record of the original platform's layout, passed by the remote-call benchmarks.
struct TypeFiche {
  String Nom;
  String Prenom;
  int32_t Age = 0;
  int32_t Taille = 0;
  int32_t Poids = 0;
};
KZ_ENREGISTREMENT_INVOCABLE(TypeFiche, 32, (Nom, 0), (Prenom, 8), (Age, 16), (Taille, 20),
                            (Poids, 24))
