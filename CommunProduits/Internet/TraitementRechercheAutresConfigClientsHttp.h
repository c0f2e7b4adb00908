#pragma once

#include <memory>
#include <span>
#include <vector>

#include "CommunProduits/Internet/TraitementAutoProxy.h"
#include "CommunProduits/Internet/TraitementTestConfigClientsHttp.h"

// The search for configurations that reach every test URL: every known PAC address and
// automatic detection evaluated for every URL, the direct connection and every known proxy tested
// against every URL, and from both tables the proposals, each proven on the URLs it needs.

// The resolutions of every test URL through one PAC address (empty: automatic detection).
class TTraitementsAutoProxyUrlConfigClientsHttp {
 public:
  TTraitementsAutoProxyUrlConfigClientsHttp(TThreadConfigClientsHttp& AThreadConfig,
                                            const TypeInfoCreationSessionClientsHttp& AInfoSession,
                                            StringView AUrlConfig);

  const String& UrlConfig() const { return FUrlConfig; }
  // Watcher thread: starts the resolutions of the URLs without one (case ignored) and collects
  // them; true when every one is done.
  bool EffectuerTraitements(TypeConfigClientsHttp& AConfig, std::span<const String> ATabUrlTest);
  // The proxy of each URL in order (empty: direct); empty when one URL has no successful
  // resolution.
  std::vector<String> GetProxiesTrouves(std::span<const String> ATabUrlTest) const;

 private:
  TThreadConfigClientsHttp& FThreadConfig;
  const TypeInfoCreationSessionClientsHttp FInfoSession;
  const String FUrlConfig;
  std::vector<IPtr<ITraitementAutoProxy>> FTraitements;
};

class TTraitementsAutoProxyTabUrlConfigClientsHttp {
 public:
  TTraitementsAutoProxyTabUrlConfigClientsHttp(
      TThreadConfigClientsHttp& AThreadConfig,
      const TypeInfoCreationSessionClientsHttp& AInfoSession);

  bool EffectuerTraitements(std::span<const String> ATabUrlConfig,
                            std::span<const String> ATabUrlTest, TypeConfigClientsHttp& AConfig);
  std::vector<String> GetProxiesTrouves(StringView AUrlConfig,
                                        std::span<const String> ATabUrlTest) const;

 private:
  TThreadConfigClientsHttp& FThreadConfig;
  const TypeInfoCreationSessionClientsHttp FInfoSession;
  std::vector<std::unique_ptr<TTraitementsAutoProxyUrlConfigClientsHttp>> FTraitements;
};

class ITraitementRechercheAutresConfigClientsHttp : public ITraitementConfigClientsHttp {
 public:
  static constexpr TGUID IID{"{4CB89181-A2C1-4B2A-A87E-E9E221CEF13F}"};
  using Parent = ITraitementConfigClientsHttp;

  virtual TypeTabPropositionsModifConfigClientsHttp GetTabPropositions() = 0;
  virtual TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() = 0;
};

class TTraitementRechercheAutresConfigClientsHttp final
    : public TTraitementConfigClientsHttpAvec<ITraitementRechercheAutresConfigClientsHttp> {
 public:
  KZ_CLASSE(TTraitementRechercheAutresConfigClientsHttp, TTraitementConfigClientsHttp)
  // AConfigInit: the caller's configuration, from which every proxy test derives its own. The
  // PAC files download with the user agent and TLS choice of ASession.
  TTraitementRechercheAutresConfigClientsHttp(const IPtr<IReveilThread>& AReveilThread,
                                              TThreadConfigClientsHttp& AThreadConfig,
                                              const TSessionClientsHttp& ASession,
                                              const TypeConfigClientsHttp& AConfigInit);

  void Traiter(TypeConfigClientsHttp& AConfig) override;
  TypeTabPropositionsModifConfigClientsHttp GetTabPropositions() override {
    return FTabPropositions;
  }
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() override { return FTabDemandesAuthProxy; }

 private:
  void Proposer(const TypeConfigClientsHttp& AConfig, std::span<const String> ATabUrlConfig,
                std::span<const String> ATabProxies, std::span<const String> ATabUrlTest);

  TTraitementsAutoProxyTabUrlConfigClientsHttp FTraitementsAutoProxy;
  TTraitementsTestTabProxiesClientsHttp FTraitementsTest;
  TypeTabPropositionsModifConfigClientsHttp FTabPropositions;
  TypeTabDemandesAuthProxy FTabDemandesAuthProxy;
};
