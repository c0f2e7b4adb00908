#pragma once

#include <vector>

#include "CommunProduits/Securite/Crypto/Certificat.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/TypesDelegation.h"

// Reader of the local copy of a SAML 2.0 identity provider's metadata.
class TInterpreteurMetadataSaml : public TClasseNonInstanciable {
 public:
  struct TResultatInterpretation {
    String UrlLogin;  // single sign-on with the HTTP-Redirect binding
    std::vector<TypeClaim> Claims;
    TypeStatutContactServeur ServeurWsFedContacte = scs_Inconnu;
    std::vector<IPtr<ICertificat>> CertificatsSignature;
  };

  // Never raises: an error gives scs_Erreur with what was read before it.
  static TResultatInterpretation Interpreter(StringView ANomFichier, StringView AUrlMetadata);
};
