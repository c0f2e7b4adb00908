/*
 * Plays the relay's network activation for the administration tests, with public fields that a
 * test can preset and read back. The Changer methods write their request to Appels, which keeps
 * the order of the calls, while the plain setters leave no trace there. The UDP, multicast and
 * IPv6 changes end in Echouer, which supplies the failure text.
 */
#pragma once

#include <string>
#include <vector>

#include "relay/service/AdminActivationCommunication.h"

// The activation: its settings as plain values, its subscribers real; each change journaled and its UDP outcome a
// failure with a message, which the service must not return.
class TActivationEssai final
    : public TImplemente<TObjetInterfacable, IAdminActivationCommunication> {
 public:
  TActivationEssai() : TImplemente(true) {}

  IPtr<IInvocateurMultipleInterface> GetAbonnes() override { return Abonnes; }
  bool EstActif() override { return Actif; }
  void Activer(bool) override { Actif = true; }
  void Desactiver(const TypeContexteDepublication&) override { Actif = false; }
  void EffacerPortTCP() override {}
  void DeconnecterClientSession(const TGUID&) override {}
  String GetNomMachineAvecDomaine() override { return u"relais.ecole.test"; }
  bool GetActiverUDP() override { return ActiverUDP; }
  void SetActiverUDP(bool AActiver) override { ActiverUDP = AActiver; }
  // The new value is kept even though a failure message is given. The flag is journaled as a
  // number: true gives "udp 1".
  bool ChangerActiverUDP(bool AActiver, String& AMessage) override {
    Appels.push_back("udp " + std::to_string(AActiver));
    ActiverUDP = AActiver;
    return Echouer(AMessage);
  }
  uint16_t GetPortUDP() override { return PortUDP; }
  void SetPortUDP(uint16_t APort) override { PortUDP = APort; }
  // Unlike ChangerActiverUDP, this stores nothing: GetPortUDP goes on answering the earlier port.
  bool ChangerPortUDP(uint16_t APort, String& AMessage) override {
    Appels.push_back("port udp " + std::to_string(APort));
    return Echouer(AMessage);
  }
  TBytes GetAdresseGroupeMulticast() override { return {239, 192, 0, 48}; }
  void SetAdresseGroupeMulticast(const TBytes&) override {}
  // Only the length is journaled, so a four-byte group gives "groupe 4", and the getter keeps its
  // fixed address.
  bool ChangerAdresseGroupeMulticast(const TBytes& AAdresse, String& AMessage) override {
    Appels.push_back("groupe " + std::to_string(AAdresse.size()));
    return Echouer(AMessage);
  }
  uint16_t GetPortTCP() override { return PortTCP; }
  void SetPortTCP(uint16_t APort) override { PortTCP = APort; }
  // Takes effect at once: the port is stored and the activation becomes active, even if it was
  // stopped. The entry ends with the context's VerifierClients as a number, so a test can see what
  // the service passed.
  void ChangerPortTCP(uint16_t APort, const TypeContexteDepublication& AContexte) override {
    Appels.push_back("port tcp " + std::to_string(APort) + " clients " +
                     std::to_string(AContexte.VerifierClients));
    PortTCP = APort;
    Actif = true;
  }
  bool GetIPv6() override { return false; }
  void SetIPv6(bool) override {}
  bool ChangerIPv6(bool AIPv6, const TypeContexteDepublication&, String& AMessage) override {
    Appels.push_back("ipv6 " + std::to_string(AIPv6));
    return Echouer(AMessage);
  }
  TBytes GetAdresseEcoute() override { return AdresseEcoute; }
  void SetAdresseEcoute(const TBytes&) override {}
  void ChangerAdresseEcoute(const TBytes& AAdresse, const TypeContexteDepublication&) override {
    // Accepts the 4 bytes of an IPv4 address or the 16 of an IPv6 one; any other length, zero
    // included, raises before the journal is written, so a refused address leaves no entry.
    if (AAdresse.size() != 4 && AAdresse.size() != 16) throw Exception(u"Adresse IP invalide.");
    Appels.push_back("adresse");
  }
  String GetErreurActivationTCP() override { return {}; }
  String GetErreurActivationUDP() override { return ErreurUDP; }

  std::vector<std::string> Appels;
  // The pointer is const: the same invoker serves for the object's whole life, so subscribers
  // added through GetAbonnes stay reachable here.
  const IPtr<IInvocateurMultipleInterface> Abonnes = InstancierInvocateurMultiple(
      EntreeServiceInvocable<IAbonneGestionActivationCommunication>(), geiPoursuivre);
  TBytes AdresseEcoute{0, 0, 0, 0};
  bool Actif = false;
  bool ActiverUDP = false;
  uint16_t PortUDP = 55300;
  uint16_t PortTCP = 49600;
  String ErreurUDP;

 private:
  // Puts the same text in the caller's message and in ErreurUDP, so GetErreurActivationUDP reports
  // it from then on.
  bool Echouer(String& AMessage) {
    AMessage = ErreurUDP = u"Échec du signalement sur le réseau en UDP";
    return true;
  }
};
