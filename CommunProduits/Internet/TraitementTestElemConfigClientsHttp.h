#pragma once

#include "CommunProduits/Http/ClientHttp.h"
#include "CommunProduits/Http/DemandeAuthProxy.h"
#include "CommunProduits/Http/ResultatTestConfigClientsHttp.h"
#include "CommunProduits/Internet/ThreadTraitementConfigClientsHttp.h"
#include "CommunProduits/Internet/TraitementConfigClientsHttp.h"

// One test of a configuration: a GET of one test URL through it, on a worker, classified.

class ITraitementTestElemConfigClientsHttp : public ITraitementConfigClientsHttp {
 public:
  static constexpr TGUID IID{"{1458CBCE-F65D-49B6-9606-67FCF6EA3CA2}"};
  using Parent = ITraitementConfigClientsHttp;

  virtual String GetUrlTest() = 0;
  virtual TypeResultatTestConfigClientsHttp GetResultat() = 0;
  virtual TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() = 0;
};

class TThreadTestElemConfigClientsHttp final : public TThreadTraitementConfigClientsHttp {
 public:
  KZ_CLASSE(TThreadTestElemConfigClientsHttp, TThreadTraitementConfigClientsHttp)
  // AConfig is copied without credentials.
  TThreadTestElemConfigClientsHttp(TThreadConfigClientsHttp& AThreadConfig,
                                   const TypeConfigClientsHttp& AConfig, StringView AUrlTest);

  // Once terminated.
  const TypeResultatTestConfigClientsHttp& Resultat() const { return FResultat; }
  const TypeTabDemandesAuthProxy& TabDemandesAuthProxy() const { return FTabDemandesAuthProxy; }

  // The test session's hooks, on this worker.
  bool ProxyPourServeur(TSessionClientsHttp& ASession, StringView ANomServeur, uint16_t APortTcp,
                        bool AHttps, const IPtr<IAttente>& AAttente, String& AProxy);
  bool InfoAuthProxy(StringView AProxy, uint32_t ASchemasSupportes, uint32_t APremierSchema,
                     TypeInfoAuthHttp& AInfoAuth);

 protected:
  void Travailler() override;

 private:
  TypeConfigClientsHttp FConfig;
  const String FUrlTest;
  TypeResultatTestConfigClientsHttp FResultat;
  TypeTabDemandesAuthProxy FTabDemandesAuthProxy;  // at most one: the last
};

// The session of one test: its proxy and credentials come from the tested configuration and
// the watcher's stored credentials.
class TSessionClientsHttpTest final : public TSessionClientsHttp {
 public:
  TSessionClientsHttpTest(TThreadTestElemConfigClientsHttp& AThreadTest,
                          const TypeInfoCreationSessionClientsHttp& AInfoCreation)
      : TSessionClientsHttp(AInfoCreation), FThreadTest(AThreadTest) {}

  bool GetProxyPourServeur(StringView ANomServeur, uint16_t APortTcp, bool AHttps,
                           const IPtr<IAttente>& AAttente, String& AProxy) override {
    return FThreadTest.ProxyPourServeur(*this, ANomServeur, APortTcp, AHttps, AAttente, AProxy);
  }
  bool GetInfoAuthProxy(StringView AProxy, uint32_t ASchemasSupportes, uint32_t APremierSchema,
                        TypeInfoAuthHttp& AInfoAuth) override {
    return FThreadTest.InfoAuthProxy(AProxy, ASchemasSupportes, APremierSchema, AInfoAuth);
  }

 private:
  TThreadTestElemConfigClientsHttp& FThreadTest;
};

class TTraitementTestElemConfigClientsHttp final
    : public TTraitementConfigClientsHttpAvec<ITraitementTestElemConfigClientsHttp> {
 public:
  KZ_CLASSE(TTraitementTestElemConfigClientsHttp, TTraitementConfigClientsHttp)
  // Starts the worker.
  TTraitementTestElemConfigClientsHttp(const IPtr<IReveilThread>& AReveilThread,
                                       TThreadConfigClientsHttp& AThreadConfig,
                                       const TypeConfigClientsHttp& AConfig, StringView AUrlTest);
  // Waits for the worker's end.
  ~TTraitementTestElemConfigClientsHttp() override;

  void Traiter(TypeConfigClientsHttp& AConfig) override;
  String GetUrlTest() override { return FUrlTest; }
  TypeResultatTestConfigClientsHttp GetResultat() override { return FResultat; }
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy() override { return FTabDemandesAuthProxy; }

 private:
  TThreadTestElemConfigClientsHttp* const FThread;
  const String FUrlTest;
  TypeResultatTestConfigClientsHttp FResultat;
  TypeTabDemandesAuthProxy FTabDemandesAuthProxy;
};
