#include "CommunProduits/Transports/DescriptionsCanaux.h"

#include "CommunProduits/Base/Format.h"

String EchapperJson(StringView ATexte) {
  constexpr char16_t kChiffres[] = u"0123456789abcdef";
  String resultat;
  resultat.reserve(ATexte.size());
  for (char16_t c : ATexte) {
    switch (c) {
      case u'\\':
        resultat += u"\\\\";
        break;
      case u'"':
        resultat += u"\\\"";
        break;
      case u'\b':
        resultat += u"\\b";
        break;
      case u'\f':
        resultat += u"\\f";
        break;
      case u'\n':
        resultat += u"\\n";
        break;
      case u'\r':
        resultat += u"\\r";
        break;
      case u'\t':
        resultat += u"\\t";
        break;
      default:
        if (c < 0x20) {
          resultat += u"\\u00";
          resultat += kChiffres[c >> 4];
          resultat += kChiffres[c & 0xF];
        } else {
          resultat += c;
        }
    }
  }
  return resultat;
}

String DescriptionTubeNomme(StringView ARole, StringView ANom, uint64_t ACanal, THandle AHandle) {
  return Format(
      u"{\"type\":\"namedpipe\",\"role\":\"%0:s\",\"name\":\"%1:s\",\"id\":\"CN_%2:d\",\"handle\":"
      u"\"%3:d\"}",
      {ARole, EchapperJson(ANom), ACanal, AHandle});
}

namespace {

String DescriptionSocket(StringView ARole, StringView AAdresseLocale, StringView AAdresseDistante,
                         uint64_t ACanal, THandle AHandle) {
  return Format(
      u"{\"type\":\"tcp\",\"role\":\"%0:s\",\"localaddress\":\"%1:s\",\"remoteaddress\":\"%2:s\","
      u"\"id\":\"CN_%3:d\",\"handle\":\"%4:d\"}",
      {ARole, EchapperJson(AAdresseLocale), EchapperJson(AAdresseDistante), ACanal, AHandle});
}

}  // namespace

String DescriptionSocketClient(StringView AAdresseLocale, StringView AAdresseDistante,
                               uint64_t ACanal, THandle AHandle) {
  return DescriptionSocket(u"client", AAdresseLocale, AAdresseDistante, ACanal, AHandle);
}

String DescriptionSocketServeur(StringView AAdresseLocale, StringView AAdresseDistante,
                                uint64_t ACanal, THandle AHandle) {
  return DescriptionSocket(u"server", AAdresseLocale, AAdresseDistante, ACanal, AHandle);
}
