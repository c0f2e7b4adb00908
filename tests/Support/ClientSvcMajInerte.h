#pragma once

#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"

// An update client that is not connected and does nothing: a test overrides what it needs. The
// interface may be IClientSvcMajSecondaire, whose own operations the test then gives.
template <class TInterface = IClientSvcMaj>
class TClientSvcMajInerteDe : public TImplemente<TObjetInterfacable, TInterface> {
 public:
  TClientSvcMajInerteDe() : TImplemente<TObjetInterfacable, TInterface>(true) {}
  IPtr<IClientBasNiveauSvcMaj> GetClientBasNiveau() override { return nullptr; }
  bool EstConnecte() override { return false; }
  bool ServiceTelechargementAccessible() override { return false; }
  TypeParamClientSvcMaj GetParametres() override { return {}; }
  void SetParametres(const TypeParamClientSvcMaj&) override {}
  IPtr<IInformationApplication> GetInformationApplication() override { return nullptr; }
  TypeVersion GetVersionCible() override { return {}; }
  void SetVersionCible(const TypeVersion&) override {}
  void Demarrer() override {}
  void Arreter() override {}
  void Connecter() override {}
  bool LancerMaj() override { return false; }
  bool MajProgrammee(TypeProduitMorvane&, TypeGenreApplicationVesk&, TypeVersion&, int32_t&,
                     TypeNatureDelaiAvantMaj&) override {
    return false;
  }
  void AjouterAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}
  void EnleverAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}
};

using TClientSvcMajInerte = TClientSvcMajInerteDe<>;
