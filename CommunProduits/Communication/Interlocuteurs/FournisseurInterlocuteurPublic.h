#pragma once

#include <cstdint>

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"

class IFournisseurInterlocuteur : public IInterface {
 public:
  static constexpr TGUID IID{"{E2A64D17-93B8-4C0E-A5F1-6C7B2D9E0F83}"};
  using Parent = IInterface;

  // Raises "Interlocuteur non trouvé." when none fits.
  virtual IPtr<IInterlocuteur> GetInterlocuteur(int32_t ARole) = 0;
  virtual IPtr<IInterlocuteur> TrouverInterlocuteur(int32_t ARole) = 0;
};

// The interlocutor published for a role, else the one of that role connected to the interlocutor
// published for the fallback role. Application thread.
class TFournisseurInterlocuteurPublic final
    : public TImplemente<TObjetInterfacable, IFournisseurInterlocuteur> {
 public:
  KZ_CLASSE(TFournisseurInterlocuteurPublic, TObjetInterfacable)
  explicit TFournisseurInterlocuteurPublic(int32_t ARoleRepli)
      : TImplemente(true), FRoleRepli(ARoleRepli) {}

  IPtr<IInterlocuteur> GetInterlocuteur(int32_t ARole) override;
  IPtr<IInterlocuteur> TrouverInterlocuteur(int32_t ARole) override;

 private:
  const int32_t FRoleRepli;
};
