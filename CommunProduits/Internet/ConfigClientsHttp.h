#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Http/ClientHttp.h"
#include "CommunProduits/Http/InfoProxyHttp.h"
#include "CommunProduits/Http/ResultatTestConfigClientsHttp.h"
#include "CommunProduits/Internet/EnsembleChainesTrie.h"
#include "CommunProduits/Plateforme/DocumentXml.h"

// How every outgoing HTTP request reaches the Internet: the proxy kind in force, the program's own
// proxy, the system's default proxy as last read, the PAC address, what was met so far, the test
// URLs, the TLS options and the stored proxy credentials. Every change adds to the revision, by
// which copies are compared. No lock: the watcher thread guards its record, other records are
// private copies.
class TypeConfigClientsHttp {
 public:
  TypeConfigClientsHttp();

  int32_t Revision() const { return FRevision; }
  const String& UserAgent() const { return FUserAgent; }
  bool UtiliserVersionsTLSDuSysteme() const { return FUtiliserVersionsTLSDuSysteme; }
  bool SansSupportTls1_3() const { return FSansSupportTls1_3; }
  bool AnciennesVersionsTLS() const { return FAnciennesVersionsTLS; }
  TypeGenreConfigProxyClientsHttp GenreConfigProxy() const { return FGenreConfigProxy; }
  const String& ProxyHttpSysteme() const { return FProxyHttpSysteme; }
  const String& ProxyHttpsSysteme() const { return FProxyHttpsSysteme; }
  const TEnsembleChainesTrie& TabExceptionsProxiesSysteme() const {
    return FTabExceptionsProxiesSysteme;
  }
  const String& ProxyHttpVesk() const { return FProxyHttpVesk; }
  const String& ProxyHttpsVesk() const { return FProxyHttpsVesk; }
  const TEnsembleChainesTrie& TabExceptionsProxiesVesk() const { return FTabExceptionsProxiesVesk; }
  const String& UrlConfigProxies() const { return FUrlConfigProxies; }
  const TEnsembleChainesTrie& TabProxiesConnus() const { return FTabProxiesConnus; }
  const TEnsembleChainesTrie& TabExceptionsProxiesConnues() const {
    return FTabExceptionsProxiesConnues;
  }
  const TEnsembleChainesTrie& TabUrlConfigProxiesConnues() const {
    return FTabUrlConfigProxiesConnues;
  }
  const TEnsembleChainesTrie& TabUrlTest() const { return FTabUrlTest; }

  // Each answers whether the value changed; texts are trimmed, then compared case-sensitively.
  bool SetUserAgent(StringView AValeur);
  bool SetUtiliserVersionsTLSDuSysteme(bool AValeur);
  bool SetSansSupportTls1_3(bool AValeur);
  bool SetAnciennesVersionsTLS(bool AValeur);
  bool SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AValeur);
  // A new proxy value joins the known proxies, a new PAC address the known ones.
  bool SetProxyHttpSysteme(StringView AValeur);
  bool SetProxyHttpsSysteme(StringView AValeur);
  bool SetProxyHttpVesk(StringView AValeur);
  bool SetProxyHttpsVesk(StringView AValeur);
  bool SetUrlConfigProxies(StringView AValeur);

  // Replace a set's content; the two exception lists also join the known exceptions.
  void SetTabExceptionsProxiesSysteme(std::span<const String> AValeurs);
  void SetTabExceptionsProxiesVesk(std::span<const String> AValeurs);
  void SetTabProxiesConnus(std::span<const String> AValeurs);
  void SetTabExceptionsProxiesConnues(std::span<const String> AValeurs);
  void SetTabUrlConfigProxiesConnues(std::span<const String> AValeurs);
  void SetTabUrlTest(std::span<const String> AValeurs);

  bool AjouterProxyConnu(StringView AProxy);
  // Neither empty nor one of the system's proxies (case ignored).
  bool PeutSupprimerProxyConnu(StringView AProxy) const;
  // Also empties the program's own proxies equal to it and drops its credentials.
  void SupprimerProxyConnu(StringView AProxy);
  void AjouterExceptionProxiesConnue(StringView AException);
  bool PeutSupprimerExceptionProxiesConnue(StringView AException) const;
  // Also removes it from the program's own exceptions.
  void SupprimerExceptionProxiesConnue(StringView AException);
  void AjouterUrlConfigProxiesConnue(StringView AUrl);
  // Also empties the PAC address in force when equal (case ignored).
  void SupprimerUrlConfigProxiesConnue(StringView AUrl);
  void AjouterUrlTest(StringView AUrl);
  void SupprimerUrlTest(StringView AUrl);
  bool UrlTestPresente(StringView AUrl) const;
  // AUrlTestFixe, unless empty, then the configured test URLs.
  std::vector<String> GetTabUrlTest(StringView AUrlTestFixe) const;

  // Replaces AProxy's credentials or inserts them; always counts a change. Keys are kept as given.
  void SetInfoAuthProxy(StringView AProxy, const TypeInfoAuthHttp& AInfoAuth);
  void SupprimerInfoAuthProxy(StringView AProxy);
  std::vector<String> GetTabProxiesAvecInfoAuth() const {
    return FTabProxiesAvecInfoAuth.Elements();
  }
  // Stored credentials serve Digest, then Basic. ASchemas: what the proxy offers (0 when a request
  // is created), APremierSchema what it names first. False when nothing is stored, when the proxy
  // offers neither Digest nor Basic, or when AInfoAuth already holds the stored credentials for
  // the chosen scheme (the proxy refused them): a request never resends them without end.
  bool TryGetInfoAuthProxy(StringView AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                           uint32_t& ASchemaRetenu, TypeInfoAuthHttp& AInfoAuth);

  // Everything, the revision included, but the credentials: what leaves the watcher thread.
  void CopierSansInfoAuth(TypeConfigClientsHttp& ADest) const;

  TypeInfoProxyHttp GetInfoProxy(TypeGenreConfigProxyClientsHttp AGenre) const;
  TypeInfoProxyHttp GetInfoProxyCourante() const { return GetInfoProxy(FGenreConfigProxy); }
  TypeInfoCreationSessionClientsHttp GetInfoCreationSession(bool AAnciennesVersionsTLS) const;
  // True with AProxy (empty: direct) when the kind decides; false when the PAC file at AUrlConfig,
  // or one detected when it is empty, must decide for this request.
  bool ResoudreProxy(StringView AHote, bool AHttps, String& AProxy, String& AUrlConfig) const;
  String GetProxySysteme(StringView AHote, bool AHttps) const;
  // Imports the system's default proxy settings.
  void AppliquerConfigSysteme(const TypeInfoProxyHttp& AInfoProxy);
  void AppliquerProposition(const TypePropositionModifConfigClientsHttp& AProposition);

  // The element "Version1" under AParent. Reading is lenient: a value that cannot be read is
  // traced and skipped, and the rest is read. Reading always counts a change.
  void LireXml(const TNoeudXml& AParent);
  void EcrireXml(TNoeudXml AParent) const;

 private:
  bool ChangerTexte(String& AChamp, StringView AValeur);
  // A new proxy value also joins the known proxies.
  bool ChangerProxy(String& AChamp, StringView AValeur);
  bool ChangerBooleen(bool& AChamp, bool AValeur);
  void RemplacerEnsemble(TEnsembleChainesTrie& AEnsemble, std::span<const String> AValeurs);
  void AjouterAEnsemble(TEnsembleChainesTrie& AEnsemble, StringView AValeur);
  void LireInfoAuthProxies(const TNoeudXml& AVersion);

  int32_t FRevision = 0;
  String FUserAgent;
  bool FUtiliserVersionsTLSDuSysteme = false;
  bool FSansSupportTls1_3 = false;
  bool FAnciennesVersionsTLS = false;
  TypeGenreConfigProxyClientsHttp FGenreConfigProxy = gcpConfigSysteme;
  String FProxyHttpSysteme;
  String FProxyHttpsSysteme;
  TEnsembleChainesTrie FTabExceptionsProxiesSysteme;
  String FProxyHttpVesk;
  String FProxyHttpsVesk;
  TEnsembleChainesTrie FTabExceptionsProxiesVesk;
  String FUrlConfigProxies;
  TEnsembleChainesTrie FTabProxiesConnus;
  TEnsembleChainesTrie FTabExceptionsProxiesConnues;
  TEnsembleChainesTrie FTabUrlConfigProxiesConnues;
  TEnsembleChainesTrie FTabUrlTest;
  TEnsembleChainesTrie FTabProxiesAvecInfoAuth;
  std::vector<TypeInfoAuthHttp> FTabInfoAuth;
};

// The proxy of AHote: the candidate for the protocol, unless one exception equals the host (case
// ignored) or is "<local>" and the host has no dot. No wildcard, no suffix: the sessions' bypass
// list follows the same rule.
String ProxyPourHote(StringView AHote, bool AHttps, StringView AProxyHttp, StringView AProxyHttps,
                     const TEnsembleChainesTrie& AExceptions);
