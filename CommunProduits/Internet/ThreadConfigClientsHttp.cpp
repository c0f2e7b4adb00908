/*
 * Keeps one HTTP-client configuration in step with callers' copies, a settings file and the
 * system's default proxy. Callers change it through ChangementGarde, which compares revisions
 * under FSectionCritique, applies the change and signals the watcher thread. That thread sleeps in
 * Boucler; a signal leads to TraiterEvenement, which runs the queued treatments and writes the
 * file if the revision has moved since the last read or write. A folder notification leads to a
 * check of the file, and a quiet delay to a new look at the system proxy. Execute passes normal
 * and failed ends alike to Finir, which stores the error and wakes the waiters.
 */
#include "CommunProduits/Internet/ThreadConfigClientsHttp.h"

#include <utility>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Systeme/RestrictionsApiWindows.h"

KZ_CHAINE_RESSOURCE(ThreadConfigClientsHttp, AucunMessage, u"Aucun message");
KZ_CHAINE_RESSOURCE(ThreadConfigClientsHttp, NomServeurAvecBarre,
                    u"Un nom de serveur ne doit pas contenir le caractère \"/\"");

namespace {

constexpr StringView kNomFichier = u"ConfigClientsHttp.xcfg";

[[noreturn]] void RaiserEchec(uint32_t AErreur, StringView AAppel) {
  throw CreerExceptionErreurWindows(kPatternErreurInterne, AErreur, AAppel);
}

// Looks for the slash only: an empty name passes.
void VerifierNomServeur(StringView ANom) {
  if (ANom.find(u'/') != StringView::npos)
    throw Exception(ChargerChaine(ThreadConfigClientsHttp_RS_NomServeurAvecBarre));
}

class TSourceProxyParDefautSysteme : public TImplemente<TObjetInterfacable, ISourceProxyParDefaut> {
 public:
  KZ_CLASSE(TSourceProxyParDefautSysteme, TObjetInterfacable)
  TSourceProxyParDefautSysteme() : TImplemente(true) {}

  TypeInfoProxyHttp Lire() override { return TypeInfoProxyHttp::GetConfigProxyParDefaut(); }
  void Ecrire(const TypeInfoProxyHttp& AInfoProxy) override {
    TypeInfoProxyHttp::SetConfigProxyParDefaut(AInfoProxy);
  }
};

// Hands the settings file's external modifications to the watcher (not owned: the file lives
// in the watcher's body).
class TTraitementModifExterneConfigClientsHttp
    : public TImplemente<TObjetInterfacable, ITraitementModifExternePersistanceApplicatif> {
 public:
  KZ_CLASSE(TTraitementModifExterneConfigClientsHttp, TObjetInterfacable)
  explicit TTraitementModifExterneConfigClientsHttp(TThreadConfigClientsHttp& AThread)
      : TImplemente(true), FThread(AThread) {}

  void SurModificationExterne(IPersistanceParametresApplicatif& APersistance, bool) override {
    FThread.Recharger(APersistance);
  }

 private:
  TThreadConfigClientsHttp& FThread;
};

}  // namespace

IPtr<ISourceProxyParDefaut> SourceProxyParDefautSysteme() {
  return CreerReference<ISourceProxyParDefaut, TSourceProxyParDefautSysteme>();
}

TThreadConfigClientsHttp::TThreadConfigClientsHttp(
    StringView ADossier, StringView AUserAgent, std::span<const String> AUrlsTestPubliques,
    IPtr<ISourceProxyParDefaut> ASourceProxyParDefaut)
    : TKzThread(nullptr, true),
      FNomDossierASurveiller(ADossier),
      FSourceProxyParDefaut(std::move(ASourceProxyParDefaut)) {
  // A failed creation of the wake-up event is raised here, in the constructing thread, since
  // without it the body could not be woken.
  if (const uint32_t erreur = FSurveillance.CodeErreurCreation()) RaiserEchec(erreur, u"eventfd");
  FConfig.SetUserAgent(AUserAgent);
  FConfig.SetUtiliserVersionsTLSDuSysteme(RestrictionsApiWindows().UtiliserVersionsTLSDuSysteme);
  FConfig.SetSansSupportTls1_3(RestrictionsApiWindows().WinhttpSansSupportTls1_3);
  for (const String& url : AUrlsTestPubliques) FConfig.AjouterUrlTest(url);
}

void TThreadConfigClientsHttp::AvantDestruction() {
  // The body may be asleep in its wait: it must be woken before the join.
  DemanderArret();
  TKzThread::AvantDestruction();
  // A worker marks its treatment done before its last signal: the body may have collected it
  // and ended while the worker still signals.
  std::unique_lock verrou(FVerrouTravailleurs);
  FDepartTravailleur.wait(verrou, [this] { return FTravailleurs == 0; });
}

void TThreadConfigClientsHttp::InscrireTravailleur() {
  std::lock_guard verrou(FVerrouTravailleurs);
  ++FTravailleurs;
}

// Signal, decrement and notification share one lock. AvantDestruction, waiting for zero under the
// same lock, cannot go on and let the object be destroyed while the worker still uses the event or
// the condition variable.
void TThreadConfigClientsHttp::DesinscrireTravailleur(bool ASignaler) {
  std::lock_guard verrou(FVerrouTravailleurs);
  if (ASignaler) SignalerEvenement();
  --FTravailleurs;
  FDepartTravailleur.notify_all();
}

// Arreter serves as a general wake-up of the wait, not as a stop order: TraiterEvenement decides
// whether the loop ends.
void TThreadConfigClientsHttp::SignalerEvenement() { FSurveillance.Arreter(); }

void TThreadConfigClientsHttp::AjouterTraitement(
    const IPtr<ITraitementConfigClientsHttp>& ATraitement) {
  {
    std::lock_guard verrou(FSectionCritique);
    // Listed before the signal below, so the pass that the signal starts finds the treatment.
    FTraitementsEnCours.push_back(ATraitement);
  }
  // Queued after the end: nobody would collect it.
  if (FFini.load()) ATraitement->ReveillerAttente();
  SignalerEvenement();
}

void TThreadConfigClientsHttp::DemanderArret() {
  // The flag is set before the signal. In the other order the loop could wake, see no stop request
  // and go back to sleep, and its delay branch does not look at the flag.
  FArretDemande.store(true);
  SignalerEvenement();
}

bool TThreadConfigClientsHttp::AppliquerRegleCopie(TypeConfigClientsHttp& AConfig) {
  // Revisions are compared for equality, not for age: any difference replaces the caller's copy.
  if (AConfig.Revision() == FConfig.Revision()) return false;
  FConfig.CopierSansInfoAuth(AConfig);
  return true;
}

// With copy and configuration both at revision 7, the change is applied; if it moves the
// configuration to 8, the second rule check refreshes the copy and the answer is true. With the
// copy at 6, the copy is refreshed, the change is dropped and the answer is also true. False means
// that the change left the revision where it was. If AChangement raises, the copy is not refreshed
// and no signal is sent.
template <typename TChangement>
bool TThreadConfigClientsHttp::ChangementGarde(TypeConfigClientsHttp& AConfig,
                                               TChangement AChangement) {
  std::lock_guard verrou(FSectionCritique);
  if (AppliquerRegleCopie(AConfig)) return true;
  AChangement(FConfig);
  const bool copie = AppliquerRegleCopie(AConfig);
  // Sent even when the revision did not move: the watcher then finds nothing to write.
  SignalerEvenement();
  return copie;
}

void TThreadConfigClientsHttp::RafraichirConfigSysteme() {
  const TypeInfoProxyHttp info = FSourceProxyParDefaut->Lire();
  // The flag makes the first reading count even if it equals the default-constructed value. Later
  // readings that bring nothing new stop here and leave the configuration untouched.
  if (FInfoProxyParDefautLue && info == FInfoProxyParDefautSysteme) return;
  FInfoProxyParDefautSysteme = info;
  FInfoProxyParDefautLue = true;
  FConfig.AppliquerConfigSysteme(info);
  SignalerEvenement();
}

bool TThreadConfigClientsHttp::VerifierChangementConfig(TypeConfigClientsHttp& AConfig,
                                                        bool AVerifierConfigSysteme) {
  std::lock_guard verrou(FSectionCritique);
  if (AVerifierConfigSysteme) RafraichirConfigSysteme();
  // Compared after the refresh, so a system proxy change that was just read reaches the caller in
  // this same call.
  return AppliquerRegleCopie(AConfig);
}

bool TThreadConfigClientsHttp::SetAnciennesVersionsTLS(bool AValeur,
                                                       TypeConfigClientsHttp& AConfig) {
  // The lambda captures its arguments by reference, which works because ChangementGarde runs it
  // before returning. The same holds for the setters below.
  return ChangementGarde(AConfig,
                         [&](TypeConfigClientsHttp& c) { c.SetAnciennesVersionsTLS(AValeur); });
}

bool TThreadConfigClientsHttp::SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AValeur,
                                                   TypeConfigClientsHttp& AConfig) {
  return ChangementGarde(AConfig,
                         [&](TypeConfigClientsHttp& c) { c.SetGenreConfigProxy(AValeur); });
}

bool TThreadConfigClientsHttp::SetProxyHttpVesk(StringView AProxy, TypeConfigClientsHttp& AConfig) {
  return ChangementGarde(AConfig, [&](TypeConfigClientsHttp& c) { c.SetProxyHttpVesk(AProxy); });
}

bool TThreadConfigClientsHttp::SetProxyHttpsVesk(StringView AProxy,
                                                 TypeConfigClientsHttp& AConfig) {
  return ChangementGarde(AConfig, [&](TypeConfigClientsHttp& c) { c.SetProxyHttpsVesk(AProxy); });
}

bool TThreadConfigClientsHttp::SetTabExceptionsProxiesVesk(std::span<const String> AValeurs,
                                                           TypeConfigClientsHttp& AConfig) {
  return ChangementGarde(
      AConfig, [&](TypeConfigClientsHttp& c) { c.SetTabExceptionsProxiesVesk(AValeurs); });
}

bool TThreadConfigClientsHttp::SetUrlConfigProxies(StringView AUrl,
                                                   TypeConfigClientsHttp& AConfig) {
  return ChangementGarde(AConfig, [&](TypeConfigClientsHttp& c) { c.SetUrlConfigProxies(AUrl); });
}

bool TThreadConfigClientsHttp::AjouterProxyConnu(StringView AProxy,
                                                 TypeConfigClientsHttp& AConfig) {
  VerifierNomServeur(AProxy);
  return ChangementGarde(AConfig, [&](TypeConfigClientsHttp& c) { c.AjouterProxyConnu(AProxy); });
}

bool TThreadConfigClientsHttp::RenommerProxyConnu(StringView AAvant, StringView AApres,
                                                  TypeConfigClientsHttp& AConfig) {
  // Only the new name is checked, so a known name that holds a slash can still be renamed.
  VerifierNomServeur(AApres);
  return ChangementGarde(AConfig, [&](TypeConfigClientsHttp& c) {
    // Removal comes first: if both names are equal the entry ends up present, whereas adding first
    // would end by removing it. Both steps share one revision check, so a stale copy can't cause
    // half a rename.
    c.SupprimerProxyConnu(AAvant);
    c.AjouterProxyConnu(AApres);
  });
}

bool TThreadConfigClientsHttp::SupprimerTabProxiesConnus(std::span<const String> AValeurs,
                                                         TypeConfigClientsHttp& AConfig) {
  // One guarded change for the whole list: a stale copy drops the entire batch, and a current one
  // gets a single refresh at the end.
  return ChangementGarde(AConfig, [&](TypeConfigClientsHttp& c) {
    for (const String& proxy : AValeurs) c.SupprimerProxyConnu(proxy);
  });
}

bool TThreadConfigClientsHttp::AjouterExceptionProxiesConnue(StringView AException,
                                                             TypeConfigClientsHttp& AConfig) {
  VerifierNomServeur(AException);
  return ChangementGarde(
      AConfig, [&](TypeConfigClientsHttp& c) { c.AjouterExceptionProxiesConnue(AException); });
}

bool TThreadConfigClientsHttp::RenommerExceptionProxiesConnue(StringView AAvant, StringView AApres,
                                                              TypeConfigClientsHttp& AConfig) {
  VerifierNomServeur(AApres);
  return ChangementGarde(AConfig, [&](TypeConfigClientsHttp& c) {
    c.SupprimerExceptionProxiesConnue(AAvant);
    c.AjouterExceptionProxiesConnue(AApres);
  });
}

bool TThreadConfigClientsHttp::SupprimerTabExceptionsProxiesConnues(
    std::span<const String> AValeurs, TypeConfigClientsHttp& AConfig) {
  return ChangementGarde(AConfig, [&](TypeConfigClientsHttp& c) {
    for (const String& exception : AValeurs) c.SupprimerExceptionProxiesConnue(exception);
  });
}

bool TThreadConfigClientsHttp::AjouterUrlConfigProxiesConnue(StringView AUrl,
                                                             TypeConfigClientsHttp& AConfig) {
  // No name check here, unlike for proxies and exceptions: URLs contain slashes.
  return ChangementGarde(AConfig,
                         [&](TypeConfigClientsHttp& c) { c.AjouterUrlConfigProxiesConnue(AUrl); });
}

bool TThreadConfigClientsHttp::RenommerUrlConfigProxiesConnue(StringView AAvant, StringView AApres,
                                                              TypeConfigClientsHttp& AConfig) {
  return ChangementGarde(AConfig, [&](TypeConfigClientsHttp& c) {
    c.SupprimerUrlConfigProxiesConnue(AAvant);
    c.AjouterUrlConfigProxiesConnue(AApres);
  });
}

bool TThreadConfigClientsHttp::SupprimerTabUrlConfigProxiesConnues(std::span<const String> AValeurs,
                                                                   TypeConfigClientsHttp& AConfig) {
  return ChangementGarde(AConfig, [&](TypeConfigClientsHttp& c) {
    for (const String& url : AValeurs) c.SupprimerUrlConfigProxiesConnue(url);
  });
}

bool TThreadConfigClientsHttp::AjouterUrlTest(StringView AUrl, TypeConfigClientsHttp& AConfig) {
  return ChangementGarde(AConfig, [&](TypeConfigClientsHttp& c) { c.AjouterUrlTest(AUrl); });
}

bool TThreadConfigClientsHttp::RenommerUrlTest(StringView AAvant, StringView AApres,
                                               TypeConfigClientsHttp& AConfig) {
  return ChangementGarde(AConfig, [&](TypeConfigClientsHttp& c) {
    c.SupprimerUrlTest(AAvant);
    c.AjouterUrlTest(AApres);
  });
}

bool TThreadConfigClientsHttp::SupprimerTabUrlTest(std::span<const String> AValeurs,
                                                   TypeConfigClientsHttp& AConfig) {
  return ChangementGarde(AConfig, [&](TypeConfigClientsHttp& c) {
    for (const String& url : AValeurs) c.SupprimerUrlTest(url);
  });
}

bool TThreadConfigClientsHttp::CopierConfigVeskVersConfigSysteme(TypeConfigClientsHttp& AConfig) {
  // The write comes first, so a refusal leaves the lambda before the configuration is touched. The
  // system's proxy is then read back and applied before the kind switches to it. The private
  // refresh is called directly because the lock is already held and std::mutex is not recursive.
  return ChangementGarde(AConfig, [&](TypeConfigClientsHttp& c) {
    FSourceProxyParDefaut->Ecrire(c.GetInfoProxy(gcpConfigVesk));
    RafraichirConfigSysteme();
    c.SetGenreConfigProxy(gcpConfigSysteme);
  });
}

bool TThreadConfigClientsHttp::AppliquerPropositionModifConfig(
    const TypePropositionModifConfigClientsHttp& AProposition, TypeConfigClientsHttp& AConfig) {
  return ChangementGarde(AConfig,
                         [&](TypeConfigClientsHttp& c) { c.AppliquerProposition(AProposition); });
}

bool TThreadConfigClientsHttp::TryGetInfoAuthProxy(StringView AProxy, uint32_t ASchemas,
                                                   uint32_t APremierSchema, uint32_t& ASchemaRetenu,
                                                   TypeInfoAuthHttp& AInfoAuth) {
  std::lock_guard verrou(FSectionCritique);
  const int32_t revision = FConfig.Revision();
  const bool trouve =
      FConfig.TryGetInfoAuthProxy(AProxy, ASchemas, APremierSchema, ASchemaRetenu, AInfoAuth);
  // The lookup itself may change the configuration, and the moved revision is the only sign of it.
  // A plain read causes no wake-up.
  if (FConfig.Revision() != revision) SignalerEvenement();
  return trouve;
}

// Takes no caller's copy and makes no revision check: copies are handed out without credentials,
// so there is nothing in them to compare or refresh.
void TThreadConfigClientsHttp::SetInfoAuthProxy(StringView AProxy,
                                                const TypeInfoAuthHttp& AInfoAuth) {
  std::lock_guard verrou(FSectionCritique);
  FConfig.SetInfoAuthProxy(AProxy, AInfoAuth);
  SignalerEvenement();
}

std::vector<String> TThreadConfigClientsHttp::GetTabProxiesAvecInfoAuth() {
  std::lock_guard verrou(FSectionCritique);
  return FConfig.GetTabProxiesAvecInfoAuth();
}

void TThreadConfigClientsHttp::SupprimerInfoAuthDeProxies(std::span<const String> AProxies) {
  std::lock_guard verrou(FSectionCritique);
  const int32_t revision = FConfig.Revision();
  for (const String& proxy : AProxies) FConfig.SupprimerInfoAuthProxy(proxy);
  // One signal at most for the whole list, and none if no removal moved the revision.
  if (FConfig.Revision() != revision) SignalerEvenement();
}

void TThreadConfigClientsHttp::VerifierEnVie() {
  if (!FFini.load()) return;
  std::exception_ptr exception;
  {
    std::lock_guard verrou(FSectionCritique);
    // The pointer is copied under the lock and rethrown outside it, so the lock is not held while
    // the caller handles the error. A null pointer means a normal end and leads to the fixed
    // message.
    exception = FExceptionFin;
  }
  if (exception) std::rethrow_exception(exception);
  throw Exception(ChargerChaine(ThreadConfigClientsHttp_RS_AucunMessage));
}

// Takes the lock itself, so it must not be called with the lock held. The system proxy is read
// again after the document, so a change found there is applied on top of what the file said.
void TThreadConfigClientsHttp::LireDocument(IPersistanceParametresApplicatif& APersistance) {
  std::lock_guard verrou(FSectionCritique);
  FConfig.LireXml(APersistance.GetNodeRoot());
  RafraichirConfigSysteme();
  // The reference revision is taken after reading and before the clean-up, so loading alone does
  // not cause a write. If the file holds "a" and "b/c", removing "b/c" moves the revision past
  // this value, and the signal below gets the file written with "a" only.
  FRevisionDerniereEcriture = FConfig.Revision();
  // Names with "/" cannot be server names: dropped, and the file written without them.
  for (const String& proxy : std::vector(FConfig.TabProxiesConnus().Elements()))
    if (proxy.find(u'/') != String::npos) FConfig.SupprimerProxyConnu(proxy);
  // Iterates over a copy because the removal changes the collection being read.
  for (const String& exception : std::vector(FConfig.TabExceptionsProxiesConnues().Elements()))
    if (exception.find(u'/') != String::npos) FConfig.SupprimerExceptionProxiesConnue(exception);
  if (FConfig.Revision() != FRevisionDerniereEcriture) SignalerEvenement();
}

void TThreadConfigClientsHttp::Recharger(IPersistanceParametresApplicatif& APersistance) {
  APersistance.LireFichier();
  LireDocument(APersistance);
  // Wakes the controlling thread once the reloaded configuration is in place.
  ReveillerThreadPrincipal();
}

void TThreadConfigClientsHttp::Execute() {
  try {
    // The file name is appended directly to the folder, hence its required final slash: "x/" gives
    // "x/ConfigClientsHttp.xcfg". This reference is local to the try block, so it is released
    // before either call of Finir.
    const IPtr<TPersistanceParametresApplicatif> persistance =
        CreerReference<TPersistanceParametresApplicatif>(
            TypeNiveauDossierSpecial::NDS_Societe, FNomDossierASurveiller + String(kNomFichier),
            nullptr, u"1");
    persistance->SetTraitementModifExterne(
        CreerReference<ITraitementModifExternePersistanceApplicatif,
                       TTraitementModifExterneConfigClientsHttp>(*this));
    Boucler(*persistance);
  } catch (...) {
    // The error is recorded for the waiters, then rethrown to the base class. The normal call of
    // Finir stands outside the try block, so an error raised there does not run it a second time.
    Finir(std::current_exception());
    throw;
  }
  Finir(nullptr);
}

void TThreadConfigClientsHttp::Boucler(IPersistanceParametresApplicatifPartages& APersistance) {
  LireDocument(APersistance);
  int64_t prochaineConfigSysteme = Horloge().Tick() + kPeriodeConfigSystemeMs;
  // Signalled only after the document has been read, so a thread waiting for the initialisation
  // finds the file's settings in place. An error in that reading leaves before this point.
  SignalerFinInitialisation();

  // Closes the folder watch on each way out of the loop, whether by return or by exception.
  struct TFermeture {
    TSurveillanceDossier& Surveillance;
    ~TFermeture() { Surveillance.FermerSurveillance(); }
  } fermeture{FSurveillance};
  StringView appel;
  // The two filters cover a file rewritten in place as well as one created, renamed or deleted.
  if (const uint32_t erreur = FSurveillance.Surveiller(
          FNomDossierASurveiller, FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_FILE_NAME,
          appel))
    RaiserEchec(erreur, appel);
  // Catches a write made between the first reading and the start of the watch, for which no
  // notification would come.
  APersistance.VerifierModifExterne();
  for (;;) {
    uint32_t erreur = 0;
    switch (FSurveillance.Attendre(kDelaiAttenteMs, erreur, appel)) {
      // Reached after any SignalerEvenement, whether for a change, a new treatment or a stop
      // request.
      case TypeReveilSurveillance::Arret: {
        bool arreter = false;
        TraiterEvenement(APersistance, arreter);
        if (arreter) return;
        break;
      }
      case TypeReveilSurveillance::Notification:
        // The notification concerns the whole folder, so the settings file still has to be checked
        // for a change of its own.
        APersistance.VerifierModifExterne();
        break;
      case TypeReveilSurveillance::Delai: {
        std::lock_guard verrou(FSectionCritique);
        // Looked at only when a wait runs its full 10 s. In a quiet period the fifth timeout, at
        // about 50 s, refreshes the proxy. A wake-up at 45 s starts a new wait, which moves the
        // refresh to about 55 s.
        if (Horloge().Tick() >= prochaineConfigSysteme) {
          prochaineConfigSysteme = Horloge().Tick() + kPeriodeConfigSystemeMs;
          RafraichirConfigSysteme();
        }
        break;
      }
      case TypeReveilSurveillance::Echec:
        // A failed wait ends the thread: the error leaves through Execute, which passes it to
        // Finir.
        RaiserEchec(erreur, appel);
    }
  }
}

void TThreadConfigClientsHttp::TraiterEvenement(IPersistanceParametresApplicatif& APersistance,
                                                bool& AArreter) {
  bool aEcrire = false;
  {
    std::lock_guard verrou(FSectionCritique);
    // A copy is walked because finished treatments are erased from the real list inside the loop.
    // Those not finished stay listed and are called again at the next signal.
    const std::vector<IPtr<ITraitementConfigClientsHttp>> traitements = FTraitementsEnCours;
    for (const IPtr<ITraitementConfigClientsHttp>& traitement : traitements) {
      // Runs under FSectionCritique, so a treatment must work on the configuration it receives:
      // calling back a public method that takes the lock would block this thread on itself.
      traitement->Traiter(FConfig);
      if (traitement->GetAcheve()) std::erase(FTraitementsEnCours, traitement);
    }
    // Covers changes made by callers, by the system proxy and by the treatments just run, so
    // several changes since the last pass cost one write.
    if (FConfig.Revision() != FRevisionDerniereEcriture) {
      FConfig.EcrireXml(APersistance.GetNodeRoot());
      FRevisionDerniereEcriture = FConfig.Revision();
      aEcrire = true;
    }
    // Evaluated after the erasures: with a stop requested and one treatment unfinished, the loop
    // goes on until a later signal finds the list empty.
    AArreter = FArretDemande.load() && FTraitementsEnCours.empty();
  }
  if (!aEcrire) return;
  // The document was filled under the lock, but the disk write happens outside it, so callers are
  // not held up. It also runs on the pass that ends the loop, so the last changes reach the file.
  APersistance.EcrireFichier();
  ReveillerThreadPrincipal();
}

void TThreadConfigClientsHttp::Finir(std::exception_ptr AException) {
  std::vector<IPtr<ITraitementConfigClientsHttp>> traitements;
  {
    std::lock_guard verrou(FSectionCritique);
    // Stored before FFini is set, because VerifierEnVie reads it as soon as it sees the flag.
    FExceptionFin = std::move(AException);
    // Copied so that the waiters can be woken without holding the lock.
    traitements = FTraitementsEnCours;
  }
  FFini.store(true);
  // Waiters on other threads are woken only by their treatment.
  for (const IPtr<ITraitementConfigClientsHttp>& traitement : traitements)
    traitement->ReveillerAttente();
  TClasseFinalisable::FinaliserTout(cfFinalisationThread);
  ReveillerThreadPrincipal();
}

// Shares ownership of the treatment but keeps only a plain reference to the watcher, which must
// outlive the wait.
TConditionFinDAttenteTraitementConfigClientsHttp::TConditionFinDAttenteTraitementConfigClientsHttp(
    TThreadConfigClientsHttp& AThread, IPtr<ITraitementConfigClientsHttp> ATraitement)
    : TImplemente(true), FThread(AThread), FTraitement(std::move(ATraitement)) {}

// Both arguments are ignored. While the watcher lives and the treatment is unfinished,
// VerifierEnVie returns quietly and the wait goes on.
bool TConditionFinDAttenteTraitementConfigClientsHttp::EstAtteinte(bool, bool) {
  // A treatment done before the watcher's normal end is no failure.
  if (FTraitement->GetAcheve()) return true;
  FThread.VerifierEnVie();
  return false;
}

void ExecuterTraitement(TThreadConfigClientsHttp& AThread,
                        const IPtr<ITraitementConfigClientsHttp>& ATraitement, IAttente& AAttente) {
  // Queued before the wait begins; a treatment already done when the condition is first evaluated
  // satisfies it at once.
  AThread.AjouterTraitement(ATraitement);
  AAttente.Attendre(
      CreerReference<IConditionFinDAttente, TConditionFinDAttenteTraitementConfigClientsHttp>(
          AThread, ATraitement),
      0);
}
