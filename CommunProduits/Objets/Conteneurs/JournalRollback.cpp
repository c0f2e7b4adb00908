#include "CommunProduits/Objets/Conteneurs/JournalRollback.h"

#include <cstdlib>
#include <new>

namespace {

constexpr int32_t NbRecordsPremierBloc = 3;

}  // namespace

bool TypeOpRollback::ReleaseBackup(const TMemFree& AMemFree) {
  const auto donnees = LireDonnees<TypeDonneesRestore>();
  if (donnees.Nombre < 0) return false;
  if (AMemFree)
    AMemFree(donnees.Stockage);
  else
    std::free(donnees.Stockage);
  EcrireDonnees(TypeDonneesRestore{-1, nullptr});
  return true;
}

TJournalRollback::TJournalRollback(int32_t ATailleMaxAuxData)
    : TAllocateurParBloc(ATailleMaxAuxData + static_cast<int32_t>(sizeof(TypeOpRollback)),
                         NbRecordsPremierBloc),
      FTailleMaxAuxData(ATailleMaxAuxData) {
  static_assert(sizeof(TypeOpRollback) == 16);
}

TJournalRollback::~TJournalRollback() {
  while (FTransactionCourante) TerminerTransaction();
}

void TJournalRollback::InitNewTrans() {
  FTransactionCourante = new TTransaction{FTransactionCourante, FOp, nullptr};
  ++FNbTrans;
}

void TJournalRollback::TerminerTransaction() {
  TTransaction* niveau = FTransactionCourante;
  if (niveau->FullBackup && niveau->FullBackup->ReleaseBackup(FBackupMemFree)) --FNbBackups;
  FTransactionCourante = niveau->Next;
  delete niveau;
  --FNbTrans;
}

void TJournalRollback::AbandonnerOpsApresBackup() {
  TOpRollback backup = FTransactionCourante->FullBackup;
  if (!backup) return;
  while (FOp != backup) {
    TOpRollback suivant = FOp->Next;
    ReleaseOp(FOp);
    FOp = suivant;
  }
}

TOpRollback TJournalRollback::NouvelleOp(TypeGenreRollback AGenre) {
  auto* op = new (AllouerElement()) TypeOpRollback{AGenre, FOp};
  FOp = op;
  return op;
}

void TJournalRollback::NoterBackup(TOpRollback ARestore) {
  FTransactionCourante->FullBackup = ARestore;
  ++FNbBackups;
}

void TJournalRollback::ValiderNiveau() {
  assert(FNbTrans > 1);
  TTransaction* niveau = FTransactionCourante;
  if (TOpRollback backup = niveau->FullBackup) {
    if (niveau->Next->FullBackup) {
      if (backup->ReleaseBackup(FBackupMemFree)) --FNbBackups;
    } else {
      niveau->Next->FullBackup = backup;
    }
    niveau->FullBackup = nullptr;
  }
  TerminerTransaction();
}

void TJournalRollbackCollection::AddRestore(int32_t& ACount, int32_t& ACapacity, void*& AData,
                                            int32_t AItemSize) {
  if (!FTransactionCourante->FullBackup) {
    void* sauvegarde = AData;
    if (AItemSize > 0) {
      const size_t taille = static_cast<size_t>(ACount) * AItemSize;
      sauvegarde = std::malloc(taille ? taille : 1);
      if (!sauvegarde) throw std::bad_alloc();
      if (taille) std::memcpy(sauvegarde, AData, taille);
    }
    TOpRollback op = NouvelleOp(TypeGenreRollback::opRestore);
    op->EcrireDonnees(TypeDonneesRestore{ACount, sauvegarde});
    NoterBackup(op);
  } else if (AItemSize == 0) {
    std::free(AData);
  }
  if (AItemSize == 0) {
    ACount = 0;
    ACapacity = 0;
    AData = nullptr;
  }
}
