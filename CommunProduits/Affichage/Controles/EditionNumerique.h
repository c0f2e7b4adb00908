#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"

// The edit for numbers: integers, decimals, hours and clock times. It keeps a value beside the
// text, filters keys, normalises the text after every change (separator, leading zeros, sign,
// digits and decimals), clamps to its limits, steps with the arrows, Page Up and Down and the
// wheel, shows a unit after the number, and says refused input in the tip. Hours and times are
// stored as hours + minutes / 100 (12:30 is 12.30); an empty edit holds NaN. Main thread.

enum TypeValueType : uint8_t { vtInteger, vtFloat, vtHours, vtTime };

class TKzNumericEdit;
using TInputErrorsProc =
    TDelegue<void(TKzNumericEdit* ASender, TInputErrors AErrors, String& AErrorsText)>;

class TKzNumericEdit : public TKzCustomEdit {
 public:
  KZ_CLASSE(TKzNumericEdit, TKzCustomEdit)
  TKzNumericEdit(TCleComposant ACle, TComponent* AOwner);

  static constexpr double kBorne = 9999999999.0;

  // Empty: 0 for hours and times, else MinValue; else clamped to the limits when there are some.
  double GetValue() const;
  void SetValue(double AValue) { SetValeur(AValue, true); }
  // OnChange is not called.
  void SetValueSansEvenement(double AValue);
  bool EstVide() const;
  double GetMinValue() const { return FMinValue; }
  void SetMinValue(double AValue);
  double GetMaxValue() const { return FMaxValue; }
  void SetMaxValue(double AValue);
  TypeValueType GetValueType() const { return FValueType; }
  void SetValueType(TypeValueType AType);
  int32_t GetDecimal() const { return FDecimal; }
  void SetDecimal(int32_t ADecimal);
  bool GetShowDigits() const { return FShowDigits; }
  void SetShowDigits(bool AValeur);
  char16_t GetCustomSeparator() const { return FCustomSeparator; }
  // Refused for ',', '.', ';', a digit and the locale's decimal separator.
  void SetCustomSeparator(char16_t ASeparateur);
  const String& GetUnitText() const { return FUnitText; }
  void SetUnitText(StringView AUnite);
  bool GetAutosize() const { return FAutosize; }
  void SetAutosize(bool AValeur);
  // Hours and times only (else 0): the integer part, the minutes. While empty, 0 and 0.
  int32_t GetHours() const;
  void SetHours(int32_t AHeures);
  int32_t GetMinutes() const;
  void SetMinutes(int32_t AMinutes);
  // The separator shown and typed; 0 for integers.
  char16_t Separateur() const;
  String FormatValeur(double AValeur) const;
  bool TryStrToValue(StringView ATexte, double& AValeur) const;
  int32_t NombreChiffres() const { return FNbChiffres; }

  double Increment = 1.0;
  // Stored only: Page Up and Down step ten increments whatever it holds.
  double LargeIncrement = 10.0;
  bool SupportUpDownKeys = true;
  bool SupportUpDownWheel = true;
  TInputErrorsProc OnInputErrors;
  TNotifyEvent OnValueUp;
  TNotifyEvent OnValueDown;

 protected:
  void WndProc(TMessage& AMessage) override;
  void KeyPress(char16_t& AKey) override;
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void Change() override;
  void SignalerErreursSaisie(TInputErrors AErreurs) override;
  // AValue corrected by type and limits; with AMajTexte the value and its text, else a check that
  // reports a correction.
  void SetValeur(double AValue, bool AMajTexte);
  void ChangerValeur(double AValeur);

 private:
  bool ALimites() const { return FMinValue != 0 || FMaxValue != 0; }
  bool NegatifsAcceptes() const { return !ALimites() || FMinValue < 0; }
  bool EstSeparateur(char16_t ACaractere) const;
  double PasCourant();
  // Up or down by ANombre steps; false when the text does not convert.
  bool Pas(bool AMonter, int32_t ANombre);
  void RecalculerNbChiffres();
  void AjusterTaille();
  void Reecrire(StringView ATexte);
  void Normaliser();

  bool FNormalisation = false;
  double FMinValue = 0;
  double FMaxValue = 0;
  double FValeur = 0;
  TypeValueType FValueType = vtInteger;
  bool FShowDigits = false;
  int32_t FDecimal = 2;
  int32_t FNbChiffres = 0;
  String FUnitText;
  char16_t FCustomSeparator = 0;
  bool FAutosize = false;
};
