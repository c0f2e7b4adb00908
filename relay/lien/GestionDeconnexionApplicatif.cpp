/*
 * Funnels the server's disconnection notices into one call that cuts the link if asked and then
 * runs the reaction; the callback object hands its own to the machine instead.
 */
#include "relay/lien/GestionDeconnexionApplicatif.h"

void TGestionDeconnexionApplicatif::Deconnecter(TypeModeDeconnexionApplicatif AMode,
                                                int64_t ADelaiMs, bool ACouper, StringView ATexte1,
                                                StringView ATexte2) {
  if (ACouper) FModuleClient->Deconnecter();
  if (FReaction) FReaction(AMode, ADelaiMs, ATexte1, ATexte2);
}

void TGestionDeconnexionApplicatif::SurDeconnexionImminente(uint8_t aMode) {
  // Zero delay and empty texts: this notice carries a mode and nothing else.
  Deconnecter(static_cast<TypeModeDeconnexionApplicatif>(aMode), 0, false, u"", u"");
}

void TGestionDeconnexionApplicatif::SurNotificationBlacklistage(uint8_t aMode,
                                                                int64_t ADelaiAvantReconnexionMs) {
  Deconnecter(static_cast<TypeModeDeconnexionApplicatif>(aMode), ADelaiAvantReconnexionMs, true,
              u"", u"");
}

void TCallbackRaisonDeconnexion::SurDeconnexionParLeServeur(uint8_t AMode) {
  // Null once Detacher has run, after which a late call is ignored.
  if (FMachine)
    FMachine->DeconnecterApplicatif(static_cast<TypeModeDeconnexionApplicatif>(AMode), 0, false,
                                    u"", u"");
}
