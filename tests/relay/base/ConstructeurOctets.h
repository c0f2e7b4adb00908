#pragma once

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

#include "CommunProduits/Objets/Nombres/Octets.h"
#include "relay/base/Fichier/FormatFichierNet.h"
#include "tests/Support/OctetsHexa.h"

// The pieces of a database file as the layout table gives them, written by the tests
// independently of the writer.
class TConstructeurOctets {
 public:
  TConstructeurOctets& Hexa(std::string_view AHexa) { return Octets(OctetsHexa(AHexa)); }
  TConstructeurOctets& Octets(const TBytes& AOctets) {
    FOctets.insert(FOctets.end(), AOctets.begin(), AOctets.end());
    return *this;
  }
  TConstructeurOctets& Entier(int32_t AValeur) {
    uint8_t octets[4];
    std::memcpy(octets, &AValeur, sizeof octets);
    return Octets(TBytes(std::begin(octets), std::end(octets)));
  }
  TConstructeurOctets& Chaine(std::string_view ATexte) {
    Entier(static_cast<int32_t>(ATexte.size()));
    return Octets(TBytes(ATexte.begin(), ATexte.end()));
  }
  TConstructeurOctets& TableauOctets(const TBytes& AOctets) {
    Entier(static_cast<int32_t>(AOctets.size()));
    return Octets(AOctets);
  }
  // A short string of ATaille bytes in all: its length, its characters, zeros.
  TConstructeurOctets& ChaineCourte(std::string_view ATexte, size_t ATaille) {
    TBytes octets(ATaille, 0);
    octets[0] = static_cast<uint8_t>(ATexte.size());
    std::memcpy(octets.data() + 1, ATexte.data(), ATexte.size());
    return Octets(octets);
  }
  TConstructeurOctets& Section(const TBytes& AContenu) { return TableauOctets(AContenu); }
  // A 1.6 header up to the ciphering block's bytes, of the tests' usual database: product 2,
  // kind 1, country 0, version [14], two data sections, flags 0.
  TConstructeurOctets& EnteteJusquAuBloc(std::string_view AIdentifiant) {
    return Hexa("00 00 01 06")
        .Hexa("02 00 00 00 01 00 00 00 00 00 00 00")
        .Hexa("01 00 00 00 0E 00 00 00")
        .Hexa("02 00 00 00 00 00 00 00")
        .ChaineCourte(AIdentifiant, 40)
        .Octets(TBytes(std::begin(Const_CanaryChiffrement), std::end(Const_CanaryChiffrement)))
        .Hexa("00 04 00 00");
  }
  TBytes Fin() const { return FOctets; }

 private:
  TBytes FOctets;
};
