/*
 * Carries out the steps that tie a database to the endpoints its peers use. One database at a time
 * is recorded as published, and its own endpoint is connected to the publication endpoint. For
 * base 0, the end of a replica's read also links a separate client endpoint to it, sharing the
 * serialisation context and the event proxies. Detaching undoes both links and deactivates the
 * base's endpoint, which opening activates again.
 */
#include "relay/utilisateurs/InstanciateurBase.h"

#include <cassert>

#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"
#include "relay/base/SessionDeTravail.h"
#include "relay/utilisateurs/ContexteSerialisationNetBase.h"

TCustomInstanciateurBase::TCustomInstanciateurBase(
    IPtr<IInformationApplication> AInformationApplication, IPtr<IAfficheurTrace> AAfficheurTrace)
    : TImplemente(true),
      FInformationApplication(std::move(AInformationApplication)),
      FAfficheurTrace(std::move(AAfficheurTrace)) {}

// Moving from one base to another takes two calls, with null in between. This only changes the
// record and the bases' published flags; connecting endpoints is left to Publier and
// RetirerPublication.
void TCustomInstanciateurBase::AffecterBasePubliee(TNetBase* ANetBase) {
  assert(EstThreadPrincipal());
  if (ANetBase == FBasePubliee) return;
  if (ANetBase && FBasePubliee) throw Exception(u"Impossible de publier deux bases");
  if (FBasePubliee) FBasePubliee->SetPubliee(false);
  if (ANetBase) ANetBase->SetPubliee(true);
  FBasePubliee = ANetBase;
}

void TCustomInstanciateurBase::Publier() {
  assert(EstThreadPrincipal());
  if (!FBasePubliee) throw Exception(u"Il faut affecter la netbase publiée avant de la publier");
  const IPtr<IInterlocuteur> publication = InterlocuteurPublication();
  const IPtr<IInterlocuteur>& propre = FBasePubliee->GetInterlocuteur();
  // The endpoint gets the base's context before it is connected, so no peer reaches it without
  // that context.
  if (propre) propre->SetContexteSerialisationParent(FBasePubliee->GetContexteSerialisation());
  if (!publication || !propre) throw CreerExceptionInterlocuteurNonTrouve();
  ConnecterInterlocuteurs(propre, publication);
}

// Returns early for the base already recorded, so its endpoints are not connected a second time.
void TCustomInstanciateurBase::PublierBase(TNetBase* ANetBase) {
  if (ANetBase == FBasePubliee) return;
  AffecterBasePubliee(ANetBase);
  Publier();
}

// With AOublier false the base stays recorded, and Publier can connect it again later. A missing
// endpoint is tolerated here, whereas Publier raises.
void TCustomInstanciateurBase::RetirerPublication(bool AOublier) {
  assert(EstThreadPrincipal());
  if (!FBasePubliee) return;
  const IPtr<IInterlocuteur>& propre = FBasePubliee->GetInterlocuteur();
  if (propre) {
    propre->SetContexteSerialisationParent(nullptr);
    if (const IPtr<IInterlocuteur> publication = InterlocuteurPublication())
      DeconnecterInterlocuteurs(propre, publication);
  }
  // Comes last because the steps above still need FBasePubliee to find the endpoint.
  if (AOublier) AffecterBasePubliee(nullptr);
}

void TCustomInstanciateurBase::Tracer(const String& ACategorie, const String& ATexte,
                                      int32_t ANiveau) {
  // Without a trace display the text is dropped silently.
  if (FAfficheurTrace) FAfficheurTrace->Tracer(ACategorie, ATexte, ANiveau);
}

void TCustomInstanciateurBase::TracerDetail(const String& ACategorie, const String& ATexte,
                                            int32_t ANiveau) {
  if (FAfficheurTrace) FAfficheurTrace->TracerDetail(ACategorie, ATexte, ANiveau);
}

IPtr<IContexteSerialisation> TCustomInstanciateurBase::CreerContexteSerialisation(TNetBase& ABase) {
  // The null stands where TInstanciateurBaseAvecSession passes its session registry.
  return CreerReference<TContexteSerialisationNetBase>(nullptr, ABase);
}

void TCustomInstanciateurBase::ModesOuvertureParDefaut(
    TNetBase&, std::vector<TypeModeOuvertureFichier>& AModes) {
  AModes = {TypeModeOuvertureFichier::GOF_LectureEcriture};
}

IPtr<ISessionDeTravail> TCustomInstanciateurBase::CreerSessionDeTravail(
    TGestionnaireInvocateursMultiples& AEvenements, TNetBase& ABase, IControleBase&) {
  return CreerReference<TNetSessionDeTravail>(ABase.GetBaseXi(), AEvenements);
}

void TCustomInstanciateurBase::SurOuvertureBase(TNetBase& ABase) {
  if (ABase.GetInterlocuteur()) ABase.GetInterlocuteur()->SetActif(true);
}

// Raises both when the base has no endpoint of its own and when no publication endpoint matches
// its roles, so callers can use the result without a null test.
IPtr<IInterlocuteur> TCustomInstanciateurBase::InterlocuteurPublicationPourRoles(TNetBase& ABase) {
  const IPtr<IInterlocuteur>& propre = ABase.GetInterlocuteur();
  IPtr<IInterlocuteur> trouve =
      propre ? ChercherInterlocuteurParRole(InterlocuteurPublication(), propre->GetRoles())
             : nullptr;
  if (!trouve) throw CreerExceptionInterlocuteurNonTrouve();
  return trouve;
}

void TCustomInstanciateurBase::SurFinLectureReplique(TNetBase& ABase) {
  assert(EstThreadPrincipal());
  if (ABase.GetNumeroBase() != 0) return;
  const IPtr<IInterlocuteur> client = InterlocuteurPublicationPourRoles(ABase);
  const IPtr<IInterlocuteur>& propre = ABase.GetInterlocuteur();
  // When both are the same endpoint there is nothing to link, and its event manager must not be
  // subscribed to itself.
  if (client == propre) return;
  client->SetContexteSerialisationParent(ABase.GetContexteSerialisation());
  client->GetGestionnaireInvocateursMultiples().AbonnerProxies(
      propre->GetGestionnaireInvocateursMultiples(), apiProxyDelencheInvocateur);
  // Recording the client endpoint is what lets SurDetachementBase find it and undo the two steps
  // above.
  ABase.AffecterInterlocuteurClient(client);
}

// Only sets the context again on a separate client endpoint; the proxies and the recorded client
// are left to SurFinLectureReplique.
void TCustomInstanciateurBase::SurVerrouillageMAJ(TNetBase& ABase) {
  assert(EstThreadPrincipal());
  if (ABase.GetNumeroBase() != 0) return;
  const IPtr<IInterlocuteur> client = InterlocuteurPublicationPourRoles(ABase);
  if (client != ABase.GetInterlocuteur())
    client->SetContexteSerialisationParent(ABase.GetContexteSerialisation());
}

void TCustomInstanciateurBase::SurDetachementBase(TNetBase& ABase) {
  assert(EstThreadPrincipal());
  // FBasePubliee is a bare pointer, so it must be forgotten here or it would go on naming a
  // detached base.
  if (&ABase == FBasePubliee) RetirerPublication(true);
  const IPtr<IInterlocuteur>& propre = ABase.GetInterlocuteur();
  if (const IPtr<IInterlocuteur> client = ABase.GetInterlocuteurClient()) {
    // The proxies can only be unsubscribed while the base still has its own endpoint; the context
    // and the recorded client are cleared in either case.
    if (propre)
      client->GetGestionnaireInvocateursMultiples().DesabonnerProxies(
          propre->GetGestionnaireInvocateursMultiples());
    client->SetContexteSerialisationParent(nullptr);
    ABase.AffecterInterlocuteurClient(nullptr);
  }
  // Deactivation comes after the links are undone; SurOuvertureBase is the step that activates the
  // endpoint again.
  if (propre) propre->SetActif(false);
}

TInstanciateurBaseAvecSession::TInstanciateurBaseAvecSession(
    const TypeExtensionsBaseAvecSession& AExtensions)
    : TCustomInstanciateurBase(AExtensions.InformationApplication, AExtensions.FAfficheurTrace),
      FDossierSpecial(AExtensions.FDossierSpecial),
      FNotifieurEventImpactantSession(AExtensions.FNotifieurEventImpactantSession),
      FGestionChiffrementAsymSecretNetBase(AExtensions.FGestionChiffrementAsymSecretNetBase),
      FGestionSessions(AExtensions.FGestionSessions) {}

TypeExtensionsBaseAvecSession TInstanciateurBaseAvecSession::CreerExtensions(
    IPtr<IInformationApplication> AInformationApplication, IPtr<IDossierSpecial> ADossierSpecial,
    IPtr<IAfficheurTrace> AAfficheurTrace, IPtr<IGestionSessionsUtilisateurs> AGestionSessions,
    IPtr<INotifieurEventImpactantSession> ANotifieur,
    IPtr<IGestionChiffrementAsymSecretChiffrementSymetrique> AGestionChiffrement) {
  // The braces fill the structure by position, and its order differs from that of the parameters:
  // special folder, application, sessions, trace, notifier, encryption. Moving a field in the
  // structure means moving it here too.
  return {std::move(ADossierSpecial),  std::move(AInformationApplication),
          std::move(AGestionSessions), std::move(AAfficheurTrace),
          std::move(ANotifieur),       std::move(AGestionChiffrement)};
}

// Passes the session registry, possibly null, where the base class passes null.
IPtr<IContexteSerialisation> TInstanciateurBaseAvecSession::CreerContexteSerialisation(
    TNetBase& ABase) {
  return CreerReference<TContexteSerialisationNetBase>(FGestionSessions, ABase);
}
