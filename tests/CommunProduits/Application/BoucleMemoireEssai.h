/*
 * Plugs the headless main loop into the shared in-memory loop tests, through a factory that hands
 * the sources over to the loop it creates.
 */
#pragma once

#include "CommunProduits/Application/BouclePrincipaleSansFenetre.h"
#include "tests/Support/TableBouclePrincipale.h"

struct TFabriqueBoucleSansFenetre {
  static std::unique_ptr<TBouclePrincipaleSources> Creer(
      std::unique_ptr<ISourcesBouclePrincipale> ASources) {
    return std::make_unique<TBouclePrincipaleSansFenetre>(std::move(ASources));
  }
};

// The headless loop on the in-memory sources.
using TBoucleMemoireEssai = TBoucleMemoireEssaiDe<TFabriqueBoucleSansFenetre>;
