/*
 * Encodes text as quoted-printable by cutting it at each CR LF and encoding the lines one by one,
 * with the hard breaks put back between them. A CR or LF standing alone is not a line end here and
 * comes out as "=0D" or "=0A".
 */
#include "CommunProduits/Internet/QuotedPrintable.h"

namespace {

constexpr size_t kLongueurLigneMax = 76;

bool EstImprimableTelQuel(uint8_t AOctet) {
  return (AOctet >= 33 && AOctet <= 126 && AOctet != '=') || AOctet == ' ' || AOctet == '\t';
}

// One line without its end: trailing blanks encoded, soft breaks ("=" CR LF) before 76.
void EncoderLigne(std::string_view ALigne, std::string& ASortie) {
  size_t longueurLigne = 0;
  for (size_t i = 0; i < ALigne.size(); ++i) {
    const auto octet = static_cast<uint8_t>(ALigne[i]);
    const bool dernier = i + 1 == ALigne.size();
    // A blank is written as it is except at the end of the line: "a b " gives "a b=20".
    const bool telQuel =
        EstImprimableTelQuel(octet) && !(dernier && (octet == ' ' || octet == '\t'));
    // An encoded byte is counted as 3 characters at once, so a soft break never falls inside it.
    const size_t taille = telQuel ? 1 : 3;
    // The soft break's "=" must fit too, unless this is the line's last character.
    if (longueurLigne + taille > (dernier ? kLongueurLigneMax : kLongueurLigneMax - 1)) {
      ASortie += "=\r\n";
      longueurLigne = 0;
    }
    if (telQuel)
      ASortie += static_cast<char>(octet);
    else
      AjouterOctetEncode(ASortie, octet);
    longueurLigne += taille;
  }
}

}  // namespace

void AjouterOctetEncode(std::string& ASortie, uint8_t AOctet) {
  static constexpr char kChiffres[] = "0123456789ABCDEF";
  ASortie += '=';
  ASortie += kChiffres[AOctet >> 4];
  ASortie += kChiffres[AOctet & 0xF];
}

std::string EncoderQuotedPrintable(std::string_view AOctets) {
  std::string sortie;
  sortie.reserve(AOctets.size() + AOctets.size() / 8);
  size_t debut = 0;
  for (size_t fin; (fin = AOctets.find("\r\n", debut)) != std::string_view::npos; debut = fin + 2) {
    EncoderLigne(AOctets.substr(debut, fin - debut), sortie);
    sortie += "\r\n";
  }
  // What follows the last CR LF; empty when the text ends with one, and then nothing is added.
  EncoderLigne(AOctets.substr(debut), sortie);
  return sortie;
}
