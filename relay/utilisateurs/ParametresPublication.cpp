/*
 * Converts publication settings from the V1 record to V2. The fields are copied across, except the
 * three ports, which V1 holds as text and LirePortStocke turns into 16-bit numbers, giving 0 for
 * text it cannot read.
 */
#include "relay/utilisateurs/ParametresPublication.h"

#include <limits>

uint16_t LirePortStocke(StringView ATexte) {
  size_t position = 0;
  while (position < ATexte.size() && ATexte[position] == u' ') ++position;
  bool negatif = false;
  if (position < ATexte.size() && (ATexte[position] == u'-' || ATexte[position] == u'+'))
    negatif = ATexte[position++] == u'-';
  // Empty text, blanks alone or a lone sign end here.
  if (position == ATexte.size()) return 0;
  int64_t valeur = 0;
  for (; position < ATexte.size(); ++position) {
    const char16_t c = ATexte[position];
    if (c < u'0' || c > u'9') return 0;
    valeur = valeur * 10 + (c - u'0');
    // Stops before the 64-bit value can overflow, yet lets 2147483648 through because it is valid
    // after a minus sign.
    if (valeur > int64_t(std::numeric_limits<int32_t>::max()) + 1) return 0;
  }
  if (negatif) valeur = -valeur;
  // Without a minus sign, 2147483648 is one too many for 32 bits.
  if (valeur > std::numeric_limits<int32_t>::max()) return 0;
  // Keeps the low 16 bits: "65616" gives 80 and "-1" gives 65535.
  return static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(valeur)) & 0xFFFF);
}

TypeParametresPublicationV2 ConvertirParametresPublicationV1(
    const TypeParametresPublicationV1& AParametres) {
  TypeParametresPublicationV2 resultat;
  resultat.AdresseIPEcoute = AParametres.AdresseIPEcoute;
  resultat.PortTcpEcoute = LirePortStocke(AParametres.PortTcpEcoute);
  resultat.AdresseIPEcouteAdmin = AParametres.AdresseIPEcouteAdmin;
  resultat.PortTcpAdmin = LirePortStocke(AParametres.PortTcpAdmin);
  resultat.Chiffre = AParametres.Chiffre;
  resultat.Racine = AParametres.Racine;
  resultat.AdressesIPLocale = AParametres.AdressesIPLocale;
  resultat.NomMachineLocal = AParametres.NomMachineLocal;
  resultat.AdressePublique = AParametres.AdressePublique;
  resultat.PortTcpPublic = LirePortStocke(AParametres.PortTcpPublic);
  resultat.DateDerniereUtilisation = AParametres.DateDerniereUtilisation;
  return resultat;
}
