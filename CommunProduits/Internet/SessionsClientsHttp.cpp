/*
 * Keeps a facade's copy of the shared HTTP configuration, and hands out sessions that follow it
 * and turn back to it for proxies and credentials. A setter passes the copy to the watcher; when
 * the watcher reports that the copy changed, the sessions are reconfigured and then the
 * subscribers are told. The sessions count their locks in the facade, and a refresh is skipped
 * while that count is above zero. Tests and searches run as treatments, repeated as long as a pass
 * brings new credentials. The facade that creates the watcher also stops it; those built on an
 * existing watcher only borrow it.
 */
#include "CommunProduits/Internet/SessionsClientsHttp.h"

#include <mutex>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Internet/DetectionWpad.h"
#include "CommunProduits/Internet/TraitementRechercheAutresConfigClientsHttp.h"
#include "CommunProduits/Internet/TraitementRechercheParamProxyNavigateurs.h"
#include "CommunProduits/Internet/TraitementTestConfigClientsHttp.h"
#include "CommunProduits/Internet/TraitementWpad.h"
#include "CommunProduits/Securite/Systeme/InfoOS.h"
#include "CommunProduits/Securite/Systeme/Utilisateur.h"
#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"

namespace {

// One factory serves every facade of the process, and facades may live on different threads.
std::mutex GVerrouFabrique;
TFabriqueTraitementAutoProxy GFabriqueTraitementAutoProxy;  // guarded by GVerrouFabrique

// Returns a copy, so the lock is already released when the caller runs the factory, however long
// that takes.
TFabriqueTraitementAutoProxy FabriqueTraitementAutoProxy() {
  std::lock_guard verrou(GVerrouFabrique);
  return GFabriqueTraitementAutoProxy;
}

std::vector<String> UrlsTestPubliques() {
  return {std::begin(kUrlsTestPubliquesClientsHttp), std::end(kUrlsTestPubliquesClientsHttp)};
}

String DossierCommun(IDossierSpecial& ADossierSpecial) {
  String dossier =
      ADossierSpecial.CheminDossier(TypeBaseDossierSpecial::bdsDonneesCommunes,
                                    TypeNiveauDossierSpecial::NDS_Societe, odsCreer, u"Commun");
  // The empty test comes first because back() on an empty string is undefined.
  if (dossier.empty() || dossier.back() != u'/') dossier += u'/';
  return dossier;
}

}  // namespace

// Affects later requests only: one that has already taken its copy of the factory finishes with
// the old one.
void DefinirFabriqueTraitementAutoProxy(TFabriqueTraitementAutoProxy AFabrique) {
  std::lock_guard verrou(GVerrouFabrique);
  GFabriqueTraitementAutoProxy = std::move(AFabrique);
}

String UserAgentClientsHttp(IInformationApplication& AInformation, bool AAvecNomMachine) {
  const String code = AInformation.GetCodeGenreApplication();
  const TypeInfoOS os = InfoOS();
  // Optional parts carry their own separator, so an absent one leaves no stray mark: with the name
  // "Nom" and the version "2.1", the code "SRV" gives "Nom_SRV/2.1" and an empty code gives
  // "Nom/2.1".
  const String genre = code.empty() ? String() : u"_" + code;
  const String version = AInformation.GetVersionApplication().EnChaine();
  const String plateforme = NomPlateforme(AInformation.GetPlateforme());
  const String pays = CodePaysDistribution(AInformation.GetPaysDistribution());
  const String distribution = os.ServicePack.empty() ? String() : u" " + os.ServicePack;
  const String machine = AAvecNomMachine ? u"; " + NomCompletMachine() : String();
  // The arguments are matched by position: the empty String() holds place 9 so that the machine
  // part stays at place 10.
  return Format(u"%0:s%1:s/%2:s (%3:s; %4:s; Linux %5:s%6:s; %7:s; %8:s%9:s%10:s)",
                {AInformation.GetNomApplication(), genre, version, plateforme, pays, os.Version,
                 distribution, os.ProductType, os.ProcesseurArchitecture, String(), machine});
}

TSessionClientsHttpAvecGestionProxy::TSessionClientsHttpAvecGestionProxy(
    TSessionsClientsHttp& ASessions, const TypeInfoCreationSessionClientsHttp& AInfoCreation)
    : TSessionClientsHttp(AInfoCreation), FSessions(ASessions) {}

// The count is shared by all the sessions of the facade, so only the lock that takes it from 0 to
// 1 looks for a new configuration; a nested or second lock keeps the one in use.
void TSessionClientsHttpAvecGestionProxy::Verrouiller() {
  // The copy changes only between requests, never under one.
  if (FSessions.FCompteurVerrous == 0) FSessions.VerifierChangementConfig(false);
  // Raised after the check, because VerifierChangementConfig does nothing once the count is above
  // zero.
  ++FSessions.FCompteurVerrous;
}

// Each call must answer one Verrouiller, or the count never returns to zero and the refreshes
// stop. The counter is a plain integer, which is one reason a facade serves one thread at a time.
void TSessionClientsHttpAvecGestionProxy::Deverrouiller() { --FSessions.FCompteurVerrous; }

// True only when an automatic treatment was run and came back with a proxy; AProxy then holds it.
bool TSessionClientsHttpAvecGestionProxy::GetProxyPourServeur(StringView ANomServeur,
                                                              uint16_t APortTcp, bool AHttps,
                                                              const IPtr<IAttente>& AAttente,
                                                              String& AProxy) {
  String urlConfig;
  // Resolved here, the session applies the same proxies and exceptions itself.
  if (FSessions.FConfig.ResoudreProxy(ANomServeur, AHttps, AProxy, urlConfig)) return false;
  // From here on the configuration alone could not settle the proxy; urlConfig is what it left for
  // the treatment to work with.
  const TFabriqueTraitementAutoProxy fabrique = FabriqueTraitementAutoProxy();
  if (!fabrique) return false;
  TThreadConfigClientsHttp& threadConfig = FSessions.ThreadConfig();
  const IPtr<ITraitementAutoProxy> traitement =
      fabrique(AAttente, threadConfig, *this, urlConfig, ANomServeur, APortTcp, AHttps);
  // The same AAttente is handed to the treatment as its wake-up object and waited on here; it is
  // dereferenced, so it must not be null.
  ExecuterTraitement(threadConfig, traitement, *AAttente);
  AProxy = traitement->GetProxy();
  return !AProxy.empty();
}

// Stored credentials are tried first, then the user is asked. An answer is stored in the watcher,
// where the other facades on it can find it as well.
bool TSessionClientsHttpAvecGestionProxy::GetInfoAuthProxy(StringView AProxy,
                                                           uint32_t ASchemasSupportes,
                                                           uint32_t APremierSchema,
                                                           TypeInfoAuthHttp& AInfoAuth) {
  // Stays 0 unless TryGetInfoAuthProxy retains a scheme, and 0 is what ends the method without a
  // dialog.
  uint32_t schemaRetenu = 0;
  if (FSessions.ThreadConfig().TryGetInfoAuthProxy(AProxy, ASchemasSupportes, APremierSchema,
                                                   schemaRetenu, AInfoAuth))
    return true;
  // No dialog at a request's creation, nor for schemes stored credentials cannot serve.
  if (schemaRetenu == 0) return false;
  if (!FSessions.DemanderInfoAuthProxy(AProxy, AInfoAuth)) {
    // The base DemanderInfoAuthProxy always refuses, so without an override a proxy that gets this
    // far has its stored credentials removed.
    FSessions.OublierInfoAuthRefusees(AProxy);
    return false;
  }
  // Set after the dialog, so that the retained scheme replaces whatever an override left there,
  // both in the caller's result and in the stored entry.
  AInfoAuth.Schema = schemaRetenu;
  FSessions.ThreadConfig().SetInfoAuthProxy(AProxy, AInfoAuth);
  return true;
}

// The order matters: the thread must have ended before its object is destroyed, or it would go on
// running on freed memory. The unique_ptr calls this only for a non-null pointer.
void TSessionsClientsHttp::TArretThread::operator()(TThreadConfigClientsHttp* AThread) const {
  AThread->DemanderArret();
  AThread->AttendreFin();
  Detruire(AThread);
}

// The folder, the user agent and the URL vector are temporaries; they last until the delegated
// constructor returns, which covers the start of the watcher and its initialisation.
TSessionsClientsHttp::TSessionsClientsHttp(IInformationApplication& AInformation,
                                           IDossierSpecial& ADossierSpecial, bool AAvecNomMachine)
    : TSessionsClientsHttp(DossierCommun(ADossierSpecial),
                           UserAgentClientsHttp(AInformation, AAvecNomMachine), UrlsTestPubliques(),
                           SourceProxyParDefautSysteme()) {}

// FThreadConfig is read from FThreadPossede, which works because members are initialised in the
// order of their declaration; FThreadPossede must stay declared first.
TSessionsClientsHttp::TSessionsClientsHttp(StringView ADossier, StringView AUserAgent,
                                           std::span<const String> AUrlsTestPubliques,
                                           IPtr<ISourceProxyParDefaut> ASourceProxyParDefaut)
    : TImplemente(true),
      FThreadPossede(new TThreadConfigClientsHttp(ADossier, AUserAgent, AUrlsTestPubliques,
                                                  std::move(ASourceProxyParDefaut))),
      FThreadConfig(FThreadPossede.get()),
      FAbonnes(InstancierInvocateurMultiple(
          EntreeServiceInvocable<IAbonneChangementConfigClientsHttp>(), geiAbandonner)) {
  // The first copy is taken only once the watcher has finished initialising. If the wait raises,
  // the members already built are destroyed, so TArretThread still stops and frees the watcher.
  FThreadConfig->Demarrer();
  FThreadConfig->AttendreFinInitialisation();
  VerifierChangementConfig(false);
}

// FThreadPossede stays null here, so this facade never stops the watcher, which must outlive it.
TSessionsClientsHttp::TSessionsClientsHttp(TThreadConfigClientsHttp& AThreadConfig)
    : TImplemente(true),
      FThreadConfig(&AThreadConfig),
      FAbonnes(InstancierInvocateurMultiple(
          EntreeServiceInvocable<IAbonneChangementConfigClientsHttp>(), geiAbandonner)) {
  VerifierChangementConfig(false);
}

// The sessions hold a reference to this facade, so they go first, while the configuration, the
// subscribers and the watcher still exist. The watcher goes last, as the first member declared.
TSessionsClientsHttp::~TSessionsClientsHttp() {
  FSession.reset();
  FSessionAvecAnciennesVersionsTLS.reset();
  FSessionSansAnciennesVersionsTLS.reset();
}

// Sessions come before subscribers, so a subscriber that sends a request from its notification
// already gets the new settings. A session not yet made is skipped, since it will be built from
// FConfig.
void TSessionsClientsHttp::AppliquerConfig() {
  const TypeInfoProxyHttp info = FConfig.GetInfoProxyCourante();
  if (FSessionSansAnciennesVersionsTLS) FSessionSansAnciennesVersionsTLS->Reconfigurer(info, false);
  if (FSessionAvecAnciennesVersionsTLS) FSessionAvecAnciennesVersionsTLS->Reconfigurer(info, true);
  // The two sessions above have a fixed TLS choice; this one follows the configuration's.
  if (FSession) FSession->Reconfigurer(info, FConfig.AnciennesVersionsTLS());
  FAbonnes->GetInvocateurDe<IAbonneChangementConfigClientsHttp>()->SurChangementConfig();
}

// Like the setters below, it hands FConfig to the watcher, which brings the copy up to date and
// returns whether it changed; without a change, no session is touched and nobody is told.
void TSessionsClientsHttp::SetAnciennesVersionsTLS(bool AValeur) {
  Appliquer(FThreadConfig->SetAnciennesVersionsTLS(AValeur, FConfig));
}

void TSessionsClientsHttp::SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AValeur) {
  Appliquer(FThreadConfig->SetGenreConfigProxy(AValeur, FConfig));
}

void TSessionsClientsHttp::SetProxyHttpVesk(StringView AProxy) {
  Appliquer(FThreadConfig->SetProxyHttpVesk(AProxy, FConfig));
}

void TSessionsClientsHttp::SetProxyHttpsVesk(StringView AProxy) {
  Appliquer(FThreadConfig->SetProxyHttpsVesk(AProxy, FConfig));
}

void TSessionsClientsHttp::SetTabExceptionsProxiesVesk(std::span<const String> AValeurs) {
  Appliquer(FThreadConfig->SetTabExceptionsProxiesVesk(AValeurs, FConfig));
}

void TSessionsClientsHttp::SetUrlConfigProxies(StringView AUrl) {
  Appliquer(FThreadConfig->SetUrlConfigProxies(AUrl, FConfig));
}

void TSessionsClientsHttp::AjouterProxyConnu(StringView AProxy) {
  Appliquer(FThreadConfig->AjouterProxyConnu(AProxy, FConfig));
}

void TSessionsClientsHttp::RenommerProxyConnu(StringView AAvant, StringView AApres) {
  // Renaming to the same text returns before the watcher is involved, as in the other renaming
  // methods.
  if (AAvant == AApres) return;
  Appliquer(FThreadConfig->RenommerProxyConnu(AAvant, AApres, FConfig));
}

void TSessionsClientsHttp::SupprimerTabProxiesConnus(std::span<const String> AValeurs) {
  if (AValeurs.empty()) return;
  Appliquer(FThreadConfig->SupprimerTabProxiesConnus(AValeurs, FConfig));
}

void TSessionsClientsHttp::AjouterExceptionProxiesConnue(StringView AException) {
  Appliquer(FThreadConfig->AjouterExceptionProxiesConnue(AException, FConfig));
}

void TSessionsClientsHttp::RenommerExceptionProxiesConnue(StringView AAvant, StringView AApres) {
  if (AAvant == AApres) return;
  Appliquer(FThreadConfig->RenommerExceptionProxiesConnue(AAvant, AApres, FConfig));
}

void TSessionsClientsHttp::SupprimerTabExceptionsProxiesConnues(std::span<const String> AValeurs) {
  if (AValeurs.empty()) return;
  Appliquer(FThreadConfig->SupprimerTabExceptionsProxiesConnues(AValeurs, FConfig));
}

void TSessionsClientsHttp::AjouterUrlConfigProxiesConnue(StringView AUrl) {
  Appliquer(FThreadConfig->AjouterUrlConfigProxiesConnue(AUrl, FConfig));
}

void TSessionsClientsHttp::RenommerUrlConfigProxiesConnue(StringView AAvant, StringView AApres) {
  if (AAvant == AApres) return;
  Appliquer(FThreadConfig->RenommerUrlConfigProxiesConnue(AAvant, AApres, FConfig));
}

void TSessionsClientsHttp::SupprimerTabUrlConfigProxiesConnues(std::span<const String> AValeurs) {
  if (AValeurs.empty()) return;
  Appliquer(FThreadConfig->SupprimerTabUrlConfigProxiesConnues(AValeurs, FConfig));
}

void TSessionsClientsHttp::AjouterUrlTest(StringView AUrl) {
  Appliquer(FThreadConfig->AjouterUrlTest(AUrl, FConfig));
}

void TSessionsClientsHttp::RenommerUrlTest(StringView AAvant, StringView AApres) {
  if (AAvant == AApres) return;
  Appliquer(FThreadConfig->RenommerUrlTest(AAvant, AApres, FConfig));
}

void TSessionsClientsHttp::SupprimerTabUrlTest(std::span<const String> AValeurs) {
  if (AValeurs.empty()) return;
  Appliquer(FThreadConfig->SupprimerTabUrlTest(AValeurs, FConfig));
}

void TSessionsClientsHttp::CopierConfigVeskVersConfigSysteme() {
  Appliquer(FThreadConfig->CopierConfigVeskVersConfigSysteme(FConfig));
}

// Starts from a default configuration instead of a copy of FConfig, so the proxies and exceptions
// in force cannot colour the test of a candidate.
TypeConfigClientsHttp TSessionsClientsHttp::ConfigDeTest() const {
  TypeConfigClientsHttp config;
  config.SetUserAgent(FConfig.UserAgent());
  config.SetUtiliserVersionsTLSDuSysteme(FConfig.UtiliserVersionsTLSDuSysteme());
  config.SetSansSupportTls1_3(FConfig.SansSupportTls1_3());
  config.SetAnciennesVersionsTLS(FConfig.AnciennesVersionsTLS());
  return config;
}

template <class I, class TFabrique>
IPtr<I> TSessionsClientsHttp::ExecuterAvecIdentifiants(const IPtr<IAttente>& AAttente,
                                                       TFabrique AFabrique) {
  // Every pass gets a new treatment from AFabrique, because the previous one has already run and
  // holds its own results and requests.
  while (true) {
    const IPtr<I> traitement = AFabrique();
    ExecuterTraitement(*FThreadConfig, traitement, *AAttente);
    // An empty list of requests makes DemanderInfosAuth return false, so a pass in which no proxy
    // asked ends the loop just as a refusal at the first question does.
    if (!DemanderInfosAuth(traitement->GetTabDemandesAuthProxy())) return traitement;
  }
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::TesterConfig(
    const TypeConfigClientsHttp& AConfig, const IPtr<IAttente>& AAttente) {
  return ExecuterAvecIdentifiants<ITraitementTestConfigClientsHttp>(
             AAttente,
             [&] {
               return CreerReference<ITraitementTestConfigClientsHttp,
                                     TTraitementTestConfigClientsHttp>(AAttente, *FThreadConfig,
                                                                       AConfig);
             })
      ->GetTabResultats();
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::TesterProxy(
    StringView AProxy, const IPtr<IAttente>& AAttente) {
  TypeConfigClientsHttp config = ConfigDeTest();
  // ConfigDeTest leaves the kind at its default, so it is chosen here together with the addresses
  // that belong to it.
  config.SetGenreConfigProxy(gcpConfigVesk);
  config.SetProxyHttpVesk(AProxy);
  config.SetProxyHttpsVesk(AProxy);
  return TesterConfig(config, AAttente);
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::TesterUrlConfig(
    StringView AUrl, const IPtr<IAttente>& AAttente) {
  TypeConfigClientsHttp config = ConfigDeTest();
  config.SetGenreConfigProxy(gcpUrlConfig);
  config.SetUrlConfigProxies(AUrl);
  return TesterConfig(config, AAttente);
}

TypeTabResultatsTestsConfigClientsHttp TSessionsClientsHttp::Tester(
    const IPtr<IAttente>& AAttente) {
  // FConfig goes by reference, so if the copy changes between two passes, the next pass tests the
  // new settings.
  return TesterConfig(FConfig, AAttente);
}

TypeTabPropositionsModifConfigClientsHttp TSessionsClientsHttp::RechercherAutresConfig(
    const IPtr<IAttente>& AAttente) {
  // Taken before the copies made below, because making the session may refresh FConfig. The facade
  // owns the session, so the reference holds through all the passes.
  const TSessionClientsHttp& session = GetSession();
  return ExecuterAvecIdentifiants<ITraitementRechercheAutresConfigClientsHttp>(
             AAttente,
             [&] {
               // Copied again for each pass, so a retry starts from the configuration as it stands
               // then.
               TypeConfigClientsHttp configInit;
               FConfig.CopierSansInfoAuth(configInit);
               return CreerReference<ITraitementRechercheAutresConfigClientsHttp,
                                     TTraitementRechercheAutresConfigClientsHttp>(
                   AAttente, *FThreadConfig, session, configInit);
             })
      ->GetTabPropositions();
}

bool TSessionsClientsHttp::DemanderInfosAuth(const TypeTabDemandesAuthProxy& ADemandes) {
  bool stockees = false;
  for (const TypeDemandeAuthProxy& demande : ADemandes) {
    TypeInfoAuthHttp info;
    if (!DemanderInfoAuthProxy(demande.Proxy, info)) {
      OublierInfoAuthRefusees(demande.Proxy);
      // Earlier answers stay stored and still count: with three requests and a refusal at the
      // second, the first is kept, the second forgotten, the third never asked, and the result is
      // true.
      break;
    }
    info.Schema = demande.SchemaRetenu;
    FThreadConfig->SetInfoAuthProxy(demande.Proxy, info);
    stockees = true;
  }
  return stockees;
}

void TSessionsClientsHttp::OublierInfoAuthRefusees(StringView AProxy) {
  // The watcher takes a span of String, so the view is copied into a local that serves as an array
  // of one; the span is valid only during the call.
  const String proxy(AProxy);
  FThreadConfig->SupprimerInfoAuthDeProxies(std::span<const String>(&proxy, 1));
}

void TSessionsClientsHttp::LancerRecherchesProxies() {
  // No wake-up object is passed, since no thread waits for these treatments.
  FThreadConfig->AjouterTraitement(
      CreerReference<ITraitementConfigClientsHttp, TTraitementRechercheParamProxyNavigateurs>(
          nullptr));
  // Each target is a treatment of its own, with DHCP queued ahead of DNS.
  for (const uint32_t cible : {CiblesWpad::Dhcp, CiblesWpad::Dns})
    FThreadConfig->AjouterTraitement(CreerReference<ITraitementConfigClientsHttp, TTraitementWpad>(
        nullptr, *FThreadConfig, cible));
}

void TSessionsClientsHttp::AppliquerPropositionModifConfig(
    const TypePropositionModifConfigClientsHttp& AProposition) {
  Appliquer(FThreadConfig->AppliquerPropositionModifConfig(AProposition, FConfig));
}

void TSessionsClientsHttp::VerifierChangementConfig(bool AVerifierConfigSysteme) {
  // A refresh now would reconfigure sessions in the middle of a request. It is not lost: the next
  // Verrouiller that finds the count at zero tries again.
  if (FCompteurVerrous > 0) return;
  Appliquer(FThreadConfig->VerifierChangementConfig(FConfig, AVerifierConfigSysteme));
}

void TSessionsClientsHttp::Abonner(const IPtr<IAbonneChangementConfigClientsHttp>& AAbonne) {
  FAbonnes->Ajouter(AAbonne);
}

void TSessionsClientsHttp::Desabonner(const IPtr<IAbonneChangementConfigClientsHttp>& AAbonne) {
  FAbonnes->Retirer(AAbonne);
}

// ASession is one of the facade's own members, filled on the first call; later calls return the
// same object without a refresh, which is then left to Verrouiller.
TSessionClientsHttp& TSessionsClientsHttp::Session(
    std::unique_ptr<TSessionClientsHttpAvecGestionProxy>& ASession, bool AAnciennesVersionsTLS) {
  if (!ASession) {
    // Refreshed first, so the new session starts with the current proxy settings; AppliquerConfig
    // passes over ASession, which is still null.
    VerifierChangementConfig(false);
    ASession = std::make_unique<TSessionClientsHttpAvecGestionProxy>(
        *this, FConfig.GetInfoCreationSession(AAnciennesVersionsTLS));
  }
  return *ASession;
}

TSessionClientsHttp& TSessionsClientsHttp::GetSessionSansAnciennesVersionsTLS() {
  return Session(FSessionSansAnciennesVersionsTLS, false);
}

TSessionClientsHttp& TSessionsClientsHttp::GetSessionAvecAnciennesVersionsTLS() {
  return Session(FSessionAvecAnciennesVersionsTLS, true);
}

TSessionClientsHttp& TSessionsClientsHttp::GetSession() {
  return Session(FSession, FConfig.AnciennesVersionsTLS());
}

// The new facade shares only the watcher: it has its own copy, sessions, lock count and
// subscribers. It is a plain TSessionsClientsHttp even when made from a derived class, so an
// override of DemanderInfoAuthProxy does not carry over.
IPtr<ISessionsClientsHttp> TSessionsClientsHttp::CreerSessionsClientsHttp() {
  return CreerReference<ISessionsClientsHttp, TSessionsClientsHttp>(*FThreadConfig);
}

// Callers read false as a refusal by the user, so with this version ExecuterAvecIdentifiants stops
// after a single pass.
bool TSessionsClientsHttp::DemanderInfoAuthProxy(StringView, TypeInfoAuthHttp&) { return false; }
