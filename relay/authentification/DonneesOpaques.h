#pragma once

// The opaque data of an administration login: the login context, sealed by the service that
// issued it under a key that lives only in its memory, valid for ten seconds. Only that service
// instance opens it again; peers carry it back unread.
//
// Login context, in clear (40 bytes):
//   offset  size  field
//   0       16    the caller's interlocutor identifier (GUID, memory layout)
//   16      16    the caller's "IDBlacklistage" (GUID)
//   32      4     the user, little-endian: 0 none yet, an article number of the users table,
//                 0xFFFFFFFF or 0xFFFFFFFE (pseudo-users)
//   36      1     1 when issued for a hosted client
//   37      1     1 once the caller proved the user's password, or needed none
//   38      2     zero
//
// Sealed block, before ciphering (72 bytes):
//   0       8     expiry: the tick at sealing plus kValiditeMs, little-endian
//   8       40    the login context
//   48      24    random bytes
//
// Byte 37 is this program's own: a context that names a user by its login alone (after
// IdentifierUtilisateur) is not a proof, so SeLoguer asks for it.

#include <cstdint>

#include "CommunProduits/Base/Guid.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Securite/Crypto/InterfaceChiffreur.h"

inline constexpr uint32_t kUtilisateurAucun = 0;
// The anonymous server administrator, whose sessions the administration rights filler knows.
inline constexpr uint32_t kUtilisateurAdministrateurAnonyme = 0xFFFFFFFE;
// The super administrator still to be created.
inline constexpr uint32_t kUtilisateurSuperAdministrateurACreer = 0xFFFFFFFF;

struct TypeContexteLogin {
  TGUID IdInterlocuteur;
  TGUID IdBlacklistage;
  uint32_t Utilisateur = kUtilisateurAucun;
  bool Heberge = false;
  bool Authentifie = false;

  bool operator==(const TypeContexteLogin&) const = default;
};

inline constexpr size_t kTailleContexteLogin = 40;
inline constexpr size_t kTailleBlocScelle = 72;
inline constexpr int64_t kValiditeMs = 10000;

class TScelleurContexteLogin {
 public:
  // A cipher with a random key, never stored or sent.
  TScelleurContexteLogin();
  // For tests: a given cipher.
  explicit TScelleurContexteLogin(IPtr<IChiffreur> AChiffreur)
      : FChiffreur(std::move(AChiffreur)) {}

  // Valid until MaintenantTick() + kValiditeMs.
  TBytes Sceller(const TypeContexteLogin& AContexte);
  // False for data that does not decipher, is not 72 bytes in clear, or has expired (the expiry
  // earlier than now); AContexte then left as it was.
  bool Ouvrir(const TBytes& ADonnees, TypeContexteLogin& AContexte);

 private:
  IPtr<IChiffreur> FChiffreur;
};
