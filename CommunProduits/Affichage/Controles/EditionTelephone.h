#pragma once

#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"

// A phone number typed as digits only, laid into a grouping pattern from its right end as the
// user types ("06 12 34 56 78"); refused characters and digits beyond the maximum are said in the
// tip. Main thread.
class TKzNumTelephoneEdit : public TKzCustomEdit {
 public:
  KZ_CLASSE(TKzNumTelephoneEdit, TKzCustomEdit)
  TKzNumTelephoneEdit(TCleComposant ACle, TComponent* AOwner);

  // "pattern;..;..": the pattern is the first part without '!'; its digits are the maximum (12
  // when it has none).
  void DefinirMasque(StringView AMasque);
  int32_t MaximumChiffres() const { return FMaximumChiffres; }

 protected:
  void KeyPress(char16_t& AKey) override;
  // Backspace and Delete remove a separator with the digit beyond it, Ctrl the whole group.
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  // Only the digits of a pasted text go in, as many as the maximum leaves room for.
  void Coller(StringView ATexte) override;
  void Change() override;
  void SignalerErreursSaisie(TInputErrors AErreurs) override;
  virtual String TexteErreurCaractere();
  virtual String TexteErreurLongueur();

 private:
  String Formater(StringView ATexte) const;
  void Ecrire(StringView ATexte);

  bool FNormalisation = false;
  String FModele;
  String FMasque;
  int32_t FMaximumChiffres = 12;
};

// A dialling code of at most three digits.
class TKzIndiceTelephoniqueEdit : public TKzNumTelephoneEdit {
 public:
  KZ_CLASSE(TKzIndiceTelephoniqueEdit, TKzNumTelephoneEdit)
  TKzIndiceTelephoniqueEdit(TCleComposant ACle, TComponent* AOwner);

 protected:
  String TexteErreurCaractere() override;
  String TexteErreurLongueur() override;
  // "+" before the digits, in a part of the frame twice its width.
  void WndProc(TMessage& AMessage) override;

 private:
  int32_t LargeurPrefixe();
  void PeindrePrefixe(HDC ADc);
};
