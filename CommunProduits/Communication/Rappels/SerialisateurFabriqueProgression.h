#pragma once

// An IFabriqueProgression parameter travels as a callback of the IFabriqueProgressionAsync behind
// it; the called side gets a TFabriqueProgression over the proxy of that factory, so that its
// gauges drive the caller's wait windows.

#include "CommunProduits/Communication/Rappels/InterfacesProgression.h"
#include "CommunProduits/Communication/Rappels/SerialisateurParametreCallback.h"

class TConvertisseurFabriqueProgression
    : public TImplemente<TObjetInterfacable, IConvertisseurInterfaceAsync> {
 public:
  KZ_CLASSE(TConvertisseurFabriqueProgression, TObjetInterfacable)

  TConvertisseurFabriqueProgression() : TImplemente(true) {}

  TGUID GetGuidInterface() override { return IFabriqueProgression::IID; }
  // The factory's GetFabriqueAsync.
  IPtr<IInterface> VersAsync(const IPtr<IInterface>& AInterface) override;
  // CreerFabriqueProgression over the factory received.
  IPtr<IInterface> DepuisAsync(const IPtr<IInterface>& AInterface) override;
};

class TSerialisateurFabriqueProgression : public TSerialisateurParametreCallback {
 public:
  KZ_OBJET_SERIALISABLE(TSerialisateurFabriqueProgression, TSerialisateurParametreCallback)

  explicit TSerialisateurFabriqueProgression(TCreationVirtuelle ACreation)
      : TSerialisateurParametreCallback(ACreation) {}
  // For IPtr<IFabriqueProgression> values; calls travel as IFabriqueProgressionAsync's, described
  // with AAutorisationsSpeciales.
  TSerialisateurFabriqueProgression(IPtr<IFabriqueInvocateursInterlocuteurs> AFabrique,
                                    int32_t AAutorisationsSpeciales);

 protected:
  IPtr<IConvertisseurInterfaceAsync> CreerConvertisseur() override;
};
