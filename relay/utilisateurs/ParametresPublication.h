#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

// The publication parameters of a server as older stored records of data servers and secondary
// servers hold them: first with the ports as texts, then as numbers.

struct TypeParametresPublicationV1 {
  String AdresseIPEcoute;
  String PortTcpEcoute;
  String AdresseIPEcouteAdmin;
  String PortTcpAdmin;
  bool Chiffre = false;
  String Racine;
  std::vector<String> AdressesIPLocale;
  String NomMachineLocal;
  String AdressePublique;
  String PortTcpPublic;
  TDateTime DateDerniereUtilisation;
};
KZ_DECRIRE_ENREGISTREMENT(TypeParametresPublicationV1, KZ_CHAMP(AdresseIPEcoute),
                          KZ_CHAMP(PortTcpEcoute), KZ_CHAMP(AdresseIPEcouteAdmin),
                          KZ_CHAMP(PortTcpAdmin), KZ_CHAMP(Chiffre), KZ_CHAMP(Racine),
                          KZ_CHAMP(AdressesIPLocale), KZ_CHAMP(NomMachineLocal),
                          KZ_CHAMP(AdressePublique), KZ_CHAMP(PortTcpPublic),
                          KZ_CHAMP(DateDerniereUtilisation))

struct TypeParametresPublicationV2 {
  String AdresseIPEcoute;
  uint16_t PortTcpEcoute = 0;
  String AdresseIPEcouteAdmin;
  uint16_t PortTcpAdmin = 0;
  bool Chiffre = false;
  String Racine;
  std::vector<String> AdressesIPLocale;
  String NomMachineLocal;
  String AdressePublique;
  uint16_t PortTcpPublic = 0;
  TDateTime DateDerniereUtilisation;
};
KZ_DECRIRE_ENREGISTREMENT(TypeParametresPublicationV2, KZ_CHAMP(AdresseIPEcoute),
                          KZ_CHAMP(PortTcpEcoute), KZ_CHAMP(AdresseIPEcouteAdmin),
                          KZ_CHAMP(PortTcpAdmin), KZ_CHAMP(Chiffre), KZ_CHAMP(Racine),
                          KZ_CHAMP(AdressesIPLocale), KZ_CHAMP(NomMachineLocal),
                          KZ_CHAMP(AdressePublique), KZ_CHAMP(PortTcpPublic),
                          KZ_CHAMP(DateDerniereUtilisation))

// A stored port text as the older writers' run time read it: optional leading blanks, an optional
// sign, decimal digits, a value of the signed 32-bit range, cut to its low 16 bits; anything else
// (empty, trailing characters, hexadecimal prefixes, overflow) gives 0. Never raises.
uint16_t LirePortStocke(StringView ATexte);

// The ports become numbers (LirePortStocke), everything else is copied.
TypeParametresPublicationV2 ConvertirParametresPublicationV1(
    const TypeParametresPublicationV1& AParametres);
