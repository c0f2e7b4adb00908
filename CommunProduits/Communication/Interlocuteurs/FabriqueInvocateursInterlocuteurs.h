#pragma once

// The invoker factory a connector holds: service invokers for the peer's proxies, callback
// invokers for the callback parameters read from the peer's calls.

#include "CommunProduits/Communication/Interlocuteurs/GestionAttenteMaxInterlocuteur.h"
#include "CommunProduits/Execution/Attente.h"

class TFabriqueInvocateursInterlocuteurs
    : public TImplemente<TObjetInterfacable, IFabriqueInvocateursInterlocuteurs> {
 public:
  KZ_CLASSE(TFabriqueInvocateursInterlocuteurs, TObjetInterfacable)

  // ATypeClient: the client kind every invoker announces to the peer. AGestionAttenteMax may be
  // null: no maximum wait.
  TFabriqueInvocateursInterlocuteurs(uint32_t ATypeClient, IPtr<IAttente> AAttente,
                                     IPtr<IGestionAttenteMaxInterlocuteur> AGestionAttenteMax)
      : TImplemente(true),
        FTypeClient(ATypeClient),
        FAttente(std::move(AAttente)),
        FGestionAttenteMax(std::move(AGestionAttenteMax)) {}

  // ANumeroEchange 0: a service invoker (AAutorisations unused); otherwise a callback invoker.
  IPtr<IInvocateurService> Instancier(const IPtr<IInterlocuteur>& AInterlocuteur,
                                      const TGUID& AIdCible, int32_t ANumeroEchange,
                                      int32_t AAutorisations) override;

 private:
  uint32_t FTypeClient;
  IPtr<IAttente> FAttente;
  IPtr<IGestionAttenteMaxInterlocuteur> FGestionAttenteMax;
};

// A new notification invoker through AInterlocuteur.
IPtr<IInvocateurService> InstancierInvocateurNotification(
    const IPtr<IInterlocuteur>& AInterlocuteur, uint32_t ATypeClient);
