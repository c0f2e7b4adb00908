// Nodes dragged onto nodes of the same tree: the action each target allows, the drop line while
// the mouse moves, and the move of the node in the tree table on the drop.
#include "CommunProduits/Affichage/Selection/KzTreeviewListeGlisser.h"

#include "CommunProduits/Affichage/Listes/GrilleListe.h"

namespace {

constexpr char16_t kHintDepotImpossible[] = u"Cette action n'est pas possible";

// The class is checked at run time before the static cast, since any drag object may arrive here.
// Both a missing object and one of another class give null, which callers must test.
TDragControlVesk* ObjetGlisseTreeview(TDragObject* AObjet) {
  if (!AObjet || !AObjet->ClasseType().HeriteDe(TDragControlVesk::Classe())) return nullptr;
  return static_cast<TDragControlVesk*>(AObjet);
}

// Sets the refusal and its hint but leaves the overlay fields alone; the rectangle is cleared by
// SurInfosGlisser before the rules run.
void RefuserDepotNoeud(TDragControlVesk& AObjet) {
  AObjet.SetLookDragAction(dlaChangerPosition);
  AObjet.SetAcceptDrag(false);
  AObjet.Hint = kHintDepotImpossible;
}

}  // namespace

String TKzTreeviewListe::TitreGlisser(int32_t, int32_t ARow, const String& ATitre) {
  // A row that holds no node keeps the title proposed by the caller.
  TypeNodeInfo info;
  return GetInfoNoeudDeLigne(ARow, info) ? info.Node.Caption : ATitre;
}

bool TKzTreeviewListe::CreationGlisser(TListCoord AOrigine, TDragControlVesk* AControle) {
  TypeNodeInfo origine;
  if (!AControle || !GetInfoNoeudDeLigne(AOrigine.Y, origine)) return false;
  // The node information is attached before OnDragCreate runs, so that a handler can already find
  // it on the object. It is a copy, and later changes to the node do not reach it.
  AControle->DicoExtensions().AjouterExtension(
      ITreeviewDragInfo::IID, IPtr<ITreeviewDragInfo>(Creer<TTreeViewDragInfo>(origine)));
  AControle->Title = origine.Node.Caption;
  // The drag goes ahead unless the handler turns this to false.
  bool resultat = true;
  if (OnDragCreate) OnDragCreate(this, origine, AControle, resultat);
  return resultat;
}

void TKzTreeviewListe::AppliquerReglesDepot(TDragControlVesk& AObjet, const TypeNodeInfo& AOrigine,
                                            const TypeNodeInfo& ACible, TListCoord ACelluleOrigine,
                                            TListCoord ACelluleCible) {
  // Expects a target that is neither the origin's row nor one of its descendants; SurInfosGlisser
  // rules both out first.
  const auto deposerDedans = [&] {
    // Already among that node's children.
    if (ACible.Numero == AOrigine.Node.NumeroPere) return RefuserDepotNoeud(AObjet);
    AObjet.SetAcceptDrag(true);
    AObjet.SetLookDragAction(dlaInsererDedans);
    AObjet.OverlayLine = TDragControlVesk::dlpInside;
  };
  const bool dedans = ACible.Node.ActionDrop.Contient(adDropIn);
  const bool position = ACible.Node.ActionDrop.Contient(adMovePos);
  // The direction decides the side: a node coming from above lands under the target and one from
  // below lands over it, which SurDepot repeats with dkBottom and dkUp.
  const bool origineAuDessus = ACelluleOrigine.Y < ACelluleCible.Y;
  if (dedans && position) {
    const TRect rect = GetListe()->CellRect(ACelluleCible.X, ACelluleCible.Y);
    AObjet.OverlayRect = rect;
    const int32_t milieu = (rect.Top + rect.Bottom) / 2;
    // The drag position is in screen coordinates and must be converted before it is compared with
    // the cell's rectangle. For a row from 100 to 120 and an origin above, 115 moves the node
    // after the target, while 105, or 110 itself, puts it inside.
    const int32_t souris = GetListe()->ScreenToClient(AObjet.DragPos).Y;
    // The half of the row on the far side from the origin moves the node there; the other
    // half puts it inside.
    if ((origineAuDessus && souris > milieu) || (!origineAuDessus && souris < milieu)) {
      AObjet.SetLookDragAction(dlaChangerPosition);
      AObjet.OverlayLine = origineAuDessus ? TDragControlVesk::dlpBottom : TDragControlVesk::dlpTop;
    } else {
      deposerDedans();
    }
  } else if (dedans) {
    deposerDedans();
  } else if (position) {
    AObjet.SetLookDragAction(dlaChangerPosition);
    AObjet.OverlayLine = origineAuDessus ? TDragControlVesk::dlpBottom : TDragControlVesk::dlpTop;
  } else {
    RefuserDepotNoeud(AObjet);
  }
}

void TKzTreeviewListe::SurInfosGlisser(TDragObject* AObjet, int32_t AEtat, TListCoord ADestination,
                                       TListCoord AOrigine) {
  TDragControlVesk* objet = ObjetGlisseTreeview(AObjet);
  if (!objet) return;
  // The rectangle of the previous target would otherwise frame this one.
  objet->OverlayRect = {};
  TypeNodeInfo origine;
  TypeNodeInfo cible;
  const bool avecOrigine = GetInfoNoeudDeLigne(AOrigine.Y, origine);
  const bool avecCible = GetInfoNoeudDeLigne(ADestination.Y, cible);
  const TDragState etat = static_cast<TDragState>(AEtat);
  if (avecOrigine && avecCible) {
    // A node cannot be dropped on its own row. The answer is set afresh for each target, so a
    // refusal for the previous one does not linger.
    objet->SetAcceptDrag(ADestination.Y != AOrigine.Y);
    objet->HintParDefaut();
    if (objet->GetAcceptDrag()) {
      // Moving a node under its own descendant would detach the branch from the tree and close it
      // into a loop.
      if (EstDescendantDe(cible.Numero, origine.Numero))
        RefuserDepotNoeud(*objet);
      else
        AppliquerReglesDepot(*objet, origine, cible, AOrigine, ADestination);
    }
    // Called after the rules, on refused targets too, so that the handler sees their outcome on
    // the object.
    if (OnDragInfos) OnDragInfos(this, objet, etat, origine, cible);
    return;
  }
  // A drag begun in this list with no node at one end stops here. One from another control goes
  // on, and its acceptance is not decided by this code; either node may then be a default one, so
  // a handler must not rely on them.
  if (objet->GetControl() == GetListe()) return;
  if (avecCible && cible.Node.ActionDrop.Contient(adDropIn) &&
      cible.Node.ActionDrop.Contient(adMovePos))
    objet->OverlayRect = GetListe()->CellRect(ADestination.X, ADestination.Y);
  if (OnDragInfos) OnDragInfos(this, objet, etat, origine, cible);
}

void TKzTreeviewListe::SurDepot(TDragObject* AObjet, int32_t AKind, TListCoord AOrigine,
                                TListCoord ADestination) {
  TDragControlVesk* objet = ObjetGlisseTreeview(AObjet);
  TypeNodeInfo origine;
  TypeNodeInfo cible;
  const bool avecOrigine = GetInfoNoeudDeLigne(AOrigine.Y, origine);
  // A negative row means no target and is never looked up.
  const bool avecCible = ADestination.Y >= 0 && GetInfoNoeudDeLigne(ADestination.Y, cible);
  const auto cibleInfo = static_cast<TDropTargetInfo>(AKind);
  TypeDropKind genre = dkInside;
  bool accepte = true;
  // The object may be null in this branch, so a handler must test it before use.
  if (!objet || objet->GetControl() != GetListe()) {
    // Told, but the tree moves nothing for a drag from elsewhere.
    if (OnDropInfos) OnDropInfos(this, objet, cibleInfo, origine, cible, genre, accepte);
    MettreAJourBoutons();
    return;
  }
  // A drop on the starting row, or with either node missing, ends without an event.
  if (cibleInfo != dtiExchangePos || ADestination.Y == AOrigine.Y || !avecOrigine || !avecCible)
    return;
  // The action left on the object by the last mouse move decides between inside and beside. Row 3
  // dropped on row 7 gives dkBottom, row 7 on row 3 gives dkUp; equal rows were excluded above.
  if (objet->GetLookDragAction() != dlaInsererDedans)
    genre = ADestination.Y >= AOrigine.Y ? dkBottom : dkUp;
  if (OnDropInfos) OnDropInfos(this, objet, cibleInfo, origine, cible, genre, accepte);
  // The handler answers before the table is touched, so a refusal leaves both tree and selection
  // as they were.
  if (!accepte || !FTableTree->DeplacerNoeud(origine.Numero, cible.Numero, genre)) return;
  // The move changes the row numbers, so the old selection is dropped and the node is found again
  // by its number, which gives its new rank. Ranks start at 1; anything lower selects nothing.
  ViderSelection();
  if (const int32_t rang = FTableTree->RangDansTriCourant(origine.Numero); rang > 0)
    SelectionnerLigne(uint32_t(rang));
  RendreSelectionVisible();
  MettreAJourBoutons();
  GetListe()->Invalidate();
}
