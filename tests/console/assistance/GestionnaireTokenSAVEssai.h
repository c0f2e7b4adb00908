#pragma once

#include <vector>

#include "console/assistance/GestionnaireListeTokenSAV.h"
#include "console/assistance/TableAffTokenSAV.h"

// The manager of the tests: its rows given as they are, the table it is handed on apply read back.
class TGestionnaireTokenSAVEssai final
    : public TImplemente<TObjetInterfacable, IGestionnaireListeTokenSAV> {
 public:
  TGestionnaireTokenSAVEssai() : TImplemente(true) {}

  void RemplirTable(TTableAffTokenSAV& ATable, bool AModeRevocation) override {
    ModesRemplissage.push_back(AModeRevocation);
    for (const TypeTokenSAV& ligne : Lignes) ATable.AjouterArticle(ligne);
  }
  bool AppliquerChoix(TTableAffTokenSAV& ATable) override {
    NumerosAppliques.push_back(ATable.NumerosCoches());
    Ticket = ATable.Ticket;
    NbJours = ATable.NbJours;
    return true;
  }
  bool AvecAccesAProposer() override { return !Lignes.empty(); }

  std::vector<TypeTokenSAV> Lignes;
  std::vector<bool> ModesRemplissage;
  std::vector<std::vector<uint32_t>> NumerosAppliques;
  String Ticket;
  int32_t NbJours = 0;
};
