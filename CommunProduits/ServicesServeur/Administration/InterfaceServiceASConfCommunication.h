/*
 * Defines the records and the remotely callable interface through which the relay's TCP and UDP
 * settings travel. GetInfos fills both records in one call, while each setter sends a single
 * value, so a console reads everything at once and writes setting by setting. The setters of the
 * TCP port, IPv6 and the listening address also take a TypeContexteDepublication; the three UDP
 * setters do not.
 */
#pragma once

// What a console calls to read and change the relay's client communication settings, and the
// records of its answers.

#include <cstdint>

#include "CommunProduits/Communication/Connecteurs/ContexteDepublication.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

struct TypeParametresConfCommunication {
  bool IPv6 = false;
  String NomMachineAvecDomaine;
  uint16_t PortTCP = 0;
  TBytes AdresseEcoute;  // 4 or 16 bytes
  String ErreurActivationTCP;
  bool ActiverUDP = false;
  uint16_t PortUDP = 0;
  TBytes AdresseGroupeMulticast;
  String ErreurActivationUDP;
};
// The numbers are the record's size, then each field's offset, and must follow any change to the
// fields. Eight-byte fields start on multiples of 8: PortUDP takes bytes 42 and 43, so
// AdresseGroupeMulticast starts at 48, and ErreurActivationUDP at 56 ends the record at 64.
KZ_ENREGISTREMENT_INVOCABLE(TypeParametresConfCommunication, 64, (IPv6, 0),
                            (NomMachineAvecDomaine, 8), (PortTCP, 16), (AdresseEcoute, 24),
                            (ErreurActivationTCP, 32), (ActiverUDP, 40), (PortUDP, 42),
                            (AdresseGroupeMulticast, 48), (ErreurActivationUDP, 56))

struct TypeEtatActivationCommunication {
  bool ActifTcp = false;
};
KZ_ENREGISTREMENT_INVOCABLE(TypeEtatActivationCommunication, 1, (ActifTcp, 0))

KZ_INTERFACE_INVOCABLE(IServiceASConfCommunication, "{7DA33016-53D4-44B8-B752-4D9FB8F47976}",
                       IInterface,
                       (GetInfos, void,
                        (Out, TypeParametresConfCommunication, AParametresConfCommunication),
                        (Out, TypeEtatActivationCommunication, AEtatCommunication)),
                       (SetActiverUDP, void, (Valeur, bool, AActiver)),
                       (SetPortUDP, void, (Valeur, uint16_t, APortUDP)),
                       (SetAdresseGroupeMulticast, void, (Const, TBytes, AAdresse)),
                       (SetPortTCP, void, (Valeur, uint16_t, APortTCP),
                        (Const, TypeContexteDepublication, AContexteDepublication)),
                       (SetIPv6, void, (Valeur, bool, AIPv6),
                        (Const, TypeContexteDepublication, AContexteDepublication)),
                       (SetAdresseEcoute, void, (Const, TBytes, AAdresseEcoute),
                        (Const, TypeContexteDepublication, AContexteDepublication)));
