#include "CommunProduits/Http/ProxiesHttp.h"

#include <gtest/gtest.h>

#include "CommunProduits/Http/DemandeAuthProxy.h"
#include "CommunProduits/Http/ExceptionWinhttp.h"
#include "CommunProduits/Http/InfoProxyHttp.h"
#include "CommunProduits/Http/ResultatTestConfigClientsHttp.h"
#include "tests/Support/RacineTests.h"

namespace {

TEST(ProxiesHttp, TexteEnListe) {
  using L = std::vector<TypeProxyHttp>;
  EXPECT_EQ(TexteEnProxiesHttp(u"http=p1:80;https=p2:443"),
            (L{{u"http", u"p1:80"}, {u"https", u"p2:443"}}));
  EXPECT_EQ(TexteEnProxiesHttp(u"p:3128"), (L{{u"", u"p:3128"}}));
  EXPECT_EQ(TexteEnProxiesHttp(u"  ;; p:3128 ; ;"), (L{{u"", u"p:3128"}}));
  EXPECT_EQ(TexteEnProxiesHttp(u""), L{});
  EXPECT_EQ(TexteEnProxyHttp(u"a=b=c"), (TypeProxyHttp{u"a", u"b=c"}));
  EXPECT_EQ(ProxiesHttpEnTexte(L{{u"http", u"a:1"}, {u"", u"b:2"}, {u"", u"c=d"}}), u"http=a:1;b:2;=c=d");
}

TEST(ProxiesHttp, AdressePourProtocoleEtFusionHttpHttps) {
  using L = std::vector<TypeProxyHttp>;
  const L liste{{u"http", u"a"}, {u"", u"b"}};
  EXPECT_EQ(AdresseProxyPourProtocole(liste, u"https"), u"b");
  EXPECT_EQ(AdresseProxyPourProtocole(liste, u"HTTP"), u"a");
  EXPECT_EQ(AdresseProxyPourProtocole(L{{u"http", u"a"}}, u"https"), u"");
  EXPECT_EQ(ProxiesDepuisHttpEtHttps(u"", u""), L{});
  EXPECT_EQ(ProxiesDepuisHttpEtHttps(u"a", u""), (L{{u"http", u"a"}}));
  EXPECT_EQ(ProxiesDepuisHttpEtHttps(u"", u"b"), (L{{u"https", u"b"}}));
  EXPECT_EQ(ProxiesHttpEnTexte(ProxiesDepuisHttpEtHttps(u"p:1", u"p:1")), u"p:1");
  EXPECT_EQ(ProxiesDepuisHttpEtHttps(u"p:1", u"P:1"), (L{{u"http", u"p:1"}, {u"https", u"P:1"}}));
}

TEST(ProxiesHttp, ExceptionsDuProxy) {
  EXPECT_TRUE(HoteSansProxy(u"a.b; Hote.Exemple", u"hote.exemple"));
  EXPECT_TRUE(HoteSansProxy(u"<local>", u"serveur"));
  EXPECT_FALSE(HoteSansProxy(u"<local>", u"serveur.lan"));
  EXPECT_FALSE(HoteSansProxy(u"*.exemple", u"hote.exemple"));
  EXPECT_FALSE(HoteSansProxy(u"hote", u"hote.exemple"));
  EXPECT_FALSE(HoteSansProxy(u"", u"hote"));
}

TEST(ProxiesHttp, ConfigurationParDefautDansLeMagasinDeCles) {
  // Absent: no proxy.
  EXPECT_EQ(TypeInfoProxyHttp::GetConfigProxyParDefaut(), (TypeInfoProxyHttp{1, u"", u""}));
  const TypeInfoProxyHttp info{3, u"http=p:3128", u"<local>;intranet"};
  // HKLM is root's.
  if (geteuid() == 0) {
    TypeInfoProxyHttp::SetConfigProxyParDefaut(info);
    EXPECT_EQ(TypeInfoProxyHttp::GetConfigProxyParDefaut(), info);
  } else {
    EXPECT_THROW(TypeInfoProxyHttp::SetConfigProxyParDefaut(info), EExceptionWinhttp);
  }
  EXPECT_NE(info, (TypeInfoProxyHttp{3, u"HTTP=p:3128", u"<local>;intranet"}));
}

TEST(ProxiesHttp, FusionDesDemandesIgnoreLaCasse) {
  TypeTabDemandesAuthProxy dest;
  FusionnerDemandesAuthProxy(dest, {{u"A", 1}});
  ASSERT_EQ(dest.size(), 1u);
  FusionnerDemandesAuthProxy(dest, {{u"a", 2}, {u"B", 8}, {u"b", 16}});
  ASSERT_EQ(dest.size(), 3u);
  EXPECT_EQ(dest[0].SchemaRetenu, 1u);
  EXPECT_EQ(dest[1].Proxy, u"B");
  EXPECT_EQ(dest[2].Proxy, u"b");  // only the requests held before the call count
}

TEST(ProxiesHttp, ResultatsDesTests) {
  EXPECT_EQ(LibellesEtatsTestConfigClientsHttp()[etcAuthProxyNecessaire],
            u"Authentification nécessaire");
  const TypeTabResultatsTestsConfigClientsHttp tab = {
      {u"http://a/", etcSucces, u"", u"", u""}, {u"https://b/", etcErreurServeur, u"", u"", u""}};
  TypeResultatTestConfigClientsHttp trouve;
  EXPECT_TRUE(ChercherResultatTest(tab, u"HTTPS://B/", trouve));
  EXPECT_EQ(trouve.Etat, etcErreurServeur);
  EXPECT_FALSE(ChercherResultatTest(tab, u"http://c/", trouve));
  EXPECT_FALSE(AuMoinsUnTestEnEchec(tab));
  EXPECT_TRUE(AuMoinsUnTestHttpsAbouti(tab));
  EXPECT_TRUE(AuMoinsUnTestEnEchec({{u"x", etcAuthProxyNecessaire, u"", u"", u""}}));
  EXPECT_FALSE(AuMoinsUnTestHttpsAbouti({{u"https://x", etcErreurComm, u"", u"", u""}}));
}

}  // namespace
