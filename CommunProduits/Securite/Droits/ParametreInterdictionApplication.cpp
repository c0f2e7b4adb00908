#include "CommunProduits/Securite/Droits/ParametreInterdictionApplication.h"

namespace {

// The position of a kind in the table; every kind without one is at 0.
int PositionDansTable(TypeParametreSecuriteClientServeur AGenre) {
  switch (AGenre) {
    case ParametreSecurite_AdresseServeurHttp:
      return 1;
    case ParametreSecurite_AdresseVevezo:
      return 2;
    case ParametreSecurite_AdresseServiceWeb:
      return 3;
    case ParametreSecurite_AdresseClientEchangeData:
      return 4;
    case ParametreSecurite_AdresseClient:
      return 5;
    default:
      return 0;
  }
}

// Row: the server kind's position; column: the connecting kind's. A client has a column but no
// row: as server kind it reads the first row, with the kinds that have no row of their own.
constexpr uint32_t kBits[5][6] = {
    {0, 0x1, 0x2, 0x4, 0x80, 0x8},  //
    {0, 0, 0, 0, 0, 0x10},          //
    {0, 0, 0, 0, 0, 0x20},          //
    {0, 0, 0, 0, 0, 0x40},          //
    {0, 0, 0, 0, 0, 0x100},         //
};

}  // namespace

uint32_t TypeParametreInterdictionApplication::Bit(TypeParametreSecuriteClientServeur AConnectant,
                                                   TypeParametreSecuriteClientServeur AServeur) {
  const int ligne =
      AServeur == ParametreSecurite_AdresseClient ? 0 : PositionDansTable(AServeur);
  return kBits[ligne][PositionDansTable(AConnectant)];
}

bool TypeParametreInterdictionApplication::EstInterdit(
    TypeParametreSecuriteClientServeur AConnectant,
    TypeParametreSecuriteClientServeur AServeur) const {
  return (FValeur & Bit(AConnectant, AServeur)) != 0;
}

void TypeParametreInterdictionApplication::SetInterdit(
    TypeParametreSecuriteClientServeur AConnectant, TypeParametreSecuriteClientServeur AServeur,
    bool AInterdit) {
  const uint32_t bit = Bit(AConnectant, AServeur);
  FValeur = AInterdit ? FValeur | bit : FValeur & ~bit;
}
