/*
 * Subscribes a replica's database to the command batches its endpoint dispatches and passes the
 * accepted ones to the database's command reader. A batch arrives at the counted subscriber, which
 * forwards it to its owner; the owner finds the interlocutor whose request is running, checks its
 * roles against the mask, then either hands the batch to LireCommandes or traces the refusal.
 * Construction subscribes and destruction unsubscribes, so the database and its dispatcher must
 * outlive the object.
 */
#include "relay/base/NotificationsCommandes.h"

#include "CommunProduits/Base/Format.h"

class TGestionNotificationsCommandesModifications::TAbonne
    : public TImplemente<TObjetInterfacable, INotifieurCSCommandesModifications> {
 public:
  KZ_CLASSE(TAbonne, TObjetInterfacable)
  explicit TAbonne(TGestionNotificationsCommandesModifications* AGestion)
      : TImplemente(true), Gestion(AGestion) {}
  void SurNotificationCommandes(const TBytes& AFluxCommandes,
                                const TGUID& AIdProxiesSource) override {
    if (Gestion) Gestion->SurNotificationCommandes(AFluxCommandes, AIdProxiesSource);
  }
  // Not counted; the owner's destructor resets it to null.
  TGestionNotificationsCommandesModifications* Gestion;
};

TGestionNotificationsCommandesModifications::TGestionNotificationsCommandesModifications(
    TNetBase& ANetBase, int32_t AMasqueRoles)
    : FNetBase(ANetBase),
      FGestionnaire(&ANetBase.GestionnaireCommandes()),
      FMasqueRoles(AMasqueRoles),
      FAbonne(CreerReference<TAbonne>(this)) {
  FGestionnaire->GetInvocateur<INotifieurCSCommandesModifications>()->Ajouter(
      IPtr<IInterface>(static_cast<INotifieurCSCommandesModifications*>(FAbonne.get())));
}

TGestionNotificationsCommandesModifications::~TGestionNotificationsCommandesModifications() {
  // Cut first: the dispatcher may still hold the subscriber, and a late notification then finds no
  // owner and does nothing.
  FAbonne->Gestion = nullptr;
  FGestionnaire->GetInvocateur<INotifieurCSCommandesModifications>()->Retirer(
      IPtr<IInterface>(static_cast<INotifieurCSCommandesModifications*>(FAbonne.get())));
}

TGestionNotificationsCommandesModifications* TGestionNotificationsCommandesModifications::Creer(
    TNetBase& ANetBase, int32_t AMasqueRoles) {
  auto* gestion = new TGestionNotificationsCommandesModifications(ANetBase, AMasqueRoles);
  // Without an in-memory base nothing is registered, and the object is left to the caller.
  if (TBaseXi* xi = ANetBase.GetBaseXi())
    xi->EnregistrerObjet(Classe(), gestion, true);
  return gestion;
}

TGUID SourceNotificationEnCours(const TNetBase& ANetBase) {
  const IPtr<IInterlocuteur>& propre = ANetBase.GetInterlocuteur();
  if (!propre) return {};
  if (const TGUID source = propre->GetIdSourceRequeteEnCours(); source != TGUID()) return source;
  // A notification dispatched by an image of a peer runs under that image's request.
  for (const IPtr<IInterlocuteur>& accessible : propre->GetInterlocuteursAccessibles())
    if (const TGUID source = accessible->GetIdSourceRequeteEnCours(); source != TGUID())
      return source;
  return {};
}

bool SourceNotificationAutorisee(const TNetBase& ANetBase, const TGUID& AIdSource,
                                 int32_t AMasqueRoles) {
  const IPtr<IInterlocuteur>& propre = ANetBase.GetInterlocuteur();
  // A null source stops here, so it cannot match an interlocutor whose own identifiers are null.
  if (!propre || AIdSource == TGUID()) return false;
  // The first interlocutor that matches by either identifier decides. With mask 6, roles 7 pass (7
  // & 6 = 6) and roles 4 fail; a mask of 0 accepts any connected match.
  for (const IPtr<IInterlocuteur>& accessible : propre->GetInterlocuteursAccessibles())
    if (accessible->GetIdentifiant() == AIdSource ||
        accessible->GetIdInterlocuteurOrig() == AIdSource)
      return (accessible->GetRoles() & AMasqueRoles) == AMasqueRoles;
  return false;
}

void TGestionNotificationsCommandesModifications::SurNotificationCommandes(
    const TBytes& AFluxCommandes, const TGUID& AIdProxiesSource) {
  TLectureEcritureCommandesModifications* lecteur = FNetBase.GetLectureEcritureCommandes();
  if (!lecteur || AFluxCommandes.empty()) return;
  const TGUID source = SourceNotificationEnCours(FNetBase);
  if (!SourceNotificationAutorisee(FNetBase, source, FMasqueRoles)) {
    FNetBase.Tracer(Format(u"Lot de commandes ignoré : source %s non autorisée",
                           {DepuisUtf8(source.TexteUtf8())}));
    return;
  }
  const IPtr<IInterlocuteur>& propre = FNetBase.GetInterlocuteur();
  // AIdProxiesSource plays no part in the check above; it only tells the reader whether this
  // endpoint sent the batch itself.
  const bool emetteur = propre && AIdProxiesSource == propre->GetIdentifiant();
  lecteur->LireCommandes(AFluxCommandes, FNetBase.GestionnaireCommandes(), emetteur);
}
