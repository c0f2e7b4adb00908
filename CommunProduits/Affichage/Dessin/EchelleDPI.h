#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

// Sizes are written for 96 dpi and converted when used, truncated toward zero. The current dpi is
// the main form's (its monitor's logical dpi), else the primary screen's. Main thread.

int32_t ValeurSelonDPI(int32_t AValeur, int32_t ADpi);
int32_t DPICourant();
int32_t ValeurSelonDPICourant(int32_t AValeur);
int32_t Valeur20SelonDPI();
bool EstHautDPI();
// AValeur scaled by the height of "0" in the default font at the current dpi over its 14 pixels at
// 96 dpi; unchanged at 96 dpi.
int32_t LargeurSelonChiffrePolice(int32_t AValeur);
// SM_CYMENUCHECK at the main form's dpi, else at the current dpi.
int32_t HauteurCocheMenu();
// The dpi a control is shown at: its form's, else the current dpi.
int32_t PPIControle(const TControl* AControle);

// A size with the dpi it was set at, read back at its control's current dpi.
struct TypeTailleDPI {
  int32_t PPILargeur = 0;
  int32_t PPIHauteur = 0;
  int32_t Largeur = 0;
  int32_t Hauteur = 0;
  const TControl* Controle = nullptr;

  static TypeTailleDPI Create(const TControl* AControle);
  void SetLargeur(int32_t AValeur);
  void SetHauteur(int32_t AValeur);
  // A value whose dpi is unknown (0) reads as it was stored.
  int32_t GetLargeur() const;
  int32_t GetHauteur() const;
};
