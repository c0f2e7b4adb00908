#pragma once

#include <functional>

#include "CommunProduits/Base/String.h"

// Readers of the two texts of translations, by plain substring searches.

// A CHAINES text: a sequence of elements
//   <chaine numero="412" cle="Unite_RS_Nom">text</chaine>   or   <chaine cle="Unite_RS_Nom"/>
// whose last attribute is cle; nothing else of the document is read. Calls AEntree for each
// element in order with its key and text (XML entities decoded; the text's line breaks made CR LF,
// then trimmed) and its prefix: the number found from the element on, followed by one space
// (an element without numero takes the next element's number), empty when none follows. A
// reference without its ";" raises the entity decoder's exception; an element without its end
// ends the reading.
using TypeEntreeChaines =
    std::function<void(const String& ACle, const String& ATexte, const String& APrefixe)>;
void AnalyserChaines(StringView ATexte, const TypeEntreeChaines& AEntree);

// A DRC text: a comment header, one "#define NAME ID" line per resource string (ID five decimal
// digits), then STRINGTABLE, BEGIN, one row TAB NAME "," TAB L"value" per string in the order of
// the defines, END. In a value a backslash escapes the next character: r, n and t are CR, LF and
// TAB, x and four hexadecimal digits a UTF-16 code unit, any other character itself.
class TLecteurDrc {
 public:
  explicit TLecteurDrc(StringView ATexte) : FTexte(ATexte) {}

  // The next define; false after the last. An ID that does not read raises EConvertError.
  bool Suivante(String& ANom, int32_t& AIdentifiant);
  // The value of NAME's row, searched from after the last row read, its line breaks made CR LF;
  // empty without such a row.
  String LireValeur(StringView ANom);

 private:
  StringView FTexte;
  size_t FDefines = 0;
  size_t FLignes = 0;
};
