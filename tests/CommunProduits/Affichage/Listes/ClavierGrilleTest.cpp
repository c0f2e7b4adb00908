// The grid's keyboard: moves of the current cell or row by each key and mode, Shift ranges,
// deployment with Left and Right, deletion asked of the host, and the type-ahead search on the
// loop's manual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"
#include "tests/Support/Affichage/Listes/CacheRessourcesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"

namespace {

// Host double that logs deletion and keyboard selection calls into Appels, the list the tests
// compare; AccepterSuppression decides the reply to the next deletion request.
class THoteClavier final : public THoteListeEssai {
 public:
  bool AccepterSuppression = true;
  bool SurRequeteSuppression(TListCoord ACell) override {
    // The request is logged before the answer is returned, so a refused deletion still leaves its
    // trace with the row number.
    Appels.push_back("requete suppression " + std::to_string(ACell.Y));
    return AccepterSuppression;
  }
  void DoSuppression() override { Appels.push_back("suppression"); }
  void NotifierSelectionClavier() override { Appels.push_back("selection clavier"); }
};

// Twenty texts in order, a number and a check mark per article, under one title row; the grid
// shows four data rows at a time.
class ClavierGrille : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  ClavierGrille() : FTable(Creer<TTablePeinte>()) {
    const char16_t* textes[] = {u"aaa", u"abc", u"abd", u"b", u"dab"};
    // The five real texts fill articles 0 to 4; the rest run from "xf" (i = 5) to "xt" (i = 19),
    // so no later text starts with a, b or d and the searches can only land on rows 1 to 5. The
    // number stored with each article is i, one less than its grid row.
    for (int32_t i = 0; i < 20; ++i)
      FTable->Ajouter(i < 5 ? String(textes[i]) : u"x" + String(1, char16_t(u'a' + i)), i);
    FTable->Afficher();
    FGrille = GrilleSurFiche(100, &FHote);
    FGrille->SetDefaultRowHeight(20);
    FGrille->SetColCount(4);
    FGrille->AjouterColonne(new TColonneFonction(u"Fixe", 40, nullptr));
    FGrille->AjouterColonne(new TColonneFonction(u"Nom", 80, [this](uint32_t A, TypeInfosCell& I) {
      I.CreateStd(FTable->Contenu(A)->texte, taLeftJustify, u"");
      return true;
    }));
    FGrille->AjouterColonne(
        new TColonneFonction(u"Nombre", 60, [this](uint32_t A, TypeInfosCell& I) {
          I.CreateNombre(FTable->Contenu(A)->nombre, 0, azVide, false);
          return true;
        }));
    FGrille->AjouterColonne(new TColonneFonction(u"Coche", 60, [](uint32_t, TypeInfosCell& I) {
      I.CreateCoche(csCocheVerteAvecCadre, false);
      return true;
    }));
    FGrille->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTable)));
    // One row more than the table has, for the title: row 0 is the title, article i sits on row i
    // + 1 and the last of the twenty articles is on row 20.
    FGrille->SetRowCount(FTable->GetNombreLignes() + 1);
    FGrille->SetBounds(0, 0, 400, 20 * 6 + 2);
    FGrille->StockerAgencement();
    FGrille->GetHandle();
    // The type-ahead search reads the column named here, which is why other tests swap this name
    // to search the check marks or the numbers.
    FHote.ColonnesTri = {u"Nom"};
    // Drops whatever the setup logged, so each test starts with an empty list.
    FHote.Appels.clear();
  }
  // The order matters: the grid first lets go of the table's interface, then the components are
  // destroyed, and the table goes last because the column functions read FTable. FHote is a
  // member, so it outlives this whole body.
  ~ClavierGrille() override {
    FGrille->LibererInterfaceur();
    Application()->DestroyComponents();
    Detruire(FTable);
  }

  void Touche(uint16_t AKey, TShiftState AShift = 0) { FGrille->KeyDown(AKey, AShift); }
  // Sends the character message alone, with no key press before it, so the search is exercised
  // apart from KeyDown.
  void Taper(char16_t ACaractere) { FGrille->Perform(WM_CHAR, ACaractere); }
  // Puts the grid in a known state: current cell, a selection of that one cell or row, and the
  // cell scrolled into view. The selection follows goCellSelect, so ModeCellule has to be called
  // before this. The log is cleared last, leaving only what the tested key causes.
  void Placer(TListCoord ACell) {
    FGrille->SetCelluleCourante(ACell);
    if (FGrille->GetOptions().Contient(goCellSelect))
      FGrille->SelectionnerCelluleUnique(ACell);
    else
      FGrille->SelectionnerLigneUnique(ACell);
    FGrille->RendreCelluleVisible(ACell);
    FHote.Appels.clear();
  }
  // Asks the grid for its visible row count instead of fixing one, so expected page moves follow
  // the real layout.
  int32_t Page() {
    TListQovDrawInfo info;
    FGrille->CalcDrawInfo(info);
    return FGrille->GetCellulesVisibles(info).cy;
  }
  void ModeCellule(bool ACellule) {
    TListOptions options = FGrille->GetOptions();
    if (ACellule)
      options.Inclure(goCellSelect);
    else
      options.Exclure(goCellSelect);
    FGrille->SetOptions(options);
  }

  // The check-box cells read their pictures from the image cache.
  TCacheRessourcesEnregistre FCacheImages;
  TTablePeinte* FTable;
  THoteClavier FHote;
  TVeskListe* FGrille = nullptr;
};

TEST_F(ClavierGrille, EachKeyMovesTheCurrentCellByItsMode) {
  const int32_t page = Page();
  // The page cases need a page of at least three rows: PgUp from row 3 can then only end on row 1
  // by being stopped there.
  ASSERT_GT(page, 2);
  const int32_t derniere = FGrille->GetRowCount() - 1;
  struct TCas {
    const char* Nom;
    bool Cellule;
    TListCoord Depart;
    uint16_t Touche;
    TShiftState Etat;
    TListCoord Arrivee;
  };
  // Expected cells are computed from the page and last row. With a page of 4 and a last row of 20,
  // PgDn from 16 lands on 20 and from 15 on 19, while PgUp from 12 lands on 8. Column 0 is the
  // fixed one, so Home in cell mode stops at column 1 and End at column 3.
  const TCas cas[] = {
      {"PgDn a page from the end goes to the end",
       false,
       {1, derniere - page},
       VK_NEXT,
       0,
       {1, derniere}},
      {"PgDn just above it moves a page",
       false,
       {1, derniere - page - 1},
       VK_NEXT,
       0,
       {1, derniere - 1}},
      {"PgUp near the top goes to the first row", false, {1, 3}, VK_PRIOR, 0, {1, 1}},
      {"PgUp a page", false, {1, 12}, VK_PRIOR, 0, {1, 12 - page}},
      {"Home in row mode keeps the column", false, {2, 10}, VK_HOME, 0, {2, 1}},
      {"Home in cell mode keeps the row", true, {3, 10}, VK_HOME, 0, {1, 10}},
      {"End in row mode", false, {2, 10}, VK_END, 0, {2, derniere}},
      {"End in cell mode", true, {1, 10}, VK_END, 0, {3, 10}},
      {"Down on the last row does nothing", false, {1, derniere}, VK_DOWN, 0, {1, derniere}},
      {"Up on the first data row does nothing", false, {1, 1}, VK_UP, 0, {1, 1}},
      {"Down", false, {1, 4}, VK_DOWN, 0, {1, 5}},
      {"Left in cell mode", true, {2, 4}, VK_LEFT, 0, {1, 4}},
      {"Right in cell mode stops at the last column", true, {3, 4}, VK_RIGHT, 0, {3, 4}},
      {"Ctrl+Home", true, {3, 14}, VK_HOME, ssCtrl, {1, 1}},
      {"Ctrl+End", false, {1, 4}, VK_END, ssCtrl, {3, derniere}},
  };
  // The cases share one grid, so the mode and the starting cell are set again each time; nothing
  // carries over from the previous key.
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    ModeCellule(c.Cellule);
    Placer(c.Depart);
    Touche(c.Touche, c.Etat);
    EXPECT_EQ(FGrille->GetCelluleCourante(), c.Arrivee);
    if (c.Cellule) {
      ASSERT_EQ(FGrille->GetCellulesSelectionnees().size(), 1u);
      EXPECT_EQ(FGrille->GetCellulesSelectionnees()[0], c.Arrivee);
    } else {
      EXPECT_EQ(FGrille->GetLignesSelectionnees(),
                std::vector<uint32_t>{static_cast<uint32_t>(c.Arrivee.Y)});
    }
    // The current row stays in view.
    EXPECT_LE(FGrille->GetTopRow(), c.Arrivee.Y);
    // Rows in view run from GetTopRow() to GetTopRow() + page - 1: with a top row of 17 and a page
    // of 4, row 20 is the last that passes.
    EXPECT_GT(FGrille->GetTopRow() + page, c.Arrivee.Y);
  }
}

TEST_F(ClavierGrille, ShiftDownGrowsTheSelectionOnlyWithMultipleSelection) {
  // Row 5 becomes the fixed end of the range; each Shift+Down moves the other end, giving 5 to 7
  // after two keys.
  Placer({1, 5});
  Touche(VK_DOWN, ssShift);
  Touche(VK_DOWN, ssShift);
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{5, 6, 7}));
  EXPECT_EQ(FGrille->GetCelluleCourante(), (TListCoord{1, 7}));
  EXPECT_EQ(FHote.Appels.front(), "selection clavier");
  // The selecting state lasts the key only.
  EXPECT_EQ(FGrille->GetEtatGrille(), 0);

  // With the options emptied, Shift no longer extends: the current row goes from 7 to 8 and the
  // three selected rows are replaced by that one.
  FGrille->SetQovOptions({});
  Touche(VK_DOWN, ssShift);
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{8}));
}

// Deletion passes three gates in turn: a selected row, the AvecSuppression option and the host's
// consent. The first step relies on the fixture selecting nothing, so Placer is not called here.
TEST_F(ClavierGrille, DeleteAsksTheHostForTheFirstSelectedRow) {
  FGrille->SetQovOptions({AvecMultiSelec, AvecSuppression});
  Touche(VK_DELETE);
  EXPECT_TRUE(FHote.Appels.empty()) << "nothing selected";
  FGrille->SetLignesSelectionnees({4, 6});
  FGrille->SetQovOptions({AvecMultiSelec});
  FHote.Appels.clear();
  Touche(VK_DELETE);
  EXPECT_TRUE(FHote.Appels.empty()) << "deletion not allowed";
  FGrille->SetQovOptions({AvecMultiSelec, AvecSuppression});
  FHote.AccepterSuppression = false;
  Touche(VK_DELETE);
  FHote.AccepterSuppression = true;
  Touche(VK_DELETE);
  // The refused key leaves a request alone; the accepted one leaves a request followed by the
  // deletion. Both name row 4, the first of the selected rows 4 and 6.
  EXPECT_EQ(FHote.Appels, (std::vector<std::string>{"requete suppression 4",
                                                    "requete suppression 4", "suppression"}));
}

TEST_F(ClavierGrille, EscapeTellsTheHostOnlyWhileANewLineIsEntered) {
  FGrille->SetQovOptions({AvecMultiSelec, AvecModification});
  Touche(VK_ESCAPE);
  EXPECT_TRUE(FHote.Appels.empty());
  // The same key is tried before and after the mode change, so the host call can only come from
  // the mode, not from AvecModification.
  FGrille->SetModeInteraction(4);
  Touche(VK_ESCAPE);
  EXPECT_EQ(FHote.Appels, std::vector<std::string>{"selection"});
  FGrille->SetModeInteraction(0);
}

// The waiting time depends on the length of the text and starts again with each character. Both
// sides of a limit are checked: one millisecond before it the text is still there, at the limit it
// is gone.
TEST_F(ClavierGrille, TypedTextExtendsUntilTheTimerOfItsLength) {
  Placer({1, 10});
  Taper(u'a');
  EXPECT_EQ(FGrille->GetCelluleCourante().Y, 1);  // "aaa"
  Attendre(1200);
  Taper(u'b');
  EXPECT_EQ(FGrille->GetTexteRecherche(), u"ab");
  EXPECT_EQ(FGrille->GetCelluleCourante().Y, 2);  // "abc"
  EXPECT_EQ(FGrille->GetDernierMatch().Methode, apStartsWith);
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), std::vector<uint32_t>{2});
  // Two characters: 1,600 ms.
  Attendre(1599);
  // Typed at 1,599 ms, one short of the limit, so it still extends "ab" and moves on from "abc" to
  // "abd".
  Taper(u'd');
  EXPECT_EQ(FGrille->GetTexteRecherche(), u"abd");
  EXPECT_EQ(FGrille->GetCelluleCourante().Y, 3);
  Attendre(1899);
  EXPECT_EQ(FGrille->GetTexteRecherche(), u"abd") << "three characters: 1,900 ms";
  Attendre(1);
  EXPECT_EQ(FGrille->GetTexteRecherche(), u"");
  // Expiry also forgets the last match, while an index of -1 stands for none.
  EXPECT_EQ(FGrille->GetDernierMatch().Index, -1);

  Taper(u'a');
  Taper(u'b');
  Attendre(1600);
  // The wait has reached the limit exactly, so this character opens a new search: it finds "dab"
  // on row 5, where "abd" would have given row 3.
  Taper(u'd');
  EXPECT_EQ(FGrille->GetTexteRecherche(), u"d");
  EXPECT_EQ(FGrille->GetCelluleCourante().Y, 5);  // "dab"

  // Five characters and more: 2,500 ms.
  for (const char16_t c : u"abcdef") Taper(c);
  // The loop runs over the whole literal, including its closing null character; the expected text
  // is the earlier d plus six letters, so the null must add nothing.
  EXPECT_EQ(FGrille->GetTexteRecherche(), u"dabcdef");
  Attendre(2499);
  EXPECT_EQ(FGrille->GetTexteRecherche(), u"dabcdef");
  Attendre(1);
  EXPECT_EQ(FGrille->GetTexteRecherche(), u"");
}

TEST_F(ClavierGrille, BackspaceEscapeAndEnterShapeTheSearch) {
  Placer({1, 1});
  Taper(u'd');
  Taper(u'a');
  // Removes the last character only, leaving "d" from "da"; Escape then empties the text in one
  // go.
  Taper(VK_BACK);
  EXPECT_EQ(FGrille->GetTexteRecherche(), u"d");
  Taper(VK_ESCAPE);
  EXPECT_EQ(FGrille->GetTexteRecherche(), u"");
  EXPECT_EQ(FGrille->GetModeRecherche(), 0);
  Taper(u'b');
  EXPECT_EQ(FGrille->GetCelluleCourante().Y, 4);
  Taper(VK_RETURN);
  EXPECT_EQ(FGrille->GetTexteRecherche(), u"");
  // A key that moves ends the search too.
  Taper(u'a');
  // The current row was 4, so a new search also reaches rows above it.
  EXPECT_EQ(FGrille->GetCelluleCourante().Y, 1);
  Touche(VK_DOWN);
  EXPECT_EQ(FGrille->GetCelluleCourante().Y, 2);
  EXPECT_EQ(FGrille->GetTexteRecherche(), u"");
}

// As a person types: each character comes with its key's press and release.
TEST_F(ClavierGrille, KeysTypedThroughTheToolkitExtendOneSearch) {
  // The global Taper is called with its scope because the fixture's own Taper hides it. Here key
  // presses also reach the grid, and unlike Down in the previous test they must not end the
  // search.
  Placer({1, 10});
  ::Taper(*FGrille, QStringLiteral("ab"));
  EXPECT_EQ(FGrille->GetCelluleCourante().Y, 2);  // "abc"
  EnvoyerTouche(*FGrille, Qt::Key_Space, {}, QStringLiteral(" "));
  ::Taper(*FGrille, QStringLiteral("d"));
  // The space counts as text, and the search text is kept even though no row starts with "ab d".
  EXPECT_EQ(FGrille->GetTexteRecherche(), u"ab d");
}

TEST_F(ClavierGrille, CheckMarksAreNotSearchedAndNumbersAreReadAsValues) {
  FHote.ColonnesTri = {u"Coche"};
  Placer({1, 10});
  Taper(u'a');
  // Row 1 holds "aaa" in the Nom column, so staying on row 10 shows that the search does not fall
  // back to another column.
  EXPECT_EQ(FGrille->GetCelluleCourante().Y, 10);
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), std::vector<uint32_t>{10});
  EXPECT_EQ(FGrille->GetDernierMatch().Index, -1);

  // A number column reads the text as a value.
  Taper(VK_ESCAPE);
  FHote.ColonnesTri = {u"Nombre"};
  Taper(u'7');
  // The value 7 belongs to article 7, which sits on row 8 below the title.
  EXPECT_EQ(FGrille->GetCelluleCourante().Y, 8);
  EXPECT_EQ(FGrille->GetDernierMatch().Methode, apValeur);
}

TEST_F(ClavierGrille, TheHostsParserAnswersWithADataRow) {
  class THoteParseur final : public THoteListeEssai {
   public:
    String Recu;
    bool SurParseur(const String& ATexte, int32_t& AResultat) override {
      Recu = ATexte;
      // No text starts with z, so reaching row 12 can only come from this answer.
      AResultat = 12;
      return true;
    }
  } hote;
  hote.ColonnesTri = {u"Nom"};
  FGrille->SetHote(&hote);
  Taper(u'z');
  EXPECT_EQ(hote.Recu, u"z");
  EXPECT_EQ(FGrille->GetModeRecherche(), 2);
  EXPECT_EQ(FGrille->GetCelluleCourante().Y, 12);
  // The local host dies at the end of this body while the grid lives until the fixture's
  // destructor, so the grid must be given back the fixture's host first.
  FGrille->SetHote(&FHote);
}

// A tree: g (collapsed, children g1 and g2), then h.
class ClavierGrilleArbre : public TBoucleFichesEssai {
 protected:
  ClavierGrilleArbre() : FTable(Creer<TTablePeinte>()) {
    TypeLignePeinte ligne;
    ligne.texte = u"g";
    ligne.cumul = ligne.deployable = true;
    // The returned article number serves as parent for the two children and appears in the host's
    // log; it is not a grid row.
    g = FTable->AjouterArticle(ligne);
    g1 = FTable->Ajouter(u"g1", 0, g);
    g2 = FTable->Ajouter(u"g2", 0, g);
    h = FTable->Ajouter(u"h");
    FTable->Afficher();
    FGrille = GrilleSurFiche(100, &FHote);
    FGrille->SetDefaultRowHeight(20);
    FGrille->AjouterColonne(new TColonneFonction(u"Nom", 80, nullptr));
    FGrille->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTable)));
    // While g is collapsed this gives 3 rows: title, g and h. Deployed, g1 and g2 take rows 2 and
    // 3 and h moves down to row 4.
    FGrille->SetRowCount(FTable->GetNombreLignes() + 1);
    FGrille->StockerAgencement();
  }
  // Same order as in the other fixture: interface released, components destroyed, then the table.
  ~ClavierGrilleArbre() override {
    FGrille->LibererInterfaceur();
    Application()->DestroyComponents();
    Detruire(FTable);
  }

  THoteListeEssai FHote;
  TTablePeinte* FTable;
  TVeskListe* FGrille = nullptr;
  uint32_t g, g1, g2, h;
};

TEST_F(ClavierGrilleArbre, RightDeploysACollapsedCumulThenMovesToItsFirstChild) {
  ASSERT_EQ(FGrille->GetRowCount(), 3);
  FGrille->SetCelluleCourante({0, 1});
  uint16_t droite = VK_RIGHT;
  FGrille->KeyDown(droite, 0);
  EXPECT_EQ(FGrille->GetRowCount(), 5);
  EXPECT_EQ(FGrille->GetCelluleCourante(), (TListCoord{0, 1}));
  EXPECT_EQ(FHote.Appels.back(), "deploiement " + std::to_string(g));
  // The key is set again before each call, so the test does not depend on what KeyDown left in the
  // variable.
  droite = VK_RIGHT;
  FGrille->KeyDown(droite, 0);
  // Its cumul record does not let it be selected: the grid only moves to it.
  EXPECT_EQ(FGrille->GetCelluleCourante(), (TListCoord{0, 2}));
  EXPECT_TRUE(FGrille->GetLignesSelectionnees().empty());

  // Left goes back to the parent, then collapses it.
  uint16_t gauche = VK_LEFT;
  FGrille->KeyDown(gauche, 0);
  // From a child, Left only moves up to the parent; the row count falls back to 3 on the next
  // Left, pressed on g itself.
  EXPECT_EQ(FGrille->GetCelluleCourante().Y, 1);
  gauche = VK_LEFT;
  FGrille->KeyDown(gauche, 0);
  EXPECT_EQ(FGrille->GetRowCount(), 3);
  EXPECT_EQ(FHote.Appels.back(), "repli " + std::to_string(g));
}

}  // namespace
