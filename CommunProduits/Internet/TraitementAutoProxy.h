#pragma once

#include <cstdint>

#include "CommunProduits/Http/ClientHttp.h"
#include "CommunProduits/Internet/ThreadTraitementConfigClientsHttp.h"
#include "CommunProduits/Internet/TraitementConfigClientsHttp.h"

// Which proxy serves one URL, from the PAC file at an address or from one detected (WPAD). The
// work runs on a worker; the treatment collects it on the watcher thread, where every proxy the
// PAC file names joins the known proxies.

class TThreadAutoProxy final : public TThreadTraitementConfigClientsHttp {
 public:
  KZ_CLASSE(TThreadAutoProxy, TThreadTraitementConfigClientsHttp)
  TThreadAutoProxy(TThreadConfigClientsHttp& AThreadConfig,
                   const TypeInfoCreationSessionClientsHttp& AInfoSession, StringView AUrlConfig,
                   StringView AUrl);

  // Once terminated.
  bool Succes() const { return FSucces; }
  const String& Proxies() const { return FProxies; }
  const String& Traces() const { return FTraces; }

 protected:
  void Travailler() override;

 private:
  void Tracer(StringView ALigne);

  const TypeInfoCreationSessionClientsHttp FInfoSession;
  const String FUrl;
  const String FUrlConfig;
  bool FSucces = false;
  String FProxies;
  String FTraces;
};

class TTraitementAutoProxy final : public TTraitementConfigClientsHttpAvec<ITraitementAutoProxy> {
 public:
  KZ_CLASSE(TTraitementAutoProxy, TTraitementConfigClientsHttp)
  // Starts the worker, which downloads with the user agent and TLS choice of AInfoSession.
  // AUrlConfig empty: automatic detection.
  TTraitementAutoProxy(const IPtr<IReveilThread>& AReveilThread,
                       TThreadConfigClientsHttp& AThreadConfig,
                       const TypeInfoCreationSessionClientsHttp& AInfoSession,
                       StringView AUrlConfig, StringView AUrl);
  // The URL of a request to ANomServeur:APortTcp.
  static IPtr<ITraitementAutoProxy> CreateCompUrl(const IPtr<IReveilThread>& AReveilThread,
                                                  TThreadConfigClientsHttp& AThreadConfig,
                                                  const TSessionClientsHttp& ASession,
                                                  StringView AUrlConfig, StringView ANomServeur,
                                                  uint16_t APortTcp, bool AHttps);
  // Waits for the worker's end.
  ~TTraitementAutoProxy() override;

  void Traiter(TypeConfigClientsHttp& AConfig) override;
  String GetUrl() override { return FUrl; }
  bool GetSucces() override { return FSucces; }
  String GetProxy() override { return FProxy; }
  String GetTraces() override { return FTraces; }

 private:
  TThreadAutoProxy* const FThread;
  const String FUrl;
  // Written by the watcher before the treatment is done, read after.
  bool FSucces = false;
  String FProxy;
  String FTraces;
};

// Makes every facade's requests resolve PAC addresses and WPAD with TTraitementAutoProxy; each
// program calls it at start-up.
void EnregistrerTraitementAutoProxy();
