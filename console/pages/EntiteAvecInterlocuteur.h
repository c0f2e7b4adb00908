#pragma once

#include <cstdint>

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"

// What the pages ask of a managed-server entity to reach its server: the interlocutor whose
// roles meet a mask, its own when they do, else one connected to it. The console's application
// implements it on its entities. Thread: main thread.
class IEntiteAvecInterlocuteur : public IInterface {
 public:
  static constexpr TGUID IID{"{0E757178-1828-4605-A046-0B0BF18D0B03}"};
  using Parent = IInterface;

  // False, and AInterlocuteur null, when none meets the mask.
  virtual bool GetInterlocuteur(int32_t AMasqueRoles, IPtr<IInterlocuteur>& AInterlocuteur) = 0;
};
