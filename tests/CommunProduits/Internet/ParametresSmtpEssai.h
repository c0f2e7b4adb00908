/*
 * Provides one fully filled SMTP configuration and the list of its clear-text secrets, so that a
 * test can store the first and search the result for the second.
 */
#pragma once

#include <cstdint>

#include "CommunProduits/Internet/ParametresSmtp.h"

// SMTP settings with OAuth tokens, every field set; each secret's clear text ends with "Clair",
// so that a test can look for it in what was stored.
inline TypeConfigSmtp ConfigSmtpOAuthEssai(int64_t AExpirationJetonAcces) {
  TypeConfigSmtp config;
  config.NomServeur = u"smtp.lycee.fr";
  config.PortTcpServeur = 465;
  config.NomClient = u"poste.lycee.fr";
  config.AvecAuthentification = true;
  config.Identifiant.AffecterEnClair(u"IdentifiantClair");
  config.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
  config.MotDePasse.AffecterEnClair(u"MotDePasseClair");
  TypeConfigOAuthSmtp& oauth = config.ConfigOAuth;
  oauth.Scenario = TypeScenarioOAuth::soaDeviceGrant;
  oauth.IdClient.AffecterEnClair(u"ClientClair");
  oauth.SecretClient.AffecterEnClair(u"SecretClientClair");
  oauth.PointTermAutorisation = u"https://idp/autoriser";
  oauth.PointTermJeton = u"https://idp/jeton";
  oauth.PointTermPeripherique = u"https://idp/peripherique";
  oauth.Etendue = u"https://outlook.office.com/SMTP.Send offline_access";
  oauth.Pkce = true;
  oauth.AvecJetons = true;
  oauth.JetonAcces.AffecterEnClair(u"JetonAccesClair");
  oauth.JetonActualisation.AffecterEnClair(u"JetonActualisationClair");
  // The caller chooses the expiry, so a test can have a token that is valid or expired without
  // depending on the clock.
  oauth.ExpirationJetonAcces = AExpirationJetonAcces;
  config.TLSImplicite = true;
  config.AccepterAnciennesVersionsTLS = true;
  config.TimeOut = 30000;
  config.Confirmes = true;
  return config;
}

// Holds the six values passed to AffecterEnClair above; a secret added there has to be added here
// or its clear text would go unnoticed. "ClientClair" is also found inside "SecretClientClair".
inline constexpr const char* kSecretsEnClairEssai[] = {
    "IdentifiantClair",  "MotDePasseClair", "ClientClair",
    "SecretClientClair", "JetonAccesClair", "JetonActualisationClair"};
