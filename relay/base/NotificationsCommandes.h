#pragma once

#include <cstdint>

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "relay/base/NetBase.h"

// What a server notifies its replicas: a batch of command sections, with the endpoint that sent
// it (AIdProxiesSource, only a hint: the sender is judged by the interlocutor it came from).
KZ_INTERFACE_INVOCABLE(INotifieurCSCommandesModifications, "{CCBFE932-8EE8-4D2B-B508-1F3C99D3E8D7}",
                       IInterface,
                       (SurNotificationCommandes, void, (Const, TBytes, AFluxCommandes),
                        (Const, TGUID, AIdProxiesSource)));

// The sender rule of the notifications that rewrite a replica. The source of the request being
// executed by ANetBase's own interlocutor or one it reaches; null when none.
TGUID SourceNotificationEnCours(const TNetBase& ANetBase);
// Whether AIdSource is an interlocutor connected to ANetBase's own one whose roles hold every bit
// of AMasqueRoles.
bool SourceNotificationAutorisee(const TNetBase& ANetBase, const TGUID& AIdSource,
                                 int32_t AMasqueRoles);

// Makes a replica apply the command batches notified to its database. A batch rewrites the
// replica, so it is applied only when it comes from an interlocutor connected to the database's
// own one whose roles hold every bit of the mask given at creation (the main server's role);
// others are dropped with one trace line naming their source. Registered in the in-memory base's
// objects (owned there) and subscribed to the notifications its endpoint dispatches; made while
// the database's endpoint is bound.
class TGestionNotificationsCommandesModifications : public TObject {
 public:
  KZ_CLASSE(TGestionNotificationsCommandesModifications, TObject)

  TGestionNotificationsCommandesModifications(TNetBase& ANetBase, int32_t AMasqueRoles);
  ~TGestionNotificationsCommandesModifications() override;
  TGestionNotificationsCommandesModifications(const TGestionNotificationsCommandesModifications&) =
      delete;
  TGestionNotificationsCommandesModifications& operator=(
      const TGestionNotificationsCommandesModifications&) = delete;
  // Made, registered and subscribed.
  static TGestionNotificationsCommandesModifications* Creer(TNetBase& ANetBase,
                                                            int32_t AMasqueRoles);

  void SurNotificationCommandes(const TBytes& AFluxCommandes, const TGUID& AIdProxiesSource);

 private:
  // The counted subscriber the dispatcher holds; it forwards to its owner while that lives.
  class TAbonne;

  TNetBase& FNetBase;
  TGestionnaireInvocateursMultiples* FGestionnaire;
  int32_t FMasqueRoles;
  IPtr<TAbonne> FAbonne;
};
