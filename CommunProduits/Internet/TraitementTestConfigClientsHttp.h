#pragma once

#include <memory>
#include <span>
#include <vector>

#include "CommunProduits/Internet/TraitementTestElemConfigClientsHttp.h"

// The tests of configurations against every test URL: a group runs one element test per URL for
// one configuration; groups are driven from the watcher thread, by a queued treatment.

class TTraitementsTestsElemConfigClientsHttp {
 public:
  TTraitementsTestsElemConfigClientsHttp(TThreadConfigClientsHttp& AThreadConfig,
                                         const TypeConfigClientsHttp& AConfig);
  virtual ~TTraitementsTestsElemConfigClientsHttp() = default;

  // Watcher thread: starts the tests of the URLs not tested yet (case ignored) and collects
  // them; true when every one is done.
  bool EffectuerTraitements(TypeConfigClientsHttp& AConfig, std::span<const String> ATabUrlTest);
  TypeTabResultatsTestsConfigClientsHttp GetTabResultats() const;
  // Merged: one request per proxy (case ignored).
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() const;

 protected:
  TypeConfigClientsHttp FConfig;

 private:
  TThreadConfigClientsHttp& FThreadConfig;
  std::vector<IPtr<ITraitementTestElemConfigClientsHttp>> FTraitements;
};

// The group of one proxy: the initial configuration with that proxy for both schemes, its
// exceptions kept. An empty proxy tests the direct connection.
class TTraitementsTestProxyClientsHttp final : public TTraitementsTestsElemConfigClientsHttp {
 public:
  TTraitementsTestProxyClientsHttp(TThreadConfigClientsHttp& AThreadConfig,
                                   const TypeConfigClientsHttp& AConfigInit, StringView AProxy);
  const String& Proxy() const { return FProxy; }

 private:
  const String FProxy;
};

class TTraitementsTestTabProxiesClientsHttp {
 public:
  TTraitementsTestTabProxiesClientsHttp(TThreadConfigClientsHttp& AThreadConfig,
                                        const TypeConfigClientsHttp& AConfigInit);

  // A group for every proxy that has none yet (case ignored); true when every group is done.
  bool EffectuerTraitements(std::span<const String> ATabProxies,
                            std::span<const String> ATabUrlTest, TypeConfigClientsHttp& AConfig);
  // Empty for a proxy without group.
  TypeTabResultatsTestsConfigClientsHttp GetTabResultatsDeProxy(StringView AProxy) const;
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() const;

 private:
  TThreadConfigClientsHttp& FThreadConfig;
  TypeConfigClientsHttp FConfigInit;
  std::vector<std::unique_ptr<TTraitementsTestProxyClientsHttp>> FTraitements;
};

class ITraitementTestConfigClientsHttp : public ITraitementConfigClientsHttp {
 public:
  static constexpr TGUID IID{"{5A8777BF-6B94-48BE-B57E-3D647C8B4DE6}"};
  using Parent = ITraitementConfigClientsHttp;

  virtual TypeTabResultatsTestsConfigClientsHttp GetTabResultats() = 0;
  virtual TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() = 0;
};

// The test of one configuration against the watcher's test URLs (the maker's first).
class TTraitementTestConfigClientsHttp final
    : public TTraitementConfigClientsHttpAvec<ITraitementTestConfigClientsHttp> {
 public:
  KZ_CLASSE(TTraitementTestConfigClientsHttp, TTraitementConfigClientsHttp)
  TTraitementTestConfigClientsHttp(const IPtr<IReveilThread>& AReveilThread,
                                   TThreadConfigClientsHttp& AThreadConfig,
                                   const TypeConfigClientsHttp& AConfig);

  void Traiter(TypeConfigClientsHttp& AConfig) override;
  // Once done.
  TypeTabResultatsTestsConfigClientsHttp GetTabResultats() override { return FTabResultats; }
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() override { return FTabDemandesAuthProxy; }

 private:
  TTraitementsTestsElemConfigClientsHttp FTraitements;
  TypeTabResultatsTestsConfigClientsHttp FTabResultats;
  TypeTabDemandesAuthProxy FTabDemandesAuthProxy;
};
