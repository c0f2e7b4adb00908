#pragma once

#include <cstdint>

#include "CommunProduits/Internet/InterfacesEMail.h"
#include "CommunProduits/Internet/ParametresSmtp.h"

// The editor of a station's mail-sending parameters, which the Internet-parameters store hands
// to whoever must have them entered or completed.
class IEditeurParametresEMails : public IInterface {
 public:
  static constexpr TGUID IID{"{1D281A50-0A62-4E7B-B547-272A0356397A}"};
  using Parent = IInterface;

  // AOptions: bit 0 hides the identity choice, bit 1 the copy option. True when the user
  // validated; AParametres are then replaced.
  virtual bool EditerParametres(TypeParametresSmtp& AParametres,
                                const IPtr<IGestionnaireMethodeEnvoiEMail>& AGestionnaire,
                                uint8_t AOptions, const IPtr<IInterface>& ATraceur) = 0;
  virtual bool EditionPossible() = 0;
};
