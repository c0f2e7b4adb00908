/*
 * Checks how proxy settings are gathered from Firefox preference files and from environment
 * variables, into lists of configuration URLs, proxies and exceptions. The first two tests call
 * the parsers directly on text and on a map of variables. The last one lays out profiles on disk,
 * runs the whole search and reads the outcome from the HTTP sessions, where the discovered
 * addresses end up.
 */
#include "CommunProduits/Internet/PreferencesNavigateurs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "CommunProduits/Internet/TraitementRechercheParamProxyNavigateurs.h"
#include "tests/Support/DecouverteProxiesEssai.h"

namespace {

using Tab = std::vector<String>;

struct TCasPreferences {
  const char* Nom;
  std::string Texte;
  Tab UrlsConfig;
  Tab Proxies;
  Tab Exceptions;
};

// AValeur is inserted as it stands: strings must arrive with their quotes, numbers without.
std::string Pref(const std::string& ANom, const std::string& AValeur) {
  return "user_pref(\"network.proxy." + ANom + "\", " + AValeur + ");\n";
}

TEST(PreferencesNavigateurs, FichierDeFirefox) {
  // A proxy needs both host and port, so either one alone yields nothing. The exceptions "a, b
  // ,c,," give a, b and c: blanks are trimmed and empty items dropped. Texts with null characters
  // are built with explicit lengths, as the plain constructor would stop at the first null.
  const TCasPreferences cas[] = {
      {"complet",
       Pref("autoconfig_url", "\"http://pac.test/p.pac\"") + Pref("http", "\"ph.test\"") +
           Pref("http_port", "3128") + Pref("no_proxies_on", "\"a, b ,c,,\"") +
           Pref("ssl", "\"ps.test\"") + Pref("ssl_port", "8443") + Pref("type", "1"),
       {u"http://pac.test/p.pac"},
       {u"ph.test:3128", u"ps.test:8443"},
       {u"a", u"b", u"c"}},
      {"sans port", Pref("http", "\"ph.test\"") + Pref("ssl", "\"ps.test\""), {}, {}, {}},
      {"port sans hôte", Pref("http_port", "3128"), {}, {}, {}},
      // The cursor only moves forward: the host written after the port is read, the port not.
      {"désordre",
       Pref("http_port", "3128") + Pref("http", "\"ph.test\"") + Pref("ssl", "\"ps.test\"") +
           Pref("ssl_port", "1"),
       {},
       {u"ps.test:1"},
       {}},
      {"tronqué",
       Pref("http", "\"ph.test\"") + "user_pref(\"network.proxy.http_port\", 31",
       {},
       {},
       {}},
      {"octets nuls",
       std::string("\0\0", 2) + Pref("http", std::string("\"p\0h\"", 5)) + Pref("http_port", "1"),
       {},
       {DepuisUtf8(std::string("p\0h:1", 5))},
       {}},
      {"vide", "", {}, {}, {}},
  };
  for (const TCasPreferences& c : cas) {
    TypeParamProxyNavigateurs param;
    LirePreferencesProxyFirefox(DepuisUtf8(c.Texte), param);
    EXPECT_EQ(param.UrlsConfig, c.UrlsConfig) << c.Nom;
    EXPECT_EQ(param.Proxies, c.Proxies) << c.Nom;
    EXPECT_EQ(param.Exceptions, c.Exceptions) << c.Nom;
  }
}

// Kept at namespace scope because the reader below is a plain function and cannot capture local
// values.
std::map<std::string, String> GVariables;
String LireVariableEssai(const char* ANom) {
  const auto trouvee = GVariables.find(ANom);
  return trouvee == GVariables.end() ? String() : trouvee->second;
}

TEST(PreferencesNavigateurs, VariablesDEnvironnement) {
  GVariables = {{"http_proxy", u"http://p1.test:3128/"},
                {"HTTPS_PROXY", u"p2.test:8080"},
                {"no_proxy", u"<local>, .interne.test;a.test b.test"}};
  TypeParamProxyNavigateurs param;
  LireVariablesProxy(LireVariableEssai, param);
  EXPECT_EQ(param.Proxies, (Tab{u"p1.test:3128", u"p2.test:8080"}));
  EXPECT_EQ(param.Exceptions, (Tab{u"<local>", u".interne.test", u"a.test", u"b.test"}));
  EXPECT_TRUE(param.UrlsConfig.empty());
}

class RechercheParamProxyNavigateurs : public DecouverteProxiesEssai {
 protected:
  static void Ecrire(const std::filesystem::path& AFichier, const std::string& ATexte) {
    std::filesystem::create_directories(AFichier.parent_path());
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the search starts.
    std::ofstream(AFichier, std::ios::binary) << ATexte;
  }
};

// Every profile under the override's home, the snap's too; one unreadable is skipped.
TEST_F(RechercheParamProxyNavigateurs, ProfilsFirefox) {
  const std::filesystem::path home = RacineTests() / "home";
  Ecrire(home / ".mozilla/firefox/abc.default/prefs.js",
         Pref("http", "\"firefox.test\"") + Pref("http_port", "3128"));
  // The file opens with a UTF-8 byte order mark, which must not hide the first preference.
  Ecrire(home / "snap/firefox/common/.mozilla/firefox/x.snap/prefs.js",
         "\xEF\xBB\xBF" + Pref("autoconfig_url", "\"http://snap.test/p.pac\""));
  // A profile directory without prefs.js must not stop the search.
  std::filesystem::create_directories(home / ".mozilla/firefox/sans-fichier");
  Ecrire(home / ".mozilla/firefox/illisible/prefs.js",
         Pref("http", "\"non.test\"") + Pref("http_port", "1"));
  std::filesystem::permissions(home / ".mozilla/firefox/illisible/prefs.js",
                               std::filesystem::perms::none);
  const bool lisibleQuandMeme = geteuid() == 0;  // root reads it anyway

  Attendre(CreerReference<ITraitementConfigClientsHttp, TTraitementRechercheParamProxyNavigateurs>(
      FAttente));
  const Tab proxies = FSessions->GetTabProxiesConnus();
  EXPECT_NE(std::find(proxies.begin(), proxies.end(), u"firefox.test:3128"), proxies.end());
  // Found exactly when the process runs as root, which ignores the permissions removed above;
  // otherwise the profile is skipped and the others still count.
  EXPECT_EQ(std::find(proxies.begin(), proxies.end(), u"non.test:1") != proxies.end(),
            lisibleQuandMeme);
  const Tab urls = FSessions->GetTabUrlConfigProxiesConnues();
  EXPECT_NE(std::find(urls.begin(), urls.end(), u"http://snap.test/p.pac"), urls.end());
  // Deleting a file depends on the rights of its directory, so the unreadable one goes too and the
  // test root is left without these profiles.
  std::filesystem::remove_all(home / ".mozilla");
  std::filesystem::remove_all(home / "snap");
}

}  // namespace
