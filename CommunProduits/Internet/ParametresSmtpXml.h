#pragma once

#include "CommunProduits/Internet/ParametresSmtp.h"
#include "CommunProduits/Plateforme/DocumentXml.h"

// The SMTP parameters as child elements of a node the caller gives, one element per field, in a
// fixed order; readers find them by name. Secrets are written as the hexadecimal form of their
// obfuscated value, never in clear; the file's mode is the caller's.

// Neither EnvoyerSurLeServeur, EstPartage, CleRecuperation nor Confirmes: the reader leaves them.
void EcrireInfoExpediteur(TNoeudXml ANoeudPere, const TypeInfoExpediteurSmtp& AInfo);
void LireInfoExpediteur(const TNoeudXml& ANoeud, TypeInfoExpediteurSmtp& AInfo);

// The tokens only while they are held, the access token's expiry as a UTC time in its attribute.
void EcrireConfigOAuth(TNoeudXml ANoeudPere, const TypeConfigOAuthSmtp& AConfig);
// A secret that is not a hexadecimal form raises EConvertError, the record left partly filled.
void LireConfigOAuth(const TNoeudXml& ANoeud, TypeConfigOAuthSmtp& AConfig);

// The OAuth elements between "MotDePasseChiffre" and "TLSImplicite"; not Confirmes.
void EcrireConfigSmtp(TNoeudXml ANoeudPere, const TypeConfigSmtp& AConfig);
// The OAuth settings are read only with a known "GenreAuthentification". An empty login or
// password element is the empty secret; other secrets raise as LireConfigOAuth.
void LireConfigSmtp(const TNoeudXml& ANoeud, TypeConfigSmtp& AConfig);
