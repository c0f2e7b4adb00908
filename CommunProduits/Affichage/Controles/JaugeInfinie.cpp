/*
 * Runs the gauge's animation thread over the life of its window and keeps the thread's settings up
 * to date. Demarrer creates the section and the thread, hands over the state and starts it;
 * Arreter undoes this. Later changes are stored, then pushed under the section, which WndProc also
 * holds while a message is handled. Showing, hiding, resizing and destroying the window lead to
 * the same calls.
 */
#include "CommunProduits/Affichage/Controles/JaugeInfinie.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/DonneesSkin.h"

TKzGaugeInfinie::TKzGaugeInfinie(TCleComposant ACle, TComponent* AOwner)
    : TKzDoubleBufferedCtrl(ACle, AOwner) {
  SetBounds(GetLeft(), GetTop(), 100, 20);
  FJeuCouleur = JeuCouleursNeutre();
  FCouleurFondSauvee = FCouleurFond = GetCouleurFond();
  SetParentColor(true);
}

void TKzGaugeInfinie::AvantDestruction() {
  Arreter();
  TKzDoubleBufferedCtrl::AvantDestruction();
}

void TKzGaugeInfinie::SetAnimationType(TProgressionAnimation AValeur) {
  if (AValeur == FAnimationType) return;
  FAnimationType = AValeur;
  SynchroniserProprietes();
}

void TKzGaugeInfinie::SetProgressCaptions(TProgressCaptions AValeur) {
  if (AValeur == FProgressCaptions) return;
  FProgressCaptions = AValeur;
  SynchroniserProprietes();
}

// Swapped bounds are put in order: (100, 0, 150) gives 0 to 100 at 100. With equal bounds the
// value is kept as given. Without a live thread the range is just stored, and Demarrer sends it.
void TKzGaugeInfinie::SetProgression(int32_t AMin, int32_t AMax, int32_t AValeur) {
  FMin = std::min(AMin, AMax);
  FMax = std::max(AMin, AMax);
  FPosition = FMin < FMax ? std::clamp(AValeur, FMin, FMax) : AValeur;
  if (!Verrouiller()) return;
  FAnimationThread->SyncPosition(FMin, FMax, FPosition);
  Deverrouiller();
}

TColor TKzGaugeInfinie::CouleurFondEffective() const {
  return GetParentColor() ? GetColor() : FCouleurFond;
}

void TKzGaugeInfinie::EnvoyerProprietes(int32_t AAttente) {
  FAnimationThread->SyncProps(GetHandle(), GetCanvas(), GetWidth(), GetHeight(),
                              TCouleursJauge::Courantes(FJeuCouleur, CouleurFondEffective()),
                              AAttente, FAnimationType, FProgressCaptions);
}

void TKzGaugeInfinie::Demarrer() {
  if (!GetParentColor() && FDelaiAffichage == 0) SetColor(CouleurFondEffective());
  if (!HandleAllocated() || FAnimationThread) return;
  FSection = std::make_unique<TCriticalSection>();
  FAnimationThread = CreerPossede<TAnimationThread>(*FSection);
  // The state is handed over before Start, so the first image already has its range, texts, size
  // and colours.
  RemettreAZero();
  FAnimationThread->SyncPosition(FMin, FMax, FPosition);
  FAnimationThread->SyncCaptionTitle(GetCaption(), FTitre);
  EnvoyerProprietes(FDelaiAffichage);
  FAnimationThread->Priority = tpLowest;
  FAnimationThread->SetStartAtTime(TAnimationThread::HorlogeImages().Tick());
  FAnimationThread->Start();
}

void TKzGaugeInfinie::Arreter() {
  if (!GetParentColor()) SetColor(FCouleurFondSauvee);
  // The thread was given the section, so it is stopped and released before the section is.
  if (FAnimationThread) {
    FAnimationThread->Arreter();
    FAnimationThread = {};
  }
  FSection.reset();
  // After a stop inside a message, the outer Deverrouiller finds no live thread and returns early,
  // so the flag is cleared here; left set, it would make Verrouiller refuse the next thread.
  FVerrouille = false;
  if (HandleAllocated() && GetVisible()) Invalidate();
}

bool TKzGaugeInfinie::EnMarche() const { return HandleAllocated() && FAnimationThread; }

bool TKzGaugeInfinie::ThreadActif() const {
  return FSection && FAnimationThread && !FAnimationThread->Terminated();
}

bool TKzGaugeInfinie::Verrouiller() {
  // Not re-entrant: a nested call returns false, and whoever got true does the release.
  if (!ThreadActif() || FVerrouille) return false;
  FVerrouille = true;
  FSection->Enter();
  return true;
}

void TKzGaugeInfinie::Deverrouiller() {
  if (!ThreadActif() || !FVerrouille) return;
  FVerrouille = false;
  FSection->Leave();
}

void TKzGaugeInfinie::SynchroniserProprietes() {
  if (!EnMarche()) return;
  // Inside a message WndProc already holds the section: the properties are then sent under its
  // lock, and the release is left to it.
  const bool verrouille = Verrouiller();
  try {
    EnvoyerProprietes(0);
  } catch (...) {
    if (verrouille) Deverrouiller();
    throw;
  }
  if (verrouille) Deverrouiller();
}

void TKzGaugeInfinie::WndProc(TMessage& AMessage) {
  const bool verrouille = Verrouiller();
  try {
    TKzDoubleBufferedCtrl::WndProc(AMessage);
  } catch (...) {
    if (verrouille) Deverrouiller();
    throw;
  }
  if (verrouille) Deverrouiller();
  // The layer tells a control of its own visibility by CM_VISIBLECHANGED, of its parents' by
  // CM_SHOWINGCHANGED.
  if (AMessage.Msg != CM_SHOWINGCHANGED && AMessage.Msg != CM_VISIBLECHANGED) return;
  // This call has released its own lock by now, since Arreter waits for a thread that may itself
  // be waiting for the section.
  if (!Showing())
    Arreter();
  else if (FStartAuto && !EnMarche())
    Demarrer();
}

void TKzGaugeInfinie::SetParent(TWinControl* AParent) {
  TKzDoubleBufferedCtrl::SetParent(AParent);
  if (GetParentColor()) FCouleurFondSauvee = FCouleurFond = GetColor();
}

void TKzGaugeInfinie::DestroyWnd() {
  // The thread draws with the handle and canvas it was sent, so it must end before the window
  // does.
  Arreter();
  TKzDoubleBufferedCtrl::DestroyWnd();
}

void TKzGaugeInfinie::ApresRetaillage() {
  TKzDoubleBufferedCtrl::ApresRetaillage();
  SynchroniserProprietes();
}

void TKzGaugeInfinie::Dessiner(int32_t, int32_t) {
  TDonneesJauge donnees;
  donnees.Type = FAnimationType;
  donnees.Legendes = FProgressCaptions;
  donnees.Texte = TexteTitreEtLegende(FTitre, GetCaption());
  donnees.Min = FMin;
  donnees.Max = FMax;
  TEtatAnimation etat;
  // The still image shows the position of a fresh animation state, not FPosition.
  donnees.Valeur = etat.Position;
  DessinerJauge(GetBuffer(), donnees, TCouleursJauge::Courantes(FJeuCouleur, FCouleurFondSauvee),
                etat);
}
