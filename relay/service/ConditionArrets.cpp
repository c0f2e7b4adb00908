/*
 * Conditions that object to taking the service down by raising an exception; returning normally
 * means no objection. One looks at exclusive use, the other at the session counts.
 */
#include "relay/service/ConditionArrets.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/ServicesServeur/ErreursServeur.h"

KZ_CHAINE_RESSOURCE(
    ConditionArrets, ModeExclusif,
    u"Un utilisateur est en mode \"Usage exclusif\". Il est impossible d'arrêter la "
    u"mise en service.");

void TExtensionConditionArretsServeur::ControlerModeExclusif(const TypeContexteDepublication&) {
  // Without an FModeExclusif this condition never objects. The context is ignored, so it cannot
  // lift the refusal.
  if (FModeExclusif && FModeExclusif->UtilisateurEnModeExclusif())
    throw EErreurArretMiseEnServiceClientEnModeExclusif(
        String(), ChargerChaine(ConditionArrets_RS_ModeExclusif));
}

void ControlerDecompteClientsVevezo(const TypeDecompteSessions& ADecompte) {
  // One session of a single kind is enough: counts of 0, 0 and 1 raise.
  if (ADecompte.NbClientsLourd > 0 || ADecompte.NbServeursHttp > 0 || ADecompte.NbVevezo > 0)
    throw EErreurArretMiseEnServiceClientsConnectesBrx(ADecompte,
                                                       TypeGenreApplicationVesk::GAI_Vevezo);
}

void TExtensionConditionArretsVevezo::ControlerClients() {
  ControlerDecompteClientsVevezo(Sessions().GetDecompteSessions());
}
