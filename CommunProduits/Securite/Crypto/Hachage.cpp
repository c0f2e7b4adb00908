#include "CommunProduits/Securite/Crypto/Hachage.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <unicode/ucnv.h>

#include <memory>
#include <string>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"

KZ_CHAINE_RESSOURCE(Hachage, ErreurIcu, u"Erreur dans le composant ICU (%1:s, code %0:d)");

namespace {

TBytes VerifierTaille(TBytes AHachage, size_t ATaille) {
  if (AHachage.size() != ATaille) throw Exception(kMessageTailleHachage);
  return AHachage;
}

struct TFermetureConvertisseur {
  void operator()(UConverter* AConvertisseur) const { ucnv_close(AConvertisseur); }
};

[[noreturn]] void RaiserErreurIcu(UErrorCode AStatut, const char16_t* AAppel) {
  throw Exception(
      Format(ChargerChaine(Hachage_RS_ErreurIcu), {static_cast<int32_t>(AStatut), AAppel}));
}

std::string EnAnsi(StringView ATexte) {
  if (ATexte.empty()) return {};
  UErrorCode statut = U_ZERO_ERROR;
  std::unique_ptr<UConverter, TFermetureConvertisseur> convertisseur(
      ucnv_open("windows-1252", &statut));
  if (U_FAILURE(statut)) RaiserErreurIcu(statut, u"ucnv_open");
  ucnv_setSubstChars(convertisseur.get(), "?", 1, &statut);
  if (U_FAILURE(statut)) RaiserErreurIcu(statut, u"ucnv_setSubstChars");
  // One byte per UTF-16 unit at most in a single-byte code page.
  std::string ansi(ATexte.size(), '\0');
  const int32_t longueur =
      ucnv_fromUChars(convertisseur.get(), ansi.data(), static_cast<int32_t>(ansi.size()),
                      ATexte.data(), static_cast<int32_t>(ATexte.size()), &statut);
  if (U_FAILURE(statut)) RaiserErreurIcu(statut, u"ucnv_fromUChars");
  ansi.resize(static_cast<size_t>(longueur));
  return ansi;
}

}  // namespace

int TailleHachage(TypeAlgorithmeCrypto AAlgorithme) {
  const int taille = EVP_MD_get_size(AlgorithmeHachage(AAlgorithme));
  if (taille <= 0) throw Exception(kMessageTailleHachage);
  return taille;
}

TBytes HacherTampon(TypeAlgorithmeCrypto AAlgorithme, const void* AAdresse, size_t ATaille) {
  const EVP_MD* algorithme = AlgorithmeHachage(AAlgorithme);
  TBytes hachage(EVP_MAX_MD_SIZE);
  unsigned int taille = 0;
  const uint8_t vide = 0;
  VerifierOpenSsl(
      EVP_Digest(ATaille ? AAdresse : &vide, ATaille, hachage.data(), &taille, algorithme, nullptr),
      kAppelHachage, u"EVP_Digest");
  hachage.resize(taille);
  return hachage;
}

TBytes HacherOctets(TypeAlgorithmeCrypto AAlgorithme, const TBytes& AOctets) {
  return HacherTampon(AAlgorithme, AOctets.data(), AOctets.size());
}

TBytes HacherChaine(TypeAlgorithmeCrypto AAlgorithme, StringView ATexte) {
  std::string utf8 = EnUtf8(ATexte);
  TBytes hachage = HacherTampon(AAlgorithme, utf8.data(), utf8.size());
  OPENSSL_cleanse(utf8.data(), utf8.size());
  return hachage;
}

TBytes Sha256Octets(const TBytes& AOctets) {
  return VerifierTaille(HacherOctets(ALGO_SHA256, AOctets), 32);
}

TBytes Sha256Chaine(StringView ATexte) {
  return VerifierTaille(HacherChaine(ALGO_SHA256, ATexte), 32);
}

TBytes Md5Chaine(StringView ATexte) { return VerifierTaille(HacherChaine(ALGO_MD5, ATexte), 16); }

bool HachagesEgaux(const TBytes& A, const TBytes& B) {
  return A.size() == B.size() && CRYPTO_memcmp(A.data(), B.data(), A.size()) == 0;
}

String EncoderBase64Ansi(StringView ATexte) {
  const std::string ansi = EnAnsi(ATexte);
  std::string base64(4 * ((ansi.size() + 2) / 3) + 1, '\0');
  const int longueur = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()),
                                       reinterpret_cast<const unsigned char*>(ansi.data()),
                                       static_cast<int>(ansi.size()));
  base64.resize(static_cast<size_t>(longueur));
  return DepuisLatin1(base64);
}
