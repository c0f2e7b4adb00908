/*
 * Edits text in place under a mask: typing and erasing overwrite positions one for one, so
 * literals never shift. TaperCaractere, Coller, EffacerSelection and ToucheEdition ask FMasque
 * where input may go and what it accepts, then write through the zone's selection. Without a mask
 * each of them falls back on the plain edit.
 */
#include "CommunProduits/Affichage/Plateforme/EditionsMasque.h"

namespace {

constexpr char16_t kMessageErreurMasque[] =
    u"Valeur saisie incorrecte. Utilisez la touche Échap pour abandonner les modifications.";

}  // namespace

void TCustomMaskEdit::SetEditMask(StringView AEditMask) {
  // The text is read while the old mask can still interpret the field, and written back only after
  // the new mask and its length are in place.
  const String texte = GetText();
  FEditMask = String(AEditMask);
  FMasque = TMasqueSaisie(AEditMask);
  SetMaxLength(FMasque.Longueur());
  SetText(texte);
}

void TCustomMaskEdit::SetEditText(StringView AEditText) {
  TCustomEdit::SetCaption(IsMasked() ? FMasque.EditionDepuisTexte(AEditText, true)
                                     : String(AEditText));
}

String TCustomMaskEdit::GetText() {
  const String edition = TexteZone();
  return IsMasked() ? FMasque.TexteDepuisEdition(edition) : edition;
}

void TCustomMaskEdit::SetText(StringView AText) {
  TCustomEdit::SetCaption(IsMasked() ? FMasque.EditionDepuisTexte(AText, FMasque.GardeLitteraux())
                                     : String(AText));
}

void TCustomMaskEdit::ValidateEdit() {
  // Text that is not marked modified is not checked. A negative error position means that the edit
  // is complete.
  if (!IsMasked() || !GetModified()) return;
  const int32_t erreur = FMasque.PremiereErreur(TexteZone());
  if (erreur < 0) return;
  if (CanFocus()) SetFocus();
  PlacerCurseur(erreur);
  throw EDBEditError(kMessageErreurMasque);
}

void TCustomMaskEdit::PlacerCurseur(int32_t APosition) {
  DefinirSelectionZone(APosition, APosition);
}

void TCustomMaskEdit::Effacer(int32_t ADebut, int32_t AFin) {
  String blancs;
  // The replacement is as long as the range, so what follows stays in place. With "/" a literal at
  // 2 and "_" the blank, erasing [1, 4) of "12/34" writes "_/_" and gives "1_/_4".
  for (int32_t i = ADebut; i < AFin; ++i)
    blancs += FMasque.EstLitteral(i) ? TexteZone()[i] : FMasque.Blanc();
  DefinirSelectionZone(ADebut, AFin);
  if (!blancs.empty()) RemplacerSelection(blancs);
  PlacerCurseur(ADebut);
}

void TCustomMaskEdit::EffacerSelection() {
  if (!IsMasked()) return TCustomEdit::EffacerSelection();
  const int32_t debut = GetSelStart();
  Effacer(debut, debut + GetSelLength());
}

void TCustomMaskEdit::Coller(StringView ATexte) {
  if (!IsMasked()) return TCustomEdit::Coller(ATexte);
  // Each character goes through the mask as if typed, so those it refuses are dropped and the rest
  // still go in.
  for (const char16_t caractere : ATexte) TaperCaractere(caractere);
}

void TCustomMaskEdit::TaperCaractere(char16_t ACaractere) {
  if (!IsMasked() || GetReadOnly()) return TCustomEdit::TaperCaractere(ACaractere);
  if (ACaractere == VK_BACK) {
    if (GetSelLength() > 0) return EffacerSelection();
    // The search runs backwards over literals: in "12/34" with the caret at 3 it starts at 2,
    // skips "/" and blanks position 1.
    const int32_t precedente = FMasque.PositionSaisie(GetSelStart() - 1, false);
    if (precedente >= 0) Effacer(precedente, precedente + 1);
    return;
  }
  if (ACaractere < 0x20) return;
  if (GetSelLength() > 0) EffacerSelection();
  const int32_t position = FMasque.PositionSaisie(GetSelStart());
  // Accepter returns the character to write, or 0 when the position refuses it.
  const char16_t pris = position < 0 ? 0 : FMasque.Accepter(position, ACaractere);
  if (!pris) return;
  // One position is selected and overwritten, which keeps the field's length.
  DefinirSelectionZone(position, position + 1);
  RemplacerSelection(StringView(&pris, 1));
  const int32_t suivante = FMasque.PositionSaisie(position + 1);
  PlacerCurseur(suivante < 0 ? position + 1 : suivante);
}

bool TCustomMaskEdit::ToucheEdition(uint16_t AKey, TShiftState AShift) {
  // Shift and Ctrl combinations keep the plain edit's behaviour.
  if (!IsMasked() || (AShift & (ssShift | ssCtrl))) return TCustomEdit::ToucheEdition(AKey, AShift);
  const int32_t curseur = GetSelStart();
  switch (AKey) {
    case VK_RIGHT: {
      const int32_t suivante = FMasque.PositionSaisie(curseur + 1);
      // Past the last input position the caret still moves one step, up to the mask's end.
      PlacerCurseur(suivante < 0 ? std::min(curseur + 1, FMasque.Longueur()) : suivante);
      return true;
    }
    case VK_LEFT: {
      const int32_t precedente = FMasque.PositionSaisie(curseur - 1, false);
      if (precedente >= 0) PlacerCurseur(precedente);
      return true;
    }
    case VK_DELETE:
      if (GetReadOnly()) return true;
      if (GetSelLength() > 0)
        EffacerSelection();
      else if (curseur < FMasque.Longueur())
        Effacer(curseur, curseur + 1);
      return true;
    default:
      return TCustomEdit::ToucheEdition(AKey, AShift);
  }
}

void TCustomMaskEdit::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == CM_EXIT && IsMasked()) {
    // The base finishes the exit first, because ValidateEdit may take the focus back and throw.
    TCustomEdit::WndProc(AMessage);
    ValidateEdit();
    return;
  }
  TCustomEdit::WndProc(AMessage);
  // The caret never rests on a literal it could not type over.
  if (AMessage.Msg == WM_SETFOCUS && IsMasked() && GetSelLength() == 0) {
    const int32_t position = FMasque.PositionSaisie(GetSelStart());
    if (position >= 0) PlacerCurseur(position);
  }
}
