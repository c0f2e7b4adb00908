/*
 * Passes network events on to the subscribed consoles, with a flag that stops an event raised
 * during the sending from starting another one.
 */
#include "relay/connexions/NotifieursMessagesServeur.h"

#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"

TNotifieurMessagesServeur::TNotifieurMessagesServeur()
    : TImplemente(true),
      FInvocateur(InstancierInvocateurMultiple(
          EntreeServiceInvocable<INotificationMessagesServeur>(), geiAbandonner)) {}

void TNotifieurMessagesEvenementsReseau::SignalerEvenementReseau(
    const TypeInfosMessageReseau& AInfos) {
  if (FTransmissionEnCours) return;
  FTransmissionEnCours = true;
  // The destructor lowers the flag even when SurAjoutMessage throws; otherwise every later event
  // would be dropped.
  struct TFin {
    bool& Drapeau;
    ~TFin() { Drapeau = false; }
  } fin{FTransmissionEnCours};
  FNotifieur->GetInvocateur()->GetInvocateurDe<INotificationMessagesServeur>()->SurAjoutMessage(
      AInfos.StrMessage, AInfos.StrTitre,
      AInfos.Options.Contient(TypeOptionMessageReseau::omrFormatHTML));
}
