/*
 * Keeps two captions in step: the check box carries the real text, and the group box gets blanks
 * measured from the check box's width.
 */
#include "CommunProduits/Affichage/Widgets/GroupeCaseACocher.h"

#include <string>

TKzCustomCheckBoxGroupBox::TKzCustomCheckBoxGroupBox(TCleComposant ACle, TComponent* AOwner)
    : TKzCustomGroupBox(ACle, AOwner) {}

void TKzCustomCheckBoxGroupBox::AfterConstruction() {
  TKzCustomGroupBox::AfterConstruction();
  TKzCustomGroupBox::SetCaption(u"");
  CreerComposantDans(FCheckBox, this);
  FCheckBox->SetParent(this);
  FCheckBox->SetCaption(GetName());
  FCheckBox->SetBounds(0, 0, FCheckBox->GetWidth(), FCheckBox->GetHeight());
}

void TKzCustomCheckBoxGroupBox::SetCaption(StringView ACaption) {
  // Before the check box exists, the text goes to the group box itself.
  if (!FCheckBox) return TKzCustomGroupBox::SetCaption(ACaption);
  FCheckBox->SetCaption(ACaption);
  const int32_t blanc = GetCanvas()->TextWidth(u" ");
  // Rounded down: a check box of 90 with blanks of 4 gives 22. A blank measured at 0 gives none,
  // which avoids the division.
  const int32_t nombre = blanc > 0 ? FCheckBox->GetWidth() / blanc : 0;
  TKzCustomGroupBox::SetCaption(String(static_cast<size_t>(nombre), u' '));
}

void TKzCustomCheckBoxGroupBox::SetCBCheckedSansEvenement(bool AValeur) {
  CocherSansEvenement(*FCheckBox, AValeur);
  Invalidate();
}

void TKzCustomCheckBoxGroupBox::SetTag(intptr_t AValeur) {
  Tag = AValeur;
  if (FCheckBox) FCheckBox->Tag = AValeur;
}
