#pragma once

// The settings node "PARAMETRESADMINISTRATIONADISTANCE" (VERSION 1) of the relay's settings file:
//   NOM, DESCRIPTIF             always written; empty when absent
//   TCPACTIF "true", PORTTCP    written only while TCP administration is on, so that a relay
//                               whose TCP is off adopts the default port at its next start
//   ADRESSESAUTORISEES          one per allowed block, "<first address>/<bits>"; read back merged
//                               and sorted, texts that are not blocks skipped
// Writing does not save the file: the caller does.

#include <cstdint>

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "relay/administration/InterfaceAdministrationADistance.h"

struct TypeInfosAdministrationADistance {
  String Nom;
  String Description;
  bool TcpActif = false;
  uint16_t PortTcp = 0;
  TypeBlocsIp BlocsIpAutorisees;
};

class TStockageInfosAdministrationADistance {
 public:
  // Without the node AInfos is left as it is; with it every field is read.
  static void Lire(IPersistanceParametresApplicatif& APersistance,
                   TypeInfosAdministrationADistance& AInfos);
  // Replaces the node.
  static void Ecrire(IPersistanceParametresApplicatif& APersistance,
                     const TypeInfosAdministrationADistance& AInfos);
};
