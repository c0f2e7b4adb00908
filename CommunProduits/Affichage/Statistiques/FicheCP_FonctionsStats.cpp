#include "CommunProduits/Affichage/Statistiques/FicheCP_FonctionsStats.h"

String TitreGenreStatistique(TypeDrawCell AGenre) {
  switch (AGenre) {
    case dwDefault:
      return u"Fonctions";
    case dwNombre:
      return u"Nombre";
    case dwDate:
      return u"Date";
    case dwTime:
      return u"Heures";
    case dwDuree:
      return u"Volume horaire";
    case dwValTexte:
      return u"Valeur";
    default:
      return {};
  }
}
