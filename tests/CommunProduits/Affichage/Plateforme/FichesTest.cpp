/*
 * Tests forms as a user and a window manager see them: placement at showing, maximising, closing,
 * modal loops, activation, size rules and changes of resolution between screens. The expected
 * rectangles assume two screens side by side, 1920 x 1080 at 96 dpi starting at 0,0 and 1280 x 800
 * at 144 dpi starting at 1920,0. Many effects arrive as posted messages, so tests call
 * ProcessMessages before reading the result, and modal tests post their steps before ShowModal
 * blocks. Small form classes and event targets journal what they receive, and the tests compare
 * the journals.
 */
#include "CommunProduits/Affichage/Plateforme/Fiches.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Boutons.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"

namespace {

// The application's loop, a main form on the first screen, and every form gone at the end.
class FichesTest : public TBoucleFichesEssai {
 protected:
  FichesTest() {
    // Fills in FPrincipale. The last part of the closing test relies on this form being the main
    // form, because closing it must end the application.
    CreerFiche(FPrincipale);
    // The centre of this form is 300,250, which the expected positions of the forms centred on the
    // main form are worked out from.
    FPrincipale->SetBounds(100, 100, 400, 300);
    FPrincipale->Show();
  }
  // Takes back the work area that a test may have replaced, even when the test stopped early.
  ~FichesTest() override { DefinirZoneTravailMoniteur(0, nullptr); }

  // The application owns the form by default. Passing another owner matters for poOwnerFormCenter,
  // which centres on the owner.
  TForm* Fiche(TRect ABounds, TComponent* AOwner = Application()) {
    auto* fiche = CreerComposant<TForm>(AOwner);
    fiche->SetBoundsRect(ABounds);
    return fiche;
  }

  TForm* FPrincipale = nullptr;
};

TEST_F(FichesTest, PositionPlacesTheFormOnceOnTheMonitorItsDefaultMonitorPicks) {
  // The first screen with 40 pixels taken off the bottom, as a task bar would do. Centring in it
  // gives (1040 - 100) / 2 = 470 instead of 490.
  const TRect zone = Bounds(0, 0, 1920, 1040);
  TForm* proprietaire = Fiche(Bounds(1000, 100, 600, 400));
  proprietaire->Show();
  // Avant holds the bounds before showing and Attendu those after it; ZoneSeam replaces the work
  // area of the first screen, or leaves the real one when it is null.
  struct Cas {
    const char* Nom;
    TPosition Position;
    TDefaultMonitor Moniteur;
    TRect Avant;
    TComponent* Proprietaire;
    const TRect* ZoneSeam;
    TRect Attendu;
  };
  // A 200 x 100 form on the first screen. Centred there it lands at (1920 - 200) / 2 = 860 and
  // (1080 - 100) / 2 = 490; centred on the desktop of both screens, 3200 wide, at 1500 and 490.
  const TRect avant = Bounds(300, 500, 200, 100);
  // The same size on the second screen. Scaled by 144 / 96 it becomes 300 x 150, and centring puts
  // it at 1920 + (1280 - 300) / 2 = 2410 and (800 - 150) / 2 = 325.
  const TRect surLeSecond = Bounds(2000, 500, 200, 100);
  // Covers each way of placing a form, with the fallbacks: an owner that is not a form makes
  // poOwnerFormCenter use the main form, so the result is the same 200,200 as for
  // poMainFormCenter.
  for (const Cas& cas : {
           Cas{"designed", poDesigned, dmActiveForm, avant, Application(), nullptr, avant},
           Cas{"default", poDefault, dmActiveForm, avant, Application(), nullptr, avant},
           Cas{"primary", poScreenCenter, dmPrimary, surLeSecond, Application(), nullptr,
               Bounds(860, 490, 200, 100)},
           Cas{"primary, work area up 40", poScreenCenter, dmPrimary, avant, Application(), &zone,
               Bounds(860, 470, 200, 100)},
           // Scaled to 144 dpi, then centred with that size.
           Cas{"its own monitor", poScreenCenter, dmDesktop, surLeSecond, Application(), nullptr,
               Bounds(2410, 325, 300, 150)},
           Cas{"main form's monitor", poScreenCenter, dmMainForm, surLeSecond, Application(),
               nullptr, Bounds(860, 490, 200, 100)},
           Cas{"desktop", poDesktopCenter, dmActiveForm, avant, Application(), nullptr,
               Bounds(1500, 490, 200, 100)},
           Cas{"main form", poMainFormCenter, dmActiveForm, avant, Application(), nullptr,
               Bounds(200, 200, 200, 100)},
           Cas{"owner form", poOwnerFormCenter, dmActiveForm, avant, proprietaire, nullptr,
               Bounds(1200, 250, 200, 100)},
           Cas{"owner not a form", poOwnerFormCenter, dmActiveForm, avant, Application(), nullptr,
               Bounds(200, 200, 200, 100)},
       }) {
    // Set at each turn, so the reduced work area of one case doesn't reach the next; null restores
    // the real one.
    DefinirZoneTravailMoniteur(0, cas.ZoneSeam);
    TForm* fiche = Fiche(cas.Avant, cas.Proprietaire);
    // Position and DefaultMonitor have to be set before Show, which is where the placement
    // happens.
    fiche->Position = cas.Position;
    fiche->DefaultMonitor = cas.Moniteur;
    fiche->Show();
    EXPECT_EQ(fiche->GetBoundsRect(), cas.Attendu) << cas.Nom;
    Detruire(fiche);
  }
  TForm* fiche = Fiche(avant);
  fiche->Position = poScreenCenter;
  fiche->Show();
  fiche->Hide();
  // Moves the form away from the centre while it is hidden; if the second Show placed it again,
  // these bounds would be lost.
  fiche->SetBoundsRect(avant);
  fiche->Show();
  EXPECT_EQ(fiche->GetBoundsRect(), avant) << "placed at the first showing only";
}

TEST_F(FichesTest, MaximisedFormFillsTheWorkAreaOfItsMonitorAndRestoresItsBounds) {
  TForm* fiche = Fiche(Bounds(2000, 100, 300, 200));
  fiche->Show();
  // Read back after Show instead of taken from the call above, because showing on the 144 dpi
  // screen may have scaled the form.
  const TRect normales = fiche->GetBoundsRect();
  fiche->SetWindowState(wsMaximized);
  // The right and bottom edges are 1920 + 1280 and 800: the form fills the screen it is on, not
  // the first one.
  EXPECT_EQ(fiche->GetBoundsRect(), (TRect{1920, 0, 3200, 800}));
  fiche->SetWindowState(wsNormal);
  EXPECT_EQ(fiche->GetBoundsRect(), normales);

  // Maximised before it shows: it shows so, and the window manager knows it.
  TForm* cachee = Fiche(Bounds(100, 100, 300, 200));
  cachee->SetWindowState(wsMaximized);
  cachee->Show();
  // Gives the window system up to 100 turns of the loop to expose the window. The limit keeps a
  // window that is never exposed from blocking the run; the checks below then report it.
  for (int i = 0; i < 100 && !cachee->Hote()->windowHandle()->isExposed(); ++i)
    Application()->ProcessMessages();
  Application()->ProcessMessages();
  EXPECT_EQ(cachee->GetBoundsRect(), Bounds(0, 0, 1920, 1080));
  // Asks the platform window itself, since the form could believe it is maximised while the window
  // manager shows it otherwise.
  EXPECT_TRUE(cachee->Hote()->windowHandle()->windowStates().testFlag(Qt::WindowMaximized));
  cachee->SetWindowState(wsNormal);
  Application()->ProcessMessages();
  EXPECT_EQ(cachee->GetBoundsRect(), Bounds(100, 100, 300, 200));
  // Compares the geometry held by Qt as well, so the form and the platform window agree after the
  // restore.
  EXPECT_EQ(RectCouche(cachee->Hote()->windowHandle()->geometry()), Bounds(100, 100, 300, 200));
}

// A maximised form's placement gives the bounds it goes back to; a new placement while maximised
// changes only those, until it is restored.
TEST_F(FichesTest, WindowPlacementCarriesTheNormalBoundsAndTheState) {
  // Checks that a form reports its normal bounds in each state, so that a program can save the
  // placement of a maximised form and restore it later.
  TForm* fiche = Fiche(Bounds(100, 100, 300, 200));
  fiche->Show();
  const TRect normales = fiche->GetBoundsRect();
  TWindowPlacement placement;
  ASSERT_TRUE(GetWindowPlacement(fiche->GetHandle(), placement));
  EXPECT_EQ(placement.ShowCmd, SW_SHOWNORMAL);
  EXPECT_EQ(placement.NormalPosition, normales);
  fiche->SetWindowState(wsMaximized);
  ASSERT_TRUE(GetWindowPlacement(fiche->GetHandle(), placement));
  EXPECT_EQ(placement.ShowCmd, SW_SHOWMAXIMIZED);
  EXPECT_EQ(placement.NormalPosition, normales);

  // Gives new normal bounds while the form stays maximised: what is visible still fills the
  // screen, and the 50,60 shows up only with the SW_SHOWNORMAL call that follows.
  EXPECT_TRUE(SetWindowPlacement(fiche->GetHandle(), {SW_SHOWMAXIMIZED, Bounds(50, 60, 300, 200)}));
  EXPECT_EQ(fiche->GetBoundsRect(), Bounds(0, 0, 1920, 1080));
  EXPECT_TRUE(SetWindowPlacement(fiche->GetHandle(), {SW_SHOWNORMAL, Bounds(50, 60, 300, 200)}));
  EXPECT_EQ(fiche->GetWindowState(), wsNormal);
  EXPECT_EQ(fiche->GetBoundsRect(), Bounds(50, 60, 300, 200));

  // A window that belongs to no form has no placement, so both calls have to report failure
  // instead of touching the structure's owner.
  const HWND fenetre = AllocateHWnd([](TMessage&) {});
  EXPECT_FALSE(GetWindowPlacement(fenetre, placement));
  EXPECT_FALSE(SetWindowPlacement(fenetre, placement));
  DeallocateHWnd(fenetre);
}

// Journals each WM_SIZE (its kind, the client size in LParam) and each WM_MOVE.
class TFicheTailles final : public TForm {
 public:
  KZ_CLASSE(TFicheTailles, TForm)
  TFicheTailles(TCleComposant ACle, TComponent* AOwner) : TForm(ACle, AOwner, CreateNew) {}
  // The kind of each WM_SIZE, such as SIZE_MAXIMIZED, with the client size unpacked from the two
  // halves of LParam.
  std::vector<std::pair<WPARAM, TSize>> Tailles;
  std::vector<TPoint> Deplacements;

 protected:
  // Records before passing the message on, so the entries keep the order in which the messages
  // arrived.
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_SIZE)
      Tailles.emplace_back(AMessage.WParam,
                           TSize{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)});
    if (AMessage.Msg == WM_MOVE)
      Deplacements.push_back({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)});
    TForm::WndProc(AMessage);
  }
};

// A child window of one colour.
TWinControl* Enfant(TWinControl* AParent, TColor ACouleur, TRect ABounds, TAlign AAlign,
                    TAnchors AAncres) {
  // The parent owns the child, so destroying the form takes the whole tree. The alignment is set
  // last, when the bounds, anchors and parent it works on are in place.
  auto* enfant = CreerComposant<TWinControl>(AParent);
  enfant->SetColor(ACouleur);
  enfant->SetBoundsRect(ABounds);
  enfant->SetAnchors(AAncres);
  enfant->SetParent(AParent);
  enfant->SetAlign(AAlign);
  return enfant;
}

// The pixels the window shows: its own size, and its colour everywhere but over AExclu.
std::string Peinte(TWinControl& AControle, TColor ACouleur, TRect AExclu = {}) {
  const QImage& image = AControle.Hote()->Surface()->Surface.Image;
  // A wrong size is reported as text and ends the check, since comparing the pixels of an outdated
  // picture would say little.
  if (image.size() != QSize(AControle.GetWidth(), AControle.GetHeight()))
    return "pixels of " + std::to_string(image.width()) + "x" + std::to_string(image.height());
  // A TColor keeps red in its lowest byte and blue in the third, while qRgb takes red, green and
  // blue in that order. So 0x0000FF is red, which becomes qRgb(255, 0, 0).
  const QRgb attendue = qRgb(ACouleur & 0xFF, (ACouleur >> 8) & 0xFF, (ACouleur >> 16) & 0xFF);
  for (int y = 0; y < image.height(); ++y) {
    // Reads the line as 32-bit pixels, so the surface has to use a 32-bit format.
    const auto* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (((ligne[x] ^ attendue) & 0xFFFFFF) && !PtInRect(AExclu, {x, y}))
        return "not painted at " + std::to_string(x) + ", " + std::to_string(y);
  }
  // An empty string means that the picture passed; otherwise the text names the first wrong pixel,
  // and EXPECT_EQ prints it.
  return "";
}

// The window manager's changes reach the form at the loop's next turns, as its own SetBounds and
// SetWindowState do: bounds, window state, WM_SIZE of the state's kind, WM_MOVE, the children
// realigned and every window painted whole. Each change goes to the platform window, whose
// answer comes back through Qt as a window manager's does.
TEST_F(FichesTest, SizesAndStatesTheWindowManagerGivesReachTheFormRealignedAndPainted) {
  auto* fiche = CreerComposant<TFicheTailles>(Application());
  fiche->SetColor(0x808080);
  fiche->SetBounds(200, 150, 400, 300);
  // The three children show three kinds of layout: haut keeps its height at the top, client fills
  // the rest, and ancre keeps its distance from the right and bottom edges of client. Each has its
  // own colour, so a gap or a late repaint becomes visible in the pixels.
  TWinControl* haut = Enfant(fiche, 0x0000FF, Bounds(0, 0, 400, 30), alTop, akLeft | akTop);
  TWinControl* client = Enfant(fiche, 0x00FF00, Bounds(0, 30, 400, 270), alClient, akLeft | akTop);
  // Inside the 400 x 270 of client this leaves 10 pixels to the right of 340 + 50 and 10 below 240
  // + 20, so its corner stays 60 and 30 away from the far edges.
  TWinControl* ancre =
      Enfant(client, 0xFF0000, Bounds(340, 240, 50, 20), alNone, akRight | akBottom);
  fiche->Show();
  Application()->ProcessMessages();
  // Changing this window directly plays the part of the window manager; the form has to learn of
  // the change through Qt.
  QWindow& fenetre = *fiche->Hote()->windowHandle();
  // Runs the loop until the form has the wanted bounds and state and has received at least one
  // WM_SIZE, for 100 turns at most. On a timeout it simply returns, and the checks that follow
  // name what is missing.
  const auto attendre = [&](TRect ABounds, TWindowState AEtat) {
    for (int i = 0; i < 100 && (fiche->GetBoundsRect() != ABounds ||
                                fiche->GetWindowState() != AEtat || !fiche->Tailles.size());
         ++i)
      Application()->ProcessMessages();
    // One more turn lets painting and late messages finish; an unwanted further WM_SIZE would then
    // show as the last entry.
    Application()->ProcessMessages();
  };
  // Genre is the kind expected in the last WM_SIZE. Echelle is the scale in halves, which keeps
  // 144 / 96 = 1.5 in whole numbers.
  struct Cas {
    const char* Nom;
    std::function<void()> Changer;
    TRect Bounds;
    TWindowState Etat;
    WPARAM Genre;
    int32_t Echelle;  // per 2: 2 at 96 dpi, 3 at 144
  };
  // The bounds that each restore has to bring back, whether the program or the window manager
  // changed the state before.
  const TRect petite = Bounds(250, 160, 300, 200);
  // The cases are one sequence on the same form: a restore is only meaningful after the maximise
  // or minimise before it, so the order matters. Changes by the program and by the window manager
  // are mixed to show that either can undo the other.
  for (const Cas& cas : {
           Cas{"larger", [&] { fenetre.setGeometry(200, 150, 700, 500); },
               Bounds(200, 150, 700, 500), wsNormal, SIZE_RESTORED, 2},
           Cas{"smaller and moved", [&] { fenetre.setGeometry(RectQt(petite)); }, petite, wsNormal,
               SIZE_RESTORED, 2},
           Cas{"maximised", [&] { fenetre.setWindowStates(Qt::WindowMaximized); },
               Bounds(0, 0, 1920, 1080), wsMaximized, SIZE_MAXIMIZED, 2},
           Cas{"restored", [&] { fenetre.setWindowStates(Qt::WindowNoState); }, petite, wsNormal,
               SIZE_RESTORED, 2},
           Cas{"minimised", [&] { fenetre.setWindowStates(Qt::WindowMinimized); }, petite,
               wsMinimized, SIZE_MINIMIZED, 2},
           Cas{"back from the task bar", [&] { fenetre.setWindowStates(Qt::WindowNoState); },
               petite, wsNormal, SIZE_RESTORED, 2},
           Cas{"maximised again", [&] { fenetre.setWindowStates(Qt::WindowMaximized); },
               Bounds(0, 0, 1920, 1080), wsMaximized, SIZE_MAXIMIZED, 2},
           Cas{"restored by the program", [&] { fiche->SetWindowState(wsNormal); }, petite,
               wsNormal, SIZE_RESTORED, 2},
           // The program's own changes are the window manager's too: its restore brings back
           // the bounds the program maximised from.
           Cas{"maximised by the program", [&] { fiche->SetWindowState(wsMaximized); },
               Bounds(0, 0, 1920, 1080), wsMaximized, SIZE_MAXIMIZED, 2},
           Cas{"restored by the title bar", [&] { fenetre.setWindowStates(Qt::WindowNoState); },
               petite, wsNormal, SIZE_RESTORED, 2},
           Cas{"minimised by the program", [&] { fiche->SetWindowState(wsMinimized); }, petite,
               wsMinimized, SIZE_MINIMIZED, 2},
           Cas{"back from the task bar again", [&] { fenetre.setWindowStates(Qt::WindowNoState); },
               petite, wsNormal, SIZE_RESTORED, 2},
           // Scaled to 144 dpi: the suggested size, the children with it.
           Cas{"to the second screen", [&] { fenetre.setGeometry(2000, 100, 300, 200); },
               Bounds(2000, 100, 450, 300), wsNormal, SIZE_RESTORED, 3},
       }) {
    // Emptied before the change, because attendre takes a non-empty Tailles as the sign that a new
    // WM_SIZE has come.
    fiche->Tailles.clear();
    fiche->Deplacements.clear();
    // Kept in order to know whether the corner moves, and so whether a WM_MOVE is due.
    const TRect avant = fiche->GetBoundsRect();
    cas.Changer();
    attendre(cas.Bounds, cas.Etat);
    EXPECT_EQ(fiche->GetBoundsRect(), cas.Bounds) << cas.Nom;
    EXPECT_EQ(fiche->GetWindowState(), cas.Etat) << cas.Nom;
    // The platform window has to be in the same state as the form, also when the program was the
    // one that changed it.
    const Qt::WindowStates etatQt = fenetre.windowStates();
    EXPECT_EQ(etatQt.testFlag(Qt::WindowMaximized), cas.Etat == wsMaximized) << cas.Nom;
    EXPECT_EQ(etatQt.testFlag(Qt::WindowMinimized), cas.Etat == wsMinimized) << cas.Nom;
    EXPECT_EQ(RectCouche(fenetre.geometry()), cas.Bounds) << cas.Nom;
    // A minimised window reports a client size of 0 x 0, although the bounds of the form stay the
    // normal ones.
    const TSize client0 =
        cas.Etat == wsMinimized ? TSize{} : TSize{cas.Bounds.Width(), cas.Bounds.Height()};
    ASSERT_FALSE(fiche->Tailles.empty()) << cas.Nom;
    EXPECT_EQ(fiche->Tailles.back(), (std::pair{cas.Genre, client0})) << cas.Nom;
    // A WM_MOVE is expected exactly when the top left corner changed. "larger" keeps 200,150 and
    // must send none; "maximised" goes from 250,160 to 0,0 and must send one.
    EXPECT_EQ(fiche->Deplacements.empty(), cas.Bounds.TopLeft() == avant.TopLeft()) << cas.Nom;
    if (!fiche->Deplacements.empty())
      EXPECT_EQ(fiche->Deplacements.back(), cas.Bounds.TopLeft()) << cas.Nom;
    // Scales a design measure: v(30) is 30 x 2 / 2 = 30 at 96 dpi and 30 x 3 / 2 = 45 at 144.
    const auto v = [&](int32_t AValeur) { return AValeur * cas.Echelle / 2; };
    EXPECT_EQ(haut->GetBoundsRect(), Bounds(0, 0, cas.Bounds.Width(), v(30))) << cas.Nom;
    EXPECT_EQ(client->GetBoundsRect(),
              Bounds(0, v(30), cas.Bounds.Width(), cas.Bounds.Height() - v(30)))
        << cas.Nom;
    // On the second screen client is 450 x 255, so ancre is expected at 450 - 90 = 360 and 255 -
    // 45 = 210, with a size of 75 x 30.
    EXPECT_EQ(ancre->GetBoundsRect(),
              Bounds(client->GetWidth() - v(60), client->GetHeight() - v(30), v(50), v(20)))
        << cas.Nom << ": anchored right and bottom";
    // A minimised window shows nothing, so its pixels are not looked at.
    if (cas.Etat == wsMinimized) continue;
    EXPECT_EQ(Peinte(*haut, 0x0000FF), "") << cas.Nom;
    // The area of ancre is left out, because that child may show its own colour there.
    EXPECT_EQ(Peinte(*client, 0x00FF00, ancre->GetBoundsRect()), "") << cas.Nom;
    EXPECT_EQ(Peinte(*ancre, 0xFF0000), "") << cas.Nom;
    EXPECT_EQ(fiche->Hote()->Surface()->Surface.Image.size(),
              QSize(cas.Bounds.Width(), cas.Bounds.Height()))
        << cas.Nom;
  }
}

// Answers its close query and chooses its close action from what the test sets.
struct TFermeture {
  bool PeutFermer = true;
  TCloseAction Action = caHide;
  // The form passes its answer by reference; false stops the close before OnClose is asked.
  void SurQuestion(TObject*, bool& APeutFermer) { APeutFermer = PeutFermer; }
  // Checks the action proposed by the form before replacing it, so a changed default would be
  // noticed here.
  void SurFermeture(TObject*, TCloseAction& AAction) {
    EXPECT_EQ(AAction, caHide) << "the default action";
    AAction = Action;
  }
};

TEST_F(FichesTest, CloseFollowsTheQueryThenTheActionOfOnClose) {
  // Visible and Etat describe the form right after Close, LibereeApresMessage what happens once
  // the messages have been processed.
  struct Cas {
    bool PeutFermer;
    TCloseAction Action;
    bool Visible;
    TWindowState Etat;
    bool LibereeApresMessage;
  };
  // A refused query and caNone leave the form as it was, caHide hides it and caMinimize minimises
  // it while it stays visible. With caFree the form is still there and visible when Close returns,
  // and goes later.
  for (const Cas& cas :
       {Cas{false, caHide, true, wsNormal, false}, Cas{true, caNone, true, wsNormal, false},
        Cas{true, caHide, false, wsNormal, false}, Cas{true, caMinimize, true, wsMinimized, false},
        Cas{true, caFree, true, wsNormal, true}}) {
    TFermeture fermeture{cas.PeutFermer, cas.Action};
    TForm* fiche = Fiche(Bounds(10, 10, 100, 100));
    fiche->OnCloseQuery = TCloseQueryEvent(&fermeture, &TFermeture::SurQuestion);
    fiche->OnClose = TCloseEvent(&fermeture, &TFermeture::SurFermeture);
    fiche->Show();
    // Kept because the form may be freed below: the handle can still be tested with IsWindow when
    // the pointer must no longer be used.
    const HWND fenetre = fiche->GetHandle();
    fiche->Close();
    ASSERT_TRUE(IsWindow(fenetre)) << "never freed inside Close, action " << int(cas.Action);
    EXPECT_EQ(fiche->GetVisible(), cas.Visible) << int(cas.Action);
    EXPECT_EQ(fiche->GetWindowState(), cas.Etat) << int(cas.Action);
    // The release asked for by caFree is carried out here, in the message loop, so that code still
    // running inside the form is not cut off.
    Application()->ProcessMessages();
    EXPECT_EQ(!IsWindow(fenetre), cas.LibereeApresMessage) << int(cas.Action);
    // Frees the forms that outlived the case; the one closed with caFree is already gone and must
    // not be destroyed twice.
    if (IsWindow(fenetre)) Detruire(fiche);
  }
  TForm* fiche = Fiche(Bounds(10, 10, 100, 100));
  fiche->Show();
  struct Commande {
    WPARAM Code;
    TWindowState Etat;
    bool Visible;
  };
  // The system commands run in sequence on one form. SC_RESTORE | 2 checks that the low four bits
  // are masked off, since Windows uses them for itself in WM_SYSCOMMAND. SC_CLOSE hides the form
  // through the default action and leaves it minimised.
  for (const Commande& commande :
       {Commande{SC_MAXIMIZE, wsMaximized, true}, Commande{SC_RESTORE | 2, wsNormal, true},
        Commande{SC_MINIMIZE, wsMinimized, true}, Commande{SC_CLOSE, wsMinimized, false}}) {
    fiche->Perform(WM_SYSCOMMAND, commande.Code);
    EXPECT_EQ(fiche->GetWindowState(), commande.Etat) << commande.Code;
    EXPECT_EQ(fiche->GetVisible(), commande.Visible) << commande.Code;
  }
  EXPECT_EQ(fiche->GetBoundsRect(), Bounds(10, 10, 100, 100)) << "restored";
  EXPECT_FALSE(Application()->GetTerminated());
  // For the main form, closing terminates the application instead of hiding the form, which stays
  // visible.
  FPrincipale->Close();
  EXPECT_TRUE(Application()->GetTerminated()) << "closing the main form ends the application";
  EXPECT_TRUE(FPrincipale->GetVisible());
}

// At its message, journals whether the forms take input, then ends its modal loop, after opening
// a nested one when it has one.
class TFicheModale final : public TForm {
 public:
  KZ_CLASSE(TFicheModale, TForm)
  TFicheModale(TCleComposant ACle, TComponent* AOwner) : TForm(ACle, AOwner, CreateNew) {}
  // A private message: posted before ShowModal, it is handled inside the modal loop, which is
  // where the test needs its code to run.
  static constexpr UINT kMessage = WM_USER + 1;

  TFicheModale* Imbriquee = nullptr;
  TModalResult Resultat = mrOk;
  bool Terminer = false;
  // One entry for each observed form and each snapshot, with whether the form was enabled at that
  // moment.
  std::vector<std::pair<TCustomForm*, bool>> Etats;
  TModalResult ResultatImbrique = mrNone;
  std::vector<TCustomForm*> Observees;

 protected:
  void WndProc(TMessage& AMessage) override {
    // Other messages go to the form as usual; this one is handled here entirely.
    if (AMessage.Msg != kMessage) return TForm::WndProc(AMessage);
    for (TCustomForm* fiche : Observees)
      Etats.emplace_back(fiche, IsWindowEnabled(fiche->GetHandle()));
    if (Imbriquee) {
      // Posted first, because ShowModal doesn't return until the inner form ends; its own loop
      // then delivers the message.
      PostMessage(Imbriquee->GetHandle(), kMessage, 0, 0);
      ResultatImbrique = Imbriquee->ShowModal();
      // The second snapshot shows what the inner loop gave back on leaving.
      for (TCustomForm* fiche : Observees)
        Etats.emplace_back(fiche, IsWindowEnabled(fiche->GetHandle()));
    }
    // There are two ways out of the loop: ending the application, which makes ShowModal return
    // mrCancel, or setting ModalResult, which it returns as the result.
    if (Terminer)
      Application()->Terminate();
    else
      ModalResult = Resultat;
  }
};

TEST_F(FichesTest, ModalLoopsDisableTheOtherFormsNestAndGiveTheFocusBack) {
  // Owned by the main form, as a panel is: the nested loop disables it all the same.
  TFicheModale* dialogue = CreerComposant<TFicheModale>(FPrincipale);
  // The inner dialog belongs to the application while the outer one belongs to the main form. It
  // answers mrRetry, so its result can't be confused with the mrOk of the outer one.
  TFicheModale* imbrique = CreerComposant<TFicheModale>(Application());
  dialogue->Imbriquee = imbrique;
  dialogue->Observees = {FPrincipale, dialogue};
  imbrique->Resultat = mrRetry;
  imbrique->Observees = {FPrincipale, dialogue, imbrique};
  // Activates the main form and waits, so that there is a known active form and focus to come back
  // to.
  SetActiveWindow(FPrincipale->GetHandle());
  Application()->ProcessMessages();
  ASSERT_EQ(Screen()->GetActiveForm(), FPrincipale);
  FPrincipale->SetFocus();
  const HWND focus = GetFocus();

  PostMessage(dialogue->GetHandle(), TFicheModale::kMessage, 0, 0);
  EXPECT_EQ(dialogue->ShowModal(), mrOk);
  EXPECT_EQ(dialogue->ResultatImbrique, mrRetry);
  using Etats = std::vector<std::pair<TCustomForm*, bool>>;
  // While the inner loop runs, both other forms are disabled and the inner one takes input.
  EXPECT_EQ(imbrique->Etats, (Etats{{FPrincipale, false}, {dialogue, false}, {imbrique, true}}));
  // The first two entries come from before the inner loop and the last two from after it. The main
  // form stays disabled, because the outer loop disabled it; the dialog is enabled again.
  EXPECT_EQ(dialogue->Etats,
            (Etats{{FPrincipale, false}, {dialogue, true}, {FPrincipale, false}, {dialogue, true}}))
      << "the nested loop gives back only what it disabled";
  EXPECT_TRUE(IsWindowEnabled(FPrincipale->GetHandle()));
  EXPECT_FALSE(dialogue->GetVisible());
  // The modal flag has to be cleared on leaving, or the form would still count as modal when it is
  // shown normally later.
  EXPECT_EQ(dialogue->GetFormState() & fsModal, 0);
  EXPECT_EQ(GetFocus(), focus);
  Application()->ProcessMessages();
  EXPECT_EQ(Screen()->GetActiveForm(), FPrincipale) << "the formerly active form";
  // A form that is already visible can't be made modal. Both calls stand in one expression, so the
  // form is shown when ShowModal is tried.
  EXPECT_THROW((dialogue->Show(), dialogue->ShowModal()), EInvalidOperation);
  dialogue->Hide();

  // The same form is used again, this time alone and ending the application instead of setting a
  // result.
  imbrique->Terminer = true;
  imbrique->Imbriquee = nullptr;
  PostMessage(imbrique->GetHandle(), TFicheModale::kMessage, 0, 0);
  EXPECT_EQ(imbrique->ShowModal(), mrCancel) << "the application terminates";
  EXPECT_TRUE(IsWindowEnabled(FPrincipale->GetHandle()));
}

}  // namespace

namespace {

// Journals the action each DoClose is given and answers with the next of Reponses (keeping the
// given one once they are used up). Its button cancels, Escape included.
class TFicheFermeture final : public TForm {
 public:
  KZ_CLASSE(TFicheFermeture, TForm)
  TFicheFermeture(TCleComposant ACle, TComponent* AOwner) : TForm(ACle, AOwner, CreateNew) {
    // ModalResult makes a click end the loop with mrCancel, and Cancel makes Escape act as that
    // click.
    Annuler = CreerComposant<TButton>(this);
    Annuler->SetParent(this);
    Annuler->SetBounds(10, 10, 75, 25);
    Annuler->ModalResult = mrCancel;
    Annuler->Cancel = true;
  }

  TButton* Annuler = nullptr;
  // The actions as they arrive, before the answer replaces them; the number of entries shows how
  // often DoClose ran.
  std::vector<TCloseAction> Recues;
  std::deque<TCloseAction> Reponses;

 protected:
  // Overrides the decision at the virtual method itself. The base is called last, with the action
  // already replaced, so an OnClose handler would see the answer and not the original.
  void DoClose(TCloseAction& AAction) override {
    Recues.push_back(AAction);
    if (!Reponses.empty()) {
      AAction = Reponses.front();
      Reponses.pop_front();
    }
    TForm::DoClose(AAction);
  }
};

class FichesModales : public TEtapesModalesEssai {};

TEST_F(FichesModales, EachWayOfClosingRunsDoCloseOnceAndItsActionIsFollowed) {
  // Who frees the form once ShowModal has returned.
  enum Liberation : uint8_t { ParLAppelant, ParLaBoucle, ParLesDeux };
  // Fermer closes the form from inside the modal loop, Reponses feeds DoClose, and Fermetures is
  // the number of DoClose calls expected.
  struct Cas {
    const char* Nom;
    std::function<void(TFicheFermeture&)> Fermer;
    std::deque<TCloseAction> Reponses;
    TModalResult Resultat;
    size_t Fermetures;
    Liberation Liberee;
  };
  const auto parResultat = [](TFicheFermeture& AFiche) { AFiche.ModalResult = mrOk; };
  // Three ways to close come first: setting ModalResult, calling Close and pressing Escape on the
  // button. Then come the actions that change the course, where caNone refuses the first close and
  // caFree hands the form to the loop.
  const Cas cas[] = {
      {"ModalResult", parResultat, {}, mrOk, 1, ParLAppelant},
      {"Close", [](TFicheFermeture& AFiche) { AFiche.Close(); }, {}, mrCancel, 1, ParLAppelant},
      {"Escape",
       [](TFicheFermeture& AFiche) { EnvoyerTouche(*AFiche.Annuler, Qt::Key_Escape); },
       {},
       mrCancel,
       1,
       ParLAppelant},
      {"caNone keeps it open until the next close",
       [this](TFicheFermeture& AFiche) {
         AFiche.ModalResult = mrOk;
         // Queued from inside the first step, so it runs after the refused close: the form has to
         // be still visible with ModalResult back at mrNone. Setting mrYes then closes it, as
         // Reponses is used up and the proposed caHide stands.
         Plus([&AFiche] {
           EXPECT_TRUE(AFiche.GetVisible());
           EXPECT_EQ(AFiche.ModalResult, mrNone);
           AFiche.ModalResult = mrYes;
         });
       },
       {caNone},
       mrYes,
       2,
       ParLAppelant},
      {"caFree frees it after ShowModal", parResultat, {caFree}, mrOk, 1, ParLaBoucle},
      {"caFree, and the caller frees it first", parResultat, {caFree}, mrOk, 1, ParLesDeux},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    auto* fiche = CreerComposant<TFicheFermeture>(Application());
    fiche->SetBounds(100, 100, 200, 100);
    // Each form works on its own copy, as DoClose removes the answers it has used.
    fiche->Reponses = c.Reponses;
    Plus([] {});
    // Queued before ShowModal, which blocks until the form closes; the lambda refers to locals
    // that outlive the call.
    Plus([&] { c.Fermer(*fiche); });
    EXPECT_EQ(fiche->ShowModal(), c.Resultat);
    EXPECT_TRUE(EtapesFinies());
    // DoClose is offered caHide each time, so "caNone keeps it open" expects two of them and the
    // other cases one.
    EXPECT_EQ(fiche->Recues, std::vector<TCloseAction>(c.Fermetures, caHide));
    EXPECT_FALSE(fiche->GetVisible());
    const HWND fenetre = fiche->GetHandle();
    // For ParLesDeux the caller destroys the form while the release asked for by caFree is still
    // pending.
    if (c.Liberee != ParLaBoucle) Detruire(fiche);
    ASSERT_TRUE(IsWindow(fenetre) == (c.Liberee == ParLaBoucle)) << "never freed inside ShowModal";
    // Delivers the pending release. When the caller was first, it has to find nothing left to
    // free; otherwise it frees the form now.
    Application()->ProcessMessages();
    EXPECT_FALSE(IsWindow(fenetre));
  }
}

// Journals the dpi of each WM_DPICHANGED.
class TFicheDpi final : public TForm {
 public:
  KZ_CLASSE(TFicheDpi, TForm)
  TFicheDpi(TCleComposant ACle, TComponent* AOwner) : TForm(ACle, AOwner, CreateNew) {}
  // The raw WParam, which packs the horizontal and vertical dpi into its two halves.
  std::vector<WPARAM> Changements;

 protected:
  void WndProc(TMessage& AMessage) override {
    // Recorded before the base handles the message, so before the form scales itself in response.
    if (AMessage.Msg == WM_DPICHANGED) Changements.push_back(AMessage.WParam);
    TForm::WndProc(AMessage);
  }
};

// Journals the form's dpi at each WM_DPICHANGED_AFTERPARENT.
class TControleDpi final : public TGraphicControl {
 public:
  KZ_CLASSE(TControleDpi, TGraphicControl)
  using TGraphicControl::TGraphicControl;
  // The resolution of the form at the moment the control is told, not a value from the message: an
  // entry of 144 proves that the form had already switched.
  std::vector<int32_t> Dpis;

 protected:
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_DPICHANGED_AFTERPARENT)
      Dpis.push_back(GetParentForm(this)->GetCurrentPPI());
    TGraphicControl::WndProc(AMessage);
  }
};

TEST_F(FichesTest, MovesBetweenMonitorsScaleTheFormTreeEachWayWithoutDrift) {
  auto* dialogue = CreerComposant<TFicheDpi>(Application());
  dialogue->SetBounds(100, 100, 300, 200);
  auto* bouton = CreerComposant<TWinControl>(dialogue);
  bouton->SetParent(dialogue);
  bouton->SetBounds(10, 10, 100, 30);
  // Gives the button a font of its own, while etiquette keeps following the form, so both cases
  // are scaled side by side.
  bouton->GetFont()->SetHeight(-13);
  auto* etiquette = CreerComposant<TWinControl>(dialogue);
  etiquette->SetParent(dialogue);
  // Odd numbers, so that scaling by 1.5 has to round: 7, 51, 101 and 33 become 10.5, 76.5, 151.5
  // and 49.5, which are expected as 11, 77, 152 and 50.
  etiquette->SetBounds(7, 51, 101, 33);
  // Anchored left and right, so the growing form would stretch it on top of the scaling if the two
  // were mixed up.
  etiquette->SetAnchors(akLeft | akTop | akRight);
  auto* imbrique = CreerComposant<TControleDpi>(dialogue);
  // Put inside the button, two levels below the form, to check that the notice reaches deeper than
  // the direct children.
  imbrique->SetParent(bouton);
  dialogue->Show();
  EXPECT_EQ(dialogue->GetCurrentPPI(), 96);
  EXPECT_TRUE(dialogue->Changements.empty());

  // Crosses to the 144 dpi screen. The size asked for is 300 x 200, but the form ends at 450 x
  // 300, because the change of resolution scales it.
  dialogue->SetBounds(2000, 100, 300, 200);
  EXPECT_EQ(dialogue->Changements, std::vector<WPARAM>{144 | (144 << 16)});
  EXPECT_EQ(dialogue->GetCurrentPPI(), 144);
  EXPECT_EQ(dialogue->GetBoundsRect(), Bounds(2000, 100, 450, 300)) << "the suggested rectangle";
  EXPECT_EQ(bouton->GetBoundsRect(), Bounds(15, 15, 150, 45));
  EXPECT_EQ(bouton->GetFont()->GetHeight(), -20) << "MulDiv(-13, 144, 96) rounds away from 0";
  EXPECT_EQ(etiquette->GetBoundsRect(), Bounds(11, 77, 152, 50))
      << "anchored on both sides: scaled, not stretched by the form's new width";
  EXPECT_EQ(etiquette->GetFont()->GetHeight(), dialogue->GetFont()->GetHeight())
      << "a parent font follows the form's";
  EXPECT_EQ(imbrique->Dpis, std::vector<int32_t>{144}) << "told at the new dpi, however deep";

  // Each turn crosses the border twice. With the crossing above and the one after the loop that
  // makes 1 + 20 + 1 = 22 messages.
  for (int i = 0; i < 10; ++i) {
    dialogue->SetLeft(100);
    dialogue->SetLeft(2000);
  }
  dialogue->SetLeft(100);
  EXPECT_EQ(dialogue->Changements.size(), 22u);
  EXPECT_EQ(imbrique->Dpis.size(), 22u);
  EXPECT_EQ(dialogue->GetBoundsRect(), Bounds(100, 100, 300, 200));
  // Values that scale without rounding come back exactly: 10 goes to 15 and back, 100 to 150 and
  // back.
  EXPECT_EQ(bouton->GetBoundsRect(), Bounds(10, 10, 100, 30));
  EXPECT_EQ(bouton->GetFont()->GetHeight(), -13);
  const TRect fin = etiquette->GetBoundsRect();
  // Rounded values may be off by one. An error that added up from trip to trip would exceed this
  // after ten of them.
  for (const auto& [valeur, attendue] :
       {std::pair{fin.Left, 7}, {fin.Top, 51}, {fin.Width(), 101}, {fin.Height(), 33}})
    EXPECT_LE(std::abs(valeur - attendue), 1) << "drift after ten round trips";
}

TEST_F(FichesTest, AModalDialogMovedToTheOtherDpiScalesAndItsOkButtonEndsTheLoop) {
  auto* dialogue = CreerComposant<TFicheDpi>(Application());
  // Ties the dialog to the main form, which is expected to be the active one again at the end.
  dialogue->PopupParent = FPrincipale;
  dialogue->SetBounds(150, 150, 300, 200);
  auto* ok = CreerComposant<TButton>(dialogue);
  ok->SetParent(dialogue);
  ok->SetBounds(10, 10, 100, 30);
  ok->GetFont()->SetHeight(-13);
  ok->ModalResult = mrOk;
  SetActiveWindow(FPrincipale->GetHandle());
  Application()->ProcessMessages();
  // A precondition: the move to the other screen changes the resolution only if the start is on
  // the 96 dpi one.
  ASSERT_EQ(EnUtf8(NomEcran(EcranDuControle(*FPrincipale))), "Ecran96");

  // Inside the loop: the move to the other screen, then a click on OK by injected input.
  bool principaleActive = true;
  // Filled in during the loop and checked after it, so that the checks describe the scaled button
  // at the time of the click.
  TRect boutonA144;
  int32_t policeA144 = 0;
  // A window without a form whose message runs the step inside the modal loop. It is not one of
  // the forms that the dialog disables.
  const HWND etape = AllocateHWnd([&](TMessage& AMessage) {
    if (AMessage.Msg != WM_USER) return;
    // Starts as true above, so the check after the loop also fails if this step never ran.
    principaleActive = IsWindowEnabled(FPrincipale->GetHandle());
    dialogue->SetBounds(2000, 150, 300, 200);
    boutonA144 = ok->GetBoundsRect();
    policeA144 = ok->GetFont()->GetHeight();
    // Measured after the move, so it is the middle of the scaled button: 150 x 45 gives 75,22.
    const QPoint milieu(ok->GetWidth() / 2, ok->GetHeight() / 2);
    // Press and release reach the host widget of the button as real input would; the click sets
    // the result that ends the loop.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent evenement(
          type, QPointF(milieu), QPointF(ok->Hote()->mapToGlobal(milieu)), Qt::LeftButton,
          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(ok->Hote(), &evenement);
    }
  });
  // Waits in the queue until the loop of ShowModal picks it up.
  PostMessage(etape, WM_USER, 0, 0);
  EXPECT_EQ(dialogue->ShowModal(), mrOk);
  // The handler captures locals by reference, so its window goes before they do.
  DeallocateHWnd(etape);
  EXPECT_FALSE(principaleActive) << "disabled while the dialog is modal";
  EXPECT_EQ(dialogue->Changements, std::vector<WPARAM>{144 | (144 << 16)});
  EXPECT_EQ(boutonA144, Bounds(15, 15, 150, 45));
  EXPECT_EQ(policeA144, MulDiv(-13, 144, 96));
  EXPECT_TRUE(IsWindowEnabled(FPrincipale->GetHandle()));
  Application()->ProcessMessages();
  EXPECT_EQ(Screen()->GetActiveForm(), FPrincipale);
}

}  // namespace

namespace {

TEST_F(FichesTest, BorderStyleAndIconsGiveTheWindowFlagsAndOwnedFormsAreTransient) {
  struct Cas {
    const char* Nom;
    TFormBorderStyle Bord;
    TBorderIcons Icones;
    TFormStyle Style;
    // Presents lists the flags that must be set together, Absents those of which none may be set.
    Qt::WindowFlags Presents;
    Qt::WindowFlags Absents;
  };
  // The dialog row asks for all the icons and still expects no minimise or maximise button: the
  // border style has the last word. The tool row adds fsStayOnTop to check that the form style is
  // combined with the border.
  for (const Cas& cas : {
           Cas{"none", bsNone, biSystemMenu, fsNormal, Qt::FramelessWindowHint,
               Qt::WindowTitleHint},
           Cas{"sizeable", bsSizeable, biSystemMenu | biMinimize | biMaximize, fsNormal,
               Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint,
               Qt::FramelessWindowHint},
           Cas{"no maximise", bsSingle, biSystemMenu | biMinimize, fsNormal,
               Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint},
           Cas{"dialog", bsDialog, biSystemMenu | biMinimize | biMaximize, fsNormal,
               Qt::Dialog | Qt::WindowCloseButtonHint,
               Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint},
           Cas{"tool", bsToolWindow, biSystemMenu, fsStayOnTop, Qt::Tool | Qt::WindowStaysOnTopHint,
               Qt::FramelessWindowHint},
       }) {
    TForm* fiche = Fiche(Bounds(10, 10, 100, 100));
    fiche->BorderStyle = cas.Bord;
    fiche->BorderIcons = cas.Icones;
    fiche->FormStyle = cas.Style;
    // The comma matters: GetHandle creates the window from the three properties set above, and the
    // flags are read from its host afterwards.
    const Qt::WindowFlags drapeaux = (fiche->GetHandle(), fiche->Hote()->windowFlags());
    // Compares with the whole mask, since a Qt window type such as Dialog or Tool consists of
    // several bits and one shared bit would not prove it.
    EXPECT_EQ(drapeaux & cas.Presents, cas.Presents) << cas.Nom;
    EXPECT_FALSE(drapeaux & cas.Absents) << cas.Nom;
    Detruire(fiche);
  }

  TForm* dialogue = Fiche(Bounds(10, 10, 100, 100));
  TForm* outil = Fiche(Bounds(10, 10, 100, 100));
  // outil names its popup parent and dialogue does not, so dialogue is expected to fall back to
  // the main form.
  outil->PopupParent = dialogue;
  // Asks for the handle of outil alone. The lines below read the window of dialogue too, so
  // creating an owned window has to create that of its popup parent.
  outil->GetHandle();
  EXPECT_EQ(dialogue->Hote()->windowHandle()->transientParent(),
            FPrincipale->Hote()->windowHandle());
  EXPECT_EQ(outil->Hote()->windowHandle()->transientParent(), dialogue->Hote()->windowHandle());
  EXPECT_EQ(FPrincipale->Hote()->windowHandle()->transientParent(), nullptr);
}

}  // namespace

namespace {

// Journals its activations.
struct TJournalActivation {
  std::vector<std::string> Lignes;
  void SurActivation(TObject* ASender) {
    // The cast is valid because the handlers are only attached to TForm objects; the caption tells
    // the two forms apart in the journal.
    Lignes.push_back("active " + EnUtf8(static_cast<TForm*>(ASender)->GetCaption()));
  }
  void SurDesactivation(TObject* ASender) {
    Lignes.push_back("inactive " + EnUtf8(static_cast<TForm*>(ASender)->GetCaption()));
  }
};

// Checks that the active form moves to index 0 of the screen's list, the earlier one following it,
// and that the handlers hear of each change.
TEST_F(FichesTest, ActivationBringsTheFormToTheFrontOfTheScreensFormsAndTellsBoth) {
  TJournalActivation journal;
  TForm* a = Fiche(Bounds(10, 10, 100, 100));
  TForm* b = Fiche(Bounds(300, 10, 100, 100));
  for (const auto& [fiche, nom] : {std::pair{a, u"A"}, {b, u"B"}}) {
    fiche->SetCaption(nom);
    fiche->OnActivate = TNotifyEvent(&journal, &TJournalActivation::SurActivation);
    fiche->OnDeactivate = TNotifyEvent(&journal, &TJournalActivation::SurDesactivation);
    fiche->Show();
  }
  // Activation arrives through the message loop, so the state is read after a turn of it.
  Application()->ProcessMessages();
  EXPECT_EQ(Screen()->GetActiveForm(), b) << "shown last, active";
  // Drops the entries from showing the forms, so that the comparison covers the two switches made
  // below.
  journal.Lignes.clear();
  SetActiveWindow(a->GetHandle());
  Application()->ProcessMessages();
  EXPECT_EQ(Screen()->GetActiveForm(), a);
  EXPECT_EQ(Screen()->GetForms(0), a);
  SetActiveWindow(b->GetHandle());
  Application()->ProcessMessages();
  EXPECT_EQ(Screen()->GetActiveForm(), b);
  EXPECT_EQ(Screen()->GetForms(0), b);
  EXPECT_EQ(Screen()->GetForms(1), a);
  EXPECT_TRUE(b->GetActive());
  EXPECT_FALSE(a->GetActive());
  // Two switches give four lines, and within each the form that loses the activation is told
  // before the one that gains it.
  EXPECT_EQ(journal.Lignes,
            (std::vector<std::string>{"inactive B", "active A", "inactive A", "active B"}))
      << "the form that goes first, each change once";
  // Compared as a difference, since the main form and others in the list are counted too.
  const int32_t nombre = Screen()->GetFormCount();
  Detruire(b);
  EXPECT_EQ(Screen()->GetFormCount(), nombre - 1);
  // Read without running the loop: destroying the active form clears the reference at once, so no
  // pointer to the freed form remains.
  EXPECT_EQ(Screen()->GetActiveForm(), nullptr);
}

}  // namespace

namespace {

// Refuses heights above 400, halves widths above 500 and holds the form to 150 x 120 at least.
struct TReglesTaille {
  // Counts the size requests, to show which changes ask for permission and that each asks once.
  int32_t Demandes = 0;
  // Works on references: the form continues with the width left here, and a false in the last
  // argument drops the whole request, position included.
  void SurDemande(TObject*, int32_t& ALargeur, int32_t& AHauteur, bool& ARedimensionner) {
    ++Demandes;
    if (AHauteur > 400) ARedimensionner = false;
    if (ALargeur > 500) ALargeur /= 2;
  }
  // Sets the two minimums and leaves the two maximums as the form passed them.
  void SurLimites(TObject*, int32_t& AMinLargeur, int32_t& AMinHauteur, int32_t&, int32_t&) {
    AMinLargeur = 150;
    AMinHauteur = 120;
  }
};

TEST_F(FichesTest, ANewSizeGoesThroughOnCanResizeThenOnConstrainedResize) {
  TReglesTaille regles;
  TForm* fiche = Fiche(Bounds(10, 10, 200, 200));
  fiche->OnCanResize = TCanResizeFormEvent(&regles, &TReglesTaille::SurDemande);
  fiche->OnConstrainedResize = TConstrainedResizeEvent(&regles, &TReglesTaille::SurLimites);
  // The size stays 200 x 200 while the corner moves, so the handlers are not consulted.
  fiche->SetBounds(20, 20, 200, 200);
  EXPECT_EQ(regles.Demandes, 0) << "a move alone asks nothing";
  EXPECT_EQ(fiche->GetBoundsRect(), Bounds(20, 20, 200, 200));
  // The rows run in sequence on one form, so the refused second row is expected to show the bounds
  // of the first. In the third, 800 x 300 is over 500 wide and is halved to 400. In the fourth, 50
  // x 60 passes the first handler unchanged and is raised to 150 x 120 by the limits.
  const struct {
    TRect Demande;
    TRect Obtenu;
  } cas[] = {
      {Bounds(30, 30, 300, 300), Bounds(30, 30, 300, 300)},
      {Bounds(40, 40, 300, 450), Bounds(30, 30, 300, 300)},  // refused: nothing moves
      {Bounds(40, 40, 800, 300), Bounds(40, 40, 400, 300)},
      {Bounds(40, 40, 50, 60), Bounds(40, 40, 150, 120)},
  };
  for (const auto& c : cas) {
    fiche->SetBoundsRect(c.Demande);
    EXPECT_EQ(fiche->GetBoundsRect(), c.Obtenu);
  }
  // One request for each of the four rows, the refused one included; applying the limits doesn't
  // ask again.
  EXPECT_EQ(regles.Demandes, 4);
}

}  // namespace
