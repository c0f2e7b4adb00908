#pragma once

#include "CommunProduits/Serialisation/Descriptions/SerialisateursValeurs.h"

// How a tick value (milliseconds since the machine started) travels: as UTC milliseconds since
// 1601, or as a delay from the sender's now.
enum TypeGenreConversionTickCountRel : uint8_t { gctTickCountAbsolu, gctRelatifAMaintenant };
KZ_DECRIRE_ENUMERATION(TypeGenreConversionTickCountRel, gctTickCountAbsolu, gctRelatifAMaintenant)

// A raw 8-byte serialiser of int64_t tick values that converts them on the way out and back on
// the way in, then rounds the value received to a multiple of Precision (0: none). Another genre
// travels as 0 and reads as 0. Every addition saturates at the 64-bit bounds: the numbers come
// from a peer.
class TSerialisateurParametreTickCountRel : public TSerialisateurParametreRaw {
 public:
  KZ_OBJET_SERIALISABLE(TSerialisateurParametreTickCountRel, TSerialisateurParametreRaw)

  explicit TSerialisateurParametreTickCountRel(TCreationVirtuelle ACreation)
      : TSerialisateurParametreRaw(ACreation) {}
  TSerialisateurParametreTickCountRel(TypeGenreConversionTickCountRel AGenre, int64_t APrecision);

  using TSerialisateurParametreRaw::Deserialiser;
  using TSerialisateurParametreRaw::Serialiser;

  TypeGenreConversionTickCountRel Genre() const { return FGenre; }
  int64_t Precision() const { return FPrecision; }

  void Serialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                  TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  void Deserialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                    TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  String Difference(ISerialisateurParametre& AAutre) override;

  // The raw form, then Genre as a 4-byte ordinal, then Precision on 8 bytes.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // AValeur to the nearest multiple of |APrecision|, halves away from zero, saturated.
  static int64_t Arrondir(int64_t AValeur, int64_t APrecision);

 private:
  TypeGenreConversionTickCountRel FGenre = gctTickCountAbsolu;
  int64_t FPrecision = 0;
};
