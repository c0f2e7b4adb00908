/*
 * Gathers what an SMTP session reports and shows it once the session is over. Errors go into a
 * list and, when a tracer exists, into its log; trace lines go to the log alone. Terminer comes
 * last: it chooses its message from that list, then gives up the tracer and opens the log.
 */
#include "console/messagerie/CallBackClientSmtpInterrogateurServeur.h"

#include "CommunProduits/Affichage/Plateforme/Bureau.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "console/messagerie/TraceTemporaire.h"

KZ_CHAINE_RESSOURCE(CallBackClientSmtpInterrogateurServeur, CommunicationEtablie,
                    u"La communication a été établie avec succès.");

TCallBackClientSmtpInterrogateurServeur::TCallBackClientSmtpInterrogateurServeur(bool AAvecTrace)
    : TImplemente(true) {
  if (AAvecTrace) FTraceur = CreerTraceTemporaire(u"InterrogateurServeur.log", FCheminTrace);
}

void TCallBackClientSmtpInterrogateurServeur::DemanderApprovisionement(
    TypeCourriersSmtp& ACourriers) {
  ACourriers.clear();
}

void TCallBackClientSmtpInterrogateurServeur::TraiterTrace(const String& ATrace) {
  if (FTraceur) FTraceur->TracerChaine(ATrace);
}

void TCallBackClientSmtpInterrogateurServeur::TraiterErreur(const String& AErreur) {
  if (FTraceur) FTraceur->TracerChaine(AErreur);
  FMessages.push_back(AErreur);
}

void TCallBackClientSmtpInterrogateurServeur::Terminer() {
  if (FMessages.empty()) {
    ErreurSimple(ChargerChaine(CallBackClientSmtpInterrogateurServeur_RS_CommunicationEtablie));
  } else {
    String texte;
    // No separator before the first text: "a" then "b" gives "a", a line end, "b".
    for (const String& message : FMessages) texte += (texte.empty() ? u"" : u"\r\n") + message;
    InformationSimple(texte, u"");
  }
  if (!FTraceur) return;
  FTraceur.reset();
  OuvrirDansBureau(FCheminTrace);
}
