/*
 * Keeps a local copy of a server's security settings so that readers need no call to the server. A
 * derived class supplies the interlocutor, from which the security service is looked up again for
 * each operation. Clearing the blacklist changes the server first, then refreshes the copy.
 */
#include "console/pages/GestionCacheParametresSecurite.h"

#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Communication/Services/ListeProxiesServicesInvocables.h"

bool TGestionCacheParametresSecurite::GetServiceSecurite(
    IPtr<IServiceSecuriteServeurTCP>& AService) {
  // Cleared first so that a failure never leaves the caller holding an earlier service.
  AService = nullptr;
  IPtr<IInterlocuteur> interlocuteur;
  if (!GetInterlocuteur(interlocuteur) || !interlocuteur) return false;
  AService = interlocuteur->GetListeProxies().TryGetService<IServiceSecuriteServeurTCP>();
  return AService != nullptr;
}

void TGestionCacheParametresSecurite::Actualiser() {
  IPtr<IServiceSecuriteServeurTCP> service;
  if (!GetServiceSecurite(service)) return;
  // Everything is read into locals, so an exception from any of the three calls leaves the cached
  // values as they were and consistent with each other.
  TypeParametres parametres;
  service->GetParametres(parametres.NiveauSecurite, parametres.FiltrageDesApplications,
                         parametres.GererParInterdiction, parametres.InterdictionApplication,
                         parametres.BlocsIpBlacklistage, parametres.Consistant);
  TArrayIPsPosteConnecte postes = service->GetListePostesConnectes();
  std::vector<double> dates = service->GetDatesSaturation();
  FParametres = std::move(parametres);
  FPostesConnectes = std::move(postes);
  FDatesSaturation = std::move(dates);
}

void TGestionCacheParametresSecurite::LireParametresSecurite(
    int32_t& ANiveauSecurite, bool& AFiltrageDesApplications, bool& AGererParInterdiction,
    TypeParametreInterdictionApplication& AInterdictionApplication,
    TypeBlocsIpBlacklistage& ABlocsIpBlacklistage, bool& AConsistant) const {
  ANiveauSecurite = FParametres.NiveauSecurite;
  AFiltrageDesApplications = FParametres.FiltrageDesApplications;
  AGererParInterdiction = FParametres.GererParInterdiction;
  AInterdictionApplication = FParametres.InterdictionApplication;
  ABlocsIpBlacklistage = FParametres.BlocsIpBlacklistage;
  AConsistant = FParametres.Consistant;
}

void TGestionCacheParametresSecurite::EffacerListeNoire() {
  IPtr<IServiceSecuriteServeurTCP> service;
  if (!GetServiceSecurite(service)) return;
  try {
    service->EffacerBlackList();
    // Inside the try block, so a failed refresh is also shown to the user, even though the
    // blacklist has by then been cleared.
    Actualiser();
  } catch (const Exception& e) {
    ErreurSimple(e.Message());
  }
}
