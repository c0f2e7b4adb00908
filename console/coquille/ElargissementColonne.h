#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Base/String.h"

class TVeskListe;

// The columns a widening reaches by name: the position of a column the list shows (-1 when it
// does not show it) and its width.
class IColonnesElargissables {
 public:
  virtual int32_t IndiceColonneAffichee(StringView ANom) = 0;
  virtual int32_t GetLargeur(int32_t AIndice) = 0;
  virtual void SetLargeur(int32_t AIndice, int32_t ALargeur) = 0;

 protected:
  ~IColonnesElargissables() = default;
};

struct TypeElargissementColonne {
  String Nom;
  int32_t Coeff = 0;    // never 0
  int32_t Maximum = 0;  // cap on the extra width in pixels; 0: none
  double Priorite = 0;  // Maximum / Coeff; +infinity without cap
};

// The spare width of a list shared among chosen columns in proportion to their weights, a capped
// column never getting more than its cap and what it cannot take going to the others. Main
// thread.
class TTableElargissementsColonnes {
 public:
  void Clear() { FColonnes.clear(); }
  // A weight of 0 is not kept; several rules for one name all are.
  void DefinirElargissement(StringView ANomColonne, int32_t ACoefficient, int32_t AMaximum);
  // Widens (or, with a negative width, narrows) the shown columns of the rules; the width given
  // out. With a cap among them the rules stay sorted by priority afterwards.
  int32_t Elargir(IColonnesElargissables& AColonnes, int32_t AEspaceDisponible);
  int32_t Elargir(TVeskListe& AListe, int32_t AEspaceDisponible);

  int32_t GetCount() const { return static_cast<int32_t>(FColonnes.size()); }
  const std::vector<TypeElargissementColonne>& GetColonnes() const { return FColonnes; }

 private:
  std::vector<TypeElargissementColonne> FColonnes;
};
