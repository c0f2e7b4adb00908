#pragma once

#include <array>

#include "CommunProduits/Affichage/Impression/CibleRapport.h"
#include "CommunProduits/Objets/Modele/Possede.h"

// A report's targets, at most one of each kind, owned here. Main thread.
class TListeCibleRapport {
 public:
  TListeCibleRapport() = default;
  ~TListeCibleRapport() { Vider(); }
  TListeCibleRapport(const TListeCibleRapport&) = delete;
  TListeCibleRapport& operator=(const TListeCibleRapport&) = delete;

  // Frees the target already held for that kind first.
  void AjouterCible(TPossede<TCibleRapport> ACible, TypeCibleRapport ATypeCible);
  // Null for impCibleAucune, whatever was stored there, and for a kind without target.
  TCibleRapport* GetCibleRapport(TypeCibleRapport ATypeCible) const;
  void Vider();

 private:
  std::array<TPossede<TCibleRapport>, kNombreTypesCibleRapport> FListe;
};
