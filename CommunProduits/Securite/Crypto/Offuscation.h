#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Objets/Texte/OptionsComparaison.h"
#include "CommunProduits/Securite/Crypto/Aleatoire.h"

// In-memory obfuscation of logins, passwords and key material. It hides secrets from a casual look
// at memory or at a dump, no more: anyone holding the program can reverse it. Never write an
// obfuscated value to a trace or a log.
//
// Obfuscated value (format; peers and stored settings hold it):
//   offset  size  content
//   0       4     seed, little-endian
//   4       N     the value (L bytes) then p = N - L pad bytes of value p, XOR the first N bytes of
//                 the keystream of the seed; N = (L | 15) + 1, so 1 <= p <= 16
//
// Keystream: four 16-bit words W0-W3 and two counters C0, C1, all modulo 2^16. A step
// S(x, y, c) does s = x + y + c, c += 1, x = y, y = s with its bytes swapped, and returns y.
// Seeding, per seed byte b (lowest first): W0 = b + S(W0, W2, C0); W1 = b + S(W0, W3, C0);
// W2 = b + S(W1, W2, C0); W3 = b + S(W1, W3, C0). Table of 146 words: S(W0, W2, C0) each. Each
// output word: k = S(W1, W3, C1) mod 146, the word is table[k], then table[k] = S(W0, W2, C0);
// words are written little-endian.

// The generator's initial values: part of the format, an obfuscated value is readable only with
// the values that made it. The main server sends ciphers holding obfuscated keys, so the values are
// a setting whose default is below (the high halves of SHA-256's first six initial hash words).
struct TypeConstantesOffuscation {
  uint16_t W[4];
  uint16_t C0;
  uint16_t C1;
};
inline constexpr TypeConstantesOffuscation kConstantesOffuscationParDefaut{
    {0x6A09, 0xBB67, 0x3C6E, 0xA54F}, 0x510E, 0x9B05};

// Sets the values once at start-up, before any obfuscation and while no other thread runs.
void DefinirConstantesOffuscation(const TypeConstantesOffuscation& AConstantes);

// The source of the seeds: the system's generator unless replaced (null: the system's again);
// returns the previous one, null for the system's. The source must outlive its use.
ISourceOctetsAleatoires* DefinirSourceGrainesOffuscation(ISourceOctetsAleatoires* ASource);

// Replaces the source of the seeds for the lifetime of the object (a test's scope).
class TSubstitutionSourceGrainesOffuscation {
 public:
  explicit TSubstitutionSourceGrainesOffuscation(ISourceOctetsAleatoires& ASource)
      : FPrecedente(DefinirSourceGrainesOffuscation(&ASource)) {}
  ~TSubstitutionSourceGrainesOffuscation() { DefinirSourceGrainesOffuscation(FPrecedente); }
  TSubstitutionSourceGrainesOffuscation(const TSubstitutionSourceGrainesOffuscation&) = delete;
  TSubstitutionSourceGrainesOffuscation& operator=(const TSubstitutionSourceGrainesOffuscation&) =
      delete;

 private:
  ISourceOctetsAleatoires* FPrecedente;
};

inline constexpr char16_t kMessageErreurDesoffuscation[] = u"Erreur de déssoffuscation.";

TBytes Offusquer(const TBytes& AValeur);
// Of the text's UTF-8 bytes.
TBytes OffusquerChaine(StringView ATexte);

// False, with an empty output, for a damaged value (length, padding). A changed seed or value byte
// is not detected: it reverses into another value.
bool EssayerDesoffusquer(const TBytes& AOffusque, TBytes& AValeur);
// Raises the base exception kMessageErreurDesoffuscation where EssayerDesoffusquer gives false.
TBytes Desoffusquer(const TBytes& AOffusque);
// UTF-8 decoding of the value.
bool EssayerDesoffusquerChaine(const TBytes& AOffusque, String& ATexte);
String DesoffusquerChaine(const TBytes& AOffusque);

// -1, 0 or 1: 0 when both arrays are equal, else the locale's comparison of the two revealed texts
// under the mode (coIgnoreCase, coIgnoreNonSpace). A damaged value raises.
int ComparerOffusques(const TBytes& A, const TBytes& B, TCompareOptions AMode);

// Packed form of a comparison mode: bit 0 ignore case, bit 1 ignore non-spacing characters.
uint32_t CompacterModeComparaison(TCompareOptions AMode);
TCompareOptions DecompacterModeComparaison(uint32_t AValeur);
