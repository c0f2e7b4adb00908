#include "CommunProduits/Objets/Nombres/Hexa.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"

KZ_CHAINE_RESSOURCE(Hexa, ValeurIncorrecte, u"Valeur héxadécimale incorrecte");

namespace {

constexpr char16_t ChiffresMajuscules[] = u"0123456789ABCDEF";
constexpr char16_t ChiffresMinuscules[] = u"0123456789abcdef";

}  // namespace

String BufferEnHexa(const uint8_t* ABuffer, int64_t ATaille, bool AMajuscules) {
  if (ATaille <= 0) return {};
  const char16_t* chiffres = AMajuscules ? ChiffresMajuscules : ChiffresMinuscules;
  String resultat(static_cast<size_t>(ATaille) * 2, u'0');
  for (int64_t i = 0; i < ATaille; ++i) {
    resultat[2 * i] = chiffres[ABuffer[i] >> 4];
    resultat[2 * i + 1] = chiffres[ABuffer[i] & 0x0F];
  }
  return resultat;
}

String OctetsEnHexa(const TBytes& AOctets, bool AMajuscules) {
  return BufferEnHexa(AOctets.data(), static_cast<int64_t>(AOctets.size()), AMajuscules);
}

bool ChiffreHexa(char16_t ACaractere, uint8_t& AValeur) {
  if (ACaractere >= u'0' && ACaractere <= u'9') {
    AValeur = static_cast<uint8_t>(ACaractere - u'0');
  } else if (ACaractere >= u'A' && ACaractere <= u'F') {
    AValeur = static_cast<uint8_t>(ACaractere - u'A' + 10);
  } else if (ACaractere >= u'a' && ACaractere <= u'f') {
    AValeur = static_cast<uint8_t>(ACaractere - u'a' + 10);
  } else {
    return false;
  }
  return true;
}

bool TryHexaEnBuffer(StringView ATexte, uint8_t* ABuffer, int64_t ATaille) {
  if (ATaille < 0 || ATexte.size() != static_cast<uint64_t>(ATaille) * 2) return false;
  for (int64_t i = 0; i < ATaille; ++i) {
    uint8_t haut, bas;
    if (!ChiffreHexa(ATexte[2 * i], haut) || !ChiffreHexa(ATexte[2 * i + 1], bas)) return false;
    ABuffer[i] = static_cast<uint8_t>(haut << 4 | bas);
  }
  return true;
}

void HexaEnBuffer(StringView ATexte, uint8_t* ABuffer, int64_t ATaille) {
  if (!TryHexaEnBuffer(ATexte, ABuffer, ATaille))
    throw EConvertError(ChargerChaine(Hexa_RS_ValeurIncorrecte));
}

bool TryHexaEnOctets(StringView ATexte, TBytes& AOctets) {
  AOctets.assign(ATexte.size() / 2, 0);
  return TryHexaEnBuffer(ATexte, AOctets.data(), static_cast<int64_t>(AOctets.size()));
}
