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
  TServeurScripteHttp FServeur{[this](TServeurScripteHttp&, int ASocket,
                                      const std::string& ARequete) {
    const size_t debut = ARequete.find(' ') + 1;
    const auto trouve = FFichiers.find(ARequete.substr(debut, ARequete.find(' ', debut) - debut));
    if (trouve == FFichiers.end()) {
      TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
      return;
    }
    TServeurScripteHttp::Ecrire(
        ASocket, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(trouve->second.size()) +
                     "\r\n\r\n" + trouve->second);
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

// A forward proxy whose behaviour the test chooses: plain requests (AOrdinaire) answered by itself
// ("/absent" 404, any other path 200; those for AHoteRefuse dropped), CONNECT relayed to one local
// port, and credentials asked under ASchema ("NTLM" offers only that). What it does not serve, it
// drops without an answer.
class TProxyScripteEssai {
 public:
  // APortConnect 0: CONNECT refused. AAuthAttendue: the Proxy-Authorization value expected, empty
  // for none asked.
  explicit TProxyScripteEssai(bool AOrdinaire, uint16_t APortConnect = 0,
                              std::string AAuthAttendue = {}, std::string AHoteRefuse = {},
                              std::string ASchema = "Basic")
      : FOrdinaire(AOrdinaire),
        FPortConnect(APortConnect),
        FAuthAttendue(std::move(AAuthAttendue)),
        FHoteRefuse(std::move(AHoteRefuse)),
        FSchema(std::move(ASchema)) {}
  String Adresse() const { return DepuisUtf8("127.0.0.1:" + std::to_string(FServeur.Port)); }
  std::vector<std::string> Requetes() const { return FServeur.Requetes(); }

 private:
  static void Relayer(TServeurScripteHttp& AServeur, int AClient, uint16_t APort) {
    const int origine = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    adresse.sin_port = htons(APort);
    if (connect(origine, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0 &&
        TServeurScripteHttp::Ecrire(AClient, "HTTP/1.1 200 Connection established\r\n\r\n")) {
      pollfd bouts[2] = {{AClient, POLLIN, 0}, {origine, POLLIN, 0}};
      char tampon[16384];
      while (!AServeur.Arrete()) {
        if (poll(bouts, 2, 50) <= 0) continue;
        const int source = (bouts[0].revents != 0) ? 0 : 1;
        const ssize_t n = recv(bouts[source].fd, tampon, sizeof tampon, 0);
        if (n <= 0 || !TServeurScripteHttp::Ecrire(
                          bouts[1 - source].fd, std::string_view(tampon, static_cast<size_t>(n))))
          break;
      }
    }
    close(origine);
  }

  void Servir(TServeurScripteHttp& AServeur, int ASocket, const std::string& ARequete) {
    if (!FAuthAttendue.empty() &&
        ARequete.find("Proxy-Authorization: " + FAuthAttendue + "\r\n") == std::string::npos) {
      TServeurScripteHttp::Ecrire(ASocket,
                                  "HTTP/1.1 407 Proxy Authentication Required\r\n"
                                  "Proxy-Authenticate: " +
                                      FSchema + (FSchema == "Basic" ? " realm=\"essai\"" : "") +
                                      "\r\nContent-Length: 0\r\n\r\n");
      return;
    }
    if (ARequete.rfind("CONNECT ", 0) == 0) {
      if (FPortConnect != 0) Relayer(AServeur, ASocket, FPortConnect);
      return;
    }
    const std::string ligne = ARequete.substr(0, ARequete.find("\r\n"));
    if (!FOrdinaire ||
        (!FHoteRefuse.empty() && ligne.find("//" + FHoteRefuse) != std::string::npos))
      return;
    const bool absent = ligne.find("/absent ") != std::string::npos;
    TServeurScripteHttp::Ecrire(ASocket, absent
                                             ? "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"
                                             : "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  }

  const bool FOrdinaire;
  const uint16_t FPortConnect;
  const std::string FAuthAttendue;
  const std::string FHoteRefuse;
  const std::string FSchema;
  TServeurScripteHttp FServeur{
      [this](TServeurScripteHttp& AServeur, int ASocket, const std::string& ARequete) {
        Servir(AServeur, ASocket, ARequete);
      }};
};

// The system's default proxy as the test sets it.
class TSourceProxyEssai final : public TImplemente<TObjetInterfacable, ISourceProxyParDefaut> {
 public:
  KZ_CLASSE(TSourceProxyEssai, TObjetInterfacable)
  TSourceProxyEssai() : TImplemente(true) {}
  TypeInfoProxyHttp Lire() override {
    std::lock_guard verrou(FVerrou);
    return Info;
  }
  void Ecrire(const TypeInfoProxyHttp& AInfo) override {
    std::lock_guard verrou(FVerrou);
    Info = AInfo;
  }
  void Definir(const TypeInfoProxyHttp& AInfo) { Ecrire(AInfo); }

 private:
  std::mutex FVerrou;
  TypeInfoProxyHttp Info{GenresConfigProxyHttp::Aucun, {}, {}};
};

// The credentials dialog answers from a list: one password per call ("visiteur" as login), empty
// for a refusal.
class TSessionsDialogueEssai final : public TSessionsClientsHttp {
 public:
  using TSessionsClientsHttp::TSessionsClientsHttp;
  std::vector<std::string> Reponses;
  std::vector<String> ProxiesDemandes;

  bool DemanderInfoAuthProxy(StringView AProxy, TypeInfoAuthHttp& AInfoAuth) override {
    const std::string reponse =
        ProxiesDemandes.size() < Reponses.size() ? Reponses[ProxiesDemandes.size()] : std::string();
    ProxiesDemandes.emplace_back(AProxy);
    if (reponse.empty()) return false;
    AInfoAuth.Identifiant = TypeLoginOffusque::Create(u"visiteur");
    AInfoAuth.MotDePasse = TypeMotDePasseOffusque::Create(DepuisUtf8(reponse));
    return true;
  }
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
    FSessions = CreerReference<TSessionsDialogueEssai>(DepuisUtf8(dossier.string() + "/"), u"UA/1",
                                                       std::vector<String>{}, FSource);
  }
  void TearDown() override {
    FSessions.Vider();
    DefinirFabriqueTraitementAutoProxy(nullptr);
    DefinirDetecteurWpad(nullptr);
  }

  // Waits for a treatment handed to the watcher.
  template <class I>
  IPtr<I> Attendre(IPtr<I> ATraitement) {
    ExecuterTraitement(FSessions->ThreadConfig(), ATraitement, *FAttente);
    FSessions->VerifierChangementConfig(false);
    return ATraitement;
  }

  IPtr<ITraitementAutoProxy> Resoudre(StringView AUrlConfig, StringView AUrl) {
    return Attendre(CreerReference<ITraitementAutoProxy, TTraitementAutoProxy>(
        FAttente, FSessions->ThreadConfig(), FSessions->GetSession().InfoCreation(), AUrlConfig,
        AUrl));
  }

  // The body of a GET of AUrl through the facade's session.
  std::string Obtenir(StringView AHote, uint16_t APort) {
    TClientHttp client(FSessions->GetSession(), AHote, APort);
    TRequeteHttp requete(client, FAttente, u"GET", u"/", false, false, u"HTTP/1.1");
    requete.Executer({}, u"", false, 0, nullptr);
    return std::string(requete.Reponse().begin(), requete.Reponse().end());
  }

  const IPtr<TSourceProxyEssai> FSource = CreerReference<TSourceProxyEssai>();
  IPtr<TSessionsDialogueEssai> FSessions;
  IPtr<IAttente> FAttente = CreerReference<IAttente, TAttenteEssai>();
};
