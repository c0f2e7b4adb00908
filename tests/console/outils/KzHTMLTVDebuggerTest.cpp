/*
 * Checks the tree debugger attached to an HTML viewer: how it mirrors the document's nodes, marks
 * those drawn elsewhere than computed, and shows the details of a selected node. The fixture lays
 * out a real sample in a viewer, opens the debugger on it and keeps pointers to a paragraph, a
 * cell and a table. Tests then falsify a node's drawn rectangles by hand and ask the debugger to
 * mark or describe it. Painting computes the layout again and undoes such a change, so a test that
 * lets messages run must make it again.
 */
#include "console/outils/KzHTMLTVDebugger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/Html/BlocHtml.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"
#include "console/outils/InstanciateurHtmlDebug.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

// One of the renderer's samples: a table with headers, spans and a nested table.
String EchantillonTableau() {
  // The sample is found by climbing three directories from the images folder given by the build. A
  // file that cannot be opened gives an empty string and no error here; the pointer to the cell
  // would then be null.
  const std::filesystem::path chemin =
      std::filesystem::path(KZ_DOSSIER_IMAGES).parent_path().parent_path().parent_path() /
      "CommunProduits/Affichage/Dessin/Html/Echantillons/tableau.html";
  std::ifstream fichier(chemin);
  std::stringstream contenu;
  contenu << fichier.rdbuf();
  return DepuisUtf8(contenu.str());
}

THtmlContent* Premier(THtmlContent& ARacine, const std::function<bool(THtmlContent&)>& AFiltre) {
  // The node itself is tested before its children, depth first, so an outer table is found before
  // one nested in its cells. Returns null when nothing matches.
  if (AFiltre(ARacine)) return &ARacine;
  for (const std::unique_ptr<THtmlContent>& enfant : ARacine.GetChildNodes())
    if (THtmlContent* trouve = Premier(*enfant, AFiltre)) return trouve;
  return nullptr;
}

int32_t Compter(const THtmlContent& ARacine) {
  // Starts at 1 for the node itself, so a leaf counts 1 and the total can be compared with the
  // tree's node count.
  int32_t nombre = 1;
  for (const std::unique_ptr<THtmlContent>& enfant : ARacine.GetChildNodes())
    nombre += Compter(*enfant);
  return nombre;
}

class HtmlTVDebugger : public TFichesConsoleEssai {
 protected:
  HtmlTVDebugger() {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(20, 20, 500, 400);
    FFiche->Show();
    FVue = CreerComposant<TKzHTMLViewer>(FFiche);
    FVue->SetParent(FFiche);
    FVue->SetBounds(10, 10, 460, 360);
    FVue->SetHtml(EchantillonTableau() + u"<p>Paragraphe</p>");
    // Lets the viewer lay out and paint before the debugger reads the document.
    Application()->ProcessMessages();
    const IPtr<IHtmlTVDebugger> debogueur =
        CreerReference<IInstanciateurTVDebugger, TInstanciateurTVDebugger>()->CreerDebugger(FVue);
    // GetFiche returns the form behind the interface. The cast is needed to reach its tree, memo
    // and marking methods, and gives null if the factory built another kind of form.
    FDebogueur = dynamic_cast<TKzHtmlDebugger*>(debogueur->GetFiche());
    FDebogueur->SetBounds(520, 20, 640, 480);
    FDebogueur->Show();
    FDebogueur->RafraichirArbre();
    Application()->ProcessMessages();
    // These point into the viewer's document and are not owned. They must not be used once SetHtml
    // has replaced the content, and the test that does so no longer touches them.
    FParagraphe = Premier(FVue->Document(), [](THtmlContent& A) { return A.EstBloc({hbP}); });
    FCellule = Premier(FVue->Document(), [](THtmlContent& A) { return A.EstBloc({hbTd}); });
    FTableau = Premier(FVue->Document(), [](THtmlContent& A) { return A.EstBloc({hbTable}); });
  }
  // Destroying the form is enough, since it is the owner of both the viewer and the debugger.
  ~HtmlTVDebugger() override { Detruire(FFiche); }

  // The node's drawn rectangle moved down by ADy (and grown by AGrandi) from its computed one.
  static void Deplacer(THtmlContent& AContenu, int32_t ADy, int32_t AGrandi = 0) {
    // On failure this leaves the helper and not the calling test, which goes on with its checks.
    ASSERT_FALSE(AContenu.CalcRects().empty());
    // Starting again from the computed rectangles keeps successive calls from adding up: a call
    // with 0 puts the node back in place. Only the first rectangle is then changed; {0, 0, 100,
    // 20} with 10 and 5 becomes {0, 10, 100, 35}.
    AContenu.Rects() = AContenu.CalcRects();
    TRect& rect = AContenu.Rects().front();
    rect = {rect.Left, rect.Top + ADy, rect.Right, rect.Bottom + ADy + AGrandi};
  }
  // Returns a copy of the node, so it has to be fetched again after each marking to see the new
  // state.
  TypeTreeNode Noeud(const THtmlContent* AContenu) {
    return FDebogueur->TVDebug->Noeud(FDebogueur->NoeudDe(AContenu));
  }
  String Libelle(uint32_t ANumero) {
    return FDebogueur->TVDebug->Noeud(ANumero).HtmlDocument->GetHTMLString();
  }
  std::vector<String> LignesMemo() {
    std::vector<String> lignes;
    for (int32_t i = 0; i < FDebogueur->Memo->GetLines()->GetCount(); ++i)
      lignes.push_back(FDebogueur->Memo->GetLines()->Get(i));
    return lignes;
  }

  TForm* FFiche = nullptr;
  TKzHTMLViewer* FVue = nullptr;
  TKzHtmlDebugger* FDebogueur = nullptr;
  THtmlContent* FParagraphe = nullptr;
  THtmlContent* FCellule = nullptr;
  THtmlContent* FTableau = nullptr;
};

TEST(RectanglesDessin, MovesAndResizesCountUnlessATableCellKeptItsHeight) {
  const TRect calcule{0, 0, 100, 20};
  struct Cas {
    const char* Quoi;
    std::vector<TRect> Calcules, Dessines;
    bool Cellule, Differe;
  };
  // For an ordinary node a change of place or size counts; for a cell only the height does, so 20
  // against 20 is equal even 10 lower, and 25 against 20 differs. Lists are compared position by
  // position up to the shorter one, which is why an empty drawn list never differs.
  const Cas cas[] = {
      {"égaux", {calcule}, {calcule}, false, false},
      {"déplacé", {calcule}, {{0, 10, 100, 30}}, false, true},
      {"cellule déplacée", {calcule}, {{0, 10, 100, 30}}, true, false},
      {"élargi", {calcule}, {{0, 0, 120, 20}}, false, true},
      {"cellule élargie, même hauteur", {calcule}, {{0, 0, 120, 20}}, true, false},
      {"cellule plus haute", {calcule}, {{0, 0, 100, 25}}, true, true},
      {"seules les positions communes", {calcule, calcule}, {calcule}, false, false},
      {"deuxième position", {calcule, calcule}, {calcule, {5, 0, 105, 20}}, false, true},
      {"pas de dessin", {calcule}, {}, false, false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(RectanglesDessinDifferents(c.Calcules, c.Dessines, c.Cellule), c.Differe) << c.Quoi;
}

TEST_F(HtmlTVDebugger, TheTreeHoldsEveryNodeUnderTheDocumentsDescription) {
  ASSERT_NE(FDebogueur, nullptr);
  EXPECT_EQ(FDebogueur->GetOwner(), FFiche);
  EXPECT_EQ(FDebogueur->TVDebug->GetNombreNoeuds(), Compter(FVue->Document()));
  // The first tree node must lead back to the document itself, and NoeudDe is the way in the other
  // direction, from content to node number.
  const uint32_t racine = FDebogueur->TVDebug->GetPremierNoeud();
  EXPECT_EQ(FDebogueur->ContenuDe(racine), &FVue->Document());
  EXPECT_NE(Libelle(racine).find(u"html"), String::npos);
  EXPECT_TRUE(FDebogueur->TVDebug->Noeud(racine).EstDeploye);
  ASSERT_NE(FParagraphe, nullptr);
  const String libelle = Libelle(FDebogueur->NoeudDe(FParagraphe));
  EXPECT_TRUE(
      libelle.starts_with(u"<span style=\"font-weight: bold; color: red; font-family: "
                          u"Courier New;\">p&nbsp;</span>"))
      << EnUtf8(libelle);
  EXPECT_NE(libelle.find(u"&nbsp;F&nbsp;"), String::npos);
  EXPECT_EQ(FDebogueur->TVDebug->GetPere(FDebogueur->NoeudDe(FParagraphe)), racine);

  // A document without children shows its root alone.
  FVue->SetHtml(u"");
  Application()->ProcessMessages();
  FDebogueur->RafraichirArbre();
  EXPECT_EQ(FDebogueur->TVDebug->GetNombreNoeuds(), 1);
}

TEST_F(HtmlTVDebugger, MarkingChecksNodesDrawnElsewhereButNotCellsThatOnlyMoved) {
  ASSERT_NE(FCellule, nullptr);
  // Both nodes move by the same 10 pixels, so the different outcome can come only from one of them
  // being a cell.
  Deplacer(*FParagraphe, 10);
  Deplacer(*FCellule, 10);
  FDebogueur->MarquerNoeudsDifferents();
  const TypeTreeNode paragraphe = Noeud(FParagraphe);
  EXPECT_TRUE(paragraphe.Checked);
  EXPECT_EQ(paragraphe.CheckType, ncCheck);
  // Colours are stored with red in the low byte, so this is red.
  EXPECT_EQ(paragraphe.FontColor, static_cast<TColor>(0x0000FF));
  const TypeTreeNode cellule = Noeud(FCellule);
  EXPECT_FALSE(cellule.Checked);
  EXPECT_EQ(cellule.CheckType, ncNone);
  EXPECT_EQ(cellule.FontColor, clBlack);

  // The user cannot change a mark.
  FDebogueur->TVDebug->SelectionnerNoeud(FDebogueur->NoeudDe(FParagraphe));
  // Space is the key that would toggle a check box; the mark must survive it.
  EnvoyerTouche(*FDebogueur->TVDebug->GetListe(), Qt::Key_Space);
  Application()->ProcessMessages();
  EXPECT_TRUE(Noeud(FParagraphe).Checked);

  // A cell grown taller is marked and revealed; the paragraph back in place is not any more.
  Deplacer(*FParagraphe, 0);
  Deplacer(*FCellule, 0, 5);
  FDebogueur->MarquerNoeudsDifferents();
  EXPECT_FALSE(Noeud(FParagraphe).Checked);
  EXPECT_EQ(Noeud(FParagraphe).FontColor, clBlack);
  EXPECT_TRUE(Noeud(FCellule).Checked);
  // A rank above 0 means the row has a place among those currently displayed, so the cell's
  // ancestors have been opened.
  EXPECT_GT(FDebogueur->TVDebug->GetTableTree().RangDansTriCourant(FDebogueur->NoeudDe(FCellule)),
            0);
  Deplacer(*FParagraphe, 10);
  FDebogueur->MarquerNoeudsDifferents();
  FDebogueur->TVDebug->ActiverNoeud(FDebogueur->NoeudDe(FParagraphe));
  Capturer(*FDebogueur, "debogueur-html-marque", 96);
}

TEST_F(HtmlTVDebugger, ANodesDetailsListItsDifferingRectanglesOnlyWhenTheUserSelectsIt) {
  Deplacer(*FParagraphe, 10);
  // Copied now, because a repaint replaces the node's rectangles and the memo's lines are compared
  // with these values at the end.
  const TRect calcule = FParagraphe->CalcRects().front();
  const TRect dessine = FParagraphe->Rects().front();
  // Selecting from code moves the selection but leaves the memo empty; activating a node or moving
  // with the keyboard fills it.
  FDebogueur->SelectionnerContenu(FParagraphe);
  EXPECT_EQ(FDebogueur->TVDebug->GetNoeudSelectionne(), FDebogueur->NoeudDe(FParagraphe));
  EXPECT_EQ(LignesMemo(), std::vector<String>{});

  // The user moves down from the table to the paragraph. Painting lays the document out again:
  // the move is made after the viewer's last repaint.
  FDebogueur->TVDebug->ActiverNoeud(FDebogueur->NoeudDe(FTableau));
  EXPECT_FALSE(LignesMemo().empty());
  Deplacer(*FParagraphe, 10);
  // The paragraph is the row right below the table here, so a single Down reaches it.
  EnvoyerTouche(*FDebogueur->TVDebug->GetListe(), Qt::Key_Down);
  EXPECT_EQ(FDebogueur->TVDebug->GetNoeudSelectionne(), FDebogueur->NoeudDe(FParagraphe));
  const std::vector<String> lignes = LignesMemo();
  // Must stop the test when it fails: the check on the last line but one subtracts 2 from an
  // unsigned size.
  ASSERT_GE(lignes.size(), 3u);
  EXPECT_NE(FDebogueur->Memo->GetText().find(FParagraphe->InfosToString()), String::npos);
  // Rebuilds the expected line, for example "Draw rect [0,10,100,30] 100x20" for a rectangle drawn
  // 10 lower. The computed one comes first and the drawn one last.
  const auto texte = [](StringView AGenre, const TRect& R) {
    return String(AGenre) + u" rect [" +
           DepuisUtf8(std::to_string(R.Left) + "," + std::to_string(R.Top) + "," +
                      std::to_string(R.Right) + "," + std::to_string(R.Bottom) + "] " +
                      std::to_string(R.Width()) + "x" + std::to_string(R.Height()));
  };
  EXPECT_EQ(lignes[lignes.size() - 2], texte(u"Calc", calcule));
  EXPECT_EQ(lignes.back(), texte(u"Draw", dessine));
}

}  // namespace
