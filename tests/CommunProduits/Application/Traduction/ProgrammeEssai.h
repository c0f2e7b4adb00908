/*
 * Prepares what a test needs to act as an installed program: a folder, key stores, arguments and
 * language module files. A test writes its files, sets its arguments and passes Emplacement to the
 * code under test. The module list and command line are shared by the process, so the destructor
 * resets both before the base class clears the language lists.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "CommunProduits/Application/Traduction/ChangementDeLangue.h"
#include "CommunProduits/Application/Traduction/ListeModules.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/MagasinCles.h"
#include "tests/CommunProduits/Application/Traduction/LanguesEssai.h"
#include "tests/Support/RacineTests.h"

// A program folder of its own under the test root, "Programme" its program, empty key stores,
// the test's own command line; the module list's resource handle is reset afterwards.
class ProgrammeLangues : public LanguesPrefereesInjectees {
 protected:
  ProgrammeLangues() {
    // The counter is shared by the fixtures of a process, so successive tests get different
    // folders.
    static int numero = 0;
    FDossier = RacineTests() / ("programme-" + std::to_string(++numero));
    std::filesystem::create_directories(FDossier);
    for (TypeRucheCles ruche : {TypeRucheCles::HKLM, TypeRucheCles::HKCU})
      std::filesystem::remove(EnUtf8(TMagasinCles::CheminRuche(ruche)));
  }
  ~ProgrammeLangues() override {
    TLigneDeCommande::DefinirArguments({CheminExecutable()});
    DetacherModules();
  }

  static void DetacherModules() {
    for (TEnregistrementModule& module : ListeModules()) {
      // A resource handle equal to the module's own handle is not released here, as it does not
      // stand for a separate language module.
      if (module.HandleRessources != module.Handle) LibererModuleLangue(module.HandleRessources);
      module.HandleRessources = 0;
    }
  }

  String Programme() const { return DepuisUtf8((FDossier / "Programme").string()); }
  TEmplacementProgramme Emplacement(TypeVersion AVersion = {2026, 2, 6}) const {
    return {DepuisUtf8(FDossier.string()), Programme(), AVersion};
  }
  void Ecrire(const std::string& ANom, const std::string& AContenu) const {
    // The temporary stream closes at the end of the statement, so the file is complete on return,
    // and binary mode keeps its bytes unchanged.
    std::ofstream(FDossier / ANom, std::ios::binary) << AContenu;
  }
  void EcrireModule(const std::string& ANom, const TContenuModuleLangue& AContenu) const {
    const std::vector<uint8_t> octets = EcrireModuleLangue(AContenu);
    Ecrire(ANom, std::string(octets.begin(), octets.end()));
  }
  static void Arguments(std::vector<String> AArguments) {
    // The executable path goes in as argument 0, so tests pass just the options that follow it.
    AArguments.insert(AArguments.begin(), CheminExecutable());
    TLigneDeCommande::DefinirArguments(std::move(AArguments));
  }

  std::filesystem::path FDossier;
};
