/*
 * Computes the gateway's control code from a URL, a parameter and a shared secret. The secret
 * comes from the machine's key store or, failing that, from the process-wide setting, and is
 * revealed only while the hashed text is built.
 */
#include "CommunProduits/Communication/Intermediaires/CodeControlePasserelle.h"

#include <iterator>

#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Plateforme/MagasinCles.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"

namespace {

// 64 hexadecimal digits drawn once at random, obfuscated under the default obfuscation constants.
constexpr uint8_t kSecretParDefaut[] = {
    0x6C, 0xB9, 0x55, 0x82, 0x9C, 0x5B, 0x26, 0x6C, 0xA4, 0x57, 0xFF, 0x7C, 0xDB,
    0x78, 0x5A, 0xBD, 0xC0, 0x4C, 0xC3, 0xAD, 0xD2, 0x63, 0x76, 0xFA, 0xFA, 0x1D,
    0xC1, 0xAF, 0xAE, 0xC3, 0xB7, 0xBB, 0x41, 0xBB, 0xFB, 0x0B, 0x5F, 0x63, 0xB4,
    0xEB, 0x2D, 0xB6, 0x63, 0xC0, 0x92, 0x75, 0x6E, 0x72, 0xDD, 0xC2, 0x28, 0x80,
    0x5A, 0x5D, 0x0C, 0x0B, 0x72, 0xC4, 0x2D, 0xA0, 0xE1, 0xD0, 0xB1, 0xCA, 0x97,
    0x03, 0x24, 0xA5, 0x76, 0x12, 0x65, 0xE1, 0xD6, 0xA4, 0x16, 0x64, 0xA0, 0x5A,
    0x95, 0x09, 0xD2, 0x4B, 0x2E, 0xA6,
};

TBytes& SecretConfigure() {
  // Starts as a copy of the default on first use; the setter then overwrites it.
  static TBytes valeur = SecretCodeControleOffusqueParDefaut();
  return valeur;
}

}  // namespace

TBytes SecretCodeControleOffusqueParDefaut() {
  return TBytes(std::begin(kSecretParDefaut), std::end(kSecretParDefaut));
}

void DefinirSecretCodeControleOffusque(const TBytes& ASecretOffusque) { SecretConfigure() = ASecretOffusque; }

TBytes SecretCodeControleOffusque() {
  TValeurCles valeur;
  // Read again at each call, so a changed override applies without a restart. A failed read or a
  // value of another type falls back to the setting.
  if (TMagasinCles::LireValeur(TypeRucheCles::HKLM, kCleSecretCodeControle,
                               kValeurSecretCodeControle, valeur) == 0 &&
      valeur.Type == TypeValeurCles::REG_BINARY)
    return TBytes(valeur.Octets.begin(), valeur.Octets.end());
  return SecretConfigure();
}

String CalculerCodeControle(StringView AUrl, StringView AParametre) {
  String secret = DesoffusquerChaine(SecretCodeControleOffusque());
  String texte(AUrl);
  // The hashed text is "url|parametresecret": no separator stands before the secret, and adding
  // one would change every code.
  texte += u"|";
  texte += AParametre;
  texte += secret;
  Effacer(secret);
  TBytes empreinte = Sha256Chaine(texte);
  // texte contains the secret too, so it also goes through Effacer, once the hash has read it.
  Effacer(texte);
  return BufferEnHexa(empreinte.data(), static_cast<int64_t>(empreinte.size()), true);
}
