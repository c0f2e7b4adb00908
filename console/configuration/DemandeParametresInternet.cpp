/*
 * Checks that mail can be sent and returns the method that will send it. The store registered with
 * the application supplies the SMTP parameters, the token refresh, the editor and the manager of
 * sending methods. VerifierParametresEnvoiEMail tests the parameters, then the tokens; on a
 * failure it goes through EditerParametres, which writes the user's changes back to the store, and
 * a cancel ends the call with an exception.
 */
#include "console/configuration/DemandeParametresInternet.h"

#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "console/configuration/EditeurParametresEMails.h"

KZ_CHAINE_RESSOURCE(DemandeParametresInternet, ParametresIncomplets,
                    u"Les paramètres d'envoi des e-mails sont incomplets.");
KZ_CHAINE_RESSOURCE(DemandeParametresInternet, ActualisationJetonsEchouee,
                    u"L'actualisation des jetons OAuth pour l'envoi des e-mails a échoué.");
KZ_CHAINE_RESSOURCE(DemandeParametresInternet, AucunCompte,
                    u"Aucun compte expediteur d'e-mail ne vous est affecté");
KZ_CHAINE_RESSOURCE(DemandeParametresInternet, CreationCompteInterdite,
                    u"La création de compte n'est pas permise en consultation veuillez contacter "
                    u"votre administrateur");

EAbortCreationCompteImpossible::EAbortCreationCompteImpossible()
    : EAbort(ChargerChaine(DemandeParametresInternet_RS_AucunCompte) + u"\r\n" +
             ChargerChaine(DemandeParametresInternet_RS_CreationCompteInterdite)) {}

bool TDemandeParametresInternet::EditerParametres(IStockageParametresInternet& AStockage,
                                                  bool AMasquerCopieSauvegardeMail,
                                                  const IPtr<IInterface>& ATraceur) {
  const IPtr<IEditeurParametresEMails> editeur =
      Supports<IEditeurParametresEMails>(AStockage.GetEditeurParametresEmails());
  if (!editeur) return false;
  TypeParametresSmtp parametres = AStockage.GetParametresSmtp();
  uint8_t options = 0;
  if (AMasquerCopieSauvegardeMail) options |= 2;
  // The store's bit 1 becomes the editor's bit 0: with AMasquerCopieSauvegardeMail true and store
  // options of 2, the editor gets 2 | 1 = 3.
  if ((AStockage.GetOptions() & 2) != 0) options |= 1;
  if (!editeur->EditerParametres(parametres, AStockage.GetGestionnaireMethodeEnvoiEMail(), options,
                                 ATraceur))
    return false;
  // The editor worked on a local copy, so a cancel above leaves the store as it was.
  AStockage.SetParametresSmtp(parametres);
  return true;
}

IPtr<IStockageParametresInternet> GetStockageParametresInternet(bool AOptionnel) {
  return TSingletonDictionnaireExtensions::Get<IStockageParametresInternet>(AOptionnel);
}

IPtr<IMethodeEnvoiEMail> VerifierParametresEnvoiEMail() {
  const IPtr<IStockageParametresInternet> stockage = GetStockageParametresInternet(false);
  // Stays empty while nothing is wrong; once filled, it both opens the editor below and becomes
  // the message of the abort.
  String raison;
  if (stockage->GetParametresSmtp().ParametresIncomplets()) {
    raison = ChargerChaine(DemandeParametresInternet_RS_ParametresIncomplets);
  } else if (stockage->MettreAJourJetonsOAuth(true) == emjActualisationImpossible) {
    raison = ChargerChaine(DemandeParametresInternet_RS_ActualisationJetonsEchouee);
    InformationSimple(raison, u"");
  }
  if (!raison.empty() && !TDemandeParametresInternet::EditerParametres(*stockage, false, nullptr))
    throw EAbort(raison);
  const IPtr<IGestionnaireMethodeEnvoiEMail> gestionnaire =
      stockage->GetGestionnaireMethodeEnvoiEMail();
  // The parameters are read again here because the editor may just have replaced them.
  return gestionnaire ? gestionnaire->ConstruireMethodeEnvoi(stockage->GetParametresSmtp())
                      : nullptr;
}
