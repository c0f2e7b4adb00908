/*
 * Turns a counted handler interface into a plain notify event by way of a small component. The
 * event points at the component, not at the handler, so it is usable only while that component
 * lives, which AOwner decides.
 */
#include "CommunProduits/Affichage/Noyau/EvenementNotify.h"

TForwardNotifyEvent::TForwardNotifyEvent(TCleComposant ACle, TComponent* AOwner,
                                         IPtr<IGestionnaireEvenementNotify> AGestionnaire)
    : TComponent(ACle, AOwner), FGestionnaire(std::move(AGestionnaire)) {}

void TForwardNotifyEvent::Transmettre(TObject* ASender) {
  // Held for the call: the handler may free the owner, and this component with it.
  const IPtr<IGestionnaireEvenementNotify> gestionnaire = FGestionnaire;
  // Without a handler the event does nothing.
  if (gestionnaire) gestionnaire->Executer(ASender);
}

TNotifyEvent CreerVevezoEvenementNotify(TComponent* AOwner,
                                        const IPtr<IGestionnaireEvenementNotify>& AGestionnaire) {
  auto* composant = CreerComposant<TForwardNotifyEvent>(AOwner, AGestionnaire);
  return TNotifyEvent(composant, &TForwardNotifyEvent::Transmettre);
}
