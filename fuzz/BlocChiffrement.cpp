// Reads arbitrary bytes as a database's ciphering block, or as a stream holding one after the
// canary, with the stand-in exchanger: the first byte chooses. A block read must build again into
// 1024 bytes that read back to the same secret; a rewrite in place keeps the stream's length and
// position.

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "relay/base/Fichier/SecretChiffrement.h"
#include "tests/Support/EchangeurSecretEssai.h"
#include "tests/Support/SourceOctetsFixe.h"

namespace {

TSourceOctetsFixe GSource(OctetsTousDansLOrdre());

void LireBloc(const TBytes& ABloc) {
  const auto echangeur = CreerReference<TEchangeurSecretEssai>();
  const auto gestion =
      TGestionSecretChiffrementSymetrique::CreerDepuisBloc(echangeur, ABloc, 0, nullptr, GSource);
  const TBytes bloc = gestion->ConstruireBloc(0, 2, true);
  if (bloc.size() != 1024) __builtin_trap();
  const auto relue =
      TGestionSecretChiffrementSymetrique::CreerDepuisBloc(nullptr, bloc, 0, nullptr, GSource);
  if (relue->GetEmpreinte() != gestion->GetEmpreinte()) __builtin_trap();
}

void MettreAJour(const TBytes& AImage, bool ADate) {
  const auto echangeur = CreerReference<TEchangeurSecretEssai>();
  echangeur->RechiffrementNecessaire = !ADate;
  const auto gestion = TGestionSecretChiffrementSymetrique::CreerNouveau(echangeur, 0, GSource);
  TFluxMemoire flux(AImage);
  flux.SetPosition(AImage.size() / 2);
  try {
    gestion->MettreAJourBloc(flux, 0, ADate ? 46000.0 : 0.0, true);
  } catch (const Exception&) {
    // The position is restored by an exception too.
  }
  if (flux.Taille() != AImage.size() || flux.Position() != AImage.size() / 2) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ModuleSerialisation.Initialiser();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  const TBytes donnees(AOctets + 1, AOctets + ATaille);
  try {
    switch (AOctets[0] % 4) {
      case 0:
        LireBloc(donnees);
        break;
      case 1: {
        TFluxMemoire flux(donnees);
        const int64_t fin = TrouverCanary(flux);
        if (fin > static_cast<int64_t>(donnees.size()) || (fin >= 0 && fin < 16)) __builtin_trap();
        break;
      }
      default:
        MettreAJour(donnees, AOctets[0] % 4 == 3);
    }
  } catch (const Exception&) {
    // A clear error is the expected refusal.
  }
  return 0;
}
