#include "relay/service/ConditionArrets.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/ServicesServeur/ErreursServeur.h"

KZ_CHAINE_RESSOURCE(ConditionArrets, ModeExclusif,
                    u"Un utilisateur est en mode \"Usage exclusif\". Il est impossible d'arrêter la "
                    u"mise en service.");

void TExtensionConditionArretsServeur::ControlerModeExclusif(const TypeContexteDepublication&) {
  if (FModeExclusif && FModeExclusif->UtilisateurEnModeExclusif())
    throw EErreurArretMiseEnServiceClientEnModeExclusif(String(),
                                                        ChargerChaine(ConditionArrets_RS_ModeExclusif));
}

void TExtensionConditionArretsVevezo::ControlerClients() {
  const TypeDecompteSessions decompte = Sessions().GetDecompteSessions();
  if (decompte.NbClientsLourd > 0 || decompte.NbServeursHttp > 0 || decompte.NbVevezo > 0)
    throw EErreurArretMiseEnServiceClientsConnectesBrx(decompte,
                                                       TypeGenreApplicationVesk::GAI_Vevezo);
}
