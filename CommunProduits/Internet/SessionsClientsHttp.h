#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Http/ClientHttp.h"
#include "CommunProduits/Http/DemandeAuthProxy.h"
#include "CommunProduits/Http/ResultatTestConfigClientsHttp.h"
#include "CommunProduits/Internet/ConfigClientsHttp.h"
#include "CommunProduits/Internet/ThreadConfigClientsHttp.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

// Every outgoing HTTP request takes its session from a facade: it decides each request's proxy
// and proxy credentials from the HTTP-client configuration shared by the maker's programs.

// The test pages handed to the watcher: the maker's own page is not known (no fixed URL), then
// two large public sites.
inline constexpr StringView kUrlTestFixeClientsHttp = u"";
inline constexpr StringView kUrlsTestPubliquesClientsHttp[] = {u"https://www.wikipedia.org/",
                                                               u"https://www.debian.org/"};

// "%0:s%1:s/%2:s (%3:s; %4:s; Linux %5:s%6:s; %7:s; %8:s%9:s%10:s)": name, "_" and the kind's
// code, version, platform, country, kernel release, " " and the distribution, "Linux", the
// processor, nothing (no Wine), and "; " with the machine's full name when asked.
String UserAgentClientsHttp(IInformationApplication& AInformation, bool AAvecNomMachine);

KZ_INTERFACE_INVOCABLE(IAbonneChangementConfigClientsHttp, "{C740EB52-E3F2-4582-A9ED-19E341617AA7}",
                       IInterface, (SurChangementConfig, void));

// Reading from the facade's copy; changes through the watcher thread.
class IConfigClientsHttp : public IInterface {
 public:
  static constexpr TGUID IID{"{7DC48AC8-F37E-4533-8D3D-9B9BC282A250}"};
  using Parent = IInterface;

  virtual bool GetUtiliserVersionsTLSDuSysteme() = 0;
  virtual bool GetSansSupportTls1_3() = 0;
  virtual bool GetAnciennesVersionsTLS() = 0;
  virtual void SetAnciennesVersionsTLS(bool AValeur) = 0;
  virtual TypeGenreConfigProxyClientsHttp GetGenreConfigProxy() = 0;
  virtual void SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AValeur) = 0;
  virtual String GetProxyHttpSysteme() = 0;
  virtual String GetProxyHttpsSysteme() = 0;
  virtual std::vector<String> GetTabExceptionsProxiesSysteme() = 0;
  virtual String GetProxyHttpVesk() = 0;
  virtual void SetProxyHttpVesk(StringView AProxy) = 0;
  virtual String GetProxyHttpsVesk() = 0;
  virtual void SetProxyHttpsVesk(StringView AProxy) = 0;
  virtual std::vector<String> GetTabExceptionsProxiesVesk() = 0;
  virtual void SetTabExceptionsProxiesVesk(std::span<const String> AValeurs) = 0;
  virtual String GetUrlConfigProxies() = 0;
  virtual void SetUrlConfigProxies(StringView AUrl) = 0;
  virtual std::vector<String> GetTabProxiesConnus() = 0;
  virtual std::vector<String> GetTabExceptionsProxiesConnues() = 0;
  virtual std::vector<String> GetTabUrlConfigProxiesConnues() = 0;
  virtual std::vector<String> GetTabUrlTest() = 0;
  virtual void AjouterProxyConnu(StringView AProxy) = 0;
  virtual void RenommerProxyConnu(StringView AAvant, StringView AApres) = 0;
  virtual bool PeutSupprimerProxyConnu(StringView AProxy) = 0;
  virtual void SupprimerTabProxiesConnus(std::span<const String> AValeurs) = 0;
  virtual void AjouterExceptionProxiesConnue(StringView AException) = 0;
  virtual void RenommerExceptionProxiesConnue(StringView AAvant, StringView AApres) = 0;
  virtual bool PeutSupprimerExceptionProxiesConnue(StringView AException) = 0;
  virtual void SupprimerTabExceptionsProxiesConnues(std::span<const String> AValeurs) = 0;
  virtual void AjouterUrlConfigProxiesConnue(StringView AUrl) = 0;
  virtual void RenommerUrlConfigProxiesConnue(StringView AAvant, StringView AApres) = 0;
  virtual void SupprimerTabUrlConfigProxiesConnues(std::span<const String> AValeurs) = 0;
  virtual void AjouterUrlTest(StringView AUrl) = 0;
  virtual void RenommerUrlTest(StringView AAvant, StringView AApres) = 0;
  virtual bool UrlTestPresente(StringView AUrl) = 0;
  virtual void SupprimerTabUrlTest(std::span<const String> AValeurs) = 0;
  virtual std::vector<String> GetTabProxiesAvecInfoAuth() = 0;
  virtual void SupprimerInfoAuthDeProxies(std::span<const String> AProxies) = 0;
  virtual void CopierConfigVeskVersConfigSysteme() = 0;
  // The tests and the search run on the caller's thread, waiting through AAttente. After each
  // pass the proxies that asked for credentials are asked of the user in turn
  // (DemanderInfoAuthProxy); when some were given, a new pass starts from scratch. Each test
  // result is one of the watcher's test URLs, in order.
  // One proxy for both schemes, without exceptions.
  virtual TypeTabResultatsTestsConfigClientsHttp TesterProxy(StringView AProxy,
                                                             const IPtr<IAttente>& AAttente) = 0;
  // One PAC address.
  virtual TypeTabResultatsTestsConfigClientsHttp TesterUrlConfig(
      StringView AUrl, const IPtr<IAttente>& AAttente) = 0;
  // The configuration in force.
  virtual TypeTabResultatsTestsConfigClientsHttp Tester(const IPtr<IAttente>& AAttente) = 0;
  // Other configurations that reach every test URL.
  virtual TypeTabPropositionsModifConfigClientsHttp RechercherAutresConfig(
      const IPtr<IAttente>& AAttente) = 0;
  virtual void AppliquerPropositionModifConfig(
      const TypePropositionModifConfigClientsHttp& AProposition) = 0;
  // Refreshes the copy (with AVerifierConfigSysteme, from the system's proxy read anew); nothing
  // while requests are in progress on this facade's sessions.
  virtual void VerifierChangementConfig(bool AVerifierConfigSysteme) = 0;
  // Once only per subscriber; told in subscription order after every change of the copy.
  virtual void Abonner(const IPtr<IAbonneChangementConfigClientsHttp>& AAbonne) = 0;
  virtual void Desabonner(const IPtr<IAbonneChangementConfigClientsHttp>& AAbonne) = 0;
};

class ISessionsClientsHttp : public IConfigClientsHttp {
 public:
  static constexpr TGUID IID{"{F830481E-3747-4FB2-AA63-615146DAA1E2}"};
  using Parent = IConfigClientsHttp;

  // The facade's sessions, made on first demand, valid as long as the facade.
  virtual TSessionClientsHttp& GetSessionSansAnciennesVersionsTLS() = 0;
  virtual TSessionClientsHttp& GetSessionAvecAnciennesVersionsTLS() = 0;
  virtual TSessionClientsHttp& GetSession() = 0;
  // A facade for another thread on the same watcher; it must not outlive this one.
  virtual IPtr<ISessionsClientsHttp> CreerSessionsClientsHttp() = 0;
};

// Makes the automatic-proxy treatment of one request (PAC address, or detection when empty); the
// proxy discovery registers it. Without one, such requests go direct.
using TFabriqueTraitementAutoProxy = std::function<IPtr<ITraitementAutoProxy>(
    const IPtr<IReveilThread>& AReveil, TThreadConfigClientsHttp& AThreadConfig,
    TSessionClientsHttp& ASession, StringView AUrlConfig, StringView ANomServeur, uint16_t APortTcp,
    bool AHttps)>;
// At start-up, before any request.
void DefinirFabriqueTraitementAutoProxy(TFabriqueTraitementAutoProxy AFabrique);

class TSessionsClientsHttp;

// A session whose hooks ask the facade.
class TSessionClientsHttpAvecGestionProxy : public TSessionClientsHttp {
 public:
  TSessionClientsHttpAvecGestionProxy(TSessionsClientsHttp& ASessions,
                                      const TypeInfoCreationSessionClientsHttp& AInfoCreation);

  void Verrouiller() override;
  void Deverrouiller() override;
  bool GetProxyPourServeur(StringView ANomServeur, uint16_t APortTcp, bool AHttps,
                           const IPtr<IAttente>& AAttente, String& AProxy) override;
  bool GetInfoAuthProxy(StringView AProxy, uint32_t ASchemasSupportes, uint32_t APremierSchema,
                        TypeInfoAuthHttp& AInfoAuth) override;

 private:
  TSessionsClientsHttp& FSessions;
};

// The facade. Thread: one at a time; another thread takes its own (CreerSessionsClientsHttp).
class TSessionsClientsHttp : public TImplemente<TObjetInterfacable, ISessionsClientsHttp> {
 public:
  KZ_CLASSE(TSessionsClientsHttp, TObjetInterfacable)
  // The owner of the watcher: its folder is the maker's "Commun" data folder. Raises the
  // watcher's error when it fails before its end of initialisation.
  TSessionsClientsHttp(IInformationApplication& AInformation, IDossierSpecial& ADossierSpecial,
                       bool AAvecNomMachine);
  // The same on a given folder, user agent and system proxy source.
  TSessionsClientsHttp(StringView ADossier, StringView AUserAgent,
                       std::span<const String> AUrlsTestPubliques,
                       IPtr<ISourceProxyParDefaut> ASourceProxyParDefaut);
  // On an existing watcher, not owned.
  explicit TSessionsClientsHttp(TThreadConfigClientsHttp& AThreadConfig);
  ~TSessionsClientsHttp() override;

  TThreadConfigClientsHttp& ThreadConfig() const { return *FThreadConfig; }
  const TypeConfigClientsHttp& Config() const { return FConfig; }

  bool GetUtiliserVersionsTLSDuSysteme() override { return FConfig.UtiliserVersionsTLSDuSysteme(); }
  bool GetSansSupportTls1_3() override { return FConfig.SansSupportTls1_3(); }
  bool GetAnciennesVersionsTLS() override { return FConfig.AnciennesVersionsTLS(); }
  void SetAnciennesVersionsTLS(bool AValeur) override;
  TypeGenreConfigProxyClientsHttp GetGenreConfigProxy() override {
    return FConfig.GenreConfigProxy();
  }
  void SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AValeur) override;
  String GetProxyHttpSysteme() override { return FConfig.ProxyHttpSysteme(); }
  String GetProxyHttpsSysteme() override { return FConfig.ProxyHttpsSysteme(); }
  std::vector<String> GetTabExceptionsProxiesSysteme() override {
    return FConfig.TabExceptionsProxiesSysteme().Elements();
  }
  String GetProxyHttpVesk() override { return FConfig.ProxyHttpVesk(); }
  void SetProxyHttpVesk(StringView AProxy) override;
  String GetProxyHttpsVesk() override { return FConfig.ProxyHttpsVesk(); }
  void SetProxyHttpsVesk(StringView AProxy) override;
  std::vector<String> GetTabExceptionsProxiesVesk() override {
    return FConfig.TabExceptionsProxiesVesk().Elements();
  }
  void SetTabExceptionsProxiesVesk(std::span<const String> AValeurs) override;
  String GetUrlConfigProxies() override { return FConfig.UrlConfigProxies(); }
  void SetUrlConfigProxies(StringView AUrl) override;
  std::vector<String> GetTabProxiesConnus() override {
    return FConfig.TabProxiesConnus().Elements();
  }
  std::vector<String> GetTabExceptionsProxiesConnues() override {
    return FConfig.TabExceptionsProxiesConnues().Elements();
  }
  std::vector<String> GetTabUrlConfigProxiesConnues() override {
    return FConfig.TabUrlConfigProxiesConnues().Elements();
  }
  std::vector<String> GetTabUrlTest() override {
    return FConfig.GetTabUrlTest(kUrlTestFixeClientsHttp);
  }
  void AjouterProxyConnu(StringView AProxy) override;
  void RenommerProxyConnu(StringView AAvant, StringView AApres) override;
  bool PeutSupprimerProxyConnu(StringView AProxy) override {
    return FConfig.PeutSupprimerProxyConnu(AProxy);
  }
  void SupprimerTabProxiesConnus(std::span<const String> AValeurs) override;
  void AjouterExceptionProxiesConnue(StringView AException) override;
  void RenommerExceptionProxiesConnue(StringView AAvant, StringView AApres) override;
  bool PeutSupprimerExceptionProxiesConnue(StringView AException) override {
    return FConfig.PeutSupprimerExceptionProxiesConnue(AException);
  }
  void SupprimerTabExceptionsProxiesConnues(std::span<const String> AValeurs) override;
  void AjouterUrlConfigProxiesConnue(StringView AUrl) override;
  void RenommerUrlConfigProxiesConnue(StringView AAvant, StringView AApres) override;
  void SupprimerTabUrlConfigProxiesConnues(std::span<const String> AValeurs) override;
  void AjouterUrlTest(StringView AUrl) override;
  void RenommerUrlTest(StringView AAvant, StringView AApres) override;
  bool UrlTestPresente(StringView AUrl) override { return FConfig.UrlTestPresente(AUrl); }
  void SupprimerTabUrlTest(std::span<const String> AValeurs) override;
  std::vector<String> GetTabProxiesAvecInfoAuth() override {
    return FThreadConfig->GetTabProxiesAvecInfoAuth();
  }
  void SupprimerInfoAuthDeProxies(std::span<const String> AProxies) override {
    FThreadConfig->SupprimerInfoAuthDeProxies(AProxies);
  }
  void CopierConfigVeskVersConfigSysteme() override;
  TypeTabResultatsTestsConfigClientsHttp TesterProxy(StringView AProxy,
                                                     const IPtr<IAttente>& AAttente) override;
  TypeTabResultatsTestsConfigClientsHttp TesterUrlConfig(StringView AUrl,
                                                         const IPtr<IAttente>& AAttente) override;
  TypeTabResultatsTestsConfigClientsHttp Tester(const IPtr<IAttente>& AAttente) override;
  TypeTabPropositionsModifConfigClientsHttp RechercherAutresConfig(
      const IPtr<IAttente>& AAttente) override;
  void AppliquerPropositionModifConfig(
      const TypePropositionModifConfigClientsHttp& AProposition) override;
  void VerifierChangementConfig(bool AVerifierConfigSysteme) override;
  void Abonner(const IPtr<IAbonneChangementConfigClientsHttp>& AAbonne) override;
  void Desabonner(const IPtr<IAbonneChangementConfigClientsHttp>& AAbonne) override;

  TSessionClientsHttp& GetSessionSansAnciennesVersionsTLS() override;
  TSessionClientsHttp& GetSessionAvecAnciennesVersionsTLS() override;
  TSessionClientsHttp& GetSession() override;
  IPtr<ISessionsClientsHttp> CreerSessionsClientsHttp() override;

  // Asks the user for a login and password for AProxy into AInfoAuth; false when refused. The
  // console's dialog overrides it; this one asks nothing.
  virtual bool DemanderInfoAuthProxy(StringView AProxy, TypeInfoAuthHttp& AInfoAuth);

  // Asks the credentials of each request in order, until the first refusal; each given one is
  // stored with the request's scheme. True when at least one was stored. A proxy asks again only
  // when it has none stored or refused those: a refusal of the user forgets them.
  bool DemanderInfosAuth(const TypeTabDemandesAuthProxy& ADemandes);

  // Console: queues, without waiting, the search of the browsers' proxy settings and the two
  // detections of a PAC address (DHCP, DNS); what they find joins the known ones.
  void LancerRecherchesProxies();

 private:
  friend class TSessionClientsHttpAvecGestionProxy;
  struct TArretThread {
    void operator()(TThreadConfigClientsHttp* AThread) const;
  };

  // The user gave up on a proxy that refused (or never had) stored credentials.
  void OublierInfoAuthRefusees(StringView AProxy);
  // After every change of the copy: the sessions follow it, then the subscribers are told.
  void AppliquerConfig();
  // A change made by the watcher on the copy's revision.
  void Appliquer(bool ACopieChangee) {
    if (ACopieChangee) AppliquerConfig();
  }
  TSessionClientsHttp& Session(std::unique_ptr<TSessionClientsHttpAvecGestionProxy>& ASession,
                               bool AAnciennesVersionsTLS);
  // A configuration holding only the copy's user agent and TLS choices.
  TypeConfigClientsHttp ConfigDeTest() const;
  TypeTabResultatsTestsConfigClientsHttp TesterConfig(const TypeConfigClientsHttp& AConfig,
                                                      const IPtr<IAttente>& AAttente);
  // Runs treatments made by AFabrique until a pass gets no new credentials; returns the last.
  template <class I, class TFabrique>
  IPtr<I> ExecuterAvecIdentifiants(const IPtr<IAttente>& AAttente, TFabrique AFabrique);

  std::unique_ptr<TThreadConfigClientsHttp, TArretThread> FThreadPossede;
  TThreadConfigClientsHttp* FThreadConfig;
  TypeConfigClientsHttp FConfig;
  int32_t FCompteurVerrous = 0;
  IPtr<IInvocateurMultipleInterface> FAbonnes;
  std::unique_ptr<TSessionClientsHttpAvecGestionProxy> FSessionSansAnciennesVersionsTLS;
  std::unique_ptr<TSessionClientsHttpAvecGestionProxy> FSessionAvecAnciennesVersionsTLS;
  std::unique_ptr<TSessionClientsHttpAvecGestionProxy> FSession;
};
