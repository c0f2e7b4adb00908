/*
 * Builds the relay's communication chain in one call and returns its parts in a structure, whose
 * references keep them alive. The order follows the dependencies: the connectors need the filter
 * and the invoker factory, the interlocutors need the connectors and the identification record,
 * and linking, publishing and subscribing need the interlocutors.
 */
#include "relay/connexions/InterlocuteursVevezo.h"

#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/TimeoutInterlocuteur.h"
#include "relay/connexions/InterlocuteurPublicVevezo.h"

TypeInterlocuteursVevezo CreerInterlocuteursVevezo(const IPtr<IAttente>& AAttente,
                                                   IInformationApplication& AInformation,
                                                   uint32_t ATypeClient,
                                                   IGestionnaireInterlocuteurs& AGestionnaire) {
  TypeInterlocuteursVevezo r;
  r.Filtre = CreerReference<TFiltreSocketsParAdresseIp>();
  // One factory, with its wait object and its timeout, serves both connectors.
  const auto fabrique =
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          ATypeClient, AAttente,
          CreerReference<IGestionAttenteMaxInterlocuteur, TTimeoutInterlocuteur>());
  // The connector takes the filter as IFiltreSockets while r.Filtre keeps the concrete type, so a
  // change made later through r.Filtre reaches the object that the connector uses.
  r.ConnecteurClients = CreerReference<TConnecteurServeurSockets>(
      AAttente, IPtr<IFiltreSockets>(r.Filtre.get()), TAdresseSocket{}, fabrique,
      kVersionProtocoleVevezo);
  // Both interlocutors are given this same record.
  r.InfoProtection = TUtilitaireInfoProtection::ConstruireInfoStd(AInformation);
  r.InterlocuteurPublic = CreerReference<TInterlocuteurPublicVevezo>(
      kRolesInterlocuteurPublicVevezo, r.ConnecteurClients, r.InfoProtection, true, nullptr,
      nullptr);
  // A client declares two to four interlocutors; each one costs the relay an image and its routes.
  r.InterlocuteurPublic->LimiterInterlocuteursParCanal(true);
  r.ConnecteurServeur = CreerReference<TConnecteurClientSocket>(AAttente, TAdresseSocket{},
                                                                fabrique, kVersionProtocoleVevezo);
  r.InterlocuteurServeur = CreerReference<TInterlocuteurServiceCommunication>(
      kRolesInterlocuteurServeurVevezo, r.ConnecteurServeur, r.InfoProtection, false, nullptr,
      nullptr);

  const IPtr<IInterlocuteur> publicVevezo(r.InterlocuteurPublic.get());
  // Linked before they are published, so that whoever gets either one from AGestionnaire finds the
  // link in place.
  ConnecterInterlocuteurs(publicVevezo, IPtr<IInterlocuteur>(r.InterlocuteurServeur.get()));
  AGestionnaire.Publier(publicVevezo);
  AGestionnaire.Publier(IPtr<IInterlocuteur>(r.InterlocuteurServeur.get()));
  r.AbonneurInterlocuteur =
      CreerReference<IAbonneurInterlocuteur, TAbonneurInterlocuteur>(publicVevezo);
  r.InvocateurNotification = InstancierInvocateurNotification(publicVevezo, ATypeClient);
  return r;
}
