/*
 * Drives a save dialog through its real modal loop. Execute returns only once the dialog has
 * closed, so each test first arms a timer that waits for the window and acts on it, and calls
 * Execute afterwards. Keys are sent straight to the widgets, and the checks read what the dialog
 * object kept or whether it reported a choice.
 */
#include "CommunProduits/Affichage/Plateforme/DialoguesFichiers.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/RacineTests.h"

namespace {

void Touche(QWidget* ACible, int ACle, const QString& ATexte = {}) {
  // sendEvent delivers at once and does not take ownership, so an event on the stack will do.
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent evenement(type, ACle, Qt::NoModifier, ATexte);
    QCoreApplication::sendEvent(ACible, &evenement);
  }
}

// Runs AAction on the modal window of class T as soon as it shows, from the toolkit's timers
// (which also run inside the dialog's own questions).
template <class T>
void QuandVisible(std::function<void(T&)> AAction) {
  // A shot that finds no modal window of class T arms another 10 ms later, so the call may come
  // before the window exists. AAction is captured by copy because the lambda outlives this call.
  QTimer::singleShot(10, [AAction] {
    if (auto* fenetre = qobject_cast<T*>(QApplication::activeModalWidget()))
      AAction(*fenetre);
    else
      QuandVisible<T>(AAction);
  });
}

// Types the name into the dialog's name field, then Enter.
void TaperNom(QFileDialog& ADialogue, const QString& ANom) {
  auto* champ = ADialogue.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(champ, nullptr);
  // The line edit inserts the event's text, so the key code can stay 0.
  for (const QChar c : ANom) Touche(champ, 0, QString(c));
  Touche(champ, Qt::Key_Return);
}

// A save dialog for "Texte (*.csv)" or "Tous (*.*)" in a folder of its own.
class DialoguesFichiersTest : public TBoucleFichesEssai {
 protected:
  DialoguesFichiersTest() {
    std::filesystem::create_directories(FDossier);
    FDialogue = CreerComposant<TSaveDialog>(nullptr);
    FDialogue->SetFilter(u"Texte|*.csv|Tous|*.*");
    FDialogue->DefaultExtension = u"csv";
    FDialogue->DefaultFolder = DepuisUtf8(FDossier.string());
    FDialogue->Options = fdoOverWritePrompt;
  }
  ~DialoguesFichiersTest() override { Detruire(FDialogue); }

  std::filesystem::path FDossier = RacineTests() / "dialogues";
  TSaveDialog* FDialogue = nullptr;
};

TEST_F(DialoguesFichiersTest, ATypedNameTakesTheDefaultExtension) {
  EXPECT_EQ(FiltreTypeFichier({u"Texte", u"*.txt;*.csv"}), u"Texte (*.txt *.csv)");
  // The folder outlives a test, and a file left there would bring up the overwrite question.
  std::filesystem::remove(FDossier / "rapport.csv");
  QStringList filtres;
  QuandVisible<QFileDialog>([&filtres](QFileDialog& ADialogue) {
    filtres = ADialogue.nameFilters();
    TaperNom(ADialogue, QStringLiteral("rapport"));
  });
  ASSERT_TRUE(FDialogue->Execute());
  EXPECT_EQ(filtres, (QStringList{QStringLiteral("Texte (*.csv)"), QStringLiteral("Tous (*.*)")}));
  EXPECT_EQ(FDialogue->FileName, DepuisUtf8((FDossier / "rapport.csv").string()));
  EXPECT_EQ(FDialogue->FileTypeIndex, 1);
}

TEST_F(DialoguesFichiersTest, AnExistingNameAsksBeforeOverwritingAndEscapeChoosesNothing) {
  std::ofstream(FDossier / "rapport.csv") << "x";
  bool demande = false;
  QuandVisible<QFileDialog>([&demande](QFileDialog& ADialogue) {
    // Armed before the name is typed, because Enter opens the question in a nested loop. Once No
    // closes it, the file dialog is the active modal window again and the innermost timer can send
    // it Escape.
    QuandVisible<QMessageBox>([&demande](QMessageBox& AQuestion) {
      demande = true;
      AQuestion.button(QMessageBox::No)->click();
      QuandVisible<QFileDialog>(
          [](QFileDialog& ADialogue_) { Touche(&ADialogue_, Qt::Key_Escape); });
    });
    TaperNom(ADialogue, QStringLiteral("rapport"));
  });
  EXPECT_FALSE(FDialogue->Execute());
  EXPECT_TRUE(demande);
}

}  // namespace
