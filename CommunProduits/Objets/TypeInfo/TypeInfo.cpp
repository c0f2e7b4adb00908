#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

#include "CommunProduits/Objets/Temps/Horodatage.h"

static_assert(sizeof(TDateTime) == 8, "TDateTime is described as a double");

StringView NomGenre(TypeGenre AGenre) {
  static constexpr StringView noms[] = {
      u"tkUnknown", u"tkInteger",  u"tkChar",    u"tkEnumeration", u"tkFloat",   u"tkString",
      u"tkSet",     u"tkClass",    u"tkMethod",  u"tkWChar",       u"tkLString", u"tkWString",
      u"tkVariant", u"tkArray",    u"tkRecord",  u"tkInterface",   u"tkInt64",   u"tkDynArray",
      u"tkUString", u"tkClassRef", u"tkPointer", u"tkProcedure",   u"tkMRecord"};
  const auto indice = static_cast<size_t>(AGenre);
  return indice < std::size(noms) ? noms[indice] : noms[0];
}
