/*
 * Steps over the obsolete values of one block: the base class reads its part first, then the
 * database's version picks a row of a format table and each value that row lists is read and
 * dropped. The database must therefore know its version before this runs.
 */
#include "relay/utilisateurs/ParametresSaisieMotsDePasseAvantV10.h"

#include <span>

namespace {

enum class TypeValeurPSM : uint8_t { Entier, Naturel, Booleen };

// The values after the name, per version of the file below which they were written; the first
// threshold the version is below wins.
struct TFormatPSM {
  TypeVersion Seuil;
  std::vector<TypeValeurPSM> Valeurs;
};

const std::vector<TFormatPSM>& FormatsPSM() {
  using enum TypeValeurPSM;
  static const std::vector<TFormatPSM> formats{
      {{6, 0, 1}, {Entier, Naturel}},
      {{8, 0, 0}, {Entier, Naturel, Entier, Booleen}},
      {{8, 0, 1}, {Entier, Naturel, Entier, Booleen, Booleen, Naturel}},
      {{8, 0, 7}, {Entier, Naturel, Entier, Entier, Booleen, Naturel}},
      {{10}, {Entier, Naturel, Entier, Entier, Booleen, Naturel, Booleen}},
  };
  return formats;
}

}  // namespace

void TNetParametresSaisieMotsDePasseAvantV10::LireParametres(IFormatter& AFormateur) {
  TNetParametresBase::LireParametres(AFormateur);
  const TypeVersion version = FNetBase.GetVersion();
  // The rows must stay in ascending order of threshold, because the first match ends the search.
  // Version 8.0.0 is not below 8.0.0, so it takes the 8.0.1 row and consumes six values; from
  // version 10 on no row matches and nothing more is read.
  for (const TFormatPSM& format : FormatsPSM()) {
    if (TypeVersion::Comparer(version, format.Seuil) >= 0) continue;
    for (TypeValeurPSM valeur : format.Valeurs) switch (valeur) {
        case TypeValeurPSM::Entier:
          AFormateur.LireEntier32();
          break;
        case TypeValeurPSM::Naturel:
          AFormateur.LireNaturel32();
          break;
        case TypeValeurPSM::Booleen:
          AFormateur.LireBooleen();
          break;
      }
    return;
  }
}
