#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/ServeurScripteHttp.h"
#include "tests/Support/ServicesScriptes.h"

// Reports posted to a scripted server on loopback (answering AReponse), with HTTP sessions of
// their own and the common options' test address pointing at the server.
class TEnvoiRapportErreurEssai : public TEnvironnementServices {
 protected:
  explicit TEnvoiRapportErreurEssai(std::string AReponse)
      : FServeur([AReponse](TServeurScripteHttp&, int ASocket, const std::string&) {
          TServeurScripteHttp::Ecrire(ASocket, AReponse);
        }) {
    static int numero = 0;
    const std::filesystem::path dossier =
        RacineTests() / ("rapports-erreur-" + std::to_string(++numero));
    std::filesystem::create_directories(dossier);
    const std::vector<String> urls;
    FSessions = CreerReference<ISessionsClientsHttp, TSessionsClientsHttp>(
        DepuisUtf8(dossier.string() + "/"), u"UA/1", urls, SourceProxyParDefautSysteme());
    UrlTest("http://127.0.0.1:" + std::to_string(FServeur.Port) + "/essai/rapport-erreur.php");
  }
  ~TEnvoiRapportErreurEssai() override { OptionsCommunProduits() = FOptions; }

  static void UrlTest(const std::string& AUrl) {
    OptionsCommunProduits().RapportErreurTest = {true, DepuisUtf8(AUrl)};
  }
  // Serves the idle step until AFini holds, 30 s at most.
  template <class F>
  static bool ServirJusqua(F AFini) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!AFini()) {
      if (std::chrono::steady_clock::now() >= limite) return false;
      TServicesApplication::Invoquer(dsiIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // The body of the request number ANumero (from 0) once the server has received it.
  std::string Corps(size_t ANumero) {
    EXPECT_TRUE(ServirJusqua([&] { return FServeur.Requetes().size() > ANumero; }));
    const std::vector<std::string> requetes = FServeur.Requetes();
    if (requetes.size() <= ANumero) return {};
    const size_t fin = requetes[ANumero].find("\r\n\r\n");
    return fin == std::string::npos ? std::string() : requetes[ANumero].substr(fin + 4);
  }

  TypeOptionsCommunProduits FOptions = OptionsCommunProduits();
  TServeurScripteHttp FServeur;
  IPtr<ISessionsClientsHttp> FSessions;
};
