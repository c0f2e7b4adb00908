#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

// A short coloured notice shown next to a control, and its maker; the skinned forms implement
// them.
class IToast : public IInterface {
 public:
  static constexpr TGUID IID{"{48474FE7-0E85-4003-8F28-5EBBF1D7C980}"};
  using Parent = IInterface;

  // AGenre 0 to 3; APosition: 0 centred on the anchor, 2 below its bottom-right corner, 3 not
  // placed, otherwise inside that corner.
  virtual void Afficher(uint8_t AGenre, const String& ATexte, uint8_t APosition) = 0;
  virtual void Masquer() = 0;
  virtual void DefinirRectangleAffichage(const TRect& ARect) = 0;
  virtual void AfficherTemporaire(uint8_t AGenre, const String& ATexte, uint8_t APosition,
                                  uint32_t ADuree) = 0;
  virtual bool GetVisible() = 0;
};

class IInstanciateurToast : public IInterface {
 public:
  static constexpr TGUID IID{"{8B4B3C52-4EA9-4C27-8B73-18A72FA3AE57}"};
  using Parent = IInterface;

  // Null for a null control.
  virtual IPtr<IToast> Creer(TControl* AControle) = 0;
};
