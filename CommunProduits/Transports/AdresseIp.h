#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/Nombres/Octets.h"

// IP addresses as byte arrays in network order: 4 bytes for IPv4, 16 for IPv6, none for no
// address. The length tells the family, and every IPv4 address sorts before every IPv6 one.
// Stateless: any thread.

enum TypeFormatIPv6 {
  fiComplet,    // eight groups of four lower-case digits
  fiCourt,      // leading zeros of each group removed
  fiCompresse,  // short, the longest run of at least two zero groups written "::"
};

// By length first, then byte by byte, unsigned.
int ComparerAdressesIp(const TBytes& A, const TBytes& B);

// Raise "Adresse IP invalide." unless the length is 4 / 16.
void VerifierTailleIPv4(const TBytes& AOctets);
void VerifierTailleIPv6(const TBytes& AOctets);

// No bytes give an empty text; a length other than 0, 4 or 16 raises "Adresse IP invalide.".
String AdresseIpEnTexte(const TBytes& AOctets, TypeFormatIPv6 AFormat);
// Four decimal parts 0-255 (digits only), else eight hexadecimal groups with at most one "::"
// standing for two groups or more; an empty text gives no bytes. No IPv4 tail, no zone suffix.
bool EssayerTexteEnAdresseIp(StringView ATexte, TBytes& AOctets);
// Raises EConvertError "\"<text>\" n'est pas une adresse IP valide." where the reading fails.
TBytes TexteEnAdresseIp(StringView ATexte);

// False when the result wraps around, and for no bytes.
bool IncrementerAdresseIp(const TBytes& AOctets, TBytes& AResultat);
bool DecrementerAdresseIp(const TBytes& AOctets, TBytes& AResultat);
// The same, no bytes where the address wraps around.
TBytes AdresseIpSuivante(const TBytes& AAdresse);
TBytes AdresseIpPrecedente(const TBytes& AAdresse);

// The 1-based position of the last set bit of a mask, 0 when none is set; contiguity is not
// checked.
int NombreBitsMasque(const TBytes& AMasque);

// Both bounds included and of one length; empty when Fin sorts before Debut.
struct TypePlageIp {
  TBytes Debut;
  TBytes Fin;

  // For a range that does not start before this one: true when this range now covers both
  // (AAutre lies within, overlaps or touches its end), false when they are apart or of other
  // lengths.
  bool EssayerFusionner(const TypePlageIp& AAutre);

  bool operator==(const TypePlageIp&) const = default;
};

// A CIDR block: the prefix of NombreBits bits, host bits cleared in Debut and set in Fin.
struct TypeBlocIp {
  TypePlageIp Plage;
  int32_t NombreBits = 0;

  // Raises "Le suffixe /<n> est hors bornes, sa valeur doit être comprise entre 0 et <max>." when
  // ANombreBits is outside 0 to 8 × the length.
  void InitDepuisSuffixe(const TBytes& AAdresse, int32_t ANombreBits);
  // Negative when the address sorts before the block, 0 inside, positive after; addresses of
  // another length compare by their length.
  int ComparerAdresse(const TBytes& AAdresse) const;
  bool Contient(const TBytes& AAdresse) const { return ComparerAdresse(AAdresse) == 0; }

  bool operator==(const TypeBlocIp&) const = default;
};

// "<start>/<bits>".
String BlocIpEnTexte(const TypeBlocIp& ABloc, TypeFormatIPv6 AFormat);

// The fewest CIDR blocks covering exactly the range, in increasing order. Raises "Plage
// d'adresses IP vide." for a reversed range and "Adresse IP invalide." for bounds of two lengths.
std::vector<TypeBlocIp> PlageEnBlocsIp(const TypePlageIp& APlage);

// Decides whether two colliding blocks may be fused, given their origins: a position in list A
// (0 and up) or -(position in list B + 1).
class IArbitreFusionBlocsIp : public IInterface {
 public:
  static constexpr TGUID IID{"{70BDD37B-0F1F-414A-967F-A7884EB03CC9}"};
  using Parent = IInterface;

  virtual bool PeutFusionner(int32_t AOrigine1, int32_t AOrigine2) = 0;
};

// Merges two lists sorted by the start of their blocks; runs where blocks of both lists overlap
// or touch are fused and cut again into CIDR blocks. Without an arbiter a run takes the origin of
// its first block; where the arbiter refuses, the block of B keeps the addresses it shares with A.
// AOrigines receives one origin per resulting block. Linear in the number of blocks.
std::vector<TypeBlocIp> FusionnerBlocsIpAvecArbitre(const std::vector<TypeBlocIp>& A,
                                                    const std::vector<TypeBlocIp>& B,
                                                    IArbitreFusionBlocsIp* AArbitre,
                                                    std::vector<int32_t>& AOrigines);
std::vector<TypeBlocIp> FusionnerBlocsIp(const std::vector<TypeBlocIp>& A,
                                         const std::vector<TypeBlocIp>& B);
