#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

#include "CommunProduits/Plateforme/EntreesSorties.h"
#include "CommunProduits/Plateforme/PortTerminaison.h"
#include "CommunProduits/Plateforme/Sockets.h"
#include "CommunProduits/Plateforme/TableHandles.h"

// Inside the platform layer only: the completion port on epoll. Each attached descriptor is
// registered edge-triggered under its handle number (so an event for a closed handle finds
// nothing), for writability only while a write waits; an eventfd wakes the waiting thread for
// packets queued from elsewhere. Readiness is
// turned into completions on the waiting thread, which performs the I/O. Every member is
// guarded by FVerrou, so any thread may start, cancel or close I/O while the port is waited on.
class TCoeurPortTerminaison : public std::enable_shared_from_this<TCoeurPortTerminaison> {
 public:
  static uint32_t Creer(std::shared_ptr<TCoeurPortTerminaison>& ACoeur);
  ~TCoeurPortTerminaison();

  uint32_t Attacher(const std::shared_ptr<TObjetHandle>& AObjet);
  // Without AOverlapped, reads what is there now and never queues (LireFichierImmediat).
  uint32_t Lire(const TObjetHandle& AObjet, void* ATampon, uint32_t ATaille,
                TOverlapped* AOverlapped, uint32_t& ANbOctets);
  // Without AOverlapped, sends what the socket takes now unless a write of the handle is queued,
  // tells what went in ANbOctets and never queues (EcrireFichierImmediat).
  uint32_t Ecrire(const TObjetHandle& AObjet, std::span<const TTamponEcriture> ATampons,
                  TOverlapped* AOverlapped, uint32_t& ANbOctets);
  // The connection accepted on AEcoute goes to the handle AInstance, attached to this port too.
  uint32_t Accepter(const TObjetHandle& AEcoute, THandle AInstance, TOverlapped* AOverlapped);
  uint32_t Connecter(const TObjetHandle& AObjet, const sockaddr* AAdresse, socklen_t ALongueur,
                     TOverlapped* AOverlapped);
  // Datagrams: the sender lands in ASource when the datagram is taken; a cut one ends with 10040.
  uint32_t RecevoirDe(const TObjetHandle& AObjet, void* ATampon, uint32_t ATaille,
                      TAdresseSocket& ASource, TOverlapped* AOverlapped, uint32_t& ANbOctets);
  uint32_t EnvoyerA(const TObjetHandle& AObjet, const void* ADonnees, uint32_t ATaille,
                    const TAdresseSocket& ADestination, TOverlapped* AOverlapped,
                    uint32_t& ANbOctets);
  void Fermer(THandle AHandle);
  void Annuler(THandle AHandle);
  void Poster(const TPaquetTerminaison& APaquet);
  void Attendre(uint32_t AAttenteMs, TPaquetTerminaison& APaquet);
  // The port's own closing: pending I/O and completions not yet taken are dropped.
  void Clore();

 private:
  enum class TypeOperation { Lecture, Ecriture, Acceptation, Connexion, ReceptionDe, EnvoiA };

  struct TOperation {
    TOperation(TOverlapped* AOverlapped, TypeOperation AGenre)
        : Overlapped(AOverlapped), Genre(AGenre) {}

    TOverlapped* Overlapped;
    TypeOperation Genre;
    uint8_t* Tampon = nullptr;  // read
    uint32_t Taille = 0;
    std::vector<iovec> Morceaux;  // write: what is left to send
    size_t Premier = 0;
    uint32_t Total = 0;
    THandle Instance = INVALID_HANDLE_VALUE;        // accept
    TAdresseSocket* Source = nullptr;               // datagram received
    std::unique_ptr<sockaddr_storage> Destination;  // datagram sent
    socklen_t LongueurDestination = 0;
  };

  struct TEtatHandle {
    std::shared_ptr<TObjetHandle> Objet;
    std::deque<TOperation> Entrees;  // reads and accepts
    std::deque<TOperation> Sorties;  // writes and the connection
    bool DansEpoll = false;
    bool SortiesSurveillees = false;  // EPOLLOUT in its mask
    // False from an EAGAIN to the next edge of that direction: a call would only fail.
    bool Lisible = true;
    // Lisible only because no input event came since the descriptor entered the set: that first
    // event will tell what is there.
    bool LisibleSuppose = false;
    bool Inscriptible = true;
    THandle Ecoute = INVALID_HANDLE_VALUE;  // an instance: the listener of its pending accept
    std::vector<uint8_t> Message;           // a message handed out in pieces
    size_t PositionMessage = 0;
  };

  struct TResultat {
    bool Attente;
    uint32_t Code;
    uint32_t NbOctets;
  };

  TCoeurPortTerminaison(int AEpoll, int AEvenement);

  TResultat EssayerLecture(TEtatHandle& AEtat, TOperation& AOperation);
  TResultat EssayerLectureMessage(TEtatHandle& AEtat, TOperation& AOperation);
  // Sends the pieces from APremier on, moving APremier and the partial piece past what went.
  static TResultat Envoyer(const TObjetHandle& AObjet, iovec* AMorceaux, size_t ANombre,
                           size_t& APremier, uint32_t ATotal);
  TResultat EssayerEcriture(TEtatHandle& AEtat, TOperation& AOperation);
  TResultat EssayerAcceptation(TEtatHandle& AEcoute, TOperation& AOperation);
  TResultat EssayerConnexion(TEtatHandle& AEtat);
  static TResultat EssayerReceptionDe(const TObjetHandle& AObjet, TOperation& AOperation);
  static TResultat EssayerEnvoiA(const TObjetHandle& AObjet, const TOperation& AOperation);
  TResultat Essayer(TEtatHandle& AEtat, TOperation& AOperation);

  static bool& Pret(TEtatHandle& AEtat, const std::deque<TOperation>& AFile);
  uint32_t Demarrer(TEtatHandle& AEtat, std::deque<TOperation>& AFile, TOperation&& AOperation,
                    uint32_t& ANbOctets);
  void Servir(TEtatHandle& AEtat, std::deque<TOperation>& AFile);
  void TraiterEvenement(THandle AHandle, uint32_t AEvenements);
  // Registers the descriptor, watching writability too when ASorties (kept until OublierSorties).
  uint32_t SurveillerEpoll(TEtatHandle& AEtat, bool ASorties = false);
  // Stops watching writability once no write or connection waits.
  void OublierSorties(TEtatHandle& AEtat);
  void RetirerEpoll(TEtatHandle& AEtat);
  void AnnulerOperations(THandle AHandle, TEtatHandle& AEtat);
  void Terminer(TOverlapped* AOverlapped, uint32_t ACode, uint32_t ANbOctets);
  TEtatHandle* Etat(THandle AHandle);

  // The lock of the calls that queue completions from other threads: the waiting thread is woken
  // once it is released, so that it does not wake only to wait for it.
  class TVerrouAvecReveil;

  std::mutex FVerrou;
  const int FEpoll;
  const int FEvenement;
  bool FFerme = false;
  bool FEnAttente = false;  // the waiting thread sleeps in epoll_wait: posts must wake it
  bool FReveilDu = false;   // a completion was queued for it: wake it when the lock is released
  std::deque<TPaquetTerminaison> FTerminaisons;
  std::unordered_map<THandle, TEtatHandle> FEtats;
};
