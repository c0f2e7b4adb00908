#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"

// Text encodings of files and byte buffers. Each encoding lives as long as the process: the five
// shared standard ones, and those of other code pages made on first request and kept, so that a
// variable holding one never owns it.
//
// Neither direction fails. Encoding: a character the encoding lacks becomes its best fit, else
// "?" (ASCII's best fit drops the accents: the text is decomposed, combining marks are dropped,
// any other non-ASCII character is "?"). Decoding: ill-formed UTF-8 becomes U+FFFD per maximal
// invalid subsequence, UTF-16 keeps lone surrogates, a byte a code page lacks becomes U+FFFD.
class TEncodageTexte {
 public:
  static const TEncodageTexte& UTF8();              // 65001, mark EF BB BF
  static const TEncodageTexte& Unicode();           // UTF-16LE, 1200, mark FF FE
  static const TEncodageTexte& BigEndianUnicode();  // UTF-16BE, 1201, mark FE FF
  static const TEncodageTexte& ANSI();              // Windows-1252, no mark
  static const TEncodageTexte& ASCII();             // 20127, no mark

  // The encoding of a Windows code page: a standard one, else the code page's ICU converter
  // ("windows-N", "cpN", "ibm-N"); null when ICU knows none.
  static const TEncodageTexte* ParCodePage(uint32_t ACodePage);

  uint32_t CodePage() const { return FCodePage; }
  bool EstStandard() const { return FStandard; }
  // The byte-order mark written in front of a file's text (possibly none).
  std::span<const uint8_t> Preambule() const;
  TBytes Encoder(StringView ATexte) const;
  String Decoder(std::span<const uint8_t> AOctets) const;

  TEncodageTexte(const TEncodageTexte&) = delete;
  TEncodageTexte& operator=(const TEncodageTexte&) = delete;

 private:
  enum class Genre : uint8_t { Utf8, Utf16LE, Utf16BE, Ascii, Convertisseur };
  TEncodageTexte(Genre AGenre, uint32_t ACodePage, std::string ANomIcu, bool AStandard)
      : FGenre(AGenre), FCodePage(ACodePage), FNomIcu(std::move(ANomIcu)), FStandard(AStandard) {}

  Genre FGenre;
  uint32_t FCodePage;
  std::string FNomIcu;
  bool FStandard;
};

// The text converted to bytes by the encoding and back: characters it lacks come back as their
// replacement.
String ConvertirViaEncodage(StringView ATexte, const TEncodageTexte& AEncodage);

// The encoding whose byte-order mark starts the bytes (UTF-8, UTF-16LE, UTF-16BE), else
// ADefaut; returns the length of the mark found, 0 when none.
int32_t DetecterEncodageTampon(std::span<const uint8_t> AOctets, const TEncodageTexte*& AEncodage,
                               const TEncodageTexte& ADefaut);
