#include <cerrno>
#include <filesystem>
#include <fstream>

#include "CommunProduits/Plateforme/Descripteurs.h"
#include "CommunProduits/Plateforme/Lancement.h"
#include "tests/Support/BureauEssai.h"
#include "tests/Support/EssaiProcessus.h"

namespace {

TEST(LancementVerbes, OpenRunsAProgramAnythingElseGoesToTheDesktopOtherVerbsAreRefused) {
  const TBureauEssai bureau;
  const std::filesystem::path document = RacineTests() / "document.txt";
  std::ofstream(document) << "x";
  const String programme = CheminEssaiProcessus();
  const String texteDocument = DepuisUtf8(document.string());
  const String dossier = DepuisUtf8(RacineTests().string()) + u"/";
  const struct {
    String Fichier;
    const char16_t* Verbe;
    const char* Bureau;  // what the opener received; null: the program ran itself
  } cas[] = {
      {programme, u"open", nullptr},
      {programme, u"", nullptr},
      {programme, u"OPEN", nullptr},
      {programme, u"explore", "programme"},
      {texteDocument, u"open", "document"},
      {dossier, u"Explore", "dossier"},
      {u"https://exemple.org/a b?c=d;e", u"", "https://exemple.org/a b?c=d;e"},
      {u"mailto:a@exemple.org", u"open", "mailto:a@exemple.org"},
  };
  for (const auto& c : cas) {
    std::filesystem::remove(TBureauEssai::Sortie());
    const int pidfd = LancerSelonVerbe(c.Fichier, c.Verbe, {u"sortir", u"7"}, u"");
    ASSERT_GE(pidfd, 0) << EnUtf8(c.Fichier);
    const TFinProcessus fin = FinEssai(pidfd);
    FermerDescripteur(pidfd);
    if (!c.Bureau) {
      EXPECT_EQ(fin.CodeSortie, 7u);
      EXPECT_FALSE(std::filesystem::exists(TBureauEssai::Sortie()));
      continue;
    }
    const std::string attendu = std::string(c.Bureau) == "programme"  ? EnUtf8(programme)
                                : std::string(c.Bureau) == "document" ? document.string()
                                : std::string(c.Bureau) == "dossier"  ? EnUtf8(dossier)
                                                                      : c.Bureau;
    EXPECT_EQ(LignesFichier(TBureauEssai::Sortie()), std::vector<std::string>{attendu})
        << EnUtf8(c.Fichier);
    // The opener runs on its own, away from this process's terminal and pipes.
    EXPECT_EQ(LignesFichier(TBureauEssai::Descripteurs()),
              std::vector<std::string>(3, "/dev/null"));
  }

  const struct {
    const char16_t* Fichier;
    const char16_t* Verbe;
    int Errno;
  } refus[] = {
      {u"/usr/bin/true", u"runas", EINVAL},        {u"/usr/bin/true", u"print", EINVAL},
      {u"/usr/bin/true", u"openx", EINVAL},        {u"/chemin/inexistant", u"open", ENOENT},
      {u"/chemin/inexistant", u"explore", ENOENT}, {u"relatif-inexistant", u"", ENOENT},
  };
  for (const auto& r : refus) {
    errno = 0;
    EXPECT_EQ(LancerSelonVerbe(r.Fichier, r.Verbe, {}, u""), -1) << EnUtf8(r.Verbe);
    EXPECT_EQ(errno, r.Errno) << EnUtf8(r.Fichier) << " " << EnUtf8(r.Verbe);
  }
}

}  // namespace
