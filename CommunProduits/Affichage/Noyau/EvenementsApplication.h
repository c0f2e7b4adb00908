#pragma once

#include "CommunProduits/Affichage/Noyau/Composants.h"
#include "CommunProduits/Application/MessagesFenetre.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"

using TIdleEvent = TDelegue<void(TObject* ASender, bool& ADone)>;
using TMessageEvent = TDelegue<void(TMsg& AMessage, bool& AHandled)>;

// The application's idle and message events as a component. Several may exist: the toolkit's
// application object calls them in creation order; a message handler that sets AHandled stops
// the later ones. Thread: main thread.
class TApplicationEvents : public TComponent {
 public:
  KZ_CLASSE(TApplicationEvents, TComponent)
  TApplicationEvents(TCleComposant ACle, TComponent* AOwner);
  ~TApplicationEvents() override;

  TIdleEvent OnIdle;
  TMessageEvent OnMessage;

  // For the toolkit's application object.
  static void ExecuterSurInactivite(bool& ADone);
  static void ExecuterSurMessage(TMsg& AMessage, bool& AHandled);
};
