#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Conteneurs/CollectionTransactionnelle.h"

// Sorted set of numbers (ascending, unsigned, no duplicates) whose changes are journalled.
class TEnsemble_Transactionnel : public TCollection_Transactionnelle_Cardinal {
 public:
  // True with the value's position, or false with its insertion position.
  bool Rechercher(uint32_t AValeur, int32_t& APosition) const;
  // True when the value was absent and has been inserted.
  bool Ajouter(uint32_t AValeur);
  // True when the value was present and has been removed.
  bool Retirer(uint32_t AValeur);
};
