#pragma once

// The bytes an intermediary writes to and reads from its channel. Peers built apart from this code
// speak these formats: nothing here may change. Every integer is little-endian; a GUID is its
// first group on 4 bytes, two groups on 2 bytes, then its last 8 bytes.
//
// Frame, protocol version 17 (one message of the channel):
//   offset  size  content
//   0       4     version, 17
//   4       4     N, the number of sub-messages, 0 or more (N = 0, 8 bytes: the keep-alive)
//   8       4+Lk  for each sub-message: its length Lk, then its bytes; nothing follows the last
//
// Sub-message: [4 flags in clear][the clear block, deflated when the flags hold 0x400, then
// ciphered]. Clear block, at least 44 bytes:
//   0       4     flags, the sub-message's own
//   4       16    source GUID
//   20      16    target GUID
//   36      4     exchange number
//   40      4     L, the payload's length
//   44      L     payload: the interlocutor's message body
//
// Legacy message, protocol version 3 (no frame, no batching), exactly 36 + L bytes:
//   0       4     version, 3
//   4       4     flags
//   8       4     exchange number
//   12      4     L, the length of the ciphered body
//   16      1     kind: 0 request, anything else an answer
//   17      3     padding, written as zeros, ignored
//   20      16    kGuidEnTeteAncien, written and not checked
//   36      L     the body, deflated with 0x400, then ciphered, always under the built-in key
// A request body starts with the 16 bytes of kGuidRequeteAncienne, dropped unread on reading; an
// answer [1 status][4 length][payload] travels as [4 length][1 status][3 padding][payload].
//
// Ciphers: AES-CBC with PKCS#7 padding, each block ciphered on its own from the cipher's IV, no
// MAC. The session cipher comes from the channel's key (key and IV from its SHA-384); the built-in
// one uses the built-in key (CleInterneTrames.h) and a zero IV. Traffic under the built-in key
// (flag 0x100: declarations 0x521, loading proxies 0x8100, the constraints check, all of version
// 3) is obfuscated, not protected: every program and peer holds that key.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "CommunProduits/Base/Guid.h"
#include "CommunProduits/Objets/Nombres/Octets.h"

inline constexpr int32_t kVersionTrames = 17;
inline constexpr int32_t kVersionAncienne = 3;
inline constexpr size_t kTailleEnTeteTrame = 8;
inline constexpr size_t kTailleMinSousMessage = 5;
inline constexpr size_t kTailleEnTeteBlocClair = 44;
// AES's block: the most that padding adds.
inline constexpr size_t kTailleBlocAES = 16;
inline constexpr size_t kTailleEnTeteAncien = 36;
inline constexpr size_t kOffsetGenreAncien = 16;
inline constexpr size_t kTailleMinReponse = 5;
inline constexpr TGUID kGuidEnTeteAncien{"{7ADC2E09-730C-4963-8A5E-92A1C1D75FB8}"};
inline constexpr TGUID kGuidRequeteAncienne{"{1776CAEA-EAFE-41E1-B08C-067413C03608}"};
inline constexpr uint8_t kGenreRequeteAncien = 0;
inline constexpr uint8_t kGenreReponseAncien = 1;

inline constexpr char16_t kMessageFormatIncorrect[] = u"Les données reçues ont un format incorrect";

// A sub-message waiting for its frame: flags in clear, and the ciphered clear block, which starts
// at Chiffre[Debut].
struct TypeSousMessage {
  int32_t Autorisations = 0;
  TBytes Chiffre;
  size_t Debut = 0;
};

// The room to keep in front of a ciphered block (Debut) for its sub-message to become a frame of
// its own in place: the frame's head, then the sub-message's length and flags.
inline constexpr size_t kPlaceEnTeteSousMessage = kTailleEnTeteTrame + 8;

// A lone sub-message with that room becomes the frame without a copy; otherwise one allocation of
// the frame's exact size.
TBytes ConstruireTrame(int32_t AVersion, std::vector<TypeSousMessage> ASousMessages);

// The sub-messages of a frame (flags included), as views into it. Counts and lengths are checked
// against the bytes left before anything is reserved, each length being at least
// kTailleMinSousMessage; anything but a whole frame of such sub-messages raises Exception
// kMessageFormatIncorrect. The version field is not read.
std::vector<std::span<const uint8_t>> DecouperTrame(std::span<const uint8_t> ATrame);
// The same, writable: a frame read for itself, whose sub-messages are deciphered where they lie.
std::vector<std::span<uint8_t>> DecouperTrameSurPlace(std::span<uint8_t> ATrame);

// The head of a clear block whose payload has ALongueur bytes.
std::array<uint8_t, kTailleEnTeteBlocClair> EnTeteBlocClair(int32_t AAutorisations,
                                                            const TGUID& AIdSource,
                                                            const TGUID& AIdCible,
                                                            int32_t AIdEchange, size_t ALongueur);
TBytes EcrireBlocClair(int32_t AAutorisations, const TGUID& AIdSource, const TGUID& AIdCible,
                       int32_t AIdEchange, std::span<const uint8_t> ADonnees);

struct TypeBlocClair {
  TGUID IdSource;
  TGUID IdCible;
  int32_t IdEchange = 0;
  std::span<const uint8_t> Donnees;  // into the block read
};
// Raises kMessageFormatIncorrect for a block under 44 bytes, flags other than AAutorisations, or
// a length that is not what follows the head.
TypeBlocClair LireBlocClair(std::span<const uint8_t> ABloc, int32_t AAutorisations);

// The 36-byte head in front of a legacy body of ALongueur bytes.
void EcrireEnTeteAncien(TBytes& AMessage, int32_t AAutorisations, int32_t AIdEchange,
                        uint8_t AGenre, size_t ALongueur);

struct TypeEnTeteAncien {
  int32_t Autorisations = 0;
  int32_t IdEchange = 0;
  uint8_t Genre = 0;
  std::span<const uint8_t> Corps;  // into the message read
};
// Raises kMessageFormatIncorrect unless the message is exactly head + announced length.
TypeEnTeteAncien LireMessageAncien(std::span<const uint8_t> AMessage);

// kGuidRequeteAncienne, then the request body.
TBytes CorpsRequeteAncien(std::span<const uint8_t> ARequete);
// [status][length 4][payload] to [length 4][status][3 zeros][payload]; kMessageFormatIncorrect
// under 5 bytes.
TBytes CorpsReponseAncien(std::span<const uint8_t> AReponse);
// The request body after its 16-byte prefix; kMessageFormatIncorrect under 16 bytes.
TBytes RequeteDepuisCorpsAncien(std::span<const uint8_t> ACorps);
// The answer body again; kMessageFormatIncorrect under 5 bytes. Padding that a short body lacks
// is not asked for.
TBytes ReponseDepuisCorpsAncien(std::span<const uint8_t> ACorps);

// The little-endian 32-bit value at APosition, which the caller has checked.
int32_t LireEntierTrame(std::span<const uint8_t> AOctets, size_t APosition);
