#pragma once

#include "CommunProduits/Internet/ParametresSmtp.h"
#include "CommunProduits/Internet/ServicesEditeur.h"

// The OAuth applications predefined for an SMTP account of the hosted mail service, from the
// registrations of the deployment file: the maker's for both grants, or the ministry's for the code
// grant when the account's domain is one of the ministry's; holding Shift and Ctrl swaps the two.
// Another server has none. Any thread.
struct TypeApplicationsOAuthPredefinies {
  bool CodeGrant = false;
  bool DeviceGrant = false;
  // Completed with empty secrets even when not available; PKCE on for the code grant.
  TypeConfigOAuthSmtp ConfigCodeGrant;
  TypeConfigOAuthSmtp ConfigDeviceGrant;
  String Libelle;

  bool Disponible(TypeScenarioOAuth AScenario) const {
    return AScenario == TypeScenarioOAuth::soaCodeGrant ? CodeGrant : DeviceGrant;
  }
  const TypeConfigOAuthSmtp& Config(TypeScenarioOAuth AScenario) const {
    return AScenario == TypeScenarioOAuth::soaCodeGrant ? ConfigCodeGrant : ConfigDeviceGrant;
  }
};

// The applications predefined for the server ANomServeur and the login ALogin. AConfig loses its
// client identifier and secret when they name a registered application that is not predefined
// here; an empty AConfig becomes the predefined code-grant configuration.
TypeApplicationsOAuthPredefinies ChoisirApplicationsOAuthPredefinies(
    const TypeEnregistrementsOAuth& AEnregistrements, StringView ANomServeur, StringView ALogin,
    bool AShiftEtCtrl, TypeConfigOAuthSmtp& AConfig);
