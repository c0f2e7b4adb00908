// The program's activation as a whole (declared in Application.h) and what the activation of its
// forms tells around them (Fiches.h).
#include "CommunProduits/Affichage/Plateforme/Application.h"

#include <QApplication>
#include <QTimer>

#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"

namespace {

// The pop-ups shown on their own (drop-down lists, hints): they are no form, yet must hear that
// the program lost the activation to close.
void AjouterPopupsVisibles(std::vector<HWND>& AFenetres) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* hote = dynamic_cast<THoteFenetre*>(widget);
    if (!hote || !hote->isVisible()) continue;
    TWinControl& controle = hote->Controle();
    if ((controle.StyleFenetre() & WS_POPUP) && !dynamic_cast<TCustomForm*>(&controle))
      AFenetres.push_back(controle.GetHandle());
  }
}

}  // namespace

void TApplication::ChangerActivation(bool AActive) {
  if (AActive == FActive) return;
  FActive = AActive;
  // A window may go while told: the list is taken first and each window checked again.
  std::vector<HWND> fenetres;
  for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
    if (TCustomForm* fiche = Screen()->GetForms(i); fiche->HandleAllocated())
      fenetres.push_back(fiche->GetHandle());
  AjouterPopupsVisibles(fenetres);
  for (const HWND fenetre : fenetres)
    if (TWinControl* fiche = FindControl(fenetre)) fiche->Perform(WM_ACTIVATEAPP, AActive, 0);
  if (AActive && OnActivate) OnActivate(this);
  if (!AActive && OnDeactivate) OnDeactivate(this);
}

void DefinirActivationProgramme(bool AActive) {
  if (Application()) Application()->ChangerActivation(AActive);
}

TWinControl* TScreen::GetActiveControl() const {
  TWinControl* controle = FindControl(GetFocus());
  const TWinControl* haut = controle;
  while (haut && haut->GetParent()) haut = haut->GetParent();
  return haut && haut == GetActiveForm() ? controle : nullptr;
}

void AnnulerModeCapture(TCustomForm& AFiche) {
  TWinControl* fenetre = FindControl(GetCapture());
  if (!fenetre) return;
  const TWinControl* haut = fenetre;
  while (haut->GetParent()) haut = haut->GetParent();
  if (haut != &AFiche) return;
  // A windowless child may hold its window's capture.
  TControl* cible = fenetre;
  for (int32_t i = 0; i < fenetre->GetControlCount(); ++i)
    if (fenetre->GetControls(i)->GetMouseCapture()) cible = fenetre->GetControls(i);
  const HWND capture = fenetre->GetHandle();
  cible->Perform(WM_CANCELMODE);
  if (GetCapture() == capture) ReleaseCapture();
}

void FicheActiveChangee() {
  // The screen is no object: no sender.
  if (Screen()->OnActiveFormChange) Screen()->OnActiveFormChange(nullptr);
  if (!Application()) return;
  if (Screen()->GetActiveForm()) return Application()->ChangerActivation(true);
  // Another form may take the activation right after: the desktop tells that one later on some
  // platforms. Decided at the next turn of the loop.
  QTimer::singleShot(0, [] {
    if (Application() && !Screen()->GetActiveForm()) Application()->ChangerActivation(false);
  });
}
