/*
 * Ends a message box with the answer OK once a delay has run out. SetDelai starts, restarts or
 * cancels a timer made on demand, whose event is Expirer.
 */
#include "CommunProduits/Affichage/Widgets/Dialogues/DelaiBoite.h"

#include <utility>

#include "CommunProduits/Affichage/Dialogues/BoiteDeDialogue.h"

TKzCustomDelai::TKzCustomDelai(TCleComposant ACle, TComponent* AOwner)
    : TImplemente(ACle, AOwner), FBoite(dynamic_cast<TKzCustomBoiteDeDialogue*>(AOwner)) {}

// The whole interval, not the time left; 0 means no countdown.
uint32_t TKzCustomDelai::GetDelai() { return FTimer ? FTimer->GetInterval() : 0; }

void TKzCustomDelai::SetDelai(uint32_t AMs) {
  if (!FBoite) return;
  if (AMs == 0) {
    if (FTimer) Detruire(std::exchange(FTimer, nullptr));
    return;
  }
  if (!FTimer) {
    FTimer = CreerComposant<TTimer>(this);
    FTimer->OnTimer = TNotifyEvent(this, &TKzCustomDelai::Expirer);
  }
  // Stopped and started again, so a new delay counts from its beginning.
  FTimer->SetEnabled(false);
  FTimer->SetInterval(AMs);
  FTimer->SetEnabled(true);
}

void TKzCustomDelai::Expirer(TObject*) {
  // The box's answer is its pressed button: OK stands for the user's confirmation.
  FBoite->BoutonPresse = KzBOK;
  // SendMessage returns only once the close is handled, so the mrOk set next replaces any result
  // the closing left.
  if (FBoite->GetFormState() & fsModal) SendMessage(FBoite->GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  FBoite->ModalResult = mrOk;
}
