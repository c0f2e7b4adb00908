#pragma once

#include <memory>

#include "CommunProduits/Execution/KzThread.h"
#include "CommunProduits/Objets/Modele/Possede.h"
#include "relay/signalement/SequenceurSignalementUdp.h"

// The UDP responder's own thread: initialises the sequencer, signals it, runs its loop until the
// stop, and closes the socket in every case.
class TThreadSignalementUdp final : public TKzThread {
 public:
  KZ_CLASSE(TThreadSignalementUdp, TKzThread)
  TThreadSignalementUdp(std::unique_ptr<TSequenceurSignalementUdp> ASequenceur);

  // Any thread: posts the stop command.
  void DemanderArret() { FSequenceur->SignalerCommandes(); }
  const TSequenceurSignalementUdp& Sequenceur() const { return *FSequenceur; }

 protected:
  void Execute() override;

 private:
  const std::unique_ptr<TSequenceurSignalementUdp> FSequenceur;
};

// The discovery responder that the activation of client communication creates, activates,
// deactivates and frees, all on the main thread.
class TServeurSignalementUdp {
 public:
  // See TSequenceurSignalementUdp for the arguments.
  TServeurSignalementUdp(const TParamSignalementUdp& AParam, bool AIPv6, TBytes AMessage,
                         IAdmissionSignalementUdp* AAdmission = nullptr,
                         IHorloge& AHorloge = Horloge(),
                         std::unique_ptr<IPortTerminaison> APort = nullptr);
  // Stops a running responder first.
  ~TServeurSignalementUdp();
  TServeurSignalementUdp(const TServeurSignalementUdp&) = delete;
  TServeurSignalementUdp& operator=(const TServeurSignalementUdp&) = delete;

  // Starts the thread and waits for its initialisation; raises what ended it first.
  void Activer();
  // Stops the thread, waits for its end and raises what ended it, if anything did.
  void Desactiver();

  // The address bound, once active.
  const TAdresseSocket& AdresseLocale() const { return FThread->Sequenceur().AdresseLocale(); }

 private:
  TPossede<TThreadSignalementUdp> FThread;
  bool FDemarre = false;
};
