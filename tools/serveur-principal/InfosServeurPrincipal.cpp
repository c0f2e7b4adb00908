/*
 * Answers questions about connected clients from the session list it shares by reference with its
 * owner, noting each call in the journal first. It keeps no copy of the sessions, so every answer
 * reflects the list at that moment, and a disconnection here shows in the next listing.
 */
#include "tools/serveur-principal/InfosServeurPrincipal.h"

#include <string>

#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"

void TServiceInfosServeurPrincipal::GetInfosClientsConnectes(
    TypeFiltresAffSession, bool& AServeurModeExclusif, TAffUtilisateurConnecteDynArray& ATableau) {
  FJournal.Noter("GetInfosClientsConnectes");
  AServeurModeExclusif = FSessions.ModeExclusif;
  ATableau = FSessions.Lister();
}

void TServiceInfosServeurPrincipal::DeconnecterClientConnecte(
    const TGUID& AIdSessionUtilisateur, TypeModeDeconnexionApplicatif AMode) {
  FJournal.Noter("DeconnecterClientConnecte " + AIdSessionUtilisateur.TexteUtf8() + " " +
                 std::to_string(static_cast<unsigned>(AMode)));
  // The hook is optional and runs before the session is closed, so the list still holds the
  // session during the call. The mode is journalled but not passed on.
  if (Deconnecter) Deconnecter(AIdSessionUtilisateur);
  FSessions.Fermer(AIdSessionUtilisateur);
}

void TServiceInfosServeurPrincipal::DemanderInfosClients(
    const TypeSessionsClients& AClientsSuspects) {
  // All clients go on one journal line, a session and workstation pair for each; an empty list
  // leaves the bare name.
  std::string ligne = "DemanderInfosClients";
  for (const TypeSessionClient& client : AClientsSuspects)
    ligne += " " + client.IdSession.TexteUtf8() + " " + EnUtf8(client.NomPoste);
  FJournal.Noter(ligne);
}

void TServiceInfosServeurPrincipal::NombreClientsConnectes(int32_t& ANbClients,
                                                           int32_t& ANbVevezo) {
  FJournal.Noter("NombreClientsConnectes");
  // The caller's variables may hold anything, so both counts restart from zero. Each session then
  // adds to exactly one: three GAI_Client rows and one GAI_Vevezo row give 3 and 1.
  ANbClients = 0;
  ANbVevezo = 0;
  for (const TypeAffUtilisateurConnecte& ligne : FSessions.Lister())
    ++(ligne.GenreClient == TypeGenreApplicationVesk::GAI_Vevezo ? ANbVevezo : ANbClients);
}

void TServiceInfosServeurPrincipal::GetModeExclusifServeur(bool& AServeurModeExclusif) {
  FJournal.Noter("GetModeExclusifServeur");
  AServeurModeExclusif = FSessions.ModeExclusif;
}

void TServiceInfosServeurPrincipal::SetNotifInfosClients(
    const IPtr<INotifInfosClients>& ANotifInfosClients) {
  FJournal.Noter("SetNotifInfosClients");
  FNotifInfosClients = ANotifInfosClients;
}

uint32_t TServiceInfosServeurPrincipal::GetIdentServeurDonnees() {
  FJournal.Noter("GetIdentServeurDonnees");
  return 0;
}

void TServiceInfosServeurPrincipal::DeclarerProxy() {
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceInfosServeur>(
      DecrireService<IServiceInfosServeur>(0), kTypeClientTous, false));
}
