#include "CommunProduits/Objets/Declarations/PaysDistribution.h"

String NomImageDrapeau(TypePaysDistribution APays) {
  static constexpr const char16_t* kCodes[] = {u"FR", u"IT", u"BE", u"CH", u"NL",
                                               u"DE", u"GB", u"MA", u"CA", u"US"};
  return String(u"flag") + kCodes[static_cast<size_t>(APays)];
}
