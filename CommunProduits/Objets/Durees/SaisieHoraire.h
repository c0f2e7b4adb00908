#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Durees/Duree.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"

// How a duration field reads what is typed. ValiderSaisie reads SD_EnCentieme and SD_EnSequence
// only; the others are for its callers.
enum class TypeOptionSaisieDuree : uint8_t {
  SD_EnCentieme,
  SD_TraitementHeure,
  SD_AutoriserValeurVide,
  SD_AutoriserValeurIndefinie,
  SD_EnSequence
};
KZ_DECRIRE_ENUMERATION(TypeOptionSaisieDuree, SD_EnCentieme, SD_TraitementHeure,
                       SD_AutoriserValeurVide, SD_AutoriserValeurIndefinie, SD_EnSequence)
using TypeOptionsSaisieDuree = TEnsembleDe<TypeOptionSaisieDuree>;

class TSaisieHoraire {
 public:
  TSaisieHoraire() = delete;

  enum TypeErreurSaisieHoraire { esAucune, esFormatInvalide, esDureeHorsLimite };

  // Reads a typed time or duration: hours and minutes in loose forms ("8", "930", "9h30", "9:30",
  // "-1 15"), decimal hours with SD_EnCentieme, a number of ADureeSequence with SD_EnSequence.
  // ADureeSaisie is 0, or the duration read when the result is esAucune or a bound failed
  // (ADureeMax excluded, ADureeMin included). Never raises.
  static TypeErreurSaisieHoraire ValiderSaisie(StringView AChaine,
                                               TypeOptionsSaisieDuree AOptionSaisieDuree,
                                               TypeDuree ADureeMin, TypeDuree ADureeMax,
                                               TypeDuree ADureeSequence, TypeDuree& ADureeSaisie);
};
