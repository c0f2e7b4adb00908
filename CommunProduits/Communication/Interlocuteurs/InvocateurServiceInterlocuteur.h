#pragma once

// The invoker of one peer's services: sends each call as a request and, unless it is
// asynchronous, waits for its answer on the application thread, under the optional maximum wait.

#include "CommunProduits/Communication/Interlocuteurs/GestionAttenteMaxInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "CommunProduits/Execution/Attente.h"

// In a call's flags: the application's stop does not end the wait for the answer.
inline constexpr int32_t kAttenteNonInterruptibleParArret = 0x40000000;

class TInvocateurServiceInterlocuteur : public TInvocateurInterlocuteur {
 public:
  KZ_CLASSE(TInvocateurServiceInterlocuteur, TInvocateurInterlocuteur)

  // AGestionAttenteMax may be null: no maximum wait.
  TInvocateurServiceInterlocuteur(IPtr<IInterlocuteur> AInterlocuteur, uint32_t ATypeClient,
                                  const TGUID& AIdCible, IPtr<IAttente> AAttente,
                                  IPtr<IGestionAttenteMaxInterlocuteur> AGestionAttenteMax)
      : TInvocateurInterlocuteur(std::move(AInterlocuteur), ATypeClient, false),
        FIdCible(AIdCible),
        FAttente(std::move(AAttente)),
        FGestionAttenteMax(std::move(AGestionAttenteMax)) {}

  // Holds the target, for the callback parameters of the calls.
  IPtr<IContexteSerialisation> GetContexteSerialisation() override {
    return ContexteVers(FIdCible);
  }
  // A synchronous call's exchange awaits the target only, and is cancelled when the call leaves
  // without waiting (the request or the maximum wait's registration raised).
  TBytes Invoquer(const TGUID& AGuidService, int32_t ANumero, TBytes ABlocParametres,
                  int32_t AAutorisations, bool AAsynchrone) override;

  const TGUID& GetIdCible() const { return FIdCible; }

 private:
  TGUID FIdCible;
  IPtr<IAttente> FAttente;
  IPtr<IGestionAttenteMaxInterlocuteur> FGestionAttenteMax;
};
