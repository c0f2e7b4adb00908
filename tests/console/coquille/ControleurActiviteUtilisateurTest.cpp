/*
 * Checks the inactivity countdown: where its delay comes from, what restarts it, and what stops
 * it. The fixture shows a real form, marks the program active and sends Qt mouse and key events to
 * the form's host widget. Attendre moves the time on in milliseconds while delays are given in
 * seconds, and a counting subclass records each expiry. A countdown has to be started with
 * Demarrer, and after an expiry it stays idle until started again. The settings file is shared by
 * the tests, so each one begins by deleting it.
 */
#include "console/coquille/ControleurActiviteUtilisateur.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"
#include "tests/Support/RacineTests.h"

namespace {

class TControleurCompteur final : public TControleurActiviteUtilisateur {
 public:
  using TControleurActiviteUtilisateur::TControleurActiviteUtilisateur;
  int Inactivites = 0;

 protected:
  // Overrides the controller's expiry hook, so Inactivites tells both that the countdown ended and
  // how many times.
  void SurInactivite() override { ++Inactivites; }
};

class ControleurActiviteUtilisateurTest : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  // FChemin has its initializer at its declaration, so it is ready before this body runs. The file
  // is removed first because a delay left by an earlier test would replace the one under test.
  // Pending messages are processed last, so the form's showing is dealt with before a countdown
  // begins.
  ControleurActiviteUtilisateurTest() {
    std::filesystem::create_directories(FChemin.parent_path());
    std::filesystem::remove(FChemin);
    FFiche = CreerComposant<TForm>(Application(), CreateNew);
    FFiche->SetBounds(0, 0, 300, 200);
    FFiche->Show();
    DefinirActivationProgramme(true);
    Application()->ProcessMessages();
  }
  // The activation state is global to the program and is put back to inactive for the next test.
  ~ControleurActiviteUtilisateurTest() override { DefinirActivationProgramme(false); }

  // The settings file holding the node, or none.
  IPtr<IPersistanceParametresApplicatif> Parametres(std::optional<std::string> ANoeud) {
    // Without a node nothing is written, and a file already there stays as it is; a test that
    // wants no file must remove it first. The temporary stream closes at the end of its statement,
    // so the content is on disk before the settings object is created.
    if (ANoeud)
      std::ofstream(FChemin, std::ios::binary)
          << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2026.2.6\">" << *ANoeud
          << "</ROOT>";
    return IPtr<IPersistanceParametresApplicatif>(
        TPersistanceParametresApplicatif::CreateAvecVersion(DepuisUtf8(FChemin.string()), nullptr,
                                                            u"2026.2.6"));
  }

  // With the default empty pointer the controller has no settings at all, which differs from
  // settings whose file is absent.
  IPtr<TControleurCompteur> Controleur(int32_t ADelai,
                                       IPtr<IPersistanceParametresApplicatif> AParametres = {}) {
    return CreerReference<TControleurCompteur>(std::move(AParametres), ADelai);
  }

  void Souris(QEvent::Type AType, QPoint APoint) {
    QWidget* hote = FFiche->Hote();
    // Follows Qt's convention for the two button arguments: a press has the left button as both
    // cause and held state, a release has it as cause but no longer held, and a move has neither.
    const bool bouton = AType != QEvent::MouseMove;
    QMouseEvent evenement(AType, QPointF(APoint), QPointF(hote->mapToGlobal(APoint)),
                          bouton ? Qt::LeftButton : Qt::NoButton,
                          AType == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
    // sendEvent delivers synchronously, so the event may live on the stack and its effect is
    // visible on return.
    QCoreApplication::sendEvent(hote, &evenement);
  }
  void Touche() {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent evenement(type, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
      QCoreApplication::sendEvent(FFiche->Hote(), &evenement);
    }
  }

  const std::filesystem::path FChemin = RacineTests() / "coquille" / "activite.xcfg";
  TForm* FFiche = nullptr;
};

TEST_F(ControleurActiviteUtilisateurTest, DelaiDonneParDefautOuLuDansLeFichier) {
  struct Cas {
    int32_t Initial;
    std::optional<std::string> Noeud;
    int32_t Attendu;
  };
  // A valid delay in the file wins over the initial one, and 0 counts as valid: 60 with a stored 0
  // gives 0. When the file gives nothing usable, the initial delay applies, and an initial 0
  // becomes 180. The last case, 5,000,000 seconds, is 5,000,000,000 milliseconds, more than a
  // signed 32-bit integer holds.
  const Cas cas[] = {
      {0, std::nullopt, 180},
      {60, std::nullopt, 60},
      {0,
       "<ControleurActiviteUtilisateur VERSION=\"1\"><Delai>300</Delai>"
       "</ControleurActiviteUtilisateur>",
       300},
      {60, "<ControleurActiviteUtilisateur><Delai>0</Delai></ControleurActiviteUtilisateur>", 0},
      {0, "<ControleurActiviteUtilisateur><Delai>trois</Delai></ControleurActiviteUtilisateur>",
       180},
      {60, "<ControleurActiviteUtilisateur/>", 60},
      // What the timer could not count is ignored as a text that is no number.
      {0, "<ControleurActiviteUtilisateur><Delai>-5</Delai></ControleurActiviteUtilisateur>", 180},
      {0, "<ControleurActiviteUtilisateur><Delai>5000000</Delai></ControleurActiviteUtilisateur>",
       180},
  };
  for (const Cas& c : cas) {
    // Cases without a node would otherwise read the file of the case before.
    std::filesystem::remove(FChemin);
    EXPECT_EQ(Controleur(c.Initial, Parametres(c.Noeud))->GetDelai(), c.Attendu)
        << c.Noeud.value_or("(sans fichier)");
  }
  EXPECT_EQ(Controleur(0)->GetDelai(), 180);
}

TEST_F(ControleurActiviteUtilisateurTest, SetDelaiEcritLeNoeudQuUnNouveauControleurRelit) {
  // Starts from a file with a foreign node, to show that saving adds to the content and does not
  // replace it.
  const auto controleur = Controleur(0, Parametres("<Autre/>"));
  controleur->SetDelai(300);
  EXPECT_FALSE(controleur->EstActif());  // the countdown is the caller's
  std::ifstream fichier(FChemin, std::ios::binary);
  std::string contenu(std::istreambuf_iterator<char>(fichier), {});
  // Line breaks and tabs are dropped so that the comparison does not depend on how the XML is laid
  // out.
  std::erase_if(contenu, [](char c) { return c == '\n' || c == '\r' || c == '\t'; });
  EXPECT_NE(contenu.find("<Autre/><ControleurActiviteUtilisateur VERSION=\"1\"><Delai>300</Delai>"
                         "</ControleurActiviteUtilisateur>"),
            std::string::npos)
      << contenu;
  // Passing no node keeps the file just written, so 300 can come only from what SetDelai saved.
  EXPECT_EQ(Controleur(0, Parametres(std::nullopt))->GetDelai(), 300);
}

TEST_F(ControleurActiviteUtilisateurTest, UneToucheRelanceLeDecompteJusquALInactivite) {
  const auto controleur = Controleur(10);
  controleur->Demarrer(nullptr);
  ASSERT_TRUE(controleur->EstActif());
  const TDateTime echeance = controleur->Echeance();
  Attendre(9000);
  Touche();
  // TDateTime counts days, hence the factor 86400. The deadline was at 10 s; a key at 9 s moves it
  // to 19 s, a shift of 9 s. The waits then reach 18 s without expiry and 19 s with it.
  EXPECT_NEAR((controleur->Echeance() - echeance) * 86400.0, 9.0, 1e-6);
  Attendre(9000);
  EXPECT_EQ(controleur->Inactivites, 0);
  Attendre(1000);
  EXPECT_EQ(controleur->Inactivites, 1);
  EXPECT_FALSE(controleur->EstActif());
  // Idle until started again: typing changes nothing.
  Touche();
  Attendre(20000);
  EXPECT_EQ(controleur->Inactivites, 1);
  controleur->Demarrer(nullptr);
  Attendre(10000);
  EXPECT_EQ(controleur->Inactivites, 2);
}

TEST_F(ControleurActiviteUtilisateurTest, SourisImmobileOuProgrammeInactifNeRelancePas) {
  const auto controleur = Controleur(10);
  controleur->Demarrer(nullptr);
  // Sent at time 0, so the restart leaves the deadline at 10 s. Its purpose is to record the
  // position that the next move repeats.
  Souris(QEvent::MouseMove, {20, 20});  // recorded: a move restarts
  Attendre(6000);
  Souris(QEvent::MouseMove, {20, 20});  // the same place
  // 6 s plus 4 s reaches the first deadline. Had the repeated position counted as activity, expiry
  // would have waited until 16 s.
  Attendre(4000);
  EXPECT_EQ(controleur->Inactivites, 1);

  controleur->Demarrer(nullptr);
  Attendre(6000);
  DefinirActivationProgramme(false);
  // The position does change here, so the inactive program is the one reason for the move to be
  // ignored.
  Souris(QEvent::MouseMove, {40, 40});
  Attendre(4000);
  EXPECT_EQ(controleur->Inactivites, 2);

  // A click restarts, active or not.
  controleur->Demarrer(nullptr);
  // The program is still inactive from the step above. The click at 6 s moves the deadline to 16
  // s: nothing has expired at 12 s, and the third expiry comes at 16 s.
  Attendre(6000);
  Souris(QEvent::MouseButtonPress, {40, 40});
  Souris(QEvent::MouseButtonRelease, {40, 40});
  Attendre(6000);
  EXPECT_EQ(controleur->Inactivites, 2);
  Attendre(4000);
  EXPECT_EQ(controleur->Inactivites, 3);
}

TEST_F(ControleurActiviteUtilisateurTest, DemarrerPendantLeDecompteGardeLEcheance) {
  const auto controleur = Controleur(10);
  controleur->Demarrer(nullptr);
  const TDateTime echeance = controleur->Echeance();
  Attendre(4000);
  // Starting again at 4 s must not grant a new delay: the deadline stays at 10 s, reached by the 6
  // s that follow.
  controleur->Demarrer(nullptr);
  EXPECT_EQ(controleur->Echeance(), echeance);
  Attendre(6000);
  EXPECT_EQ(controleur->Inactivites, 1);
}

TEST_F(ControleurActiviteUtilisateurTest, DelaiNulOuArretEteintLeDecompte) {
  const auto controleur = Controleur(10);
  controleur->Demarrer(nullptr);
  controleur->Arreter();
  EXPECT_FALSE(controleur->EstActif());
  controleur->Demarrer(nullptr);
  // Sets the delay to zero while a countdown is running. The Demarrer that follows must then start
  // nothing, and a wait of six times the old delay confirms it.
  controleur->SetDelai(0);
  controleur->Demarrer(nullptr);
  EXPECT_FALSE(controleur->EstActif());
  Attendre(60000);
  EXPECT_EQ(controleur->Inactivites, 0);
}

}  // namespace
