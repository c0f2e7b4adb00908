#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "CommunProduits/Communication/Connecteurs/InterfacesConnecteurs.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Objets/Nombres/Octets.h"

// The relay's client side towards the main server: the address and port as they were given, and
// the client socket connector pointed at them.
class IGestionClient : public IInterface {
 public:
  static constexpr TGUID IID{"{1992F3F5-9E3D-4103-A5B1-182EA0F9C45C}"};
  using Parent = IInterface;

  virtual bool EstActif() = 0;
  virtual String GetAdresseServeur() = 0;
  // The connector's address: 4 or 16 bytes, none without an address.
  virtual TBytes GetAdresseIpServeur() = 0;
  virtual uint16_t GetPortServeur() = 0;
  virtual void EffacerAdresse() = 0;
  // Keeps both values; with an address and a port, resolves the address (its first IPv4 result,
  // else its first), gives it to the connector and activates it. Raises the resolver's error.
  virtual void Connecter(StringView AAdresse, uint16_t APort) = 0;
  // The connector's address is private or loopback.
  virtual bool EstServeurLocal() = 0;
  virtual void Deconnecter() = 0;
};

// ResoudreNom's answer for a host and a service (any family, stream sockets).
using TResolveurNom =
    std::function<std::vector<TAdresseSocket>(StringView ANoeud, StringView AService)>;

// Application thread. A numeric address is read at once; a host name is resolved by AResolveur,
// by default on a worker thread while the wait service keeps the application running.
class TModuleClientVclComm final : public TImplemente<TObjetInterfacable, IGestionClient> {
 public:
  KZ_CLASSE(TModuleClientVclComm, TObjetInterfacable)

  TModuleClientVclComm(const IPtr<IConnecteurSockets>& AConnecteur, const IPtr<IAttente>& AAttente,
                       TResolveurNom AResolveur = nullptr);

  bool EstActif() override { return FConnecteur->EstActif(); }
  String GetAdresseServeur() override { return FAdresseServeur; }
  TBytes GetAdresseIpServeur() override;
  uint16_t GetPortServeur() override { return FPortServeur; }
  void EffacerAdresse() override { FConnecteur->SetAdresse(TAdresseSocket{}); }
  void Connecter(StringView AAdresse, uint16_t APort) override;
  bool EstServeurLocal() override;
  void Deconnecter() override { FConnecteur->Activer(false); }

 private:
  std::vector<TAdresseSocket> ResoudreEnAttendant(StringView ANoeud, StringView AService);

  const IPtr<IConnecteurSockets> FConnecteur;
  const IPtr<IAttente> FAttente;
  const TResolveurNom FResolveur;
  String FAdresseServeur;
  uint16_t FPortServeur = 0;
};
