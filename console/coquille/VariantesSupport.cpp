/*
 * Keeps only the three tested bits, so other modifiers don't matter.
 */
#include "console/coquille/VariantesSupport.h"

#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"

bool ExactementMajCtrl() {
  return (EtatModificateurs() & (ssShift | ssCtrl | ssAlt)) == (ssShift | ssCtrl);
}
