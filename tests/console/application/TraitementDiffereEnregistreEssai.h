#pragma once

// Deferred processings kept until the test runs them: what a notice queued "after the current
// event" stays undone until Executer.

#include <functional>
#include <vector>

#include "CommunProduits/Application/TraitementDiffere.h"

class TTraitementDiffereEnregistreEssai final
    : public TImplemente<TObjetInterfacable, IGestionTraitementDiffere> {
 public:
  KZ_CLASSE(TTraitementDiffereEnregistreEssai, TObjetInterfacable)
  TTraitementDiffereEnregistreEssai() : TImplemente(true) {}

  void EnregistrerMenu(TObject*) override {}
  void EnregistrerElementMenu(TObject*) override {}
  bool AjouterNotifyEvent(const TNotifyEvent&, TObject*, bool, bool) override { return false; }
  bool AjouterMenu(StringView, TObject*, bool, bool) override { return false; }
  bool Ajouter(const IPtr<ITraitementDiffere>& ATraitement, bool) override {
    Traitements.push_back(ATraitement);
    return true;
  }
  bool AjouterCallback(std::function<void()> ACallback, bool) override {
    Rappels.push_back(std::move(ACallback));
    return true;
  }
  bool GetTraitementsEnAttente() override { return !Traitements.empty(); }
  bool ContientTraitement(StringView ANom) override {
    for (const IPtr<ITraitementDiffere>& traitement : Traitements)
      if (traitement->GetNom() == ANom) return true;
    return false;
  }
  void Arreter() override { Traitements.clear(); }

  // In their order, those they queue included; a processing not ready is dropped.
  void Executer() {
    while (!Traitements.empty()) {
      const IPtr<ITraitementDiffere> traitement = Traitements.front();
      Traitements.erase(Traitements.begin());
      if (traitement->Etat(false) == 0) traitement->Executer();
    }
  }

  std::vector<IPtr<ITraitementDiffere>> Traitements;
  std::vector<std::function<void()>> Rappels;
};
