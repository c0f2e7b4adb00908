#pragma once

#include "CommunProduits/Affichage/Noyau/Composants.h"

// Watches a component while the guard lives on the stack: a message handled inside a nested loop
// may free it (a form closed with caFree goes at the next message), and the code that ran the loop
// must then leave without touching it. Main thread.
class TGardeLiberation {
 public:
  explicit TGardeLiberation(TComponent* AComposant);
  ~TGardeLiberation();
  TGardeLiberation(const TGardeLiberation&) = delete;
  TGardeLiberation& operator=(const TGardeLiberation&) = delete;

  bool Liberee() const;

 private:
  class TTemoin;
  // Owned; told of the free by free notification.
  TTemoin* FTemoin;
};
