#pragma once

#include <vector>

#include "CommunProduits/Affichage/Listes/I_FicheCPColonne.h"

// The column chooser's factory, handed out by the application's list-services factory. Each
// chooser it makes has no owner component: the caller's reference is its only one, and its last
// release frees it, whatever became of the form it was made for in the meantime. Stateless.
// Main thread.
class TInstanciateurFicheCPColonne final
    : public TImplemente<TObjetInterfacable, IInstanciateurFicheChoixColonne> {
 public:
  KZ_CLASSE(TInstanciateurFicheCPColonne, TObjetInterfacable)
  TInstanciateurFicheCPColonne() : TImplemente(true) {}

  IPtr<IFicheCPChoixColonne> CreerFiche(TWinControl* AOwner) override;
  IPtr<IFicheCPChoixColonne> CreerFicheDynamique(
      TWinControl* AOwner,
      const std::vector<IPtr<IUtilitaireAffichageColonneDynamique>>& AUtilitaires) override;
};
