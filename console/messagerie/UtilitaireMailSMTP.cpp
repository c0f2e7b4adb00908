/*
 * Decides whether mail can be sent, taking the user through the parameters' editor when the
 * station's own settings are needed and incomplete. The storage object is shared by the check and
 * the editor, so each new check reads what the editor left there.
 */
#include "console/messagerie/UtilitaireMailSMTP.h"

#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "console/configuration/DemandeParametresInternet.h"
#include "console/messagerie/AutorisationFonctionnelle.h"

KZ_CHAINE_RESSOURCE(UtilitaireMailSMTP, Completer,
                    u"Veuillez compléter vos paramètres de connexion au serveur de messagerie.");

namespace {

bool EnConsultation() {
  // Without a registered authorisation the user is not restricted to consulting.
  const IPtr<IAutorisationFonctionnelle> autorisation =
      TSingletonDictionnaireExtensions::Get<IAutorisationFonctionnelle>(true);
  return autorisation && autorisation->GetModeFonctionnel() == kModeFonctionnelConsultation;
}

// Complete parameters; otherwise raises EAbortCreationCompteImpossible for a consultation user
// without any sender account, or asks the user to complete them.
bool ParametresComplets(IStockageParametresInternet& AStockage) {
  if (!AStockage.GetParametresSmtp().ParametresIncomplets()) return true;
  // Both conditions are needed: a consultation user who already has a sender account is asked to
  // complete the parameters like anyone else.
  if (AStockage.GetComptesExpediteur().InfoExpediteurs.empty() && EnConsultation())
    throw EAbortCreationCompteImpossible();
  InformationSimple(ChargerChaine(UtilitaireMailSMTP_RS_Completer), u"");
  return false;
}

}  // namespace

bool TUtilitaireMailSMTP::VerificationParamSMTP() {
  const IPtr<IStockageParametresInternet> stockage = GetStockageParametresInternet(false);
  const TypeParametresSmtp parametres = stockage->GetParametresSmtp();
  // Sending through the server does not use up the check below, so incomplete station parameters
  // are accepted in that case.
  if (parametres.ComptesExpediteur.EnvoyerSurLeServeur || !parametres.ParametresIncomplets())
    return true;
  try {
    if (ParametresComplets(*stockage)) return true;
    // ParametresComplets shows its message before each reopening; cancelling the editor ends the
    // loop.
    while (TDemandeParametresInternet::EditerParametres(*stockage, false, nullptr))
      if (ParametresComplets(*stockage)) return true;
    return false;
  } catch (const EAbortCreationCompteImpossible& e) {
    ErreurSimple(MessageException(e));
    return false;
  }
}
