#pragma once

#include "CommunProduits/Internet/AdressesEMail.h"

// One e-mail with an HTML body.
class TCourrierHtml {
 public:
  // The recipients of a user's address field ("a@b.fr; \"Nom\"<c@d.fr>"), all named after
  // APrenom and ANom. False, with an empty list, when the field is malformed.
  static bool TryConstruireNomsEtAdressesEMail(StringView APrenom, StringView ANom,
                                               StringView AEmail,
                                               TypeNomsEtAdressesEMail& ANomsEtAdresses);
  // The same, raising an Exception that names the whole field when it is malformed.
  static TypeNomsEtAdressesEMail ConstruireNomsEtAdressesEMail(StringView APrenom, StringView ANom,
                                                               StringView AEmail);
};
