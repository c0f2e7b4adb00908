#pragma once

// One overall execution time for the exchanges a manager watches: from the first one's start,
// they must all end within the delay, or they are all interrupted. Exchanges registered while
// others are waited for share the running deadline.

#include <cstdint>
#include <limits>

#include "CommunProduits/Communication/Interlocuteurs/GestionAttenteMaxInterlocuteur.h"

class TTimeoutInterlocuteur : public TGestionAttenteMaxInterlocuteur {
 public:
  KZ_CLASSE(TTimeoutInterlocuteur, TGestionAttenteMaxInterlocuteur)

  // The library option Interlocuteur.DelaiAttenteMax, read now.
  TTimeoutInterlocuteur();
  // ADelai in milliseconds; 0 or less: no limit.
  explicit TTimeoutInterlocuteur(int32_t ADelai);

  int32_t GetDelai() const { return FDelai; }

 protected:
  void DebutSurveillance() override;
  void VerifierAttentes() override;

 private:
  static constexpr int64_t kAucuneEcheance = std::numeric_limits<int64_t>::max();

  int32_t FDelai;
  int64_t FEcheance = kAucuneEcheance;  // tick
};
