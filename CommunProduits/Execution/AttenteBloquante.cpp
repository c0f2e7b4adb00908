/*
 * Keeps the main thread waiting until a condition holds, by looping over check, processing step
 * and sleep on an event. Attendre drives the loop through the virtual EtapeAttente and Dormir;
 * Reveiller signals the event and so cuts a sleep short. Nested waits share the sleep limit and
 * the counters, so each one puts them back as it leaves.
 */
#include "CommunProduits/Execution/AttenteBloquante.h"

#include <cassert>

#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"

namespace {

constexpr char16_t kPatternEchecCreationEvenement[] =
    u"Échec de la création d'un événement de synchronisation (CreateEvent, 0x%0:.8x) : %1:s";

}  // namespace

TAttenteBloquante::TAttenteBloquante() : TImplemente(true) {
  if (const uint32_t code = FEvenement.CodeErreurCreation())
    throw CreerExceptionErreurWindows(kPatternEchecCreationEvenement, code, u"");
}

void TAttenteBloquante::Reveiller(TObject* ASender) {
  (void)ASender;
  // The event keeps a signal set before the sleep begins, so a wake-up arriving between the check
  // and Dormir is not lost.
  FEvenement.Signaler();
}

void TAttenteBloquante::ActiverReveilSurInactiviteLongue() {
  assert(EstThreadPrincipal());
  ++FCompteurActivationsReveilSurInactiviteLongue;
}

void TAttenteBloquante::DesactiverReveilSurInactiviteLongue() {
  assert(EstThreadPrincipal());
  --FCompteurActivationsReveilSurInactiviteLongue;
}

bool TAttenteBloquante::GetAttenteEnCours() { return FCompteurAttentesEnCours > 0; }

void TAttenteBloquante::Attendre(const IPtr<IConditionFinDAttente>& ACondition,
                                 int64_t ADelaiMaxAvantVerif) {
  assert(EstThreadPrincipal());
  // A nested wait may shorten the sleep, never lengthen it; the outer limit comes back after it,
  // also when it raised.
  const int64_t delaiMaxSauve = FDelaiMaxAvantVerif;
  FDelaiMaxAvantVerif = DelaiMaxImbrique(FDelaiMaxAvantVerif, ADelaiMaxAvantVerif);
  ++FCompteurAttentesEnCours;
  // Restoring in a destructor covers both returns and an exception from the condition, the step or
  // the sleep.
  struct Restauration {
    TAttenteBloquante& Attente;
    int64_t DelaiMax;
    ~Restauration() {
      --Attente.FCompteurAttentesEnCours;
      Attente.FDelaiMaxAvantVerif = DelaiMax;
    }
  } restauration{*this, delaiMaxSauve};

  for (;;) {
    if (ACondition->EstAtteinte(false, false)) return;
    bool attendre = true;
    bool traitementsEffectues = false;
    EtapeAttente(attendre, traitementsEffectues);
    // A condition that holds only after processing, such as the main loop's, can end the wait only
    // here.
    if (traitementsEffectues && ACondition->EstAtteinte(false, true)) return;
    if (!attendre) continue;
    int64_t sommeil = FDelaiMaxAvantVerif;
    // 0 means no limit, so it is tested apart: a plain minimum would keep it and sleep without
    // end. A limit already shorter than DelaiReveilSurInactiviteLongue stays.
    if (FCompteurActivationsReveilSurInactiviteLongue > 0 &&
        (sommeil == 0 || sommeil > DelaiReveilSurInactiviteLongue))
      sommeil = DelaiReveilSurInactiviteLongue;
    Dormir(sommeil);
  }
}

void TAttenteBloquante::EtapeAttente(bool& AAttendre, bool& ATraitementsEffectues) {
  AAttendre = true;
  ATraitementsEffectues = false;
}

void TAttenteBloquante::Dormir(int64_t ADelai) { Horloge().AttendreEvenement(FEvenement, ADelai); }
