#pragma once

// Fixtures of the proxy-discovery tests: a loopback server of PAC files, a scripted proxy that
// answers every request itself, and a test base that plugs the discovery into the facades with
// the build's evaluator, then unplugs it.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "CommunProduits/Internet/DetectionWpad.h"
#include "CommunProduits/Internet/EvaluationPac.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "CommunProduits/Internet/TraitementAutoProxy.h"
#include "tests/Support/AttenteEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/ServeurScripteHttp.h"

// Serves the files it was given by path; 404 for any other.
class TServeurFichiersEssai {
 public:
  explicit TServeurFichiersEssai(std::map<std::string, std::string> AFichiers)
      : FFichiers(std::move(AFichiers)) {}

  String Url(const std::string& AChemin) const {
    return DepuisUtf8("http://127.0.0.1:" + std::to_string(FServeur.Port) + AChemin);
  }

 private:
  std::map<std::string, std::string> FFichiers;
  TServeurScripteHttp FServeur{[this](TServeurScripteHttp&, int ASocket, const std::string& ARequete) {
    const size_t debut = ARequete.find(' ') + 1;
    const auto trouve = FFichiers.find(ARequete.substr(debut, ARequete.find(' ', debut) - debut));
    if (trouve == FFichiers.end()) {
      TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
      return;
    }
    TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.1 200 OK\r\nContent-Length: " +
                                             std::to_string(trouve->second.size()) + "\r\n\r\n" +
                                             trouve->second);
  }};
};

// A proxy that answers every request with 200 and its own name in the body.
class TProxyRepondantEssai {
 public:
  explicit TProxyRepondantEssai(std::string ANom) : FNom(std::move(ANom)) {}
  String Adresse() const { return DepuisUtf8("127.0.0.1:" + std::to_string(FServeur.Port)); }
  std::vector<std::string> Requetes() const { return FServeur.Requetes(); }

 private:
  std::string FNom;
  TServeurScripteHttp FServeur{[this](TServeurScripteHttp&, int ASocket, const std::string&) {
    TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.1 200 OK\r\nContent-Length: " +
                                             std::to_string(FNom.size()) + "\r\n\r\n" + FNom);
  }};
};

class DecouverteProxiesEssai : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirCheminEvaluateurPac(DepuisUtf8(KZ_EVALUATEUR_PAC));
    ViderCacheScriptsPac();
    EnregistrerTraitementAutoProxy();
    static int numero = 0;
    const std::filesystem::path dossier =
        RacineTests() / ("decouverte-" + std::to_string(++numero));
    std::filesystem::create_directories(dossier);
    FSessions = CreerReference<TSessionsClientsHttp>(DepuisUtf8(dossier.string() + "/"), u"UA/1",
                                                     std::vector<String>{},
                                                     SourceProxyParDefautSysteme());
  }
  void TearDown() override {
    FSessions.Vider();
    DefinirFabriqueTraitementAutoProxy(nullptr);
    DefinirDetecteurWpad(nullptr);
  }

  // Waits for a treatment handed to the watcher.
  template <class I>
  IPtr<I> Attendre(IPtr<I> ATraitement) {
    TThreadConfigClientsHttp& thread = FSessions->ThreadConfig();
    thread.AjouterTraitement(ATraitement);
    FAttente->Attendre(
        CreerReference<IConditionFinDAttente, TConditionFinDAttenteTraitementConfigClientsHttp>(
            thread, ATraitement),
        0);
    FSessions->VerifierChangementConfig(false);
    return ATraitement;
  }

  IPtr<ITraitementAutoProxy> Resoudre(StringView AUrlConfig, StringView AUrl) {
    return Attendre(CreerReference<ITraitementAutoProxy, TTraitementAutoProxy>(
        FAttente, FSessions->ThreadConfig(), FSessions->GetSession(), AUrlConfig, AUrl));
  }

  // The body of a GET of AUrl through the facade's session.
  std::string Obtenir(StringView AHote, uint16_t APort) {
    TClientHttp client(FSessions->GetSession(), AHote, APort);
    TRequeteHttp requete(client, FAttente, u"GET", u"/", false, false, u"HTTP/1.1");
    requete.Executer({}, u"", false, 0, nullptr);
    return std::string(requete.Reponse().begin(), requete.Reponse().end());
  }

  IPtr<TSessionsClientsHttp> FSessions;
  IPtr<IAttente> FAttente = CreerReference<IAttente, TAttenteEssai>();
};
