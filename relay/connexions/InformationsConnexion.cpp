/*
 * Finds the first channel on the way to an interlocutor, then describes the client behind it, keys
 * that channel, takes the key off or closes it. The work is index arithmetic on the itinerary:
 * PremierCanal gives the first intermediary hop, and the hops after it tell who owns the channel.
 * Each send first goes through IdentifierPremierCanal, so a route without a recognisable channel
 * sends nothing. The Appelant functions target the source of the request being served, so they
 * need one in progress. No state is kept: the itinerary is asked for anew in each call.
 */
#include "relay/connexions/InformationsConnexion.h"

#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Securite/Crypto/Aleatoire.h"

KZ_CHAINE_RESSOURCE(InformationsConnexion, CanalNonIdentifie,
                    u"Le canal de communication à chiffrer n'a pas pu être identifié.");

namespace {

constexpr size_t kTailleCleCanal = 10;

// A step past the end counts as no channel, so callers may probe the hop after the one they hold,
// even when PremierCanal found none.
bool EstCanal(const TypeItineraire& AItineraire, size_t AEtape) {
  return AEtape < AItineraire.size() && !AItineraire[AEtape].EstInterlocuteur;
}

// An interlocutor hop may come without its object, so the pointer is tested before EstImage is
// called on it.
bool EstImage(const TypeItineraire& AItineraire, size_t AEtape) {
  if (AEtape >= AItineraire.size()) return false;
  const TypeInfoEtapeItineraire& etape = AItineraire[AEtape];
  return etape.EstInterlocuteur && etape.Interlocuteur && etape.Interlocuteur->EstImage();
}

// The first intermediary hop; the itinerary's length when none.
size_t PremierCanal(const TypeItineraire& AItineraire) {
  size_t i = 0;
  while (i < AItineraire.size() && AItineraire[i].EstInterlocuteur) ++i;
  return i;
}

bool IdentifierPremierCanal(const IPtr<IInterlocuteur>& AInterlocuteur, const TGUID& AIdCible,
                            TGUID& AIdProprietaire) {
  return IdInterlocuteurApresPremierCanal(AInterlocuteur->GetIdentifiant(),
                                          AInterlocuteur->GetItineraire(AIdCible), AIdProprietaire);
}

[[noreturn]] void RaiserCanalNonIdentifie() {
  throw Exception(ChargerChaine(InformationsConnexion_RS_CanalNonIdentifie));
}

}  // namespace

// With hops {client, far end, near end}, canal is 1 and 1 + 2 equals the size 3, so the owner is
// AIdPropre. With an interlocutor as fourth hop, the owner is that hop, at index 3. On false,
// AIdInterlocuteur is left as it was.
bool IdInterlocuteurApresPremierCanal(const TGUID& AIdPropre, const TypeItineraire& AItineraire,
                                      TGUID& AIdInterlocuteur) {
  if (AItineraire.size() < 2) return false;
  const size_t canal = PremierCanal(AItineraire);
  // Without a channel, canal equals the size and canal + 1 lies past the end, so this test covers
  // that case too.
  if (!EstCanal(AItineraire, canal + 1)) return false;
  if (canal + 2 == AItineraire.size()) {
    AIdInterlocuteur = AIdPropre;
    return true;
  }
  // canal + 2 is within bounds here, since canal + 1 exists and the equality above is ruled out. A
  // third intermediary hop in a row gives no owner.
  if (!AItineraire[canal + 2].EstInterlocuteur) return false;
  AIdInterlocuteur = AItineraire[canal + 2].IDInterlocuteur;
  return true;
}

// The search ends at the first intermediary hop, or at an interlocutor hop without object, so an
// image beyond the first channel is not taken for the target.
IPtr<IRefJsonObject> InfoProtectionCible(const TypeItineraire& AItineraire) {
  for (const TypeInfoEtapeItineraire& etape : AItineraire) {
    if (!etape.EstInterlocuteur || !etape.Interlocuteur) break;
    if (etape.Interlocuteur->EstImage()) return etape.Interlocuteur->GetInfoProtection();
  }
  return nullptr;
}

// True means that the channel was found; the description is not checked for null. On false,
// ADescription is untouched.
bool InfoProtectionCanalClient(const TypeItineraire& AItineraire,
                               IPtr<IRefJsonObject>& ADescription) {
  const size_t canal = PremierCanal(AItineraire);
  if (!EstCanal(AItineraire, canal + 1)) return false;
  ADescription = AItineraire[canal + 1].InfoProtection_;
  return true;
}

// One common bit is enough; a mask of 0 matches nothing.
bool ItineraireContientRole(const TypeItineraire& AItineraire, int32_t ARoles) {
  for (const TypeInfoEtapeItineraire& etape : AItineraire)
    if (etape.EstInterlocuteur && etape.Interlocuteur &&
        (etape.Interlocuteur->GetRoles() & ARoles) != 0)
      return true;
  return false;
}

IPtr<IInformationApplication> LireInfoAppInterlocuteur(const IPtr<IInterlocuteur>& AInterlocuteur,
                                                       const TGUID& AIdCible, uint8_t& AOptions) {
  AOptions = 0;
  const IPtr<IRefJsonObject> info = InfoProtectionCible(AInterlocuteur->GetItineraire(AIdCible));
  return info ? TUtilitaireInfoProtection::LireInfoApp(info, AOptions) : nullptr;
}

bool LireIdentificationClient(const IPtr<IInterlocuteur>& AInterlocuteur, const TGUID& AIdCible,
                              TypeIdentificationClient& AIdentification, uint8_t& AOptions) {
  AIdentification = {};
  AOptions = 0;
  const TypeItineraire itineraire = AInterlocuteur->GetItineraire(AIdCible);
  // Each field keeps the first value found. With {client image, far end, near end, gateway image},
  // i = 1 takes the description from hop 2, the gateway's identifier from hop 3 and the client's
  // identification from hop 0. Without the gateway, IdInterlocuteur stays empty.
  for (size_t i = 0; i < itineraire.size(); ++i) {
    if (itineraire[i].EstInterlocuteur) continue;
    if (!AIdentification.DescriptionCanal && EstCanal(itineraire, i + 1))
      AIdentification.DescriptionCanal = itineraire[i + 1].InfoProtection_;
    if (AIdentification.IdInterlocuteur.empty() && EstCanal(itineraire, i + 1) &&
        EstImage(itineraire, i + 2))
      AIdentification.IdInterlocuteur = itineraire[i + 2].IDInterlocuteur.Texte();
    if (!AIdentification.Identification && i > 0 && EstImage(itineraire, i - 1))
      AIdentification.Identification = itineraire[i - 1].Interlocuteur->GetInfoProtection();
  }
  const IPtr<IRefJsonObject>& info = AIdentification.Identification;
  // The reads stop at the first failure: on false, the fields read before it stay filled and
  // InfoApp stays none.
  if (!TUtilitaireInfoProtection::TryGetNomPoste(info, AIdentification.Poste) ||
      !TUtilitaireInfoProtection::TryGetInformationsOS(info, AIdentification.InformationsOS) ||
      !TUtilitaireInfoProtection::TryGetIDBlackListage(info, AIdentification.IDBlacklistage) ||
      !TUtilitaireInfoProtection::TryGetProcessId(info, AIdentification.ProcessID))
    return false;
  // The result is not tested, so a caller must check InfoApp for null even after true.
  AIdentification.InfoApp = TUtilitaireInfoProtection::LireInfoApp(info, AOptions);
  return true;
}

bool ChiffrerPremierCanal(const IPtr<IInterlocuteur>& AInterlocuteur, const TGUID& AIdCible,
                          TBytes& ACle) {
  ACle.clear();
  TGUID proprietaire;
  if (!IdentifierPremierCanal(AInterlocuteur, AIdCible, proprietaire)) return false;
  TBytes cle(kTailleCleCanal);
  GenererOctetsAleatoires(cle.data(), cle.size());
  AInterlocuteur->EnvoyerCleCanal(AInterlocuteur->GetIdentifiant(), AIdCible, proprietaire, cle);
  // Handed over after the send, so that an exception from EnvoyerCleCanal leaves ACle empty.
  ACle = std::move(cle);
  return true;
}

bool ChiffrerCanalAppelant(const IPtr<IInterlocuteur>& AInterlocuteur, TBytes& ACle) {
  return ChiffrerPremierCanal(AInterlocuteur, AInterlocuteur->GetIdSourceRequeteEnCours(), ACle);
}

TBytes ChiffrerCanalAppelantOuErreur(const IPtr<IInterlocuteur>& AInterlocuteur) {
  TBytes cle;
  if (!ChiffrerCanalAppelant(AInterlocuteur, cle)) RaiserCanalNonIdentifie();
  return cle;
}

bool AnnulerChiffrementCanalAppelant(const IPtr<IInterlocuteur>& AInterlocuteur) {
  const TGUID appelant = AInterlocuteur->GetIdSourceRequeteEnCours();
  TGUID proprietaire;
  if (!IdentifierPremierCanal(AInterlocuteur, appelant, proprietaire)) return false;
  // The empty key, sent where ChiffrerPremierCanal sends its random bytes, is what makes this a
  // cancellation.
  AInterlocuteur->EnvoyerCleCanal(AInterlocuteur->GetIdentifiant(), appelant, proprietaire, {});
  return true;
}

// Never returns false: a failure leaves by the exception.
bool AnnulerChiffrementCanalAppelantOuErreur(const IPtr<IInterlocuteur>& AInterlocuteur) {
  if (!AnnulerChiffrementCanalAppelant(AInterlocuteur)) RaiserCanalNonIdentifie();
  return true;
}

bool FermerPremierCanal(const IPtr<IInterlocuteur>& AInterlocuteur, const TGUID& AIdCible) {
  TGUID proprietaire;
  if (!IdentifierPremierCanal(AInterlocuteur, AIdCible, proprietaire)) return false;
  AInterlocuteur->EnvoyerFermetureCanal(AInterlocuteur->GetIdentifiant(), AIdCible, proprietaire);
  return true;
}
