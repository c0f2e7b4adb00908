#include "CommunProduits/Securite/Crypto/HachageFlux.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Serialisation/CustomFormateur.h"

namespace {

constexpr size_t kTailleBlocLecture = 16384;

struct TLiberationContexte {
  void operator()(EVP_MD_CTX* AContexte) const { EVP_MD_CTX_free(AContexte); }
};

TBytes HacherDepuisDebut(const EVP_MD* AAlgorithme, TFlux& AFlux) {
  std::unique_ptr<EVP_MD_CTX, TLiberationContexte> contexte(EVP_MD_CTX_new());
  if (!contexte) RaiserEchecOpenSsl(kAppelHachage, u"EVP_MD_CTX_new");
  VerifierOpenSsl(EVP_DigestInit_ex2(contexte.get(), AAlgorithme, nullptr), kAppelHachage,
                  u"EVP_DigestInit_ex2");
  AFlux.SetPosition(0);
  std::vector<uint8_t> bloc(kTailleBlocLecture);
  for (uint64_t restant = AFlux.Taille(); restant > 0;) {
    const size_t taille = static_cast<size_t>(std::min<uint64_t>(restant, bloc.size()));
    if (AFlux.Lire(bloc.data(), taille) != taille) ErreurLectureFlux();
    VerifierOpenSsl(EVP_DigestUpdate(contexte.get(), bloc.data(), taille), kAppelHachage,
                    u"EVP_DigestUpdate");
    restant -= taille;
  }
  TBytes hachage(EVP_MAX_MD_SIZE);
  unsigned int taille = 0;
  VerifierOpenSsl(EVP_DigestFinal_ex(contexte.get(), hachage.data(), &taille), kAppelHachage,
                  u"EVP_DigestFinal_ex");
  hachage.resize(taille);
  return hachage;
}

}  // namespace

TBytes HacherFlux(TypeAlgorithmeCrypto AAlgorithme, TFlux& AFlux) {
  if (const auto* memoire = dynamic_cast<const TFluxMemoire*>(&AFlux))
    return HacherOctets(AAlgorithme, memoire->Octets());
  const EVP_MD* algorithme = AlgorithmeHachage(AAlgorithme);
  const uint64_t position = AFlux.Position();
  TBytes hachage;
  try {
    hachage = HacherDepuisDebut(algorithme, AFlux);
  } catch (...) {
    AFlux.SetPosition(position);
    throw;
  }
  AFlux.SetPosition(position);
  return hachage;
}

TBytes Md5Flux(TFlux& AFlux) {
  TBytes hachage = HacherFlux(ALGO_MD5, AFlux);
  if (hachage.size() != 16) throw Exception(kMessageTailleHachage);
  return hachage;
}
