/*
 * Holds the one calculator of the process behind two functions: registering replaces the previous
 * one, and reading gives null until one is registered.
 */
#include "console/pages/CalculateurStrategieApplicativeMethodeEnvoiCA.h"

namespace {

IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA>& CalculateurStrategieProcessus() {
  // Built at the first call, so it is ready even for a registration made during static
  // initialisation.
  static IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> calculateur;
  return calculateur;
}

}  // namespace

void EnregistrerCalculateurStrategieMethodeEnvoiCA(
    IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> ACalculateur) {
  CalculateurStrategieProcessus() = std::move(ACalculateur);
}

IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> CalculateurStrategieMethodeEnvoiCA() {
  return CalculateurStrategieProcessus();
}
