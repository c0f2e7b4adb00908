/*
 * Packs a login context with an expiry and random bytes into a fixed 72-byte block, ciphers it,
 * and does the reverse with what a peer brings back. Sceller and Ouvrir address the fields by the
 * same offsets, so a change of layout must be made in both, and in the sizes of the header.
 */
#include "relay/authentification/DonneesOpaques.h"

#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Securite/Crypto/Aleatoire.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"

namespace {

constexpr size_t kPositionContexte = 8;
constexpr size_t kPositionAlea = kPositionContexte + kTailleContexteLogin;

void EcrireEntier(TBytes& AOctets, size_t APosition, uint64_t AValeur, size_t ATaille) {
  for (size_t i = 0; i < ATaille; ++i)
    AOctets[APosition + i] = static_cast<uint8_t>(AValeur >> (8 * i));
}

uint64_t LireEntier(const TBytes& AOctets, size_t APosition, size_t ATaille) {
  uint64_t valeur = 0;
  for (size_t i = 0; i < ATaille; ++i) valeur |= uint64_t(AOctets[APosition + i]) << (8 * i);
  return valeur;
}

}  // namespace

TScelleurContexteLogin::TScelleurContexteLogin() : FChiffreur(ChiffreurAESAleatoire()) {}

TBytes TScelleurContexteLogin::Sceller(const TypeContexteLogin& AContexte) {
  TBytes bloc(kTailleBlocScelle);
  // Bytes 0 to 7 hold the expiry. A context sealed at tick 50000 carries 60000: Ouvrir still
  // accepts it at 60000 and refuses it at 60001.
  EcrireEntier(bloc, 0, static_cast<uint64_t>(MaintenantTick() + kValiditeMs), 8);
  const auto interlocuteur = AContexte.IdInterlocuteur.Octets();
  const auto blacklistage = AContexte.IdBlacklistage.Octets();
  std::copy(interlocuteur.begin(), interlocuteur.end(), bloc.begin() + kPositionContexte);
  std::copy(blacklistage.begin(), blacklistage.end(), bloc.begin() + kPositionContexte + 16);
  EcrireEntier(bloc, kPositionContexte + 32, AContexte.Utilisateur, 4);
  bloc[kPositionContexte + 36] = AContexte.Heberge ? 1 : 0;
  bloc[kPositionContexte + 37] = AContexte.Authentifie ? 1 : 0;
  // Fills bytes 48 to 71, so two blocks sealed for the same context at the same tick still differ
  // in clear.
  GenererOctetsAleatoires(bloc.data() + kPositionAlea, kTailleBlocScelle - kPositionAlea);
  TBytes scelle = FChiffreur->Chiffrer(bloc);
  Effacer(bloc);
  return scelle;
}

bool TScelleurContexteLogin::Ouvrir(const TBytes& ADonnees, TypeContexteLogin& AContexte) {
  TBytes bloc;
  if (!FChiffreur->EssayerDechiffrer(ADonnees, bloc)) return false;
  // Placed before the remaining tests so that the clear block is wiped on every way out, refusals
  // included.
  TEffacementEnFin effacement(bloc);
  // The fixed offsets read below rely on this size. The output is written after the last test,
  // which leaves the caller's context untouched on refusal.
  if (bloc.size() != kTailleBlocScelle) return false;
  const int64_t expiration = static_cast<int64_t>(LireEntier(bloc, 0, 8));
  if (expiration < MaintenantTick()) return false;
  AContexte.IdInterlocuteur = TGUID::DepuisOctets(bloc.data() + kPositionContexte);
  AContexte.IdBlacklistage = TGUID::DepuisOctets(bloc.data() + kPositionContexte + 16);
  AContexte.Utilisateur = static_cast<uint32_t>(LireEntier(bloc, kPositionContexte + 32, 4));
  AContexte.Heberge = bloc[kPositionContexte + 36] != 0;
  AContexte.Authentifie = bloc[kPositionContexte + 37] != 0;
  return true;
}
