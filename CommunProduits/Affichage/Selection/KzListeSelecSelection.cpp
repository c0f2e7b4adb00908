// The selection frame's row and cell selection: the list's requests, its changes turned into
// the frame's checked lines outside check mode, and the selected lines (declared in
// KzListeSelec.h).
#include <set>
#include <vector>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Plateforme/Evenement.h"
#include "CommunProduits/Plateforme/Horloge.h"

// Ties the list's selection to the frame's lines and cells. A request first records the current
// line and column and asks the content; once the selection has changed, it either stands as it is,
// when selecting by line, or is turned into FLignesCochees. Selections made by the frame raise
// FSelectionInterne, which lets requests through and silences the change handler. List rows are
// one ahead of lines because of the title row.
void TListeSelec::ListeChoixSurRequeteSelection(TObject*, TListCoord ACellule, bool& AResultat) {
  if (FOptions.Contient(cSelecSansColorierSelection) || FSelectionInterne > 0 || !FContenu) {
    AResultat = true;
    return;
  }
  FLigneCourante = RangeeVersLigne(ACellule.Y);
  FColonneCourante = GetIndexAffiche(ACellule.X);
  const int32_t nombre = static_cast<int32_t>(FColonnesAffichees.size());
  if (FColonneCourante >= nombre || nombre == 0) {
    AResultat = false;
    return;
  }
  // The check column's index, -1, reads the last displayed column.
  const int32_t colonne =
      FColonnesAffichees[static_cast<size_t>(FColonneCourante < 0 ? nombre - 1 : FColonneCourante)];
  AResultat = FContenu->AutoriserSelection(this, FLigneCourante, colonne);
  // While Shift extends a range, the content is still asked for permission but not sent
  // SurDemandeSelection. The high bit of GetKeyState means that the key is down.
  const bool plageMultiple = !EnModeCoche() && FOptions.Contient(cSelecAvecMultiSelection) &&
                             (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  if (!plageMultiple) FContenu->SurDemandeSelection(this, FLigneCourante, colonne, AResultat);
}

void TListeSelec::ListeChoixSurSelection(TObject*) {
  // The frame's own selecting follows its checks: nothing to take back from it.
  if (!FContenu || FSelectionInterne > 0) return;
  // The content is told before the checked lines are rebuilt, so outside line selection it still
  // finds the former ones in the frame.
  FContenu->SurChangementSelection(this);
  if (FOptions.Contient(cSelecSansColorierSelection)) {
    // The count is tested first, so a change event raised by the clearing itself does not clear
    // again.
    if (ListeChoix->GetNombreLignesSelectionnees() > 0) ListeChoix->ViderSelection();
    return;
  }
  if (FSelectionParLigne) {
    MettreAJourBoutons();
    if (FConteneur) FConteneur->NotifierChangementSelection(this);
    return;
  }
  FCellulesSelectionnees.clear();
  if (ListeChoix->GetOptions().Contient(goCellSelect)) {
    for (const TListCoord& cellule : GetGrille()->GetCellulesSelectionnees())
      FCellulesSelectionnees.push_back(GrilleVersCoord(cellule));
  }
  const std::set<int32_t> precedentes = FLignesCochees;
  FLignesCochees.clear();
  FLignesDecochees.clear();
  // Selected cells take precedence: with any of them, no line counts as checked. Otherwise the
  // selected rows become lines, and the title row or rows past the last line are dropped.
  if (FCellulesSelectionnees.empty()) {
    for (uint32_t rangee : ListeChoix->GetLignesSelectionnees()) {
      if (rangee >= 1 && static_cast<int64_t>(rangee) <= FNombreLignes)
        FLignesCochees.insert(static_cast<int32_t>(rangee) - 1);
    }
  }
  const bool seuleDejaCochee =
      FLignesCochees.size() == 1 && precedentes.contains(*FLignesCochees.begin());
  // Going from two lines to three counts as growth, and so does going from none to none; a single
  // line is left to the test above.
  const bool accrue = FLignesCochees.size() != 1 && FLignesCochees.size() >= precedentes.size();
  if (AppliquerModificationCoches(seuleDejaCochee || accrue, false)) {
    // A pause the library options may ask before the reload, on the program's clock.
    const int32_t pause = OptionsLibrairies().GuiVesk.PauseRechargementSelection;
    if (pause > 0) {
      // Nothing signals this event, so the wait lasts for the whole pause.
      TEvenement jamais;
      Horloge().AttendreEvenement(jamais, pause);
    }
    Actualiser(true);
  }
}

// When selecting by line the list holds the selection; otherwise the frame's checked lines stand
// for it.
std::vector<int32_t> TListeSelec::GetLignesSelectionnees() {
  if (!FSelectionParLigne) return GetLignesCochees();
  std::vector<int32_t> lignes;
  for (uint32_t rangee : ListeChoix->GetLignesSelectionnees())
    lignes.push_back(static_cast<int32_t>(rangee) - 1);
  return lignes;
}

// Lists the lines the content allows to be selected in the current column, the one left by the
// last selection request. While a search is active, rows with no height are passed over.
std::vector<int32_t> TListeSelec::GetLignesSelectionnables() {
  std::vector<int32_t> lignes;
  const int32_t nombre = static_cast<int32_t>(FColonnesAffichees.size());
  if (!FContenu || FColonneCourante >= nombre || nombre == 0) return lignes;
  const int32_t colonne =
      FColonnesAffichees[static_cast<size_t>(FColonneCourante < 0 ? nombre - 1 : FColonneCourante)];
  const bool filtre = ListeChoix->RechercheActive();
  const TVeskListe& grille = *GetGrille();
  for (int32_t ligne = 0; ligne < FNombreLignes; ++ligne) {
    if (filtre && grille.GetRowHeights(LigneVersRangee(ligne)) <= 0) continue;
    if (FContenu->AutoriserSelection(this, ligne, colonne)) lignes.push_back(ligne);
  }
  return lignes;
}

// Does nothing in check mode unless the frame selects by line.
void TListeSelec::SelectionnerLignes(const std::vector<int32_t>& ALignes) {
  if (FSelectionParLigne || !EnModeCoche()) SelectionnerRangees(ALignes);
}

void TListeSelec::SelectionnerRangees(const std::vector<int32_t>& ALignes) {
  if (FOptions.Contient(cSelecSansColorierSelection)) return;
  std::vector<uint32_t> rangees;
  for (int32_t ligne : ALignes) {
    if (ligne >= 0) rangees.push_back(static_cast<uint32_t>(ligne) + 1);
  }
  // A count rather than a flag, so that nested selections stay marked as internal until the
  // outermost ends. The destructor lowers it even if the list throws.
  ++FSelectionInterne;
  struct TFin {
    int32_t& FCompte;
    ~TFin() { --FCompte; }
  } fin{FSelectionInterne};
  GetGrille()->SetLignesSelectionnees(rangees);
}

// Selects the list's own rows again by the internal way. Since the change handler stays silent for
// that, the buttons and the container are updated here.
void TListeSelec::ResynchroniserSelection() {
  const std::vector<uint32_t> rangees = ListeChoix->GetLignesSelectionnees();
  std::vector<int32_t> lignes;
  for (uint32_t rangee : rangees) lignes.push_back(static_cast<int32_t>(rangee) - 1);
  SelectionnerRangees(lignes);
  MettreAJourBoutons();
  if (FConteneur) FConteneur->NotifierChangementSelection(this);
}
