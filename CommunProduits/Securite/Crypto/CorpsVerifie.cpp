#include "CommunProduits/Securite/Crypto/CorpsVerifie.h"

#include <algorithm>

#include "CommunProduits/Objets/Nombres/Mathematique.h"

namespace {

uint32_t ValeurControle(const uint8_t* ACorps, size_t ATaille) {
  return TMethodesMathematique::Crc32(ACorps, ATaille, 0xFFFFFFFF) ^ kConstanteControleCorpsVerifie;
}

}  // namespace

TBytes ExtraireCorpsVerifie(const uint8_t* ADonnees, size_t ATaille) {
  if (ATaille <= kTailleEnteteCorpsVerifie) return {};
  if (!std::equal(std::begin(kEnteteCorpsVerifie), std::end(kEnteteCorpsVerifie), ADonnees))
    return {};
  const uint8_t* corps = ADonnees + kTailleEnteteCorpsVerifie;
  const size_t taille = ATaille - kTailleEnteteCorpsVerifie;
  const uint32_t lue = ADonnees[8] | ADonnees[9] << 8 | ADonnees[10] << 16 |
                       static_cast<uint32_t>(ADonnees[11]) << 24;
  if (lue != ValeurControle(corps, taille)) return {};
  return TBytes(corps, corps + taille);
}

TBytes ExtraireCorpsVerifie(const TBytes& ADonnees) {
  return ExtraireCorpsVerifie(ADonnees.data(), ADonnees.size());
}

TBytes ConstruireCorpsVerifie(const TBytes& ACorps) {
  TBytes datagramme(std::begin(kEnteteCorpsVerifie), std::end(kEnteteCorpsVerifie));
  const uint32_t controle = ValeurControle(ACorps.data(), ACorps.size());
  for (int i = 0; i < 4; ++i) datagramme.push_back(static_cast<uint8_t>(controle >> (8 * i)));
  datagramme.insert(datagramme.end(), ACorps.begin(), ACorps.end());
  return datagramme;
}
