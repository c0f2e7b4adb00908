// The statistics source over a real host list of 40 rows: columns captured once and only when
// shown, the dominant kind, the sort columns, level names from the level buttons, the highlight
// marks, and the frames read back from the window's pixels around the cells.
#include "CommunProduits/Affichage/Listes/GenStatsObjectListe.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Peinture.h"
#include "CommunProduits/Affichage/Widgets/DatesCalendrier.h"
#include "CommunProduits/Base/Format.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"

namespace {

// Table row i holds the text "ligne i" and the number i, so a row number serves as both an
// expected value and an index. Dividing a capture counter by this count gives the number of full
// passes.
constexpr int32_t kLignesStats = 40;

// The painted table feeds the host's columns through their lambdas, and the source under test
// reads the host's inner list. Each test starts from 40 rows, three shown columns and one hidden
// column.
class GenStatsObjectListe : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    TCustomXi::ReinitialiserCompteurBases();
    FTable = Creer<TTablePeinte>();
    for (int32_t i = 0; i < kLignesStats; ++i) FTable->Ajouter(Format(u"ligne %d", {i}), i);
    FTable->Afficher();
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(100, 100, 700, 500);
    fiche->Show();
    FHote = CreerComposant<TKzSkinListe>(fiche);
    FHote->SetParent(fiche);
    FHote->SetBounds(0, 0, 600, 400);
    // The lambdas below capture this reference, so they reach the table object itself and stay
    // usable after SetUp returns, for as long as FTable lives.
    const TTablePeinte& table = *FTable;
    FHote->AjouterColonne(
        new TColonneFonction(u"Nom", 120, [this, &table](uint32_t A, TypeInfosCell& I) {
          // Calls made outside a capture, for painting for example, are left out, so the counter
          // measures only the captures.
          if (FHote->GetListe()->EnCapture()) ++FCapturesNom;
          I.CreateStd(table.Contenu(A)->texte, taLeftJustify, u"");
          return true;
        }));
    FHote->AjouterColonne(
        new TColonneFonction(u"Nombre", 80, [&table](uint32_t A, TypeInfosCell& I) {
          I.CreateNombre(table.Contenu(A)->nombre, 0, azVide, false);
          return true;
        }));
    // Unlike Nom, this counts every call, in a capture or not: the hidden column's test expects
    // exactly zero.
    FHote->AjouterColonne(new TColonneFonction(u"Cachee", 80, [this](uint32_t, TypeInfosCell& I) {
      ++FCapturesCachee;
      I.CreateStd(u"x", taLeftJustify, u"");
      return true;
    }));
    FHote->AjouterColonne(
        new TColonneFonction(u"Melange", 80, [this, &table](uint32_t A, TypeInfosCell& I) {
          const auto ligne = static_cast<size_t>(table.Contenu(A)->nombre);
          // FMelange is empty until a test fills it. With three cells in it, rows 0 to 2 deliver a
          // cell and rows 3 to 39 return false.
          if (ligne >= FMelange.size()) return false;
          I = FMelange[ligne];
          return true;
        }));
    FHote->SetFixedCols(0);
    FHote->SetColonneVisible(u"Cachee", false);
    FHote->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTable)));
    FHote->SetNombreLignes(FTable->GetNombreLignes());
    FSource = CreerReference<TGenStatsObjectListe>(*FHote->GetListe());
    // Fitting the columns may have captured them already.
    FCapturesNom = FCapturesCachee = 0;
  }
  // The order matters: the source was built on the host's list and the column lambdas read the
  // table, so the source goes first and the table last.
  void TearDown() override {
    FSource = nullptr;
    Application()->DestroyComponents();
    Detruire(FTable);
  }
  // The lookup uses the creation columns, which still hold a hidden column: the capture test gets
  // Cachee this way and dereferences it.
  TAbstractInfoColonne* Colonne(StringView ANom) {
    return FHote->GetListe()->GetColonnesCreation().GetColonneParNom(ANom);
  }
  // Reads one pixel from the grid's own window. The coordinates are therefore those of CellRect,
  // not those of the form or the host.
  TColor Fenetre(int32_t AX, int32_t AY) {
    TVeskListe& grille = *FHote->GetListe();
    HDC dc = GetDC(grille.GetHandle());
    const TColor couleur = dc->GetPixel(AX, AY);
    ReleaseDC(grille.GetHandle(), dc);
    return couleur;
  }

  TTablePeinte* FTable = nullptr;
  TKzSkinListe* FHote = nullptr;
  IPtr<TGenStatsObjectListe> FSource;
  // Counts rows delivered, not passes: one full capture adds 40.
  int32_t FCapturesNom = 0;
  int32_t FCapturesCachee = 0;
  std::vector<TypeInfosCell> FMelange;
};

TEST_F(GenStatsObjectListe, AShownColumnIsCapturedOnceAndAHiddenOneNever) {
  TAbstractInfoColonne* nom = Colonne(u"Nom");
  EXPECT_TRUE(FSource->ChargerCellulesColonne(nom));
  // The second load must find the cells already there: 40 calls / 40 gives 1, where a new capture
  // would give 80 / 40 = 2.
  EXPECT_TRUE(FSource->ChargerCellulesColonne(nom));
  EXPECT_EQ(FCapturesNom / kLignesStats, 1) << FCapturesNom;
  ASSERT_EQ(nom->FStatInfosCell.size(), size_t(kLignesStats)) << "the data rows only";
  EXPECT_EQ(EnUtf8(nom->FStatInfosCell[3].FTexte), "ligne 3");
  // The title takes grid row 0, so data row 3 sits in column 0 at row 4.
  EXPECT_EQ(nom->FStatInfosCell[3].FCellPos, (TPoint{0, 4}));
  EXPECT_EQ(nom->FStatTypeCell, dwTexte);
  // Emptied, the column's list is captured again.
  nom->FStatInfosCell.clear();
  EXPECT_TRUE(FSource->ChargerCellulesColonne(nom));
  EXPECT_EQ(FCapturesNom / kLignesStats, 2);

  TAbstractInfoColonne* cachee = Colonne(u"Cachee");
  EXPECT_FALSE(FSource->ChargerCellulesColonne(cachee));
  EXPECT_TRUE(cachee->FStatInfosCell.empty());
  EXPECT_EQ(FCapturesCachee, 0);
  EXPECT_FALSE(FSource->ChargerCellulesColonne(nullptr));
}

TEST_F(GenStatsObjectListe, TheColumnTakesTheDominantKindOfItsCells) {
  // These helpers return by value, so the cell outlives the temporary it is built from.
  const auto nombre = [](double A) { return TypeInfosCell().CreateNombre(A, 0, azVide, false); };
  const auto date = [](int32_t AJour) {
    return TypeInfosCell().CreateDate(EncoderDate(2024, 3, AJour), 0, 0);
  };
  const auto texte = [](StringView A) { return TypeInfosCell().CreateStd(A, taLeftJustify, u""); };
  // In the first case three empty texts would outnumber two numbers and two dates. Left out, they
  // leave a 2-2 tie that goes to the number. In the third case text wins its tie although a number
  // comes first in the rows, so row order does not decide.
  const struct {
    const char* Nom;
    std::vector<TypeInfosCell> Cellules;
    TypeDrawCell Attendu;
  } cas[] = {
      {"les textes vides ne comptent pas",
       {nombre(1), date(1), texte(u""), nombre(2), texte(u""), date(2), texte(u"")},
       dwNombre},
      {"le plus nombreux", {nombre(1), date(1), date(2)}, dwDate},
      {"a egalite le premier de l'enumeration",
       {nombre(1), texte(u"a"), nombre(2), texte(u"b")},
       dwTexte},
      {"rien", {texte(u""), texte(u"")}, dwDefault},
  };
  TAbstractInfoColonne* melange = Colonne(u"Melange");
  for (const auto& c : cas) {
    FMelange = c.Cellules;
    // Without this, the cells of the previous case would be kept and FMelange would not be read
    // again.
    melange->FStatInfosCell.clear();
    EXPECT_TRUE(FSource->ChargerCellulesColonne(melange)) << c.Nom;
    EXPECT_EQ(melange->FStatTypeCell, c.Attendu) << c.Nom;
  }
}

TEST_F(GenStatsObjectListe, ColumnsSortNamesAndCellAddresses) {
  // The question marks show that GetColonnes writes both strings even when no sort is set: they
  // must come back empty.
  String tri1 = u"?", tri2 = u"?";
  std::vector<TAbstractInfoColonneBase*> colonnes = FSource->GetColonnes(tri1, tri2);
  EXPECT_EQ(colonnes, (std::vector<TAbstractInfoColonneBase*>{Colonne(u"Nom"), Colonne(u"Nombre"),
                                                              Colonne(u"Melange")}));
  EXPECT_TRUE(tri1.empty());
  EXPECT_TRUE(tri2.empty());
  // Sort positions count from 1, and the first string receives position 1.
  FHote->SetNombreTris(2);
  FHote->SetNomColonneTri(1, u"Nombre");
  FHote->SetNomColonneTri(2, u"Nom");
  FSource->GetColonnes(tri1, tri2);
  EXPECT_EQ(EnUtf8(tri1), "Nombre");
  EXPECT_EQ(EnUtf8(tri2), "Nom");
  // The hidden Cachee takes no index, so Melange is number 2 and 3 is the first index out of
  // range.
  EXPECT_EQ(FSource->GetColonne(2), Colonne(u"Melange"));
  EXPECT_THROW(FSource->GetColonne(3), std::out_of_range);
  // The column counts from 0 and becomes a letter, while the row number is written as it is: {2,
  // 12} gives C12.
  EXPECT_EQ(EnUtf8(FSource->GetNomCellule({1, 1})), "B1");
  EXPECT_EQ(EnUtf8(FSource->GetNomCellule({2, 12})), "C12");
}

TEST_F(GenStatsObjectListe, LevelNamesComeFromTheLevelButtonsThatShowThem) {
  std::array<String, 9> noms = FSource->GetNomsNiveaux();
  for (size_t k = 0; k < noms.size(); ++k)
    EXPECT_EQ(EnUtf8(noms[k]), "Niveau " + std::to_string(k + 1));
  // Three levels: button k (tag k) shows level 3 - k, the entry 3 - 1 - k.
  FHote->SetNombreNiveaux(3);
  FHote->SetAvecBoutonSansCumul(true);
  TKzAscenseurVListe* barre = FHote->GetAscenseurV();
  // Button 1 names entry 3 - 1 - 1 = 1, so its hint must replace the second name and no other.
  barre->GetBoutonNiveau(1)->SetHint(u"Classes");
  noms = FSource->GetNomsNiveaux();
  EXPECT_EQ(EnUtf8(noms[0]), "Réduire / Déployer le 1er niveau");
  EXPECT_EQ(EnUtf8(noms[1]), "Classes");
  EXPECT_EQ(EnUtf8(noms[2]), "Réduire / Déployer le 3ème niveau");
  EXPECT_EQ(EnUtf8(noms[3]), "Niveau 4") << "the button without cumul names no level";
  // A tag beyond the levels changes no name.
  barre->GetBoutonNiveau(0)->Tag = 5;
  // Tag 5 gives 3 - 1 - 5 = -3, outside the nine names. Entry 2, which this button named before,
  // falls back to its default, so the names are rebuilt at each call.
  noms = FSource->GetNomsNiveaux();
  EXPECT_EQ(EnUtf8(noms[2]), "Niveau 3");
  EXPECT_EQ(EnUtf8(noms[8]), "Niveau 9");
}

TEST_F(GenStatsObjectListe, RestoringMovesTheHighlightAndSelectsTheColumnAlone) {
  TAbstractInfoColonne* nom = Colonne(u"Nom");
  TAbstractInfoColonne* nombre = Colonne(u"Nombre");
  TAbstractInfoColonne* melange = Colonne(u"Melange");
  nom->Highlighted = melange->Highlighted = true;
  FHote->GetListe()->SelectionnerColonne(0, true);
  // The first argument is the column to select alone, the second the one to keep highlighted.
  FSource->RestaurerListe(nombre, melange);
  EXPECT_FALSE(nom->Highlighted);
  EXPECT_TRUE(melange->Highlighted);
  EXPECT_FALSE(nom->Selected);
  EXPECT_TRUE(nombre->Selected);
  // Null for both clears the highlight but leaves the current selection as it was.
  FSource->RestaurerListe(nullptr, nullptr);
  EXPECT_FALSE(melange->Highlighted);
  EXPECT_TRUE(nombre->Selected);
}

TEST_F(GenStatsObjectListe, HighlightedCellsAreFramedAroundTheirRectangleOnTheWindow) {
  TVeskListe& grille = *FHote->GetListe();
  const TColor accent = grille.JeuCouleurs.CouleurFoncee;
  // If the accent were white, the rings could not be told from one another and the pixel checks
  // below would prove nothing.
  ASSERT_NE(accent, clWhite);
  const TListCoord cellule{1, 30};
  const TListCoord cellules[] = {cellule};
  FSource->SurlignerCellules(cellules);
  EXPECT_GT(grille.GetTopRow(), 1) << "the first cell scrolled into view";
  // Read after the highlighting, since scrolling row 30 into view moves its rectangle.
  const TRect r = grille.CellRect(cellule.X, cellule.Y, false);
  // The checks below read up to eight pixels above the cell, so it must not touch the top of the
  // window.
  ASSERT_GT(r.Top, 10);
  const int32_t milieu = (r.Top + r.Bottom) / 2;
  // Outward from the cell: white, accent, accent, white, each one pixel further.
  const TColor anneaux[] = {clWhite, accent, accent, clWhite};
  for (int32_t i = 0; i < 4; ++i) {
    // Right is exclusive and Left inclusive, so the first pixel outside is Right on one side and
    // Left - 1 on the other.
    EXPECT_EQ(Fenetre(r.Right + i, milieu), anneaux[i]) << "right " << i;
    EXPECT_EQ(Fenetre(r.Left - 1 - i, milieu), anneaux[i]) << "left " << i;
    EXPECT_EQ(Fenetre(r.Left + 20, r.Top - 1 - i), anneaux[i]) << "top " << i;
  }
  // The bands run to the list's top over the column and to its left edge along the row.
  EXPECT_EQ(Fenetre(r.Left - 1, r.Top - 8), accent);
  // Eight pixels out, past the four rings, the order differs: the accent touches the cell's edge
  // line and white follows, whereas the ring begins with white.
  EXPECT_EQ(Fenetre(r.Left - 2, r.Top - 8), clWhite);
  EXPECT_EQ(Fenetre(r.Right, 2), accent);
  EXPECT_EQ(Fenetre(r.Left - 8, r.Top - 1), accent);
  EXPECT_EQ(Fenetre(r.Left - 8, r.Top - 2), clWhite);

  // Two shown cells (the grid ends at the last column's right edge): both framed; then none:
  // the repaint takes the frames away.
  const TListCoord deux[] = {{0, 20}, {2, 22}};
  FSource->SurlignerCellules(deux);
  for (const TListCoord& c : deux) {
    const TRect rc = grille.CellRect(c.X, c.Y, false);
    // Two pixels above the top is the second ring, which is accent.
    EXPECT_EQ(Fenetre(rc.Left + 20, rc.Top - 2), accent) << c.X;
  }
  FSource->SurlignerCellules({});
  // The same pixel that was accent for the first cell is read again, with its rectangle taken
  // afresh.
  const TRect premiere = grille.CellRect(0, 20, false);
  EXPECT_NE(Fenetre(premiere.Left + 20, premiere.Top - 2), accent);
}

}  // namespace
