#pragma once

// The declaration and withdrawal messages through which interlocutors learn and lose routes
// across channels, and their payload. Written and read with the binary formatter:
//
//   offset  size   content
//   0       4      version, always 2
//   4       16     declarant GUID
//   20      4      entry count
//   24             the entries, each:
//                    16  Identifiant, 16 IdCible, 16 IdInterlocuteurOrig, 16
//                    IdInterlocuteurDeclarant, 4   Roles, 4+n InfoProtection (compact UTF-8 JSON;
//                    length 0 for none), 16  IdIsolation, 4   step count, then each step:
//                          4+n InfoProtection_ (as above), 1 EstInterlocuteur (0 or 1),
//                          16  IDInterlocuteur, only when EstInterlocuteur is 1
//
// Integers are little-endian; a GUID is its first group on 4 bytes, two groups on 2 bytes, then
// its last 8 bytes.

#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"

inline constexpr int32_t kVersionDeclarationsRoutage = 2;
// The target of every declaration and withdrawal.
inline constexpr TGUID kCibleDeclarationsRoutage{"{9610F1A5-4631-47BF-9BE7-4295802E5F43}"};
// Declaration, may be batched, built-in cipher, compressed.
inline constexpr int32_t kAutorisationsDeclarations = 0x521;
// Withdrawal, may be batched, built-in cipher.
inline constexpr int32_t kAutorisationsRetraits = 0x122;
// Channel probe, built-in cipher.
inline constexpr int32_t kAutorisationsSondeCanal = 0x4100;
// The longest itinerary read by default: real ones have two to four steps, and every route a
// relay passes on keeps its itinerary.
inline constexpr size_t kEtapesItineraireMaxParDefaut = 64;

// A route as it crosses a channel: the destination's local object is replaced by what
// describes it.
struct TypeInfoInterlocuteurConnectePortable {
  TGUID Identifiant;
  TGUID IdCible;
  TGUID IdInterlocuteurOrig;
  TGUID IdInterlocuteurDeclarant;
  int32_t Roles = 0;
  IPtr<IRefJsonObject> InfoProtection;
  TGUID IdIsolation;
  TypeItineraire InfoItineraire;
};

// One declaration or withdrawal message.
struct TypeInfoInterlocuteursConnectesPortableEtDeclarant {
  TGUID IdInterlocuteurDeclarant;
  std::vector<TypeInfoInterlocuteurConnectePortable> InfoConnectes;
};

// Reads the destination's object; a provisional route travels without its itinerary.
TypeInfoInterlocuteurConnectePortable EnPortable(const TypeInfoInterlocuteurConnecte& AInfo);

TBytes EcrireDeclarationsRoutage(
    const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AMessage);
// "Les informations de routage ont un format incorrect".
String MessageFormatDeclarationsIncorrect();
// Exception "Les informations de routage ont un format incorrect" for anything else than a
// whole version 2 payload, or an itinerary of more than AEtapesMax steps; reserves nothing beyond
// what the bytes can hold.
TypeInfoInterlocuteursConnectesPortableEtDeclarant LireDeclarationsRoutage(
    std::span<const uint8_t> AOctets, size_t AEtapesMax = kEtapesItineraireMaxParDefaut);
