/*
 * Lets one command hold the next exchanger call and another release it, through a flag and a
 * counter.
 */
#include "tools/serveur-principal/RetenueEchangeurServeurPrincipal.h"

#include <cstdio>
#include <nlohmann/json.hpp>

bool TRetenueEchangeurServeurPrincipal::Appliquer(const std::string& ACommande) {
  if (ACommande == "retenir-echangeur")
    FRetenirProchaine = true;
  else if (ACommande == "relacher-echangeur")
    ++FRelachements;
  else
    return false;
  return true;
}

void TRetenueEchangeurServeurPrincipal::AvantReponse(const char* AAppel,
                                                     const TAttenteServeurAppels& AAttendre) {
  if (!FRetenirProchaine) return;
  // Cleared before the wait, during which other calls may be served and must not be held too.
  FRetenirProchaine = false;
  // A release read before this line was written belongs to no hold.
  const uint64_t relachements = FRelachements;
  std::printf("%s\n", nlohmann::json{{"retenu", AAppel}}.dump().c_str());
  // Without the flush, a test reading through a pipe could miss the line.
  std::fflush(stdout);
  AAttendre([&] { return FRelachements != relachements; });
}
