#pragma once

// The interfaces through which the built-in services reach their interlocutor.

#include "CommunProduits/Communication/Services/InterfacesServicesInvocables.h"

// The annex-data manager of an interlocutor, as it stands when asked (it is replaced while the
// interlocutor links its peer).
class IAvecGestionDonneesAnnexes : public IInterface {
 public:
  static constexpr TGUID IID{"{0E7EF08D-1473-495A-B618-CFEE88611C80}"};
  using Parent = IInterface;

  virtual IPtr<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() = 0;
};
