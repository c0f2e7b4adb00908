/*
 * Converts a print font's sizes to pixels through the shared current converter, and stores the
 * font as three keys, either directly in a level or in a nested tree.
 */
#include "CommunProduits/Affichage/Impression/PoliceImpression.h"

#include "CommunProduits/Affichage/Impression/LectureProprietes.h"

int32_t TPoliceImpression::TailleSouhaiteeEnPixels(int32_t ADelta) const {
  // ADelta is added before the conversion: size 8 with -2 converts 6 picas.
  return ConvertisseurCourant()->PicasEnPixelsY(TailleSouhaitee + ADelta);
}

int32_t TPoliceImpression::TailleMinEnPixels() const {
  return ConvertisseurCourant()->PicasEnPixelsY(TailleMin);
}

void TPoliceImpression::LireProps(const TProprietes& AProps) {
  LirePropriete(AProps, u"TailleSouhaitee", TailleSouhaitee);
  LirePropriete(AProps, u"TailleMin", TailleMin);
  LirePropriete(AProps, u"Nom", Nom);
}

void TPoliceImpression::EcrireProps(TProprietes& AProps) const {
  AProps.Ajouter(u"TailleSouhaitee", TailleSouhaitee);
  AProps.Ajouter(u"TailleMin", TailleMin);
  AProps.Ajouter(u"Nom", Nom);
}

void EcrirePoliceSousArbre(TProprietes& AProps, StringView AChemin,
                           const TPoliceImpression& APolice) {
  // A tree of its own keeps these keys from mixing with the parent's.
  TProprietes sousArbre;
  APolice.EcrireProps(sousArbre);
  AProps.Ajouter(AChemin, std::move(sousArbre));
}

void LirePoliceSousArbre(const TProprietes& AProps, StringView AChemin,
                         TPoliceImpression& APolice) {
  // Without the subtree, APolice keeps its present values.
  if (const TProprietes* sousArbre = SousArbre(AProps, AChemin)) APolice.LireProps(*sousArbre);
}
