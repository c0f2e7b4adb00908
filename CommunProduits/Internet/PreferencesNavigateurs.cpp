/*
 * Collects proxy settings from two sources, Firefox profiles and environment variables, and
 * appends them to the lists of one shared record. For the profiles, each "prefs.js" found is read
 * whole, decoded and scanned for a few preferences with a cursor that moves forward. For the
 * variables, a value is reduced to an address or split into exceptions. Nothing clears the lists
 * or removes duplicates, so results add up over several calls and profiles.
 */
#include "CommunProduits/Internet/PreferencesNavigateurs.h"

#include "CommunProduits/Http/UrlDecomposee.h"
#include "CommunProduits/Objets/Fichiers/Encodages.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Plateforme/Fichiers.h"

namespace {

constexpr uint64_t kTailleMaxPreferences = 16 * 1024 * 1024;

// The value of the preference ANom from the cursor on, up to ATerminateur; the cursor moves past
// the terminator. Empty, the cursor unmoved, when the preference or its terminator is missing.
String Preference(StringView ATexte, size_t& ACurseur, StringView ANom, bool ATexteValeur,
                  char16_t ATerminateur) {
  // The closing quote and comma are part of the search, so "network.proxy.http" does not match the
  // line of "network.proxy.http_port".
  String prefixe = u"user_pref(\"" + String(ANom) + u"\", ";
  // A text value starts after its opening quote and runs to the next one; a number runs to the
  // ")", so "3128);" gives "3128".
  if (ATexteValeur) prefixe += u'"';
  const size_t debut = ATexte.find(prefixe, ACurseur);
  if (debut == StringView::npos) return {};
  const size_t valeur = debut + prefixe.size();
  const size_t fin = ATexte.find(ATerminateur, valeur);
  if (fin == StringView::npos) return {};
  ACurseur = fin + 1;
  return String(ATexte.substr(valeur, fin - valeur));
}

void AjouterMorceaux(StringView ATexte, StringView ASeparateurs, std::vector<String>& ADest) {
  size_t debut = 0;
  // The bound includes the size so that the last piece is handled too; debut then becomes the size
  // plus one and the loop ends. "a, b,,c" split at "," gives "a", "b" and "c".
  while (debut <= ATexte.size()) {
    size_t fin = ATexte.find_first_of(ASeparateurs, debut);
    if (fin == StringView::npos) fin = ATexte.size();
    const StringView morceau = Rogner(ATexte.substr(debut, fin - debut));
    if (!morceau.empty()) ADest.emplace_back(morceau);
    debut = fin + 1;
  }
}

// "http://proxy:3128/" gives "proxy:3128"; a text without scheme is taken as the address.
String AdresseProxyVariable(StringView AValeur) {
  const StringView valeur = Rogner(AValeur);
  if (valeur.find(u"://") == StringView::npos) {
    StringView adresse = valeur;
    while (!adresse.empty() && adresse.back() == u'/') adresse.remove_suffix(1);
    return String(adresse);
  }
  TypeUrlDecomposee url;
  // An empty result tells LireVariablesProxy to skip the variable.
  if (!url.TrySetUrlComplete(valeur) || url.NomServeur.empty()) return {};
  return url.NomServeur + u":" + DepuisLatin1(std::to_string(url.PortTcp));
}

}  // namespace

void LirePreferencesProxyFirefox(StringView ATexte, TypeParamProxyNavigateurs& AParam) {
  size_t curseur = 0;
  // The calls below share one cursor and must stay in the sorted order of the names:
  // autoconfig_url, http, http_port, no_proxies_on, ssl, ssl_port.
  const String urlConfig = Preference(ATexte, curseur, u"network.proxy.autoconfig_url", true, u'"');
  if (!urlConfig.empty()) AParam.UrlsConfig.push_back(urlConfig);
  const String http = Preference(ATexte, curseur, u"network.proxy.http", true, u'"');
  if (!http.empty()) {
    const String port = Preference(ATexte, curseur, u"network.proxy.http_port", false, u')');
    if (!port.empty()) AParam.Proxies.push_back(http + u":" + port);
  }
  AjouterMorceaux(Preference(ATexte, curseur, u"network.proxy.no_proxies_on", true, u'"'), u",",
                  AParam.Exceptions);
  const String ssl = Preference(ATexte, curseur, u"network.proxy.ssl", true, u'"');
  if (!ssl.empty()) {
    const String port = Preference(ATexte, curseur, u"network.proxy.ssl_port", false, u')');
    if (!port.empty()) AParam.Proxies.push_back(ssl + u":" + port);
  }
}

void LireVariablesProxy(TLireVariable ALire, TypeParamProxyNavigateurs& AParam) {
  // Both spellings are read, so a proxy set in lower and upper case is listed twice.
  for (const char* nom : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"}) {
    const String adresse = AdresseProxyVariable(ALire(nom));
    if (!adresse.empty()) AParam.Proxies.push_back(adresse);
  }
  for (const char* nom : {"no_proxy", "NO_PROXY"})
    AjouterMorceaux(ALire(nom), u",; \t", AParam.Exceptions);
}

void LireProfilsFirefox(StringView AHome, TypeParamProxyNavigateurs& AParam) {
  if (AHome.empty()) return;
  for (const StringView sousDossier :
       {u"/.mozilla/firefox/", u"/snap/firefox/common/.mozilla/firefox/"}) {
    const String profils = String(AHome) + String(sousDossier);
    std::vector<TEntreeDossier> entrees;
    if (ListerDossier(profils, u"*.*", entrees) != 0) continue;
    for (const TEntreeDossier& entree : entrees) {
      std::vector<uint8_t> octets;
      // Entries are not checked for being profiles: one without a readable "prefs.js" fails here
      // and is passed over.
      if (LireFichierEntier(profils + entree.Nom + u"/prefs.js", octets, kTailleMaxPreferences) !=
          0)
        continue;
      const TEncodageTexte* encodage = nullptr;
      // The returned count is the number of leading bytes to leave out before decoding; UTF-8 is
      // the encoding passed as the default.
      const int32_t marque = DetecterEncodageTampon(octets, encodage, TEncodageTexte::UTF8());
      const std::span<const uint8_t> texte(octets);
      LirePreferencesProxyFirefox(encodage->Decoder(texte.subspan(static_cast<size_t>(marque))),
                                  AParam);
    }
  }
}
