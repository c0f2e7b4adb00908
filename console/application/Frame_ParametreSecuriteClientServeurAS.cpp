/*
 * Ties the client-server security settings form to an administered server: it keeps the
 * constructor's arguments until InitialiserFrame can pass them to the base, then follows the
 * entity's refreshes until destruction.
 */
#include "console/application/Frame_ParametreSecuriteClientServeurAS.h"

#include <utility>

TFicheParametreSecuriteClientServeurAS::TFicheParametreSecuriteClientServeurAS(
    TCleComposant ACle, TComponent* AOwner, TGestionServeurAdministre& AEntite,
    IPtr<ISessionsClientsHttp> ASessions, IPtr<IAttente> AAttente,
    const TypeGenresApplicationVesk& AGenres, StringView ACleAide)
    : TFicheParametreSecuriteClientServeur(ACle, AOwner),
      FEntite(AEntite),
      FSessionsInitiales(std::move(ASessions)),
      FAttenteInitiale(std::move(AAttente)),
      FGenresInitiaux(AGenres),
      FCleAide(ACleAide) {}

void TFicheParametreSecuriteClientServeurAS::InitialiserFrame() {
  TFicheParametreSecuriteClientServeur::InitialiserFrame();
  // Called after the base's InitialiserFrame. The sessions and the wait object are moved out, so
  // their members serve for this single call.
  Initialiser(FEntite.GetObjet<TGestionCacheParametresSecurite>(),
              FEntite.GetInformationApplication(), std::move(FSessionsInitiales),
              std::move(FAttenteInitiale), FGenresInitiaux, FCleAide);
  FEntite.AjouterActualisable(IPtr<IActualisable>(this), false);
  FEnregistre = true;
}

void TFicheParametreSecuriteClientServeurAS::AvantDestruction() {
  // The exchange limits the removal to a page that did register, and to one time.
  if (std::exchange(FEnregistre, false)) FEntite.EnleverActualisable(this, false);
  TFicheParametreSecuriteClientServeur::AvantDestruction();
}

TControl* TInstanciateurFrameParametreSecuriteClientServeurAS::CreerFrame(TComponent* AOwner) {
  return CreerComposant<TFicheParametreSecuriteClientServeurAS>(AOwner, FEntite, FSessions,
                                                                FAttente, FGenres, FCleAide);
}
