/*
 * Puts one more condition in front of the base client's decision on stopping for an update: the
 * state of exclusive use is asked first, and the base class decides only when that state raises no
 * objection.
 */
#include "relay/lien/ClientBasNiveauSvcMajNonGraphiqueAvecBase.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Communication/Interlocuteurs/TimeoutInterlocuteur.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "relay/utilisateurs/DonneesAnnexesNetBase.h"

KZ_CHAINE_RESSOURCE(ClientBasNiveauSvcMajNonGraphiqueAvecBase, ModeUsageExclusif,
                    u"Le serveur est en mode usage exclusif.");

TClientBasNiveauSvcMajNonGraphiqueAvecBase::TClientBasNiveauSvcMajNonGraphiqueAvecBase(
    TypeCreationClientSvcMaj ACreation)
    : TClientBasNiveauSvcMaj(
          std::move(ACreation),
          CreerReference<IGestionAttenteMaxInterlocuteur, TTimeoutInterlocuteur>()) {}

bool TClientBasNiveauSvcMajNonGraphiqueAvecBase::AutoriserArretPourMaj(bool AConfirmer,
                                                                       String& ARaisonRefus) {
  const IPtr<IConsultationEtatModeExclusif> modeExclusif =
      TSingletonDictionnaireExtensions::Get<IConsultationEtatModeExclusif>(true);
  // Either answer is enough to refuse. With no registered state the test is skipped, and the base
  // class alone decides.
  if (modeExclusif &&
      (modeExclusif->ModeExclusifConcerneAppel() || modeExclusif->ModeExclusifDetenuIci())) {
    ARaisonRefus = ChargerChaine(ClientBasNiveauSvcMajNonGraphiqueAvecBase_RS_ModeUsageExclusif);
    return false;
  }
  // Reached without touching ARaisonRefus, so what it holds on return is up to the base class.
  return TClientBasNiveauSvcMaj::AutoriserArretPourMaj(AConfirmer, ARaisonRefus);
}
