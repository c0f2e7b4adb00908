#pragma once

#include "CommunProduits/Objets/Modele/Objet.h"

// The remote-administration endpoint's part that names and describes the relay: stored, the
// service description updated, the managed-server record rewritten and every console told.
class ILibellesServeurAdministrable : public IInterface {
 public:
  static constexpr TGUID IID{"{0B7E5A3C-2D64-4F19-8E1A-7C3D95B2F416}"};
  using Parent = IInterface;

  virtual void AffecterLibelles(StringView ANom, StringView ADescriptif) = 0;
};
