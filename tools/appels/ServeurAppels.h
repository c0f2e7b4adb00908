#pragma once

// The server side of the call programs: the test services published on a local-socket server and
// on a TCP listener of 127.0.0.1, served until SIGTERM or the end of the standard input. A program
// built on it may publish more services on each endpoint and read commands from its input.

#include <cstdint>
#include <functional>
#include <string>

#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"

// Runs the server's own wait, which keeps serving the endpoints and reading the input, until
// AFin holds; false when the server stopped meanwhile.
using TAttenteServeurAppels = std::function<bool(const std::function<bool()>& AFin)>;

struct TExtensionServeurAppels {
  // The roles of each endpoint's interlocutor, as its peers see it.
  int32_t Roles = 3;
  // The identification record each endpoint's peers read (application, version, country); none
  // by default.
  IPtr<IRefJsonObject> Identification;
  // Each endpoint's peers learn the server's own routes and never each other's, as a relay's
  // clients do: with thousands of direct clients, each one's image would otherwise learn them all.
  bool Isolation = false;
  // Publishes further services on the interlocutor of each endpoint, once it is made; a service
  // that holds its answer waits through AAttendre.
  std::function<void(TInterlocuteurServiceCommunication&, const TAttenteServeurAppels& AAttendre)>
      Publier;
  // Each whole line received on the standard input, without its end, but "liberer", which ends
  // the slow calls' waits under way.
  std::function<void(const std::string&)> Commande;
  // Before the endpoints close.
  std::function<void()> Fermer;
};

// Serves under the pipe name of AApplication until SIGTERM or the end of the standard input. Once
// both endpoints listen it writes one line, {"tube":"<pipe name>","chemin":"<socket path>",
// "port":<port>,"pid":<pid>}. Port 0: one the system picks.
int ServirAppels(const String& AApplication, uint16_t APort,
                 const TExtensionServeurAppels& AExtension);

// A server program's main: its arguments ([--port N]; AOption gets the others with the next one,
// or null, and answers how many it took, 0 for an unknown one), SIGTERM and SIGPIPE, then AServir,
// which starts the program's modules; its errors are reported under ANom.
int ExecuterServeurAppels(int argc, char** argv, const char* ANom,
                          const std::function<int(const std::string&, const char*)>& AOption,
                          const std::function<int(uint16_t)>& AServir);
