/*
 * Chooses which registered OAuth application to offer for a mail account and builds its ready-made
 * configurations. The server name decides whether there is one at all, then the login's domain and
 * the held keys decide between the two registrations. The caller's configuration is then cleared
 * of an identifier belonging to a registration not offered, and filled with the code-grant
 * configuration if it is empty.
 */
#include "console/messagerie/ApplicationsOAuthPredefinies.h"

#include <algorithm>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Objets/Texte/Casse.h"

KZ_CHAINE_RESSOURCE(ApplicationsOAuthPredefinies, Editeur,
                    u"- Application prédéfinie enregistrée par Morvane -");
KZ_CHAINE_RESSOURCE(ApplicationsOAuthPredefinies, Ministere,
                    u"- Application prédéfinie enregistrée par le ministère de l'Éducation "
                    u"nationale -");

namespace {

// Two empty identifiers don't match; otherwise an absent registration would seem to be the one
// used by a blank configuration.
bool MemeIdentifiant(const TypeLoginOffusque& AConfig, const TypeLoginOffusque& AEnregistre) {
  return !LoginVide(AEnregistre) && !LoginVide(AConfig) && AConfig.MemeValeurQue(AEnregistre);
}

bool DomaineMinistere(const TypeEnregistrementsOAuth& AEnregistrements, StringView ALogin) {
  const String login = MinusculesInvariantes(ALogin);
  return std::any_of(AEnregistrements.DomainesMinistere.begin(),
                     AEnregistrements.DomainesMinistere.end(), [&](const String& ADomaine) {
                       return login.ends_with(u"@" + MinusculesInvariantes(ADomaine));
                     });
}

TypeConfigOAuthSmtp ConfigPredefinie(const TypeEnregistrementsOAuth& AEnregistrements,
                                     TypeScenarioOAuth AScenario, StringView ATenant,
                                     const TypeLoginOffusque& AIdClient,
                                     const TypeMotDePasseOffusque& ASecret) {
  // The tenant is the first segment of the path: "common" gives common/oauth2/v2.0/token for the
  // token endpoint.
  const String base = u"https://" + AEnregistrements.HotePlateformeIdentite + u"/" +
                      String(ATenant) + u"/oauth2/v2.0/";
  TypeConfigOAuthSmtp config;
  config.Scenario = AScenario;
  config.IdClient = AIdClient;
  config.SecretClient = ASecret;
  config.PointTermJeton = base + u"token";
  // Only the endpoint its grant uses is filled, the other staying empty.
  if (AScenario == TypeScenarioOAuth::soaCodeGrant)
    config.PointTermAutorisation = base + u"authorize";
  else
    config.PointTermPeripherique = base + u"devicecode";
  // The offline_access scope requests a refresh token, so access can be renewed without a new
  // sign-in.
  config.Etendue = AEnregistrements.UrlEtendue + u" offline_access";
  config.Pkce = AScenario == TypeScenarioOAuth::soaCodeGrant;
  return config;
}

}  // namespace

TypeApplicationsOAuthPredefinies ChoisirApplicationsOAuthPredefinies(
    const TypeEnregistrementsOAuth& AEnregistrements, StringView ANomServeur, StringView ALogin,
    bool AShiftEtCtrl, TypeConfigOAuthSmtp& AConfig) {
  TypeApplicationsOAuthPredefinies predefinies;
  // All three values are needed to build a configuration. Testing the host for emptiness also
  // keeps an empty server name from matching an empty registration.
  const bool serviceHeberge =
      !AEnregistrements.HoteSmtp.empty() && !AEnregistrements.HotePlateformeIdentite.empty() &&
      !AEnregistrements.UrlEtendue.empty() &&
      MinusculesInvariantes(ANomServeur) == MinusculesInvariantes(AEnregistrements.HoteSmtp);
  // Starting point for any other server: neither registered application is offered there, so both
  // identifiers are foreign.
  bool etranger = MemeIdentifiant(AConfig.IdClient, AEnregistrements.IdClientEditeur) ||
                  MemeIdentifiant(AConfig.IdClient, AEnregistrements.IdClientMinistere);
  if (serviceHeberge) {
    // Equality swaps the choice when the keys are held. Without them, an ordinary domain (false ==
    // false) gets the maker's application and a ministry domain (true == false) the ministry's;
    // with them, each gets the other.
    if (DomaineMinistere(AEnregistrements, ALogin) == AShiftEtCtrl) {
      predefinies.CodeGrant = predefinies.DeviceGrant =
          !LoginVide(AEnregistrements.IdClientEditeur);
      const TypeMotDePasseOffusque sansSecret;
      predefinies.ConfigCodeGrant =
          ConfigPredefinie(AEnregistrements, TypeScenarioOAuth::soaCodeGrant, u"common",
                           AEnregistrements.IdClientEditeur, sansSecret);
      predefinies.ConfigDeviceGrant =
          ConfigPredefinie(AEnregistrements, TypeScenarioOAuth::soaDeviceGrant, u"common",
                           AEnregistrements.IdClientEditeur, sansSecret);
      predefinies.Libelle = ChargerChaine(ApplicationsOAuthPredefinies_RS_Editeur);
      // The maker's identifier is now legitimate, so only the ministry's remains foreign.
      etranger = MemeIdentifiant(AConfig.IdClient, AEnregistrements.IdClientMinistere);
    } else {
      // DeviceGrant keeps its false: this registration serves the code grant only.
      predefinies.CodeGrant = !LoginVide(AEnregistrements.IdClientMinistere);
      predefinies.ConfigCodeGrant =
          ConfigPredefinie(AEnregistrements, TypeScenarioOAuth::soaCodeGrant, u"organizations",
                           AEnregistrements.IdClientMinistere, AEnregistrements.SecretMinistere);
      predefinies.Libelle = ChargerChaine(ApplicationsOAuthPredefinies_RS_Ministere);
      etranger = MemeIdentifiant(AConfig.IdClient, AEnregistrements.IdClientEditeur);
    }
  }
  // An identifier matching neither registration, such as the user's own application, is kept with
  // its secret.
  if (etranger) {
    AffecterSecretVide(AConfig.IdClient);
    AffecterSecretVide(AConfig.SecretClient);
  }
  // A configuration built without a client identifier is dropped whole, then given the default
  // values below like the others.
  if (!predefinies.CodeGrant) predefinies.ConfigCodeGrant = {};
  if (!predefinies.DeviceGrant) predefinies.ConfigDeviceGrant = {};
  predefinies.ConfigCodeGrant.CompleterValeursParDefaut();
  predefinies.ConfigCodeGrant.Pkce = true;
  predefinies.ConfigDeviceGrant.CompleterValeursParDefaut();
  // Tested after the clearing above, so a configuration which that step left empty is replaced
  // too.
  if (AConfig.EstVide()) AConfig = predefinies.ConfigCodeGrant;
  return predefinies;
}
