/*
 * Sets the password character to 0 while the zone is pressed and restores the mask on release,
 * each step only if ZoneActive holds.
 */
#include "CommunProduits/Affichage/Controles/EditionMotDePasse.h"

#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"

namespace {

// A password character of 0 would show the text in clear, so 0 falls back to '*'.
char16_t Masque(char16_t ACaractere) { return ACaractere ? ACaractere : u'*'; }

}  // namespace

TKzEditPassword::TKzEditPassword(TCleComposant ACle, TComponent* AOwner) : TKzEdit(ACle, AOwner) {
  SetPasswordChar(FCaractereMasque);
  DefinirZoneTexte(String(1, static_cast<char16_t>(C_icon_eye_open)), clNone);
}

void TKzEditPassword::SetCaractereMasque(char16_t ACaractere) {
  if (ACaractere == FCaractereMasque) return;
  FCaractereMasque = ACaractere;
  SetPasswordChar(Masque(FCaractereMasque));
}

bool TKzEditPassword::ZoneActive() { return !GetText().empty() && Entre(); }

void TKzEditPassword::DoButtonDown() {
  TKzEdit::DoButtonDown();
  if (!ZoneActive()) return;
  if (GetPasswordChar()) SetPasswordChar(0);
  SetSelStart(static_cast<int32_t>(GetText().size()));
}

void TKzEditPassword::DoButtonUp() {
  TKzEdit::DoButtonUp();
  if (!ZoneActive()) return;
  SetPasswordChar(Masque(FCaractereMasque));
  SetSelStart(static_cast<int32_t>(GetText().size()));
}

void TKzEditPassword::Change() {
  TKzEdit::Change();
  // ZoneActive depends on the text being empty or not, so the frame is redrawn when typing may
  // change that.
  if (Focused()) RepeindreCadre();
}
