#pragma once

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/EditionNumerique.h"

// A numeric field with two small arrow buttons on its right: it owns a numeric edit and the two
// flat buttons, lays them out, forwards the edit's settings and events under its own names (the
// edit as Sender), and steps the value when a button is clicked or held. Main thread.

// The spin's buttons: flat icon buttons with nothing of their own.
class TFlatHelper : public TKzFlatBoutonImage {
 public:
  KZ_CLASSE(TFlatHelper, TKzFlatBoutonImage)
  using TKzFlatBoutonImage::TKzFlatBoutonImage;
};

class TKzSpinNumericEdit : public TKzNumericEdit {
 public:
  KZ_CLASSE(TKzSpinNumericEdit, TKzNumericEdit)
  using TKzNumericEdit::TKzNumericEdit;

 protected:
  void WndProc(TMessage& AMessage) override;
};

class TKzSpinEdit : public TCustomControl {
 public:
  KZ_CLASSE(TKzSpinEdit, TCustomControl)
  TKzSpinEdit(TCleComposant ACle, TComponent* AOwner);

  // One row high at the control's dpi; the children laid out again.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

  double GetMinValue() const { return FEdition->GetMinValue(); }
  void SetMinValue(double AValeur) { FEdition->SetMinValue(AValeur); }
  double GetMaxValue() const { return FEdition->GetMaxValue(); }
  void SetMaxValue(double AValeur) { FEdition->SetMaxValue(AValeur); }
  double GetValue() const { return FEdition->GetValue(); }
  void SetValue(double AValeur) { FEdition->SetValue(AValeur); }
  TypeValueType GetValueType() const { return FEdition->GetValueType(); }
  void SetValueType(TypeValueType AType) { FEdition->SetValueType(AType); }
  int32_t GetDecimal() const { return FEdition->GetDecimal(); }
  void SetDecimal(int32_t ADecimal) { FEdition->SetDecimal(ADecimal); }
  double GetIncrement() const { return FEdition->Increment; }
  void SetIncrement(double AValeur) { FEdition->Increment = AValeur; }
  int32_t GetMaxLength() const { return FEdition->GetMaxLength(); }
  void SetMaxLength(int32_t AValeur) { FEdition->SetMaxLength(AValeur); }
  bool GetReadOnly() const { return FEdition->GetReadOnly(); }
  void SetReadOnly(bool AValeur) { FEdition->SetReadOnly(AValeur); }

  TKzSpinNumericEdit* Edition() const { return FEdition; }
  TFlatHelper* BoutonHaut() const { return FHaut; }
  TFlatHelper* BoutonBas() const { return FBas; }
  // Escape, Enter or Tab reached the edit; nothing here.
  virtual void ToucheNeutre(uint16_t AKey) { (void)AKey; }

  TNotifyEvent OnUpButtonClick;
  TNotifyEvent OnDownButtonClick;
  TNotifyEvent OnChange;
  TKeyEvent OnEditKeyDown;
  TKeyPressEvent OnEditKeyPress;
  TNotifyEvent OnEditEnter;
  TNotifyEvent OnEditExit;
  TValidateEvent OnEditValidate;

 protected:
  void CreateWnd() override;
  void ChangeScale(int32_t AM, int32_t AD) override;
  void WndProc(TMessage& AMessage) override;
  void Paint() override;

 private:
  TFlatHelper* CreerBouton(TypeCodeChar AGlyphe);
  void Disposer();
  void SurBouton(TObject* ASender);
  void SurChange(TObject* ASender);
  void SurToucheBas(TObject* ASender, uint16_t& AKey, TShiftState AShift);
  void SurTouche(TObject* ASender, char16_t& AKey);
  void SurEntree(TObject* ASender);
  void SurSortie(TObject* ASender);
  void SurValidation(TObject* ASender, bool& AValid, String& AErrorMsg);
  void SurMontee(TObject* ASender);
  void SurDescente(TObject* ASender);

  TFlatHelper* FHaut = nullptr;
  TFlatHelper* FBas = nullptr;
  TKzSpinNumericEdit* FEdition = nullptr;
};
