#pragma once

// The messages that travel between interlocutors, and the flags word that goes with each: byte
// forms of the request, the answer, the channel key and the channel close. Integers are
// little-endian; a GUID is written in its memory order (first group on 4 bytes, then two groups
// on 2 bytes, little-endian, then its last 8 bytes).

#include <cstdint>
#include <span>

#include "CommunProduits/Base/Guid.h"
#include "CommunProduits/Objets/Nombres/Octets.h"

// Bits of the flags word that the interlocutor sets or reads.
inline constexpr int32_t kMessageDeclarations = 0x1;
inline constexpr int32_t kMessageRetraits = 0x2;
inline constexpr int32_t kMessageRequete = 0x4;
inline constexpr int32_t kMessageReponse = 0x8;
inline constexpr int32_t kMessageNotification = 0x10;
inline constexpr int32_t kMessageGroupable = 0x20;
inline constexpr int32_t kMessageReponseRenvoyee = 0x40;
inline constexpr int32_t kMessageChiffrementInterne = 0x100;
inline constexpr int32_t kMessageACompresser = 0x400;
inline constexpr int32_t kMessageVenuDUnCanal = 0x1000;
inline constexpr int32_t kMessageCibleExclusive = 0x2000;
inline constexpr int32_t kMessageSondeCanal = 0x4000;
inline constexpr int32_t kMessageSansReponse = 0x80000;
inline constexpr int32_t kMessageRappel = 0x100000;
inline constexpr int32_t kMessageCleCanal = 0x200000;
inline constexpr int32_t kMessageFermetureCanal = 0x400000;

// [service GUID 16][method 4][P 4][A 4][parameters P][annex data A], exactly 28 + P + A bytes.
struct TypeMessageRequete {
  TGUID GuidService;
  int32_t IndiceMethode = 0;
  TBytes Parametres;
  TBytes DonneesAnnexes;
};
TBytes EcrireMessageRequete(const TGUID& AGuidService, int32_t AIndiceMethode,
                            std::span<const uint8_t> AParametres,
                            std::span<const uint8_t> ADonneesAnnexes);
// The same fields as views into the message read, for a request that only passes through.
struct TypeVueMessageRequete {
  TGUID GuidService;
  int32_t IndiceMethode = 0;
  std::span<const uint8_t> Parametres;
  std::span<const uint8_t> DonneesAnnexes;
};
// EExceptionSerialisable "La requête a un format incorrect." when the lengths do not add up.
TypeVueMessageRequete LireVueMessageRequete(std::span<const uint8_t> AOctets);
TypeMessageRequete LireMessageRequete(std::span<const uint8_t> AOctets);

// [status 1][N 4][data N], exactly 5 + N bytes; any status but 0 is a failure.
struct TypeMessageReponse {
  uint8_t Statut = 0;
  TBytes Donnees;
};
TBytes EcrireMessageReponse(uint8_t AStatut, std::span<const uint8_t> ADonnees);
struct TypeVueMessageReponse {
  uint8_t Statut = 0;
  std::span<const uint8_t> Donnees;  // into the message read
};
// EExceptionSerialisable "La réponse a un format incorrect." when the lengths do not add up.
TypeVueMessageReponse LireVueMessageReponse(std::span<const uint8_t> AOctets);
TypeMessageReponse LireMessageReponse(std::span<const uint8_t> AOctets);

// [owner GUID 16][K 4][key K], exactly 20 + K bytes.
struct TypeMessageCleCanal {
  TGUID IdProprietaire;
  TBytes Cle;
};
TBytes EcrireMessageCleCanal(const TGUID& AIdProprietaire, std::span<const uint8_t> ACle);
// EExceptionSerialisable "La réponse a un format incorrect." when the lengths do not add up.
TypeMessageCleCanal LireMessageCleCanal(std::span<const uint8_t> AOctets);

// [owner GUID 16], exactly.
TBytes EcrireMessageFermetureCanal(const TGUID& AIdProprietaire);
// EExceptionSerialisable "La réponse a un format incorrect." for any other length.
TGUID LireMessageFermetureCanal(std::span<const uint8_t> AOctets);
