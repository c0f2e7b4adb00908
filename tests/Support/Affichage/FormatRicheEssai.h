#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/EditionsRiches.h"

// The character format of [ADebut, AFin) read back from a rich edit, as the platform's
// programs do: the range selected, then its format asked.
inline CHARFORMAT2 LireFormatRiche(TWinControl& AEdition, int32_t ADebut, int32_t AFin) {
  CHARRANGE plage{ADebut, AFin};
  AEdition.Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&plage));
  CHARFORMAT2 format{};
  format.cbSize = sizeof(format);
  AEdition.Perform(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  return format;
}
