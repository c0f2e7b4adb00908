#include "CommunProduits/Communication/Interlocuteurs/ServiceGestionProxies.h"

void TServiceGestionProxies::RecupererProxies(uint32_t ATypeDeClient,
                                              TypeTableauProxies& ATableauProxies,
                                              IPtr<IGestionDonneesAnnexes>& AGestion,
                                              TypeTableauProxies& ATableauProxiesNotif) {
  ATableauProxies = FListeProxies.TableauProxies(ATypeDeClient);
  AGestion =
      FAvecGestionDonneesAnnexes ? FAvecGestionDonneesAnnexes->GetGestionDonneesAnnexes() : nullptr;
  ATableauProxiesNotif =
      FGestInvocateursCS ? FGestInvocateursCS->TableauProxies(ATypeDeClient) : TypeTableauProxies{};
}

void TServiceGestionProxies::DeclarerProxy() {
  // Built-in cipher, and executed without reading annex data: the caller has none yet.
  constexpr int32_t kAutorisations = 0x8100;
  constexpr uint32_t kTypeClientGestionProxies = 0x80000000;
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceGestionProxies>(
      DecrireService<IServiceGestionProxies>(kAutorisations), kTypeClientGestionProxies, false,
      FClasseFormat));
}
