#pragma once

// What the token-refresh and parameter-store tests share: settings kept in memory, a token
// endpoint on a loopback port whose answers the test queues (and may hold back), and a wait that
// runs the idle services as the console's does.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Internet/InterfacesStockageParametresInternet.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "CommunProduits/Internet/ThreadConfigClientsHttp.h"
#include "tests/CommunProduits/Internet/ParametresSmtpEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/ServeurScripteHttp.h"

class TStrategieConfigMemoire final : public TImplemente<TObjetInterfacable, IStrategieConfigSmtp> {
 public:
  TStrategieConfigMemoire() : TImplemente(true) {}
  TypeConfigSmtp LireConfigSmtp() override { return Config; }
  void EcrireConfigSmtp(const TypeConfigSmtp& AConfig) override {
    Config = AConfig;
    ++Ecritures;
  }
  TypeConfigSmtp Config;
  int Ecritures = 0;
};

class TStrategieComptesMemoire final
    : public TImplemente<TObjetInterfacable, IStrategieComptesExpediteur> {
 public:
  TStrategieComptesMemoire() : TImplemente(true) {}
  TypeComptesExpediteur LireComptesExpediteur() override { return Comptes; }
  void EcrireComptesExpediteur(const TypeComptesExpediteur& AComptes) override {
    Comptes = AComptes;
  }
  TypeComptesExpediteur Comptes;
};

// Runs the idle services between checks; AArretDemande once Arret is set. SurTour runs at each
// round (a test releases its held answers there).
class TAttenteServicesEssai final : public TImplemente<TObjetInterfacable, IAttente> {
 public:
  TAttenteServicesEssai() : TImplemente(true) {}
  void Reveiller(TObject*) override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  void Attendre(const IPtr<IConditionFinDAttente>& ACondition, int64_t) override {
    ++Attentes;
    while (!ACondition->EstAtteinte(Arret, true)) {
      if (SurTour) SurTour();
      TServicesApplication::Invoquer(dsiIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool GetAttenteEnCours() override { return false; }
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}

  bool Arret = false;
  int Attentes = 0;
  std::function<void()> SurTour;
};

// A token endpoint: each request takes the next queued answer (a 500 when none is left); an
// answer queued as held waits until Liberer.
class TPointTermJetonEssai {
 public:
  TPointTermJetonEssai()
      : FServeur([this](TServeurScripteHttp&, int ASocket, const std::string&) {
          std::string reponse = "HTTP/1.1 500 Vide\r\nContent-Length: 0\r\n\r\n";
          std::unique_lock verrou(FVerrou);
          if (!FReponses.empty()) {
            const bool retenue = FReponses.front().second;
            reponse = FReponses.front().first;
            FReponses.pop_front();
            FCondition.wait(verrou, [&] { return !retenue || FLiberee; });
          }
          verrou.unlock();
          TServeurScripteHttp::Ecrire(ASocket, reponse);
        }) {}
  ~TPointTermJetonEssai() { Liberer(); }

  void Ajouter(int AStatut, const std::string& AType, const std::string& ACorps,
               bool ARetenue = false) {
    std::lock_guard verrou(FVerrou);
    FReponses.push_back(
        {"HTTP/1.1 " + std::to_string(AStatut) + " Statut\r\nContent-Type: " + AType +
             "\r\nContent-Length: " + std::to_string(ACorps.size()) + "\r\n\r\n" + ACorps,
         ARetenue});
  }
  // A 200 with a JSON body.
  void AjouterJson(const std::string& ACorps, bool ARetenue = false) {
    Ajouter(200, "application/json; charset=utf-8", ACorps, ARetenue);
  }
  void Liberer() {
    {
      std::lock_guard verrou(FVerrou);
      FLiberee = true;
    }
    FCondition.notify_all();
  }
  std::vector<std::string> Requetes() const { return FServeur.Requetes(); }
  String Url() const {
    return DepuisUtf8("http://127.0.0.1:" + std::to_string(FServeur.Port) + "/jeton");
  }

 private:
  std::mutex FVerrou;
  std::condition_variable FCondition;
  std::deque<std::pair<std::string, bool>> FReponses;
  bool FLiberee = false;
  TServeurScripteHttp FServeur;
};

inline IPtr<ISessionsClientsHttp> SessionsHttpEssai(const std::string& ANom) {
  const std::filesystem::path dossier = RacineTests() / ANom;
  std::filesystem::create_directories(dossier);
  const std::vector<String> urls;
  return CreerReference<ISessionsClientsHttp, TSessionsClientsHttp>(
      DepuisUtf8(dossier.string() + "/"), u"UA/1", urls, SourceProxyParDefautSysteme());
}

// Complete OAuth settings whose token expires at AExpiration, refreshed at AUrl.
inline TypeConfigSmtp ConfigOAuthVersEssai(const String& AUrl, int64_t AExpiration) {
  TypeConfigSmtp config = ConfigSmtpOAuthEssai(AExpiration);
  config.ConfigOAuth.PointTermJeton = AUrl;
  return config;
}

// Runs the idle services until the refresh service is idle; false after 20 s.
inline bool AttendreServiceInactif(IServiceVesk& AService) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (AService.GetActif()) {
    if (std::chrono::steady_clock::now() > limite) return false;
    TServicesApplication::Invoquer(dsiIdle);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
