/*
 * Converts lists of HTTP proxies between text and items, picks the address to use for a protocol,
 * and tells whether a host bypasses the proxy. Reading cuts the list into runs, then each run at
 * its first "="; writing is the reverse. The functions share no state and need no call order.
 */
#include "CommunProduits/Http/ProxiesHttp.h"

#include "CommunProduits/Objets/Texte/Casse.h"

namespace {

// The runs of characters other than ASeparateurs, empty ones skipped.
std::vector<StringView> Elements(StringView ATexte, StringView ASeparateurs) {
  const auto separateur = [&](char16_t c) { return ASeparateurs.find(c) != StringView::npos; };
  std::vector<StringView> elements;
  size_t debut = 0;
  while (debut < ATexte.size()) {
    while (debut < ATexte.size() && separateur(ATexte[debut])) ++debut;
    size_t fin = debut;
    while (fin < ATexte.size() && !separateur(ATexte[fin])) ++fin;
    if (fin > debut) elements.push_back(ATexte.substr(debut, fin - debut));
    debut = fin;
  }
  return elements;
}

bool EgauxSansCasse(StringView A, StringView B) {
  return A.size() == B.size() && MinusculesInvariantes(A) == MinusculesInvariantes(B);
}

}  // namespace

String ProxyHttpEnTexte(const TypeProxyHttp& AProxy) {
  // An address holding "=" keeps its empty protocol, so that it reads back whole.
  if (AProxy.Protocole.empty() && AProxy.Adresse.find(u'=') == String::npos) return AProxy.Adresse;
  return AProxy.Protocole + u"=" + AProxy.Adresse;
}

TypeProxyHttp TexteEnProxyHttp(StringView ATexte) {
  const size_t egal = ATexte.find(u'=');
  if (egal == StringView::npos) return {{}, String(ATexte)};
  // Later "=" signs belong to the address: "http=a=b" gives "http" and "a=b", and "=a=b" gives an
  // empty protocol.
  return {String(ATexte.substr(0, egal)), String(ATexte.substr(egal + 1))};
}

String ProxiesHttpEnTexte(std::span<const TypeProxyHttp> AProxies) {
  String texte;
  for (const TypeProxyHttp& proxy : AProxies) {
    if (!texte.empty()) texte += u';';
    texte += ProxyHttpEnTexte(proxy);
  }
  return texte;
}

std::vector<TypeProxyHttp> TexteEnProxiesHttp(StringView ATexte) {
  std::vector<TypeProxyHttp> proxies;
  for (StringView element : Elements(ATexte, u" ;")) proxies.push_back(TexteEnProxyHttp(element));
  return proxies;
}

String AdresseProxyPourProtocole(std::span<const TypeProxyHttp> AProxies, StringView AProtocole) {
  // List order decides: an item for any protocol placed before an "https" item hides it.
  for (const TypeProxyHttp& proxy : AProxies)
    if (proxy.Protocole.empty() || EgauxSansCasse(proxy.Protocole, AProtocole))
      return proxy.Adresse;
  return {};
}

std::vector<TypeProxyHttp> ProxiesDepuisHttpEtHttps(StringView AHttp, StringView AHttps) {
  if (AHttp.empty() && AHttps.empty()) return {};
  if (AHttps.empty()) return {{u"http", String(AHttp)}};
  if (AHttp.empty()) return {{u"https", String(AHttps)}};
  // Compared with case, so "P:80" and "p:80" stay two items.
  if (AHttp == AHttps) return {{{}, String(AHttp)}};
  return {{u"http", String(AHttp)}, {u"https", String(AHttps)}};
}

bool HoteSansProxy(StringView APasDeProxyPour, StringView AHote) {
  for (StringView element : Elements(APasDeProxyPour, u" ;\t\r\n")) {
    if (EgauxSansCasse(element, AHote)) return true;
    if (EgauxSansCasse(element, u"<local>") && AHote.find(u'.') == StringView::npos) return true;
  }
  return false;
}
