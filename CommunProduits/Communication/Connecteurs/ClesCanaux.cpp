#include "CommunProduits/Communication/Connecteurs/ClesCanaux.h"

#include "CommunProduits/Base/Exception.h"

namespace {

constexpr char16_t kTexteCanalNonIdentifie[] =
    u"Le canal de communication à chiffrer n'a pas pu être identifié.";

}  // namespace

bool IdentifierCanalAChiffrer(const TGUID& AIdPropre, const TypeItineraire& AItineraire,
                              TGUID& AIdCanal) {
  const size_t n = AItineraire.size();
  if (n < 2) return false;
  for (size_t i = n - 1; i >= 1; --i) {
    if (AItineraire[i].EstInterlocuteur) continue;
    if (AItineraire[i - 1].EstInterlocuteur) return false;
    if (i == n - 1) {
      AIdCanal = AIdPropre;
      return true;
    }
    if (!AItineraire[i + 1].EstInterlocuteur) return false;
    AIdCanal = AItineraire[i + 1].IDInterlocuteur;
    return true;
  }
  return false;
}

bool DefinirCleCanal(const IPtr<IInterlocuteur>& AInterlocuteur, const TBytes& ACle) {
  const TGUID propre = AInterlocuteur->GetIdentifiant();
  const TGUID origine = AInterlocuteur->GetIdInterlocuteurOrig();
  TGUID proprietaire;
  if (!IdentifierCanalAChiffrer(propre, AInterlocuteur->GetItineraire(origine), proprietaire))
    return false;
  AInterlocuteur->EnvoyerCleCanal(propre, origine, proprietaire, ACle);
  return true;
}

bool EffacerCleCanal(const IPtr<IInterlocuteur>& AInterlocuteur) {
  return DefinirCleCanal(AInterlocuteur, {});
}

void DefinirCleCanalOuErreur(const IPtr<IInterlocuteur>& AInterlocuteur, const TBytes& ACle) {
  if (!DefinirCleCanal(AInterlocuteur, ACle)) throw Exception(kTexteCanalNonIdentifie);
}

void EffacerCleCanalOuErreur(const IPtr<IInterlocuteur>& AInterlocuteur) {
  DefinirCleCanalOuErreur(AInterlocuteur, {});
}
