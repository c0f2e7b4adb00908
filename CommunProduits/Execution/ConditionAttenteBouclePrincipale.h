#pragma once

#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The wait condition through which the GUI main loop runs the dsiBouclePrincApp services: only
// after a round of processing, it runs them once and holds (the loop goes round again without
// sleeping) when one of them asked to be called again.
class TConditionAttenteBouclePrincipale
    : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
 public:
  KZ_CLASSE(TConditionAttenteBouclePrincipale, TObjetInterfacable)
  TConditionAttenteBouclePrincipale() : TImplemente(true) {}

  bool EstAtteinte(bool AArretDemande, bool AApresTraitements) override;
};

IPtr<IConditionFinDAttente> CreerConditionAttenteBouclePrincipale();
