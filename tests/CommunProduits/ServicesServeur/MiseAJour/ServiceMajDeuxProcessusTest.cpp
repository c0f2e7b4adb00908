// The update client in this process, service-maj-factice in another, over a real socket in
// message mode with version 3 frames.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "CommunProduits/ServicesServeur/MiseAJour/ErreursSvcMaj.h"
#include "tests/CommunProduits/ServicesServeur/MiseAJour/ClientSvcMajEssai.h"
#include "tests/Support/ProgrammeEnfantEssai.h"

namespace {

constexpr int kDelaiMs = 60000;
// Rounds of the application, each at most the clock's grace in real time.
constexpr int kToursMax = 600;
// What a round gives the stand-in's output in real time.
constexpr int kLectureMs = 20;

class ServiceMajDeuxProcessus : public TEssaiClientSvcMaj {
 protected:
  // Writes the scenario and starts the stand-in; its ready line.
  std::optional<nlohmann::json> Lancer(const nlohmann::json& AScenario) {
    const std::filesystem::path scenario = FDossier / "scenario.json";
    nlohmann::json complet = AScenario;
    complet["tube"] = EnUtf8(NomTube());
    std::ofstream(scenario) << complet.dump();
    FEnfant.emplace(KZ_SERVICE_MAJ_FACTICE, std::vector<std::string>{scenario.string()});
    if (!FEnfant->Lance()) return std::nullopt;
    const std::optional<std::string> pret = FEnfant->LireLigne(kDelaiMs);
    if (!pret) return std::nullopt;
    return nlohmann::json::parse(*pret);
  }
  // The next line of the stand-in with that key, the application running meanwhile: the
  // stand-in may be calling this process.
  std::optional<nlohmann::json> Ligne(const char* ACle) {
    for (int tour = 0; tour < kToursMax; ++tour) {
      while (const std::optional<std::string> ligne = FEnfant->LireLigne(kLectureMs)) {
        const nlohmann::json lue = nlohmann::json::parse(*ligne);
        if (lue.contains(ACle)) return lue[ACle];
      }
      Patienter(10);
    }
    return std::nullopt;
  }
  bool FinNormale() {
    FEnfant->FermerEntree();
    const std::optional<int> statut = FEnfant->AttendreFin(kDelaiMs);
    return statut && WIFEXITED(*statut) && WEXITSTATUS(*statut) == 0;
  }

  std::optional<TProgrammeEnfantEssai> FEnfant;
};

TEST_F(ServiceMajDeuxProcessus, DescriptionAndServiceErrorCrossTheSocket) {
  ASSERT_TRUE(Lancer({{"erreurs",
                       {{"VersionDisponible",
                         {{"classe", "TSvcMajErreurPlaceDisqueInsuffisante"},
                          {"nombre", 12},
                          {"texte", "D:"}}}}}}));
  Creer()->Connecter();
  ASSERT_TRUE(FClient->EstConnecte());

  // The stand-in asks the client for its description once it is ready.
  const std::optional<nlohmann::json> info = Ligne("infoMaj");
  ASSERT_TRUE(info);
  EXPECT_EQ((*info)["IdProcessus"].get<uint32_t>(), static_cast<uint32_t>(getpid()));
  EXPECT_EQ((*info)["NomProduit"], "QOV_linux64");
  EXPECT_EQ((*info)["NomComposant"], "vevezo");
  EXPECT_EQ((*info)["PaysDistrib"], "FR");
  EXPECT_EQ((*info)["NomExecutable"], EnUtf8(CheminExecutable()));
  EXPECT_EQ((*info)["HeureMaj"], 60);

  try {
    FClient->VersionDisponible({2026, 2, 7});
    ADD_FAILURE() << "no error";
  } catch (const EResultat& e) {
    const IPtr<IResultat> resultat = const_cast<EResultat&>(e).GetResultat();
    auto* place = dynamic_cast<TSvcMajErreurPlaceDisqueInsuffisante*>(resultat.get());
    ASSERT_TRUE(place);
    EXPECT_EQ(place->FMoRestants, 12);
    EXPECT_EQ(resultat->GetMessage(),
              u"Le téléchargement a été annulé. La place disponible sur le lecteur D: est "
              u"insuffisante (12 Mo restants).");
  }
  EXPECT_EQ(Ligne("appel"), "VersionDisponible " + std::to_string(getpid()) + " 2026.2.7");

  FClient->Arreter();
  EXPECT_TRUE(FinNormale());
}

TEST_F(ServiceMajDeuxProcessus,
       AHeldDownloadAnswersOnceReleasedAndTheStopHandshakeReachesTheClient) {
  ASSERT_TRUE(Lancer(
      {{"telechargementRetenu", true}, {"autresInstances", 2}, {"versionDisponible", false}}));
  Creer()->Connecter();
  ASSERT_TRUE(FClient->EstConnecte());
  EXPECT_FALSE(FClient->VersionDisponible({2026, 2, 7}));
  EXPECT_EQ(FClient->NombreAutresClientsDeMemeExecutable(), 2);

  // The download waits in the client until the stand-in, holding it, is told to release it;
  // the client's wait blocks this thread, so another one watches the stand-in meanwhile.
  bool retenu = false;
  std::thread lecteur([&] {
    for (int tour = 0; tour < kToursMax && !retenu; ++tour)
      while (const std::optional<std::string> ligne = FEnfant->LireLigne(kLectureMs))
        if (nlohmann::json::parse(*ligne).contains("retenu")) {
          retenu = FEnfant->Ecrire("liberer\n");
          break;
        }
  });
  FClient->TelechargerVersion({2026, 2, 7});
  lecteur.join();
  EXPECT_TRUE(retenu);

  ASSERT_TRUE(FEnfant->Ecrire("arret\n"));
  const std::optional<nlohmann::json> arret = Ligne("arret");
  ASSERT_TRUE(arret);
  EXPECT_EQ(*arret, nlohmann::json({{"possible", true}, {"raison", ""}, {"relancer", true}}));
  EXPECT_TRUE(FClient->ArretPourMajDemande());
  EXPECT_EQ(FTerminaisons, 1);

  FClient->Arreter();
  EXPECT_TRUE(FinNormale());
}

}  // namespace
