// A list turned into text: every field against what the frame painted in its cell, and a table of
// the shapes that decide how many fields a line gets (titles, groups, spans, group lines, the
// page's indexation answers, selections, the creation row, footers and right columns).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Listes/CanevasCapture.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/ListeChaines.h"
#include "tests/Support/Affichage/Listes/GrilleLettresEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"

namespace {

// A host whose page answers the indexation of cells, with footer titles over the first columns.
class THoteExport : public THoteListeEssai {
 public:
  std::function<void(int32_t ACol, int32_t ARow, TypeIndexation& AType, String& ATexte)> Indexer;
  int32_t TitresPied = 0;
  // Read with at(), so a test that adds right columns must give one entry for each.
  std::vector<int32_t> CellulesPiedDroite;

  // The text is cleared at each call, so one cell's answer cannot pass to the next. Without
  // Indexer the type is left as received.
  void IndexationLigne(int32_t ACol, int32_t ARow, TypeIndexation& AType,
                       String& ATexte) override {
    ATexte.clear();
    if (Indexer) Indexer(ACol, ARow, AType, ATexte);
  }
  // Recorded with its counterpart, to check that an export puts the host's cursor back.
  void SurSauverPointeurs() override { Appels.push_back("sauver"); }
  void SurRestaurerPointeurs() override { Appels.push_back("restaurer"); }
  int32_t NombreColonnesTitresPied() const override { return TitresPied; }
  int32_t NombreCellulesPiedDroite(int32_t AIndex) const override {
    return CellulesPiedDroite.at(static_cast<size_t>(AIndex));
  }
};

std::vector<std::string> Lignes(const TStringList& ALignes) {
  std::vector<std::string> lignes;
  for (int32_t i = 0; i < ALignes.GetCount(); ++i) lignes.push_back(EnUtf8(ALignes.Get(i)));
  return lignes;
}

// The fields of an exported line, unquoted.
std::vector<String> Champs(StringView ALigne) {
  TStringList champs;
  champs.Delimiter = u'\t';
  // Without strict splitting, blanks would separate fields as well as tabs. Both settings must be
  // in place before the text is given, as it is split at that moment.
  champs.StrictDelimiter = true;
  champs.SetDelimitedText(ALigne);
  std::vector<String> resultat;
  for (int32_t i = 0; i < champs.GetCount(); ++i) resultat.push_back(champs.Get(i));
  return resultat;
}

class ExportTexte : public TGrilleLettresEssai<THoteExport> {
 protected:
  // ANombre articles and AColonnes columns of 60.
  TVeskListe* Grille(int32_t AColonnes, int32_t ANombre, int32_t AFixedRows = 1) {
    return GrilleLettres(AColonnes, ANombre, 60, 0, AFixedRows);
  }
  // By default the whole list, separated by tabs; level -1 applies no filter, whereas 0 and 1 keep
  // only some of the rows.
  std::vector<std::string> Exporter(bool ASelection = false, char16_t ADelimiteur = u'\t',
                                    int32_t ANiveau = -1) {
    return Lignes(*FGrille->ExporterTexte(ADelimiteur, FGrille, nullptr, {}, &FColonnesImages,
                                          ANiveau, ASelection, false));
  }

  // Filled by the export with the columns whose picture has no text to give.
  std::vector<String> FColonnesImages;
  // Owns the right column, which the host receives as a plain pointer.
  std::unique_ptr<TColonneFonction> FDroite;
};

TEST_F(ExportTexte, EveryFieldIsTheTextItsPaintedCellShows) {
  // One column per kind of cell; row 3 is a group line over the rows after it.
  TypeInfoChar glyphe;
  glyphe.FCodeChar = 0xE001;
  glyphe.HintPlimFont = u"Balance";
  TShapeInfos forme;
  // Answers for the first nine columns. Any other gets false, which leaves its cell to the
  // column's own drawing.
  Cellule = [&](int32_t ACol, int32_t ARang, TypeInfosCell& AInfo) {
    switch (ACol) {
      case 0: AInfo.CreateStd(u"Dupont, \"Jean\"", taLeftJustify, u""); break;
      case 1: AInfo.CreateNombre(1234567.891 * ARang, 2, azDefaut, true); break;
      case 2: AInfo.CreateDate(45000 + ARang, dfAnnee4Digits, 0); break;
      case 3: AInfo.CreateImage(u"Eleve", taCenter, u"Un élève", taVerticalCenter); break;
      case 4: AInfo.CreatePlimFontInfos(glyphe, taCenter, taVerticalCenter); break;
      case 5:
        AInfo.CreateShapeText(forme, taLeftJustify, taVerticalCenter, u"Absent", taLeftJustify);
        break;
      case 6: AInfo.CreateCoche(ARang % 2 ? csCocheVerteAvecCadre : csCocheGriseAvecCadre, false);
        break;
      case 7: AInfo.CreateHtmlStd(u"<b>gras</b> et <i>penché</i>"); break;
      case 8:
        // One cell made of two parts: it must still give a single field.
        AInfo.FDrawCell = dwSplittedCell;
        AInfo.FSplittedCells.resize(2);
        AInfo.FSplittedCells[0].CreateStd(u"gauche", taLeftJustify, u"");
        AInfo.FSplittedCells[1].CreateNombre(3, 1, azDefaut, false);
        break;
      default: return false;  // painted by the column alone: a picture without text
    }
    return true;
  };
  for (int32_t i = 1; i <= 2; ++i) FArticles.push_back(FTable->Ajouter(Format(u"r%d", {i}), i));
  // Kept apart because the last two rows need it as their parent; the first two stay outside any
  // group.
  const uint32_t groupe = FTable->Ajouter(u"Groupe 1", 0, 0, true);
  FArticles.push_back(groupe);
  for (int32_t i = 4; i <= 5; ++i)
    FArticles.push_back(FTable->Ajouter(Format(u"r%d", {i}), i, groupe));
  FTable->NiveauMax = 2;
  // No row is asked for, as they have just been added by hand. The picture column added below is
  // the tenth.
  Grille(9, 0);
  auto* image = new TColonneFonction(u"Photo", 40, nullptr);
  TBitmap png;
  png.SetSize(12, 12);
  image->Dessiner = [&](int32_t, int32_t, TRect& ARect) {
    // Draws on the canvas in use at that moment, which is a capture when the cell is painted for
    // its text.
    FGrille->GetCanvasDessin()->Draw(ARect.Left, ARect.Top, &png);
  };
  FGrille->AjouterColonne(image);
  // Wide enough for the ten columns, 9 x 60 + 40 = 580, since the comparison below reads the cells
  // of the painted frame.
  FGrille->SetBounds(0, 0, 1200, 400);
  LierTable(*FGrille, FTable);
  FGrille->PeindreListe();

  const std::vector<std::string> lignes = Exporter();
  // The title and five rows, so that the index of a line is also its row in the grid.
  ASSERT_EQ(lignes.size(), 6u);
  // The frame's cells, each painted again alone into a capture.
  const TypeStructPaint& P = FGrille->GetStructPaint();
  // Starts after the title. The frame counts the lines it shows, so FListYToRow is needed to find
  // the row, and with it the exported line.
  for (int32_t i = 1; i < P.FNbRowsVisible; ++i) {
    const int32_t ligne = P.FListYToRow[static_cast<size_t>(i)];
    const std::vector<String> champs = Champs(DepuisUtf8(lignes[static_cast<size_t>(ligne)]));
    // The group line runs across the whole grid and gives one field instead of ten.
    if (ligne == 3) {
      EXPECT_EQ(champs, std::vector<String>{u"Groupe 1"});
      continue;
    }
    ASSERT_EQ(champs.size(), 10u) << lignes[static_cast<size_t>(ligne)];
    for (int32_t j = 0; j < 10; ++j) {
      // A copy, so that painting the cell again leaves the frame's own description alone.
      TMetaInfosCell meta =
          P.FMatricesInfosCells[static_cast<size_t>(i)].Cellules[static_cast<size_t>(j)];
      // A new capture for each cell, so its text holds nothing from the cell before.
      TCanvasExportCSV capture(*FGrille->GetCanvas(), 4, 2, meCSV);
      FGrille->SetCanvasDessin(&capture);
      capture.PrepareNextCellExportCSV(meta.FCellRect);
      FGrille->DessinerCellule(FGrille->FDrawInfo, meta);
      // The grid must let go of the capture before it is destroyed at the end of this turn;
      // otherwise the next drawing would use a dead canvas.
      FGrille->SetCanvasDessin(nullptr);
      EXPECT_EQ(EnUtf8(champs[static_cast<size_t>(j)]), EnUtf8(capture.GetTexte()))
          << "row " << ligne << " column " << j;
    }
  }
  // A picture with a hint exports that hint.
  EXPECT_EQ(Champs(DepuisUtf8(lignes[1]))[3], u"Un élève");
  EXPECT_EQ(Champs(DepuisUtf8(lignes[1]))[7], u"gras et penché");
  // The picture without hint: an empty field and its column named once.
  EXPECT_EQ(FColonnesImages, std::vector<String>{u"Photo"});
  // The host's cursor walked the rows and was put back.
  EXPECT_NE(std::find(FHote.Appels.begin(), FHote.Appels.end(), "sauver"), FHote.Appels.end());
  // The restoring must come last: a row read after it would leave the host on the wrong one.
  EXPECT_EQ(FHote.Appels.back(), "restaurer");
}

TEST_F(ExportTexte, EachLineHoldsOneFieldPerColumnWhateverTheShapes) {
  struct TCas {
    const char* Nom;
    // Builds the grid and sets the host for the case, as each starts from an empty fixture.
    std::function<void()> Preparer;
    std::vector<std::string> Attendu;
    bool Selection = false;
    char16_t Delimiteur = u'\t';
    int32_t Niveau = -1;
  };
  // A group line with one row under it. FArticles.back() is read before the new article is pushed,
  // so it is still the group's identifier.
  const auto groupeEtLignes = [this] {
    FArticles.push_back(FTable->Ajouter(u"Groupe 1", 0, 0, true));
    FArticles.push_back(FTable->Ajouter(u"r2", 2, FArticles.back()));
    FTable->NiveauMax = 2;
    Grille(3, 0);
  };
  const auto grille = [this](int32_t AColonnes, int32_t ANombre, int32_t AFixedRows = 1) {
    Grille(AColonnes, ANombre, AFixedRows);
  };
  const TCas cas[] = {
      {"a title repeating the one above leaves the lower field empty",
       [&] { grille(2, 1, 2); }, {"A\tB", "\t", "A1\tB1"}},
      {"a group over three columns: its title and two empty fields",
       [&] {
         grille(4, 1);
         // D belongs to no group, so its title rises to the first line and leaves an empty field
         // below it, while the group's title fills one field and leaves two empty.
         FGrille->SetAvecGroupesColonnes(true);
         for (const char16_t* nom : {u"A", u"B", u"C"})
           FGrille->AjouterColonneAuGroupe(nom, 1, 0, u"Groupe");
         FGrille->StockerAgencement();
       },
       {"Groupe\t\t\tD", "A\tB\tC\t", "A1\tB1\tC1\tD1"}},
      {"a cell spanning three columns: its text and two empty fields",
       [&] {
         Cellule = [](int32_t ACol, int32_t ARang, TypeInfosCell& AInfo) {
           AInfo.CreateStd(Lettre(ACol) + Format(u"%d", {ARang}), taLeftJustify, u"");
           // A1 covers B and C, whose fields stay in the line but empty, so that D1 remains in the
           // fourth. The second row has no span and keeps its four texts.
           if (ACol == 0 && ARang == 1) AInfo.ColSpan = 3;
           return true;
         };
         grille(4, 2);
       },
       {"A\tB\tC\tD", "A1\t\t\tD1", "A2\tB2\tC2\tD2"}},
      {"a group line drawn as a line: one field", groupeEtLignes,
       {"A\tB\tC", "\"Groupe 1\"", "A2\tB2\tC2"}},
      {"the rows of level 1: the group lines", groupeEtLignes, {"A\tB\tC", "\"Groupe 1\""},
       false, u'\t', 1},
      {"the rows of level 0: those without grouping", groupeEtLignes, {"A\tB\tC", "A2\tB2\tC2"},
       false, u'\t', 0},
      {"the page replaces a cell, then a whole line",
       [&] {
         // The answers concern column 1 only, with rows counted from the first data row. Replacing
         // the cell changes B1 alone; replacing the line keeps A2, already written, puts the text
         // next and drops C2.
         FHote.Indexer = [](int32_t ACol, int32_t ARow, TypeIndexation& AType, String& ATexte) {
           if (ACol != 1) return;
           AType = ARow == 0 ? idxRemplacerCellule : idxRemplacerLigne;
           ATexte = ARow == 0 ? u"X" : u"tout";
         };
         grille(3, 2);
       },
       {"A\tB\tC", "A1\tX\tC1", "A2\ttout"}},
      {"three selected cells in two rows: the selected columns' range, empty fields between",
       [&] {
         grille(4, 3);
         FGrille->SetOptions(FGrille->GetOptions() + TListOptions{goCellSelect});
         // The columns go from 1 to 3, the outermost selected ones, and each line has a field for
         // all three. Row 2 has no selected cell and gives no line, and no title is written.
         FGrille->SetCellulesSelectionnees({{1, 1}, {3, 1}, {2, 3}});
       },
       {"B1\t\tD1", "\tC3\t"}, true},
      {"the creation row is no title line",
       [&] {
         grille(2, 1, 2);
         // Of the two fixed rows, the second is then the creation row and only the first gives a
         // line of titles.
         FGrille->SetQovOptions(FGrille->GetQovOptions() + TQovOptions{AvecCreation});
       },
       {"A\tB", "A1\tB1"}},
      {"blanks between the grid's fields, tabs before the right columns'",
       [&] {
         grille(2, 1);
         auto* droite = new TColonneFonction(u"Droite", 50, nullptr);
         // Answers for data rows only; the false returned for the title leaves it to the column's
         // name.
         droite->RemplirFixe = [](uint32_t, TypeFixedCellKind AKind, int32_t, TypeInfosCell& AInfo) {
           if (AKind != fckFixedRightCol) return false;
           AInfo.CreateStd(u"d", taLeftJustify, u"");
           return true;
         };
         FDroite.reset(droite);
         // The three lists go together, one entry for each right column.
         FHote.LargeursDroite = {50};
         FHote.ColonnesDroite = {droite};
         FHote.CellulesPiedDroite = {0};
       },
       {"A B\tDroite", "A1 B1\td"}, false, u' '},
      {"footer lines after the data, under the columns their titles leave",
       [&] {
         grille(3, 1);
         // Each column keeps its own number by value, as the function is called long after the
         // loop has ended.
         for (int32_t c = 0; c < 3; ++c)
           static_cast<TColonneFonction*>(FGrille->GetInfoColonneAffichee(c))->RemplirFixe =
               [c](uint32_t, TypeFixedCellKind AKind, int32_t, TypeInfosCell& AInfo) {
                 if (AKind != fckFixedBottomRow) return false;
                 AInfo.CreateStd(Format(u"pied %d", {c}), taLeftJustify, u"");
                 return true;
               };
         FHote.HauteursBas = {20};
         // The footer's titles take the first column, so its field is empty and "pied 0" does not
         // appear. The other two texts are quoted because they contain a blank.
         FHote.TitresPied = 1;
       },
       {"A\tB\tC", "A1\tB1\tC1", "\t\"pied 1\"\t\"pied 2\""}},
  };
  for (const TCas& unCas : cas) {
    SCOPED_TRACE(unCas.Nom);
    unCas.Preparer();
    EXPECT_EQ(Exporter(unCas.Selection, unCas.Delimiteur, unCas.Niveau), unCas.Attendu);
    // Several cases share one test, so the fixture is taken down and set up again by hand. The
    // grid goes first, while its host is still whole; the articles, the cell function and the host
    // are then renewed, so no case sees the settings of another. SetUp also follows the last case,
    // leaving something for the framework's own TearDown.
    TearDown();
    FArticles.clear();
    Cellule = nullptr;
    FHote = THoteExport();
    SetUp();
  }
}

}  // namespace
