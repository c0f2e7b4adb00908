#include "CommunProduits/Plateforme/NomsCanauxLocaux.h"

#include <gtest/gtest.h>

#include "CommunProduits/Plateforme/DossiersExecution.h"

namespace {

String Chemin(StringView ANom) {
  String chemin;
  EXPECT_EQ(CheminSocketLocal(ANom, chemin), 0u) << EnUtf8(ANom);
  return chemin;
}

}  // namespace

TEST(CheminSocketLocal, TableOfNamesAndPaths) {
  const String dossier = DossierExecutionMachine();
  ASSERT_EQ(dossier, RacineSysteme() + u"/run/vevezoqov");
  ASSERT_FALSE(RacineSysteme().empty());
  const struct {
    const char16_t* Nom;
    const char16_t* Chemin;
  } cas[] = {
      {u"\\\\.\\pipe\\Morvane\\QOV\\VEVEZO\\FR\\Svc", u"/Morvane/QOV/VEVEZO/FR/Svc.sock"},
      {u"\\\\.\\PIPE\\Morvane\\A", u"/Morvane/A.sock"},
      {u"\\\\.\\pipe\\Morvane\\..\\..\\etc", u"/Morvane/%2E%2E/%2E%2E/etc.sock"},
      {u"\\\\.\\pipe\\..", u"/%2E%2E.sock"},
      {u"\\\\.\\pipe\\Morvane\\.\\x", u"/Morvane/%2E/x.sock"},
      {u"\\\\.\\pipe\\Morvane\\a/../../b", u"/Morvane/a%2F..%2F..%2Fb.sock"},
      {u"\\\\.\\pipe\\Morvane\\50%\\x", u"/Morvane/50%25/x.sock"},
      {u"\\\\.\\pipe\\Morvane\\a\nb\x7f", u"/Morvane/a%0Ab%7F.sock"},
      {u"\\\\.\\pipe\\Morvane\\Élève", u"/Morvane/Élève.sock"},
      {u"\\\\.\\pipe\\Morvane\\ServiceMiseAJour\\v1.0", u"/Morvane/ServiceMiseAJour/v1.0.sock"},
  };
  for (const auto& c : cas) EXPECT_EQ(Chemin(c.Nom), dossier + c.Chemin) << EnUtf8(c.Nom);
  EXPECT_EQ(Chemin(String(u"\\\\.\\pipe\\Morvane\\a\0b", 20)), dossier + u"/Morvane/a%00b.sock");
}

TEST(CheminSocketLocal, LongNameIsHashedWithinTheSocketPathLimit) {
  const String nom = u"\\\\.\\pipe\\Morvane\\" + String(200, u'x');
  const String chemin = Chemin(nom);
  // SHA-256 of the UTF-8 name, first 16 bytes.
  EXPECT_EQ(chemin, DossierExecutionMachine() + u"/Morvane/#664cb4d130cfcf4a3440c14d9178461d.sock");
  EXPECT_LE(EnUtf8(chemin).size(), 107u);
  EXPECT_NE(Chemin(nom + u"y"), chemin);
}

TEST(CheminSocketLocal, NameAtTheLimitIsKeptAndOneByteMoreIsHashed) {
  const size_t dossier = EnUtf8(DossierExecutionMachine()).size() + 1;
  const size_t libres = 107 - dossier - 5;  // ".sock"
  EXPECT_EQ(EnUtf8(Chemin(u"\\\\.\\pipe\\" + String(libres, u'a'))).size(), 107u);
  EXPECT_NE(Chemin(u"\\\\.\\pipe\\" + String(libres + 1, u'a')).find(u"/Morvane/#"), String::npos);
  // The limit counts bytes, not characters.
  EXPECT_NE(Chemin(u"\\\\.\\pipe\\" + String(libres / 2 + 1, u'é')).find(u"/Morvane/#"),
            String::npos);
}

TEST(CheminSocketLocal, NameWithoutThePipePrefixIsInvalid) {
  for (const char16_t* nom :
       {u"Morvane\\A", u"\\\\.\\pipe", u"\\\\.\\pipe\\", u"\\\\?\\pipe\\a", u"//./pipe/a", u""}) {
    String chemin = u"x";
    EXPECT_EQ(CheminSocketLocal(nom, chemin), 123u) << EnUtf8(nom);
    EXPECT_TRUE(chemin.empty());
  }
}
