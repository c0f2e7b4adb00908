#pragma once

#include <vector>

#include "CommunProduits/Securite/Crypto/Certificat.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParamAuthWsFed.h"

// Reader of the local copy of a WS-Federation identity provider's federation metadata.
class TInterpreteurMetadataWsFed : public TClasseNonInstanciable {
 public:
  struct TResultatInterpretation {
    TypeParamAuthWsFed ParamAuthWsFed;  // only its UrlLogin and Claims
    TypeStatutContactServeur ServeurWsFedContacte = scs_Inconnu;
    std::vector<IPtr<ICertificat>> CertificatsSignature;
  };

  // Never raises: an error gives scs_Erreur with what was read before it. A claim type without
  // "Uri" is left out.
  static TResultatInterpretation Interpreter(StringView ANomFichier, StringView AUrlMetadata);
};
