#pragma once

#include <span>
#include <vector>

#include "CommunProduits/Base/String.h"

// One proxy of a per-protocol list, written protocol=host:port, or host:port for any protocol
// ("=" first when the address itself holds one).
struct TypeProxyHttp {
  String Protocole;  // "http", "https", or empty for any
  String Adresse;    // host:port

  bool operator==(const TypeProxyHttp&) const = default;
};

String ProxyHttpEnTexte(const TypeProxyHttp& AProxy);
// Splits at the first "=": protocol before, address after; without one, the whole text is the
// address.
TypeProxyHttp TexteEnProxyHttp(StringView ATexte);
// The items joined with ";".
String ProxiesHttpEnTexte(std::span<const TypeProxyHttp> AProxies);
// Every run of characters other than blank and ";" is one item.
std::vector<TypeProxyHttp> TexteEnProxiesHttp(StringView ATexte);
// The address of the first item for AProtocole (case ignored) or for any protocol; empty if none.
String AdresseProxyPourProtocole(std::span<const TypeProxyHttp> AProxies, StringView AProtocole);
// One item for any protocol when both addresses are the same, else one item per address given.
std::vector<TypeProxyHttp> ProxiesDepuisHttpEtHttps(StringView AHttp, StringView AHttps);

// Whether AHote goes direct under the bypass list APasDeProxyPour: entries split at ";" or
// blanks; an entry equal to the host, case ignored, or "<local>" for a name without ".". No
// wildcard: the proxy choice of the HTTP-client configuration follows the same rule.
bool HoteSansProxy(StringView APasDeProxyPour, StringView AHote);
