#pragma once

#include <array>
#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/TypeInfo/Attributs.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"

// Domains of cycle numbers: a set of cycles 1 to 208 in 256 bits. Cycle n is bit n of the value
// (bit n mod 64 of word n div 64); bit 0 is no cycle but the extended mark, which decides the
// serialised size (the four words with it, the first one alone without it).

using TypeNumCycle = TIntervalle<1, 208>;
using TypeNumsCycles = TEnsembleDe<TypeNumCycle>;  // 27 bytes
using TypeNumCycle62 = TIntervalle<1, 62>;
using TypeNumsCycles62 = TEnsembleDe<TypeNumCycle62>;  // the first word
using TypeQuatreUInt64 = std::array<uint64_t, 4>;

struct TypeDomaine {
  TypeQuatreUInt64 Valeur{};

  bool ContientCycle(int32_t ACycle) const;
  void InclureCycle(int32_t ACycle);
  bool MarqueEtendue() const { return Valeur[0] & 1; }
  void SetMarqueEtendue(bool AMarque);

  // The same bits seen as the platform's sets, copied.
  TypeNumsCycles Cycles() const;
  void SetCycles(const TypeNumsCycles& ACycles);
  TypeNumsCycles62 Cycles62() const;
  void SetCycles62(const TypeNumsCycles62& ACycles);

  // Words 3 to 0 unsigned, the mark ignored: -1, 0 or 1.
  static int Comparer(const TypeDomaine& A, const TypeDomaine& B);
  // "[1..3,10,208]", "[]".
  String ToString() const;
  // Word 0, then words 1 to 3 when its mark is set. The mark is written whenever words 1 to 3 hold
  // a cycle, so that no cycle above 64 is lost.
  void Serialiser(IFormatter& AFormateur) const;
  void Deserialiser(IFormatter& AFormateur);
};

class TComparerDomaine : public TComparerDecl {
 public:
  IPtr<IComparateurNonType> GetComparateur() const override;
};
class TSerializerDomaine : public TSerializerDecl {
 public:
  TSerialiseur_ GetSerialiseur() const override;
};
class TStringReprDomaine : public TStringReprDecl {
 public:
  String ToStringRepr(const void* AContenu) const override;
};
inline const TComparerDomaine KComparerDomaine;
inline const TSerializerDomaine KSerializerDomaine;
inline const TStringReprDomaine KStringReprDomaine;

KZ_DECRIRE_ENREGISTREMENT_ATTRIBUTS(TypeDomaine, (DefaultComparer(&KComparerDomaine),
                                                  DefaultSerializer(&KSerializerDomaine),
                                                  DefaultStringRepr(&KStringReprDomaine)))

// Weekdays, declared for other modules.
using TypeJourSemaine = TIntervalle<0, 6>;
using TypeJoursSemaine = TEnsembleDe<TypeJourSemaine>;
