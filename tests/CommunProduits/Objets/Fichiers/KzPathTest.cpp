#include "CommunProduits/Objets/Fichiers/KzPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(KzPath, CombinerCheminJoinsRelativePathsAndKeepsAbsoluteOnes) {
  EXPECT_EQ(CombinerChemin(u"/A", u"x.txt", false), u"/A/x.txt");
  EXPECT_EQ(CombinerChemin(u"/A/", u"x.txt", false), u"/A/x.txt");
  EXPECT_EQ(CombinerChemin(u"/A", u"/B/y.txt", false), u"/B/y.txt");
  EXPECT_EQ(CombinerChemin(u"", u"x.txt", false), u"x.txt");
  EXPECT_EQ(CombinerChemin(u"/A/B", u"../C/./x.txt", true), u"/A/C/x.txt");
  EXPECT_EQ(CombinerChemin(u"", u"x.txt", true),
            DepuisUtf8((std::filesystem::current_path() / "x.txt").string()));
}

TEST(KzPath, DossierCommunComparesCaseSensitively) {
  EXPECT_EQ(DossierCommun(u"/A/B/f.txt", u"/A/C"), u"/A/");
  EXPECT_EQ(DossierCommun(u"/A/B/f.txt", u"/a/C"), u"/");
  EXPECT_EQ(DossierCommun(u"/A/B", u"/A/B"), u"/A/B/");
  EXPECT_EQ(DossierCommun(u"a", u"b"), u"");
}

TEST(KzPath, VariablesAreExpandedAndUnknownOnesStayAsWritten) {
  setenv("KZ_ESSAI_VAR", "valeur", 1);
  unsetenv("KZ_ESSAI_ABSENTE");
  EXPECT_EQ(DevelopperVariablesEnvironnement(u"a%KZ_ESSAI_VAR%b"), u"avaleurb");
  EXPECT_EQ(DevelopperVariablesEnvironnement(u"%KZ_ESSAI_ABSENTE%"), u"%KZ_ESSAI_ABSENTE%");
  EXPECT_EQ(DevelopperVariablesEnvironnement(u"%KZ_ESSAI_ABSENTE%KZ_ESSAI_VAR%"),
            u"%KZ_ESSAI_ABSENTEvaleur");
  EXPECT_EQ(DevelopperVariablesEnvironnement(u"100% sûr"), u"100% sûr");
  EXPECT_EQ(DevelopperVariablesEnvironnement(u"%%"), u"%%");
}

TEST(KzPath, TheDevelopmentLayoutIsRecognisedElseTheExecutablesFolderStays) {
  TypeNomEtPlateformeDossierBin dossier;
  dossier.InitDepuisChemin(u"/p/bin/Release/linux64/VevezoQov");
  EXPECT_EQ(dossier.Nom, u"/p/bin/");
  EXPECT_EQ(dossier.Plateforme, u"linux64");
  EXPECT_EQ(dossier.Configuration, u"Release");
  EXPECT_EQ(DossierSousBin(dossier, u"icu"), u"/p/bin/icu/linux64/");
  EXPECT_EQ(DossierSousBin(dossier, u""), u"/p/bin/linux64/");
  dossier.InitDepuisChemin(u"/p/bin/linux64/VevezoQov");
  EXPECT_EQ(dossier.Nom, u"/p/bin/linux64/");
  EXPECT_EQ(dossier.Plateforme, u"");
  EXPECT_EQ(dossier.Configuration, u"");
  EXPECT_EQ(DossierSousBin(dossier, u"icu"), u"/p/bin/linux64/icu/");
  dossier.InitDepuisChemin(u"/usr/lib/vevezoqov/VevezoQov");
  EXPECT_EQ(dossier.Nom, u"/usr/lib/vevezoqov/");
}

TEST(KzPath, OnlyWebAndMailAddressesAreOpened) {
  const struct {
    const char16_t* Url;
    std::optional<String> Adresse;
  } cas[] = {
      {u"https://exemple.fr/a?b=c", u"https://exemple.fr/a?b=c"},
      {u"HTTP://exemple.fr", u"HTTP://exemple.fr"},
      {u"mailto:a@b.fr", u"mailto:a@b.fr"},
      {u"exemple.fr/page", u"http://exemple.fr/page"},
      {u"localhost:8080/x", u"http://localhost:8080/x"},
      {u"  https://x.fr  ", u"https://x.fr"},
      {u"file:///etc/passwd", std::nullopt},
      {u"ms-settings:x", std::nullopt},
      {u"javascript:alert(1)", std::nullopt},
      {u"/usr/bin/xterm", u"http:///usr/bin/xterm"},
      {u"   ", std::nullopt},
  };
  for (const auto& c : cas) EXPECT_EQ(AdresseAOuvrir(c.Url), c.Adresse) << EnUtf8(c.Url);
}

}  // namespace
