#pragma once

#include <cstddef>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Securite/Crypto/AppelsCrypto.h"

// Digests, named by their algorithm numbers (ALGO_MD5, ALGO_SHA1, ALGO_SHA256, ALGO_SHA384). A
// number that is no digest raises the pseudo-handle message; a failed call the hashing message.

inline constexpr char16_t kMessageTailleHachage[] =
    u"La valeur de hachage n'a pas la taille attendue";

int TailleHachage(TypeAlgorithmeCrypto AAlgorithme);
TBytes HacherTampon(TypeAlgorithmeCrypto AAlgorithme, const void* AAdresse, size_t ATaille);
TBytes HacherOctets(TypeAlgorithmeCrypto AAlgorithme, const TBytes& AOctets);
// Over the text's UTF-8 bytes.
TBytes HacherChaine(TypeAlgorithmeCrypto AAlgorithme, StringView ATexte);

// Each checks the digest's length and raises kMessageTailleHachage otherwise.
TBytes Sha256Octets(const TBytes& AOctets);
TBytes Sha256Chaine(StringView ATexte);
TBytes Md5Chaine(StringView ATexte);

// Same length and same bytes; two empty arrays are equal.
bool HachagesEgaux(const TBytes& A, const TBytes& B);

// Base64 (RFC 4648 alphabet, "=" padding, no line breaks) of the text in the ANSI code page
// (Windows-1252; characters it lacks become "?"), for HTTP basic authorisation.
String EncoderBase64Ansi(StringView ATexte);
