#include "CommunProduits/Objets/Conteneurs/AllocateurRawObjects.h"

#include <cstring>

TAllocateurRawObjects::TAllocateurRawObjects(const TypeOperationsObjet& AOperations,
                                             int32_t ATailleBlocInitial,
                                             bool ADestructeurNecessaire)
    : TAllocateurParBloc(AOperations.Taille, ATailleBlocInitial),
      FOperations(AOperations),
      FDestructeurNecessaire(ADestructeurNecessaire),
      FCleanupNecessaire(AOperations.CleanupNecessaire) {
  if ((FDestructeurNecessaire || FCleanupNecessaire) && FOffsetOwner == 0)
    FOffsetOwner = ReserverEmplacement(8);
}

TAllocateurRawObjects::~TAllocateurRawObjects() { TAllocateurRawObjects::Clear(); }

void* TAllocateurRawObjects::AllouerObjet() {
  void* element = AllouerElement();
  std::memset(element, 0, FOperations.Taille);
  return element;
}

void TAllocateurRawObjects::DetruireObjet(void* AObjet) {
  if (FDestructeurNecessaire || FCleanupNecessaire) FOperations.Finaliser(AObjet);
  LibererElement(AObjet);
}

void TAllocateurRawObjects::DetruireTousLesObjets() {
  if (!FOffsetOwner) return;
  PourChaqueElementEntame([this](void* AElement) {
    if (SlotOwner(AElement) != this) return;
    FOperations.Finaliser(AElement);
    if (SlotOwner(AElement)) LibererElement(AElement);
  });
}

void TAllocateurRawObjects::Clear() {
  if (FNbElemsAlloues > 0 && (FDestructeurNecessaire || FCleanupNecessaire))
    DetruireTousLesObjets();
  TAllocateurParBloc::Clear();
}
