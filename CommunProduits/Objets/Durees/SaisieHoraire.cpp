#include "CommunProduits/Objets/Durees/SaisieHoraire.h"

#include "CommunProduits/Base/Flottants.h"
#include "CommunProduits/Base/ParametresRegionaux.h"
#include "CommunProduits/Objets/Nombres/Mathematique.h"

namespace {

// Beyond it hours × 60 would no longer fit the platform's integers.
constexpr int64_t kNombreMaximal = 35204649;

bool EstBlanc(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }
bool EstChiffre(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reads a run of digits from AIndex; false as soon as the number exceeds kNombreMaximal.
bool LireNombre(StringView ATexte, size_t& AIndex, int64_t& ANombre) {
  ANombre = 0;
  for (; AIndex < ATexte.size() && EstChiffre(ATexte[AIndex]); ++AIndex) {
    ANombre = ANombre * 10 + (ATexte[AIndex] - u'0');
    if (ANombre > kNombreMaximal) return false;
  }
  return true;
}

void SauterNonChiffres(StringView ATexte, size_t& AIndex) {
  while (AIndex < ATexte.size() && !EstChiffre(ATexte[AIndex])) ++AIndex;
}

}  // namespace

TSaisieHoraire::TypeErreurSaisieHoraire TSaisieHoraire::ValiderSaisie(
    StringView AChaine, TypeOptionsSaisieDuree AOptionSaisieDuree, TypeDuree ADureeMin,
    TypeDuree ADureeMax, TypeDuree ADureeSequence, TypeDuree& ADureeSaisie) {
  using enum TypeOptionSaisieDuree;
  ADureeSaisie = 0;
  size_t i = 0;
  while (i < AChaine.size() && EstBlanc(AChaine[i])) ++i;
  if (i == AChaine.size() || !(AChaine[i] == u'+' || AChaine[i] == u'-' || EstChiffre(AChaine[i])))
    return esFormatInvalide;
  const char16_t premier = AChaine[i];
  if (premier == u'+' || premier == u'-') {
    ++i;
    while (i < AChaine.size() && EstBlanc(AChaine[i])) ++i;
    if (i == AChaine.size()) return esFormatInvalide;
  }
  const size_t debutNombre = i;
  int64_t nombre;
  if (!LireNombre(AChaine, i, nombre)) return esDureeHorsLimite;
  TypeDuree duree;
  if (AOptionSaisieDuree.Contient(SD_EnSequence) || AOptionSaisieDuree.Contient(SD_EnCentieme)) {
    const char16_t locale = ParametresRegionaux().SeparateurDecimal;
    char16_t separateur = locale;
    if (i < AChaine.size() && (AChaine[i] == u',' || AChaine[i] == u'.' || AChaine[i] == locale))
      separateur = AChaine[i];
    double valeur;
    if (!TryTexteEnFlottant(AChaine.substr(debutNombre), separateur, valeur))
      return esFormatInvalide;
    duree = AOptionSaisieDuree.Contient(SD_EnCentieme) ? valeur / 24 : valeur * ADureeSequence;
  } else {
    int64_t heures, minutes = 0;
    SauterNonChiffres(AChaine, i);
    if (i == AChaine.size()) {
      const bool heuresSeules = AChaine[debutNombre] != u'0' &&
                                (nombre < 100 || nombre < TMethodesMathematique::DoubleEnEntier(
                                                              ADureeMax * 24, rmNearest));
      heures = heuresSeules ? nombre : nombre / 100;
      minutes = heuresSeules ? 0 : nombre % 100;
    } else {
      heures = nombre;
      if (!LireNombre(AChaine, i, minutes)) return esDureeHorsLimite;
      SauterNonChiffres(AChaine, i);
      if (i != AChaine.size()) return esFormatInvalide;
    }
    if (minutes >= 60) return esFormatInvalide;
    duree = static_cast<double>(heures * 60 + minutes) / kMinutesParJour;
  }
  if (premier == u'-') duree = -duree;
  ADureeSaisie = duree;
  return duree >= ADureeMax || duree < ADureeMin ? esDureeHorsLimite : esAucune;
}
