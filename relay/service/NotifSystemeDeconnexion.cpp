/*
 * Sends two disconnection notices through the interlocutor's multicast invoker, one to everybody
 * and one to a single client. The proxy class must already be declared on that interlocutor's
 * manager, because Diffusion looks the invoker up by interface at each call and uses the result
 * directly.
 */
#include "relay/service/NotifSystemeDeconnexion.h"

#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "relay/service/TousClients.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"

namespace {

IPtr<INotifCSDeconnexion> Diffusion(IInterlocuteur& AInterlocuteur) {
  return AInterlocuteur.GetGestionnaireInvocateursMultiples()
      .GetInvocateur<INotifCSDeconnexion>()
      ->GetInvocateurDe<INotifCSDeconnexion>();
}

}  // namespace

void TImplNotifSystemeDeconnexion::DefinirProxies() {
  const auto info = CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
      KzDeclarationDe<INotifCSDeconnexion>::Declaration(), 0);
  info->ChercherMethode(u"SurDeconnexionImminente")->SetAutorisationsSpeciales(256);
  // The blacklisting notice goes to the one client the interlocutor targets.
  info->ChercherMethode(u"SurNotificationBlacklistage")->SetAutorisationsSpeciales(8448);
  Declarer(
      TProxyGeneriqueServiceInvocable::CreerPour<INotifCSDeconnexion>(info, kTousClients, true));
}

void AnnoncerDeconnexionImminente(IInterlocuteur& AInterlocuteur,
                                  TypeModeDeconnexionApplicatif AMotif) {
  Diffusion(AInterlocuteur)->SurDeconnexionImminente(AMotif);
}

void NotifierBlacklistage(IInterlocuteur& AInterlocuteur, const TGUID& AImage, int64_t ADelaiMs) {
  // Targeting comes first: the invoker is the same one that serves the general notice, and AImage
  // is not among the arguments of the send.
  AInterlocuteur.SetIdCibleExclusive(AImage);
  Diffusion(AInterlocuteur)->SurNotificationBlacklistage(MDA_AdresseIpBlacklistee, ADelaiMs);
}
