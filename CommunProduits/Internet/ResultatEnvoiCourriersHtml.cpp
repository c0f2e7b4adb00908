/*
 * Counts the outcome of a batch of mails and words it for the user. AjouterEchec gathers failures,
 * and GetMessage composes the text anew at each call from the counters and addresses held at that
 * moment: a total, the share of copies, then either the success line or the failures with their
 * recipients.
 */
#include "CommunProduits/Internet/ResultatEnvoiCourriersHtml.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"

KZ_CHAINE_RESSOURCE(ResultatEnvoiCourriersHtml, EnvoiEMails, u"Envoi d'e-mails : %d");
KZ_CHAINE_RESSOURCE(ResultatEnvoiCourriersHtml, UneCopie, u"(dont %d copie pour conservation)");
KZ_CHAINE_RESSOURCE(ResultatEnvoiCourriersHtml, Copies, u"(dont %d copies pour conservation)");
KZ_CHAINE_RESSOURCE(ResultatEnvoiCourriersHtml, Echecs,
                    u"Des e-mails n'ont pas pu être envoyés : %d/%d");
KZ_CHAINE_RESSOURCE(ResultatEnvoiCourriersHtml, Reussite, u"L'envoi s'est bien déroulé.");
KZ_CHAINE_RESSOURCE(ResultatEnvoiCourriersHtml, UnDestinataire,
                    u"Le destinataire concerné est %s.");
KZ_CHAINE_RESSOURCE(ResultatEnvoiCourriersHtml, Destinataires,
                    u"Les destinataires concernés sont :");

void TResultatEnvoiCourriersHtml::AjouterEchec(StringView AMessage,
                                               std::span<const String> AAdresses) {
  // One call counts as one failed mail, however many addresses it had. The count and the addresses
  // are recorded even when the message is empty.
  ++FNombreEchecs;
  if (!AMessage.empty())
    AjouterSousResultat(CreerReference<IErreur, TErreur>(String(AMessage)).get());
  // A set, so an address that fails in several mails is listed once.
  FDestinatairesEnErreur.insert(AAdresses.begin(), AAdresses.end());
}

String TResultatEnvoiCourriersHtml::GetMessage() {
  const int32_t total = FNombreEnvoyes + FNombreEchecs;
  String message = Format(ChargerChaine(ResultatEnvoiCourriersHtml_RS_EnvoiEMails), {total});
  if (FAvecCopies) {
    // With copies on, half of what was counted is copies: a total of 6 gives 3. A total of 1 gives
    // 0, and the remark is left out.
    const int32_t copies = total / 2;
    if (copies == 1)
      message += u" " + Format(ChargerChaine(ResultatEnvoiCourriersHtml_RS_UneCopie), {copies});
    else if (copies > 1)
      message += u" " + Format(ChargerChaine(ResultatEnvoiCourriersHtml_RS_Copies), {copies});
  }
  message += u"\r\n\r\n";
  if (FNombreEchecs == 0) return message + ChargerChaine(ResultatEnvoiCourriersHtml_RS_Reussite);
  message += Format(ChargerChaine(ResultatEnvoiCourriersHtml_RS_Echecs), {FNombreEchecs, total});
  if (total <= 0) return message;
  if (FDestinatairesEnErreur.size() == 1)
    return message + u"\r\n" +
           Format(ChargerChaine(ResultatEnvoiCourriersHtml_RS_UnDestinataire),
                  {*FDestinatairesEnErreur.begin()});
  message += u"\r\n" + ChargerChaine(ResultatEnvoiCourriersHtml_RS_Destinataires);
  // The set yields the addresses in sorted order, not in the order of the failures.
  for (const String& adresse : FDestinatairesEnErreur) message += u"\r\n\t" + adresse;
  return message;
}
