#pragma once

// The update client of the relay of QOV 2026.2.6.3, its settings in a file of its own, against
// the stand-in service on a socket of the test's name, in this process or another.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Execution/TimerBoucle.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientBasNiveauSvcMaj.h"
#include "tests/CommunProduits/Communication/EnvironnementCommunication.h"
#include "tests/Support/RacineTests.h"
#include "tools/svcmaj/ServiceMajFactice.h"

inline const TypeParamClientSvcMaj kParametresConsole{{osmMajAutomatique}, 0, true};
inline const TypeParamClientSvcMaj kParametresRelais{{osmMajAutomatique, osmMajHeureFixe}, 60, true};

class TEssaiClientSvcMaj : public TEnvironnementCommunication {
 protected:
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
  }
  TEssaiClientSvcMaj() {
    // Real time only for the channel's thread to answer; waits pass on the test clock.
    FHorloge.SetGrace(1000);
    FDossier = RacineTests() / ("svcmaj-" + std::to_string(++FNumero));
    std::filesystem::create_directories(FDossier);
  }
  ~TEssaiClientSvcMaj() override {
    if (FClient) FClient->Arreter();
    FClient = nullptr;
    FService.reset();
    // Arguments set by one test would otherwise remain for the next one in the process, so only
    // the executable's path is left.
    TLigneDeCommande::DefinirArguments({CheminExecutable()});
  }

  std::filesystem::path Fichier() const { return FDossier / "config.xcfg"; }
  std::string ContenuFichier() const {
    // A file not yet written gives an empty string, as the stream then has nothing to copy.
    std::ifstream flux(Fichier());
    std::stringstream texte;
    texte << flux.rdbuf();
    return texte.str();
  }
  IPtr<TClientBasNiveauSvcMajNonGraphique> Creer(
      const TypeParamClientSvcMaj& AParametres = kParametresRelais) {
    FClient = CreerReference<TClientBasNiveauSvcMajNonGraphique>(Creation(AParametres));
    return FClient;
  }
  // What a client of the relay gets made with, against the stand-in of this test.
  TypeCreationClientSvcMaj Creation(const TypeParamClientSvcMaj& AParametres = kParametresRelais) {
    TypeCreationClientSvcMaj creation;
    creation.InformationApplication =
        CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
            TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
            TypeVersion{2026, 2, 6, 3}, TypePlateforme::win64, TypePaysDistribution::FRANCE);
    creation.Attente = FAttente;
    creation.Persistance = TPersistanceParametresApplicatif::CreateAvecVersion(
        DepuisUtf8(Fichier().string()), nullptr, u"2026.2.6");
    creation.Parametres = AParametres;
    // Requests to end the application are only counted, so the test process goes on and
    // FTerminaisons can be checked.
    creation.TerminerApplication = [this] { ++FTerminaisons; };
    creation.NomTube = NomTube();
    return creation;
  }
  TServiceMajFactice& Service(TScenarioSvcMaj AScenario = {}) {
    FService = std::make_unique<TServiceMajFactice>(FAttente, NomTube(), std::move(AScenario));
    return *FService;
  }
  IPtr<TClientBasNiveauSvcMajNonGraphique> Connecte(TScenarioSvcMaj AScenario = {},
                                                    const TypeParamClientSvcMaj& AParametres =
                                                        kParametresRelais) {
    Service(std::move(AScenario));
    Creer(AParametres)->Connecter();
    EXPECT_TRUE(FClient->EstConnecte());
    AttendreQue([this] { return FService->ClientConnecte(); });
    FService->OublierAppels();
    return FClient;
  }
  // Lets AMs pass on the test clock while the application runs.
  void Patienter(int64_t AMs) {
    // Declared before the timer so that it outlives it, since the callback writes to it by
    // reference.
    bool fini = false;
    TTimerBoucle timer([&fini] { fini = true; });
    timer.SetIntervalle(AMs);
    timer.SetActif(true);
    AttendreQue([&fini] { return fini; });
  }

  std::filesystem::path FDossier;
  IPtr<TClientBasNiveauSvcMajNonGraphique> FClient;
  std::unique_ptr<TServiceMajFactice> FService;
  int FTerminaisons = 0;
  static inline int FNumero = 0;
};

