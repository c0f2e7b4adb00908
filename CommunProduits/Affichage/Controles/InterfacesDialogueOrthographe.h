#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Noyau/Composants.h"
#include "CommunProduits/Affichage/Plateforme/AlignementTexte.h"
#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Base/Geometrie.h"

class TControl;

// The spelling dialog over a memo and its maker, which the controls reach through these
// interfaces so that they do not depend on the widgets.

enum TypeMemoFontColor : uint8_t { mfcDefault, mfcRed, mfcGreen, mfcBlue, mfcOrange, mfcGrayed };

struct TCountCharInfo {
  int32_t FTxtLength = 0;
  String FCaption;
  TypeMemoFontColor FCaptionClr = mfcDefault;
};

using TOnCountCharProc = TDelegue<void(TObject*, const String&, TCountCharInfo&)>;

// The text of an open spelling dialog.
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

// Asked before the dialog closes normally; AAutoriser starts true.
using TAutoriserFermetureDialogue =
    TDelegue<void(ISpellRichEditDialog* ADialogue, bool& AAutoriser)>;

// Modes of the dialog: silent shows it only once an error is found, and closes it at once when
// there is none; interactive shows it at once.
inline constexpr uint8_t kModeDialogueSilencieux = 0;
inline constexpr uint8_t kModeDialogueInteractif = 1;

class IInstanciateurSpellRichEditDialog : public IInterface {
 public:
  static constexpr TGUID IID{"{2A6EE5C1-74F9-4F95-B31F-3E9C325E9847}"};
  using Parent = IInterface;

  // The dialog made over AControl's form (else the main form), placed in ARectAncre by the two
  // alignments, shown modally and freed; true with its text in ATexteResultat (emptied first)
  // when it closed with mrOk. AErreurAffichee gets the form as Sender each time an error shows.
  virtual bool ExecuterDialogue(TControl* AControl, int32_t ALongueurMaxSouple,
                                const TRect& ARectAncre, TAlignment AAlignH,
                                TVerticalAlignment AAlignV, StringView ATexte,
                                String& ATexteResultat, const TOnCountCharProc& AOnCountChar,
                                const TAutoriserFermetureDialogue& AAutoriserFermeture,
                                const TNotifyEvent& AErreurAffichee, uint8_t AMode) = 0;
  // While a dialog is open: its text into AAncienTexte, then ANouveauTexte as its text; false
  // (AAncienTexte emptied) otherwise.
  virtual bool EchangerTexte(StringView ANouveauTexte, String& AAncienTexte) = 0;
};
