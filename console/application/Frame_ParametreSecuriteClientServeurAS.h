#pragma once

#include "console/application/GestionServeurAdministre.h"
#include "console/application/InstanciateurFrameAS.h"
#include "console/pages/FrameCP_ParametreSecuriteClientServeur.h"

// The security page of a managed server: the generic page over the security cache attached to
// the entity, refreshed by the entity's refresh service while it is shown. Main thread.
class TFicheParametreSecuriteClientServeurAS final : public TFicheParametreSecuriteClientServeur {
 public:
  KZ_CLASSE(TFicheParametreSecuriteClientServeurAS, TFicheParametreSecuriteClientServeur)
  // AEntite outlives the page.
  TFicheParametreSecuriteClientServeurAS(TCleComposant ACle, TComponent* AOwner,
                                         TGestionServeurAdministre& AEntite,
                                         IPtr<ISessionsClientsHttp> ASessions,
                                         IPtr<IAttente> AAttente,
                                         const TypeGenresApplicationVesk& AGenres,
                                         StringView ACleAide);

 protected:
  void InitialiserFrame() override;
  void AvantDestruction() override;

 private:
  TGestionServeurAdministre& FEntite;
  IPtr<ISessionsClientsHttp> FSessionsInitiales;
  IPtr<IAttente> FAttenteInitiale;
  TypeGenresApplicationVesk FGenresInitiaux;
  String FCleAide;
  bool FEnregistre = false;
};

// The page factory of the "PARAMETRESSECURITE" tab: what the page needs, kept until it is shown.
class TInstanciateurFrameParametreSecuriteClientServeurAS final : public TInstanciateurFrameAS {
 public:
  KZ_CLASSE(TInstanciateurFrameParametreSecuriteClientServeurAS, TInstanciateurFrameAS)
  TInstanciateurFrameParametreSecuriteClientServeurAS(TGestionServeurAdministre& AEntite,
                                                      IPtr<ISessionsClientsHttp> ASessions,
                                                      IPtr<IAttente> AAttente,
                                                      const TypeGenresApplicationVesk& AGenres,
                                                      StringView ACleAide)
      : TInstanciateurFrameAS(AEntite),
        FEntite(AEntite),
        FSessions(std::move(ASessions)),
        FAttente(std::move(AAttente)),
        FGenres(AGenres),
        FCleAide(ACleAide) {}

  TControl* CreerFrame(TComponent* AOwner) override;

 private:
  TGestionServeurAdministre& FEntite;
  IPtr<ISessionsClientsHttp> FSessions;
  IPtr<IAttente> FAttente;
  TypeGenresApplicationVesk FGenres;
  String FCleAide;
};
