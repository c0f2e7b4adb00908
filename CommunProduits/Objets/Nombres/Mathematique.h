#pragma once

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Objets/Nombres/Octets.h"

// The platform's rounding modes, in its order.
enum TRoundingMode { rmNearest, rmDown, rmUp, rmTruncate };

class TMethodesMathematique : public TClasseNonInstanciable {
 public:
  // CRC-16/ARC (reflected 0x8005, initial value 0, no final XOR).
  static uint16_t Crc16(const uint8_t* ABuffer, size_t ATaille);

  // zlib's CRC-32, continued from ACrcInitial: 0 starts a new CRC, a previous result goes on with
  // the next bytes. A null buffer gives 0, as zlib does.
  static uint32_t Crc32(const uint8_t* ABuffer, size_t ATaille, uint32_t ACrcInitial);
  // An empty array gives 0 whatever ACrcInitial is.
  static uint32_t Crc32(const TBytes& ADonnees, uint32_t ACrcInitial);

  // Kept for values computed by earlier versions (service names, settings): the register starts at
  // 0 and is not complemented at the end, over the text's UTF-16LE bytes. An empty text gives
  // 0xFFFFFFFF.
  static uint32_t Crc32_Old(StringView AChaine);

  // Clamped to ±2147483647; nearest rounds halves up (-2.5 gives -2); a value within 1e-12 of an
  // integer, off only through binary fractions, rounds to it in every mode. NaN gives 0.
  static int32_t DoubleEnEntier(double AValeur, TRoundingMode AMode);
};
