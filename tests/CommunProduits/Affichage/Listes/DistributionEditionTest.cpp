// The dispatch of an in-place edit to the column: split cells element by element, the host's menu
// put aside, the default edit; and the list's transient messages on the host panel.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "CommunProduits/Affichage/Controles/InstanciateursServicesComposants.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"
#include "tests/Support/Affichage/ToastEssai.h"

namespace {

// A host with a context menu and the record of the edited element's rectangle.
class THoteMenu final : public THoteListeEssai {
 public:
  TComponent* Menu = nullptr;
  TRect RectHote;
  TComponent* GetMenuContextuel() const override { return Menu; }
  void SetMenuContextuel(TComponent* AMenu) override { Menu = AMenu; }
  void SetRectEditionHote(const TRect& ARect) override { RectHote = ARect; }
};

// What one edit call saw. Both rectangles are copied at that moment, because the edit of the next
// element replaces them.
struct TEditionVue {
  TListCoord Cellule;
  int32_t Element;  // -1: the column's default edit
  TRect RectGrille;
  TRect RectHote;
};

// Cells split in two side by side, the right half split again top and bottom; the elements have
// edit positions 10, 20 and 21 (the halves' container none). Or a plain text cell.
class TColonneScindee final : public TInfoColonne {
 public:
  TColonneScindee(TVeskListe& AGrille, THoteMenu& AHote)
      : TInfoColonne(u"Scindee", 200, u""), FGrille(AGrille), FHote(AHote) {}
  // The row is ignored, so rows of the table share the same structure and an element can be found
  // again on another row.
  bool GetInfosCell(uint32_t, TListQovDrawState&, TypeInfosCell& AInfo) override {
    if (!Scindee) {
      AInfo.CreateStd(u"texte", taLeftJustify, u"").CustomIdEditionSplitted = 0;
      return true;
    }
    AInfo.FDrawCell = dwSplittedCell;
    AInfo.FSens = sHorizontal;
    // Both slots must exist before the reference to the second is taken below; growing the list
    // afterwards could move its elements and leave that reference dangling.
    AInfo.FSplittedCells.resize(2);
    AInfo.FSplittedCells[0].CreateStd(u"a", taLeftJustify, u"").CustomIdEditionSplitted = 10;
    TypeInfosCell& droite = AInfo.FSplittedCells[1];
    droite.FDrawCell = dwSplittedCell;
    droite.FSens = sVertical;
    droite.FSplittedCells.resize(2);
    droite.FSplittedCells[0].CreateStd(u"b", taLeftJustify, u"").CustomIdEditionSplitted = 20;
    droite.FSplittedCells[1].CreateStd(u"c", taLeftJustify, u"").CustomIdEditionSplitted = 21;
    return true;
  }
  // Records the element and returns Traite. Returning false tells the grid that the element was
  // not handled, which sends the cell on to the default edit.
  bool AppliquerProcedureEditionInfosCell(uint32_t, const TypeInfosCell& AInfo,
                                          TypeToucheDeValidation& AFin, bool&) override {
    Noter(AInfo.CustomIdEditionSplitted, AInfo.FCellPos);
    AFin = tvRetour;
    return Traite;
  }
  // The default edit, recorded as element -1. From row 2 on it clears the continue flag, which
  // stops an editing loop.
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AFin,
                                 bool& AContinuer) override {
    Noter(-1, {ACol, ARow});
    AFin = tvRetour;
    if (ARow >= 2) AContinuer = false;
  }

  bool Scindee = true;
  bool Traite = true;
  // Called from within an edit, after the edit has been recorded; a test can throw from here to
  // interrupt the edit.
  std::function<void()> Pendant;
  std::vector<TEditionVue> Vues;
  std::vector<TComponent*> MenusVus;

 private:
  // Reads the grid's edit rectangle, the one last given to the host and the host's menu while the
  // edit is in progress; after the dispatch the menu has been put back.
  void Noter(int32_t AElement, TPoint ACellule) {
    Vues.push_back({{ACellule.X, ACellule.Y}, AElement, FGrille.GetRectEdition(), FHote.RectHote});
    MenusVus.push_back(FHote.Menu);
    if (Pendant) Pendant();
  }
  TVeskListe& FGrille;
  THoteMenu& FHote;
};

class DistributionEdition : public TBoucleFichesEssai {
 protected:
  // Two records give rows 1 and 2 under the title row. With no fixed column, the split column is
  // column 0, the one the tests address.
  void SetUp() override {
    FTable = Creer<TTablePeinte>();
    FTable->Ajouter(u"un");
    FTable->Ajouter(u"deux");
    FTable->Afficher();
    FGrille = GrilleSurFiche(100, &FHote);
    FGrille->SetBounds(10, 20, 600, 400);
    FGrille->SetDefaultRowHeight(40);
    FColonne = new TColonneScindee(*FGrille, FHote);
    FGrille->AjouterColonne(FColonne);
    FGrille->SetFixedCols(0);
    FGrille->SetQovOptions({AvecModification});
    LierTable(*FGrille, FTable);
    FMenu = CreerComposant<TComponent>(FGrille);
    FHote.Menu = FMenu;
  }
  // The grid is linked to the table, so the components are destroyed first; the other order would
  // leave the grid tied to a destroyed table.
  void TearDown() override {
    Application()->DestroyComponents();
    Detruire(FTable);
  }
  std::vector<int32_t> Elements() const {
    std::vector<int32_t> elements;
    for (const TEditionVue& vue : FColonne->Vues) elements.push_back(vue.Element);
    return elements;
  }
  // Mode 0 edits the cell's elements in turn, mode 1 the element under the point, and mode 2 the
  // element found through FListe. FListe lives in the fixture because mode 1 fills it and a later
  // mode 2 call needs it. The validation key and continue flag are dropped here.
  void Distribuer(int32_t AMode, TPoint APoint, int32_t ARow = 1) {
    TypeToucheDeValidation fin = tvAucune;
    bool continuer = true;
    FGrille->DistribuerEditionCellule(*FColonne, 0, ARow, fin, continuer, AMode, APoint, FListe);
  }

  THoteMenu FHote;
  TTablePeinte* FTable = nullptr;
  TVeskListe* FGrille = nullptr;
  TColonneScindee* FColonne = nullptr;
  TComponent* FMenu = nullptr;
  std::vector<int32_t> FListe;
};

TEST_F(DistributionEdition, ASplitCellEditsTheElementsAskedEachOverItsOwnRectangle) {
  const TRect cellule = FGrille->CellRect(0, 1);
  // Five pixels inside the bottom-right corner, so the point falls in element 21.
  const TPoint basDroite{cellule.Right - 5, cellule.Bottom - 5};
  Distribuer(0, {-1, -1});
  // Depth first: the left half, the right half's top and bottom; the containers have no edit
  // position.
  EXPECT_EQ(Elements(), (std::vector<int32_t>{10, 20, 21}));
  EXPECT_TRUE(FListe.empty());

  FColonne->Vues.clear();
  Distribuer(1, basDroite);
  ASSERT_EQ(Elements(), std::vector<int32_t>{21});
  const TRect element = FColonne->Vues[0].RectGrille;
  EXPECT_TRUE(PtInRect(element, basDroite));
  EXPECT_EQ(element.Right, cellule.Right);
  EXPECT_EQ(element.Bottom, cellule.Bottom);
  EXPECT_LT(element.Width(), cellule.Width());
  EXPECT_LT(element.Height(), cellule.Height());
  // The host receives the same rectangle in its own coordinates, shifted by the grid's position,
  // here 10 and 20.
  EXPECT_EQ(FColonne->Vues[0].RectHote, OffsetRect(element, FGrille->GetLeft(), FGrille->GetTop()));
  // The bottom-right element, the right half and the cell hold the point: all three recorded.
  EXPECT_EQ(FListe, (std::vector<int32_t>{2, 3, 4}));

  FColonne->Vues.clear();
  // No point is given: the element comes from the list left by the mode 1 call. Places are counted
  // depth first, a container after its parts: left half 0, top 1, bottom 2, right half 3, cell 4.
  // Of the recorded 2, 3 and 4, only place 2 has an edit position, so 21 alone is edited.
  Distribuer(2, {-1, -1}, 2);
  EXPECT_EQ(Elements(), std::vector<int32_t>{21}) << "the same element of another row";
  EXPECT_EQ(FColonne->Vues[0].Cellule, (TListCoord{0, 2}));
}

TEST_F(DistributionEdition, TheEditingLoopKeepsTheElementOfTheClickForTheNextCells) {
  const TRect cellule = FGrille->CellRect(0, 1);
  // The click falls in the left half, element 10. The element handler leaves the continue flag
  // alone, so the loop goes on from row 1 to row 2, the last record.
  FGrille->EditerCellules({0, 1}, 1, {cellule.Left + 5, cellule.Top + 5});
  ASSERT_EQ(FColonne->Vues.size(), 2u);
  EXPECT_EQ(FColonne->Vues[0].Element, 10);
  EXPECT_EQ(FColonne->Vues[1].Element, 10);
  EXPECT_EQ(FColonne->Vues[1].Cellule, (TListCoord{0, 2}));
  // Unhandled, the element goes on to the default edit, which ends the loop on row 2.
  FColonne->Vues.clear();
  FColonne->Traite = false;
  // Element 10 is tried first and refused, then the default edit is recorded as -1.
  FGrille->EditerCellules({0, 2}, 1, {cellule.Left + 5, FGrille->CellRect(0, 2).Top + 5});
  EXPECT_EQ(Elements(), (std::vector<int32_t>{10, -1}));
}

TEST_F(DistributionEdition, TheHostsMenuIsPutAsideDuringTheEditAndComesBackAfterAnError) {
  Distribuer(0, {-1, -1});
  ASSERT_FALSE(FColonne->MenusVus.empty());
  for (TComponent* menu : FColonne->MenusVus) EXPECT_EQ(menu, nullptr);
  EXPECT_EQ(FHote.Menu, FMenu);

  // The exception leaves from the middle of an edit, while the host's menu is detached, so the
  // menu has to be restored during unwinding as well as on a normal return.
  FColonne->Pendant = [] { throw std::runtime_error("colonne"); };
  EXPECT_THROW(Distribuer(0, {-1, -1}), std::runtime_error);
  EXPECT_EQ(FHote.Menu, FMenu);
}

TEST_F(DistributionEdition, WhatNoCellOperationHandledGoesToTheDefaultEdit) {
  // Elements lists the expected calls in order. A plain cell has edit position 0, which is tried
  // like any other; a final -1 means the default edit ran. Row 5 lies beyond the two records, so
  // no element is tried there, even with Traite set.
  const struct {
    const char* Nom;
    bool Scindee, Traite;
    int32_t Ligne;
    std::vector<int32_t> Elements;
  } cas[] = {
      {"a plain cell handled", false, true, 1, {0}},
      {"a plain cell not handled", false, false, 1, {0, -1}},
      {"split cells not handled", true, false, 1, {10, 20, 21, -1}},
      {"a row without article", true, true, 5, {-1}},
  };
  for (const auto& c : cas) {
    FColonne->Vues.clear();
    FColonne->Scindee = c.Scindee;
    FColonne->Traite = c.Traite;
    Distribuer(0, {-1, -1}, c.Ligne);
    EXPECT_EQ(Elements(), c.Elements) << c.Nom;
  }
}

// The margin narrows the element on the left and right, while its height is centred in the cell.
// With margin 4 in a cell from 10 to 70, an h of 20 would give a top of 10 + (60 - 20) / 2 = 30
// and a bottom of 50. A margin of -1 gives the same result as 0, the whole cell.
TEST_F(DistributionEdition, AOneLineElementIsInsetAndCentredInATallCell) {
  // The element is as high as the row icon less its inner margins.
  const int32_t h = FGrille->TailleIconeLigne() - 2 * FGrille->MargeInterne(1);
  const struct {
    TRect Cellule;
    int32_t Marge;
    TRect Attendu;
  } cas[] = {
      {{10, 10, 110, 30}, 0, {10, 10, 110, 30}},
      {{10, 10, 110, 30}, -1, {10, 10, 110, 30}},
      {{10, 10, 110, 10 + h + 4}, 2, {12, 12, 108, 12 + h}},
      {{10, 10, 110, 70}, 4, {14, 10 + (60 - h) / 2, 106, 10 + (60 - h) / 2 + h}},
  };
  for (const auto& c : cas)
    EXPECT_EQ(FGrille->RectElementCellule(c.Cellule, c.Marge), c.Attendu) << c.Marge;
}

// The list's messages on the host panel, timed by the loop's clock.
class MessagesListe : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  // FToast is initialised before this body runs, so it can be installed as the message service
  // before the form and the list exist.
  MessagesListe() {
    DefinirInstanciateursServicesComposants(IPtr<IInstanciateursServicesComposants>(FToast.get()));
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(100, 100, 700, 500);
    fiche->Show();
    FHote = CreerComposant<TKzSkinListe>(fiche);
    FHote->SetParent(fiche);
    FHote->SetBounds(0, 0, 600, 400);
  }
  // The service is global: it is removed so that the next test does not inherit this toast, and
  // after the components, which may still use it while they are destroyed.
  ~MessagesListe() override {
    Application()->DestroyComponents();
    DefinirInstanciateursServicesComposants(nullptr);
  }
  void Presser() {
    FHote->GetListe()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    FHote->GetListe()->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  }

  IPtr<TToastEssai> FToast{Creer<TToastEssai>()};
  TKzSkinListe* FHote = nullptr;
};

TEST_F(MessagesListe, ACopyShowsItsMessageUntil2500MsOrTheNextPress) {
  TVeskListe& grille = *FHote->GetListe();
  grille.CopierDansPressePapiers(u"a\tb\r\n", u"La liste a été copiée dans le presse-papiers");
  EXPECT_EQ(Clipboard()->GetAsText(), u"a\tb\r\n");
  EXPECT_TRUE(FToast->Visible);
  EXPECT_EQ(FToast->Texte, u"La liste a été copiée dans le presse-papiers");
  // The message is attached to the host panel, not to the grid that asked for it.
  EXPECT_EQ(FToast->Controle, FHote);
  // The two waits bracket the limit: still shown at 2499 ms, gone at 2500.
  Attendre(2499);
  EXPECT_TRUE(FToast->Visible);
  Attendre(1);
  EXPECT_FALSE(FToast->Visible);

  grille.AfficherMessageListe(1, u"Les lignes ont été copiées dans le presse-papiers");
  EXPECT_TRUE(FToast->Visible);
  // No time has passed on the test's clock, so it is the press that hides the message. The same
  // press must still reach the grid and give it the focus.
  Presser();
  EXPECT_FALSE(FToast->Visible);
  EXPECT_TRUE(grille.Focused());

  // Nothing to copy: neither clipboard nor message.
  Clipboard()->SetAsText(u"avant");
  // The text set just before shows that an empty copy leaves the clipboard as it was instead of
  // clearing it.
  grille.CopierDansPressePapiers(u"", u"La liste a été copiée dans le presse-papiers");
  EXPECT_EQ(Clipboard()->GetAsText(), u"avant");
  EXPECT_FALSE(FToast->Visible);
}

}  // namespace
