/*
 * Drives the in-memory HTTP client settings through their setters and checks what the getters give
 * back. Setting a proxy, exception or script address also feeds a list of known values, and
 * removing a known value reaches back into the settings that use it. Revision() is the change
 * detector: a test takes it before a call and compares it afterwards. The later tests follow the
 * stored values to what a request needs: the proxy for a host, the session parameters and the
 * proxy credentials.
 */
#include "CommunProduits/Internet/ConfigClientsHttp.h"

#include <gtest/gtest.h>

#include "CommunProduits/Plateforme/TransfertHttp.h"

namespace {

using Tab = std::vector<String>;

// Wraps clear-text literals with Create, because TypeInfoAuthHttp is built from the wrapped login
// and password types.
TypeInfoAuthHttp InfoAuth(uint32_t ASchema, StringView ALogin, StringView AMotDePasse) {
  return {ASchema, TypeLoginOffusque::Create(ALogin), TypeMotDePasseOffusque::Create(AMotDePasse)};
}

TEST(ConfigClientsHttp, ValeursRogneesEtRevision) {
  TypeConfigClientsHttp config;
  // A new configuration already knows these three exceptions, and the list reads back in ascending
  // order.
  EXPECT_EQ(config.TabExceptionsProxiesConnues().Elements(),
            (Tab{u"<local>", u"127.0.0.1", u"localhost"}));
  // Outer spaces are trimmed before the value is stored, and true reports a change. The trimmed
  // text also joins the known proxies.
  EXPECT_TRUE(config.SetProxyHttpVesk(u"  proxy:3128 "));
  EXPECT_EQ(config.ProxyHttpVesk(), u"proxy:3128");
  EXPECT_EQ(config.TabProxiesConnus().Elements(), Tab{u"proxy:3128"});
  // None of the next three calls may move the revision: the known lists ignore case when looking
  // for duplicates, and the setter receives the value it already holds.
  const int32_t revision = config.Revision();
  EXPECT_FALSE(config.AjouterProxyConnu(u"PROXY:3128"));
  config.AjouterExceptionProxiesConnue(u"LOCALHOST");
  EXPECT_FALSE(config.SetProxyHttpVesk(u"proxy:3128"));
  EXPECT_EQ(config.Revision(), revision);
  // String setters compare case-sensitively.
  EXPECT_TRUE(config.SetProxyHttpVesk(u"PROXY:3128"));
  EXPECT_NE(config.Revision(), revision);

  // Empty adds nothing to the known proxies.
  EXPECT_TRUE(config.SetProxyHttpsVesk(u"s:1"));
  EXPECT_TRUE(config.SetProxyHttpsVesk(u""));
  // The known list keeps its first spelling, proxy:3128, although PROXY:3128 was stored since,
  // because it compares without case while the setter does not.
  EXPECT_EQ(config.TabProxiesConnus().Elements(), (Tab{u"proxy:3128", u"s:1"}));
}

TEST(ConfigClientsHttp, SuppressionDesProxiesConnus) {
  TypeConfigClientsHttp config;
  // A server text without a protocol prefix stands for the system proxy, and it joins the known
  // proxies.
  config.AppliquerConfigSysteme({GenresConfigProxyHttp::Nomme, u"sys:8080", u""});
  config.SetProxyHttpVesk(u"moi:3128");
  config.SetProxyHttpsVesk(u"moi:3128");
  config.SetInfoAuthProxy(u"moi:3128", InfoAuth(SchemasAuthHttp::Basic, u"l", u"m"));

  // A proxy the system settings use cannot be removed, whatever the case it is written in, and
  // neither can an empty name. The removal below then changes nothing, not even the revision.
  EXPECT_FALSE(config.PeutSupprimerProxyConnu(u"SYS:8080"));
  EXPECT_FALSE(config.PeutSupprimerProxyConnu(u""));
  const int32_t revision = config.Revision();
  config.SupprimerProxyConnu(u"sys:8080");
  EXPECT_EQ(config.Revision(), revision);
  EXPECT_TRUE(config.TabProxiesConnus().Contient(u"sys:8080"));

  // Removing a known proxy clears whatever refers to it: both proxy fields are emptied and its
  // credentials go too. The name matches without regard to case.
  config.SupprimerProxyConnu(u"MOI:3128");
  EXPECT_EQ(config.ProxyHttpVesk(), u"");
  EXPECT_EQ(config.ProxyHttpsVesk(), u"");
  EXPECT_FALSE(config.TabProxiesConnus().Contient(u"moi:3128"));
  EXPECT_TRUE(config.GetTabProxiesAvecInfoAuth().empty());
}

TEST(ConfigClientsHttp, ExceptionsEtUrlsConnues) {
  TypeConfigClientsHttp config;
  config.SetTabExceptionsProxiesSysteme(Tab{u"sys.local"});
  config.SetTabExceptionsProxiesVesk(Tab{u"a.b", u" c.d "});
  EXPECT_TRUE(config.TabExceptionsProxiesConnues().Contient(u"sys.local"));
  EXPECT_TRUE(config.TabExceptionsProxiesConnues().Contient(u"c.d"));
  // An exception that comes from the system settings stays known, and asking for its removal has
  // no effect.
  EXPECT_FALSE(config.PeutSupprimerExceptionProxiesConnue(u"SYS.LOCAL"));
  config.SupprimerExceptionProxiesConnue(u"sys.local");
  EXPECT_TRUE(config.TabExceptionsProxiesConnues().Contient(u"sys.local"));
  // Here the removal also takes a.b out of the program's own exceptions, leaving c.d, which was
  // trimmed from " c.d ".
  config.SupprimerExceptionProxiesConnue(u"A.B");
  EXPECT_FALSE(config.TabExceptionsProxiesConnues().Contient(u"a.b"));
  EXPECT_EQ(config.TabExceptionsProxiesVesk().Elements(), Tab{u"c.d"});

  config.SetUrlConfigProxies(u"http://pac/wpad.dat");
  config.AjouterUrlConfigProxiesConnue(u"/");
  EXPECT_EQ(config.TabUrlConfigProxiesConnues().Elements(), (Tab{u"/", u"http://pac/wpad.dat"}));
  // Removing the known address that is in use empties the setting as well.
  config.SupprimerUrlConfigProxiesConnue(u"HTTP://PAC/WPAD.DAT");
  EXPECT_EQ(config.UrlConfigProxies(), u"");

  config.AjouterUrlTest(u" https://b/ ");
  // Adding trims the address but the lookup does not trim its argument, so the form with a leading
  // space is not found.
  EXPECT_TRUE(config.UrlTestPresente(u"https://b/"));
  EXPECT_FALSE(config.UrlTestPresente(u" https://b/"));
  // The argument goes in front of the stored addresses, outside their sorted order, and an empty
  // argument adds no entry.
  EXPECT_EQ(config.GetTabUrlTest(u"https://fixe/"), (Tab{u"https://fixe/", u"https://b/"}));
  EXPECT_EQ(config.GetTabUrlTest(u""), Tab{u"https://b/"});
}

TEST(ConfigClientsHttp, ProxyPourHote) {
  // The exceptions are written in mixed case to show that hosts match them without regard to case.
  TEnsembleChainesTrie exceptions;
  exceptions.Ajouter(u"<LOCAL>");
  exceptions.Ajouter(u"*.interne");
  exceptions.Ajouter(u"Direct.Example");
  struct Cas {
    StringView Hote;
    bool Https;
    StringView Attendu;
  };
  // serveur has no dot, so <LOCAL> covers it and the empty result means a direct connection. a.b
  // matches nothing and gets h:1 or s:2 according to the protocol. An exception is compared with
  // the whole host name: x.interne is not covered by *.interne, nor sub.direct.example by
  // Direct.Example.
  for (const Cas& cas :
       {Cas{u"serveur", false, u""}, Cas{u"a.b", false, u"h:1"}, Cas{u"a.b", true, u"s:2"},
        Cas{u"x.interne", false, u"h:1"}, Cas{u"direct.example", true, u""},
        Cas{u"sub.direct.example", true, u"s:2"}})
    EXPECT_EQ(ProxyPourHote(cas.Hote, cas.Https, u"h:1", u"s:2", exceptions), cas.Attendu);
  // Without an HTTPS proxy the connection is direct; the HTTP proxy does not step in.
  EXPECT_EQ(ProxyPourHote(u"a.b", true, u"h:1", u"", exceptions), u"");
}

TEST(ConfigClientsHttp, ResoudreProxy) {
  TypeConfigClientsHttp config;
  // The system text gives one server per protocol. The system settings are the default choice, so
  // v:3, set just below, stays unused until the kind changes.
  config.AppliquerConfigSysteme({GenresConfigProxyHttp::Nomme, u"http=h:1 https=s:2", u"<local>"});
  config.SetProxyHttpVesk(u"v:3");
  String proxy, url;
  // True means the answer is final and proxy holds it, empty for a direct connection. False means
  // a configuration script has to be consulted first.
  EXPECT_TRUE(config.ResoudreProxy(u"a.b", true, proxy, url));
  EXPECT_EQ(proxy, u"s:2");
  EXPECT_TRUE(config.ResoudreProxy(u"intranet", true, proxy, url));
  EXPECT_EQ(proxy, u"");

  config.SetGenreConfigProxy(gcpConfigVesk);
  EXPECT_TRUE(config.ResoudreProxy(u"a.b", false, proxy, url));
  EXPECT_EQ(proxy, u"v:3");
  // The system proxy can still be asked for while the program's own settings are selected.
  EXPECT_EQ(config.GetProxySysteme(u"a.b", false), u"h:1");

  config.SetGenreConfigProxy(gcpUrlConfig);
  // Script mode without an address has nothing to consult, so it resolves at once to a direct
  // connection.
  EXPECT_TRUE(config.ResoudreProxy(u"a.b", false, proxy, url));
  EXPECT_EQ(proxy + url, u"");
  config.SetUrlConfigProxies(u"http://pac/");
  EXPECT_FALSE(config.ResoudreProxy(u"a.b", false, proxy, url));
  EXPECT_EQ(url, u"http://pac/");

  config.SetGenreConfigProxy(gcpWpad);
  EXPECT_FALSE(config.ResoudreProxy(u"a.b", false, proxy, url));
  EXPECT_EQ(proxy + url, u"");
}

TEST(ConfigClientsHttp, InfoProxyDesSessions) {
  TypeConfigClientsHttp config;
  config.SetGenreConfigProxy(gcpConfigVesk);
  EXPECT_EQ(config.GetInfoProxyCourante(),
            (TypeInfoProxyHttp{GenresConfigProxyHttp::Aucun, {}, {}}));
  // The same server for both protocols is written once, as p:1, and the exceptions b and a come
  // out sorted and joined as a;b.
  config.SetProxyHttpVesk(u"p:1");
  config.SetProxyHttpsVesk(u"p:1");
  config.SetTabExceptionsProxiesVesk(Tab{u"b", u"a"});
  EXPECT_EQ(config.GetInfoProxyCourante(),
            (TypeInfoProxyHttp{GenresConfigProxyHttp::Nomme, u"p:1", u"a;b"}));
  // Different servers need the prefixed form, and a protocol without a server is left out of it.
  config.SetProxyHttpsVesk(u"s:2");
  EXPECT_EQ(config.GetInfoProxyCourante().ServeurProxy, u"http=p:1;https=s:2");
  config.SetProxyHttpVesk(u"");
  EXPECT_EQ(config.GetInfoProxyCourante().ServeurProxy, u"https=s:2");
  EXPECT_EQ(config.GetInfoProxy(gcpWpad).GenreConfig, GenresConfigProxyHttp::Aucun);

  config.SetUserAgent(u"UA");
  config.SetSansSupportTls1_3(true);
  // The argument allows the old TLS versions for this session alone; the configuration's own flag
  // stays false.
  const TypeInfoCreationSessionClientsHttp creation = config.GetInfoCreationSession(true);
  EXPECT_EQ(creation.UserAgent, u"UA");
  EXPECT_TRUE(creation.SansSupportTls1_3);
  EXPECT_TRUE(creation.AnciennesVersionsTLS);
  EXPECT_FALSE(config.AnciennesVersionsTLS());
}

TEST(ConfigClientsHttp, AppliquerConfigSysteme) {
  TypeConfigClientsHttp config;
  // Semicolons, spaces and tabs all separate exceptions, so this text yields three entries, sorted
  // on reading.
  config.AppliquerConfigSysteme(
      {GenresConfigProxyHttp::Nomme, u"http=h:1;https=s:2", u"a.b; c.d\t<local>"});
  EXPECT_EQ(config.ProxyHttpSysteme(), u"h:1");
  EXPECT_EQ(config.ProxyHttpsSysteme(), u"s:2");
  EXPECT_EQ(config.TabProxiesConnus().Elements(), (Tab{u"h:1", u"s:2"}));
  EXPECT_EQ(config.TabExceptionsProxiesSysteme().Elements(), (Tab{u"<local>", u"a.b", u"c.d"}));
  EXPECT_TRUE(config.TabExceptionsProxiesConnues().Contient(u"c.d"));

  // With the kind Aucun the server and exception texts are ignored, and the values from the
  // previous call are cleared.
  config.AppliquerConfigSysteme({GenresConfigProxyHttp::Aucun, u"x:1", u"y"});
  EXPECT_EQ(config.ProxyHttpSysteme(), u"");
  EXPECT_EQ(config.ProxyHttpsSysteme(), u"");
  EXPECT_EQ(config.TabExceptionsProxiesSysteme().Taille(), 0u);
}

TEST(ConfigClientsHttp, AppliquerProposition) {
  TypeConfigClientsHttp config;
  // The kind decides which part of a proposal is applied: this one takes the proxies and
  // exceptions and ignores the address. The next takes the address alone, so x:9 is dropped and
  // h:1 stays.
  config.AppliquerProposition({gcpConfigVesk, u"h:1", u"s:2", {u"e"}, u"http://ignoree/"});
  EXPECT_EQ(config.GenreConfigProxy(), gcpConfigVesk);
  EXPECT_EQ(config.ProxyHttpsVesk(), u"s:2");
  EXPECT_EQ(config.TabExceptionsProxiesVesk().Elements(), Tab{u"e"});
  EXPECT_EQ(config.UrlConfigProxies(), u"");
  config.AppliquerProposition({gcpUrlConfig, u"x:9", {}, {}, u"http://pac/"});
  EXPECT_EQ(config.UrlConfigProxies(), u"http://pac/");
  EXPECT_EQ(config.ProxyHttpVesk(), u"h:1");
}

TEST(ConfigClientsHttp, TryGetInfoAuthProxy) {
  using namespace SchemasAuthHttp;
  TypeConfigClientsHttp config;
  config.SetInfoAuthProxy(u"p:1", InfoAuth(Basic, u"login", u"secret"));
  // Starts at a value that is not expected back, so the check proves the call assigned it.
  uint32_t retenu = 99;
  TypeInfoAuthHttp info;

  // At a request's creation: the stored credentials and their scheme.
  EXPECT_TRUE(config.TryGetInfoAuthProxy(u"p:1", 0, 0, retenu, info));
  EXPECT_EQ(retenu, Basic);
  EXPECT_EQ(info.Identifiant.GetLoginEnClair(), u"login");
  EXPECT_FALSE(config.TryGetInfoAuthProxy(u"autre:1", 0, 0, retenu, info));

  // The proxy refused them: passing them back ends the retries.
  TypeInfoAuthHttp premier;
  // The last argument works both ways. Empty on the first call, it comes back with the stored
  // credentials; handing those back on the second call says they were already tried.
  EXPECT_TRUE(config.TryGetInfoAuthProxy(u"p:1", Basic, Basic, retenu, premier));
  EXPECT_FALSE(config.TryGetInfoAuthProxy(u"p:1", Basic, Basic, retenu, premier));

  // Digest named first: the stored scheme follows.
  const int32_t revision = config.Revision();
  // Digest differs from the stored Basic, so the stored scheme is rewritten, which is why the
  // revision moves.
  EXPECT_TRUE(config.TryGetInfoAuthProxy(u"p:1", Digest | Basic, Digest, retenu, info));
  EXPECT_EQ(retenu, Digest);
  EXPECT_EQ(info.Schema, Digest);
  EXPECT_NE(config.Revision(), revision);

  // Only schemes stored credentials cannot serve.
  for (uint32_t schemas : {Ntlm, Negotiate, Ntlm | Negotiate}) {
    // A new empty value on each pass rules out a refusal caused by credentials already tried.
    TypeInfoAuthHttp vide;
    EXPECT_FALSE(config.TryGetInfoAuthProxy(u"p:1", schemas, schemas & Ntlm ? Ntlm : Negotiate,
                                            retenu, vide));
    EXPECT_EQ(retenu, 0u);
  }
}

TEST(ConfigClientsHttp, CopierSansInfoAuth) {
  TypeConfigClientsHttp config;
  config.SetProxyHttpVesk(u"p:1");
  config.SetInfoAuthProxy(u"p:1", InfoAuth(SchemasAuthHttp::Basic, u"l", u"m"));
  TypeConfigClientsHttp copie;
  // The copy starts with credentials of its own, to show that copying empties the destination's as
  // well as skipping the source's.
  copie.SetInfoAuthProxy(u"q:2", InfoAuth(SchemasAuthHttp::Basic, u"l", u"m"));
  config.CopierSansInfoAuth(copie);
  EXPECT_EQ(copie.Revision(), config.Revision());
  EXPECT_EQ(copie.ProxyHttpVesk(), u"p:1");
  EXPECT_TRUE(copie.GetTabProxiesAvecInfoAuth().empty());
  uint32_t retenu = 0;
  TypeInfoAuthHttp info;
  EXPECT_FALSE(copie.TryGetInfoAuthProxy(u"p:1", 0, 0, retenu, info));
}

}  // namespace
