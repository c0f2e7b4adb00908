#pragma once

#include "CommunProduits/Affichage/Impression/ConvertisseurUnites.h"
#include "CommunProduits/Base/String.h"
#include "CommunProduits/Serialisation/Proprietes/Proprietes.h"

// A print font: the wished size, the smallest one fitting may shrink it to, and its name.
class TPoliceImpression {
 public:
  TPoliceImpression() = default;
  TPoliceImpression(TypePica ATailleSouhaitee, TypePica ATailleMin)
      : TailleSouhaitee(ATailleSouhaitee), TailleMin(ATailleMin) {}

  void Assign(const TPoliceImpression& ASource) { *this = ASource; }
  // Through ConvertisseurCourant, which must be set.
  int32_t TailleSouhaiteeEnPixels(int32_t ADelta = 0) const;
  int32_t TailleMinEnPixels() const;

  // Into or from the level AProps, keys "TailleSouhaitee", "TailleMin" and "Nom".
  void LireProps(const TProprietes& AProps);
  void EcrireProps(TProprietes& AProps) const;

  TypePica TailleSouhaitee = 8;
  TypePica TailleMin = 5;
  String Nom = u"Arial";
};

// A font written as the nested tree AChemin of AProps, or read from it when it is there (a value
// of another kind there raises the type mismatch).
void EcrirePoliceSousArbre(TProprietes& AProps, StringView AChemin,
                           const TPoliceImpression& APolice);
void LirePoliceSousArbre(const TProprietes& AProps, StringView AChemin, TPoliceImpression& APolice);
