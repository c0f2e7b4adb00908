/*
 * Makes gauges over the one wait-window factory given at construction: Creer passes it to a new
 * TProgressionFabriqueAsync, which has its own window made there.
 */
#include "CommunProduits/Communication/Rappels/FabriqueProgression.h"

#include "CommunProduits/Communication/Rappels/ProgressionFabriqueAsync.h"

IPtr<IProgression> TFabriqueProgression::Creer(TKzPatienceOptions AOptions,
                                               const String& ACaption) {
  return CreerProgressionFabriqueAsync(FFabriqueAsync, AOptions, ACaption);
}

IPtr<IFabriqueProgression> CreerFabriqueProgression(
    IPtr<IFabriqueProgressionAsync> AFabriqueAsync) {
  return CreerReference<IFabriqueProgression, TFabriqueProgression>(std::move(AFabriqueAsync));
}
