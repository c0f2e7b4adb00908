#pragma once

#include "relay/utilisateurs/GestionBaseUtilisateurs.h"
#include "relay/utilisateurs/InstanciateursBaseUTI.h"
#include "tests/Support/EchangeurSecretEssai.h"
#include "tests/relay/base/NetBaseEssai.h"

// The relay's replica manager on its own instantiator (product PKW_QOV, the tests' secret
// exchanger), announcing its pairs through AEvenements.
inline IPtr<TGestionBaseUtilisateurs> CreerGestionBaseUtilisateursEssai(
    TGestionnaireInvocateursMultiples& AEvenements) {
  return CreerReference<TGestionBaseUtilisateurs>(
      InformationApplicationEssai(),
      CreerReference<IInstanciateurBase, TInstanciateurBaseUTIVevezo>(
          TInstanciateurBaseAvecSession::CreerExtensions(InformationApplicationEssai(), nullptr,
                                                         nullptr, nullptr, nullptr,
                                                         CreerReference<TEchangeurSecretEssai>()),
          TypeProduitMorvane::PKW_QOV, uint8_t{2}),
      &AEvenements);
}
