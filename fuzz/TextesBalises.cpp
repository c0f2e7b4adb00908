// Arbitrary UTF-8 through the text operations that meet outside texts: entity decoding, tag
// stripping, pretty-printing, the byte-set text form. None may crash or hang; a set read back
// from its own text must be the same set.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CommunProduits/Objets/Balisage/FragmentSgml.h"
#include "CommunProduits/Objets/Ensembles/EncodageSetOf.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const String texte =
      DepuisUtf8(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));
  try {
    DecoderEntitesNommees(texte, CreerEntitesHtmlParDefaut(), ATaille % 2 == 0);
  } catch (const Exception&) {
  }
  RemplacerCaracteresNonEncodables(texte, TEncodageTexte::ASCII(), CreerEntitesHtmlParDefaut());
  SupprimerBalises(texte, true);
  try {
    TXMLUtils::FormaterXML(texte);
  } catch (const Exception&) {
  }
  TXMLUtils::AssurerDeclarationUtf8(texte);
  TypeSetOfByte ensemble;
  if (TEncodageSetOf::DecoderChaineEnSetOf(texte, ensemble)) {
    String forme;
    TEncodageSetOf::EncoderSetOfEnCHaine(forme, ensemble);
    TypeSetOfByte relu;
    if (!TEncodageSetOf::DecoderChaineEnSetOf(forme, relu) || relu != ensemble) __builtin_trap();
  }
  return 0;
}
