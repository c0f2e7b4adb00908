#include "CommunProduits/Objets/Declarations/RechercheUDPClient.h"

const TBytes& AdresseMulticastDecouverteIPv4() {
  static const TBytes adresse{239, 192, 0, 48};
  return adresse;
}

const TBytes& AdresseMulticastDecouverteIPv6() {
  static const TBytes adresse{0xFF, 0x88, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30};
  return adresse;
}

TypeParametresRechercheUDPClient TypeParametresRechercheUDPClient::Create(uint16_t APort) {
  return {APort, AdresseMulticastDecouverteIPv4(), AdresseMulticastDecouverteIPv6()};
}
