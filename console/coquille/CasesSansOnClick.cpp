/*
 * Sets checked states through CocherSansEvenement, so that no click handler runs, and reads a
 * box's state.
 */
#include "console/coquille/CasesSansOnClick.h"

void CocherRadioSansOnClick(TKzRadioButton& ARadio, bool ACoche) {
  CocherSansEvenement(static_cast<TCheckBox&>(ARadio), ACoche);
}

void CocherCaseSansOnClick(TKzCheckBox& ACase, bool ACoche) { CocherSansEvenement(ACase, ACoche); }

bool CaseCochee(const TCheckBox& ACase) { return ACase.GetState() == cbChecked; }
