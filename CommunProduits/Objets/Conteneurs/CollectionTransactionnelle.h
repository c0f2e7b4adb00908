#pragma once

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "CommunProduits/Objets/Conteneurs/JournalRollback.h"

// An array of word-sized items (numbers, article references) that records, while a transaction
// is open, the operation undoing each change. The journal exists only inside transactions, so a
// collection outside any pays nothing for it. Positions are not checked: callers pass positions
// inside the collection.
template <class T>
class TCollection_Transactionnelle {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= 8, "word-sized items only");

 public:
  static constexpr int32_t CapaciteInitiale = 20;

  TCollection_Transactionnelle() = default;
  ~TCollection_Transactionnelle() { std::free(FStockage); }
  TCollection_Transactionnelle(const TCollection_Transactionnelle&) = delete;
  TCollection_Transactionnelle& operator=(const TCollection_Transactionnelle&) = delete;

  int32_t Count() const { return FCount; }
  int32_t Capacite() const { return FCapacite; }
  T Item(int32_t APosition) const {
    assert(APosition >= 0 && APosition < FCount);
    return Elements()[APosition];
  }
  const T* Donnees() const { return Elements(); }
  bool EnTransaction() const { return FJournal != nullptr; }
  const TJournalRollbackCollection* Journal() const { return FJournal.get(); }

  void Insert(int32_t APosition, T AValeur) {
    if (!FStockage) {
      FStockage = Allouer(CapaciteInitiale);
      FCapacite = CapaciteInitiale;
      APosition = 0;
    } else if (FCount == FCapacite) {
      const int32_t capacite = FCapacite + FCapacite / 2 + 1;
      void* stockage = std::realloc(FStockage, sizeof(T) * static_cast<size_t>(capacite));
      if (!stockage) throw std::bad_alloc();
      FStockage = stockage;
      FCapacite = capacite;
    }
    T* elements = Elements();
    std::memmove(elements + APosition + 1, elements + APosition,
                 sizeof(T) * static_cast<size_t>(FCount - APosition));
    elements[APosition] = AValeur;
    ++FCount;
    Noter(TypeGenreRollback::opDel, APosition, AValeur);
  }

  void AjouterFin(T AValeur) { Insert(FCount, AValeur); }

  T Delete(int32_t APosition) {
    T* elements = Elements();
    const T valeur = elements[APosition];
    std::memmove(elements + APosition, elements + APosition + 1,
                 sizeof(T) * static_cast<size_t>(FCount - APosition - 1));
    --FCount;
    elements[FCount] = T{};
    Noter(TypeGenreRollback::opInsert, APosition, valeur);
    return valeur;
  }

  void Deplacer(int32_t ADe, int32_t AVers) {
    if (ADe == AVers) return;
    T* elements = Elements();
    const T valeur = elements[ADe];
    if (ADe < AVers)
      std::memmove(elements + ADe, elements + ADe + 1,
                   sizeof(T) * static_cast<size_t>(AVers - ADe));
    else
      std::memmove(elements + AVers + 1, elements + AVers,
                   sizeof(T) * static_cast<size_t>(ADe - AVers));
    elements[AVers] = valeur;
    if (FJournal) FJournal->AddOp(TypeGenreRollback::opMove, AVers, ADe);
  }

  T Remplacer(int32_t APosition, T AValeur) {
    T* elements = Elements();
    const T ancien = elements[APosition];
    elements[APosition] = AValeur;
    Noter(TypeGenreRollback::opSet, APosition, ancien);
    return ancien;
  }

  // Under a journal the storage goes to the level's full backup (once per level).
  void Vider() {
    if (FJournal)
      FJournal->AddRestore(FCount, FCapacite, FStockage, 0);
    else
      FCount = 0;
  }

  void DemarrerTransaction() {
    if (!FJournal) FJournal = std::make_unique<TJournalRollbackCollection>(16);
    FJournal->InitNewTrans();
  }

  // Commit of the innermost level; the outermost one drops the journal, changes stay.
  void Valider() {
    assert(FJournal && "commit without a transaction");
    if (FJournal->NbTrans() == 1)
      FJournal.reset();
    else
      FJournal->ValiderNiveau();
  }

  // Rollback of the innermost level. The journal is detached meanwhile so that undoing records
  // nothing.
  void Annuler() {
    assert(FJournal && "rollback without a transaction");
    std::unique_ptr<TJournalRollbackCollection> journal = std::move(FJournal);
    const bool dernier = journal->NbTrans() == 1;
    journal->Rembobiner([this](TOpRollback AOp) { AnnulerOperation(AOp); });
    if (!dernier) FJournal = std::move(journal);
  }

 private:
  struct TypeDonneesValeur {
    int32_t Position;
    T Valeur;
  };

  static void* Allouer(int32_t ACapacite) {
    void* stockage = std::malloc(sizeof(T) * static_cast<size_t>(ACapacite));
    if (!stockage) throw std::bad_alloc();
    return stockage;
  }
  T* Elements() const { return static_cast<T*>(FStockage); }

  void Noter(TypeGenreRollback AGenre, int32_t APosition, T AValeur) {
    if (FJournal) FJournal->AddOp(AGenre, TypeDonneesValeur{APosition, AValeur});
  }

  void AnnulerOperation(TOpRollback AOp) {
    switch (AOp->Genre) {
      case TypeGenreRollback::opInsert: {
        const auto d = AOp->LireDonnees<TypeDonneesValeur>();
        Insert(d.Position, d.Valeur);
        break;
      }
      case TypeGenreRollback::opDel:
        Delete(AOp->LireDonnees<TypeDonneesValeur>().Position);
        break;
      case TypeGenreRollback::opMove: {
        const auto d = AOp->LireDonnees<TypeDonneesDeuxEntiers>();
        Deplacer(d.A, d.B);
        break;
      }
      case TypeGenreRollback::opSet: {
        const auto d = AOp->LireDonnees<TypeDonneesValeur>();
        Elements()[d.Position] = d.Valeur;
        break;
      }
      case TypeGenreRollback::opRestore: {
        const auto d = AOp->LireDonnees<TypeDonneesRestore>();
        std::free(FStockage);
        FStockage = d.Stockage;
        FCount = d.Nombre;
        FCapacite = d.Nombre;
        break;
      }
    }
  }

  int32_t FCount = 0;
  int32_t FCapacite = 0;
  void* FStockage = nullptr;
  std::unique_ptr<TJournalRollbackCollection> FJournal;
};

using TCollection_Transactionnelle_Cardinal = TCollection_Transactionnelle<uint32_t>;
