#pragma once

#include <vector>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Securite/Crypto/AppelsCrypto.h"
#include "CommunProduits/Securite/Crypto/Certificat.h"
#include "CommunProduits/Securite/Crypto/PointeursOpenSsl.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/TypesDelegation.h"

// Readers of an OpenID Connect provider's discovery document and key set (local copies), and the
// provider's signature keys.

// One signature key of the provider.
class IJwk : public IInterface {
 public:
  static constexpr TGUID IID{"{A97A32D1-9F50-48D7-B4D4-912796624381}"};
  using Parent = IInterface;

  virtual bool EstSignature() = 0;
  virtual String GetKid() = 0;
  // RSA PKCS #1 v1.5 over the digest of AAlgorithmeHachage; raises when the signature does not
  // verify. Only ALGO_SHA256 and ALGO_SHA384 are accepted: any other raises before hashing. The
  // caller chooses the algorithm itself, never from a token's header, and never accepts a token
  // whose header says "none" or names an HMAC algorithm.
  virtual void VerifierSignature(const TBytes& ADonnees, const TBytes& ASignature,
                                 TypeAlgorithmeCrypto AAlgorithmeHachage) = 0;
};

// What both kinds of key hold: the kid and the use.
class TJwk : public TImplemente<TObjetInterfacable, IJwk> {
 public:
  KZ_CLASSE(TJwk, TObjetInterfacable)
  TJwk(StringView AKid, bool AEstSignature)
      : TImplemente(true), FKid(AKid), FEstSignature(AEstSignature) {}

  bool EstSignature() override { return FEstSignature; }
  String GetKid() override { return FKid; }

 private:
  String FKid;
  bool FEstSignature;
};

// A key given by its certificate ("x5c").
class TJwkCertificat : public TJwk {
 public:
  KZ_CLASSE(TJwkCertificat, TJwk)
  TJwkCertificat(StringView AKid, bool AEstSignature, IPtr<ICertificat> ACertificat)
      : TJwk(AKid, AEstSignature), FCertificat(std::move(ACertificat)) {}

  void VerifierSignature(const TBytes& ADonnees, const TBytes& ASignature,
                         TypeAlgorithmeCrypto AAlgorithmeHachage) override;

 private:
  IPtr<ICertificat> FCertificat;
};

// A key given by its RSA modulus and exponent ("n" and "e").
class TJwkKeyHandle : public TJwk {
 public:
  KZ_CLASSE(TJwkKeyHandle, TJwk)
  // Raises when the numbers make no RSA key.
  TJwkKeyHandle(StringView AKid, bool AEstSignature, const TBytes& AModule,
                const TBytes& AExposant);

  void VerifierSignature(const TBytes& ADonnees, const TBytes& ASignature,
                         TypeAlgorithmeCrypto AAlgorithmeHachage) override;

 private:
  TPtrClePublique FCle;
};

struct TypeResultatInterpretationWellKnown {
  String Issuer;
  String JwksUri;
  String UrlLogout;
  String UserInfoEndPoint;
  std::vector<TypeClaim> Claims;
  TypeStatutContactServeur ServeurContacte = scs_Inconnu;
};

class TInterpreteurOidc : public TClasseNonInstanciable {
 public:
  // Never raises: a file that cannot be read or is not a JSON object gives scs_Erreur and empty
  // fields; no address and no file give scs_Inconnu.
  static TypeResultatInterpretationWellKnown InterpreterWellKnown(StringView ANomFichier,
                                                                  StringView AUrlWellKnown);
  // Every key whose "use" is "sig", in document order; keys that cannot be built are left out.
  static std::vector<IPtr<IJwk>> InterpreterJwks(StringView ANomFichier, StringView AUrlJwks);
};
