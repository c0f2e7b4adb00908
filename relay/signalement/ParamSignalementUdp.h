#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Plateforme/DocumentXml.h"

// The UDP discovery responder's settings, and their five elements in the stored listening
// parameters:
//
//   <Actif>true</Actif> <JoindreGroupeMulticastV4>true</JoindreGroupeMulticastV4>
//   <PortUdp>55300</PortUdp> <AdresseGroupeMulticastV4>239.192.0.48</AdresseGroupeMulticastV4>
//   <AdresseGroupeMulticastV6>ff88::30</AdresseGroupeMulticastV6>
class TParamSignalementUdp {
 public:
  // Active unless APort is 0.
  explicit TParamSignalementUdp(uint16_t APort);

  bool Actif() const { return FActif; }
  void SetActif(bool AActif) { FActif = AActif; }
  bool JoindreGroupeMulticastIPv4() const { return FJoindreGroupeMulticastIPv4; }
  void SetJoindreGroupeMulticastIPv4(bool AJoindre) { FJoindreGroupeMulticastIPv4 = AJoindre; }
  uint16_t Port() const { return FPort; }
  void SetPort(uint16_t APort) { FPort = APort; }
  // 4 and 16 bytes; the setters do not check the multicast range (see AdressesMulticast.h).
  const TBytes& AdresseMulticastIPv4() const { return FAdresseMulticastIPv4; }
  void SetAdresseMulticastIPv4(TBytes AAdresse) { FAdresseMulticastIPv4 = std::move(AAdresse); }
  const TBytes& AdresseMulticastIPv6() const { return FAdresseMulticastIPv6; }
  void SetAdresseMulticastIPv6(TBytes AAdresse) { FAdresseMulticastIPv6 = std::move(AAdresse); }

  // Appends the five elements to ANoeud.
  void SerialiserDansXml(TNoeudXml ANoeud) const;
  // A missing or rejected value leaves its field; an active flag that is not "true", "1", "false"
  // or "0" raises the xsd:boolean error. Without "Actif" the older "EcouterIPv4" is read.
  void DeserialiserDepuisXml(const TNoeudXml& ANoeud);

 private:
  bool FActif;
  bool FJoindreGroupeMulticastIPv4 = true;
  uint16_t FPort;
  TBytes FAdresseMulticastIPv4;
  TBytes FAdresseMulticastIPv6;
};

// A stored port: a decimal integer from 0 to 65535.
bool LirePortStocke(StringView ATexte, uint16_t& APort);
// The address text at AXPath under ANoeud when it gives ATaille bytes; false, AAdresse kept,
// otherwise.
bool LireAdresseStockee(const TNoeudXml& ANoeud, StringView AXPath, size_t ATaille,
                        TBytes& AAdresse);
