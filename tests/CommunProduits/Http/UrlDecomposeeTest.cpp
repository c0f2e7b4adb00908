#include "CommunProduits/Http/UrlDecomposee.h"

#include <gtest/gtest.h>

#include "CommunProduits/Http/ExceptionWinhttp.h"

namespace {

struct TCasUrl {
  const char16_t* Url;
  bool Https;
  const char16_t* Protocole;
  const char16_t* Hote;
  uint16_t Port;
  const char16_t* Identifiant;
  const char16_t* MotDePasse;
  const char16_t* Chemin;
  const char16_t* Extra;
  const char16_t* Reconstruite;
};

TEST(UrlDecomposee, DecoupeEtReconstruit) {
  const TCasUrl cas[] = {
      {u"ftp://u:p@h:21/a?b", false, u"ftp", u"h", 21, u"u", u"p", u"/a", u"?b",
       u"ftp://u:p@h:21/a?b"},
      {u"https://h", true, u"https", u"h", 443, u"", u"", u"", u"", u"https://h"},
      {u"HTTP://Hote:80/x/y#f", false, u"http", u"Hote", 80, u"", u"", u"/x/y", u"#f",
       u"http://Hote/x/y#f"},
      {u"http://a@b:c@h:8080/p?q#r", false, u"http", u"h", 8080, u"a@b", u"c", u"/p", u"?q#r",
       u"http://a@b:c@h:8080/p?q#r"},
      {u"https://u@h/?", true, u"https", u"h", 443, u"u", u"", u"/", u"?", u"https://u@h/?"},
      {u"http://[::1]:8080/v6", false, u"http", u"::1", 8080, u"", u"", u"/v6", u"",
       u"http://[::1]:8080/v6"},
      {u"http://h/%20x", false, u"http", u"h", 80, u"", u"", u"/%20x", u"", u"http://h/%20x"},
  };
  for (const TCasUrl& c : cas) {
    TypeUrlDecomposee url;
    ASSERT_TRUE(url.TrySetUrlComplete(c.Url)) << EnUtf8(c.Url);
    EXPECT_EQ(url.Https, c.Https);
    EXPECT_EQ(url.Protocole, c.Protocole);
    EXPECT_EQ(url.NomServeur, c.Hote);
    EXPECT_EQ(url.PortTcp, c.Port);
    EXPECT_EQ(url.Identifiant, c.Identifiant);
    EXPECT_EQ(url.MotDePasse, c.MotDePasse);
    EXPECT_EQ(url.ParamUrl, c.Chemin);
    EXPECT_EQ(url.ExtraInfo, c.Extra);
    EXPECT_EQ(url.GetUrlComplete(), c.Reconstruite);
  }
}

TEST(UrlDecomposee, CheminSansBarreSepareDuPort) {
  TypeUrlDecomposee url;
  url.Https = true;
  url.NomServeur = u"h";
  url.PortTcp = 8443;
  url.ParamUrl = u"admin";
  EXPECT_EQ(url.GetUrlComplete(), u"https://h:8443/admin");
  url.ParamUrl = u"/admin";
  EXPECT_EQ(url.GetUrlComplete(), u"https://h:8443/admin");
}

TEST(UrlDecomposee, RefuseCeQuiNeSeDecoupePas) {
  for (const char16_t* texte :
       {u"h/x", u"", u"http:h", u"http://", u"http://:80/", u"http://h:0/", u"http://h:65536/",
        u"http://h:/", u"http://h:8a/", u"ht-tp://h/", u"http://[::1/", u"http://a:b:80/",
        u"http://[::1]x/", u"://h/", u"p://[[]", u"http://a]b/"}) {
    TypeUrlDecomposee url;
    url.NomServeur = u"garde";
    EXPECT_FALSE(url.TrySetUrlComplete(texte)) << EnUtf8(texte);
    EXPECT_EQ(url.NomServeur, u"garde");
  }
  try {
    TypeUrlDecomposee url(u"h/x");
    FAIL();
  } catch (const EExceptionWinhttp& e) {
    EXPECT_EQ(e.Code(), 12006u);
    EXPECT_NE(e.Message().find(u"WinHttpCrackUrl"), String::npos);
  }
  String texte = u"x";
  EXPECT_FALSE(TypeUrlDecomposee().TryGetUrlComplete(texte));
  EXPECT_EQ(texte, u"");
  EXPECT_THROW(TypeUrlDecomposee().GetUrlComplete(), EExceptionWinhttp);
}

TEST(UrlDecomposee, AuthentificationBasique) {
  TypeUrlDecomposee url;
  EXPECT_EQ(url.AuthentificationBasique(), u"");
  url.Identifiant = u"Aladdin";
  url.MotDePasse = u"sésame";
  EXPECT_EQ(url.AuthentificationBasique(), u"Authorization: Basic QWxhZGRpbjpz6XNhbWU=");
  url.Identifiant = u"u";
  url.MotDePasse = u"";
  EXPECT_EQ(url.AuthentificationBasique(), u"Authorization: Basic dTo=");
}

}  // namespace
