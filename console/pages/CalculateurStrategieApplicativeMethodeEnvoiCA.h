#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// How a support mail leaves the station: as the application decides, always through the maker's
// web service, or as the user chooses.
enum class TypeStrategieMethodeEnvoiCA : uint8_t {
  SME_Applicative,
  SME_ForcerEnvoiHttp,
  SME_PermettreChoix,
};

// The application's answer to SME_Applicative.
class ICalculateurStrategieApplicativeMethodeEnvoiCA : public IInterface {
 public:
  static constexpr TGUID IID{"{D580BADC-5068-40FB-B6A3-93C65EAA1637}"};
  using Parent = IInterface;

  virtual TypeStrategieMethodeEnvoiCA GetStrategie() = 0;
};

// Always the value it was made with.
class TCalculateurStrategieApplicativeMethodeEnvoiCAStatique final
    : public TImplemente<TObjetInterfacable, ICalculateurStrategieApplicativeMethodeEnvoiCA> {
 public:
  KZ_CLASSE(TCalculateurStrategieApplicativeMethodeEnvoiCAStatique, TObjetInterfacable)
  explicit TCalculateurStrategieApplicativeMethodeEnvoiCAStatique(
      TypeStrategieMethodeEnvoiCA AStrategie)
      : TImplemente(true), FStrategie(AStrategie) {}

  TypeStrategieMethodeEnvoiCA GetStrategie() override { return FStrategie; }

 private:
  const TypeStrategieMethodeEnvoiCA FStrategie;
};

// The process's calculator, which the application installs at start (null: none; the support
// mail then forces the web service). Main thread.
void EnregistrerCalculateurStrategieMethodeEnvoiCA(
    IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> ACalculateur);
IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> CalculateurStrategieMethodeEnvoiCA();
