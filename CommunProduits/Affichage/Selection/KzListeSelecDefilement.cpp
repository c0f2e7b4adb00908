// The selection frame's scrolling: lazy cell controls released while the list moves, and told
// when it stops (declared in KzListeSelec.h).
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Noyau/Timer.h"
#include "CommunProduits/Affichage/Selection/KzControleParesseux.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"

// Keeps the lazy cell controls in step with the list's movement. A control announces itself by
// message, is attached to the grid with the current scroll state and stays in FControlesParesseux
// until the next release. The scroll events and the timer share one start and one end: the start
// releases the controls and arms the timer, the end repaints, releases again and stops it. Row
// height changes and resizes release them too, outside any scroll.
void TListeSelec::WndProc(TMessage& AMessage) {
  // The layer delivers a window's messages only from this process: LParam is one of our
  // controls.
  if (AMessage.Msg == WM_ENREGISTRER_CONTROLE_PARESSEUX) {
    auto* controle = reinterpret_cast<TControleParesseuxBase*>(AMessage.LParam);
    controle->Attacher(GetGrille(), static_cast<intptr_t>(AMessage.WParam), FDefilementEnCours);
    FControlesParesseux.push_back(controle);
    return;
  }
  if (AMessage.Msg == WM_ETAT_DEFILEMENT_PARESSEUX) {
    reinterpret_cast<TControleParesseuxBase*>(AMessage.LParam)
        ->DefilementChange(FDefilementEnCours);
    return;
  }
  TImplemente::WndProc(AMessage);
}

void TListeSelec::LibererControlesParesseux() {
  if (!GetVisible()) return;
  // The member list is emptied before the first Relacher, so a control registering during the loop
  // joins the new list instead of upsetting the iteration.
  const std::vector<TControleParesseuxBase*> controles = std::exchange(FControlesParesseux, {});
  for (TControleParesseuxBase* controle : controles) controle->Relacher();
  if (FContenu) FContenu->SurLiberationControles(this);
}

void TListeSelec::DebuterDefilement(uint32_t AIntervalle) {
  // Only the first event of a scroll releases the controls and starts the timer; later ones merely
  // set the interval, so the latest event's 500 or 50 applies.
  if (!FDefilementEnCours) {
    LibererControlesParesseux();
    FDefilementEnCours = true;
    FTimerDefilement->SetEnabled(true);
  }
  FTimerDefilement->SetInterval(AIntervalle);
}

void TListeSelec::TerminerDefilement() {
  GetGrille()->Invalidate();
  LibererControlesParesseux();
  FTimerDefilement->SetEnabled(false);
  FDefilementEnCours = false;
}

void TListeSelec::ListeChoixDebutDefilement(TObject*) { DebuterDefilement(500); }

void TListeSelec::ListeChoixPreTopLeftChanged(TObject*, TListCoord, TListCoord) {
  DebuterDefilement(50);
}

void TListeSelec::ListeChoixFinDefilement(TObject*) { TerminerDefilement(); }

void TListeSelec::TimerDefilementTimer(TObject*) { TerminerDefilement(); }

void TListeSelec::ListeChoixResize(TObject*) {
  if (!FControlesParesseux.empty()) {
    GetGrille()->Invalidate();
    LibererControlesParesseux();
  }
  PlacerComboRegroupement();
}

void TListeSelec::ListeChoixRowHeightsChanged(TObject*) { LibererControlesParesseux(); }

void TListeSelec::PlacerComboRegroupement() {
  const int32_t place = ListeChoix->GetWidth() - ComboBoxTri->GetLeft();
  // With a list 300 wide and the combo at 220, a wanted width of 120 is cut to 80.
  if (place > 0) ComboBoxTri->SetWidth(std::min(place, ComboBoxTri->CalculerLargeurListe()));
}
