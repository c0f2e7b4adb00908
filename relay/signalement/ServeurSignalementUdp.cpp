/*
 * Runs the sequencer on a thread of its own and gives the main thread a start and a stop that
 * wait. Activer returns once the socket is ready, and Desactiver once the loop has ended. Errors
 * of the thread are raised again in the caller.
 */
#include "relay/signalement/ServeurSignalementUdp.h"

#include <exception>

TThreadSignalementUdp::TThreadSignalementUdp(std::unique_ptr<TSequenceurSignalementUdp> ASequenceur)
    : TKzThread(nullptr, true), FSequenceur(std::move(ASequenceur)) {}

void TThreadSignalementUdp::Execute() {
  // A local object's destructor closes the socket on this thread, whether the loop ends normally
  // or Initialiser or Boucler raises.
  struct TFermeture {
    TSequenceurSignalementUdp& Sequenceur;
    ~TFermeture() { Sequenceur.Finaliser(); }
  } fermeture{*FSequenceur};
  FSequenceur->Initialiser();
  SignalerFinInitialisation();
  FSequenceur->Boucler();
}

TServeurSignalementUdp::TServeurSignalementUdp(const TParamSignalementUdp& AParam, bool AIPv6,
                                               TBytes AMessage,
                                               IAdmissionSignalementUdp* AAdmission,
                                               IHorloge& AHorloge,
                                               std::unique_ptr<IPortTerminaison> APort)
    : FThread(CreerPossede<TThreadSignalementUdp>(std::make_unique<TSequenceurSignalementUdp>(
          AParam, AIPv6, std::move(AMessage), AAdmission, AHorloge, std::move(APort)))) {}

TServeurSignalementUdp::~TServeurSignalementUdp() {
  // A thread that was not started has no loop to receive the stop.
  if (FDemarre && !FThread->GetFini()) FThread->DemanderArret();
  FThread->AttendreFin();
}

void TServeurSignalementUdp::Activer() {
  // Set before the start, so that the destructor knows of the thread even when the wait below
  // raises.
  FDemarre = true;
  FThread->Demarrer();
  FThread->AttendreFinInitialisation();
}

void TServeurSignalementUdp::Desactiver() {
  if (!FThread->GetFini()) FThread->DemanderArret();
  FThread->AttendreFin();
  // Taken after the end, when the thread can no longer set it.
  if (std::exception_ptr exception = FThread->PrendreExceptionFin())
    std::rethrow_exception(exception);
}
