#pragma once

// The console program as a child: it hears the stop request once its socket is in the request's
// folder.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Securite/Systeme/MessagesInterProcessus.h"

// False when the console of APid does not listen within ADelaiMs milliseconds.
inline bool AttendreEcouteArret(pid_t APid, int ADelaiMs = 30000) {
  const std::filesystem::path socket =
      EnUtf8(DossierMessageInterProcessus(MinusculesInvariantes(DepuisUtf8(KZ_ADMINVEVEZOQOV)) +
                                          u"#" + NomOperationInterProcessus(OIP_ArretDemande))) +
      "/" + std::to_string(APid) + ".sock";
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
  while (!std::filesystem::exists(socket)) {
    if (std::chrono::steady_clock::now() > limite) return false;
    usleep(20000);
  }
  return true;
}

// The exit code of a wait status; -1 when the child did not end normally or not in time.
inline int CodeSortieEnfant(const std::optional<int>& AStatut) {
  return AStatut && WIFEXITED(*AStatut) ? WEXITSTATUS(*AStatut) : -1;
}
