#pragma once

// The update client of the update mode: the programs' windowless client, plus the installation of
// the version the update service offers, for a relay that knows of no server to compare with.
// Application thread.

#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"

class IClientSvcMajPourMaj : public IInterface {
 public:
  static constexpr TGUID IID{"{C8A6384E-5AD5-45F2-A7D5-0655C36777A1}"};
  using Parent = IInterface;

  // Asks the service for its latest version (AForcerInterrogation: the service asks its own
  // source again), then installs it as an automatic run that may download it first. True when
  // the program is stopping for the update.
  virtual bool MettreAJourVersionProposee(bool AForcerInterrogation) = 0;
};

class TClientSvcMajPourMaj final
    : public TImplemente<TClientSvcMajNonGraphique, IClientSvcMajPourMaj> {
 public:
  KZ_CLASSE(TClientSvcMajPourMaj, TClientSvcMajNonGraphique)
  explicit TClientSvcMajPourMaj(IPtr<IClientBasNiveauSvcMaj> AClientBasNiveau)
      : TImplemente(std::move(AClientBasNiveau)) {}

  bool MettreAJourVersionProposee(bool AForcerInterrogation) override {
    return LancerMajVersion(FClientBasNiveau->ChercherDerniereVersion(AForcerInterrogation), true,
                            true);
  }
};
