#pragma once

#include "CommunProduits/Affichage/Plateforme/ModeImpression.h"

// The guards of every use of the application's printer; what fails is told to the user under
// "Impression impossible !". Main thread.
class TUtilitaireGestionImprimante {
 public:
  // True when a printer can be used; otherwise the user has been told why.
  static bool ImprimanteDisponible();
  // True when the list is not empty and a printer is selected (the default one selected again
  // when the selection is past the list). Never raises, shows nothing.
  static bool ImprimanteParDefautExiste();
  // The selected printer's device mode; false when there is none (a selection past the list
  // selects printer 0, silently).
  static bool GetPrinterHandle(HGLOBAL& ADevMode);
  // The locked device mode's address, which the caller unlocks after use. When it cannot be
  // locked, tells the user and raises EAbort "Impression impossible !".
  static bool GetDevMode(HGLOBAL ADevMode, void*& AAdresse);
};
