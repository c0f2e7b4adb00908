#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"

#include <string>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Securite/Crypto/Aleatoire.h"
#include "CommunProduits/Securite/Crypto/ChiffreurSymetriqueCng.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"

namespace {

constexpr int kTailleBlocAES = 16;
constexpr size_t kTailleSha384 = 48;
constexpr size_t kTailleCleDerivee = 32;
constexpr size_t kTailleVecteurDerive = 16;

}  // namespace

IPtr<IChiffreur> CreerChiffreurSymetrique(TypeAlgorithmeCrypto AAlgorithme, const TBytes& ACle,
                                          const std::optional<TBytes>& AVecteurInitial,
                                          int ATailleBloc, int ATailleNonce, int ATailleTag) {
  return CreerReference<TChiffreurSymetriqueCng>(AAlgorithme, ACle, AVecteurInitial, ATailleBloc,
                                                 ATailleNonce, ATailleTag);
}

IPtr<IChiffreur> CreerChiffreurAES(const TBytes& ACle,
                                   const std::optional<TBytes>& AVecteurInitial) {
  return CreerChiffreurSymetrique(ALGO_AES_RUZ, ACle, AVecteurInitial, kTailleBlocAES, 0, 0);
}

IPtr<IChiffreur> ChiffreurDepuisSecret(const TBytes& ASecret) {
  TBytes hachage = HacherOctets(ALGO_SHA384, ASecret);
  TEffacementEnFin effacementHachage(hachage);
  if (hachage.size() != kTailleSha384) throw Exception(kMessageTailleHachage);
  TBytes cle(hachage.begin(), hachage.begin() + kTailleCleDerivee);
  TEffacementEnFin effacementCle(cle);
  const TBytes vecteur(hachage.begin() + kTailleCleDerivee,
                       hachage.begin() + kTailleCleDerivee + kTailleVecteurDerive);
  return CreerChiffreurAES(cle, vecteur);
}

IPtr<IChiffreur> ChiffreurDepuisChaine(StringView ATexte) {
  std::string utf8 = EnUtf8(ATexte);
  TBytes secret(utf8.begin(), utf8.end());
  TEffacementEnFin effacement(utf8, secret);
  return ChiffreurDepuisSecret(secret);
}

IPtr<IChiffreur> ChiffreurAESAleatoire() {
  TBytes cle = OctetsAleatoires(32);
  TEffacementEnFin effacement(cle);
  return CreerChiffreurAES(cle, OctetsAleatoires(16));
}
