#pragma once

#include <array>
#include <vector>

#include "CommunProduits/Base/String.h"

// A recipient or a sender: a display name, possibly empty, and an address.
struct TypeNomEtAdresseEMail {
  String Nom;
  String Adresse;

  TypeNomEtAdresseEMail() = default;
  // ANom loses its double quotes and angle brackets (see RemplacerCaracteresIndesirables).
  TypeNomEtAdresseEMail(StringView ANom, StringView AAdresse);

  // ANom with every '"', '<' and '>' turned into '_': the text form stays parseable.
  static String RemplacerCaracteresIndesirables(StringView ANom);

  TypeNomEtAdresseEMail Dupliquer() const { return {Nom, Adresse}; }
  // "\"Nom\" <Adresse>", or the address alone without a name.
  String EnChaine() const;

  bool operator==(const TypeNomEtAdresseEMail&) const = default;
};

using TypeNomsEtAdressesEMail = std::vector<TypeNomEtAdresseEMail>;

enum class TypeGenreDestinataireEMail : uint8_t { gdeDirect, gdeEnCopie, gdeEnCopieCachee };
inline constexpr size_t kNombreGenresDestinataireEMail = 3;

// The recipients of one mail by kind (indexed by TypeGenreDestinataireEMail), each list in the
// order added.
using TypeDestinatairesEMail = std::array<TypeNomsEtAdressesEMail, kNombreGenresDestinataireEMail>;

std::vector<String> NomsEtAdressesEnChaines(const TypeNomsEtAdressesEMail& ANomsEtAdresses);
// Direct, then copy, then blind-copy recipients.
std::vector<String> DestinatairesEnChaines(const TypeDestinatairesEMail& ADestinataires);

class TOutilsAdresseMail {
 public:
  // Whether the whole text, untrimmed, is dot-separated labels, "@" and at least two labels; no
  // label holds white space, "@" or ".". A text with a lone surrogate is never well formed.
  static bool EstCorrectementFormee(StringView AAdresseMail);
  // Each ";"-separated element, trimmed, is well formed; an empty text is.
  static bool SontCorrectementFormees(StringView AAdresseMail);
};
