/*
 * Keeps a replica's server states in step with the main server's notifications. The dispatcher
 * calls a small counted subscriber, which forwards to the owning object; that object checks the
 * sender and the user's length, then rewrites one row of the matching table. Both kinds of server
 * follow the same path and differ in their table alone. The constructor subscribes and the
 * destructor unsubscribes.
 */
#include "relay/utilisateurs/AbonneEtatServeursUTI.h"

#include "CommunProduits/Base/Format.h"
#include "relay/base/NotificationsCommandes.h"

// Separate from its owner because it is counted: a reference held elsewhere may outlast the owner.
// Gestion is then null and a notification does nothing.
class TAbonneModificationEtatServeursUTI::TAbonne
    : public TImplemente<TObjetInterfacable, INotifieurCSModificationDonneesRAMUTI> {
 public:
  KZ_CLASSE(TAbonne, TObjetInterfacable)
  explicit TAbonne(TAbonneModificationEtatServeursUTI* AGestion)
      : TImplemente(true), Gestion(AGestion) {}
  void SurModificationEtatServeurDonnees(TNumeroServeurDonnees ANumero, TypeEtatServeur AEtat,
                                         const TBytes& AUtilisePar) override {
    if (Gestion) Gestion->SurModificationEtatServeurDonnees(ANumero, AEtat, AUtilisePar);
  }
  void SurModificationEtatServeurSecondaire(TNumeroServeurSecondaire ANumero,
                                            TypeEtatServeur AEtat,
                                            const TBytes& AUtilisePar) override {
    if (Gestion) Gestion->SurModificationEtatServeurSecondaire(ANumero, AEtat, AUtilisePar);
  }
  TAbonneModificationEtatServeursUTI* Gestion;
};

TAbonneModificationEtatServeursUTI::TAbonneModificationEtatServeursUTI(TBaseXiUTI& ABase,
                                                                       TNetBaseUTI& ANetBase)
    : FBase(ABase),
      FNetBase(ANetBase),
      FGestionnaire(&ANetBase.GestionnaireCommandes()),
      FAbonne(CreerReference<TAbonne>(this)) {
  // The cast picks the notification interface, and the destructor repeats it so that the same
  // pointer is given to Retirer.
  FGestionnaire->GetInvocateur<INotifieurCSModificationDonneesRAMUTI>()->Ajouter(
      IPtr<IInterface>(static_cast<INotifieurCSModificationDonneesRAMUTI*>(FAbonne.get())));
}

TAbonneModificationEtatServeursUTI::~TAbonneModificationEtatServeursUTI() {
  // Cut off before the removal, so that a subscriber still referenced afterwards does not call
  // into a destroyed object.
  FAbonne->Gestion = nullptr;
  FGestionnaire->GetInvocateur<INotifieurCSModificationDonneesRAMUTI>()->Retirer(
      IPtr<IInterface>(static_cast<INotifieurCSModificationDonneesRAMUTI*>(FAbonne.get())));
}

// The caller must not free the result, which belongs to the table set. It is already subscribed
// when it is registered.
TAbonneModificationEtatServeursUTI* TAbonneModificationEtatServeursUTI::Creer(
    TBaseXiUTI& ABase, TNetBaseUTI& ANetBase) {
  auto* abonne = new TAbonneModificationEtatServeursUTI(ABase, ANetBase);
  ABase.EnregistrerObjet(Classe(), abonne, true);
  return abonne;
}

bool TAbonneModificationEtatServeursUTI::Acceptable(const TBytes& AUtilisePar,
                                                    const char16_t* AInterface) {
  // The source is that of the notification now being dispatched, so this must run inside the
  // dispatch and not later.
  const TGUID source = SourceNotificationEnCours(FNetBase);
  if (!SourceNotificationAutorisee(FNetBase, source, kRoleServeurPrincipal)) {
    FNetBase.Tracer(Format(u"Etat de serveur ignoré (%s) : source %s non autorisée",
                           {String(AInterface), DepuisUtf8(source.TexteUtf8())}));
    return false;
  }
  // This also protects Appliquer, which passes a bare pointer to DepuisOctets: a GUID needs its 16
  // bytes to be there.
  if (AUtilisePar.size() != sizeof(TGUID)) {
    FNetBase.Tracer(Format(u"Etat de serveur ignoré (%s) : utilisateur de %d octets",
                           {String(AInterface), static_cast<int64_t>(AUtilisePar.size())}));
    return false;
  }
  return true;
}

template <class TTable>
void TAbonneModificationEtatServeursUTI::Appliquer(TTable* ATable, uint32_t ANumero,
                                                   TypeEtatServeur AEtat,
                                                   const TBytes& AUtilisePar) {
  // decltype only names the row type and evaluates nothing, so a null ATable is not dereferenced
  // before the test below.
  std::remove_cvref_t<decltype(*ATable->Contenu(0))> contenu;
  // A number that the replica does not hold is skipped without a trace, and no row is created for
  // it.
  if (!ATable || !ATable->LireArticle(ANumero, contenu)) return;
  // The whole row was read first, so the write changes the state and the user and carries the
  // other fields over as they were.
  contenu.Etat = AEtat;
  contenu.UtilisePar = TGUID::DepuisOctets(AUtilisePar.data());
  ATable->ModifierArticle(ANumero, &contenu);
}

void TAbonneModificationEtatServeursUTI::SurModificationEtatServeurDonnees(
    TNumeroServeurDonnees ANumero, TypeEtatServeur AEtat, const TBytes& AUtilisePar) {
  // The name passed here serves the trace line alone; the check is the same for both
  // notifications.
  if (Acceptable(AUtilisePar, u"SurModificationEtatServeurDonnees"))
    Appliquer(FBase.ServeurDonnees, static_cast<uint32_t>(ANumero), AEtat, AUtilisePar);
}

void TAbonneModificationEtatServeursUTI::SurModificationEtatServeurSecondaire(
    TNumeroServeurSecondaire ANumero, TypeEtatServeur AEtat, const TBytes& AUtilisePar) {
  if (Acceptable(AUtilisePar, u"SurModificationEtatServeurSecondaire"))
    Appliquer(FBase.ServeurSecondaire, static_cast<uint32_t>(ANumero), AEtat, AUtilisePar);
}
