/*
 * Turns an OpenID Connect provider's local documents into usable data: the discovery document
 * gives addresses and claim names, the key set gives signature keys. Both readers parse the file
 * through ObjetDuFichier; InterpreterJwks then has ConstruireCle build a key from its certificate
 * or from its RSA numbers. Either kind of key checks the digest algorithm before it verifies a
 * signature.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/InterpreteurOidc.h"

#include <openssl/core_names.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <memory>
#include <optional>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Securite/Crypto/ExceptionChiffrement.h"
#include "CommunProduits/Serialisation/Json/JSONUtilitaire.h"
#include "CommunProduits/Serialisation/Textes/Base64.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/DocumentsFournisseur.h"

KZ_CHAINE_RESSOURCE(InterpreteurOidc, AlgorithmeRefuse,
                    u"Algorithme de hachage refusé pour vérifier une signature (0x%0:.8x)");

namespace {

// Shared gate of both kinds of key: it raises for anything but SHA-256 and SHA-384, so it must run
// before a verification uses the algorithm.
void VerifierAlgorithme(TypeAlgorithmeCrypto AAlgorithme) {
  if (AAlgorithme != ALGO_SHA256 && AAlgorithme != ALGO_SHA384)
    throw EExceptionChiffrement(
        Format(ChargerChaine(InterpreteurOidc_RS_AlgorithmeRefuse), {AAlgorithme}));
}

using TPtrConstructeurParametres =
    std::unique_ptr<OSSL_PARAM_BLD, TLiberationOpenSsl<OSSL_PARAM_BLD_free>>;
using TPtrParametres = std::unique_ptr<OSSL_PARAM, TLiberationOpenSsl<OSSL_PARAM_free>>;
using TPtrGrandNombre = std::unique_ptr<BIGNUM, TLiberationOpenSsl<BN_free>>;

TPtrGrandNombre GrandNombre(const TBytes& AOctets) {
  // The bytes are read most significant first: 01 00 01 gives 65537, the usual RSA exponent.
  TPtrGrandNombre nombre(BN_bin2bn(AOctets.data(), static_cast<int>(AOctets.size()), nullptr));
  if (!nombre) RaiserEchecOpenSsl(kAppelCreationCle, u"BN_bin2bn");
  return nombre;
}

// Base64url without padding, as the key set writes its numbers; null for any other text.
std::optional<TBytes> DecoderBase64Url(StringView ATexte) {
  String standard(ATexte);
  // Maps the URL alphabet to the standard one, so a-b_ becomes a+b/. A + or / already in the text
  // is refused, as this alphabet does not contain them.
  for (char16_t& c : standard) {
    if (c == u'-')
      c = u'+';
    else if (c == u'_')
      c = u'/';
    else if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
               c == u'='))
      return std::nullopt;
  }
  TBytes octets = DecoderBase64(standard);
  // An empty result counts as a failure, so an empty number never reaches the key.
  if (octets.empty()) return std::nullopt;
  return octets;
}

std::optional<TJson> ObjetDuFichier(StringView ANomFichier) {
  String texte;
  if (!LireDocumentFournisseur(ANomFichier, texte)) return std::nullopt;
  return TJSONUtilitaire::Parse(texte);
}

String Membre(TJson& AObjet, StringView ANom) {
  String valeur;
  TJSONUtilitaire::GetString(&AObjet, ANom, valeur, -1);
  return valeur;
}

// Returns null for a key of an unsupported form, while numbers that OpenSSL refuses raise;
// InterpreterJwks leaves the key out in both cases. The signature flag is simply true because that
// caller has already filtered on use.
IPtr<IJwk> ConstruireCle(TJson& ACle, StringView AKid) {
  TJson* x5c = nullptr;
  // A certificate takes precedence over n and e, and only the first in the list is read; an empty
  // list falls through to the numbers.
  if (TJSONUtilitaire::GetTableau(&ACle, u"x5c", x5c) && !x5c->empty()) {
    if (!(*x5c)[0].is_string()) return nullptr;
    const TBytes der = DecoderBase64(DepuisUtf8((*x5c)[0].get<std::string>()));
    return CreerReference<IJwk, TJwkCertificat>(AKid, true, ChargerCertificat(der));
  }
  // Without a certificate, only keys that state RS256 are built from their numbers.
  if (Membre(ACle, u"alg") != u"RS256") return nullptr;
  const std::optional<TBytes> module = DecoderBase64Url(Membre(ACle, u"n"));
  const std::optional<TBytes> exposant = DecoderBase64Url(Membre(ACle, u"e"));
  if (!module || !exposant) return nullptr;
  return CreerReference<IJwk, TJwkKeyHandle>(AKid, true, *module, *exposant);
}

}  // namespace

void TJwkCertificat::VerifierSignature(const TBytes& ADonnees, const TBytes& ASignature,
                                       TypeAlgorithmeCrypto AAlgorithmeHachage) {
  VerifierAlgorithme(AAlgorithmeHachage);
  FCertificat->VerifierSignature(ADonnees, ASignature, AAlgorithmeHachage);
}

TJwkKeyHandle::TJwkKeyHandle(StringView AKid, bool AEstSignature, const TBytes& AModule,
                             const TBytes& AExposant)
    : TJwk(AKid, AEstSignature) {
  // Both numbers must outlive OSSL_PARAM_BLD_to_param: pushing them keeps only pointers, and their
  // values are copied there.
  const TPtrGrandNombre n = GrandNombre(AModule);
  const TPtrGrandNombre e = GrandNombre(AExposant);
  TPtrConstructeurParametres constructeur(OSSL_PARAM_BLD_new());
  if (!constructeur) RaiserEchecOpenSsl(kAppelCreationCle, u"OSSL_PARAM_BLD_new");
  VerifierOpenSsl(OSSL_PARAM_BLD_push_BN(constructeur.get(), OSSL_PKEY_PARAM_RSA_N, n.get()),
                  kAppelCreationCle, u"OSSL_PARAM_BLD_push_BN");
  VerifierOpenSsl(OSSL_PARAM_BLD_push_BN(constructeur.get(), OSSL_PKEY_PARAM_RSA_E, e.get()),
                  kAppelCreationCle, u"OSSL_PARAM_BLD_push_BN");
  const TPtrParametres parametres(OSSL_PARAM_BLD_to_param(constructeur.get()));
  if (!parametres) RaiserEchecOpenSsl(kAppelCreationCle, u"OSSL_PARAM_BLD_to_param");
  const TPtrContexteCle contexte(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  if (!contexte) RaiserEchecOpenSsl(kAppelCreationCle, u"EVP_PKEY_CTX_new_from_name");
  VerifierOpenSsl(EVP_PKEY_fromdata_init(contexte.get()), kAppelCreationCle,
                  u"EVP_PKEY_fromdata_init");
  EVP_PKEY* cle = nullptr;
  VerifierOpenSsl(EVP_PKEY_fromdata(contexte.get(), &cle, EVP_PKEY_PUBLIC_KEY, parametres.get()),
                  kAppelCreationCle, u"EVP_PKEY_fromdata");
  // The key created by EVP_PKEY_fromdata belongs to the caller, so FCle takes it over once the
  // call has succeeded.
  FCle.reset(cle);
}

void TJwkKeyHandle::VerifierSignature(const TBytes& ADonnees, const TBytes& ASignature,
                                      TypeAlgorithmeCrypto AAlgorithmeHachage) {
  VerifierAlgorithme(AAlgorithmeHachage);
  TPtrContexteHachage contexte(EVP_MD_CTX_new());
  if (!contexte) RaiserEchecOpenSsl(kAppelVerificationSignature, u"EVP_MD_CTX_new");
  // Belongs to the digest context, which frees it; it must not be freed here.
  EVP_PKEY_CTX* contexteCle = nullptr;
  VerifierOpenSsl(EVP_DigestVerifyInit(contexte.get(), &contexteCle,
                                       AlgorithmeHachage(AAlgorithmeHachage), nullptr, FCle.get()),
                  kAppelVerificationSignature, u"EVP_DigestVerifyInit");
  VerifierOpenSsl(EVP_PKEY_CTX_set_rsa_padding(contexteCle, RSA_PKCS1_PADDING),
                  kAppelVerificationSignature, u"EVP_PKEY_CTX_set_rsa_padding");
  // Only 1 means a valid signature: 0 is a mismatch and a negative value another failure, so
  // testing for non-zero would accept errors.
  if (EVP_DigestVerify(contexte.get(), ASignature.data(), ASignature.size(), ADonnees.data(),
                       ADonnees.size()) != 1)
    RaiserEchecOpenSsl(kAppelVerificationSignature, u"EVP_DigestVerify");
}

TypeResultatInterpretationWellKnown TInterpreteurOidc::InterpreterWellKnown(
    StringView ANomFichier, StringView AUrlWellKnown) {
  TypeResultatInterpretationWellKnown resultat;
  if (ANomFichier.empty() && AUrlWellKnown.empty()) return resultat;
  std::optional<TJson> document = ObjetDuFichier(ANomFichier);
  if (!document) {
    resultat.ServeurContacte = scs_Erreur;
    return resultat;
  }
  resultat.Issuer = Membre(*document, u"issuer");
  resultat.JwksUri = Membre(*document, u"jwks_uri");
  resultat.UrlLogout = Membre(*document, u"end_session_endpoint");
  resultat.UserInfoEndPoint = Membre(*document, u"userinfo_endpoint");
  TJson* claims = nullptr;
  // Claim entries that are not strings are skipped; the provider's list gives names only, so
  // descriptions stay empty.
  if (TJSONUtilitaire::GetTableau(&*document, u"claims_supported", claims))
    for (const TJson& claim : *claims)
      if (claim.is_string()) resultat.Claims.push_back({DepuisUtf8(claim.get<std::string>()), {}});
  resultat.ServeurContacte = scs_Contacte;
  return resultat;
}

std::vector<IPtr<IJwk>> TInterpreteurOidc::InterpreterJwks(StringView ANomFichier,
                                                           StringView AUrlJwks) {
  std::vector<IPtr<IJwk>> cles;
  if (ANomFichier.empty() && AUrlJwks.empty()) return cles;
  std::optional<TJson> document = ObjetDuFichier(ANomFichier);
  TJson* tableau = nullptr;
  // An unreadable document or one without a keys array gives an empty list, which the caller
  // cannot tell from a provider with no signature key.
  if (!document || !TJSONUtilitaire::GetTableau(&*document, u"keys", tableau)) return cles;
  for (TJson& cle : *tableau) {
    if (!cle.is_object() || Membre(cle, u"use") != u"sig") continue;
    // Caught per key, so one bad entry does not cost the provider's other keys.
    try {
      if (IPtr<IJwk> jwk = ConstruireCle(cle, Membre(cle, u"kid"))) cles.push_back(std::move(jwk));
    } catch (const Exception&) {
      // A key that cannot be built is left out.
    }
  }
  return cles;
}
