/*
 * Drives the login and password dialog, mostly through its blocking call. A case queues two empty
 * steps and one that fills the fields and ends the dialog, then makes the call and checks the
 * answer, the two returned strings and what the step saw. Refusal messages are collected by a
 * recording service held by the fixture, so a test can tell a refused entry from an accepted one.
 * The length limit is tried on a dialog shown without a modal loop.
 */
#include "console/coquille/Fiche_VerificationMDP.h"

#include <gtest/gtest.h>

#include "tests/Support/Affichage/Console/SaisieLoginMotDePasseEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"
#include "tests/console/coquille/MessagesRepondusEssai.h"

namespace {

class VerificationMDP : public TFichesConsoleEssai {
 protected:
  // One recorder serves the whole test, so messages pile up from case to case unless the list is
  // cleared.
  TEnregistrementMessagesRepondus FMessages;
};

}  // namespace

TEST_F(VerificationMDP, ValiderHandsBackBothValuesAsTypedCancelHandsBackNothing) {
  const struct {
    const char* Cas;
    const char16_t* Titre;
    const char16_t* Explication;
    const char16_t* LoginInitial;
    const char* Login;
    const char* MotDePasse;
    bool Valider;
    const char16_t* TitreVu;
  } cas[] = {
      {"login offered, blanks kept", u"Authentification", u"Relais de test", u"admin", " admin ",
       " Secret 1 ", true, u"Authentification"},
      {"no title, nothing offered", u"", u"", u"", "Jean", "x", true, u"Identification"},
      {"cancelled", u"", u"", u"admin", "autre", "Secret1", false, u"Identification"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // Receives what the dialog offered before the typing: its Login is compared with the initial
    // login and not with the typed one.
    TypeSaisieLoginOfferte offerte;
    // Shown, then focused, then answered.
    Plus([] {});
    Plus([] {});
    Plus([&] {
      ASSERT_TRUE(RepondreSaisieLogin(QString::fromUtf8(c.Login), QString::fromUtf8(c.MotDePasse),
                                      c.Valider, &offerte));
    });
    // Both strings start with a value, so the cancelled case shows that the call empties them and
    // does not merely leave them alone.
    String login = u"avant";
    String motDePasse = u"avant";
    EXPECT_EQ(
        TDlgVerificationMDP::Saisir(c.Titre, c.Explication, c.LoginInitial, login, motDePasse),
        c.Valider);
    EXPECT_TRUE(EtapesFinies());
    // An empty title is replaced by "Identification".
    EXPECT_EQ(offerte.Titre, c.TitreVu);
    EXPECT_EQ(offerte.Message, c.Explication);
    EXPECT_EQ(offerte.Login, c.LoginInitial);
    EXPECT_EQ(offerte.FocusMotDePasse, *c.LoginInitial != 0)
        << "the password to type first when a login is offered";
    EXPECT_EQ(EnUtf8(login), c.Valider ? c.Login : "");
    EXPECT_EQ(EnUtf8(motDePasse), c.Valider ? c.MotDePasse : "");
    EXPECT_EQ(BoiteSaisieLoginOuverte(), nullptr);
  }
  // The list is not cleared between the cases, so this covers all three, the cancelled one
  // included.
  EXPECT_TRUE(FMessages.Service->Messages.empty());
}

TEST_F(VerificationMDP, ABlankFieldIsRefusedWithItsMessageAndTheDialogStaysOpen) {
  const struct {
    const char* Login;
    const char* MotDePasse;
    const char* Message;
    bool FocusLogin;
  } cas[] = {
      {"", "Secret1", "!La saisie de votre idenfiant est obligatoire", true},
      {"   ", "Secret1", "!La saisie de votre idenfiant est obligatoire", true},
      {"admin", "", "!La saisie du mot de passe est obligatoire", false},
      {"admin", "  ", "!La saisie du mot de passe est obligatoire", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string("'") + c.Login + "' / '" + c.MotDePasse + "'");
    // Without this the second case would compare two recorded messages with one expected.
    FMessages.Service->Messages.clear();
    bool ouverte = false;
    bool focusLogin = false;
    Plus([] {});
    Plus([] {});
    Plus([&] {
      TDlgVerificationMDP* dialogue = BoiteSaisieLoginOuverte();
      ASSERT_NE(dialogue, nullptr);
      Taper(*dialogue->PUserName, QString::fromUtf8(c.Login));
      // Takes the focus out of the login, so finding it there after the refusal shows that the
      // dialog put it back.
      FocaliserControle(dialogue->EditMotDePasse);
      Taper(*dialogue->EditMotDePasse, QString::fromUtf8(c.MotDePasse));
      Cliquer(*dialogue->BtnOK);
      // Read before Annuler is clicked, since that click sets the result.
      ouverte = dialogue->GetVisible() && dialogue->ModalResult == mrNone;
      focusLogin = dialogue->PUserName->Focused();
      // The refused dialog is still open and has to be closed for the call to return, hence the
      // false expected in each row.
      Cliquer(*dialogue->BtnCancel);
    });
    String login;
    String motDePasse;
    EXPECT_FALSE(TDlgVerificationMDP::Saisir(u"", u"", u"", login, motDePasse));
    EXPECT_TRUE(EtapesFinies());
    EXPECT_TRUE(ouverte);
    EXPECT_EQ(focusLogin, c.FocusLogin) << "the focus back in the field to fill";
    EXPECT_EQ(FMessages.Service->Messages, std::vector<std::string>{c.Message});
  }
}

TEST_F(VerificationMDP, EscapeAndClosingAnswerFalseEnterInTheLoginMovesOn) {
  for (const char* fin : {"escape", "close"}) {
    SCOPED_TRACE(fin);
    bool focusMotDePasse = false;
    Plus([] {});
    Plus([] {});
    Plus([&] {
      TDlgVerificationMDP* dialogue = BoiteSaisieLoginOuverte();
      ASSERT_NE(dialogue, nullptr);
      Taper(*dialogue->PUserName, QStringLiteral("admin"));
      EnvoyerTouche(*dialogue->PUserName, Qt::Key_Return, {}, QStringLiteral("\r"));
      // The password is still empty at this point: had Enter validated, a refusal message would
      // have been recorded. Moving to the password with no result set is the expected effect.
      focusMotDePasse = dialogue->EditMotDePasse->Focused() && dialogue->ModalResult == mrNone;
      Taper(*dialogue->EditMotDePasse, QStringLiteral("Secret1"));
      // Converted to std::string because comparing two const char* would compare addresses.
      if (std::string(fin) == "escape")
        EnvoyerTouche(*dialogue->EditMotDePasse, Qt::Key_Escape);
      else
        dialogue->Close();
    });
    String login = u"avant";
    String motDePasse = u"avant";
    EXPECT_FALSE(TDlgVerificationMDP::Saisir(u"", u"", u"", login, motDePasse));
    EXPECT_TRUE(EtapesFinies());
    EXPECT_TRUE(focusMotDePasse);
    EXPECT_TRUE(FMessages.Service->Messages.empty()) << "Enter in the login validates nothing";
    EXPECT_TRUE(login.empty());
    EXPECT_TRUE(motDePasse.empty());
  }
}

TEST_F(VerificationMDP, TheLoginTakesAtMost128Characters) {
  // Created without an owner and not run modally, so the test shows, hides and destroys it itself.
  auto* dialogue = CreerComposant<TDlgVerificationMDP>(nullptr);
  // A control must be visible to take the focus, so the dialog is shown before the typing.
  dialogue->Show();
  FocaliserControle(dialogue->PUserName);
  // One character over the limit: of 129 typed, 128 remain.
  Taper(*dialogue->PUserName, QString(129, u'a'));
  EXPECT_EQ(dialogue->GetLoginSaisi(), String(128, u'a'));
  dialogue->Hide();
  Detruire(dialogue);
}

TEST_F(VerificationMDP, GrabbedAt96And144DpiWithAndWithoutExplanation) {
  for (const int32_t dpi : {96, 144}) {
    for (const bool explication : {false, true}) {
      Plus([] {});
      Plus([] {});
      Plus([&] {
        TDlgVerificationMDP* dialogue = BoiteSaisieLoginOuverte();
        ASSERT_NE(dialogue, nullptr);
        // The login is already offered as "admin", so only the password is typed for the picture.
        Taper(*dialogue->EditMotDePasse, QStringLiteral("Secret1"));
        Capturer(*dialogue, explication ? "verification-mdp-explication" : "verification-mdp", dpi);
        // The bottom of the button and that of the client area start from different origins;
        // converted to screen coordinates they can be compared at either scale.
        const int32_t bas = dialogue->BtnOK->ClientToScreen({0, dialogue->BtnOK->GetHeight()}).Y;
        EXPECT_LE(bas, dialogue->ClientToScreen({0, dialogue->GetClientHeight()}).Y)
            << "the buttons inside the form";
        dialogue->BtnCancel->Click();
      });
      String login;
      String motDePasse;
      EXPECT_FALSE(TDlgVerificationMDP::Saisir(
          explication ? u"Demande d'authentification" : u"",
          explication ? u"Veuillez vous authentifier auprès du serveur proxy proxy.lycee:3128"
                      : u"",
          u"admin", login, motDePasse));
      EXPECT_TRUE(EtapesFinies());
    }
  }
}
