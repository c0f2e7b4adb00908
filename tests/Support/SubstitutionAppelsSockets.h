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

 private:
  IAppelsSockets* FPrecedents;
};
