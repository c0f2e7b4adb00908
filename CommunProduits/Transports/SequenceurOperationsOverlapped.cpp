#include "CommunProduits/Transports/SequenceurOperationsOverlapped.h"

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"

namespace {

std::unique_ptr<IPortTerminaison> NouveauPort() {
  std::unique_ptr<IPortTerminaison> port;
  const uint32_t code = CreerPortTerminaison(port);
  if (code != 0) RaiserErreurSysteme(u"CreateIoCompletionPort", code);
  return port;
}

}  // namespace

TSequenceurOperationsOverlapped::TSequenceurOperationsOverlapped()
    : TSequenceurOperationsOverlapped(NouveauPort()) {}

TSequenceurOperationsOverlapped::TSequenceurOperationsOverlapped(
    std::unique_ptr<IPortTerminaison> APort)
    : FPortTerminaison(std::move(APort)) {}

TSequenceurOperationsOverlapped::~TSequenceurOperationsOverlapped() {
  // No I/O may reach the buffers of the operations once they are freed.
  FPortTerminaison.reset();
  FDicParamOperations.clear();
}

void TSequenceurOperationsOverlapped::SetParamCommandes(
    std::unique_ptr<TParamOperationOverlapped> AParamCommandes) {
  FParamCommandes = std::move(AParamCommandes);
}

void TSequenceurOperationsOverlapped::AttacherAPortTerminaison(THandle AHandle) {
  const uint32_t code = FPortTerminaison->Attacher(AHandle);
  if (code != 0) RaiserErreurSysteme(u"CreateIoCompletionPort", code);
}

void TSequenceurOperationsOverlapped::Ajouter(
    std::unique_ptr<TParamOperationOverlapped> AOperation) {
  TOverlapped* adresse = AOperation->PtrOverlapped();
  auto it = FDicParamOperations.find(adresse);
  if (it != FDicParamOperations.end()) {
    // Registered twice: the dictionary already owns it.
    if (it->second.Operation.get() == AOperation.get()) AOperation.release();
    throw EListError(u"Duplicates not allowed");
  }
  const uint64_t numero = ++FNumero;
  TParamOperationOverlapped& operation = *AOperation;
  FDicParamOperations.emplace(adresse, TEntree{std::move(AOperation), numero});
  FNouvelles.emplace_back(adresse, numero);
  SurOperationAjoutee(operation);
}

std::unique_ptr<TParamOperationOverlapped> TSequenceurOperationsOverlapped::EnleverParamOperation(
    const TParamOperationOverlapped& AOperation) {
  auto it = FDicParamOperations.find(AOperation.PtrOverlapped());
  if (it == FDicParamOperations.end() || it->second.Operation.get() != &AOperation) return nullptr;
  std::unique_ptr<TParamOperationOverlapped> operation = std::move(it->second.Operation);
  FDicParamOperations.erase(it);
  SurOperationEnlevee(*operation);
  return operation;
}

void TSequenceurOperationsOverlapped::SignalerCommandes() {
  if (TParamOperationOverlapped* commandes = FParamCommandes.get())
    SignalerParamOperation(*commandes);
}

void TSequenceurOperationsOverlapped::TraiterOverlappedInconnu(TOverlapped*, uint32_t, uint32_t) {}

TParamOperationOverlapped* TSequenceurOperationsOverlapped::Valide(
    const TReference& AReference) const {
  auto it = FDicParamOperations.find(AReference.first);
  if (it == FDicParamOperations.end() || it->second.Numero != AReference.second) return nullptr;
  return it->second.Operation.get();
}

TParamOperationOverlapped* TSequenceurOperationsOverlapped::ChercherTermineeAuDebut() {
  // Each registration is looked at once, after its start code is known: a pass costs no more
  // than the operations registered since the previous one.
  for (const TReference& reference : FNouvelles) {
    TParamOperationOverlapped* operation = Valide(reference);
    if (operation && operation->CodeDebut() != CodesErreur::EnCours)
      FTermineesAuDebut.push_back(reference);
  }
  FNouvelles.clear();
  while (!FTermineesAuDebut.empty()) {
    if (TParamOperationOverlapped* operation = Valide(FTermineesAuDebut.front())) return operation;
    FTermineesAuDebut.pop_front();
  }
  return nullptr;
}

void TSequenceurOperationsOverlapped::TerminerOperation(TParamOperationOverlapped& AOperation,
                                                        uint32_t ACode, uint32_t ANbOctets) {
  std::unique_ptr<TParamOperationOverlapped> operation = EnleverParamOperation(AOperation);
  if (!operation) throw EListError(u"Item not found");
  if (!operation->OperationAnnulee()) operation->TraiterTerminaison(ACode, ANbOctets);
}

void TSequenceurOperationsOverlapped::Boucler() {
  while (!FDicParamOperations.empty()) {
    TParamOperationOverlapped* termineeAuDebut = ChercherTermineeAuDebut();
    TPaquetTerminaison paquet;
    FPortTerminaison->Attendre(termineeAuDebut ? 0 : DelaiOuInfini(FAttenteMax), paquet);
    if (paquet.Overlapped) {
      auto it = FDicParamOperations.find(paquet.Overlapped);
      if (it != FDicParamOperations.end())
        TerminerOperation(*it->second.Operation, paquet.Code, paquet.NbOctets);
      else if (FParamCommandes && paquet.Overlapped == FParamCommandes->PtrOverlapped())
        FParamCommandes->TraiterTerminaison(paquet.Code, paquet.NbOctets);
      else
        TraiterOverlappedInconnu(paquet.Overlapped, paquet.Code, paquet.NbOctets);
    } else if (paquet.Code != CodesErreur::DelaiDepasse) {
      RaiserErreurSysteme(u"GetQueuedCompletionStatus", paquet.Code);
    } else if (termineeAuDebut) {
      TerminerOperation(*termineeAuDebut, termineeAuDebut->CodeDebut(),
                        termineeAuDebut->NbOctetsDebut());
    } else {
      TraiterAttenteEcoulee();
      // Without a commands operation an expiry has nothing more to run.
      if (FParamCommandes) FParamCommandes->TraiterTerminaison(CodesErreur::DelaiDepasse, 0);
    }
  }
}
