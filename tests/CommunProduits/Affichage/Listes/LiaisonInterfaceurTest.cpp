/*
 * Checks how a list grid binds to its data adapter, writes its column settings and applies column
 * lists. The tests build a grid on a form, drive it through its public calls, and read the outcome
 * from the in-memory adapter, persistence face and host, which record what reached them. Order
 * matters throughout: registrations, written settings and shown columns are compared as whole
 * sequences. The last two tests carry widths further, from one list to another through the saved
 * settings, then across a change of screen scale.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"
#include "tests/Support/Affichage/Listes/InterfaceurMemoire.h"
#include "tests/Support/Affichage/Listes/PersistanceMemoire.h"

namespace {

using TListeColonnes = std::vector<std::pair<String, bool>>;

class LiaisonInterfaceur : public TBoucleFichesEssai {
 protected:
  // Columns are added in the order of the names, each 50 wide, so the list given by a test is also
  // its creation order.
  TVeskListe* Grille(std::initializer_list<const char16_t*> ANoms, int32_t AXFiche = 100) {
    TVeskListe* grille = GrilleSurFiche(AXFiche, &FHote);
    for (const char16_t* nom : ANoms) grille->AjouterColonne(new TInfoColonne(nom, 50, u""));
    return grille;
  }
  // Keeps the table's own order, so one comparison checks both which columns are present and how
  // they are arranged.
  static std::vector<String> Noms(const TTableInfoColonne& ATable) {
    std::vector<String> noms;
    for (TAbstractInfoColonne* colonne : ATable) noms.push_back(colonne->Nom);
    return noms;
  }

  // One host serves each grid of a test, so sort columns set in it hold for both lists of the
  // round trip.
  THoteListeEssai FHote;
};

TEST_F(LiaisonInterfaceur, BindingRegistersInOrderAndASecondAdapterUnbindsTheFirst) {
  TVeskListe* grille = Grille({u"A"});
  IPtr<TInterfaceurMemoire> premier = CreerReference<TInterfaceurMemoire>();
  IPtr<TInterfaceurMemoire> second = CreerReference<TInterfaceurMemoire>();
  // The test keeps its own reference, so the first adapter can still be read once the grid has
  // moved on to the second.
  grille->SetInterfaceur(IPtr<IInterfaceurListe>(premier));
  EXPECT_EQ(premier->Enregistrements,
            (std::vector<String>{u"SetSurModification", u"SetSurDestruction",
                                 u"SetDrawControlManager", u"SetSelectionManager"}));
  EXPECT_TRUE(premier->GetSurModification());
  ASSERT_TRUE(premier->GetSelectionManager());

  // Emptied so that the next comparison holds only the calls made while unbinding.
  premier->Enregistrements.clear();
  grille->SetInterfaceur(IPtr<IInterfaceurListe>(second));
  // Not a plain reversal of the binding: the two managers go first, in reverse order, then the two
  // callbacks in the order they were set.
  EXPECT_EQ(premier->Enregistrements,
            (std::vector<String>{u"SetSelectionManager", u"SetDrawControlManager",
                                 u"SetSurModification", u"SetSurDestruction"}));
  EXPECT_FALSE(premier->GetSurModification());
  EXPECT_FALSE(premier->GetSurDestruction());
  EXPECT_FALSE(premier->GetSelectionManager());
  EXPECT_EQ(second->Enregistrements.size(), 4u);

  // The adapter's selection goes to the grid's rows.
  second->GetSelectionManager()->SetSelection({4, 2, 4});
  std::vector<uint32_t> rangs;
  grille->GetSelection(rangs);
  // The duplicate 4 is merged and the rows come back ascending, whatever order the adapter gave.
  EXPECT_EQ(rangs, (std::vector<uint32_t>{2, 4}));
  EXPECT_FALSE(grille->SansTri());
  // Only the adapter is called between the two checks, so its sort directions alone make SansTri
  // true.
  second->SetSensTris(-1, 1);
  EXPECT_TRUE(grille->SansTri());
  // Starts at a non-zero value so that the reset to 0 by the failed lookup can be seen.
  uint32_t article = 7;
  EXPECT_FALSE(grille->GetNumeroArticle(2, article, false));  // no display order
  EXPECT_EQ(article, 0u);
  // Freed with the form, the grid unbinds first.
  Application()->DestroyComponents();
  // The test's reference outlives the grid, which makes this check possible; the grille pointer
  // must not be used any more.
  EXPECT_FALSE(second->GetSurModification());
}

TEST_F(LiaisonInterfaceur, SettingsAreWrittenInPositionOrderWithTheirFlags) {
  TVeskListe* grille = Grille({u"A", u"B", u"C"});
  // The position counts from 1: C goes first and the order becomes C, A, B.
  grille->DeplacerColonne(grille->GetColonnesCreation().GetColonneParNom(u"C"), 1);
  grille->SetColonneVisible(2, false);
  IPtr<TPersistanceMemoire> face = CreerReference<TPersistanceMemoire>();
  // The flags add up. 2 asks for widths, which are not written here because goColSizing is off;
  // positions and visibility come from the other two.
  grille->SauverColonnes(*face, 1 + 2 + 4);
  // Written column by column, position before visibility, and the hidden B keeps its place in the
  // sequence.
  EXPECT_EQ(face->Ecritures, (std::vector<String>{u"position C", u"visible C", u"position A",
                                                  u"visible A", u"position B", u"visible B"}));
  EXPECT_FALSE(face->Colonnes[u"B"].Visible);
  EXPECT_TRUE(face->Colonnes[u"C"].Visible);
  EXPECT_TRUE(face->Terminee);

  // Widths only while the user may size columns.
  grille->SetOptions(grille->GetOptions() + TListOptions{goColSizing});
  face->Ecritures.clear();
  grille->SauverColonnes(*face, 2);
  EXPECT_EQ(face->Ecritures.front(), u"largeur C");
  EXPECT_EQ(face->Colonnes[u"A"].Largeur, 50);
}

TEST_F(LiaisonInterfaceur, SortCriteriaCarryTheAdaptersDirectionByte) {
  TVeskListe* grille = Grille({u"A", u"B", u"C"});
  // The order of this list gives the sort numbers: A is 1 and B is 2.
  FHote.ColonnesTri = {u"A", u"B"};
  IPtr<TPersistanceMemoire> face = CreerReference<TPersistanceMemoire>();
  // 32 selects the sort criteria. With no adapter bound they are still written, with direction 1.
  grille->SauverColonnes(*face, 32);
  EXPECT_TRUE(face->Colonnes[u"B"].EstCritere);
  EXPECT_EQ(face->Colonnes[u"B"].NumeroTri, 2);
  EXPECT_FALSE(face->Colonnes[u"B"].AvecInterfaceur);
  EXPECT_EQ(face->Colonnes[u"B"].Sens, 1);

  IPtr<TInterfaceurMemoire> interfaceur = CreerReference<TInterfaceurMemoire>();
  // Directions follow the sort numbers: 1 goes to A, the first criterion, and -1 to B, the second.
  interfaceur->SetSensTris(1, -1);
  grille->SetInterfaceur(IPtr<IInterfaceurListe>(interfaceur));
  grille->SauverColonnes(*face, 32);
  const auto& b = face->Colonnes[u"B"];
  EXPECT_TRUE(b.EstCritere && b.AvecInterfaceur);
  EXPECT_EQ(b.NumeroTri, 2);
  // The direction travels as one byte, so -1 reads as 256 - 1 = 255; the cast makes the check
  // independent of the field's sign.
  EXPECT_EQ(static_cast<uint8_t>(b.Sens), 255);
  EXPECT_EQ(face->Colonnes[u"A"].Sens, 1);
  EXPECT_FALSE(face->Colonnes[u"C"].EstCritere);
  EXPECT_EQ(face->Colonnes[u"C"].NumeroTri, -1);
}

TEST_F(LiaisonInterfaceur, ColumnListsMoveShowAndTellTheAdapterOnlyOfVisibility) {
  TVeskListe* grille = Grille({u"A", u"B", u"C"});
  IPtr<TInterfaceurMemoire> interfaceur = CreerReference<TInterfaceurMemoire>();
  grille->SetInterfaceur(IPtr<IInterfaceurListe>(interfaceur));
  std::vector<std::vector<String>> recus;
  // Each notification adds one entry, so the test can check how many came as well as what they
  // said.
  struct TRecepteur {
    std::vector<std::vector<String>>& Recus;
    void Recevoir(const std::vector<String>& ANoms) { Recus.push_back(ANoms); }
  } recepteur{recus};
  interfaceur->SetSurListeColonnes({&recepteur, &TRecepteur::Recevoir});

  // Z names no column and is skipped. The others are reordered but all stay shown, so the host
  // hears of moves and the adapter of nothing.
  grille->AppliquerListeColonnes({{u"C", true}, {u"Z", false}, {u"A", true}, {u"B", true}});
  EXPECT_EQ(Noms(grille->GetColonnesOrdonnees()), (std::vector<String>{u"C", u"A", u"B"}));
  EXPECT_TRUE(recus.empty());
  EXPECT_FALSE(FHote.Deplacements.empty());

  // Hiding A changes what is shown, which sends the adapter one notice with the remaining names in
  // display order.
  grille->AppliquerListeColonnes({{u"C", true}, {u"A", false}, {u"B", true}});
  EXPECT_EQ(Noms(grille->GetColonnesAffichees()), (std::vector<String>{u"C", u"B"}));
  ASSERT_EQ(recus.size(), 1u);
  EXPECT_EQ(recus[0], (std::vector<String>{u"C", u"B"}));
  EXPECT_EQ(grille->GetColCount(), 2);

  // The fixed column needs a shown entry: the first hidden one is shown.
  grille->AppliquerListeColonnes({{u"A", false}, {u"B", false}, {u"C", false}});
  EXPECT_EQ(Noms(grille->GetColonnesAffichees()), (std::vector<String>{u"A"}));
}

TEST_F(LiaisonInterfaceur, SettingsWrittenThenReadByAListBuiltInAnotherOrder) {
  TVeskListe* avant = Grille({u"A", u"B", u"C", u"D"});
  FHote.ColonnesTri = {u"C"};
  avant->SetOptions(avant->GetOptions() + TListOptions{goColSizing});
  // Positions become D, B, A, C, with B hidden but still holding the second one.
  avant->AppliquerListeColonnes({{u"D", true}, {u"B", false}, {u"A", true}, {u"C", true}});
  // Widths are indexed among the shown columns D, A, C, so 1 is A, not the hidden B.
  avant->SetColWidths(1, 77);
  IPtr<TPersistanceMemoire> face = CreerReference<TPersistanceMemoire>();
  avant->SauverColonnes(*face, 1 + 2 + 4 + 32);

  // In this creation order no column starts at its saved position, so a match can't come from
  // columns that simply never moved.
  TVeskListe* apres = Grille({u"C", u"A", u"D", u"B"});
  TListeColonnes liste;
  for (const auto& [nom, colonne] : face->Colonnes) liste.emplace_back(nom, colonne.Visible);
  // The list's order becomes the display order, so the entries must be sorted by saved position
  // first.
  std::sort(liste.begin(), liste.end(), [&](const auto& A, const auto& B) {
    return face->Colonnes[A.first].Position < face->Colonnes[B.first].Position;
  });
  for (TAbstractInfoColonne* colonne : apres->GetColonnesCreation()) {
    colonne->Largeur = face->Colonnes[colonne->Nom].Largeur;
    // Marks the width as a saved one, which the grid then keeps when it scales its columns.
    colonne->SetLargeurLuePersistance();
  }
  apres->AppliquerListeColonnes(liste);
  // Without goColSizing the second save would leave the widths out and the comparison below would
  // fail.
  apres->SetOptions(apres->GetOptions() + TListOptions{goColSizing});
  IPtr<TPersistanceMemoire> relu = CreerReference<TPersistanceMemoire>();
  apres->SauverColonnes(*relu, 1 + 2 + 4 + 32);
  ASSERT_EQ(relu->Colonnes.size(), face->Colonnes.size());
  for (const auto& [nom, colonne] : face->Colonnes) {
    const auto& lu = relu->Colonnes[nom];
    EXPECT_EQ(lu.Position, colonne.Position) << EnUtf8(nom);
    EXPECT_EQ(lu.Visible, colonne.Visible) << EnUtf8(nom);
    EXPECT_EQ(lu.Largeur, colonne.Largeur) << EnUtf8(nom);
    EXPECT_EQ(lu.NumeroTri, colonne.NumeroTri) << EnUtf8(nom);
  }
  // The loop only compares the two saves with each other; this pins the width really set before
  // the first one.
  EXPECT_EQ(face->Colonnes[u"A"].Largeur, 77);
}

TEST_F(LiaisonInterfaceur, ScalingWithUserSizedColumnsKeepsASavedWidth) {
  TVeskListe* grille = Grille({});
  grille->SetOptions(grille->GetOptions() + TListOptions{goColSizing});
  auto* lue = new TInfoColonne(u"Lue", 80, u"");
  lue->Largeur = 90;
  lue->SetLargeurLuePersistance();
  grille->AjouterColonne(lue);
  grille->AjouterColonne(new TInfoColonne(u"Libre", 80, u""));
  // Moves the form to the screen at 144 dpi, which scales the grid by 144 / 96 = 1.5.
  grille->GetParent()->SetBounds(2000, 100, 700, 500);
  ASSERT_TRUE(grille->EstMisALEchelle());
  EXPECT_EQ(grille->GetColWidths(0), 90);
  // Libre goes from 80 to 80 x 1.5 = 120, while Lue stays at 90 instead of becoming 135.
  EXPECT_EQ(grille->GetColWidths(1), 120);
  EXPECT_EQ(lue->Largeur, 90);
}

}  // namespace
