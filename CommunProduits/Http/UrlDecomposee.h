#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// An http or https URL split into its parts, with WinHttpCrackUrl's rules; nothing is
// percent-decoded or encoded. Another scheme is kept in Protocole and the rest read as http.
struct TypeUrlDecomposee {
  bool Https = false;
  String Protocole;  // the scheme as recognised: "http", "https", another, or empty
  String NomServeur;  // an IPv6 literal without its brackets
  uint16_t PortTcp = 0;
  String Identifiant;
  String MotDePasse;
  String ParamUrl;   // the path, from "/" to "?" or "#"
  String ExtraInfo;  // the query and fragment

  // Raise EExceptionWinhttp(12005 or 12006, "WinHttpCrackUrl") on a URL that does not split.
  TypeUrlDecomposee() = default;
  explicit TypeUrlDecomposee(StringView AUrlComplete);
  void SetUrlComplete(StringView AUrl);
  bool TrySetUrlComplete(StringView AUrl);

  // False and an empty text without a host; GetUrlComplete raises EExceptionWinhttp(12005,
  // "WinHttpCreateUrl") instead.
  bool TryGetUrlComplete(String& AUrl) const;
  String GetUrlComplete() const;

  // "Authorization: Basic " and the Base64 of the ANSI bytes of "user:password"; empty without a
  // user. The result is a secret: it is never traced.
  String AuthentificationBasique() const;
};
