#pragma once

#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/MasquesSaisie.h"
#include "CommunProduits/Base/Exception.h"

KZ_DECLARER_EXCEPTION(EDBEditError, Exception);

// The edit with an EditMask (MasquesSaisie.h): the field holds the edit text, literals and blanks
// included, and is never longer than the mask; a typed character goes to the next position that
// takes one and the caret skips literals; what a position refuses is dropped. Leaving the control
// with a required position blank raises EDBEditError, the focus and the caret back on the fault.
// Without a mask it is a plain edit.
//
// Thread: main thread.
class TCustomMaskEdit : public TCustomEdit {
 public:
  KZ_CLASSE(TCustomMaskEdit, TCustomEdit)
  using TCustomEdit::TCustomEdit;

  const String& GetEditMask() const { return FEditMask; }
  // The text kept, cast into the new mask.
  void SetEditMask(StringView AEditMask);
  bool IsMasked() const { return !FMasque.Vide(); }
  // The field as shown.
  String GetEditText() { return TexteZone(); }
  void SetEditText(StringView AEditText);
  // Without blanks, with or without literals as the mask says.
  String GetText();
  void SetText(StringView AText);
  virtual void ValidateEdit();

 protected:
  void WndProc(TMessage& AMessage) override;
  void TaperCaractere(char16_t ACaractere) override;
  bool ToucheEdition(uint16_t AKey, TShiftState AShift) override;
  void Coller(StringView ATexte) override;
  void EffacerSelection() override;

 private:
  // The positions [ADebut, AFin) blank again, literals kept; the caret at ADebut.
  void Effacer(int32_t ADebut, int32_t AFin);
  void PlacerCurseur(int32_t APosition);

  String FEditMask;
  TMasqueSaisie FMasque;
};

class TMaskEdit : public TCustomMaskEdit {
 public:
  KZ_CLASSE(TMaskEdit, TCustomMaskEdit)
  using TCustomMaskEdit::TCustomMaskEdit;
};
