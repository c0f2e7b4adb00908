#pragma once

#include <cstdint>

#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Plateforme/Evenement.h"

// The wait on an auto-reset event: between two checks of the condition it runs one processing
// step (none here; descendants run the application's) and sleeps on the event, at most the
// innermost limit in force. Freed at its last release.
//
// Thread: Attendre and the inactivity requests on the main thread; Reveiller from any thread (it
// only sets the event).
class TAttenteBloquante : public TImplemente<TObjetInterfacable, IAttente> {
 public:
  KZ_CLASSE(TAttenteBloquante, TObjetInterfacable)
  // Raises Exception "Échec de la création d'un événement de synchronisation ..." when the system
  // refuses the event.
  TAttenteBloquante();

  void Reveiller(TObject* ASender) override;
  void ActiverReveilSurInactiviteLongue() override;
  void DesactiverReveilSurInactiviteLongue() override;

  void Attendre(const IPtr<IConditionFinDAttente>& ACondition,
                int64_t ADelaiMaxAvantVerif) override;
  bool GetAttenteEnCours() override;
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void* AFenetres) override { (void)AFenetres; }

 protected:
  // One step of processing. AAttendre: the wait may sleep after it; ATraitementsEffectues: work
  // was done, so the condition is checked once more before sleeping.
  virtual void EtapeAttente(bool& AAttendre, bool& ATraitementsEffectues);
  // Sleeps on the event for at most ADelai ms (0 or less: no limit).
  virtual void Dormir(int64_t ADelai);

 private:
  int32_t FCompteurAttentesEnCours = 0;
  int32_t FCompteurActivationsReveilSurInactiviteLongue = 0;
  int64_t FDelaiMaxAvantVerif = 0;  // longest sleep in force, 0: none
  TEvenement FEvenement;
};
