#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "CommunProduits/Base/String.h"

// Short notices between the processes of the machine: one 8-byte record per connection over a
// Unix-domain stream socket. Each listening process binds one socket file per subject,
// "<folder>/<pid>.sock"; a sender connects to every socket file of the folder, writes the record
// and closes, waiting for no one.

inline constexpr size_t kTailleEnregistrementLocal = 8;
using TypeEnregistrementLocal = std::array<uint8_t, kTailleEnregistrementLocal>;

// Listens on one socket per folder while it lives; its thread hands each record received to the
// reception function with the index of the folder. Peers running as another user than this
// process's, root apart, are refused. Destruction stops the thread and removes the socket files.
class TEcouteEnregistrementsLocaux {
 public:
  using TypeReception = std::function<void(size_t AIndex, const TypeEnregistrementLocal&)>;

  // Creates the missing folders (0700), binds "<pid>.sock" (0600) in each and starts the thread.
  // Null on failure, with the Windows code and the name of the failed call.
  static std::unique_ptr<TEcouteEnregistrementsLocaux> Demarrer(
      const std::vector<String>& ADossiers, TypeReception AReception, uint32_t& AErreur,
      String& AAppelEchoue);
  ~TEcouteEnregistrementsLocaux();
  TEcouteEnregistrementsLocaux(const TEcouteEnregistrementsLocaux&) = delete;
  TEcouteEnregistrementsLocaux& operator=(const TEcouteEnregistrementsLocaux&) = delete;

 private:
  struct TEcoute {
    int Fd;
    std::string Chemin;
  };

  TEcouteEnregistrementsLocaux(TypeReception AReception, int AReveil);
  void Boucle();
  void Recevoir(size_t AIndex);

  TypeReception FReception;
  std::vector<TEcoute> FEcoutes;
  int FReveil;  // eventfd: written once to stop the thread
  std::thread FThread;
};

// Sends the record to every "*.sock" of the folder but ANomExclu. A socket file whose process is
// gone (the connection is refused) is removed. Nothing is reported: a notice may be missed, as a
// broadcast may.
void DiffuserEnregistrementLocal(StringView ADossier, StringView ANomExclu,
                                 const TypeEnregistrementLocal& AEnregistrement);

// Sends the record to one socket; 0 when it was written, else the Windows code.
uint32_t EnvoyerEnregistrementLocal(StringView AChemin,
                                    const TypeEnregistrementLocal& AEnregistrement);

// "<pid>.sock" of this process.
String NomSocketProcessus();
