#pragma once

// A scripted HTTP server on a loopback port, for what real servers will not do on demand: each
// accepted connection gets its request read (headers and Content-Length body) and handed to the
// script, which writes the answer on the socket, in pieces and with pauses as it likes.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class TServeurScripteHttp {
 public:
  using TScript = std::function<void(TServeurScripteHttp& AServeur, int ASocket,
                                     const std::string& ARequete)>;

  explicit TServeurScripteHttp(TScript AScript) : FScript(std::move(AScript)) {
    FEcoute = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t taille = sizeof adresse;
    bind(FEcoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
    listen(FEcoute, 8);
    getsockname(FEcoute, reinterpret_cast<sockaddr*>(&adresse), &taille);
    Port = ntohs(adresse.sin_port);
    FFil = std::thread([this] { Servir(); });
  }
  ~TServeurScripteHttp() {
    FArret = true;
    shutdown(FEcoute, SHUT_RDWR);
    FFil.join();
    close(FEcoute);
  }

  // Sends all of ATexte; false once the peer is gone.
  static bool Ecrire(int ASocket, std::string_view ATexte) {
    while (!ATexte.empty()) {
      const ssize_t n = send(ASocket, ATexte.data(), ATexte.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      ATexte.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }
  // Waits until the peer closes or the server stops, at most AMs ms.
  void AttendreFermeture(int ASocket, int AMs) {
    for (int attente = 0; attente < AMs && !FArret; attente += 10) {
      pollfd p{ASocket, POLLIN, 0};
      if (poll(&p, 1, 10) > 0) {
        char octet;
        if (recv(ASocket, &octet, 1, MSG_DONTWAIT) <= 0) return;
      }
    }
  }
  bool Arrete() const { return FArret; }

  std::vector<std::string> Requetes() const {
    std::lock_guard verrou(FVerrou);
    return FRequetes;
  }

  uint16_t Port = 0;

 private:
  void Servir() {
    while (!FArret) {
      const int client = accept4(FEcoute, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      std::string requete;
      if (LireRequete(client, requete)) {
        {
          std::lock_guard verrou(FVerrou);
          FRequetes.push_back(requete);
        }
        FScript(*this, client, requete);
      }
      close(client);
    }
  }

  static bool LireRequete(int ASocket, std::string& ARequete) {
    char tampon[65536];
    size_t finEntetes = std::string::npos;
    size_t attendu = 0;
    while (finEntetes == std::string::npos || ARequete.size() < attendu) {
      const ssize_t n = recv(ASocket, tampon, sizeof tampon, 0);
      if (n <= 0) return false;
      ARequete.append(tampon, static_cast<size_t>(n));
      if (finEntetes == std::string::npos &&
          (finEntetes = ARequete.find("\r\n\r\n")) != std::string::npos) {
        attendu = finEntetes + 4;
        const size_t longueur = ARequete.find("Content-Length: ");
        if (longueur != std::string::npos && longueur < finEntetes)
          attendu += std::stoull(ARequete.substr(longueur + 16));
      }
    }
    return true;
  }

  TScript FScript;
  int FEcoute = -1;
  std::atomic<bool> FArret{false};
  mutable std::mutex FVerrou;
  std::vector<std::string> FRequetes;
  std::thread FFil;
};
