#include "CommunProduits/Communication/Services/InterfacesServicesInvocables.h"

#include "CommunProduits/Base/Format.h"

void LeverProxyNonRecense(const TGUID& AGuid) {
  throw EProxyNonRecense_GraveNePasIgnorer(Format(u"Service non recensé %s", {AGuid.Texte()}));
}
