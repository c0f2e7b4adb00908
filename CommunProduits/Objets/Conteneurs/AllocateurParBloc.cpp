#include "CommunProduits/Objets/Conteneurs/AllocateurParBloc.h"

#include <cassert>
#include <cstddef>
#include <new>

#include "CommunProduits/Objets/Conteneurs/Empoisonnement.h"

namespace {

static_assert(sizeof(TypeBlocMemoire) % 8 == 0, "elements must stay 8-aligned after the header");

int32_t ArrondirA8(int32_t ATaille) { return (ATaille + 7) & ~7; }

}  // namespace

TAllocateurParBloc::TAllocateurParBloc(int32_t ATailleElement, int32_t ANbElementsPremierBloc)
    : FTailleBloc(ArrondirA8(ATailleElement < 8 ? 8 : ATailleElement)),
      FNbElementsProchaineAlloc(ANbElementsPremierBloc < 1 ? 1 : ANbElementsPremierBloc) {}

TAllocateurParBloc::~TAllocateurParBloc() { TAllocateurParBloc::Clear(); }

void TAllocateurParBloc::AjouterBloc() {
  const size_t taille =
      sizeof(TypeBlocMemoire) + static_cast<size_t>(FTailleBloc) * FNbElementsProchaineAlloc;
  auto* bloc = static_cast<TypeBlocMemoire*>(::operator new(taille));
  bloc->Adresse = reinterpret_cast<char*>(bloc) + sizeof(TypeBlocMemoire);
  bloc->NbElems = FNbElementsProchaineAlloc;
  bloc->BlocPrecedent = FDernierBloc;
  KZ_EMPOISONNER(bloc->Adresse, taille - sizeof(TypeBlocMemoire));
  FDernierBloc = bloc;
  FNbElemsAvantNouvelleAlloc = bloc->NbElems;
  FAddrElementLibre = static_cast<char*>(bloc->Adresse);
  FNbElementsProchaineAlloc = bloc->NbElems + bloc->NbElems / 2 + 1;
}

void* TAllocateurParBloc::AllouerElement() {
  void* element;
  if (FAddrRecyclage) {
    element = FAddrRecyclage;
    KZ_DESEMPOISONNER(element, FTailleBloc);
    FAddrRecyclage = *static_cast<void**>(element);
  } else {
    if (FNbElemsAvantNouvelleAlloc == 0) AjouterBloc();
    element = FAddrElementLibre;
    KZ_DESEMPOISONNER(element, FTailleBloc);
    FAddrElementLibre += FTailleBloc;
    --FNbElemsAvantNouvelleAlloc;
  }
  ++FNbElemsAlloues;
  if (FOffsetOwner) SlotOwner(element) = this;
  return element;
}

void TAllocateurParBloc::Empoisonner(void* AElement) const {
  // The owner slot stays readable: it tells live elements from released ones.
  char* debut = static_cast<char*>(AElement);
  if (FOffsetOwner) {
    KZ_EMPOISONNER(debut, FOffsetOwner);
    KZ_EMPOISONNER(debut + FOffsetOwner + 8, FTailleBloc - FOffsetOwner - 8);
  } else {
    KZ_EMPOISONNER(debut, FTailleBloc);
  }
}

void TAllocateurParBloc::LibererElement(void* AElement) {
  if (FOffsetOwner) {
    assert(SlotOwner(AElement) == this && "element released twice");
    SlotOwner(AElement) = nullptr;
  }
  *static_cast<void**>(AElement) = FAddrRecyclage;
  FAddrRecyclage = AElement;
  --FNbElemsAlloues;
  Empoisonner(AElement);
}

void TAllocateurParBloc::Clear() {
  while (FDernierBloc) {
    TypePtrBlocMemoire bloc = FDernierBloc;
    FDernierBloc = bloc->BlocPrecedent;
    FNbElementsProchaineAlloc = bloc->NbElems;
    KZ_DESEMPOISONNER(bloc->Adresse, static_cast<size_t>(FTailleBloc) * bloc->NbElems);
    ::operator delete(bloc);
  }
  FNbElemsAlloues = 0;
  FNbElemsAvantNouvelleAlloc = 0;
  FAddrRecyclage = nullptr;
  FAddrElementLibre = nullptr;
}

int32_t TAllocateurParBloc::ReserverEmplacement(int32_t ATaille) {
  assert(!FDernierBloc && "areas are reserved before any element is handed out");
  const int32_t offset = FTailleBloc;
  FTailleBloc = ArrondirA8(FTailleBloc + ATaille);
  return offset;
}
