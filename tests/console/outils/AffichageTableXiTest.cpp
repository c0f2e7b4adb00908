/*
 * Checks a table that turns the articles of a typed source into rows to be sorted, grouped and
 * filtered, and the columns that draw those rows in a list. Charger fills the table from the
 * source; the later operations work on row numbers of the table, which differ from the source
 * numbers kept in FNumeroDistant. Tests read the outcome either through Lignes, which walks the
 * visible rows by rank, or through the cells the columns return. After grouping or filtering,
 * Rafraichir must run before the ranks are read again. The French regional settings are in force
 * throughout, as dates, decimals and text order depend on them.
 */
#include "console/outils/AffichageTableXi.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Base/ParametresRegionaux.h"
#include "CommunProduits/Objets/Modele/Possede.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/console/outils/TableToutesSortesEssai.h"

namespace {

std::string Utf8(StringView ATexte) { return EnUtf8(ATexte); }

// One call of the table's progress callback; its third argument is not kept.
struct TProgres {
  String Texte;
  int32_t Position;
};

class AffichageTableXi : public TBoucleFichesEssai {
 protected:
  // The former settings are saved before being replaced, so TearDown can restore them for other
  // tests. The source is filled here, but each test loads the table itself.
  void SetUp() override {
    FAvant = ParametresRegionaux();
    DefinirParametresRegionaux(TParametresRegionaux::DepuisLocale("fr_FR"));
    for (const TypeToutesSortes& article : ArticlesToutesSortes()) FSource->AjouterArticle(article);
  }
  void TearDown() override { DefinirParametresRegionaux(FAvant); }

  const TInfoChamp* Champ(StringView ANom) { return FSource->InfosChamps()->GetInfoChamp(ANom); }

  // The visible rows in display order: a data row by its source number, a group row as
  // "[title]", indented by its depth.
  std::vector<std::string> Lignes() {
    std::vector<std::string> lignes;
    // Ranks start at 1 and run over the visible rows only, so a filtered row is simply missing
    // from the result.
    for (int32_t rang = 1; rang <= FTable->GetNombreLignes(); ++rang) {
      const TypeLigneTable* ligne = FTable->Ligne(FTable->GetNumeroDuRang(rang));
      std::string indentation;
      // Climbs the parents up to 0, adding two blanks for each. Article 2 under "[4]" under "[1]"
      // thus gives four blanks before its number.
      for (uint32_t pere = ligne->FNumeroPere; pere; pere = FTable->Ligne(pere)->FNumeroPere)
        indentation += "  ";
      lignes.push_back(indentation + (ligne->FEstUnPere ? "[" + Utf8(ligne->FTitle.Champ) + "]"
                                                        : std::to_string(ligne->FNumeroDistant)));
    }
    return lignes;
  }
  void Rafraichir() {
    // The order comes first, then the visible ranks that Lignes reads are worked out from it.
    FTable->Retrier();
    FTable->RecalculerVisibles();
  }
  void MarquerReference(uint32_t ANumeroSource) {
    for (uint32_t numero : FTable->GetNumerosArticles()) {
      // Ligne gives read-only access, so the row is copied, changed and written back with
      // ModifierArticle.
      TypeLigneTable ligne = *FTable->Ligne(numero);
      if (ligne.FEstUnPere || ligne.FNumeroDistant != ANumeroSource) continue;
      ligne.FReference = true;
      FTable->ModifierArticle(numero, ligne);
    }
  }
  uint32_t NumeroDe(uint32_t ANumeroSource) {
    // A group row is passed over even if its source number matches. The result is 0 when no data
    // row is found, which is no valid row number since 0 also means "no parent".
    for (uint32_t numero : FTable->GetNumerosArticles())
      if (const TypeLigneTable* ligne = FTable->Ligne(numero);
          !ligne->FEstUnPere && ligne->FNumeroDistant == ANumeroSource)
        return numero;
    return 0;
  }

  TParametresRegionaux FAvant;
  std::vector<TProgres> FProgres;
  // Declared before FTable, and so destroyed after it: the source outlives the table loaded from
  // it.
  TPossede<TXi<TypeToutesSortes>> FSource = CreerPossede<TXi<TypeToutesSortes>>();
  // The callback writes to FProgres, also declared earlier, so the list exists for the table's
  // whole life.
  TPossede<TAffichageTableXi> FTable =
      CreerPossede<TAffichageTableXi>([this](StringView ATexte, int32_t APosition, int32_t) {
        FProgres.push_back({String(ATexte), APosition});
      });
};

// The cell of each column of each source article, its text then its look: "/i" italics, "/b"
// bold, "/s" struck out, "/navy", "/red", "/swatch", "/fond=n".
std::string TexteCellule(TypeInfosCell ACellule) {
  std::string texte = Utf8(ACellule.ToString(iceDefault));
  // Any graphic element in the cell is written as a swatch, whatever its kind.
  if (ACellule.FSingleElementInfo.FKind != pkEmpty) texte = "/swatch " + texte;
  if (ACellule.FFontStyle & fsItalic) texte += " /i";
  if (ACellule.FFontStyle & fsBold) texte += " /b";
  if (ACellule.FFontStyle & fsStrikeOut) texte += " /s";
  // Colours hold blue in the high byte and red in the low one: 8388608 is 0x800000, a
  // half-strength blue, and 255 is full red.
  if (ACellule.FFontColor == 8388608) texte += " /navy";
  if (ACellule.FFontColor == 255) texte += " /red";
  if (ACellule.FCustomBkgColor) texte += " /fond=" + std::to_string(ACellule.FCustomBkgColor);
  if (!ACellule.FHint.empty()) texte += " (" + Utf8(ACellule.FHint) + ")";
  return texte;
}

TEST_F(AffichageTableXi, EachKindReadThroughItsDescriptorAndShownInItsCell) {
  FTable->Charger(FSource.get());
  ASSERT_EQ(FTable->NombreArticles(), 3);
  const std::vector<String> noms = NomsChampsTable(FSource.get());
  // The c constants serve as indexes into this list, so its size is asserted before any of them is
  // used.
  ASSERT_EQ(noms.size(), static_cast<size_t>(cPointY + 1));
  EXPECT_EQ(noms[cNumero], u"Numero");
  EXPECT_EQ(noms[cPointX], u"Point.X");

  TForm* fiche = nullptr;
  Application()->CreateForm(fiche);
  auto* liste = CreerComposant<TKzSkinListe>(fiche);
  liste->SetParent(fiche);
  std::vector<TInfoColXi*> colonnes;
  for (size_t p = 0; p < noms.size(); ++p) {
    auto* colonne = new TInfoColXi;
    // The first column, the row number, has no field in the source and so gets no descriptor.
    colonne->CreateCol(*liste, FTable.get(), -1, noms[p], p == 0 ? nullptr : Champ(noms[p]),
                       nullptr, nullptr);
    colonnes.push_back(colonne);
  }
  EXPECT_EQ(Utf8(colonnes[cJour]->TitreLong), "Jour\nTDate");
  EXPECT_EQ(Utf8(colonnes[cNumero]->Nom), "Numero0");
  EXPECT_EQ(colonnes[cTresGrand]->GetTypeAff(), sUInt64);

  // A cell of a group or an enclosing table is shown on its own background.
  auto* englobee = new TInfoColXi;
  // Position 0 puts this column first although it is created last, as the displayed name checked
  // below confirms; the others pass -1.
  englobee->CreateCol(*liste, FTable.get(), 0, u"X", Champ(u"Point.X"), nullptr, Champ(u"Point"));
  // Reads the same value as the plain Point.X column, so the two texts for article 1, "3" and "3
  // /fond=14540253", differ by the background alone.
  englobee->SetIndexChamp(cPointX);
  EXPECT_EQ(Utf8(liste->GetNomColonneAffichee(1)), Utf8(englobee->Nom));

  // Prepares three things the expected cells of article 1 must show: a reference mark, a view text
  // displayed in place of the stored one, and an invalid reference, struck out in red with a hint.
  TypeLigneTable premiere = *FTable->Ligne(NumeroDe(1));
  premiere.FReference = true;
  premiere.Champs[cTexte].Vue = u"<veskohtml!><b>vue</b>";
  premiere.Champs[cEntier].RefInvalide = true;
  FTable->ModifierArticle(NumeroDe(1), premiere);

  std::map<uint32_t, std::vector<std::string>> cellules;
  for (uint32_t source = 1; source <= 3; ++source) {
    for (TInfoColXi* colonne : colonnes) {
      // State and cell are new for each column, so no style or hint carries over from the previous
      // one.
      TListQovDrawState etat;
      TypeInfosCell cellule;
      ASSERT_TRUE(colonne->GetInfosCell(NumeroDe(source), etat, cellule));
      cellules[source].push_back(TexteCellule(cellule));
    }
    TListQovDrawState etat;
    TypeInfosCell cellule;
    englobee->GetInfosCell(NumeroDe(source), etat, cellule);
    cellules[source].push_back(TexteCellule(cellule));
  }
  for (const auto& [source, textes] : cellules) {
    std::string ligne;
    for (const std::string& texte : textes) ligne += texte + " | ";
    std::printf("%u: %s\n", source, ligne.c_str());
  }
  // Numbers beyond ten digits take the list's exponent form.
  const std::vector<std::string> attendu1 = {
      "1 /b",
      "01/03/2024",
      "01/03/2024 à 00:00:00",
      "12:00",
      "30h00",
      "/swatch #ff8000",
      "3,14",
      "-7 /s /red (Référence invalide)",
      "4000000000",
      "-5000000000",
      "1,844674407E19",
      "<veskohtml!><b>vue</b> /i",
      "[1,2] /navy",
      "<Invalide, exception dans TInfoChamp.StrContenuChamp> /navy",
      "3",
      "4",
      "3 /fond=14540253"};
  // The last text belongs to the enclosed column, appended after the cells of the named columns.
  EXPECT_EQ(cellules[1], attendu1);
  EXPECT_EQ(cellules[2][cJour], "25/12/2023");
  EXPECT_EQ(cellules[2][cInstant], "25/12/2023 à 18:00:00");
  EXPECT_EQ(cellules[2][cCouleur], "/swatch #0000ff");
  EXPECT_EQ(cellules[2][cListe], "[] /navy");
  EXPECT_EQ(cellules[3][cInstant], "25/12/2023");
  // Unsigned 64-bit values above the signed range stay positive.
  TListQovDrawState etat;
  TypeInfosCell tresGrand;
  colonnes[cTresGrand]->GetInfosCell(NumeroDe(3), etat, tresGrand);
  // This is 2 to the power 63, one more than the largest signed 64-bit value; read as signed it
  // would turn negative.
  EXPECT_DOUBLE_EQ(tresGrand.FValue, 9223372036854775808.0);
  colonnes[cTresGrand]->GetInfosCell(NumeroDe(1), etat, tresGrand);
  // As a double this literal is 2 to the power 64, since doubles just below that lie 2048 apart.
  // The stored integer rounds to the same value.
  EXPECT_DOUBLE_EQ(tresGrand.FValue, 18446744073709551000.0);
}

TEST_F(AffichageTableXi, EveryColumnSortsBothWaysWithReferenceRowsFirst) {
  FTable->Charger(FSource.get());
  // The mark is set on the table's row and not on the source article, so it has to follow the
  // loading.
  MarquerReference(2);
  // Ascending order of the three source articles (article 2 being the reference row on top).
  struct TCas {
    int32_t Colonne;
    std::vector<std::string> Croissant;
    std::vector<std::string> Decroissant;
  };
  // Article 2 leads both lists of every case, as the direction never moves the reference row; only
  // articles 1 and 3 change places.
  const std::vector<TCas> cas = {
      {cNumero, {"2", "1", "3"}, {"2", "3", "1"}},
      {cJour, {"2", "1", "3"}, {"2", "1", "3"}},  // equal days: by number
      {cInstant, {"2", "3", "1"}, {"2", "1", "3"}},
      {cHeure, {"2", "1", "3"}, {"2", "3", "1"}},
      {cCouleur, {"2", "3", "1"}, {"2", "1", "3"}},
      // NaN counts as 0, between -1.5 and 3.14.
      {cReel, {"2", "3", "1"}, {"2", "1", "3"}},
      {cEntier, {"2", "1", "3"}, {"2", "3", "1"}},
      {cCardinal, {"2", "3", "1"}, {"2", "1", "3"}},
      {cGrand, {"2", "1", "3"}, {"2", "3", "1"}},
      // Unsigned above the signed range.
      {cTresGrand, {"2", "3", "1"}, {"2", "1", "3"}},
      // The locale's order: case does not come first.
      {cTexte, {"2", "1", "3"}, {"2", "3", "1"}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Colonne);
    FTable->SetSensTris(1, 1);
    // Choosing the column sorts at once: the rows are read without a Retrier. When only the
    // direction changes, Retrier is called to apply it.
    FTable->SetColonneTri(c.Colonne);
    EXPECT_EQ(Lignes(), c.Croissant);
    FTable->SetSensTris(-1, 1);
    FTable->Retrier();
    EXPECT_EQ(Lignes(), c.Decroissant);
  }
  // Without the reference row, text order is the locale's: "Abricot" < "banane" < "cerise".
  FTable->Charger(FSource.get());
  FTable->SetSensTris(1, 1);
  FTable->SetColonneTri(cTexte);
  EXPECT_EQ(Lignes(), (std::vector<std::string>{"2", "1", "3"}));
}

TEST_F(AffichageTableXi, GroupingNestsAndUngroupingRestoresTheFormerParents) {
  FTable->Charger(FSource.get());
  FTable->SetColonneTri(cNumero);
  // Articles 1 and 3 hold 3 in Point.X and article 2 holds 1, hence a group "[3]" of two rows and
  // a group "[1]" of one.
  FTable->Grouper(Champ(u"Point.X"), cPointX);
  Rafraichir();
  EXPECT_EQ(Lignes(), (std::vector<std::string>{"[1]", "  2", "[3]", "  1", "  3"}));
  EXPECT_EQ(FTable->Ligne(FTable->GetNumeroDuRang(3))->FCntFils, 2);
  TypeInfoCumul cumul;
  ASSERT_TRUE(FTable->GetInfosCumul(FTable->GetNumeroDuRang(1), cumul));
  EXPECT_EQ(cumul.FLevel, 1);
  // The maximum counts the data rows as a level: one grouping gives 2, and the nested one further
  // down gives 3.
  EXPECT_EQ(cumul.FLevelMax, 2);
  // A data row has no totals, so the call answers false.
  EXPECT_FALSE(FTable->GetInfosCumul(FTable->GetNumeroDuRang(2), cumul));

  // A second field nests under each group: one value under two parents gives two rows.
  FTable->Grouper(Champ(u"Point.Y"), cPointY);
  Rafraichir();
  EXPECT_EQ(Lignes(), (std::vector<std::string>{"[1]", "  [4]", "    2", "[3]", "  [0]", "    3",
                                                "  [4]", "    1"}));
  ASSERT_TRUE(FTable->GetInfosCumul(FTable->GetNumeroDuRang(2), cumul));
  EXPECT_EQ(cumul.FLevel, 2);
  EXPECT_EQ(cumul.FLevelMax, 3);

  // Ungrouping the outer field hangs its inner groups at the top.
  FTable->Grouper(Champ(u"Point.X"), cPointX);
  Rafraichir();
  // Both "[4]" rows remain, one for article 1 and one for article 2; groups that came from
  // different parents are not merged.
  EXPECT_EQ(Lignes(), (std::vector<std::string>{"[0]", "  3", "[4]", "  1", "[4]", "  2"}));
  EXPECT_EQ(FTable->GetGroupBy().size(), 1u);
  FTable->Grouper(Champ(u"Point.Y"), cPointY);
  Rafraichir();
  EXPECT_EQ(Lignes(), (std::vector<std::string>{"1", "2", "3"}));
  // The count is back to the three data rows, so no group row is left behind.
  EXPECT_EQ(FTable->NombreArticles(), 3);
  for (uint32_t numero : FTable->GetNumerosArticles())
    EXPECT_EQ(FTable->Ligne(numero)->FNumeroPere, 0u);
}

TEST_F(AffichageTableXi, AFilteredRowStaysHiddenAcrossSortsUntilTheFilterIsCleared) {
  FTable->Charger(FSource.get());
  FTable->Grouper(Champ(u"Point.X"), cPointX);
  FTable->Filtrer(NumeroDe(3), true);
  Rafraichir();
  // The group "[3]" stays visible because article 1 is still shown under it.
  EXPECT_EQ(Lignes(), (std::vector<std::string>{"[1]", "  2", "[3]", "  1"}));
  // Group rows are never filtered.
  FTable->Filtrer(FTable->GetNumeroDuRang(1), true);
  // Direction first, then the column, whose choice sorts; only the visible ranks remain to be
  // worked out again.
  FTable->SetSensTris(-1, 1);
  FTable->SetColonneTri(cEntier);
  FTable->RecalculerVisibles();
  EXPECT_EQ(Lignes(), (std::vector<std::string>{"[3]", "  1", "[1]", "  2"}));
  FTable->EffacerFiltre();
  Rafraichir();
  // Article 3 comes back ahead of article 1: the descending sort still holds and was applied to
  // the hidden row too.
  EXPECT_EQ(Lignes(), (std::vector<std::string>{"[3]", "  3", "  1", "[1]", "  2"}));
}

TEST_F(AffichageTableXi, LoadingReportsItsStepsAndAnEmptyTableReportsNothing) {
  TPossede<TXi<TypeToutesSortes>> vide = CreerPossede<TXi<TypeToutesSortes>>();
  // The empty source is loaded first, so an empty FProgres proves that the callback was never
  // called, and the six reports below belong to the second loading alone.
  FTable->Charger(vide.get());
  EXPECT_EQ(FTable->GetNombreLignes(), 0);
  EXPECT_TRUE(FProgres.empty());

  FTable->Charger(FSource.get());
  ASSERT_EQ(FProgres.size(), 6u);
  EXPECT_EQ(FProgres.front().Texte, u"Sérialisation table...");
  EXPECT_EQ(FProgres[1].Texte, u"Découpage des données...");
  // The fifth report reaches 3, the number of articles loaded; the last one carries -1 instead of
  // a count.
  EXPECT_EQ(FProgres[4].Position, 3);
  EXPECT_EQ(FProgres.back().Position, -1);
  // A reload starts afresh: no group, no sort column.
  FTable->Grouper(Champ(u"Texte"), cTexte);
  FTable->SetColonneTri(cEntier);
  FTable->Charger(FSource.get());
  EXPECT_TRUE(FTable->GetGroupBy().empty());
  EXPECT_EQ(FTable->GetColonneTri(), 0);
  EXPECT_EQ(FTable->NombreArticles(), 3);
}

}  // namespace
