#pragma once

#include "CommunProduits/Internet/TraitementConfigClientsHttp.h"

// The proxy settings of the user's environment and Firefox profiles join the known proxies,
// exceptions and PAC addresses. Local reads only: it runs on the watcher thread, without worker,
// and is done after its first pass whatever it meets.
class TTraitementRechercheParamProxyNavigateurs final : public TTraitementConfigClientsHttp {
 public:
  KZ_CLASSE(TTraitementRechercheParamProxyNavigateurs, TTraitementConfigClientsHttp)
  using TTraitementConfigClientsHttp::TTraitementConfigClientsHttp;

  void Traiter(TypeConfigClientsHttp& AConfig) override;
};
