/*
 * Answers HTTP requests from per-path queues and lets a test read back what came in. The server's
 * handler and the test's calls share the queues, the request list, the counter and the hold flag
 * under one mutex. A request is counted on arrival but listed after the hold ends, so after
 * Retenir a test waits with AttendreRequetes, then calls Liberer before it reads Requetes.
 */
#pragma once

// A scripted OAuth peer on a loopback port (authorization server or browser gateway): each
// request takes the next answer queued for its path (a 500 when none is left), and every request
// is kept, split into its line, headers and body. While held, answers wait for Liberer.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "tests/Support/ServeurScripteHttp.h"

struct TypeRequeteRecue {
  std::string Chemin;  // with its query
  std::string Entetes;
  std::string Corps;
};

class TPairOAuthEssai {
 public:
  TPairOAuthEssai()
      : FServeur([this](TServeurScripteHttp&, int ASocket, const std::string& ARequete) {
          const size_t finEntetes = ARequete.find("\r\n\r\n");
          // "GET /a HTTP/1.1" gives debutChemin 4 and the path "/a". The split relies on the blank
          // line being in ARequete.
          const size_t debutChemin = ARequete.find(' ') + 1;
          TypeRequeteRecue requete{
              ARequete.substr(debutChemin, ARequete.find(' ', debutChemin) - debutChemin),
              ARequete.substr(0, finEntetes), ARequete.substr(finEntetes + 4)};
          std::string reponse = "HTTP/1.1 500 Vide\r\nContent-Length: 0\r\n\r\n";
          {
            std::unique_lock verrou(FVerrou);
            ++FRecues;
            FCondition.notify_all();
            // The wait gives up the mutex, so Ajouter still works during a hold, and its answer is
            // found because the queue is read afterwards.
            FCondition.wait(verrou, [this] { return !FRetenues; });
            auto& file = FReponses[requete.Chemin];
            if (!file.empty()) {
              reponse = file.front();
              file.pop_front();
            }
            FRequetes.push_back(std::move(requete));
          }
          // Sent outside the lock and after the request is listed: a client that has its answer
          // finds its request in Requetes.
          TServeurScripteHttp::Ecrire(ASocket, reponse);
        }) {}

  // Frees a handler still held, which would otherwise go on waiting while the server is destroyed.
  ~TPairOAuthEssai() { Liberer(); }

  void Retenir() {
    std::lock_guard verrou(FVerrou);
    FRetenues = true;
  }
  void Liberer() {
    {
      std::lock_guard verrou(FVerrou);
      FRetenues = false;
    }
    FCondition.notify_all();
  }
  // Waits until ANombre requests came in, at most 10 s; false otherwise.
  bool AttendreRequetes(size_t ANombre) {
    std::unique_lock verrou(FVerrou);
    return FCondition.wait_for(verrou, std::chrono::seconds(10),
                               [&] { return FRecues >= ANombre; });
  }

  void Ajouter(const std::string& AChemin, int AStatut, const std::string& AType,
               const std::string& ACorps, const std::string& ATexteStatut = "Statut") {
    std::lock_guard verrou(FVerrou);
    FReponses[AChemin].push_back(
        "HTTP/1.1 " + std::to_string(AStatut) + " " + ATexteStatut + "\r\nContent-Type: " + AType +
        "\r\nContent-Length: " + std::to_string(ACorps.size()) + "\r\n\r\n" + ACorps);
  }
  void AjouterJson(const std::string& AChemin, int AStatut, const std::string& ACorps) {
    Ajouter(AChemin, AStatut, "application/json; charset=utf-8", ACorps);
  }
  std::vector<TypeRequeteRecue> Requetes() const {
    std::lock_guard verrou(FVerrou);
    return FRequetes;
  }
  std::vector<std::string> Chemins() const {
    std::vector<std::string> chemins;
    for (const auto& requete : Requetes()) chemins.push_back(requete.Chemin);
    return chemins;
  }
  String Url(const std::string& AChemin) const {
    return DepuisUtf8("http://127.0.0.1:" + std::to_string(FServeur.Port) + AChemin);
  }

 private:
  mutable std::mutex FVerrou;
  std::condition_variable FCondition;
  bool FRetenues = false;
  // Counts since construction, so AttendreRequetes takes a running total.
  size_t FRecues = 0;
  std::map<std::string, std::deque<std::string>> FReponses;
  std::vector<TypeRequeteRecue> FRequetes;
  // Declared last, so built after the members its handler uses and destroyed before them.
  TServeurScripteHttp FServeur;
};
