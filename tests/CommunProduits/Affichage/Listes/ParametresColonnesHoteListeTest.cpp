// Column settings saved by one host and read back by a new one, whose columns may have changed
// meanwhile (renamed, removed, added): order, visibility, widths, sort criteria and levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Listes/CriteresTri.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/PersistanceMemoire.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"

namespace {

// Each test saves and loads through one in-memory store. Hosts are built by name list, so a second
// host can differ from the one that saved, as after an upgrade of the columns.
class ParametresColonnesHoteListe : public TBoucleFichesEssai {
 protected:
  // The forms are created through the application, so destroying its components takes them, and
  // the hosts they own, away between two tests.
  void TearDown() override { Application()->DestroyComponents(); }

  // Builds a host on a form of its own. Columns are created in the order of the names, 60 wide,
  // and none is fixed. ATailles decides whether the user may size columns, which the loading of
  // widths depends on.
  TKzSkinListe& Hote(const std::vector<const char16_t*>& AColonnes, bool ATailles = true) {
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(100, 100, 700, 400);
    fiche->Show();
    auto* hote = CreerComposant<TKzSkinListe>(fiche);
    hote->SetParent(fiche);
    hote->SetBounds(0, 0, 640, 300);
    for (const char16_t* nom : AColonnes) hote->AjouterColonne(new TColonneFonction(nom, 60, {}));
    hote->SetFixedCols(0);
    TListOptions options = hote->GetOptions();
    if (ATailles)
      options.Inclure(goColSizing);
    else
      options.Exclure(goColSizing);
    hote->SetOptions(options);
    return *hote;
  }
  // Ranks start at 1, and an empty name marks the end of the displayed columns, so hidden ones
  // never appear in the result.
  static std::vector<std::string> Affichees(const TKzCustomSkinListe& AHote) {
    std::vector<std::string> noms;
    for (int32_t rang = 1; !AHote.GetNomColonneAffichee(rang).empty(); ++rang)
      noms.push_back(EnUtf8(AHote.GetNomColonneAffichee(rang)));
    return noms;
  }
  // D moved first, C hidden while it sorts, B widened, three levels at level 2.
  void Sauver(int32_t AOptions) {
    TKzSkinListe& hote = Hote({u"A", u"B", u"C", u"D", u"E"});
    hote.SetNombreTris(1);
    hote.SetNomColonneTri(1, u"C");
    hote.DeplacerColonne(u"D", 1);
    hote.SetColonneVisible(u"C", false);
    hote.SetLargeurColonne(u"B", 123);
    hote.SetNombreNiveaux(3);
    hote.SetNiveauCourant(2);
    // Checks the starting state before saving: C is out of the displayed columns and still holds
    // the sort. Without both, the cases below would prove nothing.
    ASSERT_EQ(Affichees(hote), (std::vector<std::string>{"D", "A", "B", "E"}));
    ASSERT_EQ(hote.GetNomColonneTri(1), u"C");
    hote.SauverColonnes(*FPersistance, AOptions);
  }

  IPtr<TPersistanceMemoire> FPersistance = CreerReference<TPersistanceMemoire>();
};

// Nothing was saved, so the load fails even with every flag set, and it must leave the host as it
// was: B still hidden and the two levels kept, not reset to 0.
TEST_F(ParametresColonnesHoteListe, EmptySettingsAnswerFalseAndChangeNothing) {
  TKzSkinListe& hote = Hote({u"A", u"B", u"C"});
  hote.SetColonneVisible(u"B", false);
  hote.SetNombreNiveaux(2);
  EXPECT_FALSE(hote.ChargerColonnes(*FPersistance, 0xFF));
  EXPECT_EQ(Affichees(hote), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(hote.GetNombreNiveaux(), 2);
}

// In these cases bit 1 restores the order, 2 the widths, 4 the visibility and 0x20 the sort. The
// saved ranks are D 1, A 2, B 3, C 4, E 5. A column unknown to the store ranks by its creation
// place, and the first created wins a tie: B2 has rank 2 like A and follows it, while F created
// first has rank 1 like D and precedes it.
TEST_F(ParametresColonnesHoteListe, ReadBackByNameOverChangedColumns) {
  struct TCas {
    const char* Nom;
    int32_t Options;
    std::vector<const char16_t*> Colonnes;
    std::vector<std::string> Attendues;
    bool Tailles = true;
  };
  const TCas cas[] = {
      {"the same columns, order and visibility",
       1 | 4,
       {u"A", u"B", u"C", u"D", u"E"},
       {"D", "A", "B", "E"}},
      {"order without visibility shows every column",
       1,
       {u"A", u"B", u"C", u"D", u"E"},
       {"D", "A", "B", "C", "E"}},
      {"B renamed: the new name keeps its position, after A by creation",
       1 | 4,
       {u"A", u"B2", u"C", u"D", u"E"},
       {"D", "A", "B2", "E"}},
      {"B removed", 1 | 4, {u"A", u"C", u"D", u"E"}, {"D", "A", "E"}},
      {"F added last", 1 | 4, {u"A", u"B", u"C", u"D", u"E", u"F"}, {"D", "A", "B", "E", "F"}},
      {"F added first ties with D's saved rank and comes first by creation",
       1 | 4,
       {u"F", u"A", u"B", u"C", u"D", u"E"},
       {"F", "D", "A", "B", "E"}},
      {"a saved sort on the hidden C shows it",
       1 | 4 | 0x20,
       {u"A", u"B", u"C", u"D", u"E"},
       {"D", "A", "B", "C", "E"}},
      {"widths without column sizing",
       1 | 2 | 4,
       {u"A", u"B", u"C", u"D", u"E"},
       {"D", "A", "B", "E"},
       false},
  };
  // One save with every flag serves all the cases; each case then picks what it reads through its
  // own options.
  Sauver(0xFF);
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TKzSkinListe& hote = Hote(c.Colonnes, c.Tailles);
    EXPECT_TRUE(hote.ChargerColonnes(*FPersistance, c.Options));
    EXPECT_EQ(Affichees(hote), c.Attendues);
    if (c.Options & 0x20) EXPECT_EQ(hote.GetNomColonneTri(1), u"C");
    // B is absent from the renamed and removed cases. Elsewhere 60 is expected: the one case that
    // asks for widths has column sizing off, and the saved 123 is then ignored.
    if (hote.GetInfoColonneParNom(u"B"))
      EXPECT_EQ(hote.GetLargeurColonne(u"B"), (c.Options & 2) && c.Tailles ? 123 : 60);
    // Without the levels' flag they go to 0.
    EXPECT_EQ(hote.GetNombreNiveaux(), 0);
  }
}

TEST_F(ParametresColonnesHoteListe, WidthsAndLevelsComeBackWithTheirFlags) {
  Sauver(0xFF);
  TKzSkinListe& hote = Hote({u"A", u"B", u"C", u"D", u"E"});
  EXPECT_TRUE(hote.ChargerColonnes(*FPersistance, 0xFF));
  EXPECT_EQ(hote.GetLargeurColonne(u"B"), 123);
  // The column remembers that its width came from the store and not from its creation.
  EXPECT_TRUE(hote.GetInfoColonneParNom(u"B")->GetLargeurLuePersistance());
  EXPECT_EQ(hote.GetNombreNiveaux(), 3);
  EXPECT_EQ(hote.GetNiveauCourant(), 2);
  EXPECT_EQ(hote.GetNombreTris(), 1);
  EXPECT_EQ(hote.GetNomColonneTri(1), u"C");
}

}  // namespace
