/*
 * Supplies the ciphers for frames, one from a key and one from a secret. The choice is made at
 * compile time: with KZ_BENCH_TRAMES_EN_CLAIR defined, both functions ignore their argument and
 * return a cipher that leaves the bytes as they are; otherwise they build an AES cipher on the
 * key, or derive one from the secret. Two ends that exchange frames therefore need the same
 * choice.
 */
#include "CommunProduits/Communication/Intermediaires/ChiffreursTrames.h"

#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"

#ifdef KZ_BENCH_TRAMES_EN_CLAIR

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

namespace {

// Every message is its own cipher text.
class TChiffreurTramesEnClair final : public TImplemente<TObjetInterfacable, IChiffreur> {
 public:
  KZ_CLASSE(TChiffreurTramesEnClair, TObjetInterfacable)
  TChiffreurTramesEnClair() : TImplemente(true) {}

  TBytes Chiffrer(const void* AAdresse, size_t ATaille) override {
    const auto* octets = static_cast<const uint8_t*>(AAdresse);
    return TBytes(octets, octets + ATaille);
  }
  TBytes Chiffrer(const TBytes& AClair) override { return AClair; }
  // Adds the pieces in order after what ASortie already holds: pieces of 3 and 5 bytes lengthen it
  // by 8.
  void ChiffrerALaSuite(std::span<const std::span<const uint8_t>> AMorceaux,
                        TBytes& ASortie) override {
    for (const std::span<const uint8_t> morceau : AMorceaux)
      ASortie.insert(ASortie.end(), morceau.begin(), morceau.end());
  }
  bool PeutDechiffrer() override { return true; }
  bool EssayerDechiffrer(const void* AAdresse, size_t ATaille, TBytes& AClair) override {
    AClair = Chiffrer(AAdresse, ATaille);
    return true;
  }
  bool EssayerDechiffrer(const TBytes& AChiffre, TBytes& AClair) override {
    AClair = AChiffre;
    return true;
  }
  bool EssayerDechiffrerDans(std::span<const uint8_t> AChiffre, TTamponOctets& AClair) override {
    AClair.assign(AChiffre.begin(), AChiffre.end());
    return true;
  }
  // AClair becomes a view of the caller's own bytes, without a copy, so it lasts no longer than
  // they do.
  bool EssayerDechiffrerSurPlace(std::span<uint8_t> AChiffre, std::span<uint8_t>& AClair) override {
    AClair = AChiffre;
    return true;
  }
  bool ChiffrerSurPlace(std::span<uint8_t> AZone, size_t ATailleClair,
                        size_t& ATailleChiffre) override {
    // The bytes already stand where the result is expected, so only the size is reported: 100
    // clear bytes in a zone of 120 give 100, and a zone of exactly 100 is enough. It fails when
    // the clear size exceeds the zone, leaving ATailleChiffre untouched.
    if (ATailleClair > AZone.size()) return false;
    ATailleChiffre = ATailleClair;
    return true;
  }
  TBytes Dechiffrer(const void* AAdresse, size_t ATaille) override {
    return Chiffrer(AAdresse, ATaille);
  }
  TBytes Dechiffrer(const TBytes& AChiffre) override { return AChiffre; }
  bool EstChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) override {
    return AClair == AChiffre;
  }
  void VerifierChiffrementDe(const TBytes&, const TBytes&) override {}
};

}  // namespace

IPtr<IChiffreur> ChiffreurTramesCleInterne(const TBytes&) {
  return CreerReference<IChiffreur, TChiffreurTramesEnClair>();
}

IPtr<IChiffreur> ChiffreurTramesSession(const TBytes&) {
  return CreerReference<IChiffreur, TChiffreurTramesEnClair>();
}

#else

IPtr<IChiffreur> ChiffreurTramesCleInterne(const TBytes& ACle) {
  return CreerChiffreurAES(ACle, std::nullopt);
}

IPtr<IChiffreur> ChiffreurTramesSession(const TBytes& ASecret) {
  return ChiffreurDepuisSecret(ASecret);
}

#endif
