#pragma once

#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"

// The password edit: the eye in the zone, while the edit is entered and not empty, shows the text
// as long as it is held. The text never leaves the control (copy, cut and drag are refused).
class TKzEditPassword : public TKzEdit {
 public:
  KZ_CLASSE(TKzEditPassword, TKzEdit)
  TKzEditPassword(TCleComposant ACle, TComponent* AOwner);

  char16_t GetCaractereMasque() const { return FCaractereMasque; }
  void SetCaractereMasque(char16_t ACaractere);

 protected:
  bool ZoneActive() override;
  void DoButtonDown() override;
  void DoButtonUp() override;
  void Change() override;

 private:
  char16_t FCaractereMasque = u'*';
};
