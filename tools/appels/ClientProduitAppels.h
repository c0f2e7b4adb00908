#pragma once

// client-appels as a product client: it declares itself a client of the product, connects to a TCP
// address (the main server's, or a relay's in front of it: the calls are the same), finds the main
// server among its routes and calls it, and writes each disconnection and update notice it hears as
// one JSON line. Thread: the application's.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CommunProduits/Base/String.h"

enum class TypeForgeProduit : uint8_t { Aucune, Cle, Fermeture, Rappel };

struct TOptionsClientProduit {
  // "<IPv4 address>:<port>".
  String Adresse;
  // Logs in through the main server's login service, whose answer keys the channel; without a
  // login, the echo service's own key exchange does.
  String Login;
  String MotDePasse;
  // Once the channel is keyed, a channel key or close for the relay's channel to the main server, which a client has
  // no say over; or call backs of the relay's login gateway, which only the main server may make.
  TypeForgeProduit Forge = TypeForgeProduit::Aucune;
  // One checked echo of each size.
  std::vector<size_t> Echos;
  // Echoes of Taille bytes timed one by one; at Debit calls a second when it is not zero (the
  // latency counts from when each call was due), else each call as soon as the last one ended.
  int Charge = 0;
  size_t Taille = 512;
  double Debit = 0;
  // The load's and the checked echoes' frames deflated (EchoCompresse).
  bool Compression = false;
  // When not zero, the load starts at that time of the system's monotonic clock, in seconds, so
  // that clients of several processes load together.
  double Depart = 0;
  // Then {"attente":true}, and the connection kept until the standard input ends or the peer
  // closes it ({"ferme":true}).
  bool Attendre = false;
};

// The program's exit code: 0 when every checked echo and the login succeeded.
int ExecuterClientProduit(const TOptionsClientProduit& AOptions);
