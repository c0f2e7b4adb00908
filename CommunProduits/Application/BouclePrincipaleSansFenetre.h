#pragma once

#include "CommunProduits/Application/BouclePrincipaleSources.h"

// The main loop of a program without windows: the sources' loop with no further source.
class TBouclePrincipaleSansFenetre final : public TBouclePrincipaleSources {
 public:
  using TBouclePrincipaleSources::TBouclePrincipaleSources;
};
