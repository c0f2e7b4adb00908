// The selection frame's editing, creation, deletion and moving of lines (declared in
// KzListeSelec.h).
#include <algorithm>
#include <climits>
#include <exception>
#include <set>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/ObjetGlisse.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "CommunProduits/Plateforme/Horloge.h"

namespace {

bool ColonneParmiEdition(const std::vector<int32_t>& AColonnes, int32_t AColonne) {
  return std::find(AColonnes.begin(), AColonnes.end(), AColonne) != AColonnes.end();
}

// The line present in the set gives its place to the other one.
void EchangerAppartenance(std::set<int32_t>& ALignes, int32_t ALigne1, int32_t ALigne2) {
  // With {3, 5}, exchanging 3 and 4 gives {4, 5}; when both lines or neither are in the set,
  // nothing changes.
  const bool premiere = ALignes.contains(ALigne1);
  if (premiere == ALignes.contains(ALigne2)) return;
  ALignes.erase(premiere ? ALigne1 : ALigne2);
  ALignes.insert(premiere ? ALigne2 : ALigne1);
}

}  // namespace

// The handlers that need FContenu test it when they run, so the binding does not depend on a
// content being set, only on ListeChoix existing.
void TListeSelec::LierEvenementsEdition() {
  ListeChoix->OnBoutonCrayonClick = TNotifyEvent(this, &TListeSelec::BoutonCrayonClick);
  ListeChoix->OnBoutonPoubelleClick = TNotifyEvent(this, &TListeSelec::BoutonPoubelleClick);
  ListeChoix->SurSuppression = TNotifyEvent(this, &TListeSelec::ListeChoixSurSuppression);
  ListeChoix->OnBoutonFlecheClick = TNotifyEventTag(this, &TListeSelec::BoutonFlecheClick);
  ListeChoix->SurUpdateEtatBoutonsFleches =
      TFlechesEvent(this, &TListeSelec::ListeChoixEtatBoutonsFleches);
  ListeChoix->SurRequeteModification =
      TRequeteEvent(this, &TListeSelec::ListeChoixSurRequeteModification);
  ListeChoix->SurRequeteCreation = TRequeteEvent(this, &TListeSelec::ListeChoixSurRequeteCreation);
  ListeChoix->SurRequeteSuppression =
      TRequeteEvent(this, &TListeSelec::ListeChoixSurRequeteSuppression);
  ListeChoix->SurTerminerEdition =
      TQovTerminerEditionProc(this, &TListeSelec::ListeChoixSurTerminerEdition);
  ListeChoix->OnDragCreate = TDragCreateEvent(this, &TListeSelec::ListeChoixDragCreate);
  ListeChoix->OnDragInfos = TDragInfosEvent(this, &TListeSelec::ListeChoixDragInfos);
  ListeChoix->OnDropInfos = TDropInfosEvent(this, &TListeSelec::ListeChoixOnDropInfos);
  ListeChoix->OnDragTitle = TChaineEvent(this, &TListeSelec::ListeChoixDragTitle);
  ListeChoix->OnEndDrag = TEndDragEvent(this, &TListeSelec::ListeChoixFinGlisser);
}

// AGenre is 0 for a creation, 1 for an edit, 2 for a deletion and 3 for a move. Only an edit
// passes a real line number; a creation passes -1, deletions and moves INT32_MIN.
void TListeSelec::NotifierModification(int32_t AGenre, int32_t ALigne) {
  if (FConteneur) FConteneur->NotifierModification(this, AGenre, ALigne);
}

// True opens an editing bracket in the container and false closes it. Some callers leave it open
// on purpose, for a later grid event to close.
void TListeSelec::NotifierEdition(bool AEnEdition) {
  if (FConteneur) FConteneur->NotifierEdition(this, AEnEdition);
}

// AColonne is a column of the content, not of the grid. Either editing option is enough, and the
// content's own veto is asked last, once the frame's conditions hold.
bool TListeSelec::EstCelluleEditable(int32_t AColonne, int32_t ALigne) {
  if (!FContenu || !GetEnabled() || FOptions.Contient(cSelecLectureSeule)) return false;
  return (FOptions.Contient(cSelecEditableDoubleClic) ||
          FOptions.Contient(cSelecEditableCrayon)) &&
         ColonneParmiEdition(FColonnesEditables, AColonne) &&
         !FContenu->EstNonEditable(this, AColonne, ALigne);
}

void TListeSelec::SelectionnerCellule(int32_t AColonne, int32_t ALigne) {
  const int32_t col = GetColonneGrille(AColonne);
  // A column that is not displayed has no grid position: the current cell and the flag stay as
  // they were.
  if (col < 0) return;
  GetGrille()->AllerCellule({col, LigneVersRangee(ALigne)});
  GetGrille()->Invalidate();
  FCelluleSelectionnee = true;
}

void TListeSelec::LibererCellule() {
  // Reading and clearing the flag in one step makes a second call harmless and spares a repaint
  // when no cell was marked.
  if (!std::exchange(FCelluleSelectionnee, false)) return;
  GetGrille()->Invalidate();
}

void TListeSelec::MettreAJourBoutons() {
  const std::vector<int32_t> lignes = GetLignesSelectionnees();
  if (FOptions.Contient(cSelecSupprPoubelle)) {
    TKzSkinListeBoutonImage* poubelle = ListeChoix->GetBoutonInterne(bPoubelle);
    if (poubelle && poubelle->GetVisible()) poubelle->SetEnabled(!lignes.empty());
  }
  if (FOptions.Contient(cSelecEditableCrayon)) {
    // One editable displayed cell in one selected line is enough to enable the pencil; an empty
    // selection disables it.
    const bool editable = std::any_of(lignes.begin(), lignes.end(), [this](int32_t ALigne) {
      return std::any_of(
          FColonnesAffichees.begin(), FColonnesAffichees.end(),
          [this, ALigne](int32_t AColonne) { return EstCelluleEditable(AColonne, ALigne); });
    });
    if (TKzSkinListeBoutonImage* crayon = ListeChoix->GetBoutonInterne(bCrayon))
      crayon->SetEnabled(editable);
  }
  const int32_t place = ListeChoix->GetWidth() - ComboBoxTri->GetLeft();
  if (place > 0) ComboBoxTri->SetWidth(std::min(place, ComboBoxTri->CalculerLargeurListe()));
}

// --- Editing

void TListeSelec::BoutonCrayonClick(TObject*) {
  if (!FContenu || GetGrille()->EnEdition()) return;
  const std::vector<int32_t> lignes = GetLignesSelectionnees();
  if (lignes.empty()) return;
  // One line, or check mode: the same line again while the edit moves it.
  const bool suivreLaLigne = lignes.size() == 1 || EnModeCoche();
  // Index 0 is already in ligne, so the walk through the selection resumes at 1.
  size_t suivante = 1;
  int32_t ligne = lignes.front();
  while (true) {
    const int32_t avant = ligne;
    // A refused or abandoned line ends the whole series, and so does a frame that is no longer
    // showing after the edit.
    if (!EditerLigne(ligne) || !Showing()) return;
    Actualiser(true);
    if (suivreLaLigne) {
      if (ligne == avant) return;
    } else {
      if (suivante >= lignes.size()) return;
      ligne = lignes[suivante++];
    }
  }
}

bool TListeSelec::EditerLigne(int32_t& ALigne) {
  // The content gets a copy, so a number it changes at this opening call is dropped. A refusal
  // leaves before the bracket opens, so there is nothing to close.
  int32_t copie = ALigne;
  if (!FContenu->SurEditionLigne(this, cValidationDebut, copie)) return false;
  NotifierEdition(true);
  // Starting from abort means a line with no column to edit, or one whose first column throws, is
  // reported as abandoned.
  TypeEtatValidation etat = cValidationAbort;
  std::exception_ptr erreurColonnes;
  try {
    EditerColonnesLigne(ALigne, etat);
  } catch (...) {
    // Kept rather than thrown on, so that the content still gets its closing call and the bracket
    // is closed; it is rethrown at the end. If the second column throws after the first succeeded,
    // the state reported is still cValidationOk.
    erreurColonnes = std::current_exception();
  }
  // The content hears the outcome so far, also after an exception.
  bool resultat = false;
  try {
    // The closing call may renumber ALigne, while the container is told the number the line had
    // before.
    const int32_t precedente = ALigne;
    resultat = FContenu->SurEditionLigne(this, etat, ALigne);
    if (resultat && etat == cValidationOk) NotifierModification(1, precedente);
  } catch (const Exception& E) {
    // An exception the content accepts ends here; otherwise the bracket is closed before it goes
    // on, and it then replaces any exception kept from the columns.
    if (!FContenu->GererException(1, E)) {
      NotifierEdition(false);
      throw;
    }
  } catch (...) {
    NotifierEdition(false);
    throw;
  }
  NotifierEdition(false);
  if (erreurColonnes) std::rethrow_exception(erreurColonnes);
  return resultat;
}

// Goes through the editable columns in their own order, skipping those not displayed. AEtat is
// left untouched when no column gets edited, so the caller must initialise it.
void TListeSelec::EditerColonnesLigne(int32_t ALigne, TypeEtatValidation& AEtat) {
  // A new line skips the read-only and per-cell checks below, which only concern existing lines.
  const bool creation = EstLigneNouveau(ALigne);
  for (int32_t colonne : FColonnesEditables) {
    if (!ColonneParmiEdition(FColonnesAffichees, colonne)) continue;
    if (!creation) {
      if (FOptions.Contient(cSelecLectureSeule) || FContenu->EstNonEditable(this, -1, ALigne))
        continue;
      TypeOptionsAffichageCellule options =
          TypeOptionsAffichageCellule::Create(GetGrille(), ALigne, false);
      // The frame's answer is only the starting value: the content receives the options next and
      // can change it either way, and its result decides.
      options.EstEditable = EstCelluleEditable(colonne, ALigne);
      FContenu->GetOptionsAffichageCellule(this, colonne, ALigne, options);
      if (!options.EstEditable) continue;
    }
    SelectionnerCellule(colonne, ALigne);
    bool fait = false;
    try {
      // The editor works on a copy, so a renumbering it makes is not followed: the remaining
      // columns and the notification keep ALigne.
      int32_t ligne = ALigne;
      fait = FContenu->EditerCellule(this, cEditSelecLigne, colonne, ligne);
    } catch (...) {
      LibererCellule();
      throw;
    }
    LibererCellule();
    if (!fait) {
      // Giving up on any column turns the state to abort, even if earlier columns succeeded and
      // were already notified.
      AEtat = cValidationAbort;
      return;
    }
    AEtat = cValidationOk;
    NotifierModification(1, ALigne);
  }
}

// Edits one cell. With AFinEdition false the editing bracket stays open on return, whether the
// edit succeeded or failed, and ListeChoixSurTerminerEdition closes it.
bool TListeSelec::EditerCellule(int32_t& ALigne, int32_t AColonne, const TRect&,
                                bool AFinEdition) {
  if (!FContenu || EstLigneNouveau(ALigne) || !ColonneParmiEdition(FColonnesEditables, AColonne))
    return false;
  NotifierEdition(true);
  FHorodatageClic = Horloge().Tick();
  // The content may renumber ALigne during the edit; the notification needs the number from
  // before.
  const int32_t avant = ALigne;
  bool resultat = false;
  try {
    SelectionnerCellule(AColonne, ALigne);
    resultat = FContenu->EditerCellule(this, cEditSelecCellule, AColonne, ALigne);
    if (resultat) {
      NotifierModification(1, avant);
      // Checks the line only when it went down by more than one place: from 3 to 5 it is checked,
      // from 3 to 4 or upward it is not.
      if (avant + 1 < ALigne) SetCoches({ALigne}, {});
      if (Showing()) Actualiser(true);
    }
  } catch (const Exception& E) {
    LibererCellule();
    // The edit may have succeeded before the notification or the reload threw, so the result is
    // brought back to false.
    resultat = false;
    if (!FContenu->GererException(0, E)) {
      if (AFinEdition) NotifierEdition(false);
      throw;
    }
  } catch (...) {
    LibererCellule();
    if (AFinEdition) NotifierEdition(false);
    throw;
  }
  LibererCellule();
  if (AFinEdition) NotifierEdition(false);
  return resultat;
}

// --- Creation

bool TListeSelec::CreerLigne(int32_t AColonne, bool AFinEdition) {
  // The grid runs each step of its creation line's entry inside its own edit state: only another
  // edit holds a creation back.
  TVeskListe& grille = *GetGrille();
  if (!FContenu || (grille.EnEdition() && grille.GetModeInteraction() != 4)) return false;
  if (EnModeCoche() && !FSelectionParLigne && grille.GetNombreLignesSelectionnees() > 0)
    ResynchroniserSelection();
  NotifierEdition(true);
  bool resultat = false;
  try {
    // FEtatCreation lasts from one call to the next. Waiting means an earlier column was accepted
    // and this call continues the same creation; any other state starts a new one.
    if (FEtatCreation != cValidationEnAttente) FEtatCreation = cValidationDebut;
    FContenu->SurEtatCreation(this, FEtatCreation);
    std::exception_ptr erreurEdition;
    if (ColonneParmiEdition(FColonnesCreation, AColonne)) {
      try {
        // No line exists yet, so the editor receives -1.
        int32_t ligne = -1;
        if (!FContenu->EditerCellule(this, cEditSelecNouveau, AColonne, ligne))
          FEtatCreation = cValidationAbort;
        else
          FEtatCreation =
              AColonne == FColonnesCreation.back() ? cValidationOk : cValidationEnAttente;
      } catch (...) {
        // A failed step ends the creation: the next one starts afresh.
        FEtatCreation = cValidationAbort;
        // Held until RapporterCreation has told the content of the abort, then rethrown.
        erreurEdition = std::current_exception();
      }
      // Waiting counts as success. With creation columns {2, 5}, column 2 leaves the state waiting
      // and column 5, the last, makes it cValidationOk; both return true.
      resultat = FEtatCreation != cValidationAbort;
    } else {
      // A column that takes no part in creation aborts it, even one already under way.
      FEtatCreation = cValidationAbort;
    }
    RapporterCreation();
    if (erreurEdition) std::rethrow_exception(erreurEdition);
  } catch (...) {
    if (AFinEdition) NotifierEdition(false);
    throw;
  }
  if (AFinEdition) NotifierEdition(false);
  return resultat;
}

// Tells the content the state reached by the step. Only a completed creation reloads the list and
// notifies the container, then returns to the start state so that the next entry opens a new line.
void TListeSelec::RapporterCreation() {
  try {
    FContenu->SurEtatCreation(this, FEtatCreation);
    if (FEtatCreation == cValidationOk) {
      Actualiser(true);
      NotifierModification(0, -1);
      FEtatCreation = cValidationDebut;
    }
  } catch (const Exception& E) {
    if (!FContenu->GererException(2, E)) throw;
  }
}

// --- Deletion

void TListeSelec::SupprimerLignes() {
  if (!FContenu) return;
  try {
    const std::vector<int32_t> lignes = GetLignesSelectionnees();
    String message;
    // The content is asked even for an empty selection and can refuse it; an empty selection it
    // allows deletes nothing.
    if (!FContenu->AutoriserSuppression(this, lignes, message)) {
      FContenu->SurSuppressionRefusee(this, lignes);
    } else if (!lignes.empty() && FContenu->Supprimer(this, lignes)) {
      // These are the numbers from before the deletion, so they no longer match the content's
      // present lines.
      FContenu->ApresSuppression(this, lignes);
      NotifierModification(2, INT32_MIN);
      if (EnModeCoche() && FSelectionParLigne && GetGrille()->GetNombreLignesSelectionnees() > 0) {
        // The selected rows are cleared before the reload, since their positions would now point
        // to other lines.
        ListeChoix->ViderSelection();
        ResynchroniserSelection();
      }
      Actualiser(true);
    }
  } catch (const Exception& E) {
    if (!FContenu->GererException(3, E)) throw;
  }
  // Reached after a deletion, a refusal or a handled exception, but not when the exception is
  // rethrown.
  NotifierEdition(false);
}

void TListeSelec::BoutonPoubelleClick(TObject*) {
  if (!FOptions.Contient(cSelecLectureSeule)) SupprimerLignes();
}

void TListeSelec::ListeChoixSurSuppression(TObject*) {
  if (!FOptions.Contient(cSelecLectureSeule)) SupprimerLignes();
}

// --- Moving

void TListeSelec::SuivreLigneDeplacee(int32_t ALigne, int32_t ANouvelle) {
  if (ANouvelle >= 0) {
    EchangerAppartenance(FLignesCochees, ALigne, ANouvelle);
    EchangerAppartenance(FLignesDecochees, ALigne, ANouvelle);
  }
  // The reload lays the rows out again: the moved line, or the one that stayed, is selected
  // after it.
  Actualiser(true);
  SelectionnerRangees({ANouvelle >= 0 ? ANouvelle : ALigne});
}

void TListeSelec::BoutonFlecheClick(TObject*, intptr_t ATag) {
  TVeskListe& grille = *GetGrille();
  if (!FContenu || FColonnesAffichees.empty() || grille.GetNombreLignesSelectionnees() == 0)
    return;
  const int32_t ligne = static_cast<int32_t>(grille.GetLigneSelectionnee(1)) - 1;
  const int32_t premiere = FColonnesAffichees.front();
  int32_t precedente = -1;
  int32_t suivante = -1;
  FContenu->GetBornesDeplacement(this, ligne, precedente, suivante);
  // A tag of zero or less moves the line up to the previous bound, a positive one down to the
  // next. The content returns the line's new number, negative if it stayed.
  const int32_t nouvelle = FContenu->Deplacer(this, {premiere, ligne},
                                              {premiere, ATag <= 0 ? precedente : suivante});
  SuivreLigneDeplacee(ligne, nouvelle);
  NotifierModification(3, INT32_MIN);
}

// Both arrows stay off unless exactly one row is selected.
void TListeSelec::ListeChoixEtatBoutonsFleches(TObject*, bool& ABas, bool& AHaut) {
  ABas = false;
  AHaut = false;
  TVeskListe& grille = *GetGrille();
  if (FColonnesAffichees.empty() || !FContenu || !FOptions.Contient(cSelecAvecBoutonsFleches) ||
      grille.GetNombreLignesSelectionnees() != 1)
    return;
  const int32_t ligne = static_cast<int32_t>(grille.GetLigneSelectionnee(1)) - 1;
  const int32_t premiere = FColonnesAffichees.front();
  int32_t precedente = -1;
  int32_t suivante = -1;
  FContenu->GetBornesDeplacement(this, ligne, precedente, suivante);
  const bool filtre = ListeChoix->RechercheActive();
  ABas = !filtre && ligne < FNombreLignes - 1 && suivante != -1 &&
         FContenu->AutoriserDeposer(this, {premiere, ligne}, {premiere, suivante}, true);
  AHaut = !filtre && ligne > 0 && precedente != -1 &&
          FContenu->AutoriserDeposer(this, {premiere, ligne}, {premiere, precedente}, true);
}

void TListeSelec::ListeChoixDragCreate(TObject*, TListCoord AOrigine, TDragControlVesk* ADrag,
                                       bool& AResultat) {
  if (FOptions.Contient(cSelecDropAvecInfoFantome) && FOptions.Contient(cSelecAvecBoutonsFleches)) {
    // The flag keeps a repeated start from opening a second bracket. In this mode the drag starts
    // without asking the content, whose permission is checked against each destination instead.
    if (!FGlisserEnEdition) NotifierEdition(true);
    FGlisserEnEdition = true;
    AResultat = true;
    return;
  }
  AResultat = FContenu && FContenu->AutoriserGlisser(this, ADrag, GrilleVersCoord(AOrigine));
}

void TListeSelec::ListeChoixDragInfos(TObject*, TDragControlVesk* ADrag, TDragState AEtat,
                                      TListCoord AOrigine, TListCoord ADestination) {
  if (!FContenu || !ADrag) return;
  const TypeCoordListeSelec origine = GrilleVersCoord(AOrigine);
  const TypeCoordListeSelec destination = GrilleVersCoord(ADestination);
  // Asked again for each position reported, so acceptance follows the row under the drag.
  ADrag->SetAcceptDrag(FContenu->AutoriserDeposer(this, origine, destination, true));
  if (FOptions.Contient(cSelecDropAvecInfoFantome) && FOptions.Contient(cSelecAvecBoutonsFleches)) {
    // The mark goes where the line will land: above the row dragged upward onto, else below.
    ADrag->SetLookDragAction(dlaChangerPosition);
    ADrag->OverlayLine = origine.Rang > destination.Rang ? TDragControlVesk::dlpTop
                                                         : TDragControlVesk::dlpBottom;
  }
  FContenu->SurInfosGlisser(this, ADrag, AEtat, origine, destination);
}

void TListeSelec::ListeChoixOnDropInfos(TObject*, TDragControlVesk* ADrag, TDropTargetInfo ACible,
                                        TListCoord AOrigine, TListCoord ADestination) {
  if (!FContenu) return;
  const TypeCoordListeSelec origine = GrilleVersCoord(AOrigine);
  const TypeCoordListeSelec destination = GrilleVersCoord(ADestination);
  // The permission is asked once more at the drop itself, and only a change of position moves the
  // line.
  if (ACible == dtiExchangePos && FContenu->AutoriserDeposer(this, origine, destination, true)) {
    const int32_t nouvelle = FContenu->Deplacer(this, origine, destination);
    // Closed before the reload; the end-of-drag event then finds the flag cleared and does not
    // close the bracket twice.
    FermerEditionGlisser();
    SuivreLigneDeplacee(origine.Rang, nouvelle);
    NotifierModification(3, INT32_MIN);
  }
  // The content hears of the drop whether or not a line moved; after a move, both coordinates are
  // still those from before it.
  FContenu->SurDeposer(this, ADrag, ACible, origine, destination);
}

void TListeSelec::FermerEditionGlisser() {
  if (std::exchange(FGlisserEnEdition, false)) NotifierEdition(false);
}

// A drag cancelled or dropped elsewhere still closes the bracket its start opened.
void TListeSelec::ListeChoixFinGlisser(TObject*, TObject*, int32_t, int32_t) {
  FermerEditionGlisser();
}

void TListeSelec::ListeChoixDragTitle(TObject*, int32_t ACol, int32_t ARow, String& AResultat) {
  AResultat = FContenu ? FContenu->GetTitreGlisser(this, GrilleVersCoord({ACol, ARow})) : String();
  // The text left by the latest deletion request serves when the content gives no title, and the
  // fixed word when that is empty too.
  if (AResultat.empty()) AResultat = FMessageSuppression;
  if (AResultat.empty()) AResultat = u"Sélection";
}

// --- The list's requests

void TListeSelec::ListeChoixSurRequeteModification(TObject*, TListCoord ACellule,
                                                   bool& AResultat) {
  // In check mode, grid column 0 holds the boxes and shifts the others by one: X = 3 is displayed
  // column 2, and X = 0 gives -1. Positions outside the displayed columns are accepted without
  // asking the content.
  const int32_t index = ACellule.X - (EnModeCoche() ? 1 : 0);
  if (index < 0 || index >= static_cast<int32_t>(FColonnesAffichees.size())) {
    AResultat = true;
    return;
  }
  AResultat = EstCelluleEditable(FColonnesAffichees[static_cast<size_t>(index)],
                                 RangeeVersLigne(ACellule.Y));
}

void TListeSelec::ListeChoixSurRequeteCreation(TObject*, TListCoord, bool& AResultat) {
  AResultat = !FOptions.Contient(cSelecLectureSeule) && FContenu && FContenu->AutoriserCreation(this);
}

void TListeSelec::ListeChoixSurRequeteSuppression(TObject*, TListCoord, bool& AResultat) {
  AResultat = false;
  if (FOptions.Contient(cSelecLectureSeule) || !FContenu) return;
  // Cleared first so that an earlier answer's text does not remain; ListeChoixDragTitle reads this
  // member as well.
  FMessageSuppression.clear();
  AResultat = FContenu->AutoriserSuppression(this, GetLignesSelectionnees(), FMessageSuppression);
}

void TListeSelec::ListeChoixSurTerminerEdition(TVeskListe*) {
  // Closes the bracket that EditerCellule or CreerLigne leaves open when called with AFinEdition
  // false.
  NotifierEdition(false);
  ListeChoix->RendreSelectionVisible();
}
