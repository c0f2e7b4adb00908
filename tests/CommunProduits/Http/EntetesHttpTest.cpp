#include "CommunProduits/Http/EntetesHttp.h"

#include <gtest/gtest.h>

namespace {

TEST(EntetesHttp, DerniereReponseSeulementEtValeursEntieres) {
  TEntetesHttp entetes;
  for (const char* ligne : {"HTTP/1.1 302 Found\r\n", "Location: /ailleurs\r\n", "\r\n"})
    entetes.AjouterLigne(ligne);
  const std::string longue(700, 'c');
  EXPECT_FALSE(entetes.AjouterLigne("HTTP/1.1 200 Tout va bien\r\n"));
  EXPECT_FALSE(entetes.AjouterLigne("content-type: text/plain\r\n"));
  EXPECT_FALSE(entetes.AjouterLigne("Set-Cookie: a=1\r\n"));
  EXPECT_FALSE(entetes.AjouterLigne("Set-Cookie: " + longue + "\r\n"));
  EXPECT_FALSE(entetes.AjouterLigne("X-Plie: debut\r\n"));
  EXPECT_FALSE(entetes.AjouterLigne("\t suite\r\n"));
  EXPECT_TRUE(entetes.AjouterLigne("\r\n"));
  EXPECT_EQ(entetes.ParNumero(RequetesEntetesHttp::Version), u"HTTP/1.1");
  EXPECT_EQ(entetes.ParNumero(RequetesEntetesHttp::Statut), u"200");
  EXPECT_EQ(entetes.ParNumero(RequetesEntetesHttp::TexteStatut), u"Tout va bien");
  EXPECT_EQ(entetes.ParNumero(RequetesEntetesHttp::TypeMime), u"text/plain");
  EXPECT_EQ(entetes.ParNumero(RequetesEntetesHttp::SetCookie), u"a=1");
  EXPECT_EQ(entetes.ParNumero(RequetesEntetesHttp::Emplacement), u"");
  EXPECT_EQ(entetes.ParNumero(999), u"");
  EXPECT_EQ(entetes.ParNom(u"X-PLIE"), u"debut suite");
  EXPECT_EQ(entetes.ParNumero(RequetesEntetesHttp::Brut),
            u"HTTP/1.1 200 Tout va bien\r\ncontent-type: text/plain\r\nSet-Cookie: a=1\r\n"
            u"Set-Cookie: " + DepuisLatin1(longue) + u"\r\nX-Plie: debut\r\n\t suite\r\n\r\n");
}

}  // namespace
