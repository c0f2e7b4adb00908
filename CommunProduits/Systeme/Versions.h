#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Objets/TypeInfo/Attributs.h"
#include "CommunProduits/Plateforme/DocumentXml.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateursTypes.h"

class IFormatter;

// A version of a program, file, service or protocol: unsigned 32-bit numbers of any length. A
// missing number makes the version shorter, not 0: 1.2 is below 1.2.0.
struct TypeVersion {
  std::vector<uint32_t> Numeros;

  TypeVersion() = default;
  TypeVersion(std::initializer_list<uint32_t> ANumeros) : Numeros(ANumeros) {}
  explicit TypeVersion(std::vector<uint32_t> ANumeros) : Numeros(std::move(ANumeros)) {}
  // The first ANombreNumeros numbers; a shorter version is padded with zeros only when
  // AAgrandirSiNecessaire.
  TypeVersion(const TypeVersion& AVersion, int32_t ANombreNumeros, bool AAgrandirSiNecessaire);
  TypeVersion(const TypeVersion&) = default;
  TypeVersion& operator=(const TypeVersion&) = default;

  // -1, 0 or 1: pairwise over the common length, then the shorter is the smaller.
  static int Comparer(const TypeVersion& AGauche, const TypeVersion& ADroite);
  friend bool operator==(const TypeVersion& A, const TypeVersion& B) { return Comparer(A, B) == 0; }
  friend bool operator!=(const TypeVersion& A, const TypeVersion& B) { return Comparer(A, B) != 0; }
  friend bool operator<(const TypeVersion& A, const TypeVersion& B) { return Comparer(A, B) < 0; }
  friend bool operator>(const TypeVersion& A, const TypeVersion& B) { return Comparer(A, B) > 0; }
  friend bool operator<=(const TypeVersion& A, const TypeVersion& B) { return Comparer(A, B) <= 0; }
  friend bool operator>=(const TypeVersion& A, const TypeVersion& B) { return Comparer(A, B) >= 0; }

  uint32_t VersionMajeure() const { return GetNumeroOuZero(0); }
  uint32_t GetNumeroOuZero(int32_t AIndex) const;
  void EnleverZerosALaFin();
  // The numbers from position ACommencerA (0-based) joined by ASeparateur.
  String EnChaine(StringView ASeparateur = u".", int32_t ACommencerA = 0) const;
  // Each maximal run of ASCII digits is a number, anything else separates ("v2026.2 (6)" is
  // 2026.2.6); a run of more than 9 digits fails and leaves the version empty.
  static bool TryDepuisChaine(StringView AChaine, TypeVersion& AVersion);

  // The compact byte form: one byte per number, or 255 then 4 bytes per number (most significant
  // first) when the first number is 255 or more or a later one is above 255.
  TBytes EnOctets() const;
  // Raises "Numéros de version invalides." for a marker form whose length is not 1 + 4 × n.
  static TypeVersion DepuisOctets(const TBytes& AOctets);

  void Serialiser(IFormatter& AFormateur) const;
  void Deserialiser(IFormatter& AFormateur);
  // Replaces ANoeud's first child "TypeVersion" by a new one with one "Numero" per number.
  TNoeudXml SerialiserDansXml(TNoeudXml ANoeud) const;
  // Empty without a child "TypeVersion"; a "Numero" that is not a number raises EConvertError.
  void DeserialiserDepuisXml(const TNoeudXml& ANoeud);

  // Four numbers, the fourth above 127.
  bool EstVersionPreliminaire() const;
  // The first number and the second divided by 256: 2026.512 gives 2026.2.
  TypeVersion VersionMillesime() const;
};
// As a remote call's record: one dynamic array of 32-bit numbers.
KZ_ENREGISTREMENT_INVOCABLE(TypeVersion, 8, (Numeros, 0))

class TComparerVersion : public TComparerDecl {
 public:
  static int ComparerVersion(const TypeVersion& A, const TypeVersion& B) {
    return TypeVersion::Comparer(A, B);
  }
  IPtr<IComparateurNonType> GetComparateur() const override;
};
inline const TComparerVersion KComparerVersion;

KZ_DECRIRE_ENREGISTREMENT_ATTRIBUTS(TypeVersion, (DefaultComparer(&KComparerVersion)),
                                    KZ_CHAMP(Numeros))

enum class TypePlateforme : uint8_t { win32, win64, osx64 };
KZ_DECRIRE_ENUMERATION(TypePlateforme, win32, win64, osx64)

// The version that the ELF note (owner "Morvane", type 1, four 32-bit little-endian numbers) of
// AFichier carries, trailing zeros removed. Raises "Impossible de lire les informations de version
// du fichier %s\r\n%s (%d)" when the file cannot be read or has no such note.
TypeVersion VersionFichier(StringView AFichier);
// The running program's version, compiled in; the same note is in the program.
const TypeVersion& VersionExecutable();
// "win64" on this system as on the original one: peers and stored files know that value.
TypePlateforme PlateformeExecutable();
int32_t OrdinalPlateformeExecutable();
