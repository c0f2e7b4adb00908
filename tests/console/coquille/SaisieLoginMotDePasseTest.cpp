/*
 * Drives the login and password dialog through its real entry point. SaisirLoginMotDePasse returns
 * when the dialog has been answered, so each test queues its steps with Plus before the call, and
 * the last step answers or cancels. The results are checked after the call returns, along with the
 * fact that the queued steps were used up.
 */
#include "console/coquille/SaisieLoginMotDePasse.h"

#include <gtest/gtest.h>

#include "tests/Support/Affichage/Console/SaisieLoginMotDePasseEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

class SaisieLoginMotDePasse : public TFichesConsoleEssai {};

}  // namespace

TEST_F(SaisieLoginMotDePasse, ValiderHandsBackBothValuesAsTypedCancelHandsBackNothing) {
  const struct {
    const char* Cas;
    const char16_t* Message;
    const char16_t* LoginInitial;
    const char* Login;
    const char* MotDePasse;
    bool Valider;
  } cas[] = {
      {"login offered, password typed", u"Relais de test", u"admin", "admin", " Secret 1 ", true},
      {"nothing offered, no message", u"", u"", "Jean", "x", true},
      {"cancelled", u"", u"admin", "autre", "Secret1", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    TypeSaisieLoginOfferte offerte;
    // Shown, then focused, then answered.
    Plus([] {});
    Plus([] {});
    // Runs while SaisirLoginMotDePasse is waiting. It captures c and offerte by reference, so both
    // must outlive that call.
    Plus([&] {
      ASSERT_TRUE(RepondreSaisieLogin(QString::fromUtf8(c.Login), QString::fromUtf8(c.MotDePasse),
                                      c.Valider, &offerte));
    });
    // Both start non-empty so that the cancelled case proves the call clears them: "autre" is
    // typed there, yet "" must come back, not "avant".
    String login = u"avant";
    String motDePasse = u"avant";
    EXPECT_EQ(
        SaisirLoginMotDePasse(u"Authentification", c.Message, c.LoginInitial, login, motDePasse),
        c.Valider);
    EXPECT_TRUE(EtapesFinies());
    EXPECT_EQ(offerte.Titre, u"Authentification");
    EXPECT_EQ(offerte.Message, c.Message);
    EXPECT_EQ(offerte.Login, c.LoginInitial);
    // Tests the first character, so u"admin" expects the focus on the password and u"" expects it
    // elsewhere.
    EXPECT_EQ(offerte.FocusMotDePasse, *c.LoginInitial != 0)
        << "the password to type first when a login is offered";
    EXPECT_EQ(EnUtf8(login), c.Valider ? c.Login : "");
    EXPECT_EQ(EnUtf8(motDePasse), c.Valider ? c.MotDePasse : "");
    EXPECT_EQ(BoiteSaisieLoginOuverte(), nullptr);
  }
}

TEST_F(SaisieLoginMotDePasse, GrabbedAt96And144Dpi) {
  for (const int32_t dpi : {96, 144}) {
    Plus([] {});
    Plus([] {});
    Plus([&] {
      TKzBoiteDeDialogueGenerale* boite = BoiteSaisieLoginOuverte();
      ASSERT_NE(boite, nullptr);
      Taper(
          *static_cast<TKzEditPassword*>(
              static_cast<TComponent*>(boite->GetControle())->FindComponent(kNomEditionMotDePasse)),
          "Secret1");
      Capturer(*boite, "saisie-login", dpi);
      // Cancelling is what lets the call below return, and why it is expected to give false.
      boite->GetBouton(KzBCancel)->Click();
    });
    String login;
    String motDePasse;
    EXPECT_FALSE(SaisirLoginMotDePasse(u"Authentification", u"Relais du lycée Jean Moulin",
                                       u"admin", login, motDePasse));
    EXPECT_TRUE(EtapesFinies());
  }
}
