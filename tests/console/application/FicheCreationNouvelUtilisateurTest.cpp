/*
 * Exercises the new-user form in two ways: as a bare component built by the fixture, and through
 * its modal entry point SaisirNouvelUtilisateur. The first two tests fill the edits through
 * Remplir and read the captions, the Valider button and the rules' view. The last two queue steps
 * with Plus before they call the entry point, because that call returns after a step has closed
 * the form; EtapesFinies then confirms that the steps ran. The outcome is read in the four values
 * passed by reference, rewritten after Valider and left alone after Annuler.
 */
#include "console/application/FicheCreationNouvelUtilisateur.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

// With the minimum length of 8 passed beside them, these three rules give four lines in the rules'
// view, hence the four characters expected from Marques once a check has run.
const TypeOptionsGenerationMotDePasse kReglesRelais{
    OGMDP_AvecAuMoinsUneLettre, OGMDP_AvecAuMoinsUnChiffre, OGMDP_AvecMelangeMinusculeMajuscule};

class FicheCreationNouvelUtilisateur : public TFichesConsoleEssai {
 protected:
  // The form gets Application() as its owner and is returned as a plain pointer, so a test that
  // builds several has to destroy each one itself. An empty AExplication is the case where the
  // form has nothing to explain.
  TFicheCreationNouvelUtilisateur* Fiche(StringView AExplication = {}) {
    auto* fiche = CreerComposant<TFicheCreationNouvelUtilisateur>(Application(), 8, kReglesRelais);
    fiche->Initialiser(AExplication, *FInformation);
    return fiche;
  }
  // Sets the edits one after the other, so the form goes through half-filled states before the
  // last SetText. No handler is called here: where a test reads the button straight after, its
  // state comes from the edits' own change notification.
  static void Remplir(TFicheCreationNouvelUtilisateur& AFiche, StringView ANom, StringView APrenom,
                      StringView ALogin, StringView AMotDePasse, StringView AConfirmation) {
    AFiche.EditNom->SetText(ANom);
    AFiche.EditPrenom->SetText(APrenom);
    AFiche.EditLogin->SetText(ALogin);
    AFiche.EditMotDePasse->SetText(AMotDePasse);
    AFiche.EditMotDePasseConf->SetText(AConfirmation);
  }
  // The marks of the rules' view, "+" met, "-" not, in display order.
  static std::string Marques(TFicheCreationNouvelUtilisateur& AFiche) {
    // Kept in a named string because the regex iterators below point into it for the whole loop.
    const std::string html = EnUtf8(AFiche.ViewerContraintes->Document().GetHTMLString());
    static const std::regex marque(R"re(resourceid="(CocheVerte|CocheCroixRouge)")re");
    std::string marques;
    // A default-built sregex_iterator is the end of the sequence. Group 1 holds the picture's
    // name, so a green tick adds "+" and a red cross "-".
    for (std::sregex_iterator it(html.begin(), html.end(), marque), fin; it != fin; ++it)
      marques += (*it)[1] == "CocheVerte" ? "+" : "-";
    return marques;
  }

  const IPtr<IInformationApplication> FInformation = CreerInformationApplicationConsole();
};

}  // namespace

TEST_F(FicheCreationNouvelUtilisateur, CaptionsLinkAndRulesGrabbedAt96And144Dpi) {
  for (const int32_t dpi : {96, 144}) {
    TFicheCreationNouvelUtilisateur* fiche =
        Fiche(u"Le relais n'a pas encore de superadministrateur : créez-le.");
    EXPECT_EQ(fiche->GetCaption(), u"Création du premier superadministrateur");
    EXPECT_EQ(fiche->LabelNom->GetCaption(), u"Nom :");
    EXPECT_EQ(fiche->LabelPrenom->GetCaption(), u"Prénom :");
    EXPECT_EQ(fiche->LabelLogin->GetCaption(), u"Identifiant de connexion");
    EXPECT_EQ(fiche->LblMotDePasse->GetCaption(),
              u"Saisie du mot de passe (au moins 8 caractères ) :");
    EXPECT_EQ(fiche->LblConfirmationMDP->GetCaption(), u"Confirmation du mot de passe :");
    EXPECT_EQ(fiche->BtnOK->GetCaption(), u"Valider");
    EXPECT_EQ(fiche->BtnCancel->GetCaption(), u"Annuler");
    EXPECT_FALSE(fiche->BtnOK->GetEnabled());
    EXPECT_TRUE(fiche->LabelExplication->GetVisible());
    // ASSERT and not EXPECT, since the next check dereferences the pointer.
    ASSERT_NE(fiche->LabelLienPolitique, nullptr);
    EXPECT_EQ(fiche->LabelLienPolitique->GetLeft(), fiche->EditMotDePasseConf->GetLeft());
    Remplir(*fiche, u"Dupont", u"Jeanne", u"jdupont", u"Secret42", u"Secret42");
    fiche->SaisieChange(nullptr);
    Capturer(*fiche, "nouvel-utilisateur", dpi);
    ASSERT_NE(fiche->ViewerContraintes, nullptr);
    // The password typed above meets the rules, yet nothing is marked: the marks appear on
    // Valider, not while typing.
    EXPECT_EQ(Marques(*fiche), "") << "no rule marked before a check";
    EXPECT_GT(fiche->ViewerContraintes->GetHeight(), 0);
    // Frees the form before the next resolution builds its own.
    Detruire(fiche);
  }
}

TEST_F(FicheCreationNouvelUtilisateur, ValiderOnlyOnceTheTrimmedFieldsMakeSense) {
  TFicheCreationNouvelUtilisateur* fiche = Fiche();
  fiche->Show();
  // Champs follows the order of Remplir's parameters: last name, first name, login, password,
  // confirmation.
  struct TCas {
    const char* Nom;
    const char16_t* Champs[5];
    bool Active;
  };
  // One form serves the whole table, so "differ by end spaces only" also shows the button coming
  // back on after five refused rows. The login needs two characters once trimmed: "jd" passes,
  // while " j " has three characters but counts as one. Passwords are compared trimmed too, so "
  // Secret42 " equals "Secret42".
  const TCas cas[] = {
      {"everything filled", {u"Dupont", u"Jeanne", u"jd", u"Secret42", u"Secret42"}, true},
      {"blank last name", {u"  ", u"Jeanne", u"jd", u"Secret42", u"Secret42"}, false},
      {"no first name", {u"Dupont", u"", u"jd", u"Secret42", u"Secret42"}, false},
      {"one-character login", {u"Dupont", u"Jeanne", u"j", u"Secret42", u"Secret42"}, false},
      {"login short once trimmed", {u"Dupont", u"Jeanne", u" j ", u"Secret42", u"Secret42"}, false},
      {"different confirmation", {u"Dupont", u"Jeanne", u"jd", u"Secret42", u"Secret43"}, false},
      {"differ by end spaces only",
       {u"Dupont", u"Jeanne", u"jd", u" Secret42 ", u"Secret42"},
       true},
      {"blank password", {u"Dupont", u"Jeanne", u"jd", u"  ", u"  "}, false},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Remplir(*fiche, c.Champs[0], c.Champs[1], c.Champs[2], c.Champs[3], c.Champs[4]);
    EXPECT_EQ(fiche->BtnOK->GetEnabled(), c.Active);
  }
}

TEST_F(FicheCreationNouvelUtilisateur,
       ABrokenRuleKeepsItOpenThenValiderHandsBackTrimmedObfuscated) {
  // The names start filled and the login empty, so the first step can see both kinds of
  // prefilling, and the end of the test can see the names replaced.
  String nom = u"Durand";
  String prenom = u"Paul";
  TypeLoginOffusque login;
  TypeMotDePasseOffusque motDePasse;
  // The step runs inside the modal call further down. Capturing by reference works because the
  // locals outlive that call.
  Plus([&] {
    auto* fiche = FicheOuverte<TFicheCreationNouvelUtilisateur>();
    ASSERT_NE(fiche, nullptr);
    EXPECT_EQ(fiche->EditNom->GetText(), u"Durand");
    EXPECT_EQ(fiche->EditLogin->GetText(), u"");
    // "secret42" has eight characters, letters and a digit but no capital. That is enough to
    // enable Valider, which does not look at the rules; the rules are checked on the click.
    Remplir(*fiche, u" Dupont ", u" Jeanne", u" jdupont ", u" secret42 ", u"secret42");
    ASSERT_TRUE(fiche->BtnOK->GetEnabled());
    Cliquer(*fiche->BtnOK);
  });
  Plus([&] {
    auto* fiche = FicheOuverte<TFicheCreationNouvelUtilisateur>();
    ASSERT_TRUE(fiche && fiche->GetVisible()) << "closed on a password without capitals";
    EXPECT_EQ(Marques(*fiche), "+++-") << "length, digit, letter met; the cases' mix crossed";
    EXPECT_TRUE(EnregistrerCapturePng(
        *fiche,
        String((DossierCaptures() / "nouvel-utilisateur-regle-enfreinte-96.png").u16string())));
    // The same entry with a capital meets the last rule, so this second click closes the form.
    Remplir(*fiche, u" Dupont ", u" Jeanne", u" jdupont ", u" Secret42 ", u"Secret42");
    Cliquer(*fiche->BtnOK);
  });
  EXPECT_TRUE(TFicheCreationNouvelUtilisateur::SaisirNouvelUtilisateur(
      u"", u"", kReglesRelais, 8, *FInformation, nom, prenom, login, motDePasse));
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(nom, u"Dupont");
  EXPECT_EQ(prenom, u"Jeanne");
  EXPECT_EQ(login.GetLoginEnClair(), u"jdupont");
  EXPECT_EQ(motDePasse.GetMotDePasseEnClair(), u"Secret42");
  EXPECT_EQ(FicheOuverte<TFicheCreationNouvelUtilisateur>(), nullptr) << "freed";
}

TEST_F(FicheCreationNouvelUtilisateur, CancelLeavesTheFourValuesAsGiven) {
  String nom = u"Dupont";
  String prenom = u"Jeanne";
  TypeLoginOffusque login = TypeLoginOffusque::Create(u"jdupont");
  TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(u"Secret42");
  // Copies taken before the call, to compare with what the form leaves behind.
  const TypeLoginOffusque loginAvant = login;
  const TypeMotDePasseOffusque motDePasseAvant = motDePasse;
  Plus([&] {
    auto* fiche = FicheOuverte<TFicheCreationNouvelUtilisateur>();
    ASSERT_NE(fiche, nullptr);
    EXPECT_EQ(fiche->GetCaption(), u"Nouvel administrateur");
    EXPECT_EQ(fiche->EditLogin->GetText(), u"jdupont");
    EXPECT_EQ(fiche->EditMotDePasse->GetText(), u"Secret42");
    EXPECT_EQ(fiche->EditMotDePasseConf->GetText(), u"Secret42");
    EXPECT_FALSE(fiche->LabelExplication->GetVisible());
    // Every edit is changed before Annuler, so unchanged values at the end mean that the typed
    // ones were dropped.
    Remplir(*fiche, u"Autre", u"Nom", u"autre", u"Autre123", u"Autre123");
    Cliquer(*fiche->BtnCancel);
  });
  EXPECT_FALSE(TFicheCreationNouvelUtilisateur::SaisirNouvelUtilisateur(
      u"Nouvel administrateur", u"", kReglesRelais, 8, *FInformation, nom, prenom, login,
      motDePasse));
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(nom, u"Dupont");
  EXPECT_EQ(prenom, u"Jeanne");
  // Compares the stored form and not the clear text, which would also show a value written again
  // under another form.
  EXPECT_EQ(login.ValeurOffusquee, loginAvant.ValeurOffusquee);
  EXPECT_EQ(motDePasse.ValeurOffusquee, motDePasseAvant.ValeurOffusquee);
}
