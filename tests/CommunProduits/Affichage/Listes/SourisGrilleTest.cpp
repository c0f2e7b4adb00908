// The grid under the mouse, driven by its window messages: selection on press and release,
// column moving and sizing, the title click, the double click on a border and the context menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"
#include "tests/Support/Affichage/MenuPositionEssai.h"

namespace {

// Sends window messages straight to a grid on a test form and compares the grid's state, and the
// calls its host received, with what each gesture should give. The fixture builds the grid, the
// table behind it and a host that logs its calls as text. Points come from the grid's own cell
// rectangles, so they hold only for the current layout and are asked for again once a width
// changes. Work that the grid posts to itself shows only after the application's messages are
// processed.
constexpr int32_t kLignesSouris = 20, kColonnesSouris = 7, kLargeurSouris = 60, kHauteurSouris = 15;

// The overrides append to the inherited Appels in call order, so a test can compare the whole
// sequence or count one entry. Tests clear the list just before the gesture they watch.
class THoteSouris final : public THoteListeEssai {
 public:
  bool Recherche = false;
  bool RechercheAffichee() const override { return Recherche; }
  // The two entries differ so that a test also sees which value of ARestaurer the grid passed.
  void FermerRecherche(bool ARestaurer) override {
    Appels.push_back(ARestaurer ? "fermer recherche" : "fermer");
  }
  void NotifierMouseDown(TMouseButton, TShiftState, int32_t AX, int32_t AY) override {
    Appels.push_back("down " + std::to_string(AX) + "," + std::to_string(AY));
  }
  void NotifierMouseUp(TMouseButton, TShiftState, int32_t, int32_t) override {
    Appels.push_back("up");
  }
  void TrierParTitre(StringView ANom, int32_t, int32_t) override {
    Appels.push_back("tri " + EnUtf8(ANom));
  }
};

// Keeps the columns it was asked to fit.
class TGrilleAjustee final : public TVeskListe {
 public:
  using TVeskListe::TVeskListe;
  // The base method is not called, so a fit leaves the width as it was and shows only in Ajustees.
  void AjusterLargeurColonne(int32_t ACol) override { Ajustees.push_back(ACol); }
  std::vector<int32_t> Ajustees;
};

// 20 data rows under one title row, seven columns C0..C6 of 60 (C0 fixed), rows of 15.
class SourisGrille : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    FTable = Creer<TTablePeinte>();
    // FArticles[i] is the number of the article shown in grid row i + 1, row 0 being the titles.
    for (int32_t i = 0; i < kLignesSouris; ++i) FArticles.push_back(FTable->Ajouter(u"ligne", i));
    FTable->Afficher();
    FGrille = GrilleSurFiche<TGrilleAjustee>(100, &FHote);
    FGrille->SetDefaultRowHeight(kHauteurSouris);
    for (int32_t c = 0; c < kColonnesSouris; ++c)
      FGrille->AjouterColonne(
          new TColonneFonction(u"C" + String(1, static_cast<char16_t>(u'0' + c)), kLargeurSouris,
                               [this, c](uint32_t ANumero, TypeInfosCell& AInfo) {
                                 AInfo.CreateStd(u"t", taLeftJustify, u"");
                                 // FArticles[2] is the third data row, so the link is the cell at
                                 // column 4, row 3.
                                 if (c == 4 && ANumero == FArticles[2]) AInfo.FDrawCell = dwLink;
                                 return true;
                               }));
    FGrille->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTable)));
    // One more than the data rows, for the title row.
    FGrille->SetRowCount(kLignesSouris + 1);
    // Starts without options, so each test adds the ones it depends on.
    FGrille->SetQovOptions({});
    // Comes last, once columns, rows and options are set, as the tests read cell rectangles from
    // this layout.
    FGrille->StockerAgencement();
  }
  void TearDown() override {
    // The components go before the table, because the grid was given the table in SetUp.
    Application()->DestroyComponents();
    Detruire(FTable);
  }

  // Changes one option in a copy of the current set, which leaves the others as they were, then
  // lays the grid out again.
  void Option(TListOption AOption, bool AAvec) {
    TListOptions options = FGrille->GetOptions();
    if (AAvec)
      options.Inclure(AOption);
    else
      options.Exclure(AOption);
    FGrille->SetOptions(options);
    FGrille->StockerAgencement();
  }
  // The middle of a cell, and the right edge of a column in the title row.
  TPoint Centre(int32_t ACol, int32_t ARow) {
    const TRect rect = FGrille->CellRect(ACol, ARow);
    return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
  }
  // The grid's own hit test must find column ACol's border here, in state 2, so a wrong point is
  // reported at once and not as a drag that did nothing. Callers turn goColSizing on first.
  TPoint Bord(int32_t ACol) {
    const TPoint bord{FGrille->CellRect(ACol, 0).Right, kHauteurSouris / 2};
    // None of these starting values is an expected answer, so a hit test that sets nothing fails
    // the checks.
    uint8_t etat = 0;
    int32_t index = -1, position = 0;
    FGrille->DetecterRedimensionnement(bord.X, bord.Y, etat, index, position);
    EXPECT_EQ(etat, 2);
    EXPECT_EQ(index, ACol);
    return bord;
  }
  // Perform runs the handler before it returns. AEtat holds the buttons and keys that are down,
  // which is why releases pass 0 in place of the default.
  void Souris(UINT AMessage, TPoint APoint, WPARAM AEtat = MK_LBUTTON) {
    FGrille->Perform(AMessage, AEtat, MAKELPARAM(APoint.X, APoint.Y));
  }
  // A left press at ADe, moves to AVers in steps, the release there.
  void Glisser(TPoint ADe, TPoint AVers, WPARAM AEtat = 0) {
    Souris(WM_LBUTTONDOWN, ADe, MK_LBUTTON | AEtat);
    // Multiplying before dividing makes the last step land exactly on AVers: from X 100 to 180 the
    // moves are at 120, 140, 160 and 180.
    for (int32_t k = 1; k <= 4; ++k)
      Souris(WM_MOUSEMOVE, {ADe.X + (AVers.X - ADe.X) * k / 4, ADe.Y + (AVers.Y - ADe.Y) * k / 4},
             MK_LBUTTON | AEtat);
    // The left button is no longer down in the release's state, but keys given in AEtat still are.
    Souris(WM_LBUTTONUP, AVers, AEtat);
  }
  // Still sends the four moves, all at the press point, so a click here also checks that moves of
  // no distance do not count as a drag.
  void Cliquer(TPoint APoint, WPARAM AEtat = 0) { Glisser(APoint, APoint, AEtat); }

  THoteSouris FHote;
  // Data row 3's cell in column 4 is a link.
  std::vector<uint32_t> FArticles;
  TTablePeinte* FTable = nullptr;
  TGrilleAjustee* FGrille = nullptr;
};

// Row 5 is pressed while rows 3 and 5 are selected. With AvecDragMulti the press must keep both,
// since it may start a drag of the pair, and only a release on the spot reduces them to {5}.
// Without it the press reduces them at once.
TEST_F(SourisGrille, AClickOnASelectedRowKeepsAMultipleSelectionUntilAReleaseWithoutMovement) {
  const struct {
    const char* Nom;
    bool DragMulti;
    TPoint Relache;  // from the press
    std::vector<uint32_t> ApresPression, ApresRelache;
  } cas[] = {
      {"drag multi, still", true, {0, 0}, {3, 5}, {5}},
      {"drag multi, moved", true, {30, 0}, {3, 5}, {3, 5}},
      {"no drag multi", false, {0, 0}, {5}, {5}},
  };
  for (const auto& c : cas) {
    TQovOptions options{AvecMultiSelec};
    if (c.DragMulti) options.Inclure(AvecDragMulti);
    FGrille->SetQovOptions(options);
    // Set again for each case, as the one before may have left only {5}.
    FGrille->SetSelection({3, 5});
    const TPoint point = Centre(2, 5);
    Souris(WM_LBUTTONDOWN, point);
    EXPECT_EQ(FGrille->GetLignesSelectionnees(), c.ApresPression) << c.Nom;
    const TPoint fin{point.X + c.Relache.X, point.Y + c.Relache.Y};
    Souris(WM_MOUSEMOVE, fin);
    Souris(WM_LBUTTONUP, fin, 0);
    EXPECT_EQ(FGrille->GetLignesSelectionnees(), c.ApresRelache) << c.Nom;
  }
}

TEST_F(SourisGrille, APressBelowTheLastRowOnlyTellsTheHost) {
  FGrille->SetQovOptions({AvecMultiSelec});
  FGrille->SetSelection({2});
  // Row 20 is the last one, because the titles take row 0.
  const int32_t bas = FGrille->CellRect(1, kLignesSouris).Bottom;
  // Ten pixels below the last row must still be inside the window, or the press would not test the
  // empty area.
  ASSERT_LT(bas + 10, FGrille->GetClientHeight());
  FHote.Appels.clear();
  Souris(WM_LBUTTONDOWN, {100, bas + 10});
  EXPECT_EQ(FHote.Appels, (std::vector<std::string>{"down 100," + std::to_string(bas + 10)}));
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{2}));
  // Sent after the checks, so its "up" stays out of the compared list.
  Souris(WM_LBUTTONUP, {100, bas + 10}, 0);
}

// The press on row 6 is used up by closing the search: no "down" is logged and row 2 stays
// selected, yet the release still reaches the host.
TEST_F(SourisGrille, APressBesideAnEmptySmartSearchOnlyClosesIt) {
  FGrille->SetQovOptions({AvecMultiSelec});
  FGrille->SetSelection({2});
  FHote.Recherche = true;
  FHote.Appels.clear();
  Cliquer(Centre(2, 6));
  EXPECT_EQ(FHote.Appels, (std::vector<std::string>{"fermer recherche", "up"}));
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{2}));
}

// Moving 5 to 2 gives C0 C1 C5 C2 C3 C4 C6, so the current column C3 goes from index 3 to 4.
// Moving 2 to 4 then gives C0 C1 C2 C3 C5 C4 C6, and C3 is back at index 3.
TEST_F(SourisGrille, AMovedColumnKeepsItsWidthAndTheCurrentColumnFollows) {
  Option(goColMoving, true);
  // A width unlike the others shows whether it travels with the column or stays at the index.
  FGrille->SetColWidths(5, 90);
  FGrille->StockerAgencement();
  FGrille->SetCelluleCourante({3, 4});
  FHote.Appels.clear();
  Glisser(Centre(5, 0), Centre(2, 0));
  EXPECT_EQ(FHote.Deplacements, (std::vector<std::pair<int32_t, int32_t>>{{5, 2}}));
  EXPECT_EQ(FGrille->GetInfoColonneAffichee(2)->Nom, u"C5");
  EXPECT_EQ(FGrille->GetColWidths(2), 90);
  EXPECT_EQ(FGrille->GetColWidths(5), kLargeurSouris);
  EXPECT_EQ(FGrille->GetCelluleCourante().X, 4);
  FHote.ColonnesTri = {u"C1"};
  FGrille->StockerAgencement();
  Glisser(Centre(2, 0), Centre(4, 0));
  EXPECT_EQ(FGrille->GetInfoColonneAffichee(4)->Nom, u"C5");
  EXPECT_EQ(FGrille->GetCelluleCourante().X, 3);
  // A move is no title click.
  EXPECT_EQ(std::count(FHote.Appels.begin(), FHote.Appels.end(), "tri C1"), 0);
}

TEST_F(SourisGrille, DraggingAColumnBorderWidensItByTheDistance) {
  Option(goColSizing, true);
  FHote.ColonnesTri = {u"C1"};
  const TPoint bord = Bord(2);
  Glisser(bord, {bord.X + 30, bord.Y});
  EXPECT_EQ(FGrille->GetColWidths(2), kLargeurSouris + 30);
  FGrille->StockerAgencement();
  // The border is looked up again because it has moved by 30. The widths go 60, 90, then 70.
  Glisser(Bord(2), {Bord(2).X - 20, bord.Y});
  EXPECT_EQ(FGrille->GetColWidths(2), kLargeurSouris + 10);
  EXPECT_EQ(FGrille->GetEtatGrille(), 0);
  // Neither sizing was a title click.
  EXPECT_EQ(std::count(FHote.Appels.begin(), FHote.Appels.end(), "tri C1"), 0);
}

TEST_F(SourisGrille, ATitleClickWithoutMovementSortsByTheColumnUnderIt) {
  TColonneFonction droite(u"Droite", 80, nullptr);
  // The two lists go together, one width for each right column.
  FHote.LargeursDroite = {80};
  FHote.ColonnesDroite = {&droite};
  FGrille->StockerAgencement();
  // Read after the layout, which gives the column its place. An empty rectangle would make the
  // click point meaningless.
  const TRect rectDroite = droite.GetDisplayRect();
  ASSERT_FALSE(IsRectEmpty(rectDroite));
  const TPoint titreDroite{(rectDroite.Left + rectDroite.Right) / 2, kHauteurSouris / 2};
  const struct {
    const char* Nom;
    int32_t NombreTris;
    TPoint De, Vers;
    std::vector<std::string> Tris;
  } cas[] = {
      {"central title", 1, Centre(3, 0), Centre(3, 0), {"tri C3"}},
      {"right column's title", 1, titreDroite, titreDroite, {"tri Droite"}},
      {"no sort criteria", 0, Centre(3, 0), Centre(3, 0), {}},
      {"moved beyond the threshold",
       1,
       Centre(3, 0),
       {Centre(3, 0).X + 20, kHauteurSouris / 2},
       {}},
      {"a data row", 1, Centre(3, 4), Centre(3, 4), {}},
  };
  for (const auto& c : cas) {
    // Gives one criterion or none. It is C1 in every case, so "tri C3" shows that the name comes
    // from the title clicked and not from the criterion.
    FHote.ColonnesTri.assign(static_cast<size_t>(c.NombreTris), u"C1");
    FHote.Appels.clear();
    Glisser(c.De, c.Vers);
    std::vector<std::string> tris;
    for (const std::string& appel : FHote.Appels)
      if (appel.starts_with("tri ")) tris.push_back(appel);
    EXPECT_EQ(tris, c.Tris) << c.Nom;
  }
}

TEST_F(SourisGrille, ADoubleClickOnABorderFitsThatColumnWithoutTheHostsMouseUp) {
  Option(goColSizing, true);
  const TPoint bord = Bord(3);
  FHote.Appels.clear();
  // Windows sends a double click as press, release, double-click message, release. Only the first
  // release may reach the host, hence the single "up" counted below.
  Souris(WM_LBUTTONDOWN, bord);
  Souris(WM_LBUTTONUP, bord, 0);
  Souris(WM_LBUTTONDBLCLK, bord);
  Souris(WM_LBUTTONUP, bord, 0);
  EXPECT_TRUE(FGrille->Ajustees.empty()) << "fitted before the message";
  // The fit is asked for by a posted message, so it happens here and not inside the double click.
  Application()->ProcessMessages();
  EXPECT_EQ(FGrille->Ajustees, (std::vector<int32_t>{3}));
  EXPECT_EQ(std::count(FHote.Appels.begin(), FHote.Appels.end(), "up"), 1);
  EXPECT_EQ(FGrille->GetColWidths(3), kLargeurSouris);
}

TEST_F(SourisGrille, AFitAskedForAColumnGoneSinceDoesNothing) {
  Option(goColSizing, true);
  // Hiding column 3 passes its index on to the next column, while hiding the last one leaves its
  // index with no column. The posted fit must act in neither case.
  for (const bool derniere : {false, true}) {
    const int32_t col = derniere ? FGrille->GetColCount() - 1 : 3;
    const TPoint bord = Bord(col);
    Souris(WM_LBUTTONDBLCLK, bord);
    Souris(WM_LBUTTONUP, bord, 0);
    // Hidden before the posted message comes: another column (or none) has that index now.
    FGrille->SetColonneVisible(FGrille->GetInfoColonneAffichee(col)->Numero, false);
    Application()->ProcessMessages();
    EXPECT_TRUE(FGrille->Ajustees.empty()) << (derniere ? "last column" : "column 3");
    // Lays out the remaining columns, so the next pass finds its border at the right place.
    FGrille->StockerAgencement();
  }
}

TEST_F(SourisGrille, TheCursorShowsTheSizingZonesOfTheTitles) {
  Option(goColSizing, true);
  const TCursor normal = FGrille->Cursor;
  const auto curseurEn = [this](TPoint APoint) {
    // WM_NCHITTEST carries screen coordinates and WM_SETCURSOR carries none, so the grid has to
    // choose the cursor from the point of the hit test sent just before.
    const TPoint ecran = FGrille->ClientToScreen(APoint);
    FGrille->Perform(WM_NCHITTEST, 0, MAKELPARAM(ecran.X, ecran.Y));
    FGrille->Perform(WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return FGrille->Cursor;
  };
  EXPECT_EQ(curseurEn(Bord(2)), crHSplit);
  EXPECT_EQ(curseurEn(Centre(2, 3)), normal);
}

TEST_F(SourisGrille, ALinkCellShowsTheHandUntilTheMouseLeavesIt) {
  FGrille->PeindreListe();
  const TCursor normal = FGrille->Cursor;
  // No button is held, so this is plain hovering. The second point is one row lower in the same
  // column, where the cell is ordinary text.
  Souris(WM_MOUSEMOVE, Centre(4, 3), 0);
  EXPECT_EQ(FGrille->Cursor, crHandPoint);
  Souris(WM_MOUSEMOVE, Centre(4, 4), 0);
  EXPECT_EQ(FGrille->Cursor, normal);
}

class MenuGrille : public SourisGrille {
 protected:
  void SetUp() override {
    SourisGrille::SetUp();
    FMenu = CreerComposant<TMenuPositionEssai>(FGrille);
    FGrille->PopupMenu = FMenu;
  }
  // No WM_CONTEXTMENU is sent by hand, so the menu has to follow from the press and release
  // themselves.
  void ClicDroit(TPoint APoint) {
    Souris(WM_RBUTTONDOWN, APoint, MK_RBUTTON);
    Souris(WM_RBUTTONUP, APoint, 0);
  }
  TMenuPositionEssai* FMenu = nullptr;
};

TEST_F(MenuGrille, TheMenuKeyShowsTheMenuUnderTheFirstSelectedCellOrNothing) {
  // Position -1, -1 is how Windows marks a menu asked for from the keyboard. Without a selection
  // the grid answers 1 and shows nothing.
  EXPECT_EQ(FGrille->Perform(WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1)), 1);
  EXPECT_EQ(FMenu->Affichages, 0);

  Option(goCellSelect, true);
  // Cell (3, 6) is first in the list although (2, 4) is higher up, so "first" means the order
  // given.
  FGrille->SetCellulesSelectionnees({{3, 6}, {2, 4}});
  FGrille->Perform(WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1));
  const TRect cellule = FGrille->CellRect(3, 6);
  EXPECT_EQ(FMenu->Affichages, 1);
  EXPECT_EQ(FMenu->Point, FGrille->ClientToScreen({cellule.Left, cellule.Bottom}));
  EXPECT_EQ(FMenu->PopupComponent, static_cast<TComponent*>(FGrille));

  Option(goCellSelect, false);
  // With whole rows selected, the menu goes under column 0 of the first one, row 7.
  FGrille->SetSelection({7, 9});
  FGrille->Perform(WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1));
  const TRect ligne = FGrille->CellRect(0, 7);
  EXPECT_EQ(FMenu->Point, FGrille->ClientToScreen({ligne.Left, ligne.Bottom}));
}

TEST_F(MenuGrille, ARightClickShowsTheMenuOnlyOverTheSelection) {
  FGrille->SetQovOptions({AvecMultiSelec});
  FGrille->SetSelection({2});
  ClicDroit(Centre(2, 5));
  EXPECT_EQ(FMenu->Affichages, 0);
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{2}));

  ClicDroit(Centre(2, 2));
  EXPECT_EQ(FMenu->Affichages, 1);
  EXPECT_EQ(FMenu->Point, FGrille->ClientToScreen(Centre(2, 2)));

  // With this set, the right press selects row 5 first, so the same click that showed nothing
  // above now brings the menu. Affichages adds up over the test, hence 2.
  FGrille->ClicDroitSelectionne = true;
  ClicDroit(Centre(2, 5));
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{5}));
  EXPECT_EQ(FMenu->Affichages, 2);
}

}  // namespace
