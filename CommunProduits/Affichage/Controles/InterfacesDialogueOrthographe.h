#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Noyau/Composants.h"
#include "CommunProduits/Application/TraitementDiffere.h"

// The spelling dialog over a memo and its maker, named here for the code that hands them around;
// their operations come with their implementation.

enum TypeMemoFontColor : uint8_t { mfcDefault, mfcRed, mfcGreen, mfcBlue, mfcOrange, mfcGrayed };

struct TCountCharInfo {
  int32_t FTxtLength = 0;
  String FCaption;
  TypeMemoFontColor FCaptionClr = mfcDefault;
};

using TOnCountCharProc = TDelegue<void(TObject*, const String&, TCountCharInfo&)>;

class ISpellRichEditDialog : public IInterface {
 public:
  static constexpr TGUID IID{"{92E8971C-5710-4D1B-9466-C4FFFD6E81CD}"};
  using Parent = IInterface;
};

class IInstanciateurSpellRichEditDialog : public IInterface {
 public:
  static constexpr TGUID IID{"{2A6EE5C1-74F9-4F95-B31F-3E9C325E9847}"};
  using Parent = IInterface;
};
