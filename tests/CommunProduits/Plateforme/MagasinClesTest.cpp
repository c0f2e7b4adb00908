#include "CommunProduits/Plateforme/MagasinCles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

class MagasinCles : public ::testing::Test {
 protected:
  void SetUp() override {
    for (TypeRucheCles ruche : {TypeRucheCles::HKLM, TypeRucheCles::HKCU})
      fs::remove(EnUtf8(TMagasinCles::CheminRuche(ruche)));
  }
};

TEST_F(MagasinCles, HivesLieUnderTheRootOverride) {
  EXPECT_EQ(EnUtf8(TMagasinCles::CheminRuche(TypeRucheCles::HKLM)),
            RacineTests().string() + "/etc/Morvane/HKLM.json");
  EXPECT_EQ(EnUtf8(TMagasinCles::CheminRuche(TypeRucheCles::HKCU)),
            RacineTests().string() + "/home/.config/Morvane/HKCU.json");
}

TEST_F(MagasinCles, ValuesKeepTheirTypeAndKeysAreFoundIgnoringCase) {
  TValeurCles mots;
  mots.Type = TypeValeurCles::REG_MULTI_SZ;
  mots.Textes = {u"un", u"été"};
  TValeurCles binaire;
  binaire.Type = TypeValeurCles::REG_BINARY;
  binaire.Octets = {0, 0xAB, 0xFF};
  TValeurCles mot;
  mot.Type = TypeValeurCles::REG_DWORD;
  mot.Nombre = 0x00410042;
  TValeurCles quad;
  quad.Type = TypeValeurCles::REG_QWORD;
  quad.Nombre = 0x123456789ABCDEF0;
  const std::vector<TValeurNommeeCles> valeurs{{u"Chaîne", TValeurCles::Chaine(u"Été")},
                                               {u"Mots", mots},
                                               {u"Binaire", binaire},
                                               {u"Mot", mot},
                                               {u"Quad", quad}};
  ASSERT_EQ(TMagasinCles::EcrireValeurs(TypeRucheCles::HKCU, u"SOFTWARE\\Morvane\\Essai", valeurs),
            0u);
  for (const auto& [nom, attendue] : valeurs) {
    TValeurCles lue;
    ASSERT_EQ(TMagasinCles::LireValeur(TypeRucheCles::HKCU, u"software\\MORVANE\\essai", nom, lue),
              0u);
    EXPECT_EQ(lue.Type, attendue.Type);
    EXPECT_EQ(lue.ImageOctets(), attendue.ImageOctets());
  }
  TValeurCles lue;
  EXPECT_EQ(
      TMagasinCles::LireValeur(TypeRucheCles::HKCU, u"SOFTWARE\\Morvane\\Essai", u"CHAÎNE", lue),
      0u);
  EXPECT_EQ(mot.ImageOctets(), (std::vector<uint8_t>{0x42, 0, 0x41, 0}));
  EXPECT_EQ(TMagasinCles::LireValeur(TypeRucheCles::HKCU, u"SOFTWARE\\Autre", u"x", lue),
            CodesErreur::FichierIntrouvable);
  EXPECT_EQ(TMagasinCles::OuvrirCle(TypeRucheCles::HKCU, u"SOFTWARE\\Autre"),
            CodesErreur::FichierIntrouvable);
  EXPECT_EQ(TMagasinCles::OuvrirCle(TypeRucheCles::HKCU, u"SOFTWARE"), 0u);
}

TEST_F(MagasinCles, TheUserHiveIsPrivateToItsOwner) {
  ASSERT_EQ(TMagasinCles::CreerCle(TypeRucheCles::HKCU, u"A\\B"), 0u);
  struct stat etat;
  ASSERT_EQ(stat(EnUtf8(TMagasinCles::CheminRuche(TypeRucheCles::HKCU)).c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
}

TEST_F(MagasinCles, DeletingValuesThenTheEmptyKeyKeepsItsParentAndSiblings) {
  constexpr TypeRucheCles hkcu = TypeRucheCles::HKCU;
  const TValeurNommeeCles valeurs[] = {{u"a", TValeurCles::Chaine(u"1")},
                                       {u"b", TValeurCles::Chaine(u"2")}};
  ASSERT_EQ(TMagasinCles::EcrireValeurs(hkcu, u"Software\\Morvane\\Locales", valeurs), 0u);
  ASSERT_EQ(TMagasinCles::CreerCle(hkcu, u"Software\\Morvane\\Autre"), 0u);
  const String noms[] = {u"A", u"absente"};
  EXPECT_EQ(TMagasinCles::SupprimerValeurs(hkcu, u"software\\morvane\\locales", noms, true), 0u);
  std::vector<TValeurNommeeCles> restantes;
  ASSERT_EQ(TMagasinCles::ListerValeurs(hkcu, u"Software\\Morvane\\Locales", restantes), 0u);
  ASSERT_EQ(restantes.size(), 1u);
  EXPECT_EQ(restantes[0].first, u"b") << "a key with a value left stays";
  const String derniere[] = {u"b"};
  EXPECT_EQ(TMagasinCles::SupprimerValeurs(hkcu, u"Software\\Morvane\\Locales", derniere, true),
            0u);
  EXPECT_EQ(TMagasinCles::OuvrirCle(hkcu, u"Software\\Morvane\\Locales"),
            CodesErreur::FichierIntrouvable);
  EXPECT_EQ(TMagasinCles::OuvrirCle(hkcu, u"Software\\Morvane\\Autre"), 0u);
  EXPECT_EQ(TMagasinCles::SupprimerValeurs(hkcu, u"Software\\Morvane\\Locales", derniere, true),
            CodesErreur::FichierIntrouvable);
}

TEST_F(MagasinCles, ADamagedHiveReadsEmptyAndIsNeverOverwritten) {
  const std::string chemin = EnUtf8(TMagasinCles::CheminRuche(TypeRucheCles::HKLM));
  fs::create_directories(fs::path(chemin).parent_path());
  std::ofstream(chemin) << "{\"format\": 1, \"cle\": {\"cles\": {\"A\": ";
  EXPECT_EQ(TMagasinCles::OuvrirCle(TypeRucheCles::HKLM, u"A"), CodesErreur::FichierIntrouvable);
  EXPECT_EQ(TMagasinCles::EcrireValeur(TypeRucheCles::HKLM, u"A", u"v", TValeurCles::Chaine(u"x")),
            kErreurRucheEndommagee);
  const String nom[] = {u"v"};
  EXPECT_EQ(TMagasinCles::SupprimerValeurs(TypeRucheCles::HKLM, u"A", nom, true),
            kErreurRucheEndommagee);
  std::ifstream relu(chemin);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(relu), {}),
            "{\"format\": 1, \"cle\": {\"cles\": {\"A\": ");
}

TEST_F(MagasinCles, TwoProcessesWritingAtOnceLoseNoValue) {
  constexpr int kValeurs = 40;
  pid_t enfants[2];
  for (int p = 0; p < 2; ++p) {
    enfants[p] = fork();
    ASSERT_GE(enfants[p], 0);
    if (enfants[p] == 0) {
      for (int i = 0; i < kValeurs; ++i) {
        const String nom = DepuisUtf8("p" + std::to_string(p) + "_" + std::to_string(i));
        if (TMagasinCles::EcrireValeur(TypeRucheCles::HKCU, u"SOFTWARE\\Concurrence", nom,
                                       TValeurCles::Chaine(nom)) != 0)
          _exit(1);
      }
      _exit(0);
    }
  }
  for (pid_t enfant : enfants) {
    int etat = 0;
    ASSERT_EQ(waitpid(enfant, &etat, 0), enfant);
    EXPECT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
  }
  std::vector<TValeurNommeeCles> valeurs;
  ASSERT_EQ(TMagasinCles::ListerValeurs(TypeRucheCles::HKCU, u"SOFTWARE\\Concurrence", valeurs),
            0u);
  EXPECT_EQ(valeurs.size(), 2u * kValeurs);
}

}  // namespace
