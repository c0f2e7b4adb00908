/*
 * Tells a console over a local named pipe that the relay has started, then closes the link.
 * SignalerConsole builds the connector and the interlocutor, subscribes an observer and activates
 * the connection. Success and error both end in Detacher, which unsubscribes the observer and
 * leaves the closing to Fermer, run from the deferred queue when possible. The interlocutor passes
 * from FInterlocuteur to FAFermer and is then let go, and each move empties the member it leaves,
 * so repeated calls do no harm.
 */
#include "relay/administration/SignalementConsole.h"

#include "CommunProduits/Communication/Connecteurs/ConnecteurClientTubeNomme.h"
#include "CommunProduits/Communication/Connecteurs/NomTubeLocal.h"
#include "CommunProduits/Communication/Interlocuteurs/TimeoutInterlocuteur.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"

namespace {

constexpr uint32_t kTypeClientSignalement = 2048;
constexpr int32_t kVersionProtocoleSignalement = 17;
// The Win32 generic read and write rights combined: 0x80000000 | 0x40000000.
constexpr uint32_t kAccesLectureEcriture = 0xC0000000;

}  // namespace

TAbonneInterlocuteurClientAdminServeur::TAbonneInterlocuteurClientAdminServeur(
    IPtr<IInterlocuteur> AInterlocuteur, IPtr<IConnecteurServiceCommunication> AConnecteur,
    IPtr<IGestionTraitementDiffere> ATraitementDiffere)
    : FInterlocuteur(std::move(AInterlocuteur)),
      FTraitementDiffere(std::move(ATraitementDiffere)),
      FConnecteur(std::move(AConnecteur)) {}

void TAbonneInterlocuteurClientAdminServeur::SurConnexion(const IPtr<IInterlocuteur>& AConsole) {
  try {
    // The proxies must be loaded before the service can be looked up. A console that does not
    // offer the service is simply not signalled.
    AConsole->ChargerProxies(nullptr);
    if (const auto service =
            AConsole->GetListeProxies().TryGetService<IServiceSignalerServeurAdministrable>())
      service->SignalerDemarrageServeur();
  } catch (const std::exception&) {
    // A console that cannot be told finds the relay in the managed-server list.
  }
  // Outside the try block, so the link is given up whether or not the console was told.
  Detacher();
}

void TAbonneInterlocuteurClientAdminServeur::SurErreur(const IPtr<IInterlocuteur>&, const String&,
                                                       TypeGenresErreurInterlocuteur) {
  Detacher();
}

void TAbonneInterlocuteurClientAdminServeur::Detacher() {
  // Moving the reference out first makes a second call, for instance an error reported after the
  // connection, return at the next line.
  const IPtr<IInterlocuteur> interlocuteur = std::move(FInterlocuteur);
  if (!interlocuteur) return;
  interlocuteur->GetAbonnes()->Retirer(IPtr<IInterface>(static_cast<IAbonneInterlocuteur*>(this)));
  // Set before the callback is queued, because Fermer takes the interlocutor from this member.
  FAFermer = interlocuteur;
  // The lambda holds a counted reference to this object, which keeps it alive until the queue has
  // run the callback, even though the interlocutor's subscriber list no longer holds it.
  const auto fermer = [abonne = IPtr<TAbonneInterlocuteurClientAdminServeur>(this)] {
    abonne->Fermer();
  };
  // Detacher is reached from the interlocutor's own events, so closing is put off until they have
  // returned. Without a queue, or when the queue refuses the callback, it is done at once.
  if (!FTraitementDiffere || !FTraitementDiffere->AjouterCallback(fermer, true)) Fermer();
}

// May be called twice, directly and from the queue: the first call empties FAFermer and the second
// finds nothing to do.
void TAbonneInterlocuteurClientAdminServeur::Fermer() {
  const IPtr<IInterlocuteur> interlocuteur = std::move(FAFermer);
  if (!interlocuteur) return;
  interlocuteur->SetActif(false);
  interlocuteur->Fermer();
  if (const IPtr<IConnecteurServiceCommunication> connecteur = std::move(FConnecteur))
    connecteur->Detacher();
}

// The doubled backslash is an escape for a single one: a local pipe name X gives X\Declaration.
String NomTubeDeclarationConsole(StringView AApplication, StringView AComposant, StringView APays,
                                 const TypeVersion& AVersion) {
  return NomTubeLocal(AApplication, AComposant, APays, AVersion) + u"\\Declaration";
}

IPtr<TAbonneInterlocuteurClientAdminServeur> SignalerConsole(
    StringView ANomTube, const IPtr<IAttente>& AAttente,
    const IPtr<IRefJsonObject>& AInfoProtection,
    const IPtr<IGestionTraitementDiffere>& ATraitementDiffere) {
  const auto fabrique =
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          kTypeClientSignalement, AAttente,
          CreerReference<IGestionAttenteMaxInterlocuteur, TTimeoutInterlocuteur>());
  const auto connecteur = CreerReference<TConnecteurClientTubeNomme>(
      AAttente, ANomTube, fabrique, kVersionProtocoleSignalement, kAccesLectureEcriture, 0);
  // The console's socket belongs to its user, a member of the administrators' group.
  connecteur->SetServeurAdministrateurAutorise(true);
  const auto interlocuteur = CreerReference<TInterlocuteurServiceCommunication>(
      kRolesSignalementConsole, IPtr<IConnecteurServiceCommunication>(connecteur.get()),
      AInfoProtection, false, nullptr, nullptr);
  const IPtr<IInterlocuteur> vue(static_cast<IInterlocuteur*>(interlocuteur.get()));
  const auto abonne = CreerReference<TAbonneInterlocuteurClientAdminServeur>(
      vue, IPtr<IConnecteurServiceCommunication>(connecteur.get()), ATraitementDiffere);
  // Subscribed before the activation below, so that a connection or an error raised during it
  // already reaches the observer.
  vue->GetAbonnes()->Ajouter(IPtr<IInterface>(static_cast<IAbonneInterlocuteur*>(abonne.get())));
  try {
    vue->ActiverConnecteur(true);
  } catch (...) {
    // A stop under way refuses the activation and may never run the queue again: released here.
    abonne->Detacher();
    // Detacher may just have queued the closing, so it is done here directly. If the queue does
    // run later, its callback finds FAFermer empty.
    abonne->Fermer();
    throw;
  }
  return abonne;
}
