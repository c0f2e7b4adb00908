#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Noyau/Composants.h"
#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Base/Geometrie.h"

class TControl;

// The spelling dialog over a memo and its maker, reached through these interfaces by the code
// below the widgets.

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

  // Without change events.
  virtual void SetTexte(StringView ATexte) = 0;
  // Cut to the soft limit.
  virtual String GetTexte() = 0;
  virtual bool EstModifie() = 0;
  virtual void SetLongueurMaxSouple(int32_t AValeur) = 0;
};

// Whether the dialog may close (AAutorise starts true), and the dialog showing an error.
using TAutorisationFermetureDialogue =
    TDelegue<void(const IPtr<ISpellRichEditDialog>& ADialogue, bool& AAutorise)>;
using TErreurAfficheeDialogue = TNotifyEvent;

class IInstanciateurSpellRichEditDialog : public IInterface {
 public:
  static constexpr TGUID IID{"{2A6EE5C1-74F9-4F95-B31F-3E9C325E9847}"};
  using Parent = IInterface;

  // The spelling dialog over AControl, modal; true with its text in ATexteResultat when it closed
  // with mrOk. AMode: 0 silent (shown at the first error), 1 interactive.
  virtual bool ExecuterDialogue(TControl* AControl, int32_t ALongueurMaxSouple,
                                const TRect& ARectAncre, uint8_t AAlignH, uint8_t AAlignV,
                                StringView ATexte, String& ATexteResultat,
                                const TOnCountCharProc& AOnCountChar,
                                const TAutorisationFermetureDialogue& AAutoriserFermeture,
                                const TErreurAfficheeDialogue& AErreurAffichee, uint8_t AMode) = 0;
  // While a dialog shows: its text into AAncienTexte, then ANouveauTexte in its place.
  virtual bool EchangerTexte(StringView ANouveauTexte, String& AAncienTexte) = 0;
};
