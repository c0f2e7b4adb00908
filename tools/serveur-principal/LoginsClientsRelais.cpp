/*
 * Follows the clients that log in through a relay, from login to logout. The login token is the
 * key to both the client map and the session list, which are filled and emptied together, and the
 * gateway is told after each change.
 */
#include "tools/serveur-principal/LoginsClientsRelais.h"

#include <algorithm>

namespace {

// A caller routed through another interlocutor: more than the two ends are interlocutors.
bool ParUnRelais(const TypeItineraire& AItineraire) {
  // A direct caller gives 2 and is refused; one relay in between gives 3.
  return std::ranges::count_if(AItineraire, [](const TypeInfoEtapeItineraire& AEtape) {
           return AEtape.EstInterlocuteur;
         }) > 2;
}

}  // namespace

void TLoginsClientsRelais::SurLogin(const TUtilisateurLoginPrincipal& AUtilisateur,
                                    TypeGenreApplicationVesk AGenre, const TGUID& AJeton) {
  // The client is the source of the request being served, so this must be called while the login
  // is handled.
  const TGUID client = FServeur.GetIdSourceRequeteEnCours();
  if (!FPasserelle.Passerelle || AGenre != TypeGenreApplicationVesk::GAI_Client ||
      !ParUnRelais(FServeur.GetItineraire(client)))
    return;
  FClients[AJeton] = client;
  FSessions.Ouvrir(FPasserelle.IdentifiantPasserelle, AJeton, AUtilisateur.Ident,
                   AUtilisateur.Login, AUtilisateur.Genre, AGenre);
  FPasserelle.Passerelle->SignalerReponseLoginClient(
      client, u"", TypeProduitMorvane::PKW_QOV, AGenre, VersionExecutable(),
      TypeStatutConnexion::AutoriseModif, TypeStatutConnexion::AutoriseModif, false,
      AUtilisateur.Genre, AUtilisateur.Ident, PL_Vesk, TypeModeDeLogin{}, AJeton, {}, TGUID{});
}

void TLoginsClientsRelais::SurDelogue(const TGUID& AJeton) {
  const auto it = FClients.find(AJeton);
  if (it == FClients.end()) return;
  const TGUID client = it->second;
  // The client was copied first because erasing invalidates the iterator. A repeated logout finds
  // no token and returns early.
  FClients.erase(it);
  FSessions.Fermer(AJeton);
  if (!FPasserelle.Passerelle) return;
  TGUID sessions[] = {AJeton};
  FPasserelle.Passerelle->SignalerClientDelogue(client, sessions);
}
