#include "CommunProduits/Securite/Crypto/ValeurOffusquee.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"

KZ_CHAINE_RESSOURCE(ValeurOffusquee, HexadecimalIncorrect, u"Valeur héxadécimale incorrecte");

namespace {

constexpr size_t kChiffresMode = 8;

}  // namespace

TBytes OffusquerSansBlancsExterieurs(StringView AValeur) {
  while (!AValeur.empty() && AValeur.front() <= u' ') AValeur.remove_prefix(1);
  while (!AValeur.empty() && AValeur.back() <= u' ') AValeur.remove_suffix(1);
  return OffusquerChaine(AValeur);
}

String ValeurOffusqueeEnHexa(const TBytes& AValeurOffusquee, TCompareOptions AMode) {
  const uint32_t mode = CompacterModeComparaison(AMode);
  const uint8_t octetsMode[4] = {static_cast<uint8_t>(mode), static_cast<uint8_t>(mode >> 8),
                                 static_cast<uint8_t>(mode >> 16),
                                 static_cast<uint8_t>(mode >> 24)};
  return OctetsEnHexa(AValeurOffusquee, true) + BufferEnHexa(octetsMode, 4, true);
}

void HexaEnValeurOffusquee(StringView AValeurHexa, TBytes& AValeurOffusquee,
                           TCompareOptions& AMode) {
  if (AValeurHexa.size() < kChiffresMode || AValeurHexa.size() % 2 != 0)
    throw EConvertError(ChargerChaine(ValeurOffusquee_RS_HexadecimalIncorrect));
  const size_t chiffresValeur = AValeurHexa.size() - kChiffresMode;
  TBytes valeur(chiffresValeur / 2);
  HexaEnBuffer(AValeurHexa.substr(0, chiffresValeur), valeur.data(),
               static_cast<int64_t>(valeur.size()));
  uint8_t octetsMode[4];
  HexaEnBuffer(AValeurHexa.substr(chiffresValeur), octetsMode, 4);
  AValeurOffusquee = std::move(valeur);
  AMode = DecompacterModeComparaison(octetsMode[0] | octetsMode[1] << 8 | octetsMode[2] << 16 |
                                     static_cast<uint32_t>(octetsMode[3]) << 24);
}

String TStringReprOctetsSecrets::ToStringRepr(const void* AContenu) const {
  const auto& valeur = *static_cast<const TBytes*>(AContenu);
  return Format(u"***(%d)", {int64_t(valeur.size())});
}
