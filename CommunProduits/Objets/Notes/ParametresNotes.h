#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/Notes/Notes.h"

// The marks settings of the school the user works in: how marks are entered and written.
class IParametresNotes : public IInterface {
 public:
  static constexpr TGUID IID{"{26C3FB44-4838-4710-9C72-D31DF49D142D}"};
  using Parent = IInterface;

  virtual TypeNote GetBaremeGeneral() = 0;
  // A mark above the scale (congratulations) may be given.
  virtual bool GetAvecFelicitations() = 0;
  virtual TypeArrondi GetArrondi() = 0;
  virtual int32_t GetNombreDecimales() = 0;
};
