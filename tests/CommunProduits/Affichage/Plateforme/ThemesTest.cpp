/*
 * Checks themes from their JSON text to the pixels of a window. The parser is tried first on its
 * own, with one good text and a table of bad ones; then themes are loaded from files and
 * resources, registered under their name and made active. Forms that count their messages show
 * that a switch reaches each window, and captures show the colours. The active theme is shared by
 * the whole process, so each test that changes it ends by going back to kThemeClair.
 */
#include "CommunProduits/Affichage/Plateforme/Themes.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

TEST(Themes, FileParserTakesColoursAndMetricsAndRefusesTheWholeFileOnOneBadValue) {
  // Names the parser does not know are let through whatever their value: clInconnue is no colour
  // text and Autre is negative, yet the file is accepted.
  const TTheme theme = LireTheme(R"({"nom": "Bleu", "version": 3,
      "couleurs": {"clBtnFace": "#102030", "clRed": "#FFFFFF", "clInconnue": 5},
      "metriques": {"HauteurElementMenu": 30, "Autre": -1}})");
  EXPECT_EQ(theme.Nom, u"Bleu");
  // The low byte of a system colour constant is its index in the table, hence the mask.
  EXPECT_EQ(theme.Couleurs[clBtnFace & 0xFF], 0x302010u) << "#RRGGBB read as 0x00BBGGRR";
  EXPECT_EQ(theme.Couleurs[clWindow & 0xFF], CouleurSystemeParDefaut(clWindow & 0xFF))
      << "missing colours are the light theme's";
  EXPECT_EQ(theme.Metriques.at(u"HauteurElementMenu"), 30);

  struct Cas {
    const char* Nom;
    std::string Texte;
    const char* Message;  // a part of the refusal
  };
  // The brackets are balanced, so this is well-formed JSON and its depth of 300 is the sole reason
  // to refuse it.
  const std::string profond = std::string(300, '[') + std::string(300, ']');
  for (const Cas& cas : {
           Cas{"bad colour", R"({"nom": "X", "couleurs": {"clBtnFace": "vert"}})", "clBtnFace"},
           Cas{"short colour", R"({"nom": "X", "couleurs": {"clWindow": "#FFF"}})", "clWindow"},
           Cas{"size not positive", R"({"nom": "X", "metriques": {"MargeElementMenu": 0}})",
               "MargeElementMenu"},
           Cas{"size as text", R"({"nom": "X", "metriques": {"LargeurCocheMenu": "16"}})",
               "LargeurCocheMenu"},
           Cas{"no name", R"({"couleurs": {}})", "nom"},
           Cas{"not an object", "[1, 2]", "JSON"},
           Cas{"too deep", R"({"nom": "X", "autre": )" + profond + "}", "JSON"},
           Cas{"too large", R"({"nom": "X", "autre": ")" + std::string(70 * 1024, 'a') + "\"}",
               "65536"},
       }) {
    // Getting past the call means the text was accepted, which is a failure. The message must also
    // name the culprit, so a refusal for another reason does not pass; the largest text has over
    // 71680 characters against the limit of 65536.
    try {
      LireTheme(cas.Texte);
      ADD_FAILURE() << cas.Nom << ": accepted";
    } catch (const EStyleEngineException& e) {
      EXPECT_NE(std::string(e.what()).find(cas.Message), std::string::npos)
          << cas.Nom << ": " << e.what();
    }
  }
}

// Journals the paintings and style changes of each window.
class TFicheTheme final : public TForm {
 public:
  KZ_CLASSE(TFicheTheme, TForm)
  TFicheTheme(TCleComposant ACle, TComponent* AOwner) : TForm(ACle, AOwner, CreateNew) {}
  int Peintures = 0;
  int ChangementsStyle = 0;

 protected:
  // Counts the messages as they arrive, then hands them on, so the form still behaves as usual.
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_PAINT) ++Peintures;
    if (AMessage.Msg == CM_STYLECHANGED) ++ChangementsStyle;
    TForm::WndProc(AMessage);
  }
};

class TControleTheme final : public TWinControl {
 public:
  KZ_CLASSE(TControleTheme, TWinControl)
  using TWinControl::TWinControl;
  int Peintures = 0;

 protected:
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_PAINT) ++Peintures;
    TWinControl::WndProc(AMessage);
  }
};

using ThemesFiches = TBoucleFichesEssai;

TEST_F(ThemesFiches, SwitchingChangesTheSystemColoursAndRepaintsEveryVisibleWindowOnce) {
  TFicheTheme* fiche = nullptr;
  CreerFiche(fiche);
  fiche->SetBounds(40, 40, 200, 120);
  auto* controle = CreerComposant<TControleTheme>(fiche);
  controle->SetParent(fiche);
  controle->SetBounds(10, 10, 50, 30);
  // This form is never shown: it must hear of the style change but not paint.
  auto* cache = CreerComposant<TFicheTheme>(Application());
  fiche->Show();
  Application()->ProcessMessages();
  // Showing the form has already painted both windows, so the counters restart here and hold just
  // what the switch causes.
  fiche->Peintures = controle->Peintures = 0;
  const TColor claire = CouleurEnRGB(clBtnFace);

  TStyleManager::SetStyle(kThemeSombre);
  // The repaints are handled here; without this call the counts of one painting each could not be
  // relied on.
  Application()->ProcessMessages();
  EXPECT_EQ(CouleurEnRGB(clBtnFace), 0x2D2D2D);
  EXPECT_NE(CouleurEnRGB(clBtnFace), claire);
  EXPECT_TRUE(TStyleManager::IsCustomStyleActive());
  EXPECT_EQ(fiche->ChangementsStyle, 1);
  EXPECT_EQ(cache->ChangementsStyle, 1);
  EXPECT_EQ(fiche->Peintures, 1);
  EXPECT_EQ(controle->Peintures, 1);
  EXPECT_EQ(cache->Peintures, 0) << "a hidden form does not paint";
  // 33 at 144 dpi is a height of 22 at 96 dpi.
  EXPECT_EQ(StyleServices().GetElementSize(tmPopupItemNormal, 144), (TSize{0, 33}));
  const std::filesystem::path capture = DossierCaptures() / "theme-sombre.png";
  ASSERT_TRUE(EnregistrerFenetrePng(*fiche, DepuisUtf8(capture.string())));
  const QImage image(QString::fromStdString(capture.string()));
  EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFF, 0x2D2D2Du) << "the form's clBtnFace, dark";

  // An unknown name is refused in two ways, by a false result or by an exception, and in both
  // cases the dark theme must stay active.
  EXPECT_FALSE(TStyleManager::TrySetStyle(u"Inconnu"));
  EXPECT_THROW(TStyleManager::SetStyle(u"Inconnu"), EStyleEngineException);
  EXPECT_EQ(TStyleManager::ActiveStyleName(), kThemeSombre);
  TStyleManager::SetStyle(kThemeClair);
  EXPECT_EQ(CouleurEnRGB(clBtnFace), claire);
  EXPECT_FALSE(TStyleManager::IsCustomStyleActive());
}

TEST(Themes, FilesOnDiskAreRegisteredByNameAndLargeOnesRefused) {
  const std::filesystem::path dossier = DossierCaptures();
  const std::filesystem::path chemin = dossier / "theme-vert.json";
  // The temporary stream is destroyed at the end of the statement, so the file is written and
  // closed before it is loaded.
  std::ofstream(chemin) << R"({"nom": "Vert", "couleurs": {"clBtnFace": "#00FF00"}})";
  EXPECT_EQ(TStyleManager::LoadFromFile(DepuisUtf8(chemin.string())), u"Vert");
  const std::vector<String> noms = TStyleManager::StyleNames();
  // Loading registers the theme without making it active; that takes the SetStyle call below.
  EXPECT_EQ(std::count(noms.begin(), noms.end(), u"Vert"), 1);
  TStyleManager::SetStyle(u"Vert");
  EXPECT_EQ(CouleurEnRGB(clBtnFace), 0x00FF00);
  TStyleManager::SetStyle(kThemeClair);

  const std::filesystem::path grand = dossier / "theme-grand.json";
  std::ofstream(grand) << std::string(70 * 1024, ' ');
  EXPECT_THROW(TStyleManager::LoadFromFile(DepuisUtf8(grand.string())), EStyleEngineException);
  EXPECT_THROW(TStyleManager::LoadFromFile(u"/nulle/part.json"), EStyleEngineException);
}

}  // namespace

namespace {

// Two red panels, one that leaves its background to the theme: only under a custom theme does
// that one take the theme's colour.
TEST_F(ThemesFiches, OnlyAControlWithSeClientTakesTheCustomThemesBackground) {
  auto* fiche = CreerComposant<TForm>(Application());
  fiche->SetBounds(40, 40, 120, 60);
  TWinControl* panneaux[2];
  for (int i = 0; i < 2; ++i) {
    panneaux[i] = CreerComposant<TWinControl>(fiche);
    panneaux[i]->SetParent(fiche);
    // The first panel covers x from 10 to 50 and the second from 60 to 100, so the two pixels read
    // later, at x = 30 and x = 80, are well inside each.
    panneaux[i]->SetBounds(10 + 50 * i, 10, 40, 40);
    panneaux[i]->SetColor(clRed);
  }
  // Leaves out seClient, so this panel keeps its own background; the other one keeps the default
  // elements.
  panneaux[1]->SetStyleElements(seFont | seBorder);
  fiche->Show();
  // Lets the pending repaints finish, captures the form and returns the colours of both panels.
  // The image holds red in the high byte, so clRed reads as 0xFF0000.
  const auto pixels = [&](const char* ANom) {
    Application()->ProcessMessages();
    const std::filesystem::path capture = DossierCaptures() / ANom;
    EXPECT_TRUE(EnregistrerCapturePng(*fiche, DepuisUtf8(capture.string())));
    const QImage image(QString::fromStdString(capture.string()));
    return std::pair{image.pixel(30, 30) & 0xFFFFFF, image.pixel(80, 30) & 0xFFFFFF};
  };
  EXPECT_EQ(pixels("elements-style-clair.png"), std::pair(0xFF0000u, 0xFF0000u))
      << "the light theme is the system's look: own colours";
  TStyleManager::SetStyle(kThemeSombre);
  EXPECT_EQ(pixels("elements-style-sombre.png"), std::pair(0x2D2D2Du, 0xFF0000u));
  TStyleManager::SetStyle(kThemeClair);
}

}  // namespace

namespace {

TEST(Themes, StyleResourcesAreReadLikeFiles) {
  EXPECT_EQ(TStyleManager::LoadFromResource(u"Bleu"), u"Bleu");
  TStyleManager::SetStyle(u"Bleu");
  // Colours are in 0x00BBGGRR order, so this is #DAE5F2 in the notation of theme files.
  EXPECT_EQ(CouleurEnRGB(clBtnFace), 0xF2E5DA);
  EXPECT_EQ(StyleServices().GetElementSize(tmPopupItemNormal, 96), (TSize{0, 24}));
  TStyleManager::SetStyle(kThemeClair);
  // A missing resource and one that cannot be parsed raise the same exception type, so callers
  // need a single handler.
  EXPECT_THROW(TStyleManager::LoadFromResource(u"Absent"), EStyleEngineException);
  // "Clair" is a VCLSTYLE resource whose bytes are no JSON.
  EXPECT_THROW(TStyleManager::LoadFromResource(u"Clair"), EStyleEngineException);
}

}  // namespace
