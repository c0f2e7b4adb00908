#pragma once

#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"

// The maker's outside services: their addresses, and the deployment settings of the requests that
// carry a key or a shared secret. Neither value lives in the source: the installation writes them
// into "/etc/Morvane/ServicesEditeur.json" (root, the administrators' group, 0640).

inline constexpr StringView kUrlServiceAssistance =
    u"https://assistance.morvane.invalid/assistance/v1/";
inline constexpr StringView kUrlEspaceClient = u"https://www.morvane.invalid/spr-connect.php";
inline constexpr StringView kUrlForum = u"https://forum.morvane.invalid/token/";
inline constexpr StringView kUrlForumItalien = u"https://forum-it.morvane.invalid/token/";
inline constexpr StringView kUrlServiceApresVente = u"https://sav.morvane.invalid";

inline constexpr StringView kCheminConfigServicesEditeur = u"/etc/Morvane/ServicesEditeur.json";

// The OAuth applications registered for the hosted mail service: the maker's, and the ministry's
// for its schools' accounts. Each value is empty when absent.
struct TypeEnregistrementsOAuth {
  String HoteSmtp;                         // "OAuthHoteSmtp": the service's SMTP host
  String HotePlateformeIdentite;           // "OAuthHotePlateformeIdentite"
  String UrlEtendue;                       // "OAuthUrlEtendue": its SMTP-sending permission
  std::vector<String> DomainesMinistere;   // "OAuthDomainesMinistere": the e-mail domains
  TypeLoginOffusque IdClientEditeur;       // "OAuthIdClientEditeur"
  TypeLoginOffusque IdClientMinistere;     // "OAuthIdClientMinistere"
  TypeMotDePasseOffusque SecretMinistere;  // "OAuthSecretMinistere"
};

struct TypeConfigServicesEditeur {
  // "CleApiAssistance": 116 upper-case hexadecimal digits; empty when absent or malformed.
  String CleApiAssistance;
  // "SecretJetonAcces" (hexadecimal in the file), its bytes obfuscated; empty when absent.
  TBytes SecretJetonAccesOffusque;
  // "SecretControlePasserelle": the text that signs the requests to the browser gateway of the
  // OAuth code grant, its UTF-8 bytes obfuscated; empty when absent.
  TBytes SecretControlePasserelleOffusque;
  TypeEnregistrementsOAuth EnregistrementsOAuth;
};

// "Ce service n'est pas configuré sur ce poste.": what the user reads when the file lacks a value.
String MessageServiceNonConfigure();

// Reads the file under the root override, without following a link, only when it may be trusted
// as configuration and others cannot read it; otherwise, or when it does not parse, every value
// is empty. Never raises. Any thread.
TypeConfigServicesEditeur LireConfigServicesEditeur();
