#include "console/coquille/CasesSansOnClick.h"

namespace {

// The control's click handler detached for the guard's life, and given back exactly as it was
// even when the change raises.
class TGardeOnClickDetache {
 public:
  explicit TGardeOnClickDetache(TControl& AControle)
      : FControle(AControle), FOnClick(AControle.OnClick) {
    AControle.OnClick = {};
  }
  ~TGardeOnClickDetache() { FControle.OnClick = FOnClick; }
  TGardeOnClickDetache(const TGardeOnClickDetache&) = delete;
  TGardeOnClickDetache& operator=(const TGardeOnClickDetache&) = delete;

 private:
  TControl& FControle;
  const TNotifyEvent FOnClick;
};

}  // namespace

void CocherRadioSansOnClick(TKzRadioButton& ARadio, bool ACoche) {
  const TGardeOnClickDetache garde(ARadio);
  ARadio.SetChecked(ACoche);
}

void CocherCaseSansOnClick(TKzCheckBox& ACase, bool ACoche) {
  const TGardeOnClickDetache garde(ACase);
  // As the platform's property does: a change clicks the box, which the guard makes silent.
  CocherAvecEvenement(ACase, ACoche ? cbChecked : cbUnchecked);
}

bool CaseCochee(const TCheckBox& ACase) { return ACase.GetState() == cbChecked; }
