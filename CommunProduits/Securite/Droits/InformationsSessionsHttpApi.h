/*
 * Two small holders that let a session expose one fixed value through an interface. The value is
 * given at construction and never changes, so GetValeur returns the same answer for the object's
 * whole life.
 */
#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// What the session registry attaches, under their interface GUIDs, to an HTTP-client session (the
// name of its space) and to an API session (its product).

class IInformationsSessionClientHttp : public IInterface {
 public:
  static constexpr TGUID IID{"{99B1762A-5A9B-4344-A220-A40164787372}"};
  using Parent = IInterface;

  virtual String GetValeur() = 0;
};

class IInformationsSessionApi : public IInterface {
 public:
  static constexpr TGUID IID{"{D2C1951F-616C-46F5-A230-ACFB7EE466B1}"};
  using Parent = IInterface;

  virtual uint8_t GetValeur() = 0;
};

// Passes true to its base where TQui passes false: references to the interface decide its
// lifetime, not an owning session.
class TInformationsSessionClientHttp
    : public TImplemente<TObjetInterfacable, IInformationsSessionClientHttp> {
 public:
  KZ_CLASSE(TInformationsSessionClientHttp, TObjetInterfacable)

  explicit TInformationsSessionClientHttp(String AValeur)
      : TImplemente(true), FValeur(std::move(AValeur)) {}

  String GetValeur() override { return FValeur; }

 private:
  const String FValeur;
};

// Same scheme with a byte: GetValeur has another return type here, so a caller must ask for the
// matching interface.
class TInformationsSessionApi : public TImplemente<TObjetInterfacable, IInformationsSessionApi> {
 public:
  KZ_CLASSE(TInformationsSessionApi, TObjetInterfacable)

  explicit TInformationsSessionApi(uint8_t AValeur) : TImplemente(true), FValeur(AValeur) {}

  uint8_t GetValeur() override { return FValeur; }

 private:
  const uint8_t FValeur;
};
