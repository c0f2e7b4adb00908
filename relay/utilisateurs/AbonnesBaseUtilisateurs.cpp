/*
 * Gives each pair of table set and user database its own subscriber, and clears the session caches
 * whenever a pair arrives. The manager announces a pair to SurCreation, the instantiator makes a
 * subscriber and registers it in the table set, and Demarrer hooks it to the database's events.
 * The way back is Arreter, reached from LibererAbonne or from the database's own destruction
 * event. Null pointers in the subscriber mark it as stopped.
 */
#include "relay/utilisateurs/AbonnesBaseUtilisateurs.h"

TCustomAbonneEvenementsBaseUtilisateurs::~TCustomAbonneEvenementsBaseUtilisateurs() {
  // FNetBase is null once Arreter has run, so only a subscriber freed without it still has a
  // subscription to remove.
  if (FNetBase) Desabonner();
}

void TCustomAbonneEvenementsBaseUtilisateurs::Demarrer() {
  // Subscribing comes before activation, so an event raised while the subclass starts its work
  // already reaches SurEvenement.
  FNetBase->GetEvenements().GetInvocateur<TEvenementNetBase>()->Ajouter(
      TEvenementNetBase(this, &TCustomAbonneEvenementsBaseUtilisateurs::SurEvenement));
  Activer(true);
}

void TCustomAbonneEvenementsBaseUtilisateurs::Desabonner() {
  FNetBase->GetEvenements().GetInvocateur<TEvenementNetBase>()->Retirer(
      TEvenementNetBase(this, &TCustomAbonneEvenementsBaseUtilisateurs::SurEvenement));
}

void TCustomAbonneEvenementsBaseUtilisateurs::Arreter() {
  // A second call ends here, for example LibererAbonne after the database's destruction event has
  // already stopped the subscriber.
  if (!FNetBase) return;
  Desabonner();
  Activer(false);
  // Cleared last: Desabonner needs FNetBase, and the subclass can still read both pointers during
  // Activer(false).
  FBaseXi = nullptr;
  FNetBase = nullptr;
}

void TCustomAbonneEvenementsBaseUtilisateurs::SurEvenement(TNetBase& ANetBase,
                                                           TypeEvenementNetBase AEvenement) {
  switch (AEvenement) {
    case TypeEvenementNetBase::evt_FinLectureBase:
      SurFinLectureBase(ANetBase, AEvenement);
      break;
    case TypeEvenementNetBase::evt_DestructionBase:
      // The database is going away, so the pointer is dropped now; the destructor then leaves it
      // alone.
      Arreter();
      break;
    default:
      break;
  }
}

void TCustomInstanciateurAbonneEvenementsBaseUtilisateurs::InstancierAbonne(
    TBaseXiUTI& ABaseXiUTI, TNetBaseUTI& ANetBaseUTI) {
  TCustomAbonneEvenementsBaseUtilisateurs* abonne = CreerAbonne(ABaseXiUTI, ANetBaseUTI);
  // The runtime class is known only once CreerAbonne has returned. It is kept as the key under
  // which LibererAbonne finds the subscriber.
  FClasseAbonne = &abonne->ClasseType();
  ABaseXiUTI.EnregistrerObjet(*FClasseAbonne, abonne, true);
  abonne->Demarrer();
}

void TCustomInstanciateurAbonneEvenementsBaseUtilisateurs::LibererAbonne(TBaseXiUTI& ABaseXiUTI,
                                                                         TNetBaseUTI&) {
  if (!FClasseAbonne) return;
  TObject* abonne = nullptr;
  // Stopping precedes deregistration, while the subclass's Activer can still be called. The cast
  // holds because the key was taken from a subscriber made by CreerAbonne.
  if (ABaseXiUTI.ObjetsParClasse().TryGet_(*FClasseAbonne, abonne))
    static_cast<TCustomAbonneEvenementsBaseUtilisateurs*>(abonne)->Arreter();
  ABaseXiUTI.DeEnregistrerObjet(*FClasseAbonne, true);
}

TGestionEvenementsBaseUtilisateurs::TGestionEvenementsBaseUtilisateurs(
    IPtr<IGestionNetBaseUtilisateurs> AGestionNetBaseUtilisateurs,
    IPtr<IInstanciateurAbonneEvenementsBaseUtilisateurs> AInstanciateurAbonne)
    : FInstanciateurAbonne(std::move(AInstanciateurAbonne)),
      FGestionNetBaseUtilisateurs(std::move(AGestionNetBaseUtilisateurs)) {
  if (TGestionnaireInvocateursMultiples* invocateurs =
          FGestionNetBaseUtilisateurs->GetGestionnaireInvocateurs())
    invocateurs->GetInvocateur<TEvenementCreationBaseUtilisateurs>()->Ajouter(
        TEvenementCreationBaseUtilisateurs(this, &TGestionEvenementsBaseUtilisateurs::SurCreation));
  // A pair built before this object was announced before it could listen, so its creation is
  // replayed by hand.
  if (FGestionNetBaseUtilisateurs->GetBaseXiUTI())
    SurCreation({FGestionNetBaseUtilisateurs->GetBaseXiUTI(),
                 FGestionNetBaseUtilisateurs->GetNetBaseUTI()});
}

TGestionEvenementsBaseUtilisateurs::~TGestionEvenementsBaseUtilisateurs() {
  if (TBaseXiUTI* base = FGestionNetBaseUtilisateurs->GetBaseXiUTI())
    FInstanciateurAbonne->LibererAbonne(*base, *FGestionNetBaseUtilisateurs->GetNetBaseUTI());
  if (TGestionnaireInvocateursMultiples* invocateurs =
          FGestionNetBaseUtilisateurs->GetGestionnaireInvocateurs())
    invocateurs->GetInvocateur<TEvenementCreationBaseUtilisateurs>()->Retirer(
        TEvenementCreationBaseUtilisateurs(this, &TGestionEvenementsBaseUtilisateurs::SurCreation));
}

void TGestionEvenementsBaseUtilisateurs::SurCreation(const TypeCreationBaseUtilisateurs& APaire) {
  // A pair with either half missing gets no subscriber.
  if (APaire.BaseXiUTI && APaire.NetBaseUTI)
    FInstanciateurAbonne->InstancierAbonne(*APaire.BaseXiUTI, *APaire.NetBaseUTI);
}

void TAbonneGestionCachesSessionsBaseUTI::GererAbonnement(bool AAbonner) {
  TGestionnaireInvocateursMultiples* invocateurs =
      FGestionNetBaseUtilisateurs ? FGestionNetBaseUtilisateurs->GetGestionnaireInvocateurs()
                                  : nullptr;
  if (!invocateurs) return;
  const TEvenementCreationBaseUtilisateurs abonne(this,
                                                  &TAbonneGestionCachesSessionsBaseUTI::SurCreation);
  if (AAbonner)
    invocateurs->GetInvocateur<TEvenementCreationBaseUtilisateurs>()->Ajouter(abonne);
  else
    invocateurs->GetInvocateur<TEvenementCreationBaseUtilisateurs>()->Retirer(abonne);
}

void TAbonneGestionCachesSessionsBaseUTI::SurCreation(const TypeCreationBaseUtilisateurs&) {
  // The pair is not read, its arrival is enough. The registry is looked up at each event, so it
  // may be set after subscribing.
  if (FGestionCachesSessionsUtilisateurs) FGestionCachesSessionsUtilisateurs->ReinitialiserCachesSessions();
}
