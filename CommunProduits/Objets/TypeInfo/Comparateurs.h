#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// Untyped comparison of two values of one type, given by address: -1, 0 or 1.
class IComparateurNonType : public IInterface {
 public:
  static constexpr TGUID IID{"{1EB112D2-0307-4DA0-83A4-08D86B787C8E}"};
  using Parent = IInterface;

  virtual int Comparer(const void* A, const void* B) = 0;
};

using TypeFoncComparaisonNonType = int (*)(const void* A, const void* B);

// Comparers live in process-wide registries and are shared between threads: atomic counts.
class TComparateurNonTypeFoncComparaison
    : public TImplemente<TObjetInterfacableAtomique, IComparateurNonType> {
 public:
  KZ_CLASSE(TComparateurNonTypeFoncComparaison, TObjetInterfacableAtomique)

  explicit TComparateurNonTypeFoncComparaison(TypeFoncComparaisonNonType AFonction)
      : TImplemente(true), FFonction(AFonction) {}

  int Comparer(const void* A, const void* B) override { return FFonction(A, B); }

 private:
  TypeFoncComparaisonNonType FFonction;
};

// Sets of sizes without a comparison function of their own: FSize bytes, first byte first.
class TComparateurEnsemble : public TImplemente<TObjetInterfacableAtomique, IComparateurNonType> {
 public:
  KZ_CLASSE(TComparateurEnsemble, TObjetInterfacableAtomique)

  explicit TComparateurEnsemble(int32_t ASize) : TImplemente(true), FSize(ASize) {}

  int Comparer(const void* A, const void* B) override;
  int32_t Taille() const { return FSize; }

 private:
  int32_t FSize;
};

// The built-in comparison functions: -1 when A is smaller, 1 when greater, else 0. Byte runs
// (GUIDs, sets, blobs) compare as unsigned bytes from the first in memory.
class TBaseComparer {
 public:
  TBaseComparer() = delete;

  static int ComparerAnsiChar(const void* A, const void* B);
  static int ComparerBoolean(const void* A, const void* B);
  static int ComparerByte(const void* A, const void* B);
  static int ComparerShortInt(const void* A, const void* B);
  static int ComparerWord(const void* A, const void* B);
  static int ComparerSmallInt(const void* A, const void* B);
  static int ComparerChar(const void* A, const void* B);
  static int ComparerCardinal(const void* A, const void* B);
  static int ComparerInteger(const void* A, const void* B);
  static int ComparerInt64(const void* A, const void* B);
  // Ordinary floating comparison: equal, or a NaN involved, gives 0.
  static int ComparerDate(const void* A, const void* B);
  // The total order of doubles (KzDouble.h).
  static int ComparerDouble(const void* A, const void* B);
  // Singles by the same order, widened (a double comparison would read past them).
  static int ComparerSingle(const void* A, const void* B);
  // Strings in the user's locale, case ignored; one string compares equal to itself at once.
  static int ComparerTexte(const void* A, const void* B);
  static int ComparerTObject(const void* A, const void* B);
  static int ComparerTGUID(const void* A, const void* B);
  static int ComparerEnsembleDeuxOctets(const void* A, const void* B);
  static int ComparerEnsembleQuatreOctets(const void* A, const void* B);
  static int ComparerEnsembleCinqOctets(const void* A, const void* B);
  static int ComparerEnsembleSixOctets(const void* A, const void* B);
  static int ComparerEnsembleSeptOctets(const void* A, const void* B);
  static int ComparerEnsembleHuitOctets(const void* A, const void* B);
  static int ComparerEnsembleNeufOctets(const void* A, const void* B);
  // Byte arrays (TBytes): both empty are equal, the shorter is smaller, else byte by byte.
  static int ComparerBlob(const void* A, const void* B);
};
