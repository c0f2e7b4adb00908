/*
 * Each round handles at most one message: PrendreMessage polls the sources without sleeping and
 * serves the first kind that is ready, else Inactivite runs the idle work and may sleep. What a
 * poll or a sleep collects waits in two queues, from which later rounds take one entry at a time.
 * Terminer only posts the quit; PrendreMessage turns it into the terminated state when nothing
 * else is ready. The constructor installs two hooks that refer to this loop, and the destructor
 * withdraws them.
 */
#include "CommunProduits/Application/BouclePrincipaleSources.h"

#include <cassert>
#include <cstdio>
#include <exception>

#include "CommunProduits/Application/AppelsThreadPrincipal.h"
#include "CommunProduits/Execution/ReveilThreadPrincipal.h"
#include "CommunProduits/Execution/TimerBoucle.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/RecolteProcessus.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"

// Lets code that knows only the wake-up hook end this loop's sleep. It keeps a plain reference to
// the sources, so it must be uninstalled before they are destroyed.
class TBouclePrincipaleSources::TReveil final
    : public TImplemente<TObjetInterfacable, IReveilThread> {
 public:
  KZ_CLASSE(TReveil, TObjetInterfacable)
  explicit TReveil(ISourcesBouclePrincipale& ASources) : TImplemente(true), FSources(ASources) {}

  void Reveiller(TObject* ASender) override {
    (void)ASender;
    FSources.Reveiller();
  }
  // The longest sleeps are the waits' business (their loop timer).
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}

 private:
  ISourcesBouclePrincipale& FSources;
};

TBouclePrincipaleSources::TBouclePrincipaleSources(
    std::unique_ptr<ISourcesBouclePrincipale> ASources)
    : FSources(std::move(ASources)), FReveil(CreerReference<TReveil>(*FSources)) {
  InstallerReveilThreadPrincipal(FReveil.get());
  // Children nobody waits for are reaped when their pidfd becomes readable.
  DefinirSurveillantProcessus([this](int APidfd) {
    // Watches for one event only. Removing the watch erases this very handler from the map while
    // it runs, which works because PrendreMessage calls a copy.
    SurveillerDescripteur(APidfd, [this, APidfd] {
      NePlusSurveillerDescripteur(APidfd);
      RecolterProcessusConfie(APidfd);
    });
  });
}

TBouclePrincipaleSources::~TBouclePrincipaleSources() {
  DefinirSurveillantProcessus(nullptr);
  InstallerReveilThreadPrincipal(nullptr);
}

// An exception costs one round, not the loop. The test is on FTerminee, not on the posted quit, so
// that messages already waiting are processed first.
void TBouclePrincipaleSources::Executer(const IPtr<IConditionFinDAttente>& ACondition) {
  while (!FTerminee) {
    try {
      TraiterMessage(ACondition);
    } catch (const std::exception& e) {
      SignalerException(e);
    }
  }
}

void TBouclePrincipaleSources::SignalerException(const std::exception& AException) {
  // The silent exception, as the toolkit's handler treats it.
  if (dynamic_cast<const EAbort*>(&AException)) return;
  if (FSurException) {
    FSurException(AException);
  } else {
    // The toolkit's default handler, without a window to show the message in.
    std::fprintf(stderr, "%s\n", EnUtf8(MessageException(AException)).c_str());
    std::fflush(stderr);
  }
}

void TBouclePrincipaleSources::TraiterMessage(const IPtr<IConditionFinDAttente>& ACondition) {
  assert(EstThreadPrincipal());
  if (!PrendreMessage()) Inactivite(ACondition);
}

// Ends at the first poll that finds nothing. An exception from a handler goes to the caller, since
// the catch is in Executer.
void TBouclePrincipaleSources::TraiterMessagesPrets() {
  assert(EstThreadPrincipal());
  while (PrendreMessage()) {
  }
}

void TBouclePrincipaleSources::SurveillerDescripteur(int ADescripteur,
                                                     std::function<void()> ASurPret) {
  // Watching a descriptor again replaces its handler. The handler is stored first because
  // Collecter ignores descriptors that have none.
  FDescripteurs[ADescripteur] = std::move(ASurPret);
  FSources->Surveiller(ADescripteur);
}

void TBouclePrincipaleSources::NePlusSurveillerDescripteur(int ADescripteur) {
  FSources->NePlusSurveiller(ADescripteur);
  FDescripteurs.erase(ADescripteur);
  // Readiness already queued must go too, or a later round would take a number that is no longer
  // watched and that the system may have given to another file.
  std::erase(FDescripteursPrets, ADescripteur);
}

void TBouclePrincipaleSources::Collecter(bool ABloquer) {
  TypeSourcesPretes prets = FSources->Attendre(ABloquer);
  FSignaux.insert(FSignaux.end(), prets.Signaux.begin(), prets.Signaux.end());
  // A descriptor is queued once at most: if 7 waits behind 5 and the next poll reports 7 again, it
  // keeps its single entry. Signals are all kept, in order.
  for (const int descripteur : prets.Descripteurs)
    if (FDescripteurs.contains(descripteur) &&
        std::find(FDescripteursPrets.begin(), FDescripteursPrets.end(), descripteur) ==
            FDescripteursPrets.end())
      FDescripteursPrets.push_back(descripteur);
}

bool TBouclePrincipaleSources::PrendreMessage() {
  Collecter(false);
  if (!FSignaux.empty()) {
    const int signal = FSignaux.front();
    FSignaux.pop_front();
    // A dropped signal still counts as a message, so this round does not go idle.
    if (FTerminee) return true;
    if (FSurSignal)
      FSurSignal(signal);
    else
      Terminer();
    return true;
  }
  if (!FDescripteursPrets.empty()) {
    const int descripteur = FDescripteursPrets.front();
    FDescripteursPrets.pop_front();
    // A copy: the handler may stop watching its descriptor.
    const std::function<void()> surPret = FDescripteurs[descripteur];
    if (surPret) surPret();
    return true;
  }
  if (PrendreMessageSupplementaire()) return true;
  int64_t echeance;
  // All the timers due form a single message, and their errors go to SurErreurTimer instead of
  // leaving the round.
  if (TTimerBoucle::ProchaineEcheance(echeance) && echeance <= MaintenantTick()) {
    TTimerBoucle::DeclencherEchus([this](const std::exception& e) { SurErreurTimer(e); });
    return true;
  }
  // Reached only when no other source has anything ready, which places the quit after the messages
  // that were waiting.
  if (FQuitterPoste && !FTerminee) {
    FQuitterPoste = false;
    FTerminee = true;
    // Taken out of the field before the call, so the hook runs once even if it pumps messages
    // itself; it already sees the loop as terminated.
    const std::function<void()> surQuitter = std::move(FSurQuitter);
    FSurQuitter = nullptr;
    if (surQuitter) surQuitter();
    return true;
  }
  return false;
}

void TBouclePrincipaleSources::Inactivite(const IPtr<IConditionFinDAttente>& ACondition) {
  bool fini = true;
  if (FSurInactivite) FSurInactivite(fini);
  // Served whatever the idle handler answered. A call that ran may have created new work, so the
  // loop polls again before it sleeps.
  if (ServirAppelsThreadPrincipal()) fini = false;
  if (!fini || GetTerminaisonEnCours()) return;
  if (ACondition && ACondition->EstAtteinte(false, true)) return;
  // The condition runs the main-loop services, which may have ended the loop.
  if (GetTerminaisonEnCours()) return;
  // Without a loop timer the deadline stays empty, and only another source or Reveiller ends the
  // sleep.
  std::optional<int64_t> echeance;
  int64_t prochaine;
  if (TTimerBoucle::ProchaineEcheance(prochaine)) echeance = prochaine;
  Dormir(echeance);
}

void TBouclePrincipaleSources::Dormir(std::optional<int64_t> AEcheance) {
  FSources->ArmerEcheance(AEcheance);
  Collecter(true);
}
