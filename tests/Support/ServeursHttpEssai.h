#pragma once

// The real servers of the HTTP tests, from Debian: nginx (origin, plain and TLS) and tinyproxy
// (proxy with Basic authentication), each started in the foreground on free loopback ports with
// a configuration of its own under AFolder, and stopped at destruction.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Plateforme/Processus.h"
#include "tests/Support/FichiersEssai.h"
#include "tests/Support/PkiHttpEssai.h"
#include "tests/Support/PortsLibres.h"

inline bool PortOuvertEssai(uint16_t APort) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  adresse.sin_port = htons(APort);
  const bool ouvert = connect(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0;
  close(s);
  return ouvert;
}

// A server process, stopped by SIGTERM (SIGKILL after 5 s) and reaped at destruction.
class TProcessusServeurEssai {
 public:
  TProcessusServeurEssai(const std::string& AProgramme, const std::vector<std::string>& AArguments,
                         const std::vector<uint16_t>& APorts) {
    std::vector<String> arguments;
    for (const std::string& a : AArguments) arguments.push_back(DepuisUtf8(a));
    FPidfd = DemarrerProcessus(DepuisUtf8(AProgramme), arguments, u"", false);
    if (FPidfd < 0) return;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (uint16_t port : APorts)
      while (!PortOuvertEssai(port) && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    FPret = std::all_of(APorts.begin(), APorts.end(), PortOuvertEssai);
  }
  ~TProcessusServeurEssai() {
    if (FPidfd < 0) return;
    DemanderArretProcessus(FPidfd);
    if (!AttendreFinProcessus(FPidfd, 5000)) TuerProcessus(FPidfd);
    TFinProcessus fin;
    RecolterProcessus(FPidfd, true, fin);
    close(FPidfd);
  }
  TProcessusServeurEssai(const TProcessusServeurEssai&) = delete;
  TProcessusServeurEssai& operator=(const TProcessusServeurEssai&) = delete;

  bool Pret() const { return FPidfd >= 0 && FPret; }

 private:
  int FPidfd = -1;
  bool FPret = false;
};

// The body of /gros: ATaille bytes of a pattern that a lost or repeated chunk breaks.
inline std::string CorpsGrosEssai(size_t ATaille) {
  std::string corps(ATaille, '\0');
  for (size_t i = 0; i < ATaille; ++i) corps[i] = static_cast<char>('A' + (i * 7 + i / 8191) % 26);
  return corps;
}

inline constexpr size_t kTailleGrosEssai = 5 * 1024 * 1024;

// nginx on four ports: plain HTTP, TLS for "localhost" signed by the test CA, TLS whose
// certificate names another host, and TLS signed by a CA nobody trusts. ACaConfiance: the file
// that receives the test CA (the client's trust bundle). ALocations: more of nginx's "location"
// blocks for every server; files go under ADossier / "www".
class TServeurNginxEssai {
 public:
  TServeurNginxEssai(const std::filesystem::path& ADossier, const std::filesystem::path& ACaConfiance,
                     size_t ATailleGros = kTailleGrosEssai, const std::string& ALocations = "") {
    namespace fs = std::filesystem;
    fs::create_directories(ADossier / "www");
    const TIdentiteEssai ca = NouvelleIdentiteEssai("CA essai", "", nullptr);
    const TIdentiteEssai serveur = NouvelleIdentiteEssai("localhost", "localhost", &ca);
    const TIdentiteEssai autre = NouvelleIdentiteEssai("autre.exemple", "autre.exemple", &ca);
    const TIdentiteEssai inconnue = NouvelleIdentiteEssai("CA inconnue", "", nullptr);
    const TIdentiteEssai nonFiable = NouvelleIdentiteEssai("localhost", "localhost", &inconnue);
    fs::create_directories(ACaConfiance.parent_path());
    EcrireCertificatPem(ca, ACaConfiance);
    const std::pair<const char*, const TIdentiteEssai*> identites[] = {
        {"serveur", &serveur}, {"autre", &autre}, {"nonfiable", &nonFiable}};
    for (const auto& [nom, identite] : identites) {
      EcrireCertificatPem(*identite, ADossier / (std::string(nom) + ".crt"));
      EcrireClePem(*identite, ADossier / (std::string(nom) + ".key"));
    }
    EcrireFichierEssai(ADossier / "www" / "gros", CorpsGrosEssai(ATailleGros));
    EcrireFichierEssai(ADossier / "www" / "kio", std::string(1024, 'k'));
    const std::vector<uint16_t> ports = PortsLibresEssai(4);
    Http = ports[0];
    Https = ports[1];
    HttpsMalNomme = ports[2];
    HttpsNonFiable = ports[3];
    const std::string d = ADossier.string();
    const std::string locations =
        "root " + d + "/www;\n"
        "location = /petit { return 200 \"bonjour\"; }\n"
        "location = /entete-long { add_header X-Long \"" + std::string(600, 'L') +
        "\"; return 200 \"long\"; }\n"
        "location = /redirection { return 302 /petit; }\n"
        "location = /vers-http { return 302 http://localhost:" + std::to_string(Http) +
        "/petit; }\n" + ALocations;
    const auto serveurTls = [&](uint16_t APort, const char* ANom) {
      return "server { listen 127.0.0.1:" + std::to_string(APort) + " ssl;\n ssl_certificate " +
             d + "/" + ANom + ".crt; ssl_certificate_key " + d + "/" + ANom + ".key;\n" +
             locations + "}\n";
    };
    EcrireFichierEssai(
        ADossier / "nginx.conf",
        "daemon off; master_process off; worker_processes 1; pid " + d + "/nginx.pid;\n"
        "error_log " + d + "/error.log;\nevents { worker_connections 64; }\n"
        "http { access_log off; client_body_temp_path " + d + "/b; proxy_temp_path " + d +
            "/p; fastcgi_temp_path " + d + "/f; uwsgi_temp_path " + d + "/u; scgi_temp_path " +
            d + "/s;\n"
        "server { listen 127.0.0.1:" + std::to_string(Http) + ";\n" + locations + "}\n" +
            serveurTls(Https, "serveur") + serveurTls(HttpsMalNomme, "autre") +
            serveurTls(HttpsNonFiable, "nonfiable") + "}\n");
    FProcessus = std::make_unique<TProcessusServeurEssai>(
        "/usr/sbin/nginx",
        std::vector<std::string>{"nginx", "-c", d + "/nginx.conf", "-p", d, "-e", d + "/error.log"},
        std::vector<uint16_t>{Http, Https, HttpsMalNomme, HttpsNonFiable});
  }

  bool Pret() const { return FProcessus->Pret(); }

  uint16_t Http = 0;
  uint16_t Https = 0;
  uint16_t HttpsMalNomme = 0;
  uint16_t HttpsNonFiable = 0;

 private:
  std::unique_ptr<TProcessusServeurEssai> FProcessus;
};

// tinyproxy asking Basic authentication (AUtilisateur, AMotDePasse) of every client.
class TProxyEssai {
 public:
  TProxyEssai(const std::filesystem::path& ADossier, const std::string& AUtilisateur,
              const std::string& AMotDePasse) {
    Port = PortLibreEssai();
    const std::string d = ADossier.string();
    EcrireFichierEssai(ADossier / "tinyproxy.conf",
                       "Port " + std::to_string(Port) +
                           "\nListen 127.0.0.1\nTimeout 60\nMaxClients 20\nAllow 127.0.0.1\n"
                           "BasicAuth " + AUtilisateur + " " + AMotDePasse + "\nLogFile \"" + d +
                           "/tinyproxy.log\"\nLogLevel Connect\n");
    FProcessus = std::make_unique<TProcessusServeurEssai>(
        "/usr/bin/tinyproxy", std::vector<std::string>{"tinyproxy", "-d", "-c", d + "/tinyproxy.conf"},
        std::vector<uint16_t>{Port});
  }

  bool Pret() const { return FProcessus->Pret(); }

  uint16_t Port = 0;

 private:
  std::unique_ptr<TProcessusServeurEssai> FProcessus;
};
