#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Listes/TypesTransfertVesk.h"
#include "CommunProduits/Objets/Conteneurs/ComparerObjetsParRefs.h"
#include "CommunProduits/Objets/Conteneurs/TypeEnsemble.h"
#include "CommunProduits/Objets/Conteneurs/TypeListe.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"

class TKzSkinTransfert;

// How an owner drives a two-list transfer panel: it fills the two collections (the origin, a set
// shown in ascending order; the destination, a list in display order), adds the lists' columns,
// sets the events, then refreshes. The collection operations leave the lists alone until
// Actualiser. Not counted: the panel lives as long as its owner component. Main thread.
class ITransfertOrigineDestination : public IInterface {
 public:
  static constexpr TGUID IID{"{1FDD3AB9-0B33-4F9B-A143-23041FC1C1DA}"};
  using Parent = IInterface;

  virtual TypeEnsemble<uint32_t> GetElementsOrigine() = 0;
  virtual TypeListe<uint32_t> GetElementsDestination() = 0;
  // The destination's selected data rows, from 1.
  virtual TypeEnsemble<uint32_t> GetLignesSelectionneesDestination() = 0;
  // The items between shift; negative positions count from the end; ERangeError outside.
  virtual void DeplacerElementDestination(int32_t ADe, int32_t AVers) = 0;
  // Ascending without comparer.
  virtual void TrierDestination(TypeComparateur<uint32_t> AComparateur) = 0;
  // Appended even when already there.
  virtual void AjouterElementDestination(uint32_t AElement) = 0;
  // False when already there.
  virtual bool AjouterElementOrigine(uint32_t AElement) = 0;
  // Both collections, both selections and both lists' columns.
  virtual void Vider() = 0;
  // The buttons' states, the rows of both lists from their collections, the columns' widths.
  virtual void Actualiser() = 0;
  // Appended to the destination unless it holds it, or put into the origin; true when added.
  virtual bool AjouterElement(uint32_t AElement, bool AVersDestination, bool AActualiser) = 0;
  // From the destination when it holds it, else from the origin; the selection below follows.
  virtual void RetirerElement(uint32_t AElement) = 0;
  // Assigned, the destination shows its arrow buttons, which move its selection.
  virtual void SetOnMoveItem(const TTriEvent& AEvent) = 0;
  virtual void SetLibellesBoutonsTout(StringView ALibelleTout, StringView ALibelleAucun) = 0;
  // A column object (TAbstractInfoColonne), which the list then owns; anything else is ignored.
  virtual void AjouterColonne(bool AVersDestination, TObject* AColonne) = 0;
  virtual void ViderColonnes() = 0;
  // Each list of several columns shows them under one title, its first column's long title.
  virtual void GrouperTitresColonnes() = 0;
  virtual TKzSkinTransfert* GetControle() = 0;
  virtual void SetOnListeChange(const TNotifyEvent& AEvent) = 0;
  virtual void SetSurRequetePassage(const TRequetePassage& AEvent) = 0;
  virtual void SetSurRequeteTransfert(const TRequeteTransfert& AEvent) = 0;
  virtual void SetOnAcceptMove(const TTriAcceptEvent& AEvent) = 0;
  virtual void SetSurInfoDragDestination(const TChaineEvent& AEvent) = 0;
  virtual void SetSurInfoDragOrigine(const TChaineEvent& AEvent) = 0;
  virtual void SetSurPassageVersOrigine(const TPassageEvent& AEvent) = 0;
  virtual void SetSurPassageVersDestination(const TPassageEvent& AEvent) = 0;
  virtual void SetSurAutoriserBoutonHaut(const TRequeteAutoriser& AEvent) = 0;
  virtual void SetSurAutoriserBoutonBas(const TRequeteAutoriser& AEvent) = 0;
};
