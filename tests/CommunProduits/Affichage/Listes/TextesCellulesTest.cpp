/*
 * Checks what a grid cell says once its content has been built: its text in four export forms, its
 * hint, its statistics value and its look. The table test runs a list of builders, asks each form
 * of a freshly built cell, writes the results to a capture file and compares those that have an
 * expected text. The other tests cover the rules that table depends on: the first form asked is
 * cached, a builder starts the cell again, and copies are independent values that refer to
 * documents without owning them. The last ones read cells back from typed text, convert them for
 * statistics and check cumul levels. Expected texts follow French conventions, such as a decimal
 * comma, so the tests run in the French locale fixture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "CommunProduits/Affichage/Controles/CasesDessinees.h"
#include "CommunProduits/Affichage/Controles/InterrupteurDessine.h"
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Listes/InfosCellule.h"
#include "CommunProduits/Affichage/Listes/InfosCumul.h"
#include "CommunProduits/Objets/Modele/Possede.h"
#include "CommunProduits/Objets/Notes/ParametresNotes.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/Listes/LocaleFrancaiseEssai.h"

namespace {

// Fixed marking settings, so that the mark, coefficient and bonus rows print the same text on
// every run: a scale of 20, two decimals, no rounding.
class TParametresNotesEssai final : public TImplemente<TObjetInterfacable, IParametresNotes> {
 public:
  TParametresNotesEssai() : TImplemente(true) {}
  TypeNote GetBaremeGeneral() override { return 20; }
  bool GetAvecFelicitations() override { return true; }
  TypeArrondi GetArrondi() override { return TypeArrondi::PasDArrondi; }
  int32_t GetNombreDecimales() override { return 2; }
};

using TConstructeur = std::function<void(TypeInfosCell&)>;

// One row of the table. The expected texts come last and default to nullptr, so a row may stop
// after the last form it wants checked. An empty string is not the same as nullptr: it demands
// that the form be empty.
struct TLigne {
  const char* Nom;
  // Called five times per row, each time on another cell, so it must give the same content on
  // every call.
  TConstructeur Construire;
  // Expected forms; nullptr: only printed.
  const char16_t* Defaut = nullptr;
  const char16_t* Stat = nullptr;
  const char16_t* Parseur = nullptr;
  const char16_t* Csv = nullptr;
  const char16_t* Hint = nullptr;
};

// Each form asked first of a fresh cell, since a cell keeps the first form asked.
String Forme(const TConstructeur& AConstruire, TypeInfoCellExport AType) {
  // The cell dies with the call, so no cached form can pass from one request to the next.
  TypeInfosCell cellule;
  AConstruire(cellule);
  return cellule.ToString(AType);
}

// Test messages and the capture file are narrow streams, so wide texts are converted before being
// written.
std::string Utf8(StringView ATexte) { return EnUtf8(ATexte); }

class TextesCellules : public LocaleFrancaiseEssai {};

// Every kind through its builder, printed as one table into the captures folder: the four forms
// and the hint. The rows given their texts must hold.
TEST_F(TextesCellules, EveryKindGivesItsFourFormsAndHint) {
  // Held for the whole test because the builders are handed the bare pointer. The five rows that
  // use it have no expected text and are only printed.
  const IPtr<IParametresNotes> notes = CreerReference<IParametresNotes, TParametresNotesEssai>();
  TBitmap bitmap;
  // Gives the two controls a canvas to be built on. It is declared before them and is therefore
  // destroyed after them.
  PreparerBitmap(bitmap, 100, 20, clWhite);
  auto caseACocher = CreerPossede<TDrawCheckbox>(nullptr, bitmap.GetCanvas(), bitmap.GetCanvas(),
                                                 false, crDefault);
  caseACocher->SetChecked(true);
  auto interrupteur = CreerPossede<TDrawToggleSwitch>(nullptr, bitmap.GetCanvas(),
                                                      bitmap.GetCanvas(), false, crDefault);
  // The switch stays in its initial state, for which its row expects the first text, "Non".
  interrupteur->SetTextes(u"Non", u"Oui");
  THtmlDocument document;
  document.SetHTMLString(u"<b>gras</b>");
  // A glyph has no readable text of its own: its row expects the raw character U+E001 in the
  // statistics form and the hint "Balance" in the CSV form.
  const TypeInfoChar glyphe = [] {
    TypeInfoChar g = TypeInfoChar::CreateBasic(0xE001, clNone, efsNormal, rNormal);
    g.HintPlimFont = u"Balance";
    return g;
  }();
  // The shape carries a letter and a longer wording, and the forms use one or the other: "Dupont
  // Absent" for statistics, "Dupont [A]" for CSV.
  const TShapeInfos forme = TShapeInfos::CreateFull(csCircle, u"A", {}, u"Absent", pFin);

  // Expected texts come in the order default, statistics, search, CSV, hint. Currency amounts are
  // integers counted in ten-thousandths: 12345678 is 1234.5678, shown as "1 234,57 €". Dates,
  // times and durations are counted in days: 1.5 gives "36h00" and 0.5 gives "12:00". A duration
  // of half a millisecond counts as zero and is left empty by azVide, while 2 ms already prints
  // "00h00". The lambdas that capture by reference are run inside this test, while the objects
  // they use are still alive.
  const TLigne lignes[] = {
      {"dwTexte", [](auto& c) { c.CreateStd(u"Éléphant  ", taLeftJustify, u""); }, u"Éléphant",
       u"Éléphant", u"elephant", u"Éléphant", u"Éléphant"},
      {"dwTexte hint", [](auto& c) { c.CreateStd(u"a", taLeftJustify, u"aide"); }, u"a", u"a", u"a",
       u"a", u"aide"},
      {"dwNombre 0 azVide", [](auto& c) { c.CreateNombre(0, 2, azVide, false); }, u"", u"", u"",
       u"", u""},
      {"dwNombre 0 azTiret", [](auto& c) { c.CreateNombre(0, 2, azTiret, false); }, u"-", u"-",
       u"-", u"-", u"-"},
      {"dwNombre 0 azDefaut", [](auto& c) { c.CreateNombre(0, 2, azDefaut, false); }, u"0,00",
       u"0,00", u"0,00", u"0,00", u"0,00"},
      {"dwNombre groupes", [](auto& c) { c.CreateNombre(1234567.891, 2, azDefaut, true); },
       u"1 234 567,89", u"1 234 567,89", u"1 234 567,89", u"1 234 567,89", u"1 234 567,89"},
      {"dwNombre entier", [](auto& c) { c.CreateNombre(2.5, 0, azDefaut, false); }, u"2"},
      {"dwNombre negatif groupe", [](auto& c) { c.CreateNombre(-1234.5, 1, azDefaut, true); },
       u"-1 234,5"},
      {"dwCurrency", [](auto& c) { c.CreateMonetaire(12345678, 2, u"€", true); }, u"1 234,57 €"},
      {"dwCurrency negatif", [](auto& c) { c.CreateMonetaire(-12345678, 2, u"€", false); },
       u"-1234,57 €"},
      {"dwDate", [](auto& c) { c.CreateDate(45000, dfAnnee4Digits, 0); }, u"15/03/2023"},
      {"dwDate vide", [](auto& c) { c.CreateDate(0, dfAnnee4Digits, 0); }, u""},
      {"dwTime", [](auto& c) { c.CreateTime(0.5); }, u"12:00"},
      {"dwDuree 0,5 ms", [](auto& c) { c.CreateDuree(0.5 / 86'400'000, nullptr, azVide); }, u""},
      {"dwDuree 2 ms", [](auto& c) { c.CreateDuree(2.0 / 86'400'000, nullptr, azVide); }, u"00h00"},
      {"dwDuree", [](auto& c) { c.CreateDuree(1.5, nullptr, azVide); }, u"36h00"},
      {"dwImage", [](auto& c) { c.CreateImage(u"Eleve", taCenter, u"Un élève", taVerticalCenter); },
       u"", u"Eleve", u"", u"Un élève", u""},
      {"dwPlimFont", [&](auto& c) { c.CreatePlimFontInfos(glyphe, taCenter, taVerticalCenter); },
       u"", u"\uE001", u"", u"Balance"},
      {"dwShapeTxt",
       [&](auto& c) {
         // The search form keeps the text alone, in lower case; the shape adds nothing to it.
         c.CreateShapeText(forme, taLeftJustify, taVerticalCenter, u"Dupont", taLeftJustify);
       },
       u"Dupont", u"Dupont Absent", u"dupont", u"Dupont [A]"},
      {"dwHtml", [](auto& c) { c.CreateHtmlStd(u"<b>x</b>"); }, u"", u"", u"", u"<b>x</b>",
       u"<veskohtml!>[0]<b>x</b>"},
      {"dwHtml document", [&](auto& c) { c.CreateHtmlCache(&document); }, u"", u"", u"", u"",
       u"<veskohtml!>[0]<b>gras</b>"},
      {"dwCoche grise", [](auto& c) { c.CreateCoche(csCocheGriseAvecCadre, false); }, u"[/]"},
      {"dwCoche verte", [](auto& c) { c.CreateCoche(csCocheVerteAvecCadre, false); }, u"[X]"},
      {"dwCoche vide", [](auto& c) { c.CreateCoche(csCocheVideAvecCadre, false); }, u""},
      {"dwValTexte", [](auto& c) { c.CreateValTexte(15, u"%", u"", 1, azDefaut); }, u"15,0 %"},
      {"dwValTexte origine", [](auto& c) { c.CreateValTexte(0.75, u"", u"3/4", 2, azDefaut); },
       u"3/4"},
      {"dwTel",
       [](auto& c) {
         c.CreateStd(u"612345678", taLeftJustify, u"");
         // The kind is changed on a cell built as plain text. With it the prefix "33" is printed
         // as "(+ 33)" ahead of the number.
         c.FDrawCell = dwTel;
         c.FPrefix = u"33";
       },
       u"(+ 33) 612345678"},
      {"dwMail",
       [](auto& c) {
         c.CreateStd(u"a@b.fr", taLeftJustify, u"");
         c.FDrawCell = dwMail;
       },
       u"a@b.fr"},
      {"dwDrawCtrl case",
       [&](auto& c) {
         // No builder is used here: the kind and its single element are set by hand. The element
         // holds a bare pointer, so the control has to outlive the cell.
         c.FDrawCell = dwDrawCtrl;
         TElementInfo element;
         element.FKind = pkDrawCtrl;
         element.FDrawCtrl = caseACocher.get();
         c.SetSingleElementInfo(element);
       },
       u"", u"\u25A1", u"", u"\u25A1"},
      {"dwDrawCtrl interrupteur",
       [&](auto& c) {
         c.FDrawCell = dwDrawCtrl;
         TElementInfo element;
         element.FKind = pkDrawCtrl;
         element.FDrawCtrl = interrupteur.get();
         c.SetSingleElementInfo(element);
       },
       u"", u"Non", u"", u"Non"},
      {"dwNote", [&](auto& c) { c.CreateNote(notes.get(), 12.5, false, false, false, false); }},
      {"dwNoteBareme", [&](auto& c) { c.CreateNoteBareme(notes.get(), 8, 10); }},
      {"dwCoeff", [&](auto& c) { c.CreateCoefficient(notes.get(), 2, false); }},
      {"dwBareme", [&](auto& c) { c.CreateBareme(notes.get(), 20, false); }},
      {"dwBonus", [&](auto& c) { c.CreateBonus(notes.get(), 0.5); }},
      {"masque",
       [](auto& c) {
         c.CreateStd(u"secret", taLeftJustify, u"");
         // Set after the builder, since building clears this flag, as the test on builders checks
         // with CreateNombre. The mask has a fixed length: the six letters of "secret" come out as
         // "xxx".
         c.FXXX = true;
       },
       u"xxx"},
      {"elements",
       [](auto& c) {
         c.CreateStd(u"texte", taLeftJustify, u"");
         // Left elements come before the text and right ones after it. The statistics form takes
         // the picture names, "Gauche texte Droite", the CSV form their second argument, "g texte
         // d", and the default and search forms leave them out.
         c.AddElementsToCell({TElementInfo::CreatePng(u"Gauche", u"g", taVerticalCenter)},
                             taLeftJustify);
         c.AddElementsToCell({TElementInfo::CreatePng(u"Droite", u"d", taVerticalCenter)},
                             taRightJustify);
       },
       u"texte", u"Gauche texte Droite", u"texte", u"g texte d"},
      {"CustomExportCSV",
       [](auto& c) {
         c.CreateStd(u"affiche", taLeftJustify, u"");
         // Replaces the text in the CSV form alone, and loses its outer spaces on the way: "
         // exporte " becomes "exporte".
         c.CustomExportCSV = u" exporte ";
       },
       u"affiche", u"affiche", u"affiche", u"exporte"},
      {"dwSplittedCell",
       [](auto& c) {
         c.FDrawCell = dwSplittedCell;
         // The parts must exist before they are built. Their texts are then joined by a space,
         // each formatted by its own kind: "gauche" and 3 with one decimal give "gauche 3,0".
         c.FSplittedCells.resize(2);
         c.FSplittedCells[0].CreateStd(u"gauche", taLeftJustify, u"");
         c.FSplittedCells[1].CreateNombre(3, 1, azDefaut, false);
       },
       u"gauche 3,0"},
      {"html d'un relais",
       [](auto& c) { c.CreateStd(u"<veskohtml!><i>x</i>", taLeftJustify, u""); }, nullptr, nullptr,
       nullptr, nullptr, u"<veskohtml!>[0]&lt;veskohtml!&gt;&lt;i&gt;x&lt;/i&gt;"},
  };

  // The table is written whatever the checks say, because a failed EXPECT lets the loop go on. It
  // is the place to read the rows that have no expected text.
  std::ofstream table(DossierCaptures() / "textes-cellules.txt");
  table << "cellule\ticeDefault\ticeStat\ticeParseur\ticeCsv\thint\n";
  for (const auto& ligne : lignes) {
    // The order of this array must match that of attendus below, as both are read with the same
    // index.
    const String formes[] = {Forme(ligne.Construire, iceDefault), Forme(ligne.Construire, iceStat),
                             Forme(ligne.Construire, iceParseur), Forme(ligne.Construire, iceCsv)};
    TypeInfosCell cellule;
    ligne.Construire(cellule);
    // Asked of a fifth cell from which no form was requested. Without a hint of its own, a text
    // cell gives its text: "Éléphant". HTML content comes back behind a marker, and a plain text
    // that happens to start with that marker is escaped, so it is shown as typed.
    const String hint = cellule.ToHint();
    table << ligne.Nom;
    // The brackets make empty texts and stray spaces visible in the file.
    for (const auto& forme : formes) table << "\t[" << Utf8(forme) << "]";
    table << "\t[" << Utf8(hint) << "]\n";
    const char16_t* attendus[] = {ligne.Defaut, ligne.Stat, ligne.Parseur, ligne.Csv};
    // The index shown in a failure reads 0 for default, 1 for statistics, 2 for search and 3 for
    // CSV.
    for (int i = 0; i < 4; ++i)
      if (attendus[i] != nullptr) EXPECT_EQ(formes[i], attendus[i]) << ligne.Nom << " forme " << i;
    if (ligne.Hint != nullptr) EXPECT_EQ(hint, ligne.Hint) << ligne.Nom;
  }
}

// The first form asked is kept for every other form but the search one.
TEST_F(TextesCellules, FirstFormAskedIsKept) {
  TypeInfosCell cellule;
  cellule.CreateImage(u"Eleve", taCenter, u"Un élève", taVerticalCenter);
  // Gives the image cell a default text. Asked first, the CSV form of an image brings in its
  // description, as the dwImage row shows; here it must repeat "Nom", because the default form
  // came before it.
  cellule.FTexte = u"Nom";
  EXPECT_EQ(cellule.ToString(iceDefault), u"Nom");
  EXPECT_EQ(cellule.ToString(iceCsv), u"Nom");
  // The search form is worked out apart from the kept one, hence the lower case.
  EXPECT_EQ(cellule.ToString(iceParseur), u"nom");

  TypeInfosCell exportee;
  exportee.CreateStd(u"affiche", taLeftJustify, u"");
  // Even a custom CSV text set before any request is passed over once the default form has been
  // kept.
  exportee.CustomExportCSV = u"exporte";
  EXPECT_EQ(exportee.ToString(iceDefault), u"affiche");
  EXPECT_EQ(exportee.ToString(iceCsv), u"affiche");

  // The same cell is built again with its caches filled: without the reset it would still answer
  // "affiche".
  exportee.CreateStd(u"nouveau", taLeftJustify, u"");
  EXPECT_EQ(exportee.ToString(iceDefault), u"nouveau") << "a builder empties the caches";
}

// A copy is a value of its own; no record frees the document or control it refers to.
TEST_F(TextesCellules, CopiesAreIndependentAndOwnNothing) {
  // Declared before the cells, so it is still alive when they are destroyed.
  THtmlDocument document;
  TypeInfosCell original;
  original.CreateHtmlCache(&document);
  original.FSplittedCells.resize(1);
  original.FSplittedCells[0].CreateStd(u"partie", taLeftJustify, u"");
  {
    // The inner block destroys the copy before the original and the document are checked, so a
    // shared list or a document freed by the copy would show up below.
    TypeInfosCell copie = original;
    copie.FTexte = u"changé";
    copie.FSplittedCells[0].FTexte = u"changée";
    copie.AddElementsToCell({TElementInfo::CreatePng(u"P", u"", taVerticalCenter)}, taLeftJustify);
    // Copying a cell copies the address of the document, not the document.
    EXPECT_EQ(copie.FHtmlDoc, &document);
  }
  EXPECT_EQ(original.FTexte, u"");
  EXPECT_EQ(original.FSplittedCells[0].FTexte, u"partie");
  EXPECT_TRUE(original.FLeftElementInfos.empty());
  // Writes to the document and reads it back after the copy is gone, which needs it to be still
  // alive.
  document.SetHTMLString(u"<p>encore là</p>");
  EXPECT_EQ(document.GetHTMLString(), u"<p>encore là</p>");
}

// A builder clears what the previous content left but keeps the borders, which belong to the place
// of the cell in the grid. Invalider does the reverse: it restores the borders and leaves the
// value.
TEST_F(TextesCellules, BuildersKeepBordersAndStartEmpty) {
  TypeInfosCell cellule;
  EXPECT_EQ(cellule.Borders, kToutesBordures);
  EXPECT_EQ(cellule.CustomIdEditionSplitted, -1);
  // These three values differ from the defaults, so that keeping and clearing can be told apart.
  cellule.Borders = {cbLeft};
  cellule.FHint = u"ancien";
  cellule.FXXX = true;
  cellule.CreateNombre(1, 0, azDefaut, false);
  EXPECT_EQ(cellule.Borders, TypeCellBorders{cbLeft});
  EXPECT_EQ(cellule.FHint, u"");
  EXPECT_FALSE(cellule.FXXX);
  EXPECT_EQ(cellule.FTxtHAlign, taRightJustify);

  // The value 1 is still readable afterwards, so Initialized, and not the value, tells whether a
  // cell has content.
  cellule.Invalider();
  EXPECT_FALSE(cellule.Initialized());
  EXPECT_EQ(cellule.Borders, kToutesBordures);
  EXPECT_EQ(cellule.FValue, 1) << "values survive an invalidation";
}

// The kind of a cell is deduced from typed text. Point and comma both separate decimals, and the
// number of decimals typed is kept: "12.75" gives 12.75 with two decimals, shown "12,75". A
// fraction keeps its text and gets its quotient, so "3/4" is worth 0.75. "3/0" has no quotient and
// falls back to the number 3. Text with a leading number, such as "12abc3", keeps its wording and
// the value 12, while a lone "-" is plain text.
TEST_F(TextesCellules, CellFromText) {
  const struct {
    const char16_t* Texte;
    TypeDrawCell Genre;
    double Valeur;
    int32_t Decimales;
    const char16_t* Affiche;
  } cas[] = {
      {u"12,5", dwNombre, 12.5, 1, u"12,5"},     {u"12.75", dwNombre, 12.75, 2, u"12,75"},
      {u"3/4", dwValTexte, 0.75, 2, u"3/4"},     {u"15%", dwValTexte, 15, 0, u"15%"},
      {u"3/0", dwNombre, 3, 1, u"3,0"},          {u"42", dwNombre, 42, 0, u"42"},
      {u"-7", dwNombre, -7, 0, u"-7"},           {u"Bonjour", dwTexte, 0, 0, u"Bonjour"},
      {u"12abc3", dwValTexte, 12, 1, u"12abc3"}, {u"-", dwTexte, 0, 0, u"-"},
  };
  for (const auto& [texte, genre, valeur, decimales, affiche] : cas) {
    // The result is stored by value, so it does not depend on the temporary cell it was built
    // from.
    const TypeInfosCell cellule = TypeInfosCell().CreateDepuisTexte(texte);
    EXPECT_EQ(cellule.FDrawCell, genre) << Utf8(texte);
    EXPECT_DOUBLE_EQ(cellule.FValue, valeur) << Utf8(texte);
    EXPECT_EQ(cellule.FDigit, decimales) << Utf8(texte);
    // ToString keeps the form it produces, so it is asked of a copy and the cell under test stays
    // as it was built.
    EXPECT_EQ(TypeInfosCell(cellule).ToString(iceDefault), affiche) << Utf8(texte);
  }
  const TypeInfosCell pourcent = TypeInfosCell().CreateDepuisTexte(u"15%");
  EXPECT_EQ(pourcent.FSuffix, u"%");

  const TypeInfosCell duree = TypeInfosCell().CreateDepuisTexte(u"12h30");
  EXPECT_EQ(duree.FDrawCell, dwDuree);
  // Durations are stored in days: 12h30 is 12.5 / 24. Hours and minutes are also kept as typed, in
  // the prefix and the suffix.
  EXPECT_DOUBLE_EQ(duree.FValue * 24, 12.5);
  EXPECT_EQ(duree.FPrefix, u"12");
  EXPECT_EQ(duree.FSuffix, u"30");

  const TypeInfosCell date = TypeInfosCell().CreateDepuisTexte(u"15/03/2023");
  EXPECT_EQ(date.FDrawCell, dwDate);
  EXPECT_DOUBLE_EQ(date.FValue, 45000);
  // The text has the pattern of a date but the day does not exist. The test requires that it is
  // not taken for a date, and leaves open what it becomes.
  EXPECT_NE(TypeInfosCell().CreateDepuisTexte(u"31/02/2023").FDrawCell, dwDate);

  const TypeInfosCell heure = TypeInfosCell().CreateDepuisTexte(u"08:30");
  EXPECT_EQ(heure.FDrawCell, dwTime);
  EXPECT_DOUBLE_EQ(heure.FValue * 24, 8.5);

  // Empty text is no content at all, not an empty text cell.
  EXPECT_FALSE(TypeInfosCell().CreateDepuisTexte(u"").Initialized());
}

TEST_F(TextesCellules, StatisticsValueAndLook) {
  TypeInfosCell cellule;
  // The same cell is rebuilt for each value, so these lines also check that nothing remains of the
  // previous builder. The currency amount comes back in units: 12345 / 10000 = 1.2345.
  EXPECT_DOUBLE_EQ(cellule.CreateMonetaire(12345, 2, u"€", false).GetStatDouble(), 1.2345);
  EXPECT_DOUBLE_EQ(cellule.CreateCoche(csCocheGriseInactiveAvecCadre, false).GetStatDouble(), 1);
  EXPECT_DOUBLE_EQ(cellule.CreateCoche(csCocheVideAvecCadre, false).GetStatDouble(), 0);
  // The mark is brought to its scale: 0.5 × 20 = 10. Null settings are accepted for this
  // calculation.
  EXPECT_DOUBLE_EQ(cellule.CreateNoteBareme(nullptr, 0.5, 20).GetStatDouble(), 10);
  // A special mark such as an absence must come through unscaled, and is compared with the
  // function made for marks.
  EXPECT_TRUE(NotesIdentiques(cellule.CreateNoteBareme(nullptr, NoteAbsent, 20).GetStatDouble(),
                              NoteAbsent));

  cellule.CreateStd(u"a@b.fr", taCenter, u"");
  cellule.FDrawCell = dwMail;
  // Alignment, alternation and span are given values that the conversion has to undo. The mail
  // look, underlined and coloured, has to survive it.
  cellule.Alterne = true;
  cellule.ColSpan = 2;
  cellule.ConvertToStat();
  EXPECT_EQ(cellule.FLookCell, lcTotal);
  EXPECT_EQ(cellule.FFontStyle, fsUnderline);
  EXPECT_EQ(cellule.FFontColor, 0xD25214);
  EXPECT_EQ(cellule.FTxtHAlign, taLeftJustify);
  EXPECT_FALSE(cellule.Alterne);
  EXPECT_EQ(cellule.ColSpan, 0);
}

TEST_F(TextesCellules, CumulLevels) {
  // The first argument shifts both levels by one: level 0 of 1 becomes level 1 of 2. With false,
  // the calls below keep the numbers as given.
  const TypeInfoCumul racine = TypeInfoCumul::CreateLevel(true, 0, 1, dcLigne);
  EXPECT_EQ(racine.FLevel, 1);
  EXPECT_EQ(racine.FLevelMax, 2);
  EXPECT_EQ(racine.CustomColIndex, -1);
  EXPECT_TRUE(racine.AvecCouleurs);
  EXPECT_TRUE(racine.EstDeployable());
  TypeInfoCumul repetition = racine;
  // The levels are still 1 of 2, so the cell type alone prevents the row from being expanded.
  repetition.DeclarerTypeCellule(ccRepetition);
  EXPECT_FALSE(repetition.EstDeployable());
  EXPECT_EQ(TypeInfoCumul::CreateLevel(false, 0, 0, dcLigne).FLevel, 0);
  EXPECT_EQ(TypeInfoCumul::CreateLevel(false, 0, 5, dcLigne).FLevelMax, 5);
  // A row at its deepest level has nothing below it to expand.
  EXPECT_FALSE(TypeInfoCumul::CreateLevel(false, 2, 2, dcLigne).EstDeployable());
  // The escape takes exactly four hexadecimal digits, so this is the character U+E95D followed by
  // the digit 3, the level.
  EXPECT_EQ(LibelleNiveauCumul(3), u"\uE95D3");
}

}  // namespace
