#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/GroupeActivation.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"

// A group box whose caption is a check box, for options switched on or off as a whole. The frame
// line keeps a gap under the check box: the group box's own caption is made of blanks as wide as
// it. Main thread.
class TKzCustomCheckBoxGroupBox : public TKzCustomGroupBox {
 public:
  KZ_CLASSE(TKzCustomCheckBoxGroupBox, TKzCustomGroupBox)
  TKzCustomCheckBoxGroupBox(TCleComposant ACle, TComponent* AOwner);

  // The check box's text.
  const String& GetCaption() const { return FCheckBox->GetCaption(); }
  void SetCaption(StringView ACaption) override;
  // Through the check box: setting them runs OnCBClick, as a click would.
  bool GetCBChecked() const { return FCheckBox->GetChecked(); }
  void SetCBChecked(bool AValeur) { CocherAvecEvenement(*FCheckBox, AValeur ? cbChecked : cbUnchecked); }
  TCheckBoxState GetCBState() const { return FCheckBox->GetState(); }
  void SetCBState(TCheckBoxState AValeur) { CocherAvecEvenement(*FCheckBox, AValeur); }
  bool GetCBAllowGrayed() const { return FCheckBox->AllowGrayed; }
  void SetCBAllowGrayed(bool AValeur) { FCheckBox->AllowGrayed = AValeur; }
  const TNotifyEvent& GetOnCBClick() const { return FCheckBox->OnClick; }
  void SetOnCBClick(const TNotifyEvent& AValeur) { FCheckBox->OnClick = AValeur; }
  // Without OnCBClick.
  void SetCBCheckedSansEvenement(bool AValeur);
  // The group box's and the check box's.
  void SetTag(intptr_t AValeur);

  TKzCheckBox* GetCheckBox() const { return FCheckBox; }

 protected:
  void AfterConstruction() override;

 private:
  TKzCheckBox* FCheckBox = nullptr;  // owned
};

class TKzCheckBoxGroupBox : public TKzCustomCheckBoxGroupBox {
 public:
  KZ_CLASSE(TKzCheckBoxGroupBox, TKzCustomCheckBoxGroupBox)
  using TKzCustomCheckBoxGroupBox::TKzCustomCheckBoxGroupBox;
};
