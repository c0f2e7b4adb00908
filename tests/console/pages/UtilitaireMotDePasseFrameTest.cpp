/*
 * Checks the HTML list of password rules, first as shown without marks, then once a password has
 * been tested against it. Each case builds a view in a form, lets VerifContraintesUpdateFrame mark
 * it, and reads the HTML back through Lignes as compact rows. The answer must also match that of
 * TUtilitaireMotDePasse::VerifContrainte for the same arguments, so the display and the rule check
 * cannot drift apart.
 */
#include "console/pages/UtilitaireMotDePasseFrame.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

// The order here is not that of the rows: the letter option is written first, yet the digit row is
// expected before the letter row.
const TypeOptionsGenerationMotDePasse kToutesOptions{
    OGMDP_AvecAuMoinsUneLettre, OGMDP_AvecAuMoinsUnChiffre, OGMDP_AvecAuMoinsUnCaractereSpecial,
    OGMDP_AvecMelangeMinusculeMajuscule, OGMDP_AvecControleIdentifiantDifferent};

const std::string kTaille8 = "contenir au moins 8 caractères";
const std::string kChiffre = "contenir au moins un caractère numérique";
const std::string kLettre = "contenir au moins une lettre";
// The line break belongs to the expected text, and the pattern in Lignes lets it through because a
// cell accepts any character but "<".
const std::string kSpecial = "contenir au moins un caractère spécial \r\n(ni lettre, ni chiffre)";
const std::string kMajMin = "mélanger des minuscules et des majuscules";
const std::string kLogin = "être différent du nom et de l'identifiant";
const std::string kNouveau = "être différent du mot de passe actuel";

// The rows of the view's table, each "+" (green tick), "-" (red cross) or " " (no mark) then its
// text; the table must follow the heading.
std::vector<std::string> Lignes(const String& AHtml) {
  std::string html = EnUtf8(AHtml);
  const std::string entete = "<div>Le mot de passe doit :</div><table>";
  EXPECT_EQ(html.substr(0, entete.size()), entete);
  EXPECT_TRUE(html.ends_with("</table>"));
  // Group 1 is matched only when the row has an image, group 2 is the rule's text. Rows without a
  // mark take the other branch, the one with the fixed width.
  static const std::regex ligne(
      R"re(<tr><td style="(?:vertical-align: top;"><img style="margin-left: 3px; )re"
      R"re(margin-right: 3px;" resourceid="(CocheVerte|CocheCroixRouge)"/>|width: 22px;">))re"
      R"re(</td><td>([^<]*)</td></tr>)re");
  std::vector<std::string> lignes;
  size_t lu = entete.size();
  for (std::sregex_iterator it(html.begin(), html.end(), ligne), fin; it != fin; ++it) {
    // A regex search skips whatever does not match, so each row must begin exactly where the
    // previous one ended; otherwise stray markup would go unnoticed.
    EXPECT_EQ(static_cast<size_t>(it->position()), lu) << "something between two rows";
    lu = static_cast<size_t>(it->position() + it->length());
    // The pattern admits only two image names, so a matched image that is not the green tick is
    // the red cross.
    const std::string marque = !(*it)[1].matched ? " " : (*it)[1] == "CocheVerte" ? "+" : "-";
    lignes.push_back(marque + (*it)[2].str());
  }
  // Only the closing tag may follow the last row. With no rows, lu is still the heading's length
  // and the table must be empty.
  EXPECT_EQ(lu + std::string("</table>").size(), html.size());
  return lignes;
}

class UtilitaireMotDePasseFrame : public TBoucleFichesEssai {
 protected:
  UtilitaireMotDePasseFrame() {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(20, 100, 420, 300);
  }

  TForm* FFiche;
};

}  // namespace

TEST_F(UtilitaireMotDePasseFrame, EveryCheckMarksTheListedLinesAndAnswersAsTheRuleCheck) {
  const std::vector<String> noms = {u"Dupont", u"jdupont"};
  // An empty Interdites also removes the row about the name and identifier. InterdireIdentique
  // lists the row about the current password, and Identique says whether the tested password is
  // that one.
  struct TCas {
    const char* Nom;
    int32_t TailleMin;
    TypeOptionsGenerationMotDePasse Options;
    std::vector<String> Interdites;
    bool InterdireIdentique;
    bool Identique;
    const char16_t* MotDePasse;
    std::vector<std::string> Attendues;
    bool Resultat;
  };
  // "ab" has 2 characters for a minimum of 8 and fails the length, yet passes the letter rule.
  // "JDUPONT" is refused because of "jdupont", whatever the case. A minimum of 0 gives no length
  // row, while -3 gives one after a check, and "7" satisfies it.
  const TCas cas[] = {
      {"every rule met",
       8,
       kToutesOptions,
       noms,
       true,
       false,
       u"Abc1!xyz9",
       {"+" + kTaille8, "+" + kChiffre, "+" + kLettre, "+" + kSpecial, "+" + kMajMin, "+" + kLogin,
        "+" + kNouveau},
       true},
      {"lower case only",
       8,
       kToutesOptions,
       noms,
       true,
       false,
       u"abc1!xyz9",
       {"+" + kTaille8, "+" + kChiffre, "+" + kLettre, "+" + kSpecial, "-" + kMajMin, "+" + kLogin,
        "+" + kNouveau},
       false},
      {"short, letters only",
       8,
       kToutesOptions,
       {},
       false,
       false,
       u"ab",
       {"-" + kTaille8, "-" + kChiffre, "+" + kLettre, "-" + kSpecial, "-" + kMajMin},
       false},
      {"a name as the password, case ignored",
       0,
       {},
       noms,
       false,
       false,
       u"JDUPONT",
       {"-" + kLogin},
       false},
      {"the current password again", 0, {}, {}, true, true, u"ancien", {"-" + kNouveau}, false},
      {"no rule at all", 0, {}, {}, false, false, u"libre", {}, true},
      {"negative minimum listed after a check",
       -3,
       {OGMDP_AvecAuMoinsUnChiffre},
       {},
       false,
       false,
       u"7",
       {"+contenir au moins -3 caractères", "+" + kChiffre},
       true},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The view receives the same rules as the check that follows, so the rows it starts with match
    // those the check marks.
    TViewerContraintesMDP* vue = TUtilitaireMotDePasseFrame::CreateViewerInitialiseSansCoches(
        FFiche, c.TailleMin, c.Options, !c.Interdites.empty(), c.InterdireIdentique);
    const bool resultat = TUtilitaireMotDePasseFrame::VerifContraintesUpdateFrame(
        c.TailleMin, c.Options, c.MotDePasse, c.Interdites, c.InterdireIdentique, c.Identique,
        *vue);
    EXPECT_EQ(Lignes(vue->Document().GetHTMLString()), c.Attendues);
    EXPECT_EQ(resultat, c.Resultat);
    TypesPwdChar manquants;
    bool tropCourt, repetitions, chaines;
    // The four output arguments are there only because the signature asks for them; the returned
    // answer alone is compared.
    EXPECT_EQ(resultat, TUtilitaireMotDePasse::VerifContrainte(c.TailleMin, c.Options, c.MotDePasse,
                                                               c.Interdites, c.InterdireIdentique,
                                                               c.Identique, manquants, tropCourt,
                                                               repetitions, chaines));
    // All the cases share one form, so each view is removed before the next is created in it.
    Detruire(vue);
  }
}

TEST_F(UtilitaireMotDePasseFrame, TheFirstViewListsTheRulesUnmarkedInTheParent) {
  TViewerContraintesMDP* vue = TUtilitaireMotDePasseFrame::CreateViewerInitialiseSansCoches(
      FFiche, 8, kToutesOptions, true, true);
  EXPECT_EQ(vue->GetParent(), FFiche);
  EXPECT_EQ(vue->GetOwner(), FFiche);
  // Compared as raw text rather than through Lignes, which pins the exact markup of an unmarked
  // row, including the empty first cell that holds the place of the mark.
  EXPECT_EQ(EnUtf8(vue->Document().GetHTMLString()),
            "<div>Le mot de passe doit :</div><table>"
            "<tr><td style=\"width: 22px;\"></td><td>contenir au moins 8 caractères</td></tr>"
            "<tr><td style=\"width: 22px;\"></td><td>" +
                kChiffre +
                "</td></tr>"
                "<tr><td style=\"width: 22px;\"></td><td>" +
                kLettre +
                "</td></tr>"
                "<tr><td style=\"width: 22px;\"></td><td>" +
                kSpecial +
                "</td></tr>"
                "<tr><td style=\"width: 22px;\"></td><td>" +
                kMajMin +
                "</td></tr>"
                "<tr><td style=\"width: 22px;\"></td><td>" +
                kLogin +
                "</td></tr>"
                "<tr><td style=\"width: 22px;\"></td><td>" +
                kNouveau + "</td></tr></table>");

  // The same minimum of -3 that gives a row after a check in the test above gives none in the
  // first view.
  TViewerContraintesMDP* sansLongueur =
      TUtilitaireMotDePasseFrame::CreateViewerInitialiseSansCoches(FFiche, -3, {}, false, false);
  EXPECT_EQ(Lignes(sansLongueur->Document().GetHTMLString()), std::vector<std::string>{})
      << "no length line before a check";
}
