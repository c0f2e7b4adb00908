/*
 * Re-evaluates the pages of the displayed entity at each refresh and redoes the tab layout only
 * when the evaluation reports a change.
 */
#include "console/application/ActualisationMoteurAffichage.h"

#include "CommunProduits/Affichage/Widgets/OngletsGraphiques.h"

void TGestionActualisationMoteurAffichage::Attacher(TEntiteAdministrable& AEntite) {
  auto* gestion = Creer<TGestionActualisationMoteurAffichage>(AEntite);
  try {
    AEntite.EnregistrerObjet(gestion, true, false, true);
  } catch (...) {
    // The object is not reference counted, so when registration throws nothing else would free it.
    Detruire(gestion);
    throw;
  }
}

void TGestionActualisationMoteurAffichage::Actualiser() {
  TCollectionAffichage* collection = FEntite.GetCollectionAffichage();
  TKzControleCollectionAffichage* controle = FEntite.GetControleAffichage();
  if (!FEntite.EstAffiche() || !collection || !controle) return;
  TypeChangementsUpdateCollectionAffichage changements = 0;
  collection->Update(&FEntite, changements);
  if (changements != 0) controle->MettreAJourOnglets(false);
}
