// The in-place editing loop with a scripted cell editor: the cells visited from the end keys, the
// result, the host's moves, and a grid freed by its editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"

namespace {

// The edits' end keys, in order; the cells edited. Once the keys run out an edit stops the loop.
// Pendant runs inside the first edit, as a message handled in an editor's loop would.
struct TScriptEdition {
  std::vector<TypeToucheDeValidation> Touches;
  std::vector<TListCoord> Visites;
  std::function<void()> Pendant;

  // The visit is noted first, so it stays readable when Pendant frees the grid. Two keys lead to
  // three visits at most: the third edit finds none left and clears AContinuer, leaving AFin as it
  // came.
  void Editer(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AFin, bool& AContinuer) {
    Visites.push_back({ACol, ARow});
    // Emptied before it runs, so a nested or later edit cannot run it again.
    if (Pendant) std::exchange(Pendant, nullptr)();
    if (Touches.empty()) {
      AContinuer = false;
      return;
    }
    AFin = Touches.front();
    Touches.erase(Touches.begin());
  }
};

// A column whose cells span Spans[article] columns and whose edit operation is the script's.
class TColonneScriptee final : public TInfoColonne {
 public:
  TColonneScriptee(StringView ANom, int32_t ALargeur, TScriptEdition& AScript)
      : TInfoColonne(ANom, ALargeur, u""), FScript(AScript) {}
  bool GetInfosCell(uint32_t ANumero, TListQovDrawState&, TypeInfosCell& AInfo) override {
    AInfo.CreateStd(u"t", taLeftJustify, u"");
    // The span is looked up by article number, not by grid row, so it stays with its data whatever
    // the order of the rows.
    const auto span = Spans.find(ANumero);
    if (span != Spans.end()) AInfo.ColSpan = span->second;
    return true;
  }
  TypeActionEdition GetActionEdition(uint32_t, int32_t) override { return Action; }
  // The column may be freed inside: nothing of it is read after the script.
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AFin,
                                 bool& AContinuer) override {
    FScript.Editer(ACol, ARow, AFin, AContinuer);
  }
  std::map<uint32_t, int32_t> Spans;
  TypeActionEdition Action = aeDblClick;

 private:
  // A reference into the fixture: a test gives a new script by assigning FScript, with no need to
  // rebuild the columns.
  TScriptEdition& FScript;
};

class THoteEdition final : public THoteListeEssai {
 public:
  bool Refuse = false;
  // Receives the default move in its TPoint and may overwrite it; when it is unset the default
  // stands.
  std::function<void(TypeToucheDeValidation, TPoint&)> Deplacer;
  bool SurRequeteModification(TListCoord) override { return !Refuse; }
  void SurContinuerEdition(const TRect&, TypeToucheDeValidation AFin,
                           TPoint& ADeplacement) override {
    if (Deplacer) Deplacer(AFin, ADeplacement);
  }
  // This entry tells a loop that ended normally from one that never began or lost its grid.
  void SurTerminerEdition() override { Appels.push_back("terminer"); }
};

// Columns 1 to 4 of 200 (0 fixed) over data rows 1 to 4; column 2 is not editable and grid row
// 3 is hidden. The grid, 600 wide, scrolls to show column 4.
class BoucleEdition : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    FTable = Creer<TTablePeinte>();
    for (int32_t i = 0; i < 4; ++i) FArticles.push_back(FTable->Ajouter(u"ligne", i));
    FTable->Afficher();
    FGrille = GrilleSurFiche(100, &FHote);
    FGrille->SetDefaultRowHeight(20);
    // The widths add up to 40 + 4 * 200 = 840 for a grid of 600, so reaching column 4 forces a
    // scroll.
    for (int32_t c = 0; c < 5; ++c) {
      FColonnes.push_back(new TColonneScriptee(u"C" + String(1, static_cast<char16_t>(u'0' + c)),
                                               c == 0 ? 40 : 200, FScript));
      // The column now goes with the grid; the pointer kept in FColonnes is for settings only and
      // dangles once the form is freed.
      FGrille->AjouterColonne(FColonnes.back());
    }
    FColonnes[2]->SetEditable(false);
    FGrille->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTable)));
    // One heading row and four data rows; the height of 0 set next is what hides row 3.
    FGrille->SetRowCount(5);
    FGrille->SetRowHeights(3, 0);
    FGrille->SetQovOptions({AvecMultiSelec, AvecModification});
    FGrille->StockerAgencement();
    FHote.Appels.clear();
  }
  // The form and its grid go first, since the grid reads its rows from the table.
  void TearDown() override {
    Application()->DestroyComponents();
    Detruire(FTable);
  }

  // A press on cell (1, 2) whose edit frees the form: the visit is the only trace left.
  void EditerParSouris(UINT AMessage) {
    TForm* fiche = static_cast<TForm*>(FGrille->GetOwner());
    // tvRetour would lead on to row 4, so a single visit shows that the loop stopped because its
    // grid was gone. After Perform, FGrille points to a freed object; FScript and FHote belong to
    // the fixture and can still be read.
    FScript = {{tvRetour}, {}, [fiche] {
                 fiche->Release();
                 Application()->ProcessMessages();
               }};
    const TRect cellule = FGrille->CellRect(1, 2);
    FGrille->Perform(AMessage, MK_LBUTTON, MAKELPARAM(cellule.Left + 5, cellule.Top + 5));
    EXPECT_EQ(FScript.Visites, (std::vector<TListCoord>{{1, 2}}));
    EXPECT_FALSE(Termine());
  }
  bool Termine() const {
    return std::find(FHote.Appels.begin(), FHote.Appels.end(), "terminer") != FHote.Appels.end();
  }

  TScriptEdition FScript;
  THoteEdition FHote;
  TTablePeinte* FTable = nullptr;
  // FArticles[i] is the article added for data row i + 1.
  std::vector<uint32_t> FArticles;
  std::vector<TColonneScriptee*> FColonnes;
  TVeskListe* FGrille = nullptr;
};

// Each case gives the keys that end successive edits and the cells edited. As a trace, Page Up
// from row 4 reaches 2 since row 3 is hidden, Page Down returns to 4, Up goes to 2, Enter to 4,
// and the fifth edit, left without a key, stops the loop.
TEST_F(BoucleEdition, EndKeysLeadToTheNextEditableVisibleCell) {
  const struct {
    const char* Nom;
    TListCoord Depart;
    std::vector<TypeToucheDeValidation> Touches;
    std::vector<TListCoord> Visites;
    bool Resultat;
  } cas[] = {
      {"Tab skips column 2 and ends on the last column",
       {1, 1},
       {tvTabulationAvant, tvTabulationAvant, tvTabulationAvant},
       {{1, 1}, {3, 1}, {4, 1}},
       false},
      {"Enter moves down over the hidden row and ends on the last row",
       {3, 1},
       {tvRetour, tvRetour, tvRetour},
       {{3, 1}, {3, 2}, {3, 4}},
       true},
      {"Up on the first data row ends", {3, 1}, {tvFlecheHaut}, {{3, 1}}, false},
      {"Shift+Tab skips column 2 and stops before the fixed column",
       {4, 2},
       {tvTabulationArriere, tvTabulationArriere, tvTabulationArriere},
       {{4, 2}, {3, 2}, {1, 2}},
       false},
      {"Page Up and Down go by visible rows",
       {1, 4},
       {tvPageHaut, tvPageBas, tvFlecheHaut, tvRetour},
       {{1, 4}, {1, 2}, {1, 4}, {1, 2}, {1, 4}},
       false},
      {"no key: the loop stops", {1, 1}, {tvAucune}, {{1, 1}}, false},
      {"the editor ends the loop", {1, 1}, {}, {{1, 1}}, false},
      {"not editable: nothing edited", {2, 1}, {tvRetour}, {}, true},
  };
  for (const auto& c : cas) {
    FScript = {c.Touches, {}, nullptr};
    FHote.Appels.clear();
    // In this table the result is true for Enter past the last row and for a start cell that is
    // not editable; the other cases give false.
    EXPECT_EQ(FGrille->EditerCellules(c.Depart, 0, {0, 0}), c.Resultat) << c.Nom;
    EXPECT_EQ(FScript.Visites, c.Visites) << c.Nom;
    EXPECT_TRUE(Termine()) << c.Nom;
    EXPECT_EQ(FGrille->GetModeInteraction(), 0) << c.Nom;
    // Cases that reach column 4 have scrolled the grid, which must be put back.
    EXPECT_EQ(FGrille->GetLeftCol(), 1) << c.Nom << ": the first scrollable column comes back";
    EXPECT_FALSE(FGrille->EnEdition()) << c.Nom;
  }
}

TEST_F(BoucleEdition, TabFromAMergedCellLeavesTheWholeSpan) {
  // Data row 2's cell in column 3 covers column 4 as well.
  FColonnes[3]->Spans[FArticles[1]] = 2;
  FScript = {{tvTabulationAvant}, {}, nullptr};
  FGrille->EditerCellules({3, 2}, 0, {0, 0});
  EXPECT_EQ(FScript.Visites, (std::vector<TListCoord>{{3, 2}}));
  // Row 1 has no span, so the same Tab goes on to column 4; the second one leaves the row and ends
  // the loop.
  FScript = {{tvTabulationAvant, tvTabulationAvant}, {}, nullptr};
  FGrille->EditerCellules({3, 1}, 0, {0, 0});
  EXPECT_EQ(FScript.Visites, (std::vector<TListCoord>{{3, 1}, {4, 1}}));
}

TEST_F(BoucleEdition, TheHostsMoveReplacesTheDefaultOne) {
  std::vector<std::pair<TypeToucheDeValidation, TPoint>> recus;
  FHote.Deplacer = [&recus](TypeToucheDeValidation AFin, TPoint& ADeplacement) {
    recus.emplace_back(AFin, ADeplacement);
    ADeplacement = {0, 2};
  };
  FScript = {{tvTabulationAvant, tvTabulationAvant}, {}, nullptr};
  EXPECT_FALSE(FGrille->EditerCellules({1, 1}, 0, {0, 0}));
  // Two visible rows down from row 1 is row 4; none below it.
  EXPECT_EQ(FScript.Visites, (std::vector<TListCoord>{{1, 1}, {1, 4}}));
  ASSERT_EQ(recus.size(), 2u);
  EXPECT_EQ(recus[0].second, (TPoint{1, 0})) << "the default comes in";
}

TEST_F(BoucleEdition, ARefusedModificationEditsNothing) {
  // The refusal comes before the loop begins: no edit, and no SurTerminerEdition either.
  FHote.Refuse = true;
  FScript = {{tvRetour}, {}, nullptr};
  EXPECT_FALSE(FGrille->EditerCellules({1, 1}, 1, {0, 0}));
  EXPECT_TRUE(FScript.Visites.empty());
  EXPECT_TRUE(FHote.Appels.empty());
}

TEST_F(BoucleEdition, EachNewCellBecomesTheSelectionAndTheCurrentCell) {
  FScript = {{tvRetour, tvTabulationAvant}, {}, nullptr};
  // Enter goes from (1, 1) to (1, 2), then Tab passes column 2 to (3, 2), where the script runs
  // out; the state read afterwards belongs to that last cell.
  FGrille->EditerCellules({1, 1}, 0, {0, 0});
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{2}));
  EXPECT_EQ(FGrille->GetCelluleCourante(), (TListCoord{3, 2}));

  // The options are copied, changed and set back as a whole; with goCellSelect the selection is
  // read as cells instead of rows.
  TListOptions options = FGrille->GetOptions();
  options.Inclure(goCellSelect);
  FGrille->SetOptions(options);
  FScript = {{tvRetour, tvTabulationAvant}, {}, nullptr};
  FGrille->EditerCellules({1, 1}, 0, {0, 0});
  EXPECT_EQ(FGrille->GetCellulesSelectionnees(), (std::vector<TListCoord>{{3, 2}}));
}

// ContinuerEdition gives a move in columns and rows, not a destination. Mode 4 is the entry of a
// new line: there Enter goes right like Tab, and the other keys listed give no move.
TEST_F(BoucleEdition, WhileANewLineIsEnteredOnlyEnterAndTabGoOn) {
  const struct {
    TypeToucheDeValidation Fin;
    TPoint Normal, NouvelleLigne;
  } cas[] = {
      {tvRetour, {0, 1}, {1, 0}},
      {tvTabulationAvant, {1, 0}, {1, 0}},
      {tvTabulationArriere, {-1, 0}, {0, 0}},
      {tvFlecheHaut, {0, -1}, {0, 0}},
      {tvFlecheBas, {0, 1}, {0, 0}},
      {tvFlecheDroite, {1, 0}, {0, 0}},
      {tvDebut, {-1, 0}, {0, 0}},
      {tvPageBas, {0, 1}, {0, 0}},
      {tvAucune, {0, 0}, {0, 0}},
  };
  for (const auto& c : cas) {
    FGrille->SetModeInteraction(0);
    EXPECT_EQ(FGrille->ContinuerEdition({1, 1}, c.Fin), c.Normal) << static_cast<int>(c.Fin);
    FGrille->SetModeInteraction(4);
    EXPECT_EQ(FGrille->ContinuerEdition({1, 0}, c.Fin), c.NouvelleLigne) << static_cast<int>(c.Fin);
  }
  FGrille->SetModeInteraction(0);
}

TEST_F(BoucleEdition, AGridFreedByItsEditorEndsTheLoopWithoutTouchingIt) {
  TForm* fiche = static_cast<TForm*>(FGrille->GetOwner());
  // Two keys are scripted but a single visit is expected: the second would be used only if the
  // loop went on after the form had gone.
  FScript = {{tvRetour, tvRetour}, {}, [fiche] {
               // A form closed with caFree goes at the next message its editor's loop handles.
               fiche->Release();
               Application()->ProcessMessages();
             }};
  EXPECT_FALSE(FGrille->EditerCellules({1, 1}, 1, {5, 5}));
  EXPECT_EQ(FScript.Visites.size(), 1u);
  EXPECT_FALSE(Termine()) << "the host is not called";
}

TEST_F(BoucleEdition, AGridFreedByAnEditStartedWithAClickIsNotTouchedAfter) {
  // Makes a simple press start the edit; the column's default asks for a double click.
  FColonnes[1]->Action = aeClick;
  EditerParSouris(WM_LBUTTONDOWN);
}

TEST_F(BoucleEdition, AGridFreedByAnEditStartedWithADoubleClickIsNotTouchedAfter) {
  EditerParSouris(WM_LBUTTONDBLCLK);
}

}  // namespace
