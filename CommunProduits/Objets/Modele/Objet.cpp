#include "CommunProduits/Objets/Modele/Objet.h"

void Detruire(TObject* AObjet) {
  if (!AObjet) return;
  AObjet->AvantDestruction();
  delete AObjet;
}
