#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Imprimantes.h"
#include "CommunProduits/Base/Geometrie.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"

using TypeBytes = TEnsembleDe<uint8_t>;

// The grid in which several copies of a page are laid on one sheet for cutting.
class TRepartiteurBloc {
 public:
  virtual ~TRepartiteurBloc() = default;

  // (columns, rows) for ANbBlocTotal copies; swapped in landscape. 1 x 1 for 0, 1 or above 64.
  virtual TSize RepartirBlocs(int32_t ANbBlocTotal, TPrinterOrientation AOrientation) const;
  // The copy counts that fill their grid exactly.
  virtual TypeBytes NbExactsPourRepartirBlocs() const;
};
