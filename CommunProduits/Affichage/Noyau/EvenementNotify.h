#pragma once

#include "CommunProduits/Affichage/Noyau/Composants.h"
#include "CommunProduits/Application/TraitementDiffere.h"

// A handler of notify events reached through an interface (the remote-server frames and the
// search menus hand theirs to controls this way).
class IGestionnaireEvenementNotify : public IInterface {
 public:
  static constexpr TGUID IID{"{9AF7FF81-83AB-4865-9673-B2776C74D275}"};
  using Parent = IInterface;

  virtual void Executer(TObject* ASender) = 0;
};

// Holds a counted handler and forwards a control's notify event to it; freed with its owner.
class TForwardNotifyEvent : public TComponent {
 public:
  KZ_CLASSE(TForwardNotifyEvent, TComponent)
  TForwardNotifyEvent(TCleComposant ACle, TComponent* AOwner,
                      IPtr<IGestionnaireEvenementNotify> AGestionnaire);

  void Transmettre(TObject* ASender);

 private:
  IPtr<IGestionnaireEvenementNotify> FGestionnaire;
};

// A TForwardNotifyEvent owned by AOwner holding AGestionnaire; the event bound to it.
TNotifyEvent CreerVevezoEvenementNotify(TComponent* AOwner,
                                        const IPtr<IGestionnaireEvenementNotify>& AGestionnaire);
