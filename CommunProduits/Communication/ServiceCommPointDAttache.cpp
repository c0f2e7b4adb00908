/*
 * Runs the communication of one attach point on its own thread and brings the results back to the
 * application thread. Requests go to that thread, or to its sequencer through a proxy, and have no
 * effect while no thread exists. Events come back through two chains: EmpilerAction appends to the
 * shared one and wakes the application loop, then TraiterActions takes the whole chain and
 * executes it outside the lock. Arreter gives up the thread, so a later Demarrer creates a new
 * one.
 */
#include "CommunProduits/Communication/ServiceCommPointDAttache.h"

#include <cassert>
#include <exception>
#include <utility>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"

TServiceCommPointDAttache::TServiceCommPointDAttache(
    const IPtr<IPointDAttacheCanauxCommunication>& APointDAttache, const IPtr<IAttente>& AAttente,
    bool AEncapsulerMessagesEnModeFlux)
    : TServiceCommunication(AAttente, false, APointDAttache->EstSocket()),
      FPointDAttache(APointDAttache),
      FEncapsulerMessagesEnModeFlux(AEncapsulerMessagesEnModeFlux),
      FReveil(AAttente.get()) {}

TServiceCommPointDAttache::~TServiceCommPointDAttache() {
  // Done before the early return, because the wake-up may still be armed when no thread is left.
  if (FActive && FVerifierInactivite) FAttente->DesactiverReveilSurInactiviteLongue();
  if (!FThread) return;
  // Forced, so that channels with writes pending are closed too and cannot hold up the end of the
  // thread.
  FThread->ProxySequenceur().DemanderArret(true);
  FThread.reset();
}

void TServiceCommPointDAttache::Demarrer() {
  assert(EstThreadPrincipal());
  TServiceCommunication::Demarrer();
  if (FThread) return;
  PtrThread thread(new TThreadCommunication(FReveil, FPointDAttache,
                                            CreerProxyAbonneCommunication(FDelegueAvecPile),
                                            FEncapsulerMessagesEnModeFlux));
  // Kept only once running: a thread that could not start would be waited for forever.
  thread->Demarrer();
  FThread = std::move(thread);
}

void TServiceCommPointDAttache::DemanderArret(bool AForcerFermeture) {
  assert(EstThreadPrincipal());
  if (FThread) FThread->ProxySequenceur().DemanderArret(AForcerFermeture);
}

void TServiceCommPointDAttache::DemanderEnvoiDonnees(uint64_t ACanal, TBytes& ADonnees,
                                                     int32_t AIdEchange) {
  assert(EstThreadPrincipal());
  if (FThread)
    FThread->DemanderEnvoiDonnees(ACanal, TBytes(ADonnees), AIdEchange);
  else
    ADonnees.clear();
}

void TServiceCommPointDAttache::DemanderEnvoiDonnees(uint64_t ACanal, TBytes&& ADonnees,
                                                     int32_t AIdEchange) {
  assert(EstThreadPrincipal());
  if (FThread) FThread->DemanderEnvoiDonnees(ACanal, std::move(ADonnees), AIdEchange);
}

void TServiceCommPointDAttache::DemanderFermetureCanal(uint64_t ACanal, const String& ARaison,
                                                       TypeGraviteErreurCommunication AGravite) {
  assert(EstThreadPrincipal());
  if (FThread) FThread->ProxySequenceur().DemanderFermetureCanal(ACanal, ARaison, AGravite);
}

void TServiceCommPointDAttache::Arreter() {
  assert(EstThreadPrincipal());
  if (FThread) {
    // FThread is null from here on, so a request or a second Arreter made while the error is being
    // reported finds no thread.
    PtrThread thread = std::move(FThread);
    thread->AttendreFin();
    if (const std::exception_ptr fin = thread->PrendreExceptionFin()) {
      String message;
      try {
        std::rethrow_exception(fin);
      } catch (const std::exception& e) {
        message = MessageException(e);
      }
      if (const IPtr<IAbonneCommunication> abonnes = DiffusionAbonnes())
        abonnes->TraiterErreur(kCanalService, message, gecPonctuelle);
    }
    // Its commands never run are cancelled now; their events come at the next turn.
    thread.reset();
  }
  TServiceCommunication::Arreter();
}

void TServiceCommPointDAttache::EmpilerAction(std::unique_ptr<TActionAbonneCommunication> AAction) {
  bool etaitVide;
  {
    std::lock_guard verrou(FSectionCritique);
    // Read before appending: of three events queued between two turns, only the first finds the
    // chain empty and wakes the loop.
    etaitVide = FPileExterne.EstVide();
    FPileExterne.Empiler(AAction.release());
    FPileVideeMarqueur = 0;
  }
  // One wake-up serves a burst.
  if (etaitVide) FReveil->Reveiller(nullptr);
}

void TServiceCommPointDAttache::TraiterActions() {
  {
    std::lock_guard verrou(FSectionCritique);
    FPileInterne.TransfererDepuis(FPileExterne);
    // Set under the same lock as the transfer: after the unlock, it could overwrite the 0 of an
    // event appended in between, which ATraitementsEnAttente would then miss.
    FPileVideeMarqueur = -1;
  }
  TObjetEmpilable* objet = nullptr;
  while (FPileInterne.TryDepiler(objet)) {
    // Takes back the ownership released in EmpilerAction, so the event is freed even when Executer
    // raises.
    const std::unique_ptr<TActionAbonneCommunication> action(
        static_cast<TActionAbonneCommunication*>(objet));
    try {
      action->Executer(*FDelegueAbonne);
    } catch (...) {
      // The loop takes a raising service for one that is done and may sleep: the events left
      // must not wait for the next wake-up from elsewhere.
      if (!FPileInterne.EstVide()) FReveil->Reveiller(nullptr);
      throw;
    }
  }
  // A thread that ended without its deactivation event.
  if (FThread && FThread->GetFini() && FPileVideeMarqueur != 0) Arreter();
}

bool TServiceCommPointDAttache::ATraitementsEnAttente() {
  // FPileInterne still holds events only after one raised; the marker stands for FPileExterne,
  // which cannot be read without the lock.
  return TServiceCommunication::ATraitementsEnAttente() || !FPileInterne.EstVide() ||
         FPileVideeMarqueur == 0;
}

IPtr<IServiceCommunication> CreerServiceCommPointDAttache(
    const IPtr<IPointDAttacheCanauxCommunication>& APointDAttache, const IPtr<IAttente>& AAttente,
    bool AEncapsulerMessagesEnModeFlux) {
  return CreerReference<IServiceCommunication, TServiceCommPointDAttache>(
      APointDAttache, AAttente, AEncapsulerMessagesEnModeFlux);
}
