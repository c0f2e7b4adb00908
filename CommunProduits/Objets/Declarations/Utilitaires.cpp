#include "CommunProduits/Objets/Declarations/Utilitaires.h"

#include <algorithm>
#include <csignal>

#include "CommunProduits/Objets/Nombres/KzDouble.h"
#include "CommunProduits/Plateforme/Lancement.h"

void PointArretDebogueur() {
  if (DebogueurPresent()) std::raise(SIGTRAP);
}

int32_t PositionOctets(const uint8_t* AMotif, int32_t ALongueurMotif, const uint8_t* ATampon,
                       int32_t ALongueurTampon) {
  if (ALongueurMotif < 0 || ALongueurTampon < 0 || ALongueurMotif > ALongueurTampon) return -1;
  const uint8_t* fin = ATampon + ALongueurTampon;
  const uint8_t* trouve = std::search(ATampon, fin, AMotif, AMotif + ALongueurMotif);
  if (trouve == fin && ALongueurMotif > 0) return -1;
  return static_cast<int32_t>(trouve - ATampon);
}

bool CoefficientEstFini(double ACoefficient) { return ClasseDouble(ACoefficient) == 2; }

bool SeuilCinqAtteint(int32_t AValeur, bool ADiviser, bool AForcer) {
  int64_t v = AValeur;
  if (ADiviser) v = v / 2 + (v % 2 > 0 ? 1 : 0);
  if (v > 5 || AForcer) ++v;
  return v > 5;
}
