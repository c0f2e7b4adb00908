/*
 * Adapts the endpoint's interlocutor to the narrow view of a caller that the login service works
 * with, and reads two facts from an itinerary: the blacklist identifier and whether the caller
 * sits on the local socket. The adapter keeps nothing but the interlocutor, so the caller's
 * identity and route are asked afresh at each call and have a meaning only while its request is
 * being served.
 */
#include "relay/authentification/AppelantAdministration.h"

#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "relay/connexions/InformationsConnexion.h"

namespace {

class TAppelantInterlocuteur final
    : public TImplemente<TObjetInterfacable, IAppelantAdministration> {
 public:
  KZ_CLASSE(TAppelantInterlocuteur, TObjetInterfacable)
  explicit TAppelantInterlocuteur(IPtr<IInterlocuteur> AInterlocuteur)
      : TImplemente(true), FInterlocuteur(std::move(AInterlocuteur)) {}

  IPtr<IInterlocuteur> GetInterlocuteur() override { return FInterlocuteur; }
  TGUID GetIdentifiant() override { return FInterlocuteur->GetIdentifiant(); }
  TGUID GetIdAppelant() override { return FInterlocuteur->GetIdSourceRequeteEnCours(); }
  TypeItineraire GetItineraire() override { return FInterlocuteur->GetItineraire(GetIdAppelant()); }
  TBytes ChiffrerCanal() override { return ChiffrerCanalAppelantOuErreur(FInterlocuteur); }
  void AnnulerChiffrementCanal() override {
    AnnulerChiffrementCanalAppelantOuErreur(FInterlocuteur);
  }
  void Deconnecter() override { FermerPremierCanal(FInterlocuteur, GetIdAppelant()); }

 private:
  const IPtr<IInterlocuteur> FInterlocuteur;
};

}  // namespace

IPtr<IAppelantAdministration> CreerAppelantAdministration(IPtr<IInterlocuteur> AInterlocuteur) {
  return CreerReference<IAppelantAdministration, TAppelantInterlocuteur>(std::move(AInterlocuteur));
}

bool LireIdBlacklistage(const TypeItineraire& AItineraire, TGUID& AId) {
  return TUtilitaireInfoProtection::TryGetIDBlackListage(InfoProtectionCible(AItineraire), AId);
}

bool EstAppelantSocketLocale(const TGUID& AIdPropre, const TypeItineraire& AItineraire) {
  TGUID proprietaire;
  IPtr<IRefJsonObject> canal;
  // The order matters: the first channel must lead to an interlocutor, which must be this endpoint
  // itself, before the channel's own record is worth reading. Whatever is missing gives false, so
  // an incomplete itinerary counts as not local.
  if (!IdInterlocuteurApresPremierCanal(AIdPropre, AItineraire, proprietaire) ||
      proprietaire != AIdPropre || !InfoProtectionCanalClient(AItineraire, canal) || !canal)
    return false;
  const TJson& json = canal->GetObjetJson();
  const auto type = json.find("type");
  return type != json.end() && type->is_string() && type->get<std::string>() == "namedpipe";
}
