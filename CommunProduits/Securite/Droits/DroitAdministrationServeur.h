#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The rights of server administration: each operation reads one bit of a 32-bit mask. Bits 0, 1
// and 4 are granted but tested nowhere.
class IDroitAdministrationServeur : public IInterface {
 public:
  static constexpr TGUID IID{"{25E3ADB4-351E-461F-A611-ECC3B2520674}"};
  using Parent = IInterface;

  virtual bool Droit0() = 0;                       // bit 0
  virtual bool Droit1() = 0;                       // bit 1
  virtual bool PeutConfigurerCommunication() = 0;  // bit 2
  virtual bool PeutAdministrerApplicatif() = 0;    // bit 3
  virtual bool Droit4() = 0;                       // bit 4
};

inline constexpr uint32_t kDroitPeutConfigurerCommunication = 0x4;
inline constexpr uint32_t kDroitPeutAdministrerApplicatif = 0x8;
// Bits 0 to 3: the super administrator is not granted bit 4.
inline constexpr uint32_t kDroitsSuperAdministrateur = 0xF;

class TDroitAdministrationServeur
    : public TImplemente<TObjetInterfacable, IDroitAdministrationServeur> {
 public:
  KZ_CLASSE(TDroitAdministrationServeur, TObjetInterfacable)

  explicit TDroitAdministrationServeur(uint32_t AMasque) : TImplemente(true), FMasque(AMasque) {}

  bool Droit0() override { return Bit(0); }
  bool Droit1() override { return Bit(1); }
  bool PeutConfigurerCommunication() override { return Bit(2); }
  bool PeutAdministrerApplicatif() override { return Bit(3); }
  bool Droit4() override { return Bit(4); }

 private:
  bool Bit(int ARang) const { return (FMasque >> ARang) & 1; }

  const uint32_t FMasque;
};

class TDroitAdministrationServeurSuperAdministrateur : public TDroitAdministrationServeur {
 public:
  KZ_CLASSE(TDroitAdministrationServeurSuperAdministrateur, TDroitAdministrationServeur)

  TDroitAdministrationServeurSuperAdministrateur()
      : TDroitAdministrationServeur(kDroitsSuperAdministrateur) {}
};
