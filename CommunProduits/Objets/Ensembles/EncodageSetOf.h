#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"

// A set of byte values (0 to 255, 32 bytes, member n at bit n).
using TypeSetOfByte = TEnsembleDe<uint8_t>;

// The short text form of byte sets, in settings files and before users: "[" then the runs of
// consecutive members in increasing order separated by ","; a run of one member is its decimal
// value, a longer one "low..high"; then "]". The empty set is "[]".
class TEncodageSetOf : public TClasseNonInstanciable {
 public:
  // Always true.
  static bool EncoderSetOfEnCHaine(String& AChaine, const TypeSetOfByte& ASetOf);
  // The set is cleared first. The text, trimmed, must be "[...]"; the inside is split at "," and
  // each part at "..", the pieces trimmed on the left only, so that "1 ..3" fails. A piece is a
  // decimal integer whose low byte counts; a range whose high end is below its low end adds
  // nothing. False for a text without brackets, a piece that is no integer, or a part of three
  // pieces; the members added before stay.
  static bool DecoderChaineEnSetOf(StringView AChaine, TypeSetOfByte& ASetOf);
};
