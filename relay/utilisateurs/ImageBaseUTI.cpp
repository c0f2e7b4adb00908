/*
 * Writes a user database and its server states to one stream, and reads them back in the same
 * order.
 */
#include "relay/utilisateurs/ImageBaseUTI.h"

#include "relay/base/Fichier/FichierReseau.h"

void EcrireImageBaseUTI(TNetBaseUTI& ABase, TFlux& AFlux) {
  TFichierReseau cible{TFluxFormateur(AFlux)};
  ABase.Ecrire(&cible, kEcritureBloc, 0, TDateTime{}, nullptr);
  ABase.EcrireEtatsServeurs(cible.Formateur());
}

void LireImageBaseUTI(TNetBaseUTI& ABase, TFlux& AFlux) {
  // A stream just written stands at its end, so reading must first go back to the start.
  AFlux.SetPosition(0);
  TFichierReseau source{TFluxFormateur(AFlux)};
  ABase.LireBaseDepuisStream(source.Formateur(), nullptr, nullptr,
                             kLectureFluxReplique | kLectureFluxAgglomere, nullptr, nullptr);
  ABase.LireEtatsServeurs(source.Formateur());
}
