/*
 * Merges two lists of proxies that asked for credentials, the destination's entry winning when
 * both name one.
 */
#include "CommunProduits/Http/DemandeAuthProxy.h"

#include <algorithm>

#include "CommunProduits/Objets/Texte/Casse.h"

void FusionnerDemandesAuthProxy(TypeTabDemandesAuthProxy& ADest,
                                const TypeTabDemandesAuthProxy& ASource) {
  if (ADest.empty()) {
    ADest = ASource;
    return;
  }
  // Lowered once, before anything is appended, so a proxy listed twice in ASource is appended
  // twice.
  std::vector<String> connus;
  for (const TypeDemandeAuthProxy& demande : ADest)
    connus.push_back(MinusculesInvariantes(demande.Proxy));
  for (const TypeDemandeAuthProxy& demande : ASource)
    if (std::find(connus.begin(), connus.end(), MinusculesInvariantes(demande.Proxy)) ==
        connus.end())
      ADest.push_back(demande);
}
