#include "CommunProduits/Communication/ServiceCommunication.h"

#include <cassert>
#include <climits>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Execution/ArretApplication.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"

namespace {

constexpr int64_t kDelaiArret = 3000;
KZ_CHAINE_RESSOURCE(ServiceCommunication, TexteEchecOuverture,
                    u"Échec de l'ouverture du canal de communication.");
KZ_CHAINE_RESSOURCE(ServiceCommunication, TexteDelaiDepasse,
                    u"Le délai maximal pour l'ouverture du canal de communication est dépassé.");

// The events' target: the activation and the deactivation go to the service, the rest to its
// subscribers. Application thread; does not count the service, which owns it.
class TDelegueAbonneCommunication final
    : public TImplemente<TObjetInterfacable, IAbonneCommunication> {
 public:
  KZ_CLASSE(TDelegueAbonneCommunication, TObjetInterfacable)
  explicit TDelegueAbonneCommunication(TServiceCommunication& AService)
      : TImplemente(true), FService(AService) {}

  void TraiterActivation() override { FService.TraiterActivation(); }
  void TraiterDesactivation() override { FService.Arreter(); }
  void TraiterOuvertureCanal(uint64_t ACanal, const String& ANomCanal) override {
    if (const IPtr<IAbonneCommunication> abonnes = FService.DiffusionAbonnes())
      abonnes->TraiterOuvertureCanal(ACanal, ANomCanal);
  }
  void TraiterFermetureCanal(uint64_t ACanal) override {
    if (const IPtr<IAbonneCommunication> abonnes = FService.DiffusionAbonnes())
      abonnes->TraiterFermetureCanal(ACanal);
  }
  void TraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange) override {
    if (const IPtr<IAbonneCommunication> abonnes = FService.DiffusionAbonnes())
      abonnes->TraiterEnvoiDonnees(ACanal, AIdEchange);
  }
  void TraiterReceptionDonnees(uint64_t ACanal, TBytes& ADonnees) override {
    if (const IPtr<IAbonneCommunication> abonnes = FService.DiffusionAbonnes())
      abonnes->TraiterReceptionDonnees(ACanal, ADonnees);
  }
  void TraiterErreur(uint64_t ACanal, const String& AMessage,
                     TypeGraviteErreurCommunication AGravite) override {
    if (const IPtr<IAbonneCommunication> abonnes = FService.DiffusionAbonnes())
      abonnes->TraiterErreur(ACanal, AMessage, AGravite);
  }
  void TraiterTrace(const String& ATrace) override {
    if (const IPtr<IAbonneCommunication> abonnes = FService.DiffusionAbonnes())
      abonnes->TraiterTrace(ATrace);
  }

 private:
  TServiceCommunication& FService;
};

// What the communication thread's subscriber queues through. Called on that thread: counted
// atomically, and does not count the service, which outlives the thread.
class TDelegueAvecPileActions final
    : public TImplemente<TObjetInterfacableAtomique, IAvecPileActionsAbonneCommunication> {
 public:
  KZ_CLASSE(TDelegueAvecPileActions, TObjetInterfacableAtomique)
  explicit TDelegueAvecPileActions(TServiceCommunication& AService)
      : TImplemente(true), FService(AService) {}

  void EmpilerAction(std::unique_ptr<TActionAbonneCommunication> AAction) override {
    FService.EmpilerAction(std::move(AAction));
  }

 private:
  TServiceCommunication& FService;
};

}  // namespace

void TConditionAttenteActivationServiceCommunication::EnregistrerErreur(const String& AMessage) {
  if (FEnErreur) FMessageErreur += u"\r\n";
  FMessageErreur += AMessage;
  FEnErreur = true;
}

void TConditionAttenteActivationServiceCommunication::TraiterActivation() {
  if (FActivation) FTerminee = true;
}

void TConditionAttenteActivationServiceCommunication::TraiterDesactivation() {
  if (FTerminee) return;
  if (FActivation && !FEnErreur)
    EnregistrerErreur(ChargerChaine(ServiceCommunication_RS_TexteEchecOuverture));
  FTerminee = true;
}

void TConditionAttenteActivationServiceCommunication::TraiterErreur(
    uint64_t, const String& AMessage, TypeGraviteErreurCommunication) {
  if (FActivation && !FTerminee) EnregistrerErreur(AMessage);
}

bool TConditionAttenteActivationServiceCommunication::EstAtteinte(bool AArretDemande, bool) {
  if (FTerminee) return true;
  if (AArretDemande && FActivation) {
    EnregistrerErreur(TexteArretApplication());
    FTerminee = true;
  } else if (FEcheance != INT64_MAX && MaintenantTick() > FEcheance) {
    EnregistrerErreur(ChargerChaine(ServiceCommunication_RS_TexteDelaiDepasse));
    FTerminee = true;
  }
  return FTerminee;
}

void TConditionAttenteActivationServiceCommunication::SetDelaiMax(int64_t ADelai) {
  FTerminee = false;
  FEcheance = ADelai == 0 ? INT64_MAX : MaintenantTick() + ADelai;
}

void TConditionAttenteActivationServiceCommunication::VerifierErreur() {
  if (FEnErreur) throw Exception(FMessageErreur);
}

bool TConditionAttenteArretServiceCommunication::EstAtteinte(bool, bool) {
  if (!FTerminee) FTerminee = !FService->GetActif() || FService->EstCommunicationActive();
  return FTerminee;
}

TServiceCommunication::TServiceCommunication(const IPtr<IAttente>& AAttente, bool AActif,
                                             bool AVerifierInactivite)
    : TImplemente(true),
      FAttente(AAttente),
      FActive(AActif),
      FVerifierInactivite(AVerifierInactivite),
      FDelegueAbonne(CreerReference<TDelegueAbonneCommunication>(*this)),
      FDelegueAvecPile(CreerReference<TDelegueAvecPileActions>(*this)) {}

TServiceCommunication::~TServiceCommunication() = default;

bool TServiceCommunication::GetActif() { return FActive || ATraitementsEnAttente(); }

void TServiceCommunication::SetActif(bool AActif) {
  Activer(AActif);
  if (!AActif && ATraitementsEnAttente())
    FAttente->Attendre(
        CreerReference<IConditionFinDAttente, TConditionAttenteArretServiceCommunication>(
            ReferenceVers<IServiceCommunication>(this)),
        0);
}

void TServiceCommunication::SetAbonnes(const IPtr<IInvocateurMultipleInterface>& AAbonnes) {
  FDiffusionAbonnes = AAbonnes ? AAbonnes->GetInvocateurDe<IAbonneCommunication>() : nullptr;
  FAbonnes = AAbonnes;
}

void TServiceCommunication::SetAbonnesDemandesDifferees(
    const IPtr<IInvocateurMultipleInterface>& AAbonnes) {
  FDiffusionDemandesDifferees =
      AAbonnes ? AAbonnes->GetInvocateurDe<IAbonneServiceAvecDemandesDifferees>() : nullptr;
  FAbonnesDemandesDifferees = AAbonnes;
}

bool TServiceCommunication::EntrerNonReentrant() {
  ++FNbEntrees;
  return true;
}

bool TServiceCommunication::Executer() {
  assert(EstThreadPrincipal());
  // Counted for the turn: a subscriber may replace the invokers meanwhile.
  const IPtr<IAbonneServiceAvecDemandesDifferees> differees = FDiffusionDemandesDifferees;
  auto executerDemandes = [&](TypeOptionExecutionDemandeDiffereeService AOption) {
    if (!FDemandesDifferees[AOption]) return;
    FDemandesDifferees[AOption] = false;
    if (differees) differees->ExecuterDemandesDifferees(AOption);
  };
  if (FPileInvocations) FPileInvocations->Traiter();
  executerDemandes(oedExecuterAvantTraitements);
  TraiterActions();
  executerDemandes(oedExecuterApresTraitements);
  if (FVerifierInactivite && differees) differees->VerifierInactivite();
  return !ATraitementsEnAttente();
}

bool TServiceCommunication::ATraitementsEnAttente() {
  return FDemandesDifferees[oedExecuterAvantTraitements] ||
         FDemandesDifferees[oedExecuterApresTraitements];
}

void TServiceCommunication::Activer(bool AActiver) {
  assert(EstThreadPrincipal());
  if (AActiver == FActive) return;
  const auto condition = CreerReference<TConditionAttenteActivationServiceCommunication>(AActiver);
  // The connector gives the invokers before anything activates the service.
  assert(FAbonnes);
  const IPtr<IInvocateurMultipleInterface> abonnes = FAbonnes;
  const IPtr<IInterface> abonne(static_cast<IAbonneCommunication*>(condition.get()));
  abonnes->Ajouter(abonne);
  struct TRetrait {
    const IPtr<IInvocateurMultipleInterface>& Abonnes;
    const IPtr<IInterface>& Abonne;
    ~TRetrait() { Abonnes->Retirer(Abonne); }
  } retrait{abonnes, abonne};
  const IPtr<IConditionFinDAttente> fin(condition.get());
  if (AActiver) {
    Demarrer();
    FAttente->Attendre(fin, 0);
    condition->VerifierErreur();
    return;
  }
  // Channels with a write pending hold the stop for at most kDelaiArret, then are closed too.
  // The texts recorded on this way are never raised.
  DemanderArret(false);
  condition->SetDelaiMax(kDelaiArret);
  FAttente->Attendre(fin, kDelaiArret);
  if (!FActive) return;
  DemanderArret(true);
  condition->SetDelaiMax(0);
  FAttente->Attendre(fin, 0);
}

void TServiceCommunication::Demarrer() {
  if (TServicesApplication::GetArretEnCours(dsiIdle)) throw Exception(TexteArretApplication());
}

void TServiceCommunication::DemanderExecutionDifferee(
    TypeOptionExecutionDemandeDiffereeService AOption) {
  FDemandesDifferees[AOption] = true;
}

int32_t TServiceCommunication::NouvelIdEchange() {
  if (FDernierIdEchange == INT32_MAX) FDernierIdEchange = 0;
  return ++FDernierIdEchange;
}

void TServiceCommunication::TraiterActivation() {
  FActive = true;
  // Before the subscribers: one that raises must not leave Arreter a wake-up to undo that was
  // never asked for.
  if (FVerifierInactivite) FAttente->ActiverReveilSurInactiviteLongue();
  if (const IPtr<IAbonneCommunication> abonnes = FDiffusionAbonnes) abonnes->TraiterActivation();
}

void TServiceCommunication::Arreter() {
  if (FActive) {
    if (FVerifierInactivite) FAttente->DesactiverReveilSurInactiviteLongue();
    FActive = false;
  }
  if (const IPtr<IAbonneCommunication> abonnes = FDiffusionAbonnes) abonnes->TraiterDesactivation();
}
