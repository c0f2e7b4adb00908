#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/DoubleTampon.h"

// A round progress indicator with the remaining time, shown over a list during a long operation.
// It redraws only when the progress has moved by more than 1/90 of the range. Main thread.
class THourglass : public TKzDoubleBufferedCtrl {
 public:
  KZ_CLASSE(THourglass, TKzDoubleBufferedCtrl)
  THourglass(TCleComposant ACle, TComponent* AOwner);

  // ADebut: the tick the operation started at.
  void SetProgression(int64_t ADebut, int32_t AMin, int32_t AMax, int32_t APosition);
  void RemettreAZero() { FDernierePosition = 0; }

 protected:
  void Dessiner(int32_t AWidth, int32_t AHeight) override;

 private:
  int32_t FMin = 0;
  int32_t FMax = 0;
  int32_t FPosition = 0;
  double FDernierePosition = 0;
  int64_t FDebut = 0;
};

// "%ds restante(s)" extrapolated from the time since ADebut and the share done; empty when nothing
// is done yet.
String TexteTempsRestant(int64_t ADebut, int64_t AMaintenant, int32_t AMin, int32_t AMax,
                         int32_t APosition);
