// The report of how the list described the cell under the mouse, section by section, with
// hostile cell texts; and the source of an HTML cell edited through the developer tools.
#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Controles/IndicationHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Listes/ControlesCellule.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Base/Format.h"
#include "tests/Support/Affichage/DebogageHtmlEssai.h"
#include "tests/Support/Affichage/Listes/GrilleLettresEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"
#include "tests/Support/Affichage/Listes/InterfaceurMemoire.h"
#include "tests/Support/Affichage/Listes/JournalPeinture.h"

namespace {

// A column whose group lines carry a record of their own beside the cumul's text.
class TColonneCumulRemplie final : public TInfoColonne {
 public:
  TColonneCumulRemplie() : TInfoColonne(u"Total", 80, u"") {}
  // Ordinary lines answer "ligne" and group lines "somme", so a report shows which of the two
  // methods filled the record.
  bool GetInfosCell(uint32_t, TListQovDrawState&, TypeInfosCell& AInfo) override {
    AInfo.CreateStd(u"ligne", taLeftJustify, u"");
    return true;
  }
  // Leaves the cumul's own text alone and fills the cell record too; having both at once is what
  // the report flags in red.
  bool CompleterInfosCumul(uint32_t, TypeInfoCumul&, TypeInfosCell& AInfo) override {
    AInfo.CreateStd(u"somme", taLeftJustify, u"");
    return true;
  }
};

// Tests set Cellule if they need special cells, build and paint the grid, then ask for a report.
// Ligne and Titre rebuild the report's table rows, so that expected pieces can be joined and
// compared with their order and adjacency.
class RapportCellule : public TGrilleLettresEssai<THoteListeEssai> {
 protected:
  // The last test registers the address of FOutils with the application-wide services. This body
  // runs before the members are destroyed, so the registration is gone before FOutils is.
  ~RapportCellule() override { DefinirInstanciateursServicesComposants(nullptr); }
  // The report's body, its HTML marking taken off.
  String Rapport(StringView AHint, TListCoord ACellule) {
    // ACellule holds the column in X and the row in Y, row 0 being the titles. Five pixels in from
    // the corner puts the point inside the cell rather than on its edge.
    const TRect rect = FGrille->CellRect(ACellule.X, ACellule.Y);
    const String marque = FGrille->RapportCellule(String(AHint), rect.Left + 5, rect.Top + 5);
    EXPECT_TRUE(EstTexteHtml(marque));
    // Only receives the width that the extraction gives back; the tests have no use for it.
    int32_t largeur = 0;
    return ExtraireTexteHtml(marque, largeur, 0);
  }
  static bool Contient(const String& ATexte, StringView AMorceau) {
    return ATexte.find(AMorceau) != String::npos;
  }
  // Nothing is escaped here: a caller expecting hostile text passes it already escaped, such as
  // &lt;b&gt;, and a label may carry markup of its own.
  static String Ligne(StringView ALibelle, StringView AValeur) {
    return Format(u"<tr><td>%s</td><td>%s</td></tr>", {String(ALibelle), String(AValeur)});
  }
  static String Titre(StringView ATitre) {
    return Format(
        u"<tr><th colspan=\"2\" style=\"font-weight: bold; background-color: gray; "
        u"color: white;\">%s</th></tr>",
        {String(ATitre)});
  }
  TDebogageHtmlEssai FOutils;
  // Only the opening tag; a test that compares a whole report adds the sections and the closing
  // tag.
  static constexpr StringView kTable =
      u"<table style=\"border: 1px black solid; font-family: courier new; margin-top: 12px;\">";
};

TEST_F(RapportCellule, HorsColonneLaTeteEtUneTableVide) {
  GrilleLettres(2, 3, 60, 0, 1);
  FGrille->PeindreListe();
  // This point is outside the columns, so there is no cell to describe. The empty hint gives the
  // fixed sentence in italics, and the table is opened and closed with nothing between.
  const String marque = FGrille->RapportCellule(u"", 400, 30);
  int32_t largeur = 0;
  EXPECT_EQ(ExtraireTexteHtml(marque, largeur, 0),
            u"<i>Pas de hint sur place suffisante</i>" + String(kTable) + u"</table>");
  // A program's HTML hint is taken out of its marking; a plain one is text.
  EXPECT_TRUE(
      Rapport(MarquerTexteHtml(u"<b>gras</b>", 0), {0, 1}).starts_with(u"<b>gras</b><table"));
  EXPECT_TRUE(Rapport(u"a < b", {0, 1}).starts_with(u"a &lt; b<table"));
  // Data that looks like the marker, made safe as every external hint is, stays text.
  const String externe = TexteHintExterne(u"<veskohtml!><img src=x>");
  EXPECT_FALSE(Contient(Rapport(externe, {0, 1}), u"<img"));
}

TEST_F(RapportCellule, LesSectionsDUneCelluleOrdinaireAvecUnTexteHostile) {
  Cellule = [](int32_t ACol, int32_t ARang, TypeInfosCell& AInfo) {
    // False means that no cell record was filled: column 1 is reported as painting its cell
    // itself.
    if (ACol == 1) return false;
    AInfo.CreateStd(ARang == 2 ? String(u"<b>x</b>") : String(u"ok"), taLeftJustify, u"");
    // Only row 3 has an export text of its own, so rows 2 and 3 cover both export cases.
    if (ARang == 3) AInfo.CustomExportCSV = u"<i>csv</i>";
    return true;
  };
  GrilleLettres(2, 3, 60, 0, 1);
  FGrille->PeindreListe();
  const String rapport = Rapport(u"h", {0, 2});
  // The whole report is compared, which also fixes the order of the sections. Row 0 is the title,
  // so row 2 shows the second article, FArticles[1]. The cell's <b>x</b> must come out escaped in
  // both ToString and ExportCSV.
  const String attendu =
      u"h" + String(kTable) + Titre(u"Info colonne") + Ligne(u"ClassName", u"TInfoColonne") +
      Ligne(u"Nom", u"A") + Ligne(u"Titre Long", u"A") + Ligne(u"Titrel Court", u"A") +
      Titre(u"DrawCell") + Ligne(u"Coord", u"Col 0, Row 2") + Ligne(u"Rang", u"2") +
      Titre(u"Interfaceur liste") + Ligne(u"Numero", Format(u"%u", {FArticles[1]})) +
      Ligne(u"GestionParente", u"True") + Titre(u"Info Cells") +
      Ligne(u"TypeInfoCell", u"dwTexte") + Ligne(u"ToString", u"&lt;b&gt;x&lt;/b&gt;") +
      Ligne(u"ExportCSV", u"&lt;b&gt;x&lt;/b&gt;") + u"</table>";
  EXPECT_EQ(rapport, attendu);
  EXPECT_TRUE(
      Contient(Rapport(u"h", {0, 3}), Ligne(u"CustomExportCSV", u"&lt;i&gt;csv&lt;/i&gt;")));
  // A custom export text replaces the ordinary row. The search includes the opening td because
  // "ExportCSV" alone would also be found inside "CustomExportCSV".
  EXPECT_FALSE(Contient(Rapport(u"h", {0, 3}), u"<td>ExportCSV</td>"));

  // A column that paints the cell itself.
  const String propre = Rapport(u"h", {1, 1});
  // Column 1 returned false from Cellule, so this row stands in place of the Info Cells section.
  EXPECT_TRUE(Contient(propre, Ligne(u"DessinerCellule", u"")));
  EXPECT_FALSE(Contient(propre, u"Info Cells"));
  // A title row: its rank is 0.
  EXPECT_TRUE(Contient(Rapport(u"h", {0, 0}), Ligne(u"Rang", u"0")));
}

TEST_F(RapportCellule, LAdaptateurAbsentOuSansOrdreDAffichage) {
  GrilleLettres(1, 2, 60, 0, 1);
  FGrille->PeindreListe();
  FGrille->LibererInterfaceur();
  // With no adapter the report is still made, just without that section.
  EXPECT_FALSE(Contient(Rapport(u"h", {0, 1}), u"Interfaceur liste"));

  // A local object that the grid refers to until LibererInterfaceur is called at the end of the
  // test; leaving earlier would let the grid outlive its adapter.
  TInterfaceurMemoire memoire;
  FGrille->SetInterfaceur(IPtr<IInterfaceurListe>(&memoire));
  const String rapport = Rapport(u"h", {0, 1});
  // The joined pieces require the warning to come straight after the title, with DessinerCellule
  // right behind it.
  EXPECT_TRUE(Contient(rapport, Titre(u"Interfaceur liste") +
                                    Ligne(u"<span style=\"color: red;\">SansIndexAffichage", u"") +
                                    Ligne(u"DessinerCellule", u"")))
      << EnUtf8(rapport);
  EXPECT_FALSE(Contient(rapport, u"<td>Numero</td>"));
  FGrille->LibererInterfaceur();
}

TEST_F(RapportCellule, UnCumulAvecTexteEtFicheDeCelluleEstSignale) {
  const uint32_t groupe = FTable->Ajouter(u"Groupe <1>", 0, 0, true);
  FTable->Ajouter(u"fils", 1, groupe);
  FTable->Afficher();
  // Replaces the usual letter grid with one holding a single column, whose group lines fill a cell
  // record as well as a text.
  FGrille = GrilleSurFiche(100, &FHote);
  FGrille->SetDefaultRowHeight(20);
  FGrille->AjouterColonne(new TColonneCumulRemplie);
  FGrille->SetFixedCols(0);
  LierTable(*FGrille, FTable);
  FGrille->PeindreListe();
  const String rapport = Rapport(u"h", {0, 1});
  // The group's text and the record from CompleterInfosCumul are both present, hence the red row.
  // Its value is the cumul's text, with <1> escaped, and the Info Cells section must still follow.
  EXPECT_TRUE(Contient(
      rapport,
      Titre(u"Info cumuls") + Ligne(u"Level/LevelMax", u"1/3") + Ligne(u"DessinCumul", u"dcLigne") +
          Ligne(u"<span style=\"color: red;\">Texte + InfosCell ???", u"Groupe &lt;1&gt;") +
          Titre(u"Info Cells")))
      << EnUtf8(rapport);
  // "somme" and not "ligne": on a group line the record comes from CompleterInfosCumul.
  EXPECT_TRUE(Contient(rapport, Ligne(u"ToString", u"somme")));
}

TEST_F(RapportCellule, LesElementsDeLaFicheDeCellule) {
  const TypeInfoChar rond = TypeInfoChar::CreateBaseString(u"rond", clNone, efsNormal);
  const TypeInfoChar carre = TypeInfoChar::CreateBaseString(u"carré", clNone, efsNormal);
  Cellule = [&](int32_t, int32_t, TypeInfosCell& AInfo) {
    AInfo.CreateStd(u"t", taLeftJustify, u"");
    AInfo.FLeftElementInfos = {TElementInfo::CreatePlimFont(rond, taVerticalCenter),
                               TElementInfo::CreatePlimFont(carre, taVerticalCenter)};
    // The list is not empty, but its two default elements have nothing to name, so no row may
    // appear for the centre.
    AInfo.FCenterElementInfos = {TElementInfo{}, TElementInfo{}};
    AInfo.FRightElementInfos = {TElementInfo::CreatePng(u"<png>", u"", taVerticalCenter)};
    return true;
  };
  GrilleLettres(1, 1, 60, 0, 1);
  FGrille->PeindreListe();
  const String rapport = Rapport(u"h", {0, 1});
  // Each name is followed by a comma and a space, the last one included.
  EXPECT_TRUE(Contient(rapport, Ligne(u"EltsInfosLeft", u"rond, carré, ")));
  EXPECT_TRUE(Contient(rapport, Ligne(u"EltsInfosRight", u"&lt;png&gt;, ")));
  EXPECT_FALSE(Contient(rapport, u"EltsInfosCenter"));
  EXPECT_FALSE(Contient(rapport, u"<td>ElementInfo</td>"));
}

TEST_F(RapportCellule, LeSourceDUneCelluleHtmlEditeEstAppliqueEtRepeint) {
  GrilleLettres(1, 1, 60, 0, 1);
  THtmlDocument document;
  document.SetHTMLString(u"<p>avant</p>");
  int selectionne = 0;
  // Any non-null address will do: the test later checks that applying the edited source has set
  // this pointer back to null.
  document.SetReservedDoNotUse(&selectionne);
  const TPossede<THtmlDebugButton> bouton = CreerPossede<THtmlDebugButton>(
      FGrille, FGrille->GetTrame().GetCanvas(), FGrille->GetCanvas(), false, crDefault);
  bouton->Document = &document;
  TJournalPeinture journal;
  // The grid keeps a pointer to this local journal, so it must be taken away before the test ends.
  FGrille->TracePeinture = &journal;

  // Without the tools, nothing.
  FGrille->OnShowSourceButtonClick(bouton.get());
  EXPECT_EQ(document.GetHTMLString(), u"<p>avant</p>");

  DefinirInstanciateursServicesComposants(IPtr<IInstanciateursServicesComposants>(&FOutils));
  FOutils.TexteApplique = u"<p>après</p>";
  // Paints still pending from the setup are let through and then cleared from the journal, so that
  // an entry found later can only come from the edit.
  Application()->ProcessMessages();
  journal.Entrees.clear();
  FGrille->OnShowSourceButtonClick(bouton.get());
  // The tools were shown the source as it stood before TexteApplique replaced it.
  EXPECT_EQ(FOutils.Montre, u"<p>avant</p>");
  EXPECT_EQ(document.GetHTMLString(), u"<p>après</p>");
  EXPECT_EQ(document.GetReservedDoNotUse(), nullptr);
  // The repaint goes through the message loop; reading the journal before this call could find it
  // empty.
  Application()->ProcessMessages();
  EXPECT_FALSE(journal.Entrees.empty()) << "repainted";
  FGrille->TracePeinture = nullptr;
}

}  // namespace
