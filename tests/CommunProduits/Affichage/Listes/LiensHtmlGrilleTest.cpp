// HTML cells of a painted grid under the mouse: which hint a point gets, the link hovered and
// followed (or not) and the nodes the host hears of; and a cumul button's hint.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/IndicationHtml.h"
#include "CommunProduits/Affichage/Controles/CurseursPersonnalises.h"
#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"
#include "tests/Support/BureauEssai.h"

namespace {

// Holds &, < and >, so escaping shows: the address must be escaped in the markup and in the hint,
// but plain when it is followed.
constexpr char16_t kAdresse[] = u"https://exemple.org/a?b=1&c=<2>";

// Turns each call from the grid into a line of text, so a test can compare the calls and their
// order in one go.
class THoteLiens final : public THoteListeEssai {
 public:
  std::vector<String> Evenements;
  bool Naviguer = true;
  // Writes "up" for a release and "move" otherwise, then the column's name, then "inline" when
  // inline nodes lie under the point.
  bool NoeudHtmlSouris(bool ARelache, int32_t, int32_t, TAbstractInfoColonne* AColonne,
                       const std::vector<THtmlBlock*>&,
                       const std::vector<THtmlInLine*>& AEnLignes) override {
    Evenements.push_back(String(ARelache ? u"up " : u"move ") + (AColonne ? AColonne->Nom : u"") +
                         (AEnLignes.empty() ? u"" : u" inline"));
    return true;
  }
  // The attempt is recorded even when it is refused; AExecuter is the answer that lets the grid
  // open the link or stops it.
  void AvantNavigationHtml(int32_t, int32_t, THtmlInLine* ALien, bool& AExecuter) override {
    Evenements.push_back(u"browse " + ALien->GetURL());
    AExecuter = Naviguer;
  }
  // The row number is written as one character, which gives a digit for 0 to 9 only; the tests
  // stay in that range.
  bool HintBoutonCumul(uint32_t ANumero, TypeBoutonCumul, String& AHint) override {
    AHint = u"cumul " + String(1, static_cast<char16_t>(u'0' + ANumero));
    return true;
  }
};

// The fixture owns the document and the cell only gets a raw pointer to it, which lets a test free
// it before or after the grid.
class LiensHtmlGrille : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    FTable = Creer<TTablePeinte>();
    FTable->Ajouter(u"ligne");
    FTable->Afficher();
    FDocument = std::make_unique<THtmlDocument>();
    // Four areas to point at: a span with a title, a link with a title and an address to escape, a
    // link without title, and plain text.
    FDocument->SetHTMLString(String(u"<span title=\"Titre du span\">mot</span> <a href=\"") +
                             EchapperHtml(kAdresse) +
                             u"\" title=\"Titre du lien\">lien</a> <a href=\"https://nu.org\">nu"
                             u"</a> fin de texte");
    FGrille = GrilleSurFiche(100, &FHote);
    FGrille->SetDefaultRowHeight(24);
    FGrille->AjouterColonne(new TColonneFonction(u"Html", 500, [this](uint32_t, TypeInfosCell& I) {
      I.CreateHtmlCache(FDocument.get());
      return true;
    }));
    FGrille->SetFixedCols(0);
    LierTable(*FGrille, FTable);
    // The points used by the tests come from the rectangles of the laid-out nodes, so the list is
    // painted before any of them is looked up.
    FGrille->PeindreListe();
  }
  void TearDown() override {
    Application()->DestroyComponents();
    Detruire(FTable);
  }
  // The middle of the first run laid out inside the first node that matches.
  TPoint Centre(const std::function<bool(THtmlContent&)>& ANoeud) {
    for (THtmlContent* noeud : FDocument->FlatChildNodes()) {
      // Nodes with no laid-out run have no point to give.
      if (noeud->Rects().empty()) continue;
      // The title or address may sit on an enclosing element while the run belongs to the text
      // inside it, so the parents are tried too.
      for (THtmlContent* parent = noeud; parent; parent = parent->GetParent())
        if (ANoeud(*parent)) {
          const TRect r = noeud->Rects().front();
          return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
        }
    }
    // Records the failure without leaving the test, hence a point outside the grid for the caller
    // to go on with.
    ADD_FAILURE() << "no such node";
    return {-1, -1};
  }
  TPoint Lien(StringView AUrl) {
    return Centre([&](THtmlContent& N) { return N.GetURL() == AUrl; });
  }
  TPoint Span() {
    return Centre([](THtmlContent& N) { return N.GetTitle() == u"Titre du span"; });
  }
  // The grid fills the structure through the pointer in the message. Perform returns once the
  // message is handled, so a local is enough.
  THintInfo Hint(TPoint APoint) {
    THintInfo info;
    info.HintControl = FGrille;
    info.CursorPos = APoint;
    FGrille->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    return info;
  }
  void Souris(UINT AMessage, WPARAM ABoutons, TPoint APoint) {
    FGrille->Perform(AMessage, ABoutons, MAKELPARAM(APoint.X, APoint.Y));
  }

  THoteLiens FHote;
  TTablePeinte* FTable = nullptr;
  TVeskListe* FGrille = nullptr;
  std::unique_ptr<THtmlDocument> FDocument;
};

TEST_F(LiensHtmlGrille, TitlesAndLinkAddressesComeBeforeThePaintedHints) {
  const TRect cellule = FGrille->CellRect(0, 1);
  // This hint covers the whole cell, so it is the answer wherever nothing in the HTML comes before
  // it.
  FGrille->EnregistrerHint(u"peint", cellule, false);
  const String lien = Hint(Lien(kAdresse)).HintStr;
  // The address, escaped, underlined in the link colour, marked as HTML.
  EXPECT_TRUE(EstTexteHtml(lien));
  EXPECT_NE(lien.find(u"https://exemple.org/a?b=1&amp;c=&lt;2&gt;"), String::npos) << EnUtf8(lien);
  EXPECT_NE(lien.find(u"underline"), String::npos);
  EXPECT_NE(lien.find(u"#1452D2"), String::npos) << EnUtf8(lien);
  // The link's title is left out: its hint shows the address instead.
  EXPECT_EQ(lien.find(u"Titre du lien"), String::npos);
  // The link without title gets the painted hint, not its own address, and so does the empty part
  // of the cell to the right of the text.
  const struct {
    const char* Nom;
    TPoint Point;
    String Attendu;
  } cas[] = {
      {"span with a title", Span(), u"Titre du span"},
      {"link without title", Lien(u"https://nu.org"), u"peint"},
      {"text outside the HTML", {cellule.Right - 3, (cellule.Top + cellule.Bottom) / 2}, u"peint"},
  };
  for (const auto& c : cas) {
    const THintInfo info = Hint(c.Point);
    EXPECT_EQ(info.HintStr, c.Attendu) << c.Nom;
    EXPECT_EQ(info.ReshowTimeout, 400) << c.Nom;
  }
}

// Each case hovers the link first, then clicks at the same point. A left click asks the host
// before opening; a right click reports the nodes on release and never asks.
TEST_F(LiensHtmlGrille, AHoveredLinkOpensOnlyWhenTheHostLetsItAndARightClickOnlyReports) {
  const TBureauEssai bureau;
  const struct {
    const char* Nom;
    bool Naviguer;
    bool Droit;
    std::vector<String> Evenements;
    std::string Ouvert;  // empty: nothing opened
  } cas[] = {
      {"followed", true, false, {String(u"browse ") + kAdresse}, "https://exemple.org/a?b=1&c=<2>"},
      {"cancelled", false, false, {String(u"browse ") + kAdresse}, ""},
      {"right click", true, true, {u"up Html inline"}, ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    std::filesystem::remove(TBureauEssai::Sortie());
    FHote.Naviguer = c.Naviguer;
    const TPoint point = Lien(kAdresse);
    Souris(WM_MOUSEMOVE, 0, point);
    EXPECT_EQ(FGrille->Cursor, crCurseurClic);
    ASSERT_NE(FGrille->GetLienSurvole(), nullptr);
    // Drops what the hover may have reported, so that only the click's events are compared.
    FHote.Evenements.clear();
    Souris(c.Droit ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, c.Droit ? MK_RBUTTON : MK_LBUTTON, point);
    Souris(c.Droit ? WM_RBUTTONUP : WM_LBUTTONUP, 0, point);
    EXPECT_EQ(FHote.Evenements, c.Evenements);
    // When nothing should open, a witness address is opened, and it must be the only one received.
    if (c.Ouvert.empty()) OuvrirUrl(u"https://temoin.invalid");
    EXPECT_EQ(TBureauEssai::ArgumentsRecus(),
              std::vector<std::string>{c.Ouvert.empty() ? "https://temoin.invalid" : c.Ouvert});
  }
  // Off the link the hand goes and the host hears of the nodes under the mouse.
  FHote.Evenements.clear();
  Souris(WM_MOUSEMOVE, 0, Span());
  EXPECT_EQ(FGrille->GetLienSurvole(), nullptr);
  EXPECT_NE(FGrille->Cursor, crCurseurClic);
  EXPECT_EQ(FHote.Evenements, std::vector<String>{u"move Html inline"});
  // Back on the link, so that the picture kept shows it hovered.
  Souris(WM_MOUSEMOVE, 0, Lien(kAdresse));
  EXPECT_FALSE(Capturer(FGrille->GetTrame(), "liste-lien-survole-96.png").empty());
}

TEST_F(LiensHtmlGrille, AHoveredLinkWhoseDocumentWentIsForgotten) {
  Souris(WM_MOUSEMOVE, 0, Lien(kAdresse));
  ASSERT_NE(FGrille->GetLienSurvole(), nullptr);
  // The grid is still alive and has drawn this document, so it must let go of both the hovered
  // link and its entry among the drawn documents, or it would keep pointers to freed nodes.
  FDocument.reset();
  EXPECT_EQ(FGrille->GetLienSurvole(), nullptr);
  EXPECT_TRUE(FGrille->GetProceduresPeinture().GetDocumentsHtmlDessines().empty());
}

// The opposite order to the test above: the grid goes first, and the document's destruction must
// not reach back to it. There is nothing to compare, the test passes by running to its end.
TEST_F(LiensHtmlGrille, ADocumentFreedAfterItsGridTouchesNothingOfIt) {
  Application()->DestroyComponents();
  FDocument.reset();
}

TEST_F(LiensHtmlGrille, ACumulButtonHintComesFromTheHostAlone) {
  TTablePeinte* table = Creer<TTablePeinte>();
  table->BoutonsCumul = {bcPlus};
  table->NiveauMax = 2;
  // The returned number serves twice, as the parent of the line below and as the digit expected in
  // the hint.
  const uint32_t groupe = table->Ajouter(u"groupe", 0, 0, true);
  table->Ajouter(u"ligne", 0, groupe);
  table->Afficher();
  TVeskListe* grille = GrilleSurFiche(100, &FHote);
  grille->SetDefaultRowHeight(24);
  for (const char16_t* nom : {u"A", u"B"})
    grille->AjouterColonne(new TColonneFonction(nom, 250, [](uint32_t, TypeInfosCell& I) {
      I.CreateStd(u"cellule", taLeftJustify, u"");
      return true;
    }));
  grille->SetFixedCols(0);
  LierTable(*grille, table);
  grille->PeindreListe();
  // The whole group line, across both columns.
  const TRect ligne = grille->BoxRect(0, 1, 1, 1, true);
  // Across the group line, the button's points give the host's hint and nothing after it: the
  // button is found where it is painted, from the row's left edge.
  int32_t points = 0;
  for (int32_t x = ligne.Left; x < ligne.Right; ++x) {
    THintInfo info;
    info.HintControl = grille;
    info.CursorPos = {x, (ligne.Top + ligne.Bottom) / 2};
    // A value the grid would overwrite by going on to its painted hints, which set 400 in the test
    // above; still finding -1 shows it stopped at the host's hint.
    info.ReshowTimeout = -1;
    grille->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    if (info.HintStr.empty()) continue;
    ++points;
    EXPECT_EQ(info.HintStr, String(u"cumul ") + String(1, static_cast<char16_t>(u'0' + groupe)));
    EXPECT_EQ(info.ReshowTimeout, -1);
  }
  // One point more than the width, as both edges belong to the button: one 10 wide would answer at
  // 11 points.
  EXPECT_EQ(points, grille->LargeurBoutonCumul() + 1);
  // The local table must outlive its grid and TearDown only frees FTable, so the forms are
  // destroyed here, before it.
  Application()->DestroyComponents();
  Detruire(table);
}

}  // namespace
