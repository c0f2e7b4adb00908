#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CommunProduits/Objets/Modele/Objet.h"
#include "CommunProduits/Plateforme/Handles.h"
#include "CommunProduits/Plateforme/PortTerminaison.h"

// One overlapped operation, known to the port by the address of its block. Whoever starts it
// stores the start code: 0 when it finished at once (with its byte count), 997 when it is pending,
// else the failure of the start.
class TParamOperationOverlapped : public TObject {
 public:
  KZ_CLASSE(TParamOperationOverlapped, TObject)

  TParamOperationOverlapped() : FPtrOverlapped(&FOverlapped) {}

  TOverlapped* PtrOverlapped() const { return FPtrOverlapped; }
  uint32_t CodeDebut() const { return FCodeDebut; }
  void SetCodeDebut(uint32_t ACode) { FCodeDebut = ACode; }
  uint32_t NbOctetsDebut() const { return FNbOctetsDebut; }
  void SetNbOctetsDebut(uint32_t ANbOctets) { FNbOctetsDebut = ANbOctets; }
  // A cancelled operation is still removed and freed when it ends, but its handler does not run.
  bool OperationAnnulee() const { return FOperationAnnulee; }
  void SetOperationAnnulee(bool AAnnulee) { FOperationAnnulee = AAnnulee; }

  // The operation has ended with ACode (0: success) after ANbOctets bytes.
  virtual void TraiterTerminaison(uint32_t ACode, uint32_t ANbOctets) = 0;

 private:
  TOverlapped FOverlapped;
  uint32_t FCodeDebut = 0;
  uint32_t FNbOctetsDebut = 0;
  bool FOperationAnnulee = false;
  TOverlapped* FPtrOverlapped;
};

// Runs overlapped I/O on one completion port from one thread: the pending operations are kept by
// the address of their block, and each completion is handed to its operation, which decides what
// to start next. A commands operation, never pending, lets other threads wake the loop.
//
// Calling order: create; attach the handles; set the commands operation; optionally AttenteMax;
// start at least one operation (register it, start it, store its start code); Boucler on the
// thread that owns the I/O; then DetruireParamCommandes and free.
//
// Thread: everything on the loop's thread, except SignalerPtrOverlapped, SignalerParamOperation
// and SignalerCommandes, which any thread may call while the commands operation is set.
class TSequenceurOperationsOverlapped : public TObject {
 public:
  KZ_CLASSE(TSequenceurOperationsOverlapped, TObject)

  // On a new Linux port; a failure raises "Erreur interne (CreateIoCompletionPort, ...)".
  TSequenceurOperationsOverlapped();
  explicit TSequenceurOperationsOverlapped(std::unique_ptr<IPortTerminaison> APort);
  // Closes the port, then frees the operations still pending without running their handlers.
  ~TSequenceurOperationsOverlapped() override;

  IPortTerminaison& PortTerminaison() const { return *FPortTerminaison; }

  TParamOperationOverlapped* ParamCommandes() const { return FParamCommandes.get(); }
  void SetParamCommandes(std::unique_ptr<TParamOperationOverlapped> AParamCommandes);
  void DetruireParamCommandes() { FParamCommandes.reset(); }

  // Longest wait of the loop in milliseconds; 0 or less, or beyond 32 bits, means no limit. On
  // every expiry TraiterAttenteEcoulee, then the commands operation's handler with 258, run. Read
  // before each wait.
  int64_t AttenteMax() const { return FAttenteMax; }
  void SetAttenteMax(int64_t AAttenteMax) { FAttenteMax = AAttenteMax; }

  // Raises "Erreur interne (CreateIoCompletionPort, ...)" when the port refuses the handle.
  void AttacherAPortTerminaison(THandle AHandle);

  // Registers the operation under its block's address just before it is started; the sequencer
  // owns it from then on and frees it when it ends. A second registration under one address raises
  // EListError.
  template <class T>
  T& AjouterParamOperation(std::unique_ptr<T> AOperation) {
    T& operation = *AOperation;
    Ajouter(std::move(AOperation));
    return operation;
  }
  // Gives the operation back to the caller; null when it is not registered.
  std::unique_ptr<TParamOperationOverlapped> EnleverParamOperation(
      const TParamOperationOverlapped& AOperation);

  void SignalerPtrOverlapped(TOverlapped* APtrOverlapped) {
    FPortTerminaison->Signaler(APtrOverlapped);
  }
  void SignalerParamOperation(const TParamOperationOverlapped& AOperation) {
    SignalerPtrOverlapped(AOperation.PtrOverlapped());
  }
  // Wakes the loop to run the commands operation's handler; nothing without one.
  void SignalerCommandes();

  // Runs until no operation is pending. An operation that did not start pending ends with its own
  // start code and byte count, after the completions already queued, one per pass. An exception of
  // a handler leaves the loop after its operation was freed; a failure of the wait raises
  // "Erreur interne (GetQueuedCompletionStatus, ...)".
  void Boucler();

  // Removes the registered operation, runs its handler unless it was cancelled, and frees it, also
  // when the handler raises.
  void TerminerOperation(TParamOperationOverlapped& AOperation, uint32_t ACode, uint32_t ANbOctets);

 protected:
  // The wait limit passed without a completion.
  virtual void TraiterAttenteEcoulee() {}
  // A completion whose address is neither pending nor the commands operation's.
  virtual void TraiterOverlappedInconnu(TOverlapped* APtrOverlapped, uint32_t ACode,
                                        uint32_t ANbOctets);

  template <class F>
  void PourChaqueOperation(F&& AAction) const {
    for (const auto& [adresse, entree] : FDicParamOperations) AAction(*entree.Operation);
  }
  // An operation was registered / left the pending operations (not when the sequencer is freed).
  virtual void SurOperationAjoutee(TParamOperationOverlapped&) {}
  virtual void SurOperationEnlevee(TParamOperationOverlapped&) {}

 private:
  struct TEntree {
    std::unique_ptr<TParamOperationOverlapped> Operation;
    uint64_t Numero;  // tells a registration from a later one at the same address
  };
  using TReference = std::pair<TOverlapped*, uint64_t>;

  void Ajouter(std::unique_ptr<TParamOperationOverlapped> AOperation);
  TParamOperationOverlapped* Valide(const TReference& AReference) const;
  TParamOperationOverlapped* ChercherTermineeAuDebut();

  std::unique_ptr<IPortTerminaison> FPortTerminaison;
  std::unique_ptr<TParamOperationOverlapped> FParamCommandes;
  int64_t FAttenteMax = 0;
  std::unordered_map<TOverlapped*, TEntree> FDicParamOperations;
  uint64_t FNumero = 0;
  // Registered since the last pass, not yet looked at; and those found not pending, in order.
  std::vector<TReference> FNouvelles;
  std::deque<TReference> FTermineesAuDebut;
};
