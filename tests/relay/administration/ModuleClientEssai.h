#pragma once

#include <string>
#include <vector>

#include "relay/connexions/ConnecteurServeurPrincipal.h"

// The client module as the service sees it: active or not, and the connections asked of it.
class TModuleClientEssai final : public TImplemente<TObjetInterfacable, IGestionClient> {
 public:
  TModuleClientEssai() : TImplemente(true) {}
  bool EstActif() override { return Actif; }
  String GetAdresseServeur() override { return {}; }
  TBytes GetAdresseIpServeur() override { return {}; }
  uint16_t GetPortServeur() override { return 0; }
  void EffacerAdresse() override {}
  void Connecter(StringView AAdresse, uint16_t APort) override {
    Appels.push_back("connecter " + EnUtf8(AAdresse) + ":" + std::to_string(APort));
  }
  bool EstServeurLocal() override { return false; }
  void Deconnecter() override { Appels.push_back("deconnecter"); }

  bool Actif = false;
  std::vector<std::string> Appels;
};
