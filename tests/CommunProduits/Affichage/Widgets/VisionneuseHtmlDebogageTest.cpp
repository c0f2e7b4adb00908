// The HTML viewer's context menu, its debug commands and windows, and the plain-text export.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"
#include "CommunProduits/Affichage/Widgets/ZoneVisionneuse.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/DebogageHtmlEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/BureauEssai.h"
#include "tests/Support/DossierSpecialEssai.h"
#include "tests/Support/RacineTests.h"

namespace {

using E = TKzCustomHTMLViewer;

// Fixture for the menu and debug tests: a shown form holding a 600 by 400 viewer, and FOutils, a
// test double for the tools. The double is not registered at the start, so a test can first check
// what the viewer does without it.
class VisionneuseHtmlDebogage : public TBoucleFichesEssai {
 protected:
  VisionneuseHtmlDebogage() {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(20, 100, 700, 500);
    FFiche->Show();
    FVue = CreerComposant<TKzHTMLViewer>(FFiche);
    FVue->SetParent(FFiche);
    FVue->SetBounds(10, 10, 600, 400);
    Application()->ProcessMessages();
  }
  // The makers and the debug option are global, so they are put back for the next test. The makers
  // must go in this body, because FOutils is a member and is destroyed right after it.
  ~VisionneuseHtmlDebogage() override {
    Detruire(FFiche);
    DefinirInstanciateursServicesComposants(nullptr);
    OptionsLibrairies().debug = false;
  }
  // The em constants serve as positions in the menu, so an index here must stay in step with the
  // order of the entries.
  TMenuItem& Entree(int32_t AIndex) {
    return *FVue->MenuContextuel()->GetItems()->GetItems(AIndex);
  }
  // Registers the address of a member, so the registration must not outlive the fixture; the
  // destructor clears it.
  void Outils() {
    DefinirInstanciateursServicesComposants(IPtr<IInstanciateursServicesComposants>(&FOutils));
  }
  // The menu asked at a point of the document.
  void MenuEn(TPoint APoint) {
    // The viewer expects screen coordinates, while the tests think in surface coordinates, the
    // same ones HitTest takes.
    FVue->PreparerMenuContextuel(FVue->Surface().ClientToScreen(APoint));
  }

  TForm* FFiche = nullptr;
  TKzHTMLViewer* FVue = nullptr;
  TDebogageHtmlEssai FOutils;
};

TEST_F(VisionneuseHtmlDebogage, LesEntreesDeDebugSuiventLOptionEtLaCopieLaSelection) {
  FVue->SetHtml(u"<p>un deux</p>");
  int avant = 0;
  FVue->OnBeforePopup = [&](TObject*) { ++avant; };
  // Collects captions in menu order up to and including emTexteBrut, so the comparison checks the
  // order as well as the visibility.
  const auto visibles = [&] {
    std::vector<String> libelles;
    for (int32_t i = 0; i <= E::emTexteBrut; ++i)
      if (Entree(i).Visible) libelles.push_back(Entree(i).Caption);
    return libelles;
  };
  MenuEn({5, 5});
  EXPECT_EQ(visibles(), (std::vector<String>{u"-", u"Copier la sélection"}));
  EXPECT_FALSE(Entree(E::emCopierSelection).Enabled);
  EXPECT_EQ(avant, 1);

  FVue->SelectionnerTout();
  // Selecting first and then turning SelectText off separates the two rules: visibility follows
  // SelectText, while the enabled state follows the existing selection.
  FVue->SelectText = false;
  OptionsLibrairies().debug = true;
  MenuEn({5, 5});
  EXPECT_EQ(visibles().size(), 11u);
  EXPECT_FALSE(Entree(E::emCopierSelection).Visible);
  EXPECT_TRUE(Entree(E::emCopierSelection).Enabled);
  // Automatic navigation needs an open debugger, and none is open here.
  EXPECT_FALSE(Entree(E::emNavigationAuto).Enabled);
}

TEST_F(VisionneuseHtmlDebogage, LesCommandesDeDebugSontLesEntreesAvecAction) {
  FVue->SetHtml(u"<p>un deux</p>");
  const auto commandes = FVue->GetCommandesDebug();
  std::vector<int32_t> tags;
  for (const TDbgCommand& commande : *commandes) {
    tags.push_back(commande.Tag);
    EXPECT_EQ(commande.Name, Entree(commande.Tag).Caption);
    EXPECT_EQ(commande.Data, nullptr);
  }
  // A command's tag is the position of its menu entry. Positions 7 and 9 give no command, hence
  // the gaps.
  EXPECT_EQ(tags, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 8, 10, 11}));
  // Running one clicks its entry.
  commandes->at(0).Execute(commandes->at(0));
  EXPECT_TRUE(Entree(E::emContoursBlocs).GetChecked());
  // The last command is the plain-text export, which leaves its result on the clipboard.
  commandes->back().Execute(commandes->back());
  EXPECT_EQ(Clipboard()->GetAsText(), FVue->TexteBrut());
}

TEST_F(VisionneuseHtmlDebogage, LeTexteBrut) {
  // 49 dashes and two corners make a frame 51 characters wide, the same width as the 51 dashes
  // expected for a rule in the fourth case.
  const String haut = u"┌" + String(49, u'─') + u"┐\r\n";
  const String bas = u"└" + String(49, u'─') + u"┘\r\n";
  const struct {
    const char16_t* Html;
    String Attendu;
  } cas[] = {
      {u"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>",
       haut + u"│  a│  b│ \r\n│  c│  d│ \r\n" + bas},
      {u"<ul><li>un<ul><li>deux</li><li>trois</li></ul></li></ul>",
       u"●  un\r\n●  deux\r\n●  trois"},
      {u"<span>a</span><span>b</span>", u" a b"},
      {u"<p>x</p><hr><p>y<br>z</p><script>w</script>", u" x" + String(51, u'─') + u"\r\n y\r\n z"},
      {u"<p> </p><p>v</p>", u" v"},
  };
  // The cases pin the spacing exactly: a nested list is not indented, a rule follows the previous
  // text without a line break, a script's content is dropped and a blank paragraph leaves nothing.
  for (const auto& c : cas) {
    FVue->SetHtml(c.Html);
    EXPECT_EQ(FVue->TexteBrut(), c.Attendu) << EnUtf8(c.Html);
  }
}

TEST_F(VisionneuseHtmlDebogage, LesParentsSontNumerotesSurTroisCotes) {
  FVue->SetHtml(
      u"<div style=\"padding: 20px\"><p style=\"padding: 20px\">"
      u"<b>un texte assez long pour séparer les étiquettes</b></p></div>");
  THtmlContent* noeud = nullptr;
  // The 20-pixel paddings push the text away from the origin, so this point falls inside it. The
  // asserts stop the test before the parent chain is followed from a wrong or null node.
  ASSERT_TRUE(FVue->Document().HitTest(150, 64, noeud));
  ASSERT_TRUE(noeud->EstEnLigne(TypeHtmlsInLine{hiText}));
  THtmlContent* b = noeud->GetParent();
  THtmlContent* p = b->GetParent();
  // Preparing the menu is what records the node under the point; AfficherParents then starts from
  // it.
  MenuEn({150, 64});
  FVue->AfficherParents();
  TCanvas& tampon = *FVue->Surface().GetTampon()->GetCanvas();
  // A label's maroon background around the place: more than a frame line crossing it.
  const auto etiquette = [&](TPoint ACentre) {
    // The square is 13 by 13, or 169 pixels. A one-pixel frame line crossing it gives 13 matches
    // and two crossing lines give 25, so more than 40 means a filled label.
    int pixels = 0;
    for (int32_t y = ACentre.Y - 6; y <= ACentre.Y + 6; ++y)
      for (int32_t x = ACentre.X - 6; x <= ACentre.X + 6; ++x)
        pixels += tampon.GetPixel(x, y) == clMaroon;
    return pixels > 40;
  };
  const TRect run = noeud->ZoneRect();
  const TRect gras = b->ZoneRect();
  const TRect para = p->ZoneRect();
  // Labels change side with each level up: left for the text, top for its parent, right for the
  // paragraph. The last check makes sure the paragraph has none on its left.
  EXPECT_TRUE(etiquette({run.Left + 4, (run.Top + run.Bottom) / 2}));
  EXPECT_TRUE(etiquette({(gras.Left + gras.Right) / 2, gras.Top + 4}));
  EXPECT_TRUE(etiquette({para.Right - 4, (para.Top + para.Bottom) / 2}));
  EXPECT_FALSE(etiquette({para.Left + 4, (para.Top + para.Bottom) / 2}));
  FVue->Surface().GetTampon()->SaveToFile(
      String((DossierCaptures() / "visionneuse-parents.png").u16string()));
}

TEST_F(VisionneuseHtmlDebogage, SaveToFileVaAuDossierTemporaireEtAuBureau) {
  const std::filesystem::path dossier = RacineTests() / "visionneuse-temporaire";
  // Files left by an earlier run are removed first, so the folder starts empty.
  std::filesystem::remove_all(dossier);
  std::filesystem::create_directories(dossier);
  TDossierTemporaireEssai dossiers(String(dossier.u16string() + u"/"));
  TSingletonDictionnaireExtensions::AjouterExtension(IDossierSpecial::IID,
                                                     IPtr<IDossierSpecial>(&dossiers));
  TBureauEssai bureau;
  FVue->SetHtml(u"<p>é</p>");
  const String fichier = FVue->EnregistrerPourNavigateur();
  // Removed before the first assert: a failing ASSERT leaves the function at once, and the global
  // dictionary would keep pointing at the local dossiers.
  TSingletonDictionnaireExtensions::SupprimerExtension(IDossierSpecial::IID);
  ASSERT_FALSE(fichier.empty());
  EXPECT_EQ(dossiers.Base, TypeBaseDossierSpecial::bdsTemporaire);
  const std::filesystem::path chemin(EnUtf8(fichier));
  EXPECT_EQ(chemin.parent_path(), dossier);
  EXPECT_TRUE(chemin.filename().string().starts_with("Html "));
  EXPECT_EQ(chemin.extension(), ".html");
  std::ifstream lu(chemin);
  std::stringstream contenu;
  contenu << lu.rdbuf();
  // The file holds the source as UTF-8 bytes, with no byte order mark or wrapper added.
  EXPECT_EQ(contenu.str(), "<p>é</p>");
  EXPECT_EQ(TBureauEssai::ArgumentsRecus(), std::vector<std::string>{EnUtf8(fichier)});
}

TEST_F(VisionneuseHtmlDebogage, SourceEtTexteDuNoeudPassentParLeditionDesOutils) {
  FVue->SetHtml(u"<p>avant</p>");
  // Without the tools' makers, nothing.
  Entree(E::emSource).Click();
  Entree(E::emExtraireTexte).Click();
  EXPECT_EQ(FOutils.Memos, 0);

  Outils();
  // The double hands this text back as if the user had applied an edit, and the viewer must load
  // it as its new document.
  FOutils.TexteApplique = u"<p>après</p>";
  Entree(E::emSource).Click();
  EXPECT_EQ(FOutils.Montre, u"<p>avant</p>");
  EXPECT_EQ(FVue->Document().GetHTMLString(), u"<p>après</p>");

  FOutils.Montre.reset();
  // A point well below the single line of text has no node, so the command shows nothing.
  MenuEn({500, 300});
  Entree(E::emExtraireTexte).Click();
  EXPECT_FALSE(FOutils.Montre) << "no node there";
  THtmlContent* noeud = nullptr;
  ASSERT_TRUE(FVue->Document().HitTest(15, 8, noeud));
  MenuEn({15, 8});
  Entree(E::emExtraireTexte).Click();
  EXPECT_EQ(FOutils.Montre, GetNodeText(noeud));
  EXPECT_FALSE(FOutils.AvecApplication);
}

TEST_F(VisionneuseHtmlDebogage, LeDebuggerSOuvreSeFermeEtGardeSaPlace) {
  FVue->SetHtml(u"<p>un</p>");
  Entree(E::emDebogueur).Click();
  EXPECT_TRUE(Entree(E::emDebogueur).GetChecked()) << "ticked even without the tools";
  EXPECT_EQ(FVue->Debogueur(), nullptr);
  // This second click unticks the entry again, so that the next one, made with the tools
  // registered, opens the debugger instead of closing it.
  Entree(E::emDebogueur).Click();

  Outils();
  Entree(E::emDebogueur).Click();
  ASSERT_NE(FVue->Debogueur(), nullptr);
  EXPECT_EQ(FOutils.Rafraichissements, 1);
  EXPECT_TRUE(FOutils.Fiche->GetVisible());
  EXPECT_TRUE(Entree(E::emNavigationAuto).Enabled);
  EXPECT_TRUE(Entree(E::emNavigationAuto).GetChecked());
  // The pointer's node becomes the debugger's.
  THtmlContent* noeud = nullptr;
  ASSERT_TRUE(FVue->Document().HitTest(15, 8, noeud));
  // Works because opening the debugger ticked automatic navigation: a plain mouse move is enough
  // to select the node.
  FVue->Surface().Perform(WM_MOUSEMOVE, 0, MAKELPARAM(15, 8));
  EXPECT_EQ(FOutils.Selectionne, noeud);
  // Shown again while open: nothing more.
  FVue->AfficherDebogueur(true);
  EXPECT_EQ(FOutils.Debuggers, 1);

  // Closed by its window: its bounds are where the next one opens.
  FOutils.Fiche->SetBounds(30, 40, 500, 300);
  // The bounds are changed just before closing so that they differ from the opening ones. Messages
  // are pumped before the viewer is asked whether it noticed the close.
  FOutils.Fiche->Close();
  Application()->ProcessMessages();
  EXPECT_EQ(FVue->Debogueur(), nullptr);
  EXPECT_FALSE(Entree(E::emDebogueur).GetChecked());
  EXPECT_FALSE(Entree(E::emNavigationAuto).Enabled);
  FVue->AfficherDebogueur(true);
  ASSERT_NE(FVue->Debogueur(), nullptr);
  // The rectangle holds edges, not sizes: 30 + 500 = 530 and 40 + 300 = 340.
  EXPECT_EQ(FOutils.Fiche->GetBoundsRect(), (TRect{30, 40, 530, 340}));
  // A new document closes it.
  FVue->SetHtml(u"<p>deux</p>");
  EXPECT_EQ(FVue->Debogueur(), nullptr);
}

}  // namespace
