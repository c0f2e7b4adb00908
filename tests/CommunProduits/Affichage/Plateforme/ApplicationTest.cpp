/*
 * Exercises the application object and its forms on the Qt platform: creation of forms, their
 * appearance as top-level widgets, routing of posted messages, and the start and stop of a
 * program. The first tests work in this process with two form classes that leave traces in static
 * members; the last two launch the demo program as a child and compare the lines it prints with a
 * fixed order. Application services and regional settings are shared by the process, so the
 * message test resets or restores them.
 */
#include "CommunProduits/Affichage/Plateforme/Application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <filesystem>

#include "CommunProduits/Affichage/Plateforme/BouclePrincipaleQt.h"
#include "CommunProduits/Application/ApplicationVeskVcl.h"
#include "CommunProduits/Base/ParametresRegionaux.h"
#include "CommunProduits/Plateforme/CodesSortie.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/ProgrammeEnfantEssai.h"

namespace {

using Journal = std::vector<std::string>;

// Its creation code shows the form, checks that the reference already holds it, then raises.
class TFicheEchec final : public TForm {
 public:
  KZ_CLASSE(TFicheEchec, TForm)
  TFicheEchec(TCleComposant ACle, TComponent* AOwner) : TForm(ACle, AOwner, CreateNew) {}

  // Static because the form does not survive its failed creation: the test reads these after the
  // object is gone.
  static inline TFicheEchec** Reference = nullptr;
  static inline bool ReferenceTenue = false;
  static inline HWND Handle = 0;

 protected:
  void DoCreate() override {
    Handle = GetHandle();
    Show();
    // DoCreate runs inside CreerFiche, so this can only hold if the variable is filled before
    // creation ends; the test then expects it back at null after the exception.
    ReferenceTenue = *Reference == this;
    throw EAbort(u"échec de création");
  }
};

// Journals the messages its window procedure receives, apart from the frame's calculation and the
// control's own notifications (CM_), which its creation and showing send.
class TFicheJournal final : public TForm {
 public:
  KZ_CLASSE(TFicheJournal, TForm)
  TFicheJournal(TCleComposant ACle, TComponent* AOwner) : TForm(ACle, AOwner, CreateNew) {}

  static inline Journal Messages;

 protected:
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg != WM_NCCALCSIZE && AMessage.Msg < CM_BASE)
      Messages.push_back(std::to_string(AMessage.Msg));
    // Journaling only observes: the message still goes on to TForm, so a WM_CLOSE that has been
    // noted also closes the form.
    TForm::WndProc(AMessage);
  }
};

TEST(CreerFiche, CreationThatRaisesLeavesTheReferenceNullAndNoWindow) {
  // The widget count before and after shows that the host window made by GetHandle and Show went
  // with the form.
  const qsizetype fenetresAvant = QApplication::topLevelWidgets().size();
  TFicheEchec* echec = nullptr;
  TFicheEchec::Reference = &echec;
  EXPECT_THROW(CreerFiche(echec), EAbort);
  EXPECT_TRUE(TFicheEchec::ReferenceTenue) << "the reference holds the form during its creation";
  EXPECT_EQ(echec, nullptr);
  EXPECT_FALSE(IsWindow(TFicheEchec::Handle));
  EXPECT_EQ(QApplication::topLevelWidgets().size(), fenetresAvant);
  EXPECT_EQ(Application()->GetMainForm(), nullptr);

  TFicheJournal *premiere = nullptr, *seconde = nullptr;
  CreerFiche(premiere);
  CreerFiche(seconde);
  // The failed form must not have taken the main form's place, and the second does not displace
  // the first.
  EXPECT_EQ(Application()->GetMainForm(), premiere);
  Application()->DestroyComponents();
  EXPECT_EQ(Application()->GetMainForm(), nullptr);
}

TEST(Fiches, AnEmptyFormShowsItsBoundsCaptionAndColourWithoutAFrame) {
  TFicheJournal* fiche = nullptr;
  CreerFiche(fiche);
  fiche->SetCaption(u"Démo");
  fiche->SetBounds(100, 50, 320, 200);
  fiche->SetColor(0x00336699);
  fiche->Show();
  EXPECT_EQ(EnUtf8(GetClassName(fiche->GetHandle())), "TFicheJournal");
  QWidget* fenetre = nullptr;
  // The form's widget is found by being visible, which relies on no other top-level widget being
  // shown at this point.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) fenetre = w;
  ASSERT_NE(fenetre, nullptr);
  EXPECT_EQ(fenetre->windowTitle().toStdString(), "Démo");
  EXPECT_EQ(fenetre->geometry(), QRect(100, 50, 320, 200));
  EXPECT_EQ(fenetre->frameGeometry(), fenetre->geometry()) << "windowFrameMargins false";
  const QImage image = fenetre->grab().toImage();
  // Setting 0x00336699 gives blue 33, green 66 and red 99; QImage orders them as red, green, blue,
  // hence 996633 once the alpha byte is masked off.
  EXPECT_EQ(image.pixel(10, 10) & 0xFFFFFF, 0x996633u) << "TColor is 0x00BBGGRR";
  fiche->Hide();
  EXPECT_FALSE(fenetre->isVisible());
  const HWND handle = fiche->GetHandle();
  fiche->Release();
  EXPECT_TRUE(IsWindow(handle)) << "freed once CM_RELEASE is taken from the queue";
  std::unique_ptr<ISourcesBouclePrincipale> sources;
  ASSERT_EQ(CreerSourcesBouclePrincipale(sources), 0u);
  const auto boucle = Application()->CreerBouclePrincipale(std::move(sources));
  // Takes the queued release: up to here the handle is still valid, after it both the window and
  // the application's component are gone.
  Application()->ProcessMessages();
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(Application()->GetComponentCount(), 0);
}

// The GUI flavour on the Qt loop: its messages go through SurMessageApplication.
class TApplicationMessagesEssai final : public TApplicationVeskVcl {
 public:
  TApplicationMessagesEssai() : TApplicationVeskVcl(nullptr, nullptr, false) {}

 protected:
  void Demarrer() override {
    CreerFiche(FFiche);
    TParametresRegionaux parametres = ParametresRegionaux();
    // A format other than the one expected at the end, so that finding dd/mm/yyyy afterwards
    // proves WM_SETTINGCHANGE derived it again.
    parametres.FormatDateCourte = u"d.M.yy";
    DefinirParametresRegionaux(parametres);
    const HWND fenetre = FFiche->GetHandle();
    PostMessage(fenetre, WM_ENDSESSION, 1, 0);
    PostMessage(fenetre, WM_SETTINGCHANGE, 0, 0);
    PostMessage(fenetre, WM_CLOSE, 0, 0);
  }

 private:
  TFicheJournal* FFiche = nullptr;
};

TEST(ApplicationQt, EndSessionNeverReachesTheFormAndSettingChangeRederivesTheDateFormat) {
  TServicesApplication::Reinitialiser();
  const TParametresRegionaux avant = ParametresRegionaux();
  DefinirCodeSortieProcessus(0);
  TFicheJournal::Messages.clear();
  std::unique_ptr<ISourcesBouclePrincipale> sources;
  ASSERT_EQ(CreerSourcesBouclePrincipale(sources), 0u);
  {
    // The inner block destroys the application before the checks, so they see the state left after
    // a complete run and stop.
    TApplicationMessagesEssai application;
    application.DefinirBouclePrincipale(Application()->CreerBouclePrincipale(std::move(sources)));
    application.Execute();
  }
  // In decimal, 26 is WM_SETTINGCHANGE (0x1A) and 16 is WM_CLOSE (0x10); WM_ENDSESSION would
  // appear as 22, ahead of both, since it was posted first.
  EXPECT_EQ(TFicheJournal::Messages, (Journal{"26", "16"}));
  EXPECT_EQ(EnUtf8(ParametresRegionaux().FormatDateCourte), "dd/mm/yyyy");
  EXPECT_EQ(CodeSortieProcessus(), 0);
  EXPECT_EQ(Application()->GetComponentCount(), 0) << "the forms go with the stop step";
  DefinirParametresRegionaux(avant);
  TServicesApplication::Reinitialiser();
}

std::vector<std::string> LignesSansPret(std::vector<std::string> ALignes) {
  std::erase(ALignes, "pret");
  return ALignes;
}

const std::vector<std::string> kOrdreDemo = {"Initialiser", "Demarrer",       "quitter",
                                             "Arreter",     "fiche détruite", "étape d'arrêt de base"};

TEST(DemoAffichage, CapturesTheEmptyFormOnEachScreenThenEndsInOrder) {
  const std::filesystem::path dossier = DossierCaptures();
  for (const char* fichier : {"demo-Ecran96.png", "demo-Ecran144.png"})
    std::filesystem::remove(dossier / fichier);
  TProgrammeEnfantEssai demo(KZ_DEMO_AFFICHAGE, {"--capture", dossier.string()});
  ASSERT_TRUE(demo.Lance());
  const std::vector<std::string> lignes = demo.LireLignes(60000);
  const std::optional<int> statut = demo.AttendreFin(10000);
  ASSERT_TRUE(statut);
  EXPECT_TRUE(WIFEXITED(*statut) && WEXITSTATUS(*statut) == 0) << *statut;
  std::vector<std::string> attendues = kOrdreDemo;
  // Inserted at index 2, after Demarrer and before quitter: the captures are taken while the form
  // is up and the program leaves by itself after them.
  attendues.insert(attendues.begin() + 2,
                   {"pret", "capture demo-Ecran96.png sur Ecran96",
                    "capture demo-Ecran144.png sur Ecran144"});
  EXPECT_EQ(lignes, attendues);
  for (const char* fichier : {"demo-Ecran96.png", "demo-Ecran144.png"}) {
    const QImage image(QString::fromStdString((dossier / fichier).string()));
    ASSERT_FALSE(image.isNull()) << fichier;
    EXPECT_EQ(image.size(), QSize(640, 480)) << fichier;
    // clBtnFace of the light system colours, everywhere: no frame, no stray pixel.
    bool uni = true;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) uni &= (image.pixel(x, y) & 0xFFFFFF) == 0xF0F0F0;
    EXPECT_TRUE(uni) << fichier;
    EXPECT_EQ(ComparerImageReference(dossier / fichier, "fiche-vide.png", 0), "") << fichier;
  }
}

TEST(DemoAffichage, SigtermWhileTheFormShowsEndsInTheSameOrderWithStatusZero) {
  TProgrammeEnfantEssai demo(KZ_DEMO_AFFICHAGE, {});
  ASSERT_TRUE(demo.Lance());
  std::vector<std::string> lignes;
  // Stops at pret, which is consumed without being kept, or when no line comes in time; the signal
  // is thus sent once the form shows rather than during startup.
  for (std::optional<std::string> ligne; (ligne = demo.LireLigne(60000)) && *ligne != "pret";)
    lignes.push_back(*ligne);
  demo.Signaler(SIGTERM);
  for (const std::string& ligne : demo.LireLignes(60000)) lignes.push_back(ligne);
  const std::optional<int> statut = demo.AttendreFin(10000);
  ASSERT_TRUE(statut);
  EXPECT_TRUE(WIFEXITED(*statut) && WEXITSTATUS(*statut) == 0) << *statut;
  EXPECT_EQ(LignesSansPret(lignes), kOrdreDemo);
}

}  // namespace
