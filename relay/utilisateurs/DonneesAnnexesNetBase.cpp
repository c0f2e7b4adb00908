/*
 * Guards and brackets the calls received by a database. CreerTransactionPourMethode checks the
 * call's flags against the session and the exclusive-use state, then returns an object whose
 * Debuter opens a transaction and whose Terminer ends it and flushes the file. That object reads
 * the bases and the session through the manager that made it, and keeps it alive by a counted
 * reference. A manager is bound either by Creer, on the database's side, or by Deserialiser, from
 * the serialisation context. Refusals are exceptions.
 */
#include "relay/utilisateurs/DonneesAnnexesNetBase.h"

#include <cassert>

#include "CommunProduits/Application/Traduction/GestionDonneesAnnexesPreferencesLinguistiques.h"
#include "CommunProduits/Communication/Services/DonneesAnnexesComposees.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"
#include "CommunProduits/ServicesServeur/GestionDonneesAnnexesSession.h"
#include "relay/base/NetBase.h"
#include "relay/base/Tables/SerialisateursArticles.h"

namespace {

[[noreturn]] void Refuser(const char16_t* AMessage) { throw Exception(AMessage); }

}  // namespace

IPtr<TGestionDonneesAnnexesNetBase> TGestionDonneesAnnexesNetBase::Creer(
    TNetBase& ANetBase, IPtr<IAccesseurLectureSessionCourante> AAccesseurSession,
    IPtr<IConsultationEtatModeExclusif> AModeExclusif) {
  auto gestion = CreerReference<TGestionDonneesAnnexesNetBase>(TCreationVirtuelle{true});
  gestion->FNetBase = &ANetBase;
  gestion->FBaseXi = ANetBase.GetBaseXi();
  gestion->FAccesseurSession = std::move(AAccesseurSession);
  gestion->FModeExclusif = std::move(AModeExclusif);
  return gestion;
}

// Asked anew at each check, so the answer follows the session current at that moment.
IPtr<ISessionUtilisateur> TGestionDonneesAnnexesNetBase::SessionCourante() {
  return FAccesseurSession ? FAccesseurSession->GetSessionCourante() : nullptr;
}

// A call without a current session passes, as only a session known to be in consultation is
// refused.
void TGestionDonneesAnnexesNetBase::ControlerConsultation() {
  if (const IPtr<ISessionUtilisateur> session = SessionCourante();
      session && session->GetAcces() == TypeAcces::Consultation)
    Refuser(u"Opération interdite en mode consultation.");
}

// The exclusive-use test comes first, then the consultation test, and a call must pass both. With
// options 0x200 while exclusive use is held here, the first test passes. The flag 0x10000 is
// absent, so a consulting session is still refused by the second.
void TGestionDonneesAnnexesNetBase::ControlerAppel(int32_t AOptions) {
  constexpr int32_t kSansControle =
      kAppelSansControleExclusif | kAppelSansBase | kAppelSansControleDonneesAnnexes;
  if (!FModeExclusif || !FAccesseurSession || (AOptions & kSansControle)) return;
  if (FModeExclusif->ModeExclusifConcerneAppel()) {
    if (FModeExclusif->ModeExclusifDetenuIci()) {
      if (!(AOptions & kAppelEnModeExclusif))
        Refuser(u"Opération interdite en mode usage exclusif.");
    } else if (!(AOptions & kAppelPendantExclusifAutrui)) {
      Refuser(u"Opération interdite lorsque le serveur est en mode usage exclusif.");
    }
  }
  if (!(AOptions & kAppelEnConsultation)) ControlerConsultation();
}

IPtr<ITransactionBackendServices> TGestionDonneesAnnexesNetBase::CreerTransaction(
    IFormatter& AFormateur, int32_t AAutorisations) {
  return CreerTransactionPourMethode(AFormateur, AAutorisations, AAutorisations);
}

IPtr<ITransactionBackendServices> TGestionDonneesAnnexesNetBase::CreerTransactionPourMethode(
    IFormatter&, int32_t, int32_t AAutorisationsLocales) {
  assert(EstThreadPrincipal());
  // Only the method's own flags count from here on; the other set is deliberately left unnamed in
  // the signature.
  const int32_t options = AAutorisationsLocales;
  ControlerAppel(options);
  const bool controleExclusif = FModeExclusif && FAccesseurSession &&
                                !(options & (kAppelSansControleExclusif | kAppelSansBase));
  // Reached with effect only when kAppelSansControleDonneesAnnexes made ControlerAppel return
  // early. Otherwise that method has already refused a call having neither flag. Here either flag
  // is enough, whoever holds the exclusive use.
  if (controleExclusif && FModeExclusif->ModeExclusifConcerneAppel() &&
      !(options & (kAppelEnModeExclusif | kAppelPendantExclusifAutrui)))
    Refuser(u"Opération interdite lorsque le serveur est en mode usage exclusif.");
  // Placed after the checks, so a call that needs no transaction can still be refused.
  if (options & (kAppelSansBase | kAppelSansTransaction)) return nullptr;
  // No call of this system asks for a simulation.
  return CreerReference<ITransactionBackendServices, TTransactionBackendServicesNetBase>(
      IPtr<TGestionDonneesAnnexesNetBase>(this), false, options, controleExclusif);
}

void TGestionDonneesAnnexesNetBase::Serialiser(IFormatter& AFormateur,
                                               TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  // Deserialiser must read this Boolean at the same position, even though it ignores the value.
  AFormateur.EcrireBooleen(FModeExclusif != nullptr);
}

void TGestionDonneesAnnexesNetBase::Deserialiser(IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  // Read and ignored: a caller that writes false must not escape the checks.
  AFormateur.LireBooleen();
  // Cleared first, so that a name missing from the context leaves null and not an earlier binding.
  FNetBase = nullptr;
  FBaseXi = nullptr;
  FAccesseurSession = nullptr;
  FModeExclusif = nullptr;
  if (const IPtr<IContexteSerialisation> contexte = AFormateur.GetContexte()) {
    TObject* objet = nullptr;
    if (contexte->TryGetObjet(u"NetBase", objet)) FNetBase = dynamic_cast<TNetBase*>(objet);
    if (contexte->TryGetObjet(u"BaseXi", objet)) FBaseXi = dynamic_cast<TBaseXi*>(objet);
  }
  IPtr<IGestionSessionsUtilisateurs> registre;
  if (TSingletonDictionnaireExtensions::TryGet(registre) && registre)
    FAccesseurSession = registre->GetAccesseurSessionCourante();
  // Has to follow the BaseXi lookup, because the service is sought in that base's extensions.
  if (FBaseXi) FBaseXi->Extensions().TryGet(FModeExclusif);
}

TTransactionBackendServicesNetBase::TTransactionBackendServicesNetBase(
    IPtr<TGestionDonneesAnnexesNetBase> AGestion, bool ASimulation, int32_t AOptions,
    bool AControleExclusif)
    : TImplemente(true),
      FGestion(std::move(AGestion)),
      FSimulation(ASimulation),
      FOptions(AOptions),
      FControleExclusif(AControleExclusif) {}

void TTransactionBackendServicesNetBase::Debuter(IJournalInvocationsServices*) {
  // Repeats the consultation check for calls that skipped ControlerAppel through
  // kAppelSansControleDonneesAnnexes.
  if (FControleExclusif && !(FOptions & kAppelEnConsultation)) FGestion->ControlerConsultation();
  // The constant is a bit position, hence the shift. Both refusals come before DemanderFlush and
  // the transaction, so a refused call leaves nothing to undo.
  if (IPtr<ISessionUtilisateur> session = FGestion->SessionCourante();
      session && (session->GetDrapeaux() & (1u << kDrapeauSessionModeDeconnecte))) {
    Refuser(u"Opération interdite en mode RUZ déconnecté");
  }
  TNetBase* base = FGestion->FNetBase;
  if (base) base->DemanderFlush();
  TBaseXi* xi = FGestion->FBaseXi;
  // Without a transactional base FTransaction stays null, and Terminer then has only the flush to
  // do.
  if (xi && xi->BaseTrans()) xi->BaseTrans()->DemarrerTransaction(FTransaction, FSimulation);
}

void TTransactionBackendServicesNetBase::Terminer(bool ASucces) {
  // The local reference ends with this block, so it is released before the flush below.
  if (const IPtr<ITransactionBase> transaction = std::move(FTransaction)) {
    // A simulation is rolled back even when the call succeeded.
    if (ASucces && !FSimulation)
      transaction->Commit();
    else
      transaction->Rollback();
  }
  // Runs after a rollback too, answering the DemanderFlush made in Debuter.
  if (TNetBase* base = FGestion->FNetBase) base->Flush();
}

void DeclarerClassesSerialisablesBase() {
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurNumeroArticle>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TGestionDonneesAnnexesComposee>();
  EnregistrerGestionDonneesAnnexesPreferencesLinguistiques();
  EnregistrerGestionDonneesAnnexesSession();
  TObjetSerialisable::DeclarerMetaInfoClasse<TGestionDonneesAnnexesNetBase>();
}

// The composition holds no TGestionDonneesAnnexesNetBase, so it brings these calls neither that
// class's exclusive-use checks nor its transaction.
IPtr<IGestionDonneesAnnexes> CreerGestionsDonneesAnnexesAdministration(
    IPtr<IGestionSessionsUtilisateurs> AGestionSessions, IInterlocuteur* AInterlocuteur) {
  return ComposerGestionsDonneesAnnexes(
      {TGestionDonneesAnnexesPreferencesLinguistiques::Creer(),
       TGestionDonneesAnnexesSession::Creer(std::move(AGestionSessions), true, AInterlocuteur)});
}
