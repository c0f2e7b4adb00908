#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Execution/ServicesApplication.h"
#include "tests/Support/EnvironnementApplication.h"

// A service that writes its runs, deactivations and destruction into the test's journal, and
// whose run does what the test scripts (default: nothing, then True).
class TServiceScripte : public TServiceVeskNonReentrant {
 public:
  KZ_CLASSE(TServiceScripte, TServiceVeskNonReentrant)
  TServiceScripte(std::vector<std::string>& AJournal, std::string ANom,
                  std::function<bool()> AExecuter = nullptr)
      : TServiceVeskNonReentrant(true),
        FJournal(AJournal),
        FNom(std::move(ANom)),
        FExecuter(std::move(AExecuter)) {}

  bool Executer() override {
    FJournal.push_back(FNom);
    return FExecuter ? FExecuter() : true;
  }
  void SetActif(bool AActif) override {
    TServiceVeskNonReentrant::SetActif(AActif);
    if (AActif) return;
    FJournal.push_back(FNom + ".SetActif(False)");
    if (SurDesactivation) SurDesactivation();
  }

  std::function<void()> SurDesactivation;

 protected:
  ~TServiceScripte() override { FJournal.push_back(FNom + ".détruit"); }

 private:
  std::vector<std::string>& FJournal;
  std::string FNom;
  std::function<bool()> FExecuter;
};

// Registers a new scripted service; the registry holds the only reference.
inline TServiceScripte* AjouterScripte(std::vector<std::string>& AJournal, std::string ANom,
                                       TypeDeclenchementServiceVesk ADeclenchement,
                                       TypePrioriteServiceVesk APriorite = psiIndifferent,
                                       std::function<bool()> AExecuter = nullptr) {
  const auto service =
      CreerReference<TServiceScripte>(AJournal, std::move(ANom), std::move(AExecuter));
  TServicesApplication::Ajouter(service, ADeclenchement, APriorite, true);
  return service.get();
}

// The journal without the destructions, for tests where their order does not matter.
inline std::vector<std::string> SansDestructions(const std::vector<std::string>& AJournal) {
  std::vector<std::string> resultat;
  for (const std::string& ligne : AJournal)
    if (!ligne.ends_with(".détruit")) resultat.push_back(ligne);
  return resultat;
}

// The journal outlives every service: the registry is emptied before it goes.
class TEnvironnementServices : public TEnvironnementApplication {
 protected:
  ~TEnvironnementServices() override {
    TSingletonTachesPlanifiees::Finaliser();
    TServicesApplication::Reinitialiser();
  }

  std::vector<std::string> FJournal;
};
