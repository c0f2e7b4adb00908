#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"

// A form answering True keeps its window enabled while the others are disabled for a long
// operation (the wait window does).
class IRequeteFenetreDesactivable : public IInterface {
 public:
  static constexpr TGUID IID{"{8C0F68B9-CDDA-4BA3-A017-61BD96EA5913}"};
  using Parent = IInterface;

  virtual bool NePasDesactiver() = 0;
};

// A progress display driven directly: a maximum, steps, a title and the hourglass.
class IProgressable : public IInterface {
 public:
  static constexpr TGUID IID{"{E57D0650-E704-4263-9663-C7D6D34DAC23}"};
  using Parent = IInterface;

  virtual void Demarrer(int32_t AMaximum) = 0;
  // AAjoutMaximum is added to the maximum before the step.
  virtual void Progresser(int32_t APas, int32_t AAjoutMaximum) = 0;
  virtual void SetTitre(StringView ATitre) = 0;
  virtual int32_t GetValeur() = 0;
  virtual void SetValeur(int32_t AValeur) = 0;
  virtual void SetSablier(bool AValeur) = 0;
};
