/*
 * Drives InputBox from inside its own modal run and checks what it answers for each way of closing
 * it. Each test hands Repondre a step that types, pastes, clicks or presses a key in the box's
 * edit. Repondre queues that step, opens the box and returns the answer as UTF-8, so one
 * expectation covers one complete opening and closing.
 */
#include "CommunProduits/Affichage/Plateforme/BoiteSaisie.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QClipboard>
#include <QGuiApplication>

#include "CommunProduits/Affichage/Plateforme/Boutons.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"

namespace {

class BoiteSaisie : public TEtapesModalesEssai {
 protected:
  // The box's focused edit, what the step does with it, then InputBox's answer.
  std::string Repondre(std::function<void(TEdit&)> AEtape, StringView ADefaut = u"chat") {
    // Queued before InputBox is called, because that call returns only once the box has closed;
    // the step itself has to close it.
    Plus([AEtape] {
      // The edit is reached through the keyboard focus, which also proves that the box opens with
      // its edit focused.
      auto* saisie = dynamic_cast<TEdit*>(FindControl(GetFocus()));
      ASSERT_NE(saisie, nullptr);
      auto* fiche = GetParentForm(saisie);
      EXPECT_EQ(fiche->GetCaption(), u"Titre");
      // The selection is as long as the text, so the whole default is selected; with an empty
      // default both are 0.
      EXPECT_EQ(saisie->GetSelLength(), static_cast<int32_t>(saisie->GetText().size()));
      AEtape(*saisie);
    });
    const String reponse = InputBox(u"Titre", u"Mot", ADefaut);
    // Checked after the box has closed, so that an answer given without the queued step running
    // does not pass.
    EXPECT_TRUE(EtapesFinies());
    return EnUtf8(reponse);
  }
};

TEST_F(BoiteSaisie, EnterAnswersTheTextEscapeAndTheCloseBoxTheDefault) {
  // The default is selected: typing replaces it.
  EXPECT_EQ(Repondre([](TEdit& E) {
              Taper(E, QStringLiteral("chien"));
              EnvoyerTouche(E, Qt::Key_Return);
            }),
            "chien");
  EXPECT_EQ(
      Repondre([](TEdit& E) {
        EXPECT_TRUE(EnregistrerCapturePng(
            *GetParentForm(&E), String((DossierCaptures() / "boite-saisie-96.png").u16string())));
        EnvoyerTouche(E, Qt::Key_Return);
      }),
      "chat");
  EXPECT_EQ(Repondre([](TEdit& E) { EnvoyerTouche(E, Qt::Key_Return); }, u""), "");
  EXPECT_EQ(Repondre([](TEdit& E) {
              // Typing first makes the edit differ from the default: "chat" can then only come
              // from the default, not from the text left in the edit.
              Taper(E, QStringLiteral("chien"));
              EnvoyerTouche(E, Qt::Key_Escape);
            }),
            "chat");
  EXPECT_EQ(Repondre([](TEdit& E) {
              Taper(E, QStringLiteral("chien"));
              // SC_CLOSE is the system command a window's close box sends; it goes to the form,
              // not to the edit.
              SendMessage(GetParentForm(&E)->GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
            }),
            "chat");
}

TEST_F(BoiteSaisie, TheOkButtonAnswersAndAPasteKeepsItsFirstLine) {
  EXPECT_EQ(Repondre([](TEdit& E) {
              // The paste replaces the selected "chat", and the text is cut at the line break, so
              // "rat" never reaches the answer.
              QGuiApplication::clipboard()->setText(QStringLiteral("souris\r\nrat"));
              EnvoyerTouche(E, Qt::Key_V, Qt::ControlModifier);
              TWinControl* fiche = GetParentForm(&E);
              // Only the form's direct children are searched, and the button is recognised by its
              // caption, which must be exactly "OK".
              for (int32_t i = 0; i < fiche->GetControlCount(); ++i)
                if (auto* bouton = dynamic_cast<TButton*>(fiche->GetControls(i));
                    bouton && bouton->GetCaption() == u"OK")
                  Cliquer(*bouton);
            }),
            "souris");
}

}  // namespace
