#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Couleurs.h"
#include "CommunProduits/Base/String.h"

// The text work of the HTML source editor, apart from its control: re-indentation, the colouring
// of one line as ranges, the word under the caret, the suggestions, the insertion of a chosen one
// and the rewrite as a C++ literal. Columns are 1-based within a line. Stateless: any thread.

// The renderer's vocabulary in table order: tags, style properties, attributes, image prefixes,
// then the keyword values (duplicates kept).
const std::vector<String>& VocabulaireEditeurHtml();

// One tag per line, trimmed, runs of spaces shrunk to one, indented by two blanks a level; lines
// joined by CR LF.
String FormaterHtml(StringView ATexte);

// Each run of spaces made one space.
String CompacterEspaces(StringView ATexte);

// One tag span "<" ... ">" of a line; a span left open runs to the line's end.
struct TypeMatch {
  int32_t Start = 0;
  int32_t Stop = 0;
  friend bool operator==(const TypeMatch&, const TypeMatch&) = default;
};
std::vector<TypeMatch> SpansBalises(StringView ALigne);

enum class TypeFormatSource : uint8_t { Normal, Couleur, Erreur };

// Columns [Debut, Fin] of a line in one format, in the order they apply.
struct TypePlageSource {
  int32_t Debut = 0;
  int32_t Fin = 0;
  TypeFormatSource Format = TypeFormatSource::Normal;
  TColor Couleur = clBlack;
  friend bool operator==(const TypePlageSource&, const TypePlageSource&) = default;
};

inline constexpr TColor kCouleurBaliseSource = static_cast<TColor>(0xFF0000);
inline constexpr TColor kCouleurAttributSource = static_cast<TColor>(0x0000FF);
inline constexpr TColor kCouleurValeurSource = static_cast<TColor>(0x800080);

// The colouring of one line: the whole line normal first, then tags, attribute names, quoted
// values and tag names (each only when the one before found something), then the unknown tag names
// as errors.
std::vector<TypePlageSource> ColorationLigneHtml(StringView ALigne,
                                                 const std::vector<String>& AMots);

// The word around caret column ACaret (characters before the caret), trailing spaces of the line
// left out: false when the line is empty or shorter, or the bounds cross. An empty word at the
// caret (ADebut = AFin + 1) is found.
bool BornesMotCourant(StringView ALigne, int32_t ACaret, int32_t& ADebut, int32_t& AFin);

// Whether the caret stands inside a tag: looking back, "<" comes before ">".
bool DansBalise(StringView ALigne, int32_t ACaret);

// The entries beginning with AMot, in vocabulary order.
std::vector<String> SuggestionsPour(StringView AMot, const std::vector<String>& AMots);

// The line with the word [ADebut, AFin] replaced by AMot, completed by "></mot>" when it opens a
// new tag; ACaret receives the column after the insertion (characters before the caret).
String InsererSuggestion(StringView ALigne, int32_t ADebut, int32_t AFin, StringView AMot,
                         int32_t& ACaret);

// The lines as adjacent u"" literals, two blanks before each, ";" after the last; a backslash or
// double quote gets a backslash.
String SourceEnChaineCpp(StringView ATexte);
