// The demo's page of the skinned widgets grabbed offscreen (the capture CI keeps).

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Widgets/EditionRiche.h"
#include "CommunProduits/Bureautique/Orthographe/FabriqueHunspell.h"
#include "CommunProduits/Bureautique/Orthographe/SpellVesk.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tools/affichage/page-widgets.h"

namespace {

// The page on a shown 640x600 form, its lines kept; the system's Hunspell folder (under the
// tests' root) holds the installed French pair when the test links it there.
class PageWidgets : public TBoucleFichesEssai {
 protected:
  ~PageWidgets() override {
    for (const char* extension : {".aff", ".dic"}) std::filesystem::remove(Paire(extension));
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  }

  static std::filesystem::path Paire(const char* AExtension) {
    return std::filesystem::path(EnUtf8(TFabriqueHunspell::DossierParDefaut())) /
           (std::string("fr_FR") + AExtension);
  }
  static void LierDictionnaireFrancais() {
    std::filesystem::create_directories(EnUtf8(TFabriqueHunspell::DossierParDefaut()));
    for (const char* extension : {".aff", ".dic"})
      std::filesystem::create_symlink(std::string("/usr/share/hunspell/fr_FR") + extension,
                                      Paire(extension));
  }

  // Shows the page; its calendar and date edit on today's date.
  TKzSpellRichEdit& Montrer() {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(20, 100, 640, 600);
    FFiche->Show();
    CreerPageWidgets(*FFiche, [this](const std::string& ALigne) { FLignes.push_back(ALigne); });
    for (int i = 0; i < 5; ++i) Application()->ProcessMessages();
    for (int32_t i = 0; i < FFiche->GetControlCount(); ++i)
      if (auto* edition = dynamic_cast<TKzSpellRichEdit*>(FFiche->GetControls(i))) return *edition;
    throw std::logic_error("no rich edit on the page");
  }
  // Frees the page: the spelling service it set goes with it.
  void Fermer() {
    Detruire(FFiche);
    IPtr<IVeskSpellChecker> service;
    EXPECT_FALSE(TSpellVesk::TryGet(service));
  }

  TForm* FFiche = nullptr;
  std::vector<std::string> FLignes;

 private:
  // The spelling check's delay runs on a clock the test holds: it is still pending however slow
  // the page is to build. The calendar keeps today's date.
  THorlogeManuelle FHorloge{5000000, THorlogeSysteme().UTCMs()};
  TSubstitutionHorloge FSubstitution{FHorloge};
};

// The rich edit's sentence: two misspelt words and a repeated one.
TEST_F(PageWidgets, GrabbedWithItsControls) {
  LierDictionnaireFrancais();
  TKzSpellRichEdit& edition = Montrer();
  EXPECT_TRUE(TSingletonDictionnaireExtensions::Connait(IGestionCacheImages::IID));
  EXPECT_TRUE(edition.VerificationProgrammee());
  EXPECT_TRUE(edition.VerifierOrthographe());
  EXPECT_EQ(edition.Erreurs().size(), 3u);
  EXPECT_TRUE(EnregistrerCapturePng(
      *FFiche, String((DossierCaptures() / "page-widgets-96.png").u16string())));
  Fermer();
  EXPECT_TRUE(FLignes.empty());
}

TEST_F(PageWidgets, WithoutTheFrenchDictionaryTheEditIsUnchecked) {
  const TKzSpellRichEdit& edition = Montrer();
  EXPECT_TRUE(edition.Erreurs().empty());
  EXPECT_FALSE(edition.VerificationProgrammee());
  Fermer();
  ASSERT_EQ(FLignes.size(), 1u);
  EXPECT_TRUE(FLignes[0].starts_with("orthographe : pas de dictionnaire fr_FR dans "));
}

}  // namespace
