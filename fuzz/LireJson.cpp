// Reads arbitrary bytes as a JSON object and walks it with the path readers; the text written
// back must parse to the same object.

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Serialisation/Json/JSONUtilitaire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  IPtr<IRefJsonObject> objet;
  try {
    objet = RefJsonObjectDepuisOctets(std::span(AOctets, ATaille));
  } catch (const EInvalidCast&) {
    return 0;
  }
  if (!objet) return 0;
  TJson& json = objet->GetObjetJson();
  String texte;
  uint32_t cardinal;
  int32_t entier;
  uint8_t type;
  for (const char16_t* chemin : {u"a", u"a.b", u"_T", u"V", u"a.b.c"}) {
    TJSONUtilitaire::GetString(&json, chemin, texte, -1);
    TJSONUtilitaire::GetCardinal(&json, chemin, cardinal);
    TJSONUtilitaire::GetInteger(&json, chemin, entier);
    TJSONUtilitaire::GetStringBrute(&json, chemin, texte);
    TJSONUtilitaire::GetVariable(&json, chemin, TypeHttpVariable::TypeHttpString, texte);
  }
  TJSONUtilitaire::GetTypeVariable(&json, type);
  const IPtr<IRefJsonObject> relu = RefJsonObjectDepuisOctets(RefJsonObjectEnOctets(objet));
  if (relu->GetObjetJson() != json) __builtin_trap();
  return 0;
}
