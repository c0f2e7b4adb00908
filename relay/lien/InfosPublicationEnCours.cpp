/*
 * Holds what the main server announces about the base being published, and turns the data server's
 * identity into its article number in the user base. Notices reach the client form through its
 * subscriber, which forwards them while the owner lives. The number is searched for on first
 * demand through a supplied function, then kept until it is reset or recalculated. A disconnection
 * clears the identity and the number.
 */
#include "relay/lien/InfosPublicationEnCours.h"

#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "relay/utilisateurs/GestionBaseUtilisateurs.h"

void TInfosPublicationEnCours::SetIdentServeurDonnees(uint32_t AValeur) {
  FIdentServeurDonnees = AValeur;
}

void TInfosPublicationEnCours::SurModification(const TypeInfosPublicationEnCours& AConfiguration) {
  SetIdentServeurDonnees(AConfiguration.IdentServeurDonnees);
  FNomPlanning = AConfiguration.NomPlanning;
  FIdentifiantBase = AConfiguration.IdentifiantBase;
  FNomBase = AConfiguration.NomBase;
  FEstBaseClient = AConfiguration.EstBaseClient;
  // A notice with an empty identifier therefore makes the base unknown again.
  FBaseConnue = !FIdentifiantBase.empty();
}

// 0 stands for no number, whether the identity is missing, no search function was given or the
// search found nothing.
int32_t TInfosPublicationEnCours::Rechercher(bool AStrict) {
  if (FIdentServeurDonnees == 0 || !FRecherche) return 0;
  return FRecherche(FIdentServeurDonnees, AStrict).value_or(0);
}

// Whether the server can be reached picks the strict or the lenient search, but just for the call
// that fills the cache. A result of 0 is cached too, so a failed search is not repeated before
// Reinitialiser or RecalculerNumero.
int32_t TInfosPublicationEnCours::GetNumeroServeurDonnees(bool AAvecServeur) {
  const bool strict = ServeurJoignable(AAvecServeur);
  if (FNumeroConnu) return FNumeroServeurDonnees;
  FNumeroServeurDonnees = Rechercher(strict);
  FNumeroConnu = true;
  return FNumeroServeurDonnees;
}

// The answer about the server is dropped: the stored identity is returned either way, and is 0
// after a disconnection.
uint32_t TInfosPublicationEnCours::GetIdentServeurDonnees(bool AAvecServeur) {
  ServeurJoignable(AAvecServeur);
  return FIdentServeurDonnees;
}

String TInfosPublicationEnCours::GetIdentifiantBase(bool AAvecServeur) {
  ServeurJoignable(AAvecServeur);
  return FIdentifiantBase;
}

String TInfosPublicationEnCours::GetNomBase(bool AAvecServeur) {
  ServeurJoignable(AAvecServeur);
  return FNomBase;
}

bool TInfosPublicationEnCours::GetEstBaseClient(bool AAvecServeur) {
  ServeurJoignable(AAvecServeur);
  return FEstBaseClient;
}

// Replaces a cached number at once with a strict search, without asking whether the server can be
// reached. With no identity, the number and its mark stay as they are.
void TInfosPublicationEnCours::RecalculerNumero() {
  if (FIdentServeurDonnees == 0) return;
  FNumeroServeurDonnees = Rechercher(true);
  FNumeroConnu = true;
}

void TInfosPublicationEnCours::Reinitialiser() {
  FNumeroServeurDonnees = 0;
  FNumeroConnu = false;
}

// Subscribed for role 2: binds the notices of each such interlocutor while it is connected, and
// forgets the identity when it goes.
class TInfosPublicationEnCoursClient::TAbonne final
    : public TImplemente<TAbonneNotifCS, INotifCSInfosPublicationEnCours> {
 public:
  KZ_CLASSE(TAbonne, TAbonneNotifCS)
  explicit TAbonne(TInfosPublicationEnCoursClient* AInfos) : Infos(AInfos) {}

  // An invoker may hold this subscriber longer than its owner lives; a notice arriving then is
  // ignored.
  void SurModification(const TypeInfosPublicationEnCours& AConfiguration) override {
    if (Infos) Infos->SurModification(AConfiguration);
  }

  TInfosPublicationEnCoursClient* Infos;  // cleared by the information's destructor

 protected:
  void TraiterChangementConnexion(bool AConnecte,
                                  const IPtr<IInterlocuteur>& AInterlocuteur) override {
    if (AInterlocuteur) {
      const auto invocateur = AInterlocuteur->GetGestionnaireInvocateursMultiples()
                                  .GetInvocateur<INotifCSInfosPublicationEnCours>();
      // The same interface pointer serves to add and to remove, and the reference held by the
      // invoker keeps the subscriber alive.
      const IPtr<IInterface> soi(static_cast<INotifCSInfosPublicationEnCours*>(this));
      if (AConnecte)
        invocateur->Ajouter(soi);
      else
        invocateur->Retirer(soi);
    }
    // Also runs without an interlocutor, but not once the owner has detached itself.
    if (!AConnecte && Infos) {
      Infos->SetIdentServeurDonnees(0);
      Infos->Reinitialiser();
    }
  }
};

TInfosPublicationEnCoursClient::TInfosPublicationEnCoursClient(
    TypeRechercheNumeroServeurDonnees ARecherche, IPtr<IInterlocuteur> AInterlocuteurServeur,
    IPtr<IAbonneurInterlocuteur> AAbonneur)
    : TInfosPublicationEnCours(std::move(ARecherche)),
      FInterlocuteurServeur(std::move(AInterlocuteurServeur)),
      FAbonneur(std::move(AAbonneur)),
      FAbonne(CreerReference<TAbonne>(this)) {
  if (FAbonneur)
    FAbonneur->Abonner(kRoleServeurPrincipal, kRoleRepli,
                       IPtr<IAbonneNotifCS>(static_cast<IAbonneNotifCS*>(FAbonne.get())));
}

TInfosPublicationEnCoursClient::~TInfosPublicationEnCoursClient() {
  // Cleared first, so that the disconnection simulated next cannot call back into an object being
  // destroyed.
  FAbonne->Infos = nullptr;
  // Leaves the invoker of the main server still connected, which would otherwise keep it.
  FAbonne->SurChangementConnexion(false, nullptr);
  if (FAbonneur)
    FAbonneur->Desabonner(kRoleServeurPrincipal,
                          IPtr<IAbonneNotifCS>(static_cast<IAbonneNotifCS*>(FAbonne.get())));
}

// When AAvecServeur is false, no interlocutor is looked for.
bool TInfosPublicationEnCoursClient::ServeurJoignable(bool AAvecServeur) {
  return AAvecServeur && ChercherInterlocuteurParRole(FInterlocuteurServeur, kRoleServeurPrincipal);
}

// The function returned shares ownership of the manager, so it can outlive the caller's reference.
TypeRechercheNumeroServeurDonnees RechercheNumeroServeurDonnees(
    IPtr<IGestionBaseUtilisateurs> AGestion) {
  return [AGestion = std::move(AGestion)](uint32_t AIdent,
                                          bool AStrict) -> std::optional<int32_t> {
    // Fetched at each search rather than captured, so a base loaded or replaced later is the one
    // used; with none, the search finds nothing.
    TBaseXiUTI* base = AGestion->GetBaseXiUTI();
    if (!base) return std::nullopt;
    const uint32_t numero = AStrict ? base->ServeurDonnees->NumeroArticleParIdentExistant(AIdent)
                                    : base->ServeurDonnees->NumeroArticleParIdent(AIdent);
    // Article number 0 means no such record and becomes an empty result, which Rechercher turns
    // back into 0.
    if (numero == 0) return std::nullopt;
    return static_cast<int32_t>(numero);
  };
}
