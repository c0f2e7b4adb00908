/*
 * Makes a remote call run in its caller's session. On the calling side EcrireDonneesAnnexes puts
 * the current session's identifier into the call; on the serving side CreerTransaction reads it
 * back and returns a transaction whose Debuter activates that session and whose Terminer restores
 * the one saved before. The transaction holds a reference to its provider and takes the registry
 * and the interlocutor from it when the call starts.
 */
#include "CommunProduits/ServicesServeur/GestionDonneesAnnexesSession.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/ServicesServeur/GestionSecurisationCompteServeur.h"

KZ_CHAINE_RESSOURCE(GestionDonneesAnnexesSession, AccesInterdit,
                    u"L'accès est interdit aux utilisateurs non authentifiés.");

namespace {

// Calls that carry no session: notifications, and the two kinds of calls run without annex data.
constexpr int32_t kSansSession = kMessageNotification | kMessageChiffrementInterne | 0x800000;
// The call runs without the authentication test.
constexpr int32_t kSansVerificationAuthentification = 0x20000;

[[noreturn]] void AccesInterdit() {
  throw Exception(ChargerChaine(GestionDonneesAnnexesSession_RS_AccesInterdit));
}

}  // namespace

IPtr<IGestionDonneesAnnexes> TGestionDonneesAnnexesSession::Creer(
    IPtr<IGestionSessionsUtilisateurs> AGestionSessions, bool AVerifierAuthentification,
    IInterlocuteur* AInterlocuteur) {
  auto gestion = CreerReference<TGestionDonneesAnnexesSession>(TCreationVirtuelle{true});
  gestion->FGestionSessions = std::move(AGestionSessions);
  gestion->FVerifierAuthentification = AVerifierAuthentification;
  gestion->FInterlocuteur = AInterlocuteur;
  return gestion;
}

// Resolved at each call and not stored, so a provider without a registry of its own follows the
// process-wide one.
IPtr<IGestionSessionsUtilisateurs> TGestionDonneesAnnexesSession::Registre() {
  if (FGestionSessions) return FGestionSessions;
  return TSingletonDictionnaireExtensions::Get<IGestionSessionsUtilisateurs>();
}

void TGestionDonneesAnnexesSession::EcrireDonneesAnnexes(IFormatter& AFormateur,
                                                         int32_t AAutorisations) {
  // Must stay the same test as in CreerTransaction: if one side skipped the identifier and the
  // other did not, the formatter would be 16 bytes off for what follows.
  if (AAutorisations & kSansSession) return;
  const TypeIdSession id = Registre()->GetIdSessionCourante();
  if (id.EstVide()) AccesInterdit();
  AFormateur.EcrireGuid(id);
}

IPtr<ITransactionBackendServices> TGestionDonneesAnnexesSession::CreerTransaction(
    IFormatter& AFormateur, int32_t AAutorisations) {
  if (AAutorisations & kSansSession) return nullptr;
  const TypeIdSession id = AFormateur.LireGuid();
  if (id.EstVide()) AccesInterdit();
  // The flag can only turn the check off: with the provider's check on, flags 0 give true and
  // 0x20000 gives false; with it off, both give false.
  return CreerReference<ITransactionBackendServices, TTransactionBackendServicesIdSession>(
      IPtr<TGestionDonneesAnnexesSession>(this), id,
      FVerifierAuthentification && !(AAutorisations & kSansVerificationAuthentification));
}

void TGestionDonneesAnnexesSession::Deserialiser(IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  FVerifierAuthentification = false;
  // Cleared first, so that a context that offers no registry leaves null and Registre falls back
  // on the process-wide one.
  FGestionSessions = nullptr;
  IPtr<IInterface> gestion;
  if (const IPtr<IContexteSerialisation> contexte = AFormateur.GetContexte();
      contexte && contexte->TryGetInterface(kNomContexteGestionSessions, gestion))
    FGestionSessions = Supports<IGestionSessionsUtilisateurs>(gestion);
}

void TTransactionBackendServicesIdSession::Debuter(IJournalInvocationsServices* AJournal) {
  const IPtr<IGestionSessionsUtilisateurs> registre = FGestion->Registre();
  // Must be taken before ActiverSession replaces the current session. It holds an identifier and a
  // level, not the session itself.
  FSauvegarde = registre->GetSauvegardeSessionCourante();
  const IPtr<ISessionUtilisateur> session = registre->ActiverSession(FIdSession, true);
  bool refusee = false;
  if (IInterlocuteur* interlocuteur = FGestion->FInterlocuteur) {
    const TGUID lie = session->GetIdInterlocuteur();
    // A session bound to no interlocutor passes from any source; a bound one passes only if the
    // running request comes from that same source.
    refusee = !lie.EstVide() && lie != interlocuteur->GetIdSourceRequeteEnCours();
  }
  if (!refusee && FVerifierAuthentification) {
    IPtr<IGestionSecurisationCompteServeur> securisation;
    // Refuses only a session that carries the extension and whose account it reports as not
    // authenticated; a session without the extension passes.
    refusee =
        session->GetExtensions().TryGet(securisation) && !securisation->EstCompteAuthentifie();
  }
  if (refusee) {
    registre->RestaurerSessionCourante(FSauvegarde);
    AccesInterdit();
  }
  // Reached only by accepted calls.
  if (AJournal)
    AJournal->SurInvocation(u"Invocation de service pour la session " + FIdSession.Texte(),
                            String());
}

void TTransactionBackendServicesIdSession::Terminer(bool) {
  FGestion->Registre()->RestaurerSessionCourante(FSauvegarde);
}

TContexteSerialisationSessionUtilisateur::TContexteSerialisationSessionUtilisateur(
    const IPtr<IGestionSessionsUtilisateurs>& AGestionSessions)
    : TContexteSerialisation(nullptr) {
  SetInterface(kNomContexteGestionSessions, AGestionSessions.get());
}

void EnregistrerGestionDonneesAnnexesSession() {
  TObjetSerialisable::DeclarerMetaInfoClasse<TGestionDonneesAnnexesSession>();
}
