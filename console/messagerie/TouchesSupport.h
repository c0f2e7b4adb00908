#pragma once

#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"

// Shift and Ctrl held alone: the support variants of the e-mail settings (their trace files).
inline bool ExactementMajCtrl() {
  return (EtatModificateurs() & (ssShift | ssCtrl | ssAlt)) == (ssShift | ssCtrl);
}
