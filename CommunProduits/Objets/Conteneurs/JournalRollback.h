#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

#include "CommunProduits/Objets/Conteneurs/AllocateurParBloc.h"

// Kind of an undo record: each names the operation that undoes the change. Scoped: the display
// layer's component operations take the same names; source files bring them in with `using enum`
// (GCC 12 fails on it at class scope in templates, so headers qualify them).
enum class TypeGenreRollback : int32_t { opInsert, opDel, opMove, opRestore, opSet };

// Releases the storage saved by a full backup.
using TMemFree = std::function<void(void* AStockage)>;

// Data of an opRestore record: the saved count (-1 once released) and the saved storage.
struct TypeDonneesRestore {
  int32_t Nombre;
  void* Stockage;
};

// Data of the other records: two integers (position and value, or new and old position).
struct TypeDonneesDeuxEntiers {
  int32_t A;
  int32_t B;
};

// One undo record; its data area follows the header.
struct TypeOpRollback {
  TypeGenreRollback Genre;
  TypeOpRollback* Next;  // next older record

  void* PData() { return this + 1; }
  template <class D>
  D LireDonnees() {
    D donnees;
    std::memcpy(&donnees, PData(), sizeof(D));
    return donnees;
  }
  template <class D>
  void EcrireDonnees(const D& ADonnees) {
    static_assert(std::is_trivially_copyable_v<D>);
    std::memcpy(PData(), &ADonnees, sizeof(D));
  }

  // Releases an opRestore record's saved storage (AMemFree when set, else a plain heap free);
  // true when something was released.
  bool ReleaseBackup(const TMemFree& AMemFree);
};
using TOpRollback = TypeOpRollback*;

// One transaction level.
struct TTransaction {
  TTransaction* Next;      // enclosing level
  TOpRollback PrevOp;      // head of the records when the level began
  TOpRollback FullBackup;  // the level's opRestore record, or null
};

// Undo log of a container taking part in transactions: nested levels over one list of records,
// newest first. A level that emptied its container holds one full backup and records nothing
// more. Records come from the journal's own blocks (header + ATailleMaxAuxData bytes each).
class TJournalRollback : public TAllocateurParBloc {
 public:
  explicit TJournalRollback(int32_t ATailleMaxAuxData);
  ~TJournalRollback() override;

  void InitNewTrans();
  // Pops the innermost level (releasing its full backup); its records join the enclosing level.
  void TerminerTransaction();
  // Drops the records newer than the innermost level's full backup.
  void AbandonnerOpsApresBackup();

  // Records nothing while the innermost level holds a full backup.
  template <class D>
  void AddOp(TypeGenreRollback AGenre, const D& ADonnees) {
    assert(static_cast<int32_t>(sizeof(D)) <= FTailleMaxAuxData);
    if (FTransactionCourante->FullBackup) return;
    NouvelleOp(AGenre)->EcrireDonnees(ADonnees);
  }
  void AddOp(TypeGenreRollback AGenre, int32_t A, int32_t B) {
    AddOp(AGenre, TypeDonneesDeuxEntiers{A, B});
  }
  void ReleaseOp(TOpRollback AOp) { LibererElement(AOp); }

  // Commit of the innermost level when an enclosing one exists: its full backup is released when
  // the enclosing level has one, else handed to it; then the level is popped.
  void ValiderNiveau();

  // Undoes the innermost level's records newest first. AAnnuler(record) undoes one record; for an
  // opRestore it reinstalls the saved storage, which the journal then counts as released. When
  // an enclosing level exists the innermost one is popped; with a single level the caller frees
  // the journal afterwards.
  template <class F>
  void Rembobiner(F&& AAnnuler);

  TOpRollback Tete() const { return FOp; }
  TTransaction* TransactionCourante() const { return FTransactionCourante; }
  int32_t NbTrans() const { return FNbTrans; }
  int32_t NbBackups() const { return FNbBackups; }
  void SetBackupMemFree(TMemFree AMemFree) { FBackupMemFree = std::move(AMemFree); }

 protected:
  TOpRollback NouvelleOp(TypeGenreRollback AGenre);
  // Makes ARestore the innermost level's full backup.
  void NoterBackup(TOpRollback ARestore);

  int32_t FTailleMaxAuxData;
  int32_t FNbBackups = 0;
  TOpRollback FOp = nullptr;
  TTransaction* FTransactionCourante = nullptr;
  int32_t FNbTrans = 0;
  TMemFree FBackupMemFree;
};

template <class F>
void TJournalRollback::Rembobiner(F&& AAnnuler) {
  AbandonnerOpsApresBackup();
  TTransaction* niveau = FTransactionCourante;
  TOpRollback op = FOp;
  while (op && op != niveau->PrevOp) {
    TOpRollback suivant = op->Next;
    AAnnuler(op);
    if (op->Genre == TypeGenreRollback::opRestore) {
      op->EcrireDonnees(TypeDonneesRestore{-1, nullptr});
      niveau->FullBackup = nullptr;
      --FNbBackups;
    }
    ReleaseOp(op);
    op = suivant;
  }
  FOp = op;
  if (FNbTrans > 1) TerminerTransaction();
}

// Journal of the transactional collections: emptying saves the storage as a full backup.
class TJournalRollbackCollection : public TJournalRollback {
 public:
  using TJournalRollback::TJournalRollback;

  // Empties a collection under journal. AItemSize > 0 saves a copy of the items; 0 saves the
  // storage itself, and the collection is left empty without storage.
  void AddRestore(int32_t& ACount, int32_t& ACapacity, void*& AData, int32_t AItemSize);
};
