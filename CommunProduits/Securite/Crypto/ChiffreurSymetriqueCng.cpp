#include "CommunProduits/Securite/Crypto/ChiffreurSymetriqueCng.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>

#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Securite/Crypto/Aleatoire.h"
#include "CommunProduits/Securite/Crypto/ExceptionChiffrement.h"

namespace {

constexpr size_t kTailleNonceAuthentifie = 12;
constexpr size_t kTailleTagAuthentifie = 16;
constexpr size_t kTailleHorodatageNonce = 8;

// EVP's lengths are int: long messages go through in slices.
constexpr size_t kTailleTrancheMax = size_t{1} << 30;
// What the output buffer of ChiffrerALaSuite takes per call: in the first level of cache. A call
// gives at most one block more than its input.
constexpr size_t kTailleTrancheSortie = 16384;

// Feeds ATaille bytes to the context; false on the first failure.
bool Alimenter(EVP_CIPHER_CTX* AContexte, const uint8_t* AEntree, size_t ATaille, uint8_t* ASortie,
               size_t& AProduit) {
  AProduit = 0;
  while (ATaille > 0) {
    const int tranche = static_cast<int>(std::min(ATaille, kTailleTrancheMax));
    int produit = 0;
    if (EVP_CipherUpdate(AContexte, ASortie + AProduit, &produit, AEntree, tranche) != 1)
      return false;
    AProduit += static_cast<size_t>(produit);
    AEntree += tranche;
    ATaille -= static_cast<size_t>(tranche);
  }
  return true;
}

}  // namespace

TChiffreurSymetriqueCng::TChiffreurSymetriqueCng(TypeAlgorithmeCrypto AAlgorithme,
                                                 const TBytes& ACle,
                                                 const std::optional<TBytes>& AVecteurInitial,
                                                 int ATailleBloc, int ATailleNonce,
                                                 int ATailleTag) {
  const EVP_CIPHER* algorithme = AlgorithmeChiffrement(AAlgorithme, ACle.size());
  if (!algorithme || ATailleBloc < 0 || ATailleNonce < 0 || ATailleTag < 0)
    throw EExceptionChiffrement();
  FTailleBloc = static_cast<size_t>(ATailleBloc);
  FTailleNonce = static_cast<size_t>(ATailleNonce);
  FTailleTag = static_cast<size_t>(ATailleTag);

  const bool authentifie = EVP_CIPHER_get_flags(algorithme) & EVP_CIPH_FLAG_AEAD_CIPHER;
  if (authentifie) {
    if (FTailleBloc != 0 || FTailleNonce != kTailleNonceAuthentifie ||
        FTailleTag != kTailleTagAuthentifie || AVecteurInitial)
      throw EExceptionChiffrement();
  } else {
    const size_t blocAlgorithme = static_cast<size_t>(EVP_CIPHER_get_block_size(algorithme));
    if ((FTailleBloc != 0 && FTailleBloc != blocAlgorithme) || EstAuthentifie())
      throw EExceptionChiffrement();
    if (AVecteurInitial && AVecteurInitial->size() != FTailleBloc) throw EExceptionChiffrement();
    // Without blocks the vector is zero too: it must be set again before each message, else CBC
    // would chain on from the previous one.
    if (AVecteurInitial && FTailleBloc != 0)
      FVecteurInitial = *AVecteurInitial;
    else
      FVecteurInitial.assign(static_cast<size_t>(EVP_CIPHER_get_iv_length(algorithme)), 0);
  }

  FContexteChiffrement = EVP_CIPHER_CTX_new();
  FContexteDechiffrement = EVP_CIPHER_CTX_new();
  if (!FContexteChiffrement || !FContexteDechiffrement) {
    EVP_CIPHER_CTX_free(FContexteChiffrement);
    EVP_CIPHER_CTX_free(FContexteDechiffrement);
    RaiserEchecOpenSsl(kAppelCreationCle, u"EVP_CIPHER_CTX_new");
  }
  for (const int sens : {1, 0}) {
    EVP_CIPHER_CTX* contexte = sens ? FContexteChiffrement : FContexteDechiffrement;
    if (EVP_CipherInit_ex2(contexte, algorithme, ACle.data(), nullptr, sens, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(contexte, FTailleBloc != 0) != 1) {
      EVP_CIPHER_CTX_free(FContexteChiffrement);
      EVP_CIPHER_CTX_free(FContexteDechiffrement);
      RaiserEchecOpenSsl(kAppelCreationCle, u"EVP_CipherInit_ex2");
    }
  }
}

TChiffreurSymetriqueCng::~TChiffreurSymetriqueCng() {
  EVP_CIPHER_CTX_free(FContexteChiffrement);
  EVP_CIPHER_CTX_free(FContexteDechiffrement);
}

TBytes TChiffreurSymetriqueCng::Chiffrer(const void* AAdresse, size_t ATaille) {
  const std::span<const uint8_t> clair(static_cast<const uint8_t*>(AAdresse), ATaille);
  TBytes sortie;
  ChiffrerALaSuite(std::span(&clair, 1), sortie);
  return sortie;
}

void TChiffreurSymetriqueCng::ChiffrerALaSuite(std::span<const std::span<const uint8_t>> AMorceaux,
                                               TBytes& ASortie) {
  size_t taille = 0;
  for (const std::span<const uint8_t> morceau : AMorceaux) taille += morceau.size();
  const size_t longueurChiffre =
      FTailleBloc != 0 ? FTailleBloc * (taille / FTailleBloc + 1) : taille;
  const size_t debut = ASortie.size();
  // ASortie grows only by what is written: the cipher fills a small buffer of its own, appended
  // tranche after tranche, and the output is never zero-filled first.
  ASortie.reserve(debut + FTailleNonce + longueurChiffre + FTailleTag);
  uint8_t tampon[kTailleTrancheSortie + EVP_MAX_BLOCK_LENGTH];
  // Nothing half-written stays behind a failure.
  try {
    const uint8_t* vecteur = FVecteurInitial.data();
    if (EstAuthentifie()) {
      const uint64_t maintenant = static_cast<uint64_t>(MaintenantUTCMs());
      for (size_t i = 0; i < kTailleHorodatageNonce; ++i)
        tampon[i] = static_cast<uint8_t>(maintenant >> (8 * i));
      GenererOctetsAleatoires(tampon + kTailleHorodatageNonce,
                              FTailleNonce - kTailleHorodatageNonce);
      ASortie.insert(ASortie.end(), tampon, tampon + FTailleNonce);
      vecteur = ASortie.data() + debut;
    }
    VerifierOpenSsl(EVP_CipherInit_ex2(FContexteChiffrement, nullptr, nullptr, vecteur, 1, nullptr),
                    kAppelChiffrement, u"EVP_CipherInit_ex2");

    size_t produit = 0;
    for (std::span<const uint8_t> morceau : AMorceaux) {
      while (!morceau.empty()) {
        const size_t tranche = std::min(morceau.size(), kTailleTrancheSortie);
        size_t produitTranche = 0;
        if (!Alimenter(FContexteChiffrement, morceau.data(), tranche, tampon, produitTranche))
          RaiserEchecOpenSsl(kAppelChiffrement, u"EVP_CipherUpdate");
        ASortie.insert(ASortie.end(), tampon, tampon + produitTranche);
        produit += produitTranche;
        morceau = morceau.subspan(tranche);
      }
    }
    int dernier = 0;
    VerifierOpenSsl(EVP_CipherFinal_ex(FContexteChiffrement, tampon, &dernier), kAppelChiffrement,
                    u"EVP_CipherFinal_ex");
    ASortie.insert(ASortie.end(), tampon, tampon + dernier);
    produit += static_cast<size_t>(dernier);
    if (produit != longueurChiffre) throw EExceptionChiffrement();

    if (EstAuthentifie()) {
      VerifierOpenSsl(EVP_CIPHER_CTX_ctrl(FContexteChiffrement, EVP_CTRL_AEAD_GET_TAG,
                                          static_cast<int>(FTailleTag), tampon),
                      kAppelChiffrement, u"EVP_CIPHER_CTX_ctrl");
      ASortie.insert(ASortie.end(), tampon, tampon + FTailleTag);
    }
  } catch (...) {
    ASortie.resize(debut);
    throw;
  }
}

bool TChiffreurSymetriqueCng::EssayerDechiffrer(const void* AAdresse, size_t ATaille,
                                                TBytes& AClair) {
  // A buffer of its own: the input may lie in AClair.
  TBytes clair;
  const bool reussi =
      DechiffrerVers(std::span(static_cast<const uint8_t*>(AAdresse), ATaille), clair);
  AClair = std::move(clair);
  return reussi;
}

bool TChiffreurSymetriqueCng::EssayerDechiffrerDans(std::span<const uint8_t> AChiffre,
                                                    TTamponOctets& AClair) {
  return DechiffrerVers(AChiffre, AClair);
}

// AClair is sized for the output, then cut to what was produced; its content only counts on true.
template <class TTampon>
bool TChiffreurSymetriqueCng::DechiffrerVers(std::span<const uint8_t> AChiffre, TTampon& AClair) {
  AClair.clear();
  if (AChiffre.size() < FTailleNonce + FTailleTag) return false;
  AClair.resize(AChiffre.size() - FTailleNonce - FTailleTag + FTailleBloc);
  size_t produit = 0;
  if (!DechiffrerEn(AChiffre, AClair.data(), produit)) {
    OPENSSL_cleanse(AClair.data(), AClair.size());
    AClair.clear();
    return false;
  }
  AClair.resize(produit);
  return true;
}

bool TChiffreurSymetriqueCng::EssayerDechiffrerSurPlace(std::span<uint8_t> AChiffre,
                                                        std::span<uint8_t>& AClair) {
  AClair = {};
  if (AChiffre.size() < FTailleNonce + FTailleTag) return false;
  // One update over the whole input: a later one would write a held block behind its input.
  if (AChiffre.size() > kTailleTrancheMax)
    return TChiffreur::EssayerDechiffrerSurPlace(AChiffre, AClair);
  // The clear bytes take the cipher text's place: OpenSSL reads each block before writing it.
  uint8_t* sortie = AChiffre.data() + FTailleNonce;
  size_t produit = 0;
  if (!DechiffrerEn(AChiffre, sortie, produit)) {
    OPENSSL_cleanse(AChiffre.data(), AChiffre.size());
    return false;
  }
  AClair = {sortie, produit};
  return true;
}

// ASortie takes the clear bytes; it may be where the cipher text lies, never partly over it.
bool TChiffreurSymetriqueCng::DechiffrerEn(std::span<const uint8_t> AChiffre, uint8_t* ASortie,
                                           size_t& AProduit) {
  const uint8_t* entree = AChiffre.data();
  const size_t longueurChiffre = AChiffre.size() - FTailleNonce - FTailleTag;
  const uint8_t* vecteur = EstAuthentifie() ? entree : FVecteurInitial.data();
  AProduit = 0;
  int dernier = 0;
  bool reussi =
      EVP_CipherInit_ex2(FContexteDechiffrement, nullptr, nullptr, vecteur, 0, nullptr) == 1 &&
      Alimenter(FContexteDechiffrement, entree + FTailleNonce, longueurChiffre, ASortie, AProduit);
  if (reussi && EstAuthentifie()) {
    // The tag is only read by OpenSSL; the cast is its interface's.
    auto* tag = const_cast<uint8_t*>(entree + FTailleNonce + longueurChiffre);
    reussi = EVP_CIPHER_CTX_ctrl(FContexteDechiffrement, EVP_CTRL_AEAD_SET_TAG,
                                 static_cast<int>(FTailleTag), tag) == 1;
  }
  reussi = reussi && EVP_CipherFinal_ex(FContexteDechiffrement, ASortie + AProduit, &dernier) == 1;
  if (!reussi) {
    OublierErreursOpenSsl();
    return false;
  }
  AProduit += static_cast<size_t>(dernier);
  return true;
}

bool TChiffreurSymetriqueCng::ChiffrerSurPlace(std::span<uint8_t> AZone, size_t ATailleClair,
                                               size_t& ATailleChiffre) {
  // The nonce would have to come first: the clear bytes would move.
  if (EstAuthentifie() || ATailleClair > kTailleTrancheMax)
    return TChiffreur::ChiffrerSurPlace(AZone, ATailleClair, ATailleChiffre);
  const size_t longueurChiffre =
      FTailleBloc != 0 ? FTailleBloc * (ATailleClair / FTailleBloc + 1) : ATailleClair;
  if (longueurChiffre > AZone.size()) return false;
  uint8_t* zone = AZone.data();
  VerifierOpenSsl(EVP_CipherInit_ex2(FContexteChiffrement, nullptr, nullptr, FVecteurInitial.data(),
                                     1, nullptr),
                  kAppelChiffrement, u"EVP_CipherInit_ex2");
  size_t produit = 0;
  if (!Alimenter(FContexteChiffrement, zone, ATailleClair, zone, produit))
    RaiserEchecOpenSsl(kAppelChiffrement, u"EVP_CipherUpdate");
  int dernier = 0;
  VerifierOpenSsl(EVP_CipherFinal_ex(FContexteChiffrement, zone + produit, &dernier),
                  kAppelChiffrement, u"EVP_CipherFinal_ex");
  produit += static_cast<size_t>(dernier);
  if (produit != longueurChiffre) throw EExceptionChiffrement();
  ATailleChiffre = produit;
  return true;
}
