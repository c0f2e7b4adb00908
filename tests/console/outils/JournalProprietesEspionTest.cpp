/*
 * Checks the property log written for an inspected control: which bounds its alignment leaves
 * editable, which lines and anomalies each state of the control produces, and how the log becomes
 * an HTML table. The log tests put a control of FStructure in a given state, run
 * RemplirJournalProprietes on it and compare flattened lines; the HTML test fills a TJournalEspion
 * by hand.
 */
#include "console/outils/JournalProprietesEspion.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/console/outils/FicheStructureEssai.h"

namespace {

class JournalProprietesEspionTest : public TBoucleFichesEssai {
 protected:
  // The log of the control as "line" or "!line" for an anomaly.
  static std::vector<std::string> Journal(TControl& AControle) {
    TJournalEspion journal;
    RemplirJournalProprietes(AControle, journal);
    std::vector<std::string> lignes;
    // The "!" keeps the anomaly flag inside the string, so one comparison covers both the text and
    // its kind.
    for (const TypeLigneJournalEspion& ligne : journal.Lignes())
      lignes.push_back((ligne.Anomalie ? "!" : "") + EnUtf8(ligne.Texte));
    return lignes;
  }
  static bool Contient(const std::vector<std::string>& ALignes, const std::string& ALigne) {
    // The match is on the whole line, so the padding in front of a label counts.
    return std::find(ALignes.begin(), ALignes.end(), ALigne) != ALignes.end();
  }

  // Built anew with the fixture for each test, but shared by all the rows inside one test.
  TFicheStructureEssai FStructure;
};

TEST_F(JournalProprietesEspionTest, AlignmentFreesOnlyTheBoundsItDoesNotSet) {
  struct Cas {
    TAlign Align;
    bool Left, Top, Width, Height;
  };
  // A control aligned to an edge keeps free only the bounds that the alignment does not impose:
  // with alTop these are the top and the height, with alLeft the left and the width. alClient
  // leaves none, while alNone and alCustom leave all four.
  const Cas cas[] = {{alNone, true, true, true, true},     {alTop, false, true, false, true},
                     {alBottom, false, true, false, true}, {alLeft, true, false, true, false},
                     {alRight, true, false, true, false},  {alClient, false, false, false, false},
                     {alCustom, true, true, true, true}};
  for (const Cas& c : cas) {
    const TypeBornesModifiables bornes = BornesModifiables(c.Align);
    EXPECT_EQ(bornes.Left, c.Left) << int(c.Align);
    EXPECT_EQ(bornes.Top, c.Top) << int(c.Align);
    EXPECT_EQ(bornes.Width, c.Width) << int(c.Align);
    EXPECT_EQ(bornes.Height, c.Height) << int(c.Align);
  }
}

TEST_F(JournalProprietesEspionTest, EachCheckWritesItsLineOrItsRedAnomaly) {
  struct Cas {
    const char* Nom;
    std::function<TControl&()> Preparer;
    std::vector<std::string> Presentes;
    std::vector<std::string> Absentes;
  };
  TFicheStructureEssai& s = FStructure;
  // Preparer changes the control only when its row runs, not when the table is built. The changes
  // stay for later rows, so the order matters: Bouton keeps its right anchor after the second row.
  const Cas cas[] = {
      {"anchors left top",
       [&]() -> TControl& { return *s.Bouton; },
       {"      Anchors : akLeft,akTop"},
       {}},
      {"anchors left top right",
       [&]() -> TControl& {
         // The anomaly takes the place of the ordinary Anchors line, which is why that line is
         // listed as absent.
         s.Bouton->SetAnchors(akLeft | akTop | akRight);
         return *s.Bouton;
       },
       {"!Anchors incompatible DPI ! [akLeft,akTop,akRight]"},
       {"      Anchors : akLeft,akTop,akRight"}},
      {"custom alignment",
       [&]() -> TControl& {
         // Left and top anchors alone are fine on the button above, yet the same pair is an
         // anomaly under a custom alignment.
         s.Inactif->SetAlign(alCustom);
         return *s.Inactif;
       },
       {"!Anchors incompatible DPI ! [akLeft,akTop]"},
       {}},
      {"aligned", [&]() -> TControl& { return *s.Client; }, {"      Anchors : Align"}, {}},
      {"equal colours",
       [&]() -> TControl& {
         s.Panneau->SetColor(clRed);
         s.Panneau->GetFont()->SetColor(clRed);
         return *s.Panneau;
       },
       {"!Couleur Font = Arrière-plan !!!"},
       {}},
      {"hint without ShowHint",
       [&]() -> TControl& {
         // Both the plain line and the anomaly are expected. The markup stays raw here, since
         // escaping happens only when the log is turned into HTML.
         s.SansNom->SetHint(u"Aide <b>");
         s.SansNom->SetShowHint(false);
         return *s.SansNom;
       },
       {"         Hint : Aide <b>", "!Hint sans ShowHint :Aide <b>"},
       {"     TabOrder : 0"}},
      {"hint shown",
       [&]() -> TControl& {
         s.Bouton->SetHint(u"Aide");
         s.Bouton->SetShowHint(true);
         return *s.Bouton;
       },
       {"         Hint : Aide"},
       {"!Hint sans ShowHint :Aide"}},
      {"constraints",
       [&]() -> TControl& {
         // The order is minimum width, minimum height, maximum width, maximum height, as the line
         // W(10 > 300) , H(20 > 400 ) shows.
         s.Seul->SetConstraints({10, 20, 300, 400});
         return *s.Seul;
       },
       {"  Constraints : W(10 > 300) , H(20 > 400 )", "!Contrôle seul AlClient"},
       {}},
      {"delegated",
       [&]() -> TControl& { return *s.Delegue; },
       {"!Il faut placer ce ctrl avec DelegateCtrlPos"},
       {}},
      {"windowless",
       [&]() -> TControl& { return *s.SansNom; },
       {},
       {"       Handle : NOT ALLOCATED"}},
  };
  for (const Cas& c : cas) {
    const std::vector<std::string> lignes = Journal(c.Preparer());
    for (const std::string& ligne : c.Presentes)
      EXPECT_TRUE(Contient(lignes, ligne)) << c.Nom << ": " << ligne;
    for (const std::string& ligne : c.Absentes)
      EXPECT_FALSE(Contient(lignes, ligne)) << c.Nom << ": " << ligne;
  }
  const std::vector<std::string> bouton = Journal(*s.Bouton);
  ASSERT_GE(bouton.size(), 2u);
  // Only the label is compared, not the font description after it: 13 padded characters plus " : "
  // make 16.
  EXPECT_EQ(bouton[0].substr(0, 16), "   ParentFont : ");
  EXPECT_EQ(bouton[1].substr(0, 16), "         Font : ");
  EXPECT_TRUE(Contient(bouton, "     TabOrder : 0"));
}

TEST_F(JournalProprietesEspionTest, TwoLinesARowTheAnomaliesInRedAndTheTextsEscaped) {
  TJournalEspion journal;
  // Five entries make two full rows and one row with a single cell. The 50% width goes on the
  // first cell of a row only, so "cinq", an anomaly in first place, carries both the width and the
  // colour.
  journal.AjouterLigneLog(u"Un", u"1");
  journal.AjouterAnomalie(u"<b>deux</b>");
  journal.AjouterLigneLog(u"Trois", u"3");
  journal.AjouterLigneLog(u"Quatre", u"4");
  journal.AjouterAnomalie(u"cinq");
  EXPECT_EQ(EnUtf8(journal.EnHtml()),
            "<table style=\"width: 100%;\">"
            "<tr><td style=\"width: 50%;\">           Un : 1</td>"
            "<td style=\"color: red;\">&lt;b&gt;deux&lt;/b&gt;</td></tr>"
            "<tr><td style=\"width: 50%;\">        Trois : 3</td><td>       Quatre : 4</td></tr>"
            "<tr><td style=\"width: 50%; color: red;\">cinq</td></tr>"
            "</table>");
}

}  // namespace
