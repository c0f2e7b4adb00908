// The grid's debug commands and information: the paint spy's colours and worst cell, the
// commands offered, the SurAccederHint evaluation and the column tables, with hostile names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/IndicationHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/Listes/GrilleLettresEssai.h"
#include "tests/Support/Affichage/Listes/HoteDebogageEssai.h"
#include "tests/Support/BureauEssai.h"
#include "tests/Support/DossierSpecialEssai.h"
#include "tests/Support/RacineTests.h"

namespace {

// Drives the debug commands by their displayed names, as a user would pick them, on a grid of
// lettered columns whose host callbacks each test replaces.
class DebogageGrille : public TGrilleLettresEssai<THoteDebogageEssai> {
 protected:
  void TearDown() override {
    // The spy flag is static, shared by all grids, so a test that leaves it on would change the
    // painting of the tests that follow.
    TVeskListe::EspionPeintureActif = false;
    TGrilleLettresEssai::TearDown();
  }
  // AIndex counts from 0 in creation order. The cast is unchecked: it holds only while the fixture
  // creates its columns as TColonneFonction.
  TColonneFonction& Colonne(int32_t AIndex) {
    return static_cast<TColonneFonction&>(*FGrille->GetColonnesCreation()[AIndex]);
  }
  // Column AIndex paints its cells itself, reporting AEtapes procedures of its own, and AEtapes +
  // ASurplus on grid row ALigneSurplus.
  void EtapesPropres(int32_t AIndex, int32_t AEtapes, int32_t ALigneSurplus = -1,
                     int32_t ASurplus = 0) {
    // Each Tracer call adds one entry to the cell's list of procedures. The grid adds one of its
    // own, so a column with AEtapes steps is expected to count AEtapes + 1. With ALigneSurplus at
    // -1 no row gets the extra steps.
    Colonne(AIndex).Dessiner = [=, this](int32_t, int32_t ARow, TRect& ARect) {
      const int32_t n = AEtapes + (ARow == ALigneSurplus ? ASurplus : 0);
      for (int32_t i = 0; i < n; ++i) FGrille->Tracer(u"Etape", ARect);
    };
  }
  std::vector<String> Commandes() {
    std::vector<String> noms;
    const auto commandes = FGrille->GetCommandesDebug();
    for (const TDbgCommand& commande : *commandes) noms.push_back(commande.Name);
    return noms;
  }
  // Looks the command up afresh at each call, since the offered list depends on the grid's state.
  // An unknown name fails the test, but FAIL only leaves this helper and the caller goes on.
  void Executer(StringView ANom) {
    const auto commandes = FGrille->GetCommandesDebug();
    for (const TDbgCommand& commande : *commandes)
      if (commande.Name == ANom) return commande.Execute(commande);
    FAIL() << EnUtf8(ANom);
  }
  static bool Contient(const String& ATexte, StringView AMorceau) {
    return ATexte.find(AMorceau) != String::npos;
  }
};

TEST_F(DebogageGrille, LEspionColorieChaqueCelluleSelonSesProceduresDePeinture) {
  // Returning false leaves the cells to the columns' own Dessiner functions, which keeps the
  // procedure counts predictable.
  Cellule = [](int32_t, int32_t, TypeInfosCell&) { return false; };
  GrilleLettres(3, 3, 60, 0, 1);
  EtapesPropres(0, 0);
  EtapesPropres(1, 1);
  EtapesPropres(2, 3);
  FGrille->PeindreListe();
  // A pixel of the first column, kept from before the spy is on, to check at the end that
  // switching it off brings the normal painting back.
  const TColor avant = FGrille->GetTrame().GetCanvas()->GetPixel(55, 25);

  Executer(u"Activer espion structure peintures");
  ASSERT_TRUE(TVeskListe::EspionPeintureActif);
  FGrille->PeindreListe();
  // Own steps of 0, 1 and 3 become 1, 2 and 4 procedures with the grid's own, one for each
  // expected colour.
  const struct {
    int32_t Col;
    size_t Procedures;
    TColor Couleur;
  } cas[] = {{0, 1, clLime}, {1, 2, 0x00A5FF}, {2, 4, clRed}};
  for (const auto& c : cas) {
    // This call fills the list that GetProcsPeinture returns, so it has to come before the size is
    // read for each cell.
    FGrille->ProcsPeintureCellule({c.Col, 1});
    EXPECT_EQ(FGrille->GetProcsPeinture().size(), c.Procedures) << c.Col;
    const TRect rect = FGrille->CellRect(c.Col, 1);
    // The colour is read 3 pixels inside the bottom right corner, away from the grid lines.
    EXPECT_EQ(FGrille->GetTrame().GetCanvas()->GetPixel(rect.Right - 3, rect.Bottom - 3), c.Couleur)
        << c.Col;
  }
  EXPECT_EQ(FGrille->GetPireNombre(), 4);
  // Only the column is checked: every row of column 2 has the same 4 procedures, so the row of the
  // worst cell is a tie.
  EXPECT_EQ(FGrille->GetPireCellule().X, 2);

  Executer(u"Désactiver espion structure peintures");
  FGrille->PeindreListe();
  EXPECT_EQ(FGrille->GetTrame().GetCanvas()->GetPixel(55, 25), avant);
}

TEST_F(DebogageGrille, LaPireCelluleEstAmeneeEnVueEtSaLigneSelectionneeSeule) {
  Cellule = [](int32_t ACol, int32_t ARang, TypeInfosCell& AInfo) {
    if (ACol == 1) return false;
    AInfo.CreateStd(Lettre(ACol) + Format(u"%d", {ARang}), taLeftJustify, u"");
    return true;
  };
  GrilleLettres(3, 60, 60, 0, 1);
  // Column 1 reports 1 step on every row and 1 + 4 on row 50, which makes {1, 50} the single worst
  // cell, far below the visible rows.
  EtapesPropres(1, 1, 50, 4);
  // Row 3 is selected beforehand to show that the command replaces the selection instead of adding
  // to it.
  FGrille->SetSelection({2, 3});
  ASSERT_EQ(FGrille->GetTopRow(), 1);
  // The spy was not switched on first: the command does it itself, then scrolls and selects. The
  // top row must have moved past 1 without going beyond 50.
  Executer(u"ClampInView pire cellule");
  EXPECT_TRUE(TVeskListe::EspionPeintureActif);
  EXPECT_EQ(FGrille->GetPireCellule(), (TListCoord{1, 50}));
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), std::vector<uint32_t>{50});
  EXPECT_LE(FGrille->GetTopRow(), 50);
  EXPECT_GT(FGrille->GetTopRow(), 1);
}

TEST_F(DebogageGrille, LesCommandesSelonLesColonnesLAdaptateurEtLeGestionnaire) {
  GrilleLettres(3, 2, 40, 0, 1);
  // The order counts, as the whole list is compared and the test reads a command by its index, 3,
  // just below.
  const std::vector<String> communes = {
      u"Activer espion structure peintures", u"Désactiver espion structure peintures",
      u"ClampInView pire cellule", u"Ouvrir unité infocolonne TInfoColonne",
      u"Ouvrir unité table affichage " + FTable->GetNomClasse()};
  EXPECT_EQ(Commandes(), communes);
  EXPECT_EQ(FGrille->GetCommandesDebug()->at(3).ClassName, u"TInfoColonne");
  EXPECT_EQ(FGrille->GetInfosDebug(kTousGenresDebug)->count(dgSurAccederHint), 0u);

  // Having a handler is enough, even one that returns nothing: it adds the export command at the
  // end and the evaluation block to the information.
  FHote.Acceder = [](int32_t, int32_t) { return String(); };
  std::vector<String> avecGestionnaire = communes;
  avecGestionnaire.push_back(u"Exporter le rapport éradication SurAccederHint");
  EXPECT_EQ(Commandes(), avecGestionnaire);
  const auto infos = FGrille->GetInfosDebug(BitDebug(dgSurAccederHint));
  EXPECT_TRUE(Contient(infos->at(dgSurAccederHint), u">Evaluation SurAccederHint</div>"));
  // The block is only produced when its bit is asked for, so a mask of 0 leaves it out even with a
  // handler.
  EXPECT_EQ(FGrille->GetInfosDebug(0)->count(dgSurAccederHint), 0u);
}

TEST_F(DebogageGrille, LeRapportSurAccederHintJugeChaqueColonne) {
  GrilleLettres(4, 3, 40, 0, 1);
  // The list alone hints each cell's letter and rank.
  FHote.Automatique = [](TListCoord ACellule) {
    return Lettre(ACellule.X) + Format(u"%d", {ACellule.Y});
  };
  FHote.Acceder = [this](int32_t ACol, int32_t ALigne) -> String {
    switch (ACol) {
      case 1:  // always what the list gives alone
        return FHote.Automatique({ACol - 1, ALigne});
      case 2:  // never anything
        return {};
      case 3:  // its own text, hostile
        return u"<b>x</b>";
      default:  // its own text on row 1 only
        return ALigne == 1 ? String(u"propre") : FHote.Automatique({ACol - 1, ALigne});
    }
  };
  const String rapport = FGrille->RapportEradicationSurAccederHint();
  // Builds a whole table row as the report should write it: name, duplicates, differences, first
  // example, icon and suggestion. Comparing complete rows ties each verdict to its column.
  const auto ligne = [](StringView ANom, int ADoublons, int ADifferences, StringView AExemple,
                        bool AAuto, StringView ASuggestion) {
    return Format(
        u"<tr><td>%s</td><td>%d</td><td>%d</td><td>%s</td><td>%s</td><td>%s</td></tr>",
        {String(ANom), ADoublons, ADifferences, String(AExemple),
         CodePictoVersHtml(AAuto ? 0xE941 : 0xF071, clNone, u"", 0, u""), String(ASuggestion)});
  };
  // Each column has 3 rows to compare. D differs on row 1 only, which gives 2 duplicates and 1
  // difference. B returns nothing, and an empty answer counts as neither. C differs on all 3 rows,
  // but only the first is quoted, with its markup escaped.
  const String cas[] = {
      ligne(u"A", 3, 0, u"", false, u"DOUBLONS (100%) => SurAccederHint inutile ?"),
      ligne(u"B", 0, 0, u"SurAccederHint ne renvoie rien", true, u"Le hint auto fonctionne"),
      ligne(u"C", 0, 3, u"Row 1, &lt;b&gt;x&lt;/b&gt;\r\n", false,
            u"Aucun doublon => SurAccederHint spécifique ?"),
      ligne(u"D", 2, 1, u"Row 1, propre\r\n", false,
            u"Différence et doublons trouvés => SurAccederHint spécifique ou erreur ? ?"),
  };
  for (const String& attendu : cas) EXPECT_TRUE(Contient(rapport, attendu)) << EnUtf8(attendu);
  EXPECT_TRUE(rapport.starts_with(u"<div>DessinerCellule : conserver seulement"));
  EXPECT_TRUE(rapport.ends_with(u"</table>"));
  // Progress is reported once for each of the 4 columns, then hidden once at the end.
  EXPECT_EQ(FHote.Progressions, 4);
  EXPECT_EQ(FHote.Masquages, 1);

  // Without differences, and with an image wider than the cell.
  FHote.Acceder = [this](int32_t ACol, int32_t ALigne) {
    return FHote.Automatique({ACol - 1, ALigne});
  };
  FHote.LargeurSup = 5;
  const String sans = FGrille->RapportEradicationSurAccederHint();
  EXPECT_TRUE(sans.starts_with(u"<div>AUCUNE DIFFERENCE TROUVEE - Supprimer SurAccederHint ???"));
  EXPECT_TRUE(Contient(sans, u"<td><span style=\"color: red;\"><b>LRG SUP !</span> </td>"));
}

TEST_F(DebogageGrille, LesTablesDeColonnesNumerotentLesAfficheesPuisLesAutres) {
  GrilleLettres(5, 2, 40, 1, 1);
  // Column numbers count from 1 here, so 2 and 4 hide B and D, whereas Colonne(0) below counts
  // from 0 and reaches A.
  FGrille->SetColonneVisible(2, false);
  FGrille->SetColonneVisible(4, false);
  Colonne(0).TitreLong = u"<img src=x onerror=1>";
  const auto infos = FGrille->GetInfosDebug(BitDebug(dgInfosColonnes));
  // The general information comes along although only the column tables were asked for.
  EXPECT_EQ(infos->at(dgInfos), u"FixedCols: 1<br>FixedRows: 1");
  const String tables = infos->at(dgInfosColonnes);
  const size_t toutes = tables.find(u">Triées toutes</div>");
  ASSERT_NE(toutes, String::npos);
  // Rank, class name ("TInfoColonne" taken off), number and name of each row, the hidden columns
  // after the title.
  const struct {
    int32_t Rang, Numero;
    const char16_t* Nom;
    // The shown columns are ranked first and the hidden ones carry on after them, so B is number 2
    // but rank 4.
    bool Affichee;
  } cas[] = {{1, 1, u"A", true},
             {2, 3, u"C", true},
             {3, 5, u"E", true},
             {4, 2, u"B", false},
             {5, 4, u"D", false}};
  for (const auto& c : cas) {
    // find returns the first occurrence. A shown column is therefore found before the second
    // table's title, while a hidden one must appear only after it.
    const size_t position = tables.find(
        Format(u"<td>%d</td><td></td><td>%d</td><td>%s</td>", {c.Rang, c.Numero, String(c.Nom)}));
    ASSERT_NE(position, String::npos) << c.Rang;
    EXPECT_EQ(position < toutes, c.Affichee) << c.Rang;
  }
  EXPECT_TRUE(Contient(tables, u"<td>Null</td>"));
  // Both checks are needed: the title must be present in its escaped form, and its raw form must
  // appear nowhere.
  EXPECT_TRUE(Contient(tables, u"&lt;img src=x onerror=1&gt;"));
  EXPECT_FALSE(Contient(tables, u"<img src=x"));
  EXPECT_EQ(FGrille->GetInfosDebug(BitDebug(dgInfos))->count(dgInfosColonnes), 0u);

  // With no column left, asking for every kind of information still gives no column table, only a
  // message in the general part.
  FGrille->SetColCount(0);
  const auto vide = FGrille->GetInfosDebug(kTousGenresDebug);
  EXPECT_TRUE(Contient(vide->at(dgInfos), u">Aucune colonne</div>"));
  EXPECT_EQ(vide->count(dgInfosColonnes), 0u);
}

TEST_F(DebogageGrille, AvecLEspionLeHintListeLesProceduresPuisLeRapportDeLaCellule) {
  Cellule = [](int32_t ACol, int32_t, TypeInfosCell& AInfo) {
    // The text of the first column starts with the mark of HTML texts, to check that the report
    // shows it as plain characters instead of interpreting it.
    AInfo.CreateStd(ACol == 0 ? String(u"<veskohtml!><img src=x>") : String(u"b"), taLeftJustify,
                    u"");
    return true;
  };
  GrilleLettres(2, 2, 80, 0, 1);
  FGrille->PeindreListe();
  // Sends the hint message directly to the grid and reads back the text it wrote into the
  // structure, without waiting for the mouse. The point lies in the first column, just under the
  // header.
  const auto hint = [&] {
    THintInfo info;
    info.HintControl = FGrille;
    info.CursorPos = {10, 25};
    FGrille->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    return info.HintStr;
  };
  EXPECT_FALSE(Contient(hint(), u"Info colonne"));

  TVeskListe::EspionPeintureActif = true;
  const String texte = hint();
  // The hint as a whole must be recognised as HTML, otherwise its tags would be displayed as they
  // are; only the cell's own text is escaped.
  ASSERT_TRUE(EstTexteHtml(texte));
  EXPECT_TRUE(Contient(texte, u"<b><u>Liste des proc peinture</b></u><ol><li>"));
  EXPECT_TRUE(Contient(texte, u"</ol><table style="));
  EXPECT_TRUE(Contient(texte, u"<td>ToString</td><td>&lt;veskohtml!&gt;&lt;img src=x&gt;</td>"));
  EXPECT_FALSE(Contient(texte, u"<img"));

  SetActiveWindow(FGrille->GetParent()->GetHandle());
  Application()->ProcessMessages();
  // Renders the same text in a real hint window, to check that it yields a rectangle that is not
  // empty, and keeps an image of it. The window has no owner, so the test destroys it itself.
  TKzHintCommun* fenetre = CreerComposant<TKzHintCommun>(nullptr);
  EXPECT_FALSE(IsRectEmpty(fenetre->CalcHintRect(10000, texte, nullptr)));
  fenetre->Image().SaveToFile(
      String((DossierCaptures() / "grille-hint-espion-peinture.png").u16string()));
  Detruire(fenetre);
}

TEST_F(DebogageGrille, LeRapportSurAccederHintVaAuDossierTemporaireEtAuBureau) {
  GrilleLettres(1, 2, 40, 0, 1);
  FHote.Acceder = [](int32_t, int32_t) { return String(u"a"); };
  const std::filesystem::path dossier = RacineTests() / "grille-temporaire";
  // Emptying the folder first ensures that a report left by an earlier run cannot be mistaken for
  // this one.
  std::filesystem::remove_all(dossier);
  std::filesystem::create_directories(dossier);
  TDossierTemporaireEssai dossiers(String(dossier.u16string() + u"/"));
  // The registered object lives on the stack. It is taken out of the dictionary right after the
  // command, before it goes out of scope, so that no later lookup reaches it.
  TSingletonDictionnaireExtensions::AjouterExtension(IDossierSpecial::IID,
                                                     IPtr<IDossierSpecial>(&dossiers));
  // Has to exist before the command runs, as it receives the file that would otherwise be opened
  // on the desktop.
  TBureauEssai bureau;
  Executer(u"Exporter le rapport éradication SurAccederHint");
  TSingletonDictionnaireExtensions::SupprimerExtension(IDossierSpecial::IID);
  const std::vector<std::string> ouverts = TBureauEssai::ArgumentsRecus();
  // Stops the test here if nothing was opened, since the next lines read ouverts[0].
  ASSERT_EQ(ouverts.size(), 1u);
  EXPECT_EQ(std::filesystem::path(ouverts[0]), dossier / "ListeEleves.html");
  std::ifstream lu(ouverts[0]);
  std::stringstream contenu;
  contenu << lu.rdbuf();
  // The report is built a second time for the comparison, which works because the grid and the
  // handler have not changed in between.
  EXPECT_EQ(contenu.str(), EnUtf8(FGrille->RapportEradicationSurAccederHint()));
}

}  // namespace
