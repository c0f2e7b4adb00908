#pragma once

#include <cstdint>

#include "CommunProduits/Communication/Interlocuteurs/GestionAttenteMaxInterlocuteur.h"
#include "CommunProduits/Communication/Rappels/InterfacesProgression.h"

// The wait handler of an interlocutor's calls: at the first waiting call the hourglass shows and
// the other windows are disabled; after 3000 ms of waiting, at the next idle check, the wait
// window shows, whose "Interrompre" ends every waiting call; the last answer restores it all.
// Main thread.
class TPatienceInterlocuteur : public TGestionAttenteMaxInterlocuteur {
 public:
  KZ_CLASSE(TPatienceInterlocuteur, TGestionAttenteMaxInterlocuteur)
  static constexpr int64_t kDelaiFenetre = 3000;

  // Backed by a deferred wait-window factory.
  explicit TPatienceInterlocuteur(bool AAvecInterruption);

  // Null between waits.
  IProgression* GetProgression() const { return FProgression.get(); }

 protected:
  void DebutSurveillance() override;
  void FinSurveillance() override;
  void VerifierAttentes() override;
  // False keeps the window from showing.
  virtual bool PatienceAutorisee() { return true; }
  // Every waiting exchange ended with AMessage.
  virtual void InterrompreEchanges(const String& AMessage) { Interrompre(AMessage); }

 private:
  int64_t FEcheance = 0;
  IPtr<IFabriqueProgression> FFabriqueProgression;
  IPtr<IProgression> FProgression;
  bool FAvecInterruption;
};
