/*
 * Sends a batch through an SMTP client running on its own thread and builds the batch result from
 * its reports. EnvoyerCourriers creates the result and a callback holding the records, then
 * Envoyer starts the thread and waits. While it waits, the condition takes the thread's queued
 * notifications and replays them to the callback, so the result, the progress and the trace are
 * updated on the waiting thread.
 */
#include "CommunProduits/Internet/MethodeSmtp.h"

#include <utility>

#include "CommunProduits/Application/Diagnostics/Traceur.h"
#include "CommunProduits/Base/ChainesRessources.h"

KZ_CHAINE_RESSOURCE(MethodeSmtp, ArretApplication, u"Arrêt de l'application en cours...");

void TMethodeSmtp::EnvoyerCourriers(IPtr<IResultat>& AResultat, const TypeCourriersSmtp& ACourriers,
                                    ICallbackEMail* ACallback, bool) {
  const auto resultat = CreerReference<TResultatEnvoiCourriersHtml>();
  // Handed over before the sending, so the caller holds the partial result even when Envoyer
  // raises.
  AResultat = resultat;
  resultat->SetAvecCopies(FParametresSmtp.GetInfoExpediteur().ConserverUneCopie);
  Envoyer(CreerReference<ICallBackClientSmtp, TCallBackClientSmtpEnvoiCourriersHtml>(
      ACourriers, resultat, FProgression, FTraceur));
  if (ACallback) ACallback->SurFinEnvoi(resultat.get(), {});
}

void TMethodeSmtp::SetProgression(IProgression* AProgression) {
  FProgression = IPtr<IProgression>(AProgression);
}

TCallBackClientSmtpEnvoiCourriersHtml::TCallBackClientSmtpEnvoiCourriersHtml(
    TypeCourriersSmtp ACourriers, IPtr<TResultatEnvoiCourriersHtml> AResultat,
    IPtr<IProgression> AProgression, TCustomTraceur* ATraceur)
    : TImplemente(true),
      FCourriers(std::move(ACourriers)),
      FResultat(std::move(AResultat)),
      FProgression(std::move(AProgression)),
      FTraceur(ATraceur) {}

void TCallBackClientSmtpEnvoiCourriersHtml::DemanderApprovisionement(
    TypeCourriersSmtp& ACourriers) {
  // The exchange leaves FCourriers empty: a second request gets no records, so no mail is handed
  // out twice.
  ACourriers = std::exchange(FCourriers, {});
}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterTrace(const String& ATrace) {
  if (FTraceur) FTraceur->TracerChaine(ATrace);
}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterErreur(const String& AErreur) {
  TraiterTrace(AErreur);
  FResultat->AjouterSousResultat(CreerReference<IErreur, TErreur>(AErreur).get());
}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterEchecCourrierEnvoye(
    const String& AErreur, const TypeCourrierSmtp& ACourrier) {
  String message;
  if (!AErreur.empty()) {
    message = AErreur + ACourrier.ComplErreur;
    TraiterTrace(message);
  }
  // Also reached with an empty AErreur: the recipients are still recorded, with an empty message
  // and without a trace.
  FResultat->AjouterEchec(message, DestinatairesEnChaines(ACourrier.Destinataires));
}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp&) {
  FResultat->AjouterEnvoi();
  if (FProgression) FProgression->Avancer(1);
}

// The pointer is set only while Envoyer runs; at other times the request is ignored.
void TMethodeSmtpAsync::DemanderInterruption(StringView ARaison) {
  if (FThreadClientSmtp) FThreadClientSmtp->DemanderInterruption(ARaison);
}

void TMethodeSmtpAsync::Envoyer(const IPtr<ICallBackClientSmtp>& ACallBack) {
  const TypeParametresSmtp parametres = FParametresSmtp;
  FThreadClientSmtp = new TThreadClientSmtp(FAttente, parametres.ConfigSmtp, FTransport);
  // Destroys the thread on every way out, exceptions included. The member is nulled before the
  // destruction, so DemanderInterruption cannot reach a thread being destroyed.
  struct TLiberation {
    TThreadClientSmtp*& Thread;
    ~TLiberation() { Detruire(std::exchange(Thread, nullptr)); }
  } liberation{FThreadClientSmtp};
  FThreadClientSmtp->Approvisionner(*ACallBack);
  FThreadClientSmtp->Demarrer();
  FAttente->Attendre(CreerReference<IConditionFinDAttente, TConditionAttenteThreadClientSmtp>(
                         *FThreadClientSmtp, ACallBack),
                     0);
  // The exception is collected after the thread has ended; the notifications were already replayed
  // by the wait, so the result is filled before the failure propagates.
  FThreadClientSmtp->AttendreFin();
  if (std::exception_ptr exception = FThreadClientSmtp->PrendreExceptionFin())
    std::rethrow_exception(exception);
}

// Every check drains: a wait that tells no wake-up apart still delivers each notification.
bool TConditionAttenteThreadClientSmtp::EstAtteinte(bool AArretDemande, bool) {
  if (FTerminee) return true;
  // Sampled before draining: the thread's last notifications are replayed before the wait ends.
  FTerminee = FThreadClientSmtp.GetFini();
  FThreadClientSmtp.RecupererParam(FPile);
  for (TObjetEmpilable* objet; FPile.TryDepiler(objet);) {
    // Takes ownership at once, so the notification is freed even if the callback raises; those
    // still in FPile are left to the destructor.
    std::unique_ptr<TParamThreadClientSmtp> param(static_cast<TParamThreadClientSmtp*>(objet));
    param->InvoquerCallBack(*FCallBack);
  }
  // The exchange comes last in the test, so the flag is set only when a request is really made. If
  // three checks in a row see the stop, the thread is asked once, and the wait goes on until it
  // finishes.
  if (AArretDemande && !FTerminee && !std::exchange(FInterruptionDemandee, true))
    FThreadClientSmtp.DemanderInterruption(ChargerChaine(MethodeSmtp_RS_ArretApplication));
  return FTerminee;
}

IPtr<IMethodeEnvoiEMail> TConstructeurMethodeSmtpAsync::ConstruireMethode(
    const TypeParametresSmtp& AParametres) {
  return CreerReference<IMethodeEnvoiEMail, TMethodeSmtpAsync>(AParametres, FAttente);
}
