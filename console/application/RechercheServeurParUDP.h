#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Internet/DescriptionServeur.h"
#include "CommunProduits/Objets/Declarations/RechercheUDPClient.h"
#include "CommunProduits/Plateforme/Sockets.h"
#include "console/application/ServeursSignalesUDP.h"

// What the search shows of its servers: the list of the search form.
class IVueRechercheServeurParUDP {
 public:
  virtual ~IVueRechercheServeurParUDP() = default;
  // The key of the one row selected, when exactly one is.
  virtual bool ServeurSelectionne(TXiServeurSignaleUDP::TypeCle& ACle) = 0;
  virtual void AfficherNombreServeurs(size_t ANombre) = 0;
  // Empties the selection, then selects the row unless it is -1.
  virtual void Selectionner(int64_t ARang) = 0;
  // A failed send on a tick or a restart, shown while the timer pauses.
  virtual void SignalerEchec(StringView AMessage) = 0;
};

// The console's UDP discovery of servers: one IPv4 and one IPv6 socket, each bound to its
// wildcard address on a port of the system's choice, read as the loop's descriptor watch posts
// WM_USER + 1 to a hidden window; the request goes every 5 s to the IPv4 group (or, until an
// IPv4 answer follows a group send, in turn to the broadcast address) and to the IPv6 group; a
// server leaves 7 s after its last answer. A machine without IPv6 searches on IPv4 alone. Main
// thread.
class TRechercheServeurParUDP {
 public:
  static constexpr UINT kMessageLecture = WM_USER + 1;
  static constexpr uint32_t kIntervalleRequetes = 5000;
  static constexpr int64_t kDureeVie = 7000;
  static constexpr size_t kTailleLecture = 100000;

  TRechercheServeurParUDP(const TypeParametresRechercheUDPClient& AParametres, StringView ANomApplication,
                          int32_t ANbPartiesVersion, const TypeProduitsMorvane& AProduits,
                          const TypeGenresApplicationVesk& AGenres,
                          IVueRechercheServeurParUDP& AVue);
  // The window goes before the sockets, so that no notification reaches a closed socket.
  ~TRechercheServeurParUDP();
  TRechercheServeurParUDP(const TRechercheServeurParUDP&) = delete;
  TRechercheServeurParUDP& operator=(const TRechercheServeurParUDP&) = delete;

  // Opens the sockets, starts the timer and sends the first requests; raises the set-up's or the
  // send's message.
  void Demarrer();
  // With the new settings' port and groups: the list emptied, the requests sent again.
  void Redemarrer(const TypeParametresRechercheUDPClient& AParametres);

  // The request text's datagram: the discovery header, then the text in UTF-8.
  static std::vector<uint8_t> Requete(StringView ANomApplication);
  // The description an answer carries; false for a datagram the search drops.
  static bool LireReponse(std::span<const uint8_t> ADatagramme,
                          TEnvoiHostServeurAncien& ADescription);
  // An answer read from ASource: the server recorded, the list purged and shown again.
  void TraiterReponse(std::span<const uint8_t> ADatagramme, const TAdresseSocket& ASource);
  // The timer's work: the requests, then the purge.
  void TraiterTick();

  const TXiServeurSignaleUDP& Serveurs() const { return FServeurs; }
  // The local port of the family's socket (2 or 23); 0 when it is not open.
  uint16_t PortLocal(uint16_t AFamille) const;

  // The errors of reading, dropped; and the fall-back to IPv4 alone, once. Does nothing unless
  // set.
  std::function<void(StringView ATexte)> SurTrace;

 private:
  enum TypeDestinationIPv4 : uint8_t { diGroupe, diDiffusion };

  void OuvrirSocket(uint16_t AFamille, int& ADescripteur);
  void CalculerDestinations();
  void Envoyer(int ADescripteur, const TAdresseSocket& ADestination);
  void EnvoyerRequetes(TypeDestinationIPv4 ADestinationIPv4);
  void EnvoyerRequetesEnPause(TypeDestinationIPv4 ADestinationIPv4);
  void AbandonnerIPv6();
  void TraiterMessage(TMessage& AMessage);
  // One datagram read and handled; false when none was waiting.
  bool Lire(int ADescripteur);
  void PurgerEtAfficher(bool AAvecSelection, const TXiServeurSignaleUDP::TypeCle& ASelection);
  void Tracer(StringView ATexte) const;

  TypeParametresRechercheUDPClient FParametres;
  const std::vector<uint8_t> FRequete;
  const int32_t FNbPartiesVersion;
  const TypeProduitsMorvane FProduits;
  const TypeGenresApplicationVesk FGenres;
  IVueRechercheServeurParUDP& FVue;
  int FSocketIPv4 = -1;
  int FSocketIPv6 = -1;
  TAdresseSocket FGroupeIPv4;
  TAdresseSocket FDiffusionIPv4;
  TAdresseSocket FGroupeIPv6;
  TypeDestinationIPv4 FDerniereDestinationIPv4 = diGroupe;
  bool FSansReponseIPv4DepuisGroupe = true;
  HWND FFenetre = 0;
  TXiServeurSignaleUDP FServeurs;
  std::vector<uint8_t> FTampon;
};
