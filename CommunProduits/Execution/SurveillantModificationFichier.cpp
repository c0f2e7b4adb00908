/*
 * Watches one file through its folder with a worker, and reports to a handler from the service's
 * Executer. The worker sleeps in Attendre, compares the file's stamp after a notification, then
 * sets FFichierModifie and wakes the main thread. Executer takes that flag, or takes the exception
 * that ended the worker, reports it and schedules a new worker. FThread is null only between a
 * failure and its restart, and FProchainRedemarrage matters only then.
 */
#include "CommunProduits/Execution/SurveillantModificationFichier.h"

#include <exception>

#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "CommunProduits/Plateforme/Horloge.h"

namespace {

[[noreturn]] void RaiserEchec(uint32_t AErreur, StringView AAppel) {
  throw CreerExceptionErreurWindows(kPatternErreurInterne, AErreur, AAppel);
}

}  // namespace

TThreadNotificationsFichier::TThreadNotificationsFichier(StringView ANomFichier,
                                                         uint32_t AFlagNotifications)
    : TKzThread(nullptr, false), FNomFichier(ANomFichier), FFlagNotifications(AFlagNotifications) {
  if (const uint32_t erreur = FSurveillance.CodeErreurCreation()) RaiserEchec(erreur, u"eventfd");
  // Watched before the worker starts: a write made once its creator goes on is never missed.
  const size_t barre = FNomFichier.rfind(u'/');
  // The folder keeps its slash: "/a/b.ini" gives "/a/" and "/b.ini" gives "/", while a bare
  // "b.ini" gives ".".
  const String dossier = barre == String::npos ? String(u".") : FNomFichier.substr(0, barre + 1);
  // The error is kept, not raised here: Execute raises it, so it reaches the handler by the same
  // path as a later failure.
  FErreurSurveillance = FSurveillance.Surveiller(dossier, FFlagNotifications, FAppelSurveillance);
}

void TThreadNotificationsFichier::Arreter() {
  FSurveillance.Arreter();
  AttendreFin();
}

void TThreadNotificationsFichier::AvantDestruction() {
  // The body may be asleep in its wait: it must be woken before the join.
  FSurveillance.Arreter();
  TKzThread::AvantDestruction();
}

void TThreadNotificationsFichier::Execute() {
  // Closes the watch on each way out of Execute, whether by a stop or by an exception.
  struct TFermeture {
    TSurveillanceDossier& Surveillance;
    ~TFermeture() { Surveillance.FermerSurveillance(); }
  } fermeture{FSurveillance};
  // A watch that could not be made fails the worker, which its owner restarts later.
  if (FErreurSurveillance) RaiserEchec(FErreurSurveillance, FAppelSurveillance);
  StringView appel;
  for (;;) {
    uint32_t erreur = 0;
    switch (FSurveillance.Attendre(erreur, appel)) {
      case TypeReveilSurveillance::Arret:
        return;
      case TypeReveilSurveillance::Echec:
        RaiserEchec(erreur, appel);
      case TypeReveilSurveillance::Notification:
      case TypeReveilSurveillance::Delai:  // not asked for: no limit
        break;
    }
    // The watch covers the whole folder, so a notification may concern another file; the stamp
    // decides. An empty FLastWriteTime equals no stamp, which is why the first notification
    // counts.
    TEmpreinteFichier empreinte;
    if (const uint32_t erreurEtat = LireEmpreinteFichier(FNomFichier, empreinte))
      RaiserEchec(erreurEtat, u"stat");
    if (FLastWriteTime == empreinte) continue;
    FLastWriteTime = empreinte;
    // Set before the wake, so the main thread finds the flag when it runs.
    FFichierModifie = true;
    ReveillerThreadPrincipal();
  }
}

void TSurveillantModificationFichier::TDetruireThread::operator()(
    TThreadNotificationsFichier* AThread) const {
  AThread->Arreter();
  Detruire(AThread);
}

TSurveillantModificationFichier::TSurveillantModificationFichier(
    StringView ANomFichier, IPtr<ITraitementSurModificationFichier> AGestionnaire,
    uint32_t AFlagNotifications)
    : TImplemente(true),
      FGestionnaire(std::move(AGestionnaire)),
      FNomFichier(ANomFichier),
      FFlagNotifications(AFlagNotifications) {
  Demarrer();
}

TSurveillantModificationFichier::~TSurveillantModificationFichier() = default;

void TSurveillantModificationFichier::Demarrer() {
  FThread.reset(new TThreadNotificationsFichier(FNomFichier, FFlagNotifications));
  FThread->Demarrer();
}

bool TSurveillantModificationFichier::Executer() {
  if (!FGestionnaire) return true;
  if (FThread) {
    if (FThread->GetFini()) {
      const std::exception_ptr echec = FThread->PrendreExceptionFin();
      // An end without exception is a requested stop: nothing to report or restart.
      if (!echec) return true;
      // Freed before the handler runs, so that a handler that raises cannot leave a dead worker
      // in place of the restart.
      FThread.reset();
      // Zero means not yet scheduled; the next pass sets the time.
      FProchainRedemarrage = 0;
      // A local reference, because the handler may call OublierGestionnaire while it runs.
      const IPtr<ITraitementSurModificationFichier> gestionnaire = FGestionnaire;
      try {
        std::rethrow_exception(echec);
      } catch (const Exception& e) {
        gestionnaire->SurEchecSurveillance(FNomFichier, e);
      } catch (const std::exception& e) {
        gestionnaire->SurEchecSurveillance(FNomFichier, Exception(MessageException(e)));
      }
      return true;
    }
    // Reading clears the flag, so several changes between two passes give one report.
    if (FThread->PrendreFichierModifie()) {
      const IPtr<ITraitementSurModificationFichier> gestionnaire = FGestionnaire;
      gestionnaire->SurModificationFichier(FNomFichier);
    }
    return true;
  }
  const int64_t maintenant = Horloge().Tick();
  // The delay counts from the first pass after the report: scheduled at tick 5000, the restart
  // comes at the first pass from tick 65000 on.
  if (FProchainRedemarrage == 0)
    FProchainRedemarrage = maintenant + kDelaiRedemarrageMs;
  else if (maintenant >= FProchainRedemarrage)
    Demarrer();
  return true;
}
