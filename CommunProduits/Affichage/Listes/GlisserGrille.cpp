// Dragging the grid's rows or cells: the start from a move of the pressed mouse, the target cell
// and the drop overlay while a drag is over a grid, and the drop (a reorder, a drop from or onto
// another control, or a deletion by pulling the rows out of the grid).
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

#include "CommunProduits/Affichage/Controles/ObjetGlisse.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Listes/GardeLiberation.h"
#include "CommunProduits/Affichage/Listes/InfosCumul.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Glisser.h"

namespace {

// Period of the drag timer, which DoStartDrag starts and DoEndDrag stops.
constexpr uint32_t kPeriodeDefilementGlisser = 250;
// Indexed by the accept flag: entry 0 marks a refused target, entry 1 an accepted one.
constexpr TColor kCouleursAcceptation[] = {0x0000FF, 0x008000};

// Gives null for no object and for one of another class, so DragOver and DragDrop leave foreign
// drags alone.
TDragControlVesk* ObjetVesk(TDragObject* AObjet) {
  if (!AObjet || !AObjet->ClasseType().HeriteDe(TDragControlVesk::Classe())) return nullptr;
  return static_cast<TDragControlVesk*>(AObjet);
}

// Reads the pointer's current position, not that of a message. A failed read counts as outside, as
// do the right and bottom edges, which PtInRect excludes.
bool SourisDansClient(const TControl& AControle) {
  TPoint souris;
  return GetCursorPos(&souris) &&
         PtInRect(AControle.GetClientRect(), AControle.ScreenToClient(souris));
}

// True for a total above the deepest level: level 1 of 3 passes, while level 3 of 3 and an
// uninitialised total do not.
bool CumulSousDernierNiveau(const TypeInfoCumul& ACumul) {
  return ACumul.Initialized && ACumul.FLevel < ACumul.FLevelMax;
}

}  // namespace

// -1 stands for no cell; DoStartDrag calls the drag off while the source still holds it.
void TVeskListe::ReinitialiserGlisser() {
  FCibleGlisser = {-1, -1};
  FSourceGlisser = {-1, -1};
}

TDragImageList* TVeskListe::GetDragImages() {
  if (!FImagesGlisser) FImagesGlisser = CreerListeImagesDragVide();
  return FImagesGlisser.get();
}

// Returns false if the drag was not allowed or the host refused it, and true once BeginDrag has
// come back, even when that drag never began.
bool TVeskListe::CommencerGlisser(TShiftState AShift, int32_t AX, int32_t AY) {
  if (!(AShift & ssLeft) || FPointEnfonce.X == -1 || EstClicSansDeplacement(AX, AY) ||
      FOptions.Contient(goRangeSelect) || GetCadranPoint({AX, AY}) != cCentral)
    return false;
  // Mode 64 allows a move or a deletion, mode 8 a deletion alone: the move test further down asks
  // for 64.
  if (FModeInteraction != 64 && FModeInteraction != 8) return false;
  // The source is the cell that was pressed; the pointer may be over another one by now.
  const TListCoord cellule = CalcCoordFromPoint(FPointEnfonce.X, FPointEnfonce.Y, FDrawInfo);
  if (cellule.X < 0 || cellule.Y < 0) return false;
  // The cell as painted; read again when no frame was painted yet.
  TypeInfoCumul cumul;
  TypeInfosCell info;
  bool avecInfos = false;
  if (const TMetaInfosCell* meta = MetaCelluleAuPoint(FPointEnfonce)) {
    info = meta->FInfosCell;
    cumul = meta->FInfosCumul;
    avecInfos = meta->FResultatGetInfosCell;
  } else {
    avecInfos = GetInfosCell(cellule.X, cellule.Y, CellRect(cellule.X, cellule.Y), info);
    GetInfoCumul(cellule.Y, cumul);
  }
  const bool sousDernierNiveau = CumulSousDernierNiveau(cumul);
  // Deletion is tried first and wins over a move. The host is asked last, once the options and the
  // total's own flag have let the row through.
  const bool suppression =
      (!sousDernierNiveau || cumul.OptionsCumul.Contient(ocSupprimableParDrag)) &&
      FQovOptions.Contient(AvecSuppression) && RequeteSuppression(cellule);
  if (!suppression && !(FModeInteraction == 64 && RequeteDeplacement(cellule))) return false;

  FGlisserCree = true;
  FCibleGlisser = {-1, -1};
  FSourceGlisser = cellule;
  // Until BeginDrag takes the object over, this method owns it and must destroy it when it gives
  // up.
  auto* objet = new TDragControlVesk(this, suppression ? dlaSuppression : dlaAucun);
  FObjetGlisser = objet;
  String titre = FListeHote->TitreGlisser(cellule.X, cellule.Y, String());
  // Without a title from the host, the cell's hint serves. A total above the deepest level needs
  // ocDraggable for that, and falls back on its own text. A title still empty cancels the drag.
  if (titre.empty()) {
    if (!sousDernierNiveau)
      titre = avecInfos ? info.ToHint() : String();
    else if (cumul.OptionsCumul.Contient(ocDraggable))
      titre = avecInfos ? info.ToHint() : cumul.Texte;
  }
  objet->Title = titre;
  // The host is called even with an empty title. The local title is tested, so a Title set on the
  // object by the host does not rescue the drag.
  if (!FListeHote->CreationGlisser(cellule, objet) || titre.empty()) {
    Detruire(objet);
    FObjetGlisser = nullptr;
    return false;
  }
  // The layer's loop runs the whole drag; its handlers may free the grid.
  const TGardeLiberation garde(this);
  BeginDrag(true, -1);
  // Once the grid is freed, none of its members may be touched.
  if (garde.Liberee()) return true;
  // A drag that never began (another one was under way) leaves its object here.
  if (FObjetGlisser) {
    // DoEndDrag clears this pointer, so finding it set means that the drag never reached its end.
    Detruire(FObjetGlisser);
    FObjetGlisser = nullptr;
    ReinitialiserGlisser();
  }
  // The release ended the drag: it is no press of the grid any more.
  FEtatGrille = 0;
  FPointEnfonce = {-1, -1};
  return true;
}

// Hands over the object made by CommencerGlisser. Without a source cell the drag is called off and
// the object destroyed.
void TVeskListe::DoStartDrag(TDragObject*& ADragObject) {
  if (FSourceGlisser.X == -1 || FSourceGlisser.Y == -1) {
    Detruire(FObjetGlisser);
    FObjetGlisser = nullptr;
    EndDrag(false);
    return;
  }
  TImplemente::DoStartDrag(ADragObject);
  // Set after the inherited call, so that the grid's own object is the one that stays.
  ADragObject = FObjetGlisser;
  DemarrerMinuterie(kMinuterieGlisser, kPeriodeDefilementGlisser);
  FGlisserCree = false;
  // The pointer may already be outside when the drag starts. Posting rather than sending lets this
  // method finish first.
  if (!SourisDansClient(*this)) PostMessage(GetHandle(), WM_QUITTERGLISSEMENT, 0, 0);
}

// Plays a departure from the grid by calling DragOver with dsDragLeave; it does nothing when the
// grid has no drag of its own.
void TVeskListe::QuitterGlissement() {
  if (!FObjetGlisser) return;
  FQuitterGlisser = true;
  bool accepte = false;
  try {
    DragOver(FObjetGlisser, 0, 0, dsDragLeave, accepte);
  } catch (...) {
    // The flag must fall on failure too: while it is up, DragOver skips its same-cell shortcut and
    // works out the answer at each move.
    FQuitterGlisser = false;
    throw;
  }
  FQuitterGlisser = false;
}

// The inherited handling runs first and its result is the starting value of the accept flag.
// DragOver leaves it as it is for drags it does not take.
void TVeskListe::TraiterMessageGlisser(TMessage& AMessage) {
  const auto* enregistrement = reinterpret_cast<const TDragRec*>(AMessage.LParam);
  TImplemente::WndProc(AMessage);
  switch (AMessage.WParam) {
    case dmDragEnter:
    case dmDragMove:
    case dmDragLeave: {
      bool accepte = AMessage.Result != 0;
      const TDragState etat = AMessage.WParam == dmDragEnter   ? dsDragEnter
                              : AMessage.WParam == dmDragLeave ? dsDragLeave
                                                               : dsDragMove;
      DragOver(enregistrement->Source, enregistrement->Pos.X, enregistrement->Pos.Y, etat, accepte);
      AMessage.Result = accepte;
      break;
    }
    case dmDragDrop:
      DragDrop(enregistrement->Source);
      break;
    default:
      break;
  }
}

// Brings a point in the margins back to a data cell: past the fully visible part it gives the
// vComplete index, before the scrolling part the first unfixed one. With 2 fixed rows, a point
// over row 0 gives row 2.
TListCoord TVeskListe::CibleGlisserAuPoint(int32_t AX, int32_t AY) const {
  const TListQovDrawInfo& I = FDrawInfo;
  TListCoord cible = CalcCoordFromPoint(AX, AY, I);
  if (AX >= I.FullVisBoundaryX)
    cible.X = I.FTabIndexCol[pcLeftCenter][vComplete];
  else if (AX < I.FixedBoundaryX || cible.X < 0)
    cible.X = FFixedCols;
  if (AY >= I.FullVisBoundaryY)
    cible.Y = I.FTabIndexRow[plTopFixedCenter][vComplete];
  else if (AY < I.FixedBoundaryY || cible.Y < 0)
    cible.Y = FFixedRows;
  return cible;
}

void TVeskListe::DragOver(TDragObject* ASource, int32_t AX, int32_t AY, TDragState AState,
                          bool& AAccept) {
  TDragControlVesk* objet = ObjetVesk(ASource);
  if (!objet) return;
  // A drag from another control needs AvecDragDrop here and, if it comes from another grid, there
  // as well.
  if (objet->GetControl() != this) {
    const auto* source = dynamic_cast<const TVeskListe*>(objet->GetControl());
    if (!FQovOptions.Contient(AvecDragDrop) ||
        (source && !source->FQovOptions.Contient(AvecDragDrop)))
      return;
  }
  TControl* sousPointeur = FindDragTarget(objet->DragPos);
  // On a cancelled drag the host is not asked again: the frame is shown without its overlay and
  // the control under the pointer is repainted.
  if (AState == dsDragLeave && objet->Cancelling) {
    AAccept = objet->GetAcceptDrag();
    Presenter();
    if (sousPointeur && sousPointeur != this) sousPointeur->Repaint();
    return;
  }
  const TListCoord cible = sousPointeur == this ? CibleGlisserAuPoint(AX, AY) : TListCoord{-1, -1};
  // Still over the same cell: the answer stays the last one, so that the drop keeps it.
  if (cible == FCibleGlisser && AState == dsDragMove && !FQuitterGlisser && !FForcerSurvolGlisser) {
    AAccept = objet->GetAcceptDrag();
    return;
  }
  // Stored before InfosGlisser, which passes it to the host.
  FCibleGlisser = cible;
  objet->SetLookDragAction(objet->OnOrigin() ? dlaAucun : objet->GetDefaultAction());
  objet->OverlayLine = TDragControlVesk::dlpNone;
  // Refused by default: a host that says nothing leaves the target closed.
  objet->SetAcceptDrag(false);
  InfosGlisser(objet, AState);
  AAccept = objet->GetAcceptDrag();
  // The fresh frame wipes the previous overlay before the new one is drawn over it.
  Presenter();
  if (AState != dsDragLeave) DessinerSurcoucheGlisser(*GetCanvas(), *objet);
  objet->RecreateImgDrag(this, AState);
}

// A change of position is drawn even when refused, in the refusal colour; a move or an insertion
// is drawn when accepted.
void TVeskListe::DessinerSurcoucheGlisser(TCanvas& ACanvas, const TDragControlVesk& AObjet) {
  const TDragAction action = AObjet.GetLookDragAction();
  const bool accepte = AObjet.GetAcceptDrag();
  if (!(action == dlaChangerPosition ||
        (accepte && (action == dlaDeplacement || action == dlaInsererDedans))))
    return;
  TRect rect = AObjet.OverlayRect;
  // The host's own rectangle comes first. Otherwise a move covers the client area and the other
  // actions the target cell, widened to the full row when cells are not selected singly.
  if (IsRectEmpty(rect)) {
    if (action == dlaDeplacement) {
      rect = GetClientRect();
    } else {
      rect = CellRect(FCibleGlisser.X, FCibleGlisser.Y);
      if (!FOptions.Contient(goCellSelect)) {
        rect.Left = 0;
        rect.Right = GetWidth();
      }
    }
  }
  RemplirTranslucideSelonEtat(ACanvas, rect, accepte ? 1 : 0);
  const TColor couleur = kCouleursAcceptation[accepte ? 1 : 0];
  const int32_t dpi = GetDPI();
  ACanvas.GetPen()->SetWidth(1);
  switch (AObjet.OverlayLine) {
    case TDragControlVesk::dlpInside: {
      const int32_t marge = ValeurSelonDPI(3, dpi);
      const int32_t taille = RendreImpair(rect.Height() - 2 * marge, false);
      ACanvas.GetFont()->SetColor(couleur);
      // A row lower than the two margins leaves a negative size and gets no triangle.
      if (taille > 0)
        DessinerTriangle(ACanvas, rect.Left, rect.Top + marge, taille, kDirectionDroite, couleur,
                         couleur);
      break;
    }
    case TDragControlVesk::dlpTop:
    case TDragControlVesk::dlpBottom: {
      const int32_t y = AObjet.OverlayLine == TDragControlVesk::dlpTop ? rect.Top : rect.Bottom;
      ACanvas.GetBrush()->SetStyle(bsSolid);
      ACanvas.GetBrush()->SetColor(couleur);
      // Two pixels thick, astride the edge: for y = 40 it fills rows 39 and 40.
      ACanvas.FillRect({rect.Left, y - 1, rect.Right, y + 1});
      const int32_t taille = RendreImpair(ValeurSelonDPI(7, dpi), true);
      const TSize boite = TailleTriangle(taille, kDirectionDroite);
      const int32_t haut = y - boite.cy / 2;
      DessinerTriangle(ACanvas, rect.Left, haut, taille, kDirectionDroite, couleur, couleur);
      DessinerTriangle(ACanvas, rect.Right - boite.cx, haut, taille, kDirectionGauche, couleur,
                       couleur);
      break;
    }
    default:
      break;
  }
}

// Takes drops that come from another control, as kind 1. The grid's own drags are concluded in
// DoEndDrag, and so are deletions, by the grid they started from.
void TVeskListe::DragDrop(TDragObject* ASource) {
  TDragControlVesk* objet = ObjetVesk(ASource);
  if (objet && objet->DragTarget && objet->GetAcceptDrag() && objet->GetControl() != this &&
      objet->GetLookDragAction() != dlaSuppression)
    Deposer(objet, 1);
}

void TVeskListe::DoEndDrag(TObject* ATarget, int32_t AX, int32_t AY) {
  TImplemente::DoEndDrag(ATarget, AX, AY);
  auto* cible = dynamic_cast<TControl*>(ATarget);
  // Repainting the other control removes what the drag had drawn over it.
  if (cible && cible != this) cible->Repaint();
  if (TDragControlVesk* objet = ObjetVesk(FObjetGlisser)) {
    const TDragAction action = objet->GetLookDragAction();
    // Escape takes a pulled-out row back: only a release deletes it.
    if (action == dlaSuppression) {
      if (!objet->Cancelling && !SourisDansClient(*this)) DoSuppression();
    } else if (cible && objet->GetAcceptDrag()) {
      // Kind 2 is a drop onto another control, kind 0 a change inside this grid. A plain
      // dlaDeplacement within the grid deposits nothing.
      if (cible != this)
        Deposer(objet, 2);
      else if (action == dlaChangerPosition || action == dlaInsererDedans)
        Deposer(objet, 0);
    }
  }
  ArreterMinuterie(kMinuterieGlisser);
  // Must follow Deposer, which still reads the source and target cells.
  ReinitialiserGlisser();
  // The layer frees the drag object once this returns.
  FObjetGlisser = nullptr;
  FModeInteraction = 0;
  Presenter();
}

// Tells the host about the drop, then has it lay itself out again. For a drop from another grid,
// that grid's source cell must not have been reset yet.
void TVeskListe::Deposer(TDragObject* ADragObject, int32_t AKind) {
  TListCoord origine = FSourceGlisser;
  // A drop from another grid starts where that grid's drag started.
  if (ADragObject)
    if (auto* source = dynamic_cast<TDragControlObject*>(ADragObject))
      if (auto* liste = dynamic_cast<TVeskListe*>(source->GetControl()); liste && liste != this)
        origine = liste->FSourceGlisser;
  FListeHote->SurDepot(ADragObject, AKind, origine, FCibleGlisser);
  FListeHote->Reagencer();
}

// The host answers through the drag object; DragOver reads the acceptance, action and overlay back
// from it afterwards.
void TVeskListe::InfosGlisser(TDragObject* ADragObject, int32_t AEtat) {
  FListeHote->SurInfosGlisser(ADragObject, AEtat, FCibleGlisser, FSourceGlisser);
}
