#include "CommunProduits/Affichage/Dialogues/PatienceInterlocuteur.h"

#include "CommunProduits/Affichage/Dialogues/FichePatience.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Plateforme/Horloge.h"

TPatienceInterlocuteur::TPatienceInterlocuteur(bool AAvecInterruption)
    : FFabriqueProgression(CreerFabriqueProgression(true)), FAvecInterruption(AAvecInterruption) {}

void TPatienceInterlocuteur::DebutSurveillance() {
  TGestionAttenteMaxInterlocuteur::DebutSurveillance();
  FEcheance = Horloge().Tick() + kDelaiFenetre;
  TKzPatienceOptions options{TKzPatienceOption::KzPOInfinie};
  if (FAvecInterruption) options.Inclure(TKzPatienceOption::KzPOAvecInterruption);
  FProgression = FFabriqueProgression->Creer(options, u"");
  Screen()->SetCursor(crHourGlass);
}

void TPatienceInterlocuteur::VerifierAttentes() {
  // Interruption pumps the messages: the last answer may end the wait meanwhile, releasing the
  // progress object under its own call, and an interruption then would refuse the next calls.
  const IPtr<IProgression> progression = FProgression;
  if (!progression) return;
  if (progression->Interruption()) {
    if (FProgression == progression)
      InterrompreEchanges(u"Appel interrompu sur demande de l'utilisateur");
    return;
  }
  if (!progression->GetVisible() && Horloge().Tick() > FEcheance && PatienceAutorisee())
    progression->Afficher();
}

void TPatienceInterlocuteur::FinSurveillance() {
  TGestionAttenteMaxInterlocuteur::FinSurveillance();
  Screen()->SetCursor(crDefault);
  FProgression = nullptr;
}
