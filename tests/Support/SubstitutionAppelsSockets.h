#pragma once

// Socket calls that stand in for those in force while the object lives, then give them back. Each
// call goes to the system's unless a descendant says otherwise. Set and destroyed while no channel
// runs.

#include "CommunProduits/Plateforme/AppelsSockets.h"

class TSubstitutionAppelsSockets : public IAppelsSockets {
 public:
  TSubstitutionAppelsSockets() : FPrecedents(DefinirAppelsSockets(this)) {}
  ~TSubstitutionAppelsSockets() override { DefinirAppelsSockets(FPrecedents); }
  TSubstitutionAppelsSockets(const TSubstitutionAppelsSockets&) = delete;
  TSubstitutionAppelsSockets& operator=(const TSubstitutionAppelsSockets&) = delete;

  ssize_t Recevoir(int ADescripteur, void* ATampon, size_t ATaille, int AFlags) override {
    return AppelsSocketsSysteme().Recevoir(ADescripteur, ATampon, ATaille, AFlags);
  }
  ssize_t EnvoyerMessage(int ADescripteur, const msghdr* AMessage, int AFlags) override {
    return AppelsSocketsSysteme().EnvoyerMessage(ADescripteur, AMessage, AFlags);
  }
  int Accepter(int ADescripteur, int AFlags) override {
    return AppelsSocketsSysteme().Accepter(ADescripteur, AFlags);
  }
  int Creer(int ADomaine, int AType, int AProtocole) override {
    return AppelsSocketsSysteme().Creer(ADomaine, AType, AProtocole);
  }
  int Lier(int ADescripteur, const sockaddr* AAdresse, socklen_t ALongueur) override {
    return AppelsSocketsSysteme().Lier(ADescripteur, AAdresse, ALongueur);
  }
  int DefinirOption(int ADescripteur, int ANiveau, int ANom, const void* AValeur,
                    socklen_t ALongueur) override {
    return AppelsSocketsSysteme().DefinirOption(ADescripteur, ANiveau, ANom, AValeur, ALongueur);
  }
  ssize_t RecevoirMessage(int ADescripteur, msghdr* AMessage, int AFlags) override {
    return AppelsSocketsSysteme().RecevoirMessage(ADescripteur, AMessage, AFlags);
  }

 private:
  IAppelsSockets* FPrecedents;
};
