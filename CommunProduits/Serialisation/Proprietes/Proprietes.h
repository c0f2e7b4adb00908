#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <variant>
#include <vector>

#include "CommunProduits/Base/ProfondeurArbres.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"

// A tree of named, typed values addressed by dotted paths ("a.b.c"). Option objects write their
// settings into one and read them back from one; the option wrappers keep their values and their
// defaults in two; the XML saver writes one to XML and reads it back.
//
// Each level is ordered by ICU's root collation at secondary strength: names are compared without
// regard to case (accents count), the same on every machine, and a level refuses two names that
// compare equal; an entry is added in logarithmic time in any order. A tree nests at most
// kProfondeurArbresMax levels through paths. The tree owns its values; copies copy whole sub-trees.
// One thread at a time.

KZ_DECLARER_EXCEPTION(EExceptionPropriete, Exception);
KZ_DECLARER_EXCEPTION(EExceptionProprieteTypeMismatch, EExceptionPropriete);
KZ_DECLARER_EXCEPTION(EExceptionProprieteInexistante, EExceptionPropriete);
KZ_DECLARER_EXCEPTION(EExceptionProprietePathInvalide, EExceptionPropriete);
KZ_DECLARER_EXCEPTION(EExceptionSauvegardeur, EExceptionPropriete);

class TProprietes;

// The kind of a value; its ordinal appears in messages.
enum TypeTypeProp : uint8_t {
  tvInteger,
  tvCardinal,
  tvInt64,
  tvDouble,
  tvString,
  tvBoolean,
  tvProprietes,
  tvSet,
  tvBlob,
  tvTDateTime
};

using TypeByteSet = std::array<uint8_t, 32>;

// One typed value. Reading it as another kind than the one it holds raises
// EExceptionProprieteTypeMismatch "Type mismatch : %d attendu %d trouvé" (asked, held): there is
// no coercion between kinds.
class TValeurPropriete {
 public:
  TValeurPropriete() : FValeur(int32_t{0}) {}
  TValeurPropriete(int32_t AValeur) : FValeur(AValeur) {}
  TValeurPropriete(uint32_t AValeur) : FValeur(AValeur) {}
  TValeurPropriete(int64_t AValeur) : FValeur(AValeur) {}
  TValeurPropriete(double AValeur) : FValeur(AValeur) {}
  TValeurPropriete(TDateTime AValeur) : FValeur(AValeur) {}
  TValeurPropriete(StringView AValeur) : FValeur(String(AValeur)) {}
  TValeurPropriete(const String& AValeur) : FValeur(AValeur) {}
  TValeurPropriete(const char16_t* AValeur) : FValeur(String(AValeur)) {}
  TValeurPropriete(bool AValeur) : FValeur(AValeur) {}
  TValeurPropriete(TProprietes AValeur);
  // A set of 32 bytes whose first ATaille (at most 32) come from ASet, the others zero.
  static TValeurPropriete Set(const void* ASet, uint32_t ATaille);
  static TValeurPropriete Blob(std::span<const uint8_t> AOctets);

  TValeurPropriete(const TValeurPropriete& AAutre);
  TValeurPropriete(TValeurPropriete&& AAutre) noexcept;
  TValeurPropriete& operator=(const TValeurPropriete& AAutre);
  TValeurPropriete& operator=(TValeurPropriete&& AAutre) noexcept;
  ~TValeurPropriete();

  TypeTypeProp TypeProp() const { return static_cast<TypeTypeProp>(FValeur.index()); }

  int32_t VInteger() const { return Lire<int32_t>(tvInteger); }
  uint32_t VCardinal() const { return Lire<uint32_t>(tvCardinal); }
  int64_t VInt64() const { return Lire<int64_t>(tvInt64); }
  double VDouble() const { return Lire<double>(tvDouble); }
  TDateTime VTDateTime() const { return Lire<TDateTime>(tvTDateTime); }
  const String& VString() const { return Lire<String>(tvString); }
  bool VBoolean() const { return Lire<bool>(tvBoolean); }
  const TProprietes& VProprietes() const;
  TProprietes& VProprietes();
  const TypeByteSet& VSet() const { return Lire<TypeByteSet>(tvSet); }
  const TBytes& VBlob() const { return Lire<TBytes>(tvBlob); }

  // The 32 bytes of the payload as the platform's record lays them out: numbers little-endian at
  // its start, a set's bytes; zeros for texts, sub-trees and blobs (their storage is elsewhere).
  // Readers that take bytes without checking the kind (enumerations, sets) read it.
  TypeByteSet Charge() const;

  // False when the kinds differ. Numbers of 32 and 64 bits, date-times, Booleans and sets compare
  // exactly, doubles within max(min(|a|, |b|) x 1E-12, 1E-12), texts by the locale's
  // case-sensitive comparison, blobs by length and bytes, sub-trees by identity (the same tree).
  friend bool operator==(const TValeurPropriete& A, const TValeurPropriete& B);

 private:
  template <class T>
  const T& Lire(TypeTypeProp AType) const {
    VerifierType(AType);
    return std::get<T>(FValeur);
  }
  void VerifierType(TypeTypeProp AType) const;

  std::variant<int32_t, uint32_t, int64_t, double, String, bool, std::unique_ptr<TProprietes>,
               TypeByteSet, TBytes, TDateTime>
      FValeur;
};

class TProprietes {
 public:
  using TypeValeurProp = TValeurPropriete;
  enum TypeSensLiaison : uint8_t { sLire, sEcrire };

  struct TypeCoupleEnumere {
    String PathProp;
    TypeValeurProp ValeurProp;
  };

  // Depth first over the leaves, in each level's order; levels themselves are never yielded, so
  // an empty level yields nothing. The tree must not change while it is walked.
  class TEnumerateurProprietes {
   public:
    explicit TEnumerateurProprietes(const TProprietes& AProps, String APrefixe = {});
    bool MoveNext();
    TypeCoupleEnumere Current() const;

   private:
    const TProprietes* FProps;
    int32_t FIndice = -1;
    String FPrefixe;
    std::unique_ptr<TEnumerateurProprietes> FFils;
  };

  TProprietes();
  TProprietes(const TProprietes& AAutre);
  TProprietes(TProprietes&& AAutre) noexcept;
  TProprietes& operator=(const TProprietes& AAutre);
  TProprietes& operator=(TProprietes&& AAutre) noexcept;
  ~TProprietes();

  void Vider();

  // Stores a value at a path, creating the missing intermediate levels. A path beginning with "."
  // (at any level) raises EExceptionProprietePathInvalide "Séparateur "%s" mal placé dans "%s"",
  // a path of more than kProfondeurArbresMax names "Path invalide : plus de %d niveaux";
  // a write through a leaf raises "Path invalide : sous-propriete de type %d et non %d
  // (tvProprietes)". An existing leaf is replaced when AModifiable, else the list's EListError
  // "La liste de chaînes n'autorise pas les doublons".
  void SetValeur(StringView APathProp, TypeValeurProp AValeur, bool AModifiable);
  // The levels a path goes down: its names, a trailing separator aside.
  static int32_t NombreNiveaux(StringView APathProp);
  // Adds (an existing name raises the duplicate error).
  void Ajouter(StringView APathProp, TypeValeurProp AVal) {
    SetValeur(APathProp, std::move(AVal), false);
  }
  void AjouterSet(StringView APathProp, const void* ASet, uint32_t ATaille) {
    SetValeur(APathProp, TypeValeurProp::Set(ASet, ATaille), false);
  }
  // Adds or replaces.
  void Affecter(StringView APathProp, TypeValeurProp AVal) {
    SetValeur(APathProp, std::move(AVal), true);
  }

  // sLire: the variable receives the value at the path (type-checked) when it exists, else keeps
  // its own; sEcrire: Ajouter of the variable's value.
  void Lier(StringView APathProp, int32_t& AVal, TypeSensLiaison AMode);
  void Lier(StringView APathProp, uint32_t& AVal, TypeSensLiaison AMode);
  void Lier(StringView APathProp, int64_t& AVal, TypeSensLiaison AMode);
  void Lier(StringView APathProp, double& AVal, TypeSensLiaison AMode);
  void Lier(StringView APathProp, TDateTime& AVal, TypeSensLiaison AMode);
  void Lier(StringView APathProp, String& AVal, TypeSensLiaison AMode);
  void Lier(StringView APathProp, bool& AVal, TypeSensLiaison AMode);
  // A one-byte enumeration stored as tvInteger; reading takes the low byte of the payload
  // without checking the kind.
  void LierEnum(StringView APathProp, uint8_t& AVal, TypeSensLiaison AMode);
  // A set of ATaille bytes stored as tvSet; reading copies bytes without checking the kind.
  void LierSet(StringView APathProp, void* AVal, uint32_t ATaille, TypeSensLiaison AMode);

  // Copies the first ATaille bytes (at most 32) of the payload when the path exists.
  bool GetSet(StringView APathProp, void* ASet, uint32_t ATaille) const;
  // A copy of the value; EExceptionProprieteInexistante "Propriété non trouvée : %s" when absent.
  // A read through a leaf raises "Path invalide : sous-propriété de type %d et non %d
  // (tvProprietes)".
  TypeValeurProp GetAvecException(StringView APathProp) const;
  // The value at the path, or null; raises as GetAvecException for a read through a leaf.
  const TypeValeurProp* TrouverValeur(StringView APathProp) const;
  // Never raises for a leaf on the way: false.
  bool ProprieteExiste(StringView APathProp) const;

  // The entries of this level only.
  int32_t NbProprietes() const { return static_cast<int32_t>(FProps.size()); }
  // EExceptionProprieteInexistante "Index propriété hors limites (%d)" outside the level.
  void GetPropNumero(int32_t ANumero, String& ANom, TypeValeurProp& AValeur) const;
  const String& NomNumero(int32_t ANumero) const;
  const TypeValeurProp& ValeurNumero(int32_t ANumero) const;

  TEnumerateurProprietes GetEnumerator() const { return TEnumerateurProprietes(*this); }

 private:
  struct TOrdreNoms {
    using is_transparent = void;
    bool operator()(StringView A, StringView B) const;
  };
  using TEntrees = std::map<String, TypeValeurProp, TOrdreNoms>;
  using TEntree = TEntrees::value_type;

  // Writes AVal, or reads it with ALire where the path holds a value.
  template <class T, class R>
  void LierValeur(StringView APathProp, T& AVal, TypeSensLiaison AMode,
                  R (TValeurPropriete::*ALire)() const);
  // The entry named ANom, or where it would go (ATrouve false).
  TEntrees::iterator Chercher(StringView ANom, bool& ATrouve);
  TEntrees::const_iterator Chercher(StringView ANom, bool& ATrouve) const;
  // The entry of rank ANumero in the level's order, checked.
  const TEntree& EntreeNumero(int32_t ANumero) const;

  TEntrees FProps;
  // The entries by rank, rebuilt on the first access by number after the level changed.
  mutable std::vector<const TEntree*> FParNumero;
};

using TypeValeurProp = TValeurPropriete;

// Reads and writes a whole tree from and to a medium.
class TSauvegardeur {
 public:
  virtual ~TSauvegardeur() = default;
  virtual int32_t Lire(TProprietes& AProps) = 0;
  virtual void Ecrire(const TProprietes& AProps) = 0;
  virtual void Rewind() = 0;
};
