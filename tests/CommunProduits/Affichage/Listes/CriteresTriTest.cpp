/*
 * Checks the sort criteria of a skinned list: their cursors, their menu, their arrows, and the
 * order of rows that results. A title click or a menu choice moves a cursor, the host passes the
 * columns to the adapter, and the adapter sorts its articles. Affiches reads that order back, and
 * Reference works it out separately with a standard sort for comparison. Tests that need data call
 * Lier before anything that depends on the adapter. The last test captures whole lists and their
 * sort menus as pictures.
 */
#include "CommunProduits/Affichage/Listes/CriteresTri.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/CaptureMenuEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/Listes/AdaptateurXiEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"

namespace {

// Host columns 1 name, 2 town, 3 amount, as the adapter numbers them.
class TArticlesEssai final : public TXiTableAffListe<TypeLigneEssai> {
 public:
  bool ComparerColonneT(const TypeLigneEssai& A, const TypeLigneEssai& B, int32_t ACol,
                        int& AResult) override {
    switch (ACol) {
      case -2:
        // The difference of two comparisons gives 1, 0 or -1 without subtracting the unsigned
        // keys, which would wrap: for 3 and 5 it gives 0 - 1 = -1.
        AResult = (A.cle > B.cle) - (A.cle < B.cle);
        return true;
      case 1:
        AResult = ComparerTextes(A.nom, B.nom);
        return true;
      case 2:
        AResult = ComparerTextes(A.ville, B.ville);
        return true;
      case 3:
        AResult = (A.montant > B.montant) - (A.montant < B.montant);
        return true;
      default:
        // False tells the caller that the column cannot be compared, and AResult is left
        // untouched.
        return false;
    }
  }

 protected:
  ~TArticlesEssai() override = default;
};

// A host whose smart search a test opens, and whose sort menu records where it opened.
class THoteTri final : public TKzSkinListe {
 public:
  using TKzSkinListe::TKzSkinListe;
  bool Recherche = false;
  std::vector<TPoint> MenusOuverts;
  bool RechercheAffichee() const override { return Recherche; }
  // Replaces the real menu, which would wait for a choice, with a note of the position.
  void OuvrirMenuTri(TPoint AEcran) override { MenusOuverts.push_back(AEcran); }
};

class CriteresTri : public TBoucleFichesEssai {
 protected:
  CriteresTri() {
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(100, 100, 700, 500);
    fiche->Show();
    FHote = CreerComposant<THoteTri>(fiche);
    FHote->SetParent(fiche);
    FHote->SetBounds(0, 0, 600, 400);
    for (const char16_t* nom : {u"Nom", u"Ville", u"Montant", u"D", u"E", u"F"})
      FHote->AjouterColonne(new TInfoColonne(nom, 80, u""));
  }
  ~CriteresTri() override {
    if (FTable) {
      // The list must let go of the adapter before the table is destroyed. Tests that never call
      // Lier leave FTable null and skip both steps.
      FHote->GetListe()->LibererInterfaceur();
      Detruire(FTable);
    }
  }
  void Lier(int32_t ANombre) {
    FTable = Creer<TArticlesEssai>();
    FTable->DeclarerChampsArborescence(u"parent", u"", u"", u"", u"rang", u"visible");
    // The fixed seed gives the same rows on every run, so a failure can be reproduced.
    std::mt19937 aleas(7);
    const char16_t* villes[] = {u"Arles", u"Brest", u"Caen", u"Dax", u"Évry"};
    for (int32_t i = 0; i < ANombre; ++i) {
      TypeLigneEssai ligne;
      // With 997 possible names, 5 towns and 50 amounts, a table of 10000 rows is bound to hold
      // equal values, which brings the second criterion and the key into play. The key is the loop
      // index, so no two rows tie completely.
      ligne.nom = u"n" + DepuisUtf8(std::to_string(aleas() % 997));
      ligne.ville = villes[aleas() % 5];
      ligne.montant = static_cast<int32_t>(aleas() % 50);
      ligne.cle = static_cast<uint32_t>(i);
      FTable->AjouterArticle(ligne);
    }
    FTable->RecalculerVisibles();
    FTable->Retrier();
    FHote->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTable)));
    // The grid counts its fixed rows too, so they are added to the adapter's number of lines.
    FHote->SetRowCount(FTable->GetNombreLignes() + FHote->GetFixedRows());
  }
  uint32_t ArticleDeLigne(int32_t ALigne) {
    // Ranks start at 1 and follow the fixed rows: with one fixed row, grid row 1 is rank 1.
    // LigneDeArticle does the reverse.
    return FTable->GetNumeroDuRang(ALigne - FHote->GetFixedRows() + 1);
  }
  int32_t LigneDeArticle(uint32_t AArticle) {
    return FTable->RangDansTriCourant(AArticle) + FHote->GetFixedRows() - 1;
  }
  // The reference: the articles sorted by the criteria, then by key.
  std::vector<uint32_t> Reference(int32_t AColonne1, int8_t ASens1, int32_t AColonne2,
                                  int8_t ASens2) {
    std::vector<uint32_t> numeros;
    for (int32_t r = 1; r <= FTable->GetNombreLignes(); ++r)
      numeros.push_back(FTable->GetNumeroDuRang(r));
    const auto valeur = [this](uint32_t ANumero) {
      TypeLigneEssai ligne;
      FTable->LireArticle(ANumero, static_cast<void*>(&ligne));
      return ligne;
    };
    std::stable_sort(numeros.begin(), numeros.end(), [&](uint32_t A, uint32_t B) {
      const TypeLigneEssai a = valeur(A), b = valeur(B);
      for (auto [colonne, sens] : {std::pair{AColonne1, ASens1}, std::pair{AColonne2, ASens2}}) {
        int r = 0;
        // A column of 0 or less means no such criterion, and a tie moves on to the next one. The
        // direction is 1 or -1: for a descending sort, r = 1 gives 1 * -1 < 0, so the larger value
        // comes first.
        if (colonne > 0 && FTable->ComparerColonneT(a, b, colonne, r) && r != 0)
          return r * sens < 0;
      }
      // The unique key settles the remaining ties, which leaves just one correct order to compare
      // with.
      return a.cle < b.cle;
    });
    return numeros;
  }
  std::vector<uint32_t> Affiches() {
    std::vector<uint32_t> numeros;
    for (int32_t r = 1; r <= FTable->GetNombreLignes(); ++r)
      numeros.push_back(FTable->GetNumeroDuRang(r));
    return numeros;
  }

  THoteTri* FHote = nullptr;
  TArticlesEssai* FTable = nullptr;
};

TEST_F(CriteresTri, TheNumberOfCriteriaIsClampedAndTheMenuOnlyExistsForTwo) {
  // The 5 asked for is brought down to the maximum of 2.
  FHote->SetNombreTris(5);
  EXPECT_EQ(FHote->GetNombreTris(), 2);
  ASSERT_NE(FHote->GetMenuTri(), nullptr);
  std::vector<String> legendes;
  for (int32_t i = 0; i < FHote->GetMenuTri()->GetItems()->GetCount(); ++i)
    legendes.push_back(FHote->GetMenuTri()->GetItems()->GetItems(i)->Caption);
  EXPECT_EQ(legendes, (std::vector<String>{u"Tri 1", u"Tri 2"})) << "no adapter: no direction";
  // Binding the adapter rebuilds the menu: each criterion now has an item for each direction, four
  // in all.
  Lier(20);
  legendes.clear();
  for (int32_t i = 0; i < FHote->GetMenuTri()->GetItems()->GetCount(); ++i)
    legendes.push_back(FHote->GetMenuTri()->GetItems()->GetItems(i)->Caption);
  EXPECT_EQ(legendes, (std::vector<String>{u"Tri 1 croissant", u"Tri 1 décroissant",
                                           u"Tri 2 croissant", u"Tri 2 décroissant"}));
  // There is no third criterion: reading its name gives an empty text, writing it does nothing and
  // its cursor is null.
  EXPECT_EQ(FHote->GetNomColonneTri(3), u"");
  FHote->SetNomColonneTri(3, u"Ville");
  EXPECT_EQ(FHote->GetCurseurTri(3), nullptr);
}

TEST_F(CriteresTri, OneCriterionTwoTitleClicksSortAscendingThenDescending) {
  Lier(10000);
  ASSERT_EQ(FTable->GetNombreLignes(), 10000);
  FHote->SetNombreTris(1);
  FHote->TrierParTitre(u"Ville", 5, 5);
  EXPECT_EQ(FHote->GetNomColonneTri(1), u"Ville");
  // Ville is host column 2; the -1 stands for the missing second criterion.
  EXPECT_EQ(Affiches(), Reference(2, 1, -1, 1));
  // A second click on the column already sorted keeps it and reverses the direction.
  FHote->TrierParTitre(u"Ville", 5, 5);
  EXPECT_EQ(FHote->GetCurseurTri(1)->GetSensTri(), -1);
  EXPECT_EQ(Affiches(), Reference(2, -1, -1, 1));
  EXPECT_TRUE(FHote->MenusOuverts.empty());
}

// Each item's picture: a square of the menu check's size on the menu colour, a triangle up for
// ascending and down for descending, black for criterion 1 and white for criterion 2.
TEST_F(CriteresTri, TheSortMenuItemsShowTheirDirectionAndCriterion) {
  Lier(5);
  FHote->SetNombreTris(2);
  TMenuItem& items = *FHote->GetMenuTri()->GetItems();
  ASSERT_EQ(items.GetCount(), 4);
  const int32_t cote = GetSystemMetricsForDpi(SM_CYMENUCHECK, 96);
  for (int32_t i = 0; i < 4; ++i) {
    TBitmap& image = *items.GetItems(i)->GetBitmap();
    ASSERT_EQ(image.GetWidth(), cote);
    ASSERT_EQ(image.GetHeight(), cote);
    EXPECT_EQ(image.GetTransparentColor(), clMenu);
    // These lines find the triangle inside the square. With a side of 15, the arrow is 10 wide,
    // gauche is 2, haut is 5 and the middle column is 2 + 5 + 1 = 8. Pointing up, row 9 must be
    // filled and row 4 empty; pointing down, row 7 must be filled and row 12 empty.
    const int32_t fleche = cote * 2 / 3;
    const int32_t gauche = (cote - fleche) / 2, haut = fleche / 2;
    // Items alternate ascending and descending, and the first two belong to criterion 1.
    const bool croissant = i % 2 == 0;
    // The base's middle is filled, the row past the apex is not.
    TCanvas& canvas = *image.GetCanvas();
    const int32_t milieu = gauche + fleche / 2 + 1;
    const int32_t dedans = croissant ? haut + fleche / 2 - 1 : haut + 2;
    const int32_t dehors = croissant ? haut - 1 : haut + fleche / 2 + 2;
    EXPECT_EQ(canvas.GetPixel(milieu, dedans), i < 2 ? clBlack : TColor{0xFFFFFF}) << i;
    EXPECT_EQ(canvas.GetPixel(milieu, dehors), canvas.GetPixel(0, 0)) << i;
  }
}

TEST_F(CriteresTri, TwoCriteriaATitleClickOpensTheMenuAtTheMouse) {
  Lier(50);
  FHote->SetNombreTris(2);
  FHote->TrierParTitre(u"Montant", 30, 7);
  ASSERT_EQ(FHote->MenusOuverts.size(), 1u);
  // The click is given in the grid's client coordinates, while the menu opens at a screen
  // position.
  EXPECT_EQ(FHote->MenusOuverts[0], FHote->GetListe()->ClientToScreen({30, 7}));
  EXPECT_EQ(FHote->GetColonneMenuTri(), 3);
}

TEST_F(CriteresTri, ChoosingCriterionOneOnCriterionTwosColumnSwapsThemAndFiresOnce) {
  Lier(10000);
  FHote->SetNombreTris(2);
  FHote->SetNomColonneTri(1, u"Nom");
  FHote->SetNomColonneTri(2, u"Ville");
  struct TJournal {
    std::vector<std::vector<int32_t>> Tris;
    void Noter(TObject*, const std::vector<int32_t>& ATris) { Tris.push_back(ATris); }
  } journal;
  // The page sorts itself: it writes the columns the cursors hold.
  struct TPage {
    THoteTri* Hote;
    TArticlesEssai* Table;
    TJournal* Journal;
    void Trier(TObject* ASender, const std::vector<int32_t>& ATris) {
      Journal->Noter(ASender, ATris);
      // With a handler set, the sorting is left to the page, so it has to write both columns
      // itself. It reads them from the cursors, which already hold their new places when the event
      // fires.
      Table->SetColonnesTris(Hote->GetCurseurTri(1)->GetNumeroColonne(),
                             Hote->GetCurseurTri(2)->GetNumeroColonne());
    }
  } page{FHote, FTable, &journal};
  FHote->SurTrierColonnes = TTrisChangesEvent(&page, &TPage::Trier);
  // With two criteria this click sorts nothing: it only makes Ville the column that the menu
  // choice applies to.
  FHote->TrierParTitre(u"Ville", 5, 5);
  FHote->GetMenuTri()->GetItems()->GetItems(0)->Click();  // "Tri 1 croissant"
  EXPECT_EQ(FHote->GetNomColonneTri(1), u"Ville");
  EXPECT_EQ(FHote->GetNomColonneTri(2), u"Nom");
  // One event names both criteria, because the swap moved both; two separate events would make the
  // page sort twice.
  EXPECT_EQ(journal.Tris, (std::vector<std::vector<int32_t>>{{1, 2}}));
  EXPECT_EQ(Affiches(), Reference(2, 1, 1, 1));
  // The same choice again changes nothing.
  FHote->GetMenuTri()->GetItems()->GetItems(0)->Click();
  EXPECT_EQ(journal.Tris.size(), 1u);
}

TEST_F(CriteresTri, WithoutHandlerTheSwapWritesBothColumnsToTheAdapter) {
  Lier(300);
  FHote->SetNombreTris(2);
  FHote->SetNomColonneTri(1, u"Nom");
  FHote->SetNomColonneTri(2, u"Ville");
  FHote->TrierParTitre(u"Ville", 5, 5);
  FHote->GetMenuTri()->GetItems()->GetItems(1)->Click();  // "Tri 1 décroissant"
  int32_t c1 = 0, c2 = 0;
  FTable->GetColonnesTris(c1, c2);
  EXPECT_EQ(c1, 2);
  EXPECT_EQ(c2, 1);
  // The new first criterion takes the chosen descending direction, while Nom, now second, is
  // ascending.
  EXPECT_EQ(Affiches(), Reference(2, -1, 1, 1));
}

// Random title clicks, menu choices and column changes against the reference; the selection,
// the row heights and the rows the smart search hides follow their articles.
TEST_F(CriteresTri, RandomSortsKeepSelectionHeightsAndHiddenRowsByArticle) {
  Lier(2000);
  FHote->SetNombreTris(2);
  std::mt19937 aleas(11);
  const int32_t fixes = FHote->GetFixedRows();
  // The host now reports its smart search as open, and rows of height 0 stand for the ones it
  // hides. They still count as rows, so the total stays at 2000.
  FHote->Recherche = true;
  ASSERT_EQ(FHote->GetRowCount(), fixes + 2000);
  for (int32_t etape = 0; etape < 40; ++etape) {
    SCOPED_TRACE(etape);
    // Three selected rows, two custom heights, one hidden row.
    std::set<uint32_t> lignes;
    while (lignes.size() < 3) lignes.insert(1 + aleas() % 2000);
    FHote->GetListe()->SetLignesSelectionnees({lignes.begin(), lignes.end()});
    std::set<uint32_t> selection;
    // The selection is kept as article numbers, because the sort moves rows and a row number taken
    // now would mean another article afterwards.
    for (uint32_t l : lignes) selection.insert(ArticleDeLigne(fixes + static_cast<int32_t>(l) - 1));
    std::map<uint32_t, int32_t> hauteurs;
    // Both heights may fall on the same row. The later one, 0, then wins in the grid and in the
    // map alike, so the check still holds.
    for (int32_t h : {40, 0}) {
      const int32_t ligne = fixes + static_cast<int32_t>(aleas() % 2000);
      FHote->GetListe()->SetRowHeights(ligne, h);
      hauteurs[ArticleDeLigne(ligne)] = h;
    }
    switch (aleas() % 3) {
      case 0:
        // The choice stays within columns 1 to 3, the ones the table knows how to compare.
        FHote->TrierParTitre(FHote->GetNomColonne(1 + aleas() % 3), 1, 1);
        FHote->GetMenuTri()->GetItems()->GetItems(static_cast<int32_t>(aleas() % 4))->Click();
        break;
      case 1:
        FHote->GetCurseurTri(1)->SetNumeroColonne(1 + aleas() % 3);
        break;
      default:
        FHote->GetCurseurTri(2)->SetNumeroColonne(1 + aleas() % 3);
        break;
    }
    const TCurseurTri& t1 = *FHote->GetCurseurTri(1);
    const TCurseurTri& t2 = *FHote->GetCurseurTri(2);
    // Two criteria never share a column, whichever of the three ways changed them.
    ASSERT_NE(t1.GetNumeroColonne(), t2.GetNumeroColonne());
    // A criterion that has not been set yet is on column 0, which is handed to Reference as -1 and
    // ignored there.
    EXPECT_EQ(Affiches(),
              Reference(t1.GetNumeroColonne() > 0 ? t1.GetNumeroColonne() : -1, t1.GetSensTri(),
                        t2.GetNumeroColonne() > 0 ? t2.GetNumeroColonne() : -1, t2.GetSensTri()));
    std::set<uint32_t> apres;
    for (uint32_t l : FHote->GetLignesSelectionnees())
      apres.insert(ArticleDeLigne(fixes + static_cast<int32_t>(l) - 1));
    // The selection is compared only when no selected article was hidden in this step; the heights
    // are checked either way.
    if (!std::any_of(hauteurs.begin(), hauteurs.end(),
                     [&](auto& h) { return h.second == 0 && selection.contains(h.first); }))
      EXPECT_EQ(apres, selection);
    for (const auto& [article, hauteur] : hauteurs)
      EXPECT_EQ(FHote->GetListe()->GetRowHeights(LigneDeArticle(article)), hauteur);
    // Back to plain rows for the next step.
    for (const auto& [article, hauteur] : hauteurs)
      FHote->GetListe()->SetRowHeights(LigneDeArticle(article), FHote->GetDefaultRowHeight());
  }
}

TEST_F(CriteresTri, ACursorMovesToTheNearestUsableColumnLeftThenRight) {
  struct TCas {
    const char* Nom;
    std::vector<String> Masquees;
    std::vector<String> Refusees;
    bool DroiteFixe;
    // The column asked for criterion 1 and the one it must end on. It starts on 3, which is why a
    // move that finds nothing usable ends on 3. Asking for 5, held by criterion 2, with D hidden
    // tries 4, then settles on 3.
    int32_t Demandee, Attendue;
  };
  // Criterion 2 stays on column 5 (E); the columns in order: Nom Ville Montant D E F.
  const std::vector<TCas> cas = {
      {"usable as asked", {}, {}, false, 4, 4},
      {"the other criterion's column: left", {}, {}, false, 5, 4},
      {"left hidden: further left", {u"D"}, {}, false, 5, 3},
      {"left refused: further left", {}, {u"D", u"Montant"}, false, 5, 2},
      {"nothing on the left: the right", {u"Nom", u"Ville", u"Montant", u"D"}, {}, false, 5, 6},
      {"a hidden column shown at the right is usable", {u"F"}, {}, true, 6, 6},
      {"everything refused: stays", {}, {u"Nom", u"Ville", u"Montant", u"D", u"F"}, false, 5, 3},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->Show();
    THoteTri* hote = CreerComposant<THoteTri>(fiche);
    hote->SetParent(fiche);
    hote->SetBounds(0, 0, 600, 400);
    std::vector<TInfoColonne*> colonnes;
    for (const char16_t* nom : {u"Nom", u"Ville", u"Montant", u"D", u"E", u"F"}) {
      colonnes.push_back(new TInfoColonne(nom, 80, u""));
      hote->AjouterColonne(colonnes.back());
    }
    if (c.DroiteFixe) hote->AjouterFixedRightCol(colonnes[5]);
    hote->SetNombreTris(2);
    hote->GetCurseurTri(1)->SetNumeroColonne(3);
    hote->GetCurseurTri(2)->SetNumeroColonne(5);
    // Columns are hidden and refusals plugged in only after both cursors have their starting
    // places, so they weigh on the tested move alone.
    for (const String& nom : c.Masquees) hote->SetColonneVisible(nom, false);
    struct TRefus {
      const std::vector<String>* Noms;
      void Autoriser(TObject*, int32_t, int32_t, const String& ANom, bool& AAccepter) {
        // The sort is allowed unless the column's name is in the refused list.
        AAccepter = std::find(Noms->begin(), Noms->end(), ANom) == Noms->end();
      }
    } refus{&c.Refusees};
    hote->SurAutoriserTri = TTriAutoriseEvent(&refus, &TRefus::Autoriser);
    hote->GetCurseurTri(1)->SetNumeroColonne(c.Demandee);
    EXPECT_EQ(hote->GetCurseurTri(1)->GetNumeroColonne(), c.Attendue);
    EXPECT_EQ(hote->GetCurseurTri(2)->GetNumeroColonne(), 5);
    // The handler points to a local that dies with this iteration, while the host lives on with
    // its form.
    hote->SurAutoriserTri = {};
  }
}

TEST_F(CriteresTri, OutOfRangeColumnsAndUnknownNamesChangeNothing) {
  FHote->SetNombreTris(1);
  TCurseurTri* curseur = FHote->GetCurseurTri(1);
  EXPECT_EQ(curseur->GetNomColonne(), u"");
  // There are six columns, numbered from 1, so 0, -1 and 7 all fall outside. The cursor keeps its
  // 0, which means no column.
  for (int32_t colonne : {0, -1, 7}) curseur->SetNumeroColonne(colonne);
  curseur->SetNomColonne(u"Inconnue");
  EXPECT_EQ(curseur->GetNumeroColonne(), 0);
  curseur->SetNomColonne(u"Montant");
  EXPECT_EQ(curseur->GetNomColonne(), u"Montant");
}

TEST_F(CriteresTri, TheSecondArrowIsTwoPixelsSmallerInReversedColours) {
  Lier(20);
  TVeskListe* grille = FHote->GetListe();
  TBitmap image;
  PreparerBitmap(image, 120, 40, clBlack);
  image.GetCanvas()->GetFont()->Assign(*grille->GetFont());
  grille->SetCanvasDessin(image.GetCanvas());
  const TRect titre{0, 0, 60, 30};
  int32_t y = 0;
  const int32_t taille = grille->GetTailleFlecheTri(titre, y);
  const int32_t chiffre = image.GetCanvas()->TextHeight(u"0");
  // An odd size gives the arrow a single middle column for its tip.
  EXPECT_EQ(taille % 2, 1);
  // About three quarters of a digit's height, with one pixel of slack for the rounding to an odd
  // number: a digit of 16 gives 12, so 11 or 13 is accepted.
  EXPECT_LE(std::abs(taille - chiffre * 3 / 4), 1);
  // For a size of 11 in this title, y is 30 - 33 / 4 + 1 = 30 - 8 + 1 = 23.
  EXPECT_EQ(y, titre.Bottom - taille * 3 / 4 + 1);
  TProceduresPeinture& procedures = grille->GetProceduresPeinture();
  const TRect premiere = procedures.DessinerMarqueTri(*grille, titre, 1);
  // Drawn in a second title 60 pixels to the right, so the arrows do not overlap; their centres
  // are at x = 30 and x = 90.
  const TRect seconde = procedures.DessinerMarqueTri(*grille, OffsetRect(titre, 60, 0), 2);
  EXPECT_EQ(premiere.Width() - seconde.Width(), 2);
  // Criterion 1 white inside, criterion 2 in the accent colour, both centred.
  const TColor accent = GetCouleurBleue(false);
  EXPECT_EQ(image.GetCanvas()->GetPixel(30, premiere.Bottom - 2), TColor{0xFFFFFF});
  EXPECT_EQ(image.GetCanvas()->GetPixel(90, seconde.Bottom - 2), accent);
  // Pointing up: the top corners stay empty.
  EXPECT_EQ(image.GetCanvas()->GetPixel(premiere.Left + 1, premiere.Top + 1), clBlack);
  // Descending: the first criterion's arrow points down.
  FTable->SetSensTris(-1, 1);
  // Wipes the earlier arrows, whose pixels could otherwise satisfy the checks below.
  PreparerBitmap(image, 120, 40, clBlack);
  const TRect bas = procedures.DessinerMarqueTri(*grille, titre, 1);
  EXPECT_EQ(image.GetCanvas()->GetPixel(30, bas.Top + 1), TColor{0xFFFFFF});
  // The wide side is now at the top, so the corner that was empty for the ascending arrow is
  // covered.
  EXPECT_NE(image.GetCanvas()->GetPixel(bas.Left + 1, bas.Top + 1), clBlack);
  // The bitmap is local, so the grid must stop drawing on its canvas before it goes.
  grille->SetCanvasDessin(nullptr);
}

}  // namespace

namespace {

// The bars and titles of a host with every button, three levels and the button without cumul,
// both counters in custom colours and two sort arrows, grabbed on both screens in both themes.
class BarresEtTitres : public TBoucleFichesEssai {};

TEST_F(BarresEtTitres, GrabbedOnBothScreensInBothThemes) {
  // The options are shared by the whole process, so the flag is put back at the end to keep it out
  // of other tests.
  OptionsLibrairies().debug = true;
  for (const int32_t dpi : {96, 144})
    for (const bool sombre : {false, true}) {
      const TThemeEssai theme(sombre);
      auto* fiche = CreerComposant<TForm>(nullptr);
      // The horizontal position selects the screen, and with it the DPI: 20 for the one at 96,
      // 2000 for the one at 144.
      fiche->SetBounds(dpi == 96 ? 20 : 2000, 100, 700, 560);
      fiche->Show();
      auto* hote = CreerComposant<TKzSkinListe>(fiche);
      hote->SetParent(fiche);
      hote->SetAlign(alClient);
      TAdaptateurEssai* table = TableArborescente();
      // The column functions keep the bare table pointer, so the table has to outlive the form
      // that holds the columns.
      hote->AjouterColonne(new TColonneFonction(u"Nom", 150, [table](uint32_t A, TypeInfosCell& I) {
        I.CreateStd(table->Contenu(A)->nom, taLeftJustify, u"");
        return true;
      }));
      hote->AjouterColonne(new TColonneFonction(u"Ville", 150, nullptr));
      hote->AjouterColonne(
          new TColonneFonction(u"Montant", 150, [table](uint32_t A, TypeInfosCell& I) {
            I.CreateNombre(table->Contenu(A)->montant, 0, azVide, false);
            return true;
          }));
      for (int32_t i = 0; i < 40; ++i) {
        TypeLigneEssai ligne;
        ligne.nom = u"Élève " + DepuisUtf8(std::to_string(i));
        // The amounts run 0, 7, 1, 8, 2 and so on, and repeat every 13 rows, so the rows are not
        // already in order of amount.
        ligne.montant = i * 7 % 13;
        table->AjouterArticle(ligne);
      }
      table->RecalculerVisibles();
      table->Retrier();
      hote->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(table)));
      hote->SetRowCount(table->GetNombreLignes() + hote->GetFixedRows());
      for (int32_t b = 0; b < kNombreBoutonsInternes; ++b)
        hote->SetAvecBouton(static_cast<TypeBoutonInterne>(b), true);
      hote->SetNombreNiveaux(3);
      hote->SetAvecBoutonSansCumul(true);
      hote->SetNombreTris(2);
      hote->SetNomColonneTri(1, u"Nom");
      hote->SetNomColonneTri(2, u"Montant");
      hote->GetLibelleExtraction()->SetCustomColor(TColor{0x3070E0});
      hote->GetLibelleExtraction()->SetFontColor(TColor{0xFFFFFF});
      hote->GetLibelleSelection()->SetCustomColor(TColor{0x40B040});
      hote->GetListe()->SetLignesSelectionnees({2, 3});
      hote->AfficherInfos();
      hote->AjusterPositions();
      // Several passes of the message loop let pending layout and painting finish before the form
      // is captured.
      for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
      const std::string nom =
          "barres-titres-" + std::to_string(dpi) + (sombre ? "-sombre" : "-clair") + ".png";
      EXPECT_TRUE(EnregistrerCapturePng(*fiche, String((DossierCaptures() / nom).u16string())))
          << nom;
      const std::string menu =
          "menu-tri-" + std::to_string(dpi) + (sombre ? "-sombre" : "-clair") + ".png";
      EXPECT_TRUE(CapturerMenuSurgissant(
          [&] {
            hote->OuvrirMenuTri(hote->ClientToScreen({120, 20}));
          },
          DossierCaptures() / menu))
          << menu;
      // The list releases the adapter, then the form goes with its columns, and the table comes
      // last because both used it.
      hote->GetListe()->LibererInterfaceur();
      Detruire(fiche);
      Detruire(table);
    }
  OptionsLibrairies().debug = false;
}

}  // namespace
