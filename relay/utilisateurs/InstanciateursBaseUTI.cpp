/*
 * Builds user databases as pairs, an in-memory base and the network base that works on it. The
 * client kind adds subscribers for the main server's notifications, opens the base at once and
 * publishes base 0 as a replica. Each later opening publishes it again, and a detachment that is
 * not part of a reopening is first signalled to the remote side. The last kind sets the pair up
 * for a single data server with its own handlers of initial articles.
 */
#include "relay/utilisateurs/InstanciateursBaseUTI.h"

#include <cassert>
#include <utility>

#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"
#include "CommunProduits/Serialisation/Descriptions/DeclarationService.h"
#include "relay/base/NotificationsCommandes.h"
#include "relay/utilisateurs/AbonneEtatServeursUTI.h"
#include "relay/utilisateurs/ArticlesInitiauxUTI.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "relay/utilisateurs/ProxiesServeurPrincipal.h"

TInstanciateurBaseUTI::TInstanciateurBaseUTI(const TypeExtensionsBaseAvecSession& AExtensions,
                                             uint8_t AOption)
    : TInstanciateurBaseAvecSession(AExtensions),
      FOption(AOption),
      FFormats(AExtensions.FGestionChiffrementAsymSecretNetBase) {}

void TInstanciateurBaseUTI::Instancier(uint32_t ANumeroBase, TPossede<TBaseXi>& ABaseXi,
                                       TPossede<TNetBase>& ANetBase) {
  InstancierPaire(ANumeroBase, false, ABaseXi, ANetBase);
}

// The in-memory base is made first because the network base receives a pointer to it.
void TInstanciateurBaseUTI::InstancierPaire(uint32_t ANumeroBase, bool ASecondeOption,
                                            TPossede<TBaseXi>& ABaseXi,
                                            TPossede<TNetBase>& ANetBase) {
  assert(EstThreadPrincipal());
  // Stays null when there is no session registry; the in-memory base is then made without access
  // to a current session.
  IPtr<IAccesseurLectureSessionCourante> accesseur;
  if (FGestionSessions) accesseur = FGestionSessions->GetAccesseurSessionCourante();
  TPossede<TBaseXiUTI> xi = CreerBaseXi<TBaseXiUTI>(
      ANumeroBase, std::move(accesseur), FNotifieurEventImpactantSession, FOption, ASecondeOption);
  // ANetBase is assigned before ABaseXi, so a former pair held by the caller loses its network
  // base before the in-memory base it uses.
  ANetBase = CreerNetBase<TNetBaseUTI>(
      ANumeroBase, xi.get(), 0u, IPtr<IPersonnalisationNetBase>(this), InformationApplication());
  ABaseXi = std::move(xi);
}

TInstanciateurBaseUTIClient::TInstanciateurBaseUTIClient(
    const TypeExtensionsBaseAvecSession& AExtensions, IPtr<IFournisseurInterlocuteur> AFournisseur,
    int32_t ARole, uint8_t AOption, bool ASecondeOption, TypeApresCreationBaseUTI AApresCreation)
    : TInstanciateurBaseUTI(AExtensions, AOption),
      FFournisseur(std::move(AFournisseur)),
      FRole(ARole),
      FSecondeOption(ASecondeOption),
      FApresCreation(std::move(AApresCreation)) {}

void TInstanciateurBaseUTIClient::Instancier(uint32_t ANumeroBase, TPossede<TBaseXi>& ABaseXi,
                                             TPossede<TNetBase>& ANetBase) {
  InstancierPaire(ANumeroBase, FSecondeOption, ABaseXi, ANetBase);
  // These casts hold because InstancierPaire makes exactly these two types.
  auto& xi = static_cast<TBaseXiUTI&>(*ABaseXi);
  auto& net = static_cast<TNetBaseUTI&>(*ANetBase);
  // The subscribers are created before the base is opened, so they are in place once its endpoint
  // becomes active. LibererAbonnesServeurPrincipal removes them.
  TGestionNotificationsCommandesModifications::Creer(net, kRoleServeurPrincipal);
  TAbonneModificationEtatServeursUTI::Creer(xi, net);
  SurOuvertureBase(net);
  // Runs last, when the pair is complete and open; an empty function is allowed.
  if (FApresCreation) FApresCreation(xi, net);
}

namespace {

// What a notification of type I received by AInterlocuteur triggers: its subscribers there.
template <class I>
void RecevoirNotification(IInterlocuteur& AInterlocuteur) {
  AInterlocuteur.GetGestionnaireInvocateursMultiples().RecevoirProxyNotification(
      TProxyGeneriqueServiceInvocable::CreerPour<I>(
          CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
              KzDeclarationDe<I>::Declaration(), 0),
          kTypeClientTous, false));
}

}  // namespace

void TInstanciateurBaseUTIClient::SurOuvertureBase(TNetBase& ABase) {
  // The inherited step activates the endpoint, which PublierReplique then fills.
  TInstanciateurBaseUTI::SurOuvertureBase(ABase);
  PublierReplique(ABase);
}

void TInstanciateurBaseUTIClient::PublierReplique(TNetBase& ABase) {
  const IPtr<IInterlocuteur>& propre = ABase.GetInterlocuteur();
  // Only base 0 is published as a replica, and only when it has an endpoint.
  if (ABase.GetNumeroBase() != 0 || !propre) return;
  // Deactivation emptied its proxies.
  RecevoirNotification<INotifieurCSCommandesModifications>(*propre);
  RecevoirNotification<INotifieurCSModificationDonneesRAMUTI>(*propre);
  // Tested first because Publier raises without a publication endpoint. On a reopening where the
  // base is still recorded as published, PublierBase does nothing.
  if (InterlocuteurPublication()) PublierBase(&ABase);
  // Offers the main server's services on the base's own endpoint.
  if (FFournisseur)
    OffrirServicesServeurPrincipal(propre,
                                   FFournisseur->TrouverInterlocuteur(kRoleServeurPrincipal));
}

IPtr<IInterlocuteur> TInstanciateurBaseUTIClient::InterlocuteurPublication() {
  // Without a provider the answer is null, and PublierReplique then skips publication.
  return FFournisseur ? FFournisseur->TrouverInterlocuteur(FRole) : nullptr;
}

void TInstanciateurBaseUTIClient::AvantPreparation(TNetBase& ABase) {
  TInstanciateurBaseUTI::AvantPreparation(ABase);
  // A second pass of a read with correction neither detaches nor opens the base.
  if (!ABase.EstDansEtat(kEtatNetBaseCorrectionSecondePasse)) FEnPreparation = &ABase;
}

void TInstanciateurBaseUTIClient::SurDetachementBase(TNetBase& ABase) {
  // A detachment of the base just marked by AvantPreparation belongs to a reopening. The exchange
  // clears the mark whichever base is detached: after AvantPreparation on A, the first detachment
  // of A is a reopening and sends no signal, and the next one is a real closure and does.
  const bool reouverture = std::exchange(FEnPreparation, nullptr) == &ABase;
  IPtr<IInterface> service;
  if (TBaseXi* xi = ABase.GetBaseXi();
      !reouverture && xi && xi->TryGetService(IServiceSignalementNetBaseDistante::IID, service)) {
    // The closure is signalled before the inherited detachment, which deactivates the endpoint. A
    // failure is only traced, so that the base is still detached.
    try {
      Supports<IServiceSignalementNetBaseDistante>(service)->SignalerFermeture();
    } catch (const Exception& e) {
      ABase.Tracer(u"Signalement de fermeture impossible : " + e.Message());
    }
  }
  TInstanciateurBaseUTI::SurDetachementBase(ABase);
}

// Undoes the two Creer calls of TInstanciateurBaseUTIClient::Instancier; a subscriber added there
// needs its removal here.
void LibererAbonnesServeurPrincipal(TBaseXi& ABase) {
  ABase.DeEnregistrerObjet(TGestionNotificationsCommandesModifications::Classe(), true);
  ABase.DeEnregistrerObjet(TAbonneModificationEtatServeursUTI::Classe(), true);
}

TInstanciateurBaseUTIVevezo::TInstanciateurBaseUTIVevezo(
    const TypeExtensionsBaseAvecSession& AExtensions, TypeProduitMorvane AProduit, uint8_t AOption)
    : TInstanciateurBaseUTIClient(AExtensions, CreerReference<TFournisseurInterlocuteurPublic>(4),
                                  4, AOption, true, nullptr),
      FProduit(AProduit) {}

void TInstanciateurBaseUTIVevezo::Instancier(uint32_t ANumeroBase, TPossede<TBaseXi>& ABaseXi,
                                             TPossede<TNetBase>& ANetBase) {
  TInstanciateurBaseUTIClient::Instancier(ANumeroBase, ABaseXi, ANetBase);
  auto& xi = static_cast<TBaseXiUTI&>(*ABaseXi);
  auto& net = static_cast<TNetBaseUTI&>(*ANetBase);
  // Goes with the single-server and single-profile handlers installed below, which work on this
  // same in-memory base.
  xi.ServeurDonnees->GestionMonoServeur = true;
  net.DefinirProduit(FProduit, 0);
  using G = TypeGestionnaireInitiauxUTI;
  net.SetGestionnaireArticlesInitiaux(
      G::ServeursDonnees, CreerReference<IGestionnaireArticlesInitiaux,
                                         TGestionnaireServeursDonneesInitiauxMonoServeur>(xi));
  net.SetGestionnaireArticlesInitiaux(
      G::Utilisateurs,
      CreerReference<IGestionnaireArticlesInitiaux, TGestionnaireUtilisateursInitiaux>(xi, true));
  // Groups get a null handler, unlike the three other tables set here.
  net.SetGestionnaireArticlesInitiaux(G::GroupesUtilisateurs, nullptr);
  net.SetGestionnaireArticlesInitiaux(
      G::AffectationsUtilisateurs,
      CreerReference<IGestionnaireArticlesInitiaux,
                     TGestionnaireAffectationsUtilisateursInitiauxMonoProfil>(xi));
}
