#pragma once

// Whether the relay sends its error reports by itself: the attribute "ActiveAuto" of the element
// "TypeParamRapportErreur" under the root of the product's "config.xcfg".

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "relay/service/StockagePolitiqueRapportErreur.h"

class TStockagePolitiqueRapportErreur final
    : public TImplemente<TObjetInterfacable, IStockagePolitiqueRapportErreur> {
 public:
  KZ_CLASSE(TStockagePolitiqueRapportErreur, TObjetInterfacable)
  explicit TStockagePolitiqueRapportErreur(IPtr<IPersistanceParametresApplicatif> AFichier)
      : TImplemente(true), FFichier(std::move(AFichier)) {}

  bool GetEnvoiAutomatique() override;
  void SetEnvoiAutomatique(bool AActiveAuto) override;

 private:
  IPtr<IPersistanceParametresApplicatif> FFichier;
};
