#pragma once

#include <cstdint>
#include <optional>

#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"

// Kinds of the typed variables {"_T": kind, "V": value}, numbered as peers number them.
enum class TypeHttpVariable : uint8_t {
  TypeHttpCategorie,
  TypeHttpCardinal,
  TypeHttpBoolean,
  TypeHttpString,
  TypeHttpColor,
  TypeHttpAlignment_Inutilise,
  TypeHttpFontStyles_Inutilise,
  TypeHttpDateTime,
  TypeHttpDomaine,
  TypeHttpTraduction,
  TypeHttpNote,
  TypeHttpEnsembleCardinal,
  _TypeHttpLongNote_Inutilise,
  TypeHttpDouble,
  TypeHttpArrondi,
  TypeHttpEnsemble,
  TypeHttpIP,
  TypeHttpUrl,
  TypeHttpSetOf_MrFiche,
  _TypeHttpDoubleNote_Inutilise,
  TypeHttpInteger,
  TypeHttpHtml,
  _TypeHttpJSON_Inutilise,
  TypeHttpChaineBrute,
  TypeHttpElement,
  TypeHttpFichierBase64,
  TypeHttpEnsembleNombre,
  TypeHttpHtmlSafe
};

// Members addressed by dotted paths ("a.b.c": member c of object b of object a). Readers never
// raise for missing or ill-typed members: they answer false with an empty or zero value, and the
// pointers they give point into the tree (valid while it lives and is not changed). A value
// handed to a writer belongs to the tree once added.
class TJSONUtilitaire : public TClasseNonInstanciable {
 public:
  // The object of the text; nothing when it does not parse or is not an object.
  static std::optional<TJson> Parse(StringView AChaine);
  // The value's compact text; empty for nothing.
  static String ToStr(const TJson* AJSON);

  // Adds the member at the path (trimmed), creating missing levels and replacing a member of that
  // name, a level that is not an object included. Returns the object that received it; nothing
  // for no object or a blank path, AVal being then left as it was.
  static TJson* AddPair(TJson* AJSON, StringView Str, TJson&& Val);
  // {"G": genre when >= 0, "L": label when not empty, "P": position when >= 0}.
  static TJson CreerObjet(int32_t AGenre, StringView ALibelle, int32_t APosition);
  static bool GetObjet(TJson* AJSON, StringView ANom, TJson*& Val);
  // AddPair of the array; without one, AJSON unchanged.
  static TJson* AjouterTableau(TJson* AJSON, StringView ANom, std::optional<TJson> ATableau);
  static bool GetTableau(TJson* AJSON, StringView ANom, TJson*& ATableau);
  // A string whose line breaks (CR LF, CR, LF) are single LFs.
  static TJson* SetString(TJson* AJSON, StringView Str, StringView Val);
  // A JSON string only (a number is not one).
  static bool GetStringNative(TJson* AJSON, StringView Str, String& Val);
  // With ATailleMax not 0 the text, its line breaks counted as one character, is cut to
  // ATailleMax characters (-1: 10000); the text returned ends its lines with CR LF.
  static bool GetString(TJson* AJSON, StringView Str, String& Val, int32_t ATailleMax);
  // True when the path names an object; Val is then its text if it is a typed variable of kind
  // TypeHttpChaineBrute, else empty.
  static bool GetStringBrute(TJson* AJSON, StringView Str, String& Val);
  // Integer numbers only (1.5 and 1E3 give false), within the 32-bit range.
  static bool GetInteger(TJson* AJSON, StringView Str, int32_t& Val);
  static TJson* SetCardinal(TJson* AJSON, StringView Str, uint32_t Val);
  // A non-negative integer number read as a 64-bit integer; its low 32 bits.
  static bool GetCardinal(TJson* AJSON, StringView Str, uint32_t& Val);
  // The low byte of "_T"; true when it names a kind (0 to 27).
  static bool GetTypeVariable(TJson* AJSONVariable, uint8_t& ATypeVariable);
  // The member "V", or nothing.
  static TJson* GetValueVariable(TJson* AJSONVariable);
  // The variable is the member at Str (AJSON itself for an empty path): true and its "V" when
  // its kind is AType.
  static bool GetVariable(TJson* AJSON, StringView Str, TypeHttpVariable AType, TJson*& AValeur);
  // The same, then its text when "V" is a string, or a number's text.
  static bool GetVariable(TJson* AJSON, StringView Str, TypeHttpVariable AType, String& Val);
};
