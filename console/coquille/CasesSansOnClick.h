#pragma once

#include "CommunProduits/Affichage/Widgets/CasesHtml.h"

// Setting a check box or a radio button from stored data without running its click handler,
// which would act as if the user had clicked. The handler is detached during the change, not
// blocked by a flag: every click the change would raise is lost, other notifications still go.
// Main thread.

// Checking also unchecks the radio buttons of its group, as the control does.
void CocherRadioSansOnClick(TKzRadioButton& ARadio, bool ACoche);
void CocherCaseSansOnClick(TKzCheckBox& ACase, bool ACoche);
// A greyed box counts as not checked.
bool CaseCochee(const TCheckBox& ACase);
