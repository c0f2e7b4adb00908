// The column tables against a plain model under random show, hide, move and size requests, and
// the column groups: their fixed rows and the rectangle of their titles.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"

namespace {

// Column numbers run from 1 to this count, so the model's tables indexed by number have one slot
// more and leave slot 0 unused.
constexpr int32_t kColonnesGroupes = 6;

class GroupesColonnes : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    FTable = Creer<TTablePeinte>();
    for (int32_t i = 0; i < 12; ++i) FTable->Ajouter(u"ligne", i);
    FTable->Afficher();
  }
  void TearDown() override {
    // The forms go first: their lists still refer to the table through its interface.
    Application()->DestroyComponents();
    Detruire(FTable);
  }
  // Columns A..F of 50 (numbers 1..6); the table's rows.
  // AXFiche 100 lies on the 96 dpi screen, 2000 on the 144 dpi one.
  TKzSkinListe* Hote(int32_t AXFiche = 100) {
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(AXFiche, 100, 600, 400);
    fiche->Show();
    auto* hote = CreerComposant<TKzSkinListe>(fiche);
    hote->SetParent(fiche);
    hote->SetBounds(0, 0, 520, 300);
    for (int32_t c = 0; c < kColonnesGroupes; ++c) {
      const String nom(1, static_cast<char16_t>(u'A' + c));
      // The name is captured by value because the list calls this function long after the loop's
      // variable is gone.
      hote->AjouterColonne(new TColonneFonction(nom, 50, [nom](uint32_t, TypeInfosCell& AInfo) {
        AInfo.CreateStd(nom, taCenter, u"");
        return true;
      }));
    }
    hote->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTable)));
    hote->InitialiserNombreLignes(FTable->GetNombreLignes());
    return hote;
  }

  TTablePeinte* FTable = nullptr;
};

// The plain model: the order of all column numbers, which are displayed, their widths.
struct TModeleColonnes {
  // Holds hidden columns too, so a column shown again comes back at its place.
  std::vector<int32_t> Ordre{1, 2, 3, 4, 5, 6};
  std::vector<bool> Affichee = std::vector<bool>(kColonnesGroupes + 1, true);
  // Withdrawing this permission doesn't hide a displayed column by itself; MasquerInterdites does
  // it later.
  std::vector<bool> Autorisee = std::vector<bool>(kColonnesGroupes + 1, true);
  std::vector<bool> Toujours = std::vector<bool>(kColonnesGroupes + 1, false);
  std::vector<int32_t> Largeur = std::vector<int32_t>(kColonnesGroupes + 1, 50);

  // A request that changes nothing or is refused returns before the sweep, and so does not hide
  // forbidden columns. Hiding never sweeps either. With column 5 displayed but forbidden, hiding
  // it works and showing it again is refused.
  void Montrer(int32_t N, bool AVisible) {
    if (Affichee[N] == AVisible || (AVisible ? !Autorisee[N] : Toujours[N])) return;
    Affichee[N] = AVisible;
    if (AVisible) MasquerInterdites();
  }
  // A displayed column no longer allowed goes at the next move or show.
  void MasquerInterdites() {
    for (int32_t n : Ordre)
      if (!Autorisee[n]) Affichee[n] = false;
  }
  // APosition is a rank from 1 among all columns, hidden ones included. Zero or less is ignored,
  // without a sweep.
  void Deplacer(int32_t N, int32_t APosition) {
    if (APosition <= 0) return;
    const auto it = std::find(Ordre.begin(), Ordre.end(), N);
    Ordre.erase(it);
    // The size is taken after the removal, so the rank asked for is the final one. Moving 2 to 4
    // in 1..6 leaves 1,3,4,5,6, inserts at index 3 and gives 1,3,4,2,5,6. Position 9 is cut to
    // index 5, the end.
    const auto cible = std::min<size_t>(static_cast<size_t>(APosition - 1), Ordre.size());
    Ordre.insert(Ordre.begin() + static_cast<std::ptrdiff_t>(cible), N);
    MasquerInterdites();
  }
  std::vector<int32_t> Affichees() const {
    std::vector<int32_t> resultat;
    for (int32_t n : Ordre)
      if (Affichee[n]) resultat.push_back(n);
    return resultat;
  }
};

TEST_F(GroupesColonnes, RandomRequestsByNumberAndNameFollowThePlainModel) {
  TKzSkinListe* hote = Hote();
  TVeskListe* grille = hote->GetListe();
  TModeleColonnes modele;
  // C is always visible, E may not be shown once hidden.
  hote->GetInfoColonne(3)->ToujoursVisible = modele.Toujours[3] = true;
  // E starts displayed although forbidden, so the first accepted show or valid move makes it
  // vanish for good.
  hote->GetInfoColonne(5)->Autorisee = modele.Autorisee[5] = false;
  grille->SetAvecGroupesColonnes(true);
  grille->AjouterColonneAuGroupe(u"A", 1, 0, u"Groupe haut");
  grille->AjouterColonneAuGroupe(u"B", 1, 0, u"Groupe haut");
  grille->AjouterColonneAuGroupe(u"D", 2, 1, u"Groupe bas");
  // Counted once the group rows are in place; no later request may change it.
  const int32_t donnees = grille->GetRowCount() - grille->GetFixedRows();
  // A fixed seed repeats the same requests at each run, so a failing step can be replayed.
  std::mt19937 alea(93);
  const auto tirer = [&](int32_t AMin, int32_t AMax) {
    return std::uniform_int_distribution<int32_t>(AMin, AMax)(alea);
  };
  for (int32_t pas = 0; pas < 400; ++pas) {
    const int32_t n = tirer(1, kColonnesGroupes);
    const String nom(1, static_cast<char16_t>(u'A' + n - 1));
    // The same request goes by name through the host or by number, and both ways must give the
    // same result.
    const bool parNom = tirer(0, 1) == 1;
    std::string requete;
    switch (tirer(0, 2)) {
      case 0: {
        const bool visible = tirer(0, 1) == 1;
        requete = (visible ? "show " : "hide ") + std::to_string(n);
        modele.Montrer(n, visible);
        if (parNom)
          hote->SetColonneVisible(nom, visible);
        else
          grille->SetColonneVisible(n, visible);
        break;
      }
      case 1: {
        // The range takes in the ignored positions -1 and 0 and those past the sixth column.
        const int32_t position = tirer(-1, 9);
        requete = "move " + std::to_string(n) + " to " + std::to_string(position);
        modele.Deplacer(n, position);
        if (parNom)
          hote->DeplacerColonne(nom, position);
        else
          grille->DeplacerColonne(hote->GetInfoColonne(n), position);
        break;
      }
      default: {
        const int32_t largeur = tirer(30, 120);
        requete = "size " + std::to_string(n) + " " + std::to_string(largeur);
        // A hidden column takes its new width too; the comparison sees it once the column is
        // displayed again.
        modele.Largeur[n] = largeur;
        if (parNom)
          hote->SetLargeurColonne(nom, largeur);
        else
          hote->SetLargeurColonneNumero(n, largeur);
      }
    }
    SCOPED_TRACE(std::to_string(pas) + ": " + requete);
    // The order changes with the moves, but a number keeps its name: number 2 is B wherever it
    // stands.
    for (int32_t rang = 1; rang <= kColonnesGroupes; ++rang) {
      ASSERT_EQ(hote->GetNumeroColonneOrdre(rang), modele.Ordre[static_cast<size_t>(rang - 1)]);
      ASSERT_EQ(hote->GetNomColonne(rang), String(1, static_cast<char16_t>(u'A' + rang - 1)));
    }
    const std::vector<int32_t> affichees = modele.Affichees();
    // C can't be hidden, so at least one column remains. Grid indices start at 0, the host's ranks
    // at 1.
    ASSERT_EQ(grille->GetColCount(), static_cast<int32_t>(affichees.size()));
    for (size_t i = 0; i < affichees.size(); ++i) {
      ASSERT_EQ(hote->GetNumeroColonneAffichee(static_cast<int32_t>(i) + 1), affichees[i]);
      ASSERT_EQ(grille->GetColWidths(static_cast<int32_t>(i)), modele.Largeur[affichees[i]]);
    }
    // Group rows: row 1 while D shows, else row 0 while A or B shows; titles; creation row none.
    const int32_t lignesGroupes =
        modele.Affichee[4] ? 2 : (modele.Affichee[1] || modele.Affichee[2]);
    // The added row is the titles': D displayed gives 3 fixed rows, even with A and B hidden; B
    // without D gives 2; none of the three gives 1.
    ASSERT_EQ(grille->GetFixedRows(), lignesGroupes + 1);
    ASSERT_EQ(grille->GetRowCount() - grille->GetFixedRows(), donnees);
  }
}

TEST_F(GroupesColonnes, TwoGroupRowsWithTheCreationRowMakeFourFixedRowsAndKeepTheDataRows) {
  TKzSkinListe* hote = Hote();
  TVeskListe* grille = hote->GetListe();
  grille->SetQovOptions(grille->GetQovOptions() + TQovOptions{AvecCreation});
  // Taken with the creation row already there, so that only the group rows can alter the
  // difference.
  const int32_t donnees = grille->GetRowCount() - grille->GetFixedRows();
  grille->SetAvecGroupesColonnes(true);
  EXPECT_EQ(grille->AjouterColonneAuGroupe(u"A", 1, 0, u"Haut"), 0);
  // The group exists already, so this title is dropped and the first one stays; the result is the
  // group's row.
  EXPECT_EQ(grille->AjouterColonneAuGroupe(u"B", 1, 0, u"ignoré"), 0);
  EXPECT_EQ(grille->AjouterColonneAuGroupe(u"C", 2, 1, u"Bas"), 1);
  EXPECT_EQ(grille->AjouterColonneAuGroupe(u"D", 2, 1, u""), 1);
  // Two group rows, the column titles and the creation row.
  EXPECT_EQ(grille->GetFixedRows(), 4);
  EXPECT_EQ(grille->GetRowCount() - grille->GetFixedRows(), donnees);
  TGroupeColonne groupe;
  ASSERT_TRUE(grille->TrouverGroupeParNom(u"B", groupe, 0));
  EXPECT_EQ(groupe.Titre, u"Haut");
  // The search is limited to the row given: B's group is on row 0.
  EXPECT_FALSE(grille->TrouverGroupeParNom(u"B", groupe, 1));
  hote->SetColonneVisible(u"C", false);
  hote->SetColonneVisible(u"D", false);
  // Row 1 held only the group of C and D, so it goes when both are hidden, and no data row is lost
  // with it.
  EXPECT_EQ(grille->GetFixedRows(), 3);
  EXPECT_EQ(grille->GetRowCount() - grille->GetFixedRows(), donnees);
  grille->SetAvecGroupesColonnes(false);
  EXPECT_FALSE(grille->AGroupesColonnes());
}

TEST_F(GroupesColonnes, MovesToFarPositionsAndRefusedShowsLeaveTheTablesSound) {
  TKzSkinListe* hote = Hote();
  // A position past the end means the last one, 6 here; position 0 below leaves the column where
  // it is.
  hote->DeplacerColonne(u"B", 99);
  EXPECT_EQ(hote->GetNumeroColonneOrdre(kColonnesGroupes), 2);
  hote->DeplacerColonne(u"B", 0);
  EXPECT_EQ(hote->GetNumeroColonneOrdre(kColonnesGroupes), 2);
  hote->GetInfoColonne(1)->Autorisee = false;
  EXPECT_TRUE(hote->EstColonneVisible(u"A"));
  // Shown and no longer allowed: the next move hides it.
  hote->DeplacerColonne(u"C", 1);
  EXPECT_FALSE(hote->EstColonneVisible(u"A"));
  hote->SetColonneVisible(u"A", true);
  EXPECT_FALSE(hote->EstColonneVisible(u"A"));
  // Names are matched with their case: C exists, c does not.
  EXPECT_EQ(hote->GetRangOrdreColonneParNom(u"c"), -1);
}

TEST_F(GroupesColonnes, AGroupTitleSpansItsAdjacentColumnsUpToAListBreaker) {
  TKzSkinListe* hote = Hote();
  TVeskListe* grille = hote->GetListe();
  grille->SetAvecGroupesColonnes(true);
  for (const char16_t* nom : {u"B", u"C", u"D"}) grille->AjouterColonneAuGroupe(nom, 7, 0, u"BCD");
  grille->AjouterColonneAuGroupe(u"F", 8, 0, u"F");
  // The groups have pushed the column titles down to row 1, so row 0 is now the group row.
  grille->StockerAgencement();
  // The rectangle goes in as the column's own cell and comes out widened to the group's title.
  const auto rectGroupe = [&](int32_t ACol) {
    TRect rect = grille->CellRect(ACol, 0);
    const int32_t id = grille->CalculerRectGroupe(grille->GetInfoColonneAffichee(ACol)->Nom, ACol,
                                                  rect, 0, false, false);
    return std::pair{id, rect};
  };
  // Asked from C, the middle column, the title still reaches back to B and on to D.
  const auto [id, rect] = rectGroupe(2);
  EXPECT_EQ(id, 7);
  EXPECT_EQ(rect.Left, grille->CellRect(1, 0).Left);
  EXPECT_EQ(rect.Right, grille->CellRect(3, 0).Right);
  TGroupeColonne groupe;
  ASSERT_TRUE(grille->TrouverGroupe(7, groupe, 0));
  // The calculation also left its result in the group itself.
  EXPECT_EQ(groupe.Rect, rect);
  // C breaks the list: the group ends with it, its gap taken off.
  hote->GetInfoColonneParNom(u"C")->SetIsListBreaker(true);
  EXPECT_EQ(rectGroupe(1).second.Right,
            grille->CellRect(2, 0).Right - 2 * grille->GetMargeCellule());
  // D still belongs to group 7 but now starts a title piece of its own.
  EXPECT_EQ(rectGroupe(3).second.Left, grille->CellRect(3, 0).Left);
  // A, in no group, reaches down over the column titles.
  TRect titreA = grille->CellRect(0, 0);
  // 0 is the answer for a column without a group.
  EXPECT_EQ(grille->CalculerRectGroupe(u"A", 0, titreA, 0, true, false), 0);
  EXPECT_EQ(titreA.Top, grille->CellRect(0, 0).Top);
  EXPECT_EQ(titreA.Bottom, grille->CellRect(0, 1).Bottom);
}

TEST_F(GroupesColonnes, GroupTitlesArePaintedOverTheirColumns) {
  for (const auto& [x, fichier] :
       {std::pair{100, "groupes-colonnes-96.png"}, std::pair{2000, "groupes-colonnes-144.png"}}) {
    // Each pass makes its own form, at 96 dpi and then at 144; both last until TearDown.
    TKzSkinListe* hote = Hote(x);
    TVeskListe* grille = hote->GetListe();
    grille->SetAvecGroupesColonnes(true);
    for (const char16_t* nom : {u"B", u"C", u"D"})
      grille->AjouterColonneAuGroupe(nom, 7, 0, u"Groupe BCD");
    // E and F are neighbours on row 1 but have different groups, so F's title must start at its
    // own column and not at E's.
    grille->AjouterColonneAuGroupe(u"E", 8, 1, u"E seul");
    grille->AjouterColonneAuGroupe(u"F", 9, 1, u"F seul");
    hote->AjusterPositions();
    grille->StockerAgencement();
    grille->PeindreListe();
    // The painting stored the rectangles: the first group spans B to D on row 0.
    TGroupeColonne groupe;
    ASSERT_TRUE(grille->TrouverGroupe(7, groupe, 0));
    EXPECT_EQ(groupe.Rect.Left, grille->CellRect(1, 0).Left) << fichier;
    EXPECT_EQ(groupe.Rect.Right, grille->CellRect(3, 0).Right) << fichier;
    ASSERT_TRUE(grille->TrouverGroupe(9, groupe, 1));
    EXPECT_EQ(groupe.Rect.Left, grille->CellRect(5, 1).Left) << fichier;
    // The frame is captured for viewing; the rectangles above are what is checked.
    EXPECT_FALSE(Capturer(grille->GetTrame(), fichier).empty());
  }
}

}  // namespace
