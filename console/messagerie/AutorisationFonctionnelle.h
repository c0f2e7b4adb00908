#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Modele/Interfaces.h"

// The user's functional rights, registered by the application that knows its user.
class IAutorisationFonctionnelle : public IInterface {
 public:
  static constexpr TGUID IID{"{9567BEC7-4AB7-4F48-B4D8-9FD3BEBB270F}"};
  using Parent = IInterface;

  virtual uint8_t GetModeFonctionnel() = 0;
};

// The mode of a user who may only consult.
inline constexpr uint8_t kModeFonctionnelConsultation = 2;
