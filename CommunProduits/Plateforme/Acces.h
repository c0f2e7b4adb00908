#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "CommunProduits/Base/String.h"

// Access on Linux: owner, group and mode bits of files and sockets, and the credentials of the
// peer of a local socket. The administrators' group and the service user are settings
// (ParametresPlateforme.h).

// Modes of the folders and sockets of local channels: 0750 and 0660 with the administrators'
// group; 0700 and 0600 when both ends are one user or that group does not exist. A folder mode
// other than 0 replaces the folder mode (its group bits are dropped without the group).
struct TModesCanalLocal {
  uint32_t ModeDossier;
  uint32_t ModeSocket;
  std::optional<uint32_t> Groupe;
};
TModesCanalLocal ModesCanalLocal(bool AUnSeulUtilisateur, uint32_t AModeDossier);

// Credentials of a connected peer at the time it connected.
struct TIdentitePair {
  int32_t Pid = 0;
  uint32_t Uid = 0;
  uint32_t Gid = 0;
  std::vector<uint32_t> Groupes;  // supplementary groups
};

// This process as the rules below see it.
struct TIdentiteLocale {
  uint32_t Uid = 0;
  std::optional<uint32_t> GroupeAdministrateurs;
  std::optional<uint32_t> UtilisateurService;
};
TIdentiteLocale IdentiteLocale();

// A server accepts a client of the same user, root, or a member of the administrators' group.
bool ClientAutorise(const TIdentitePair& APair, const TIdentiteLocale& ALocale);
// The same, or the service user: only for the socket where the relays tell a console that they
// started.
bool ClientOuServiceAutorise(const TIdentitePair& APair, const TIdentiteLocale& ALocale);
// A client accepts a server run by the same user, root, or the service user.
bool ServeurAutorise(const TIdentitePair& APair, const TIdentiteLocale& ALocale);
// The same, or a member of the administrators' group: only for the one connection that must
// reach a console's own socket (the relay telling a waiting console that it started).
bool ServeurOuAdministrateurAutorise(const TIdentitePair& APair, const TIdentiteLocale& ALocale);

// Gives the administrators' group read, write and search on a file or folder (setgid on a
// folder), never anything to others. Unless forced, a path already of that group with those bits
// is left as it is. 0 or a Windows code: 1332 when the group does not exist.
uint32_t AccorderAccesGroupeAdministrateurs(StringView AChemin, bool AForcer);

// Privileged work on Linux needs root: the effective user is 0.
bool EstSuperUtilisateur();

// The process's private memory: Private_Clean + Private_Dirty of /proc/self/smaps_rollup.
uint32_t MemoirePriveeProcessus(uint64_t& AOctets);
