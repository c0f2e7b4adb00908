#pragma once

// Holds one answer of the stand-in's secret exchanger, so that a test acts while a replica waits
// for it. Commands of the standard input:
//   retenir-echangeur    the next exchanger call, on any endpoint, writes {"retenu":"<call>"}
//                        and waits, still serving, before it answers
//   relacher-echangeur   the held call answers
// Thread: the application's.

#include <cstdint>
#include <string>

#include "tools/appels/ServeurAppels.h"

class TRetenueEchangeurServeurPrincipal {
 public:
  // false when ACommande is none of its commands.
  bool Appliquer(const std::string& ACommande);
  // Before the exchanger answers AAppel: holds it when asked to, waiting through AAttendre.
  void AvantReponse(const char* AAppel, const TAttenteServeurAppels& AAttendre);

 private:
  bool FRetenirProchaine = false;
  uint64_t FRelachements = 0;
};
