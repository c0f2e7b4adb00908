#include "tools/serveur-principal/InfosServeurPrincipal.h"

#include <string>

#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"

void TServiceInfosServeurPrincipal::GetInfosClientsConnectes(
    TypeFiltresAffSession, bool& AServeurModeExclusif, TAffUtilisateurConnecteDynArray& ATableau) {
  FJournal.Noter("GetInfosClientsConnectes");
  AServeurModeExclusif = false;
  ATableau.clear();
}

void TServiceInfosServeurPrincipal::DeconnecterClientConnecte(
    const TGUID& AIdSessionUtilisateur, TypeModeDeconnexionApplicatif AMode) {
  FJournal.Noter("DeconnecterClientConnecte " + AIdSessionUtilisateur.TexteUtf8() + " " +
                 std::to_string(static_cast<unsigned>(AMode)));
}

void TServiceInfosServeurPrincipal::DemanderInfosClients(
    const TypeSessionsClients& AClientsSuspects) {
  std::string ligne = "DemanderInfosClients";
  for (const TypeSessionClient& client : AClientsSuspects)
    ligne += " " + client.IdSession.TexteUtf8() + " " + EnUtf8(client.NomPoste);
  FJournal.Noter(ligne);
}

void TServiceInfosServeurPrincipal::NombreClientsConnectes(int32_t& ANbClients,
                                                           int32_t& ANbVevezo) {
  ANbClients = 0;
  ANbVevezo = 0;
}

void TServiceInfosServeurPrincipal::GetModeExclusifServeur(bool& AServeurModeExclusif) {
  AServeurModeExclusif = false;
}

void TServiceInfosServeurPrincipal::SetNotifInfosClients(
    const IPtr<INotifInfosClients>& ANotifInfosClients) {
  FNotifInfosClients = ANotifInfosClients;
}

void TServiceInfosServeurPrincipal::DeclarerProxy() {
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceInfosServeur>(
      DecrireService<IServiceInfosServeur>(0), kTypeClientTous, false));
}
