#pragma once

#include <cstdint>

// Header of one block of elements; the elements follow it.
struct TypeBlocMemoire {
  void* Adresse;  // first element
  int32_t NbElems;
  TypeBlocMemoire* BlocPrecedent;  // null for the oldest block
};
using TypePtrBlocMemoire = TypeBlocMemoire*;

// Hands out fixed-size elements carved from blocks that grow by half each time and recycles
// released elements through a free chain (the first 8 bytes of a released element hold the next
// one). Elements are 8-aligned and their size a multiple of 8. Released elements are poisoned in
// AddressSanitizer builds until handed out again.
//
// Thread: none of its own; the owning structure's.
class TAllocateurParBloc {
 public:
  // Nothing is allocated before the first element is asked for.
  TAllocateurParBloc(int32_t ATailleElement, int32_t ANbElementsPremierBloc);
  virtual ~TAllocateurParBloc();

  TAllocateurParBloc(const TAllocateurParBloc&) = delete;
  TAllocateurParBloc& operator=(const TAllocateurParBloc&) = delete;

  // The content is not cleared: a recycled element keeps its old bytes past the first 8.
  void* AllouerElement();
  // Each element is given back once; released elements stay in the blocks until Clear.
  void LibererElement(void* AElement);
  // Frees every block: elements still handed out become invalid; growth restarts from the first
  // block's count.
  virtual void Clear();

  // Adds an area of ATaille bytes at the end of each element and returns its offset. Only before
  // any element is handed out.
  int32_t ReserverEmplacement(int32_t ATaille);

  int32_t TailleElement() const { return FTailleBloc; }
  int32_t OffsetOwner() const { return FOffsetOwner; }
  int32_t NbElemsAlloues() const { return FNbElemsAlloues; }
  int32_t NbElementsProchaineAlloc() const { return FNbElementsProchaineAlloc; }

 protected:
  void*& SlotOwner(void* AElement) const {
    return *reinterpret_cast<void**>(static_cast<char*>(AElement) + FOffsetOwner);
  }
  // Calls AAction on every element of every block handed out at least once, blocks from newest
  // to oldest, elements in address order.
  template <class F>
  void PourChaqueElementEntame(F&& AAction);

  TypePtrBlocMemoire FDernierBloc = nullptr;
  int32_t FNbElemsAlloues = 0;
  int32_t FTailleBloc;
  int32_t FOffsetOwner = 0;
  int32_t FNbElementsProchaineAlloc;
  int32_t FNbElemsAvantNouvelleAlloc = 0;
  void* FAddrRecyclage = nullptr;
  char* FAddrElementLibre = nullptr;

 private:
  void AjouterBloc();
  void Empoisonner(void* AElement) const;
};

template <class F>
void TAllocateurParBloc::PourChaqueElementEntame(F&& AAction) {
  for (TypePtrBlocMemoire bloc = FDernierBloc; bloc; bloc = bloc->BlocPrecedent) {
    const int32_t nombre =
        bloc == FDernierBloc ? bloc->NbElems - FNbElemsAvantNouvelleAlloc : bloc->NbElems;
    char* element = static_cast<char*>(bloc->Adresse);
    for (int32_t i = 0; i < nombre; ++i, element += FTailleBloc) AAction(element);
  }
}
