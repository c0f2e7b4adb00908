#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CommunProduits/Base/String.h"

// One run of a header line's UTF-8 bytes: all white space (space, TAB) or none.
struct TypeMorceauEnteteMime {
  std::string Valeur;
  // The Q form: the 67 safe characters kept, every other byte as "=XX".
  std::string ValeurEncodee;
  bool ContientUnCaractereEtendu = false;
  // Tracked only when quotes must stay paired.
  bool ContientUnGuillemet = false;
  bool ContientUneParenthese = false;
  int32_t TailleValeur = 0;
  int32_t TailleValeurEncodee = 0;

  TypeMorceauEnteteMime(std::string AValeur, bool AGuillemetsAparies);
};

using TypeMorceauxEnteteMime = std::vector<TypeMorceauEnteteMime>;

// Which chunks of a line go into encoded words.
using TypeSelectionMorceaux = std::vector<bool>;

class TEncodageEnteteMime {
 public:
  // AEntete with its non-ASCII runs as RFC 2047 encoded words; an all-ASCII line is returned
  // unchanged. Neighbouring runs share one word when that makes the line shorter. With
  // AGuillemetsAparies (a display name and its address), a quoted string or a comment is never
  // left half encoded. A word longer than 75 characters is cut into several, joined by CR LF and
  // a blank.
  static String EncoderEntete(StringView AEntete, bool AGuillemetsAparies);

  // The steps of the encoding, open to the differential tests.
  static TypeMorceauxEnteteMime Decouper(StringView AEntete, bool AGuillemetsAparies);
  // The extended chunks, widened by the quote rule.
  static TypeSelectionMorceaux SelectionInitiale(const TypeMorceauxEnteteMime& AMorceaux);
  // The length of the line that ASelection produces.
  static int64_t Cout(const TypeMorceauxEnteteMime& AMorceaux,
                      const TypeSelectionMorceaux& ASelection);
  // Which runs between encoded chunks join their neighbours.
  static TypeSelectionMorceaux Optimiser(const TypeMorceauxEnteteMime& AMorceaux,
                                         const TypeSelectionMorceaux& ASelection,
                                         bool AGuillemetsAparies);
};
