#pragma once

// The web-administration settings: the node "PARAMETRESSERVICEWEBADMIN" (VERSION "1") of the
// application settings file. Its elements are written only while the relay is administrable;
// otherwise the node stays empty and reads back as the defaults (0, false, 0, empty).

#include <cstdint>

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

class IGestionParametresServiceWebAdmin : public IInterface {
 public:
  static constexpr TGUID IID{"{2C01F198-1ACB-4707-AA3C-CF213F7B1025}"};
  using Parent = IInterface;

  // Each setter that changes its value saves the file at once; SetAdministrable always saves.
  virtual bool GetSecurise() = 0;
  virtual void SetSecurise(bool AValeur) = 0;
  virtual uint16_t GetPortTcp() = 0;
  virtual void SetPortTcp(uint16_t AValeur) = 0;
  virtual String GetRacineUrl() = 0;
  virtual void SetRacineUrl(StringView AValeur) = 0;
  virtual uint8_t GetAdministrable() = 0;
  virtual void SetAdministrable(uint8_t AValeur) = 0;
  // https when secure, else http; the machine's lower-case full name, the port and the root.
  virtual String GetUrlAdministration() = 0;
};

// Main thread.
class TParametresServiceWebAdmin
    : public TImplemente<TObjetInterfacable, IGestionParametresServiceWebAdmin> {
 public:
  KZ_CLASSE(TParametresServiceWebAdmin, TObjetInterfacable)
  explicit TParametresServiceWebAdmin(IPtr<IPersistanceParametresApplicatif> AFichier);

  bool GetSecurise() override { return FSecurise; }
  void SetSecurise(bool AValeur) override;
  uint16_t GetPortTcp() override { return FPortTcp; }
  void SetPortTcp(uint16_t AValeur) override;
  String GetRacineUrl() override { return FRacineUrl; }
  void SetRacineUrl(StringView AValeur) override;
  uint8_t GetAdministrable() override { return FAdministrable; }
  void SetAdministrable(uint8_t AValeur) override;
  String GetUrlAdministration() override;

 private:
  void Sauver();

  IPtr<IPersistanceParametresApplicatif> FFichier;
  uint8_t FAdministrable = 0;
  bool FSecurise = false;
  uint16_t FPortTcp = 0;
  String FRacineUrl;
};
