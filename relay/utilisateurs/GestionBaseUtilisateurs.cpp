/*
 * Builds, frees and refills the replica pair, one operation at a time. CreerBase, LibererBase and
 * RechargerReplique go through Executer, which queues them while FProfondeur is above 0; the
 * variants ending in an underscore do the work and call each other directly, so that a reload
 * stays one operation. A command the replica cannot apply goes from SurCommandeNonAppliquee to
 * PlanifierRechargement, then through a posted call back to RechargerReplique. FGeneration tells
 * caches that the pair changed, and FPrincipalReplique records whose data it holds.
 */
#include "relay/utilisateurs/GestionBaseUtilisateurs.h"

#include <cassert>

#include "CommunProduits/Application/AppelsThreadPrincipal.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"
#include "relay/base/Commandes/CommandesArticles.h"
#include "relay/base/Commandes/LectureEcritureCommandes.h"
#include "relay/base/Fichier/CallbackFinFabricationFlux.h"
#include "relay/utilisateurs/ImageBaseUTI.h"
#include "relay/utilisateurs/InstanciateursBaseUTI.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "relay/utilisateurs/VerrouillageFichierUTI.h"

namespace {

// Counts the manager's operations in progress for the time of one.
class TProfondeur {
 public:
  explicit TProfondeur(int32_t& AProfondeur) : FProfondeur(AProfondeur) { ++FProfondeur; }
  // Runs on an exception too, so a failed operation does not leave the manager counted as busy.
  ~TProfondeur() { --FProfondeur; }
  TProfondeur(const TProfondeur&) = delete;
  TProfondeur& operator=(const TProfondeur&) = delete;

 private:
  int32_t& FProfondeur;
};

}  // namespace

// AInvocateurs is kept as a bare pointer and used again by the destructor, so it must outlive the
// manager.
TGestionBaseUtilisateurs::TGestionBaseUtilisateurs(
    IPtr<IInformationApplication> AInformationApplication, IPtr<IInstanciateurBase> AInstanciateur,
    TGestionnaireInvocateursMultiples* AInvocateurs)
    : TImplemente(true),
      FInformationApplication(std::move(AInformationApplication)),
      FInstanciateur(std::move(AInstanciateur)),
      FInvocateurs(AInvocateurs),
      FFournisseur(CreerReference<IFournisseurInterlocuteur, TFournisseurInterlocuteurPublic>(
          kRoleLienServeurPrincipal)) {}

TGestionBaseUtilisateurs::~TGestionBaseUtilisateurs() {
  // Queued operations hold a bare this, so they are dropped; the release then runs directly,
  // because Executer might only queue it.
  FEnAttente.clear();
  LibererBase_();
}

void TGestionBaseUtilisateurs::Executer(std::function<void()> AOperation) {
  assert(EstThreadPrincipal());
  if (FProfondeur > 0) {
    FEnAttente.push_back(std::move(AOperation));
    return;
  }
  {
    TProfondeur profondeur(FProfondeur);
    AOperation();
  }
  // What came during it, in order; each may queue more.
  while (!FEnAttente.empty()) {
    // Taken off the queue before it runs, so one that throws is not run again. If A queues B and
    // C, and B queues D, the order is A, B, C, D.
    std::function<void()> suivante = std::move(FEnAttente.front());
    FEnAttente.pop_front();
    TProfondeur profondeur(FProfondeur);
    suivante();
  }
}

void TGestionBaseUtilisateurs::CreerBase() {
  Executer([this] { CreerBase_(); });
}

void TGestionBaseUtilisateurs::LibererBase() {
  Executer([this] { LibererBase_(); });
}

// APrincipal is captured by value because the work may wait in the queue; in that case the call
// returns before the reload has begun.
void TGestionBaseUtilisateurs::RechargerReplique(const IPtr<IInterlocuteur>& APrincipal) {
  Executer([this, APrincipal] { RechargerReplique_(APrincipal); });
}

void TGestionBaseUtilisateurs::CreerBase_() {
  // A pair still held is released as LibererBase does, its database first: never overwritten.
  if (FBase || FNetBase) LibererBase_();
  TPossede<TBaseXi> base;
  TPossede<TNetBase> netBase;
  FInstanciateur->Instancier(0, base, netBase);
  // Held and counted before the announcement, so subscribers that ask the manager find the new
  // pair and the new generation.
  FBase = std::move(base);
  FNetBase = std::move(netBase);
  ++FGeneration;
  FNetBase->SetGestionResultatVerrouillageDefaut(
      CreerReference<IGestionResultatVerrouillageFichier,
                     TGestionnaireResultatVerrouillageFichierUTI>());
  // The pair is the manager's: the handler never outlives it.
  if (TLectureEcritureCommandesModifications* lecteur = FNetBase->GetLectureEcritureCommandes())
    lecteur->SetSurEchecExecution(
        [this](TCommandeModification& ACommande) { SurCommandeNonAppliquee(ACommande); });
  if (FInvocateurs)
    FInvocateurs->GetInvocateur<TEvenementCreationBaseUtilisateurs>()->GetInvocateur()(
        TypeCreationBaseUtilisateurs{GetBaseXiUTI(), GetNetBaseUTI()});
  FInstanceSupplementaire = false;
}

// Announces first, while both objects can still be used; the generation moves only after they are
// gone. Without a pair it still announces null values and counts a generation.
void TGestionBaseUtilisateurs::LibererBase_() {
  if (FInvocateurs)
    FInvocateurs->GetInvocateur<TEvenementLiberationBaseUtilisateurs>()->GetInvocateur()(
        TypeLiberationBaseUtilisateurs{GetBaseXiUTI(), GetNetBaseUTI()});
  if (FNetBase) {
    FNetBase->Fermer(true, {}, nullptr);
    if (FBase) LibererAbonnesServeurPrincipal(*FBase);
    FNetBase.Vider();
  }
  FBase.Vider();
  ++FGeneration;
}

// The extra pair goes straight to the caller, with no announcement and no new generation.
// FInstanceSupplementaire stays true until the next CreerBase_.
void TGestionBaseUtilisateurs::CreerInstanceSupplementaire(TPossede<TBaseXi>& ABaseXiUTI,
                                                           TPossede<TNetBase>& ANetBaseUTI) {
  assert(EstThreadPrincipal());
  FInstanciateur->Instancier(1, ABaseXiUTI, ANetBaseUTI);
  FInstanceSupplementaire = true;
}

void TGestionBaseUtilisateurs::EcrireDansFlux(TFlux& AFlux) {
  assert(EstThreadPrincipal());
  EcrireImageBaseUTI(*GetNetBaseUTI(), AFlux);
}

void TGestionBaseUtilisateurs::LireDepuisFlux(TFlux& AFlux) {
  assert(EstThreadPrincipal());
  // Makes a CreerBase or LibererBase reached during the read wait in the queue, instead of freeing
  // the pair being filled.
  TProfondeur profondeur(FProfondeur);
  LireImageBaseUTI(*GetNetBaseUTI(), AFlux);
}

void TGestionBaseUtilisateurs::RechargerReplique_(const IPtr<IInterlocuteur>& APrincipal) {
  // Cleared first, so EtatBaseUtilisateursPrete cannot match the old identity while the copy is
  // empty or half read.
  FPrincipalReplique = TGUID();
  LibererBase_();
  CreerBase_();
  // Done before the request, because commands may arrive while the main server's answer is
  // awaited; they are held for the end of the read.
  FNetBase->VerrouillerMAJ();
  GetBaseXiUTI()->RepliqueNonAJour = false;
  bool lectureCommencee = false;
  try {
    if (!APrincipal) throw CreerExceptionInterlocuteurNonTrouve();
    IPtr<IInterface> service;
    if (!APrincipal->GetListeProxies().TryGetServiceDeGuid(IServiceRecupBaseUtilisateurs::IID,
                                                           service))
      LeverProxyNonRecense(IServiceRecupBaseUtilisateurs::IID);
    const IPtr<IInterlocuteur> cible =
        ChercherInterlocuteurParRole(APrincipal, kRoleCibleCommandes);
    if (!cible) throw CreerExceptionInterlocuteurNonTrouve();
    const TBytes image =
        Supports<IServiceRecupBaseUtilisateurs>(service)->RecupererBaseUtilisateurs(
            cible->GetIdentifiant(),
            CreerReference<ICallbackFinFabricationFlux, TCallbackFinFabricationFluxNetBase>(cible));
    // From here a failure may leave rows behind, so the catch rebuilds the pair. Starting at
    // generation 10, a reload ends at 12, or at 14 when the read fails.
    lectureCommencee = true;
    TFluxMemoire flux;
    flux.Ecrire(image.data(), image.size());
    LireImageBaseUTI(*GetNetBaseUTI(), flux);
    // Rows the main server made during the load reach the replica only with the commands
    // replayed at the end of the read: look them up once more, without asking again.
    GetBaseXiUTI()->CreerArticlesInitiaux(nullptr, true);
    // Set last: only a completed read makes the replica count as this server's.
    FPrincipalReplique = APrincipal->GetIdentifiant();
  } catch (...) {
    // A half-read pair is never left in place: a new empty one takes it.
    if (lectureCommencee) {
      LibererBase_();
      CreerBase_();
    }
    throw;
  }
}

void TGestionBaseUtilisateurs::SurCommandeNonAppliquee(TCommandeModification& ACommande) {
  // Stays 0 in the trace when the command is not elementary or its article cannot be decoded.
  uint32_t ident = 0;
  if (auto* elementaire = dynamic_cast<TCommandeModificationArticleElementaire*>(&ACommande)) {
    try {
      ident = elementaire->Article().Ident();
    } catch (const Exception&) {
      // An undecodable payload: the table alone is named.
    }
  }
  const String table = ACommande.GetCible() ? ACommande.GetCible()->GetNomDonnee() : String();
  FNetBase->Tracer(::Format(u"Erreur : commande non appliquée sur la réplique (table %s, Ident %u)",
                            {table, ident}));
  PlanifierRechargement();
}

void TGestionBaseUtilisateurs::PlanifierRechargement() {
  const int64_t tick = Horloge().Tick();
  // A reload planned at tick 100000 blocks a report at 130000; one at 160000 is let through if
  // none is pending, as 60000 is not below the limit. The first report has no earlier tick and
  // passes.
  if (FRechargementPlanifie ||
      (FTickRechargement && tick - *FTickRechargement < kDelaiRechargementMs))
    return;
  FRechargementPlanifie = true;
  FTickRechargement = tick;
  // Later, not under the replay that reported it: the reload frees the pair being replayed on.
  PosterAppelThreadPrincipal([gestion = IPtr<TGestionBaseUtilisateurs>(this)] {
    // Cleared before the reload, so a failure reported during it can plan another once the delay
    // is over.
    gestion->FRechargementPlanifie = false;
    const IPtr<IInterlocuteur> principal =
        gestion->FFournisseur->TrouverInterlocuteur(kRoleServeurPrincipal);
    if (!principal) return;
    try {
      gestion->RechargerReplique(principal);
    } catch (const Exception& e) {
      if (TNetBaseUTI* base = gestion->GetNetBaseUTI())
        base->Tracer(
            ::Format(u"Erreur : rechargement de la réplique impossible (%s)", {e.Message()}));
    }
  });
}

TypeEtatBaseUtilisateurPrete TGestionBaseUtilisateurs::EtatBaseUtilisateursPrete(
    IFournisseurInterlocuteur& AFournisseur) {
  assert(EstThreadPrincipal());
  const IPtr<IInterlocuteur> principal = AFournisseur.TrouverInterlocuteur(kRoleServeurPrincipal);
  if (!principal) return EBUP_NonConnecte;
  TBaseXiUTI* base = GetBaseXiUTI();
  // The null test on base precedes the two calls made on it. After a reconnection to another
  // interlocutor the identifiers differ, so the answer is EBUP_EnAttente even with users loaded.
  if (principal->ProxiesCharges() && principal->GetIdentifiant() == FPrincipalReplique && base &&
      base->EtatChargement() != 0 && base->Utilisateur->NombreArticles() > 0)
    return EBUP_Prete;
  return EBUP_EnAttente;
}
