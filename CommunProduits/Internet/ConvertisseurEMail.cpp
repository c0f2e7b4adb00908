/*
 * Renders a batch of composed mails into flat SMTP records, in list order: each mail gets the same
 * date, is written out in full for the sending account, then is emptied.
 */
#include "CommunProduits/Internet/ConvertisseurEMail.h"

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Internet/CourrierHtml.h"

TypeCourriersSmtp TConvertisseurEMail::Convertir(TypeListeCourriers ACourriers,
                                                 const TypeNomEtAdresseEMail& AExpediteur,
                                                 bool /*AInhiberCopieCourrier*/) {
  TypeInfoExpediteurSmtp compte = FParametresSmtp.GetInfoExpediteur();
  // Every method of the system sends as the account itself: this branch waits for one that
  // sends for a person.
  if (!AExpediteur.Adresse.empty()) {
    // The account's address must move to the reply-to before the next line overwrites it.
    compte.AdresseReponse = compte.NomEtAdresse.Adresse;
    compte.NomEtAdresse.Adresse = AExpediteur.Adresse;
    if (!compte.NomEtAdresse.Nom.empty() && !AExpediteur.Nom.empty())
      compte.NomEtAdresse.Nom =
          Format(u"%0:s via %1:s", {compte.NomEtAdresse.Nom, AExpediteur.Nom});
  }
  const String date = TCourrierHtml::GetDateRfc822();
  TypeCourriersSmtp resultat;
  resultat.reserve(ACourriers.size());
  for (TObjetMime* element : ACourriers) {
    TCourrierHtml& courrier = CommeCourrierHtml(element);
    courrier.Finaliser(date);
    resultat.push_back({courrier.Identifiant(), compte.NomEtAdresse, courrier.Destinataires(),
                        courrier.Objet(), courrier.AvecAttachement(),
                        courrier.EntetesEtContenu(compte), String()});
    // Comes last: the record above is built from the mail's content, which the caller finds
    // emptied afterwards.
    courrier.Vider();
  }
  return resultat;
}
