/*
 * Drives standard controls on a shown form by sending Qt mouse and key events to their host
 * widgets, then checks states, bounds and the events they raise. The fixture makes the form,
 * Controle adds a control owned by it, and Souris and Touche deliver input synchronously, so
 * results can be read straight after a call. Work that is posted or painted needs the message loop
 * to run first, and timed repeats need a wait. Expected positions come from tables worked out in
 * pixels, and one filled form is captured in two themes and at two resolutions.
 */
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/BarreOutils.h"
#include "CommunProduits/Affichage/Plateforme/BarresDefilement.h"
#include "CommunProduits/Affichage/Plateforme/BoiteDefilement.h"
#include "CommunProduits/Affichage/Plateforme/Boutons.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Affichage/Plateforme/Onglets.h"
#include "CommunProduits/Affichage/Plateforme/PanneauxDisposition.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "CommunProduits/Affichage/Plateforme/Separateur.h"
#include "CommunProduits/Affichage/Plateforme/Themes.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

// A shown form at (100, 100) on the 96 dpi screen; keys and mouse events go to its hosts.
class ControlesStandardTest : public TBoucleFichesEssai {
 protected:
  ControlesStandardTest() {
    // Receives the form through FFiche, which then owns the components the tests create.
    CreerFiche(FFiche);
    FFiche->SetBounds(100, 100, 400, 240);
    FFiche->Show();
  }
  ~ControlesStandardTest() override {
    // A test may leave a key marked as held, Ctrl in the page control test for one; releasing both
    // here keeps that out of the next test.
    for (const uint16_t touche : {VK_CONTROL, VK_SHIFT}) DefinirEtatTouche(touche, false);
  }

  template <class T>
  T* Controle(TWinControl* AParent, int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight,
              const char16_t* ACaption = u"") {
    // The form is the owner whatever the parent, so a control nested in a panel is also created on
    // FFiche. Siblings are laid out in creation order by the flow and grid panels, which makes the
    // order of calls part of those tests.
    auto* controle = CreerComposant<T>(FFiche);
    controle->SetBounds(ALeft, ATop, AWidth, AHeight);
    controle->SetParent(AParent);
    // An empty caption means none was asked for, and the control keeps the one it has.
    if (*ACaption) controle->SetCaption(ACaption);
    return controle;
  }

  static void Touche(TWinControl& AControle, int ATouche, Qt::KeyboardModifiers AModificateurs,
                     const QString& ATexte = {}) {
    // Sends the press and its release as a pair. sendEvent handles the event before returning, so
    // one on the stack is enough.
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent evenement(type, ATouche, AModificateurs, ATexte);
      QCoreApplication::sendEvent(AControle.Hote(), &evenement);
    }
  }
  // A mouse event on the windowed control at a point of its window.
  void Souris(QEvent::Type AType, TPoint APoint) { Souris(*FFiche, AType, APoint); }
  static void Souris(TWinControl& AControle, QEvent::Type AType, TPoint APoint) {
    QWidget* hote = AControle.Hote();
    const QPoint point(APoint.X, APoint.Y);
    // These are the buttons still held once the event has happened: none after a release, the left
    // one after a press or during a move. A move is therefore part of a drag, and it names no
    // button of its own.
    const Qt::MouseButtons boutons =
        AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent evenement(AType, QPointF(point), QPointF(hote->mapToGlobal(point)),
                          AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, boutons,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(hote, &evenement);
  }

  TForm* FFiche = nullptr;
};

// Puts one check box through the mouse, the keyboard and its accelerator, then checks that radio
// buttons clear one another only within the same parent.
TEST_F(ControlesStandardTest, CheckBoxesCycleTheirStatesAndRadioButtonsExcludeTheirSiblings) {
  struct Compteur {
    int Clics = 0;
    void SurClic(TObject*) { ++Clics; }
  } compteur;
  auto* boite = Controle<TCheckBox>(FFiche, 10, 10, 120, 20, u"&Grisable");
  // Adds the grayed state to the cycle, which then runs unchecked, checked, grayed, unchecked.
  // Three activations come back to the start.
  boite->AllowGrayed = true;
  boite->OnClick = TNotifyEvent(&compteur, &Compteur::SurClic);
  std::vector<TCheckBoxState> etats;
  Souris(*boite, QEvent::MouseButtonPress, {5, 5});
  Souris(*boite, QEvent::MouseButtonRelease, {5, 5});
  etats.push_back(boite->GetState());
  Touche(*boite, Qt::Key_Space, Qt::NoModifier, " ");
  etats.push_back(boite->GetState());
  Touche(*boite, Qt::Key_G, Qt::AltModifier, "g");
  etats.push_back(boite->GetState());
  // Pressed inside and released far outside: the state stays unchecked, and the counter below
  // stays at three clicks.
  Souris(*boite, QEvent::MouseButtonPress, {5, 5});
  Souris(*boite, QEvent::MouseButtonRelease, {200, 100});
  etats.push_back(boite->GetState());
  EXPECT_EQ(etats, (std::vector<TCheckBoxState>{cbChecked, cbGrayed, cbUnchecked, cbUnchecked}))
      << "click, Space, accelerator; a release outside does not toggle";
  EXPECT_EQ(compteur.Clics, 3);

  auto* groupe = Controle<TGroupBox>(FFiche, 150, 10, 200, 120, u"Groupe");
  TRadioButton* radios[3] = {Controle<TRadioButton>(groupe, 8, 20, 100, 20, u"Un"),
                             Controle<TRadioButton>(groupe, 8, 44, 100, 20, u"Deux"),
                             Controle<TRadioButton>(FFiche, 10, 150, 100, 20, u"Ailleurs")};
  // Checked first, so that checking a button in the group would clear it if the parent were
  // ignored.
  radios[2]->SetChecked(true);
  radios[0]->SetChecked(true);
  radios[1]->SetFocus();
  Touche(*radios[1], Qt::Key_Space, Qt::NoModifier, " ");
  EXPECT_FALSE(radios[0]->GetChecked());
  EXPECT_TRUE(radios[1]->GetChecked());
  EXPECT_TRUE(radios[2]->GetChecked()) << "another parent";
  // The second Space goes to a button already checked, which must stay so: the group is never left
  // empty this way.
  Touche(*radios[1], Qt::Key_Space, Qt::NoModifier, " ");
  EXPECT_TRUE(radios[1]->GetChecked()) << "a radio button does not uncheck itself";
}

// The caption decides the label's size, and its accelerator moves the focus to another control
// through a pointer that has to be cleared when that control goes.
TEST_F(ControlesStandardTest, LabelsFitTheirTextAndTheirAcceleratorFocusesTheirControl) {
  auto* saisie = Controle<TWinControl>(FFiche, 100, 40, 100, 24);
  saisie->SetTabStop(true);
  auto* autre = Controle<TWinControl>(FFiche, 100, 80, 100, 24);
  // Created at 10x10 on purpose: a width above 20 can then only come from fitting the text.
  auto* etiquette = Controle<TLabel>(FFiche, 10, 40, 10, 10, u"&Nom :");
  etiquette->FocusControl = saisie;
  const int32_t largeur = etiquette->GetWidth();
  EXPECT_GT(largeur, 20);
  EXPECT_GT(etiquette->GetHeight(), 8);
  etiquette->SetCaption(u"&Nom complet :");
  EXPECT_GT(etiquette->GetWidth(), largeur) << "AutoSize follows the caption";

  // The focus starts on another control and the key goes to that one, so the label has to be found
  // from the form's accelerators and not from the focus.
  autre->SetFocus();
  Touche(*autre, Qt::Key_N, Qt::AltModifier, "n");
  EXPECT_TRUE(saisie->Focused());
  // The label outlives the control it points to; its pointer must become null and not dangle.
  Detruire(saisie);
  EXPECT_EQ(etiquette->FocusControl, nullptr);
}

// Moved to the 144-dpi screen, a label in a panel fits its text in the scaled font, its right edge
// kept when right-justified.
TEST_F(ControlesStandardTest, LabelsFitTheirTextAgainAtTheNewDpi) {
  auto* panneau = Controle<TPanel>(FFiche, 0, 0, 300, 100);
  auto* gauche = Controle<TLabel>(panneau, 10, 10, 10, 10, u"Pour la base en service");
  auto* droite = Controle<TLabel>(panneau, 10, 40, 10, 10);
  // Set before the caption, so that the label grows leftwards from its right edge when the text
  // arrives. That edge is noted only afterwards.
  droite->Alignment = taRightJustify;
  droite->SetCaption(u"Révoquer des accès temporaires");
  const int32_t bordDroit = droite->GetBoundsRect().Right;
  // Puts the form on the second screen; the assertion below confirms that its resolution changed
  // before any scaled size is judged.
  FFiche->SetLeft(2000);
  ASSERT_EQ(FFiche->GetCurrentPPI(), 144);
  for (TLabel* etiquette : {gauche, droite}) {
    SCOPED_TRACE(EnUtf8(etiquette->GetCaption()));
    // Measures the caption separately with the label's own font, already scaled. A width merely
    // multiplied by 1.5 could differ from it, as glyph widths don't scale evenly.
    TBitmap mesure;
    mesure.GetCanvas()->SetFont(*etiquette->GetFont());
    EXPECT_EQ(etiquette->GetWidth(), mesure.GetCanvas()->TextWidth(etiquette->GetCaption()));
  }
  // The left edge scales by 144 / 96, so 10 becomes 15. The right-justified label keeps its right
  // edge by the same factor, whatever its new width.
  EXPECT_EQ(gauche->GetLeft(), 15);
  EXPECT_EQ(droite->GetBoundsRect().Right, MulDiv(bordDroit, 144, 96));
}

// A left panel, a splitter and a client panel on the form; the drag goes from the splitter's
// middle by the table's distance.
TEST_F(ControlesStandardTest, SplitterDragResizesWithinMinSizeAndTellsOnMovedOnce) {
  // Deplacement is the drag in pixels, Largeur the left panel's width afterwards, starting from
  // 100, and Deplaces the number of OnMoved calls.
  struct Cas {
    const char* Nom;
    TResizeStyle Style;
    bool AutoSnap;
    int32_t Deplacement;
    int32_t Largeur;
    int Deplaces;
  };
  // A drag of -90 would leave 10 and is held at the minimum of 30. With AutoSnap, -95 would leave
  // 5, below the minimum, and closes the panel to 0. A drag of 400 stops at 367, where the client
  // panel still has its 30 pixels beside the 3-pixel splitter.
  for (const Cas& cas : {
           Cas{"pattern, released", rsPattern, false, 50, 150, 1},
           Cas{"update, live", rsUpdate, false, 50, 150, 1},
           Cas{"line, MinSize kept", rsLine, false, -90, 30, 1},
           Cas{"auto snap", rsNone, true, -95, 0, 1},
           Cas{"the client keeps MinSize", rsPattern, false, 400, 400 - 3 - 30, 1},
           Cas{"no move", rsUpdate, false, 0, 100, 0},
       }) {
    struct Compteur {
      int Deplaces = 0;
      void SurDeplace(TObject*) { ++Deplaces; }
    } compteur;
    // Created from left to right: the panel takes the left edge, the splitter stands at 100 beside
    // it, and the client panel gets the rest. The two assertions confirm this before the drag
    // starts.
    auto* gauche = Controle<TPanel>(FFiche, 0, 0, 100, 100);
    gauche->SetAlign(alLeft);
    auto* separateur = Controle<TSplitter>(FFiche, 100, 0, 3, 100);
    separateur->ResizeStyle = cas.Style;
    separateur->AutoSnap = cas.AutoSnap;
    separateur->OnMoved = TNotifyEvent(&compteur, &Compteur::SurDeplace);
    auto* client = Controle<TPanel>(FFiche, 0, 0, 10, 10);
    client->SetAlign(alClient);
    ASSERT_EQ(separateur->GetLeft(), 100) << cas.Nom;
    ASSERT_EQ(separateur->ControleRedimensionne(), gauche) << cas.Nom;

    // The events go to the form, as its window receives the mouse for the splitter. x 101 is the
    // middle of its three pixels, 100 to 102.
    Souris(QEvent::MouseButtonPress, {101, 50});
    // Moves in four steps, 12, 25, 37 and 50 pixels for a drag of 50, so that a notice sent during
    // the drag would show up as more than one OnMoved.
    for (int pas = 1; pas <= 4; ++pas)
      Souris(QEvent::MouseMove, {101 + cas.Deplacement * pas / 4, 50});
    Souris(QEvent::MouseButtonRelease, {101 + cas.Deplacement, 50});
    EXPECT_EQ(gauche->GetWidth(), cas.Largeur) << cas.Nom;
    EXPECT_EQ(separateur->GetLeft(), cas.Largeur) << cas.Nom;
    EXPECT_EQ(compteur.Deplaces, cas.Deplaces) << cas.Nom;
    // The form serves all the cases, so the three controls must go or they would take part in the
    // next layout.
    for (TControl* c : std::initializer_list<TControl*>{client, separateur, gauche}) Detruire(c);
  }
}

// Journals the change events while pages are switched by key, by mouse and by program; the order
// and number of lines tell who was asked.
TEST_F(ControlesStandardTest, PageControlVetoKeepsThePageAndCtrlTabSkipsHiddenTabs) {
  auto* pages = Controle<TPageControl>(FFiche, 10, 10, 300, 200);
  TTabSheet* feuilles[4];
  const char16_t* noms[4] = {u"Un", u"Deux", u"Cachee", u"Quatre"};
  for (int i = 0; i < 4; ++i) {
    feuilles[i] = CreerComposant<TTabSheet>(FFiche);
    feuilles[i]->SetCaption(noms[i]);
    feuilles[i]->SetPageControl(pages);
  }
  // The page stays in the list, so the one after it keeps index 3 and the keys have to step from 1
  // to 3.
  feuilles[2]->SetTabVisible(false);
  auto* dedans = Controle<TWinControl>(feuilles[0], 10, 10, 50, 20);
  EXPECT_EQ(pages->GetActivePage(), feuilles[0]) << "the first page comes active";
  EXPECT_TRUE(feuilles[0]->GetVisible());
  EXPECT_FALSE(feuilles[1]->GetVisible());
  EXPECT_EQ(feuilles[0]->GetBoundsRect().Top, pages->TabRect(0).Bottom + 2);

  // OnChanging answers through its reference parameter and runs before the change; OnChange
  // follows only if the change was allowed.
  struct Journal {
    bool Refuser = false;
    std::vector<std::string> Lignes;
    void SurChangement(TObject*, bool& APermis) {
      Lignes.push_back("changing");
      APermis = !Refuser;
    }
    void SurChange(TObject*) { Lignes.push_back("change"); }
  } journal;
  pages->OnChanging = TTabChangingEvent(&journal, &Journal::SurChangement);
  pages->OnChange = TNotifyEvent(&journal, &Journal::SurChange);

  dedans->SetFocus();
  // Ctrl is marked in the key state as well as in the event's modifiers. The fixture's destructor
  // releases it.
  DefinirEtatTouche(VK_CONTROL, true);
  // The key goes to a control inside the page, which shows that Ctrl+Tab reaches the page control
  // from its contents too.
  Touche(*dedans, Qt::Key_Tab, Qt::ControlModifier, "\t");
  EXPECT_EQ(pages->GetActivePageIndex(), 1);
  Touche(*pages, Qt::Key_Tab, Qt::ControlModifier, "\t");
  EXPECT_EQ(pages->GetActivePageIndex(), 3) << "the hidden tab is skipped";
  Touche(*pages, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, "\t");
  EXPECT_EQ(pages->GetActivePageIndex(), 1) << "Ctrl+Shift+Tab goes back";
  journal.Refuser = true;
  Touche(*pages, Qt::Key_Tab, Qt::ControlModifier, "\t");
  EXPECT_EQ(pages->GetActivePageIndex(), 1) << "OnChanging's veto keeps the page";
  // Three changes give two lines apiece; the refused one adds "changing" alone, seven in all.
  EXPECT_EQ(journal.Lignes, (std::vector<std::string>{"changing", "change", "changing", "change",
                                                      "changing", "change", "changing"}));

  journal.Refuser = false;
  // Aims at the middle of the first tab as the control reports it, so the test holds whatever the
  // font makes of the tab's width.
  const TRect onglet = pages->TabRect(0);
  const TPoint point{(onglet.Left + onglet.Right) / 2, (onglet.Top + onglet.Bottom) / 2};
  Souris(*pages, QEvent::MouseButtonPress, point);
  Souris(*pages, QEvent::MouseButtonRelease, point);
  EXPECT_EQ(pages->GetActivePage(), feuilles[0]) << "a press on a tab";
  // The click brought the journal to nine lines, and setting the index from code must add none.
  pages->SetActivePageIndex(3);
  EXPECT_EQ(journal.Lignes.size(), 9u) << "the program's change asks nobody";
}

// Each case gives the top left corners of the three children in creation order, for one flow
// direction.
TEST_F(ControlesStandardTest, FlowPanelPlacesChildrenAlongItsFlowAndWraps) {
  struct Cas {
    TFlowStyle Style;
    bool AutoWrap;
    std::vector<TPoint> Coins;
  };
  // A 100x80 panel without bevel; three 40x20 children.
  for (const Cas& cas : {
           // Two children take 80 of the 100 pixels and the third would reach 120, so it starts a
           // second row at y 20. Without wrapping it stays at x 80 and runs past the edge. From
           // the right, the first starts at 100 - 40 = 60. Downwards, three times 20 fits in 80
           // and nothing wraps.
           Cas{fsLeftRightTopBottom, true, {{0, 0}, {40, 0}, {0, 20}}},
           Cas{fsLeftRightTopBottom, false, {{0, 0}, {40, 0}, {80, 0}}},
           Cas{fsRightLeftTopBottom, true, {{60, 0}, {20, 0}, {60, 20}}},
           Cas{fsLeftRightBottomTop, true, {{0, 60}, {40, 60}, {0, 40}}},
           Cas{fsTopBottomLeftRight, true, {{0, 0}, {0, 20}, {0, 40}}},
           Cas{fsBottomTopRightLeft, true, {{60, 60}, {60, 40}, {60, 20}}},
       }) {
    auto* panneau = Controle<TFlowPanel>(FFiche, 0, 0, 100, 80);
    // Without the bevel the children have the full 100x80, which the expected corners assume.
    panneau->BevelOuter = bvNone;
    panneau->SetFlowStyle(cas.Style);
    panneau->SetAutoWrap(cas.AutoWrap);
    std::vector<TPoint> coins;
    std::vector<TControl*> enfants;
    for (int i = 0; i < 3; ++i) enfants.push_back(Controle<TBevel>(panneau, 0, 0, 40, 20));
    // Corners are read once the three children are in, when the layout has its final form.
    for (TControl* enfant : enfants) coins.push_back(enfant->GetBoundsRect().TopLeft());
    EXPECT_EQ(coins, cas.Coins) << static_cast<int>(cas.Style) << " " << cas.AutoWrap;
    Detruire(panneau);
  }
}

// Checks in one grid how sizes are shared, how anchors place a child in its cell, and how cells
// are handed out, row by row in creation order.
TEST_F(ControlesStandardTest, GridPanelSharesOutColumnsAndRowsAndPlacesChildrenInTheirCells) {
  auto* grille = Controle<TGridPanel>(FFiche, 0, 0, 300, 120);
  grille->BevelOuter = bvNone;
  // The fixed column takes 50 of 300 and the two others share the remaining 250: 62.5 and 187.5,
  // which end as 63 and 187 pixels, with the boundary at 113.
  grille->ColumnCollection = {{ssAbsolute, 50}, {ssPercent, 25}, {ssPercent, 75}};
  // The auto row takes the height of its tallest child, 24 here, and the percentage row gets what
  // the auto rows leave.
  grille->RowCollection = {{ssAuto, 0}, {ssPercent, 100}};
  auto* a = Controle<TBevel>(grille, 0, 0, 30, 24);  // (0, 0)
  auto* b = Controle<TBevel>(grille, 0, 0, 20, 10);  // (1, 0)
  b->SetAnchors(akLeft | akTop | akRight);
  auto* c = Controle<TBevel>(grille, 0, 0, 20, 10);  // (2, 0)
  // No anchors at all centres the child both ways: (187 - 20) / 2 = 83 pixels in from the left,
  // and (24 - 10) / 2 = 7 from the top.
  c->SetAnchors(0);
  auto* d = Controle<TBevel>(grille, 0, 0, 10, 10);  // (0, 1), then spanning
  d->SetAlign(alClient);
  // Widening this child to two columns has to come before the next one is added, as it takes (1,
  // 1) and leaves (2, 1) as the first free cell.
  grille->SetControlCell(d, 0, 1, 2, 1);
  auto* e = Controle<TBevel>(grille, 0, 0, 10, 10);  // the first free cell: (2, 1)
  // The grid is full, so a third row is added, as high as this child. The middle row is then 120 -
  // 24 - 10 = 86 high and ends at 110.
  auto* f = Controle<TBevel>(grille, 0, 0, 10, 10);  // none free: a row is added

  const struct {
    TControl* Controle;
    TRect Attendu;
  } cas[] = {
      {a, {0, 0, 30, 24}},    // kept at the top left; the auto row is its height
      {b, {50, 0, 113, 10}},  // stretched across 25% of 250
      {c, {113 + (187 - 20) / 2, 7, 113 + (187 - 20) / 2 + 20, 17}},  // centred
      {d, {0, 24, 113, 110}},  // alClient over two columns, above the added row
      {e, {113, 24, 123, 34}},
  };
  for (const auto& attendu : cas)
    EXPECT_EQ(attendu.Controle->GetBoundsRect(), attendu.Attendu)
        << attendu.Controle->GetBoundsRect().Left;
  EXPECT_EQ(grille->RowCollection.size(), 3u);
  EXPECT_EQ(f->GetBoundsRect(), (TRect{0, 110, 10, 120})) << "in the added auto row";
}

// Each way of scrolling is a table row giving its codes in order and the position reached from 50.
TEST_F(ControlesStandardTest, ScrollBarGivesTheScrollCodesOfArrowsPagesThumbAndKeys) {
  struct Journal {
    std::vector<TScrollCode> Codes;
    void SurDefilement(TObject*, TScrollCode ACode, int32_t&) { Codes.push_back(ACode); }
  } journal;
  // 200 pixels long, 17-pixel arrows: a 166-pixel track for positions 0 to 81.
  auto* barre = Controle<TScrollBar>(FFiche, 10, 200, 200, 17);
  barre->SetParams(50, 0, 100);
  // The page takes up the end of the range, so the highest position is 100 - 20 + 1 = 81, not 100.
  barre->SetPageSize(20);
  barre->LargeChange = 10;
  barre->OnScroll = TScrollEvent(&journal, &Journal::SurDefilement);
  ASSERT_EQ(barre->LongueurFleche(), 17);
  // Taken while the position is 50. Each case goes back to 50 first, so this middle still hits the
  // thumb.
  const TRect curseur = barre->RectangleCurseur();
  const TPoint milieuCurseur{(curseur.Left + curseur.Right) / 2, 8};
  using Codes = std::vector<TScrollCode>;
  // A case acts through its mouse events or through its key; a zero key means that none is sent.
  struct Cas {
    const char* Nom;
    std::vector<std::pair<QEvent::Type, TPoint>> Souris;
    int Touche;  // else none
    Codes Attendu;
    int32_t Position;
  };
  const auto clic = [](TPoint APoint) {
    return std::vector<std::pair<QEvent::Type, TPoint>>{{QEvent::MouseButtonPress, APoint},
                                                        {QEvent::MouseButtonRelease, APoint}};
  };
  // An arrow moves by one and the track by LargeChange, 10. A drag sends scTrack for each move,
  // then scPosition at the release, and going 300 pixels too far stops at 81. Mouse and keys alike
  // finish with scEndScroll.
  for (const Cas& cas : std::vector<Cas>{
           {"left arrow", clic({5, 8}), 0, {scLineUp, scEndScroll}, 49},
           {"right arrow", clic({195, 8}), 0, {scLineDown, scEndScroll}, 51},
           {"track before the thumb", clic({20, 8}), 0, {scPageUp, scEndScroll}, 40},
           {"track after the thumb", clic({180, 8}), 0, {scPageDown, scEndScroll}, 60},
           {"thumb dragged to the end",
            {{QEvent::MouseButtonPress, milieuCurseur},
             {QEvent::MouseMove, {milieuCurseur.X + 10, 8}},
             {QEvent::MouseMove, {milieuCurseur.X + 300, 8}},
             {QEvent::MouseButtonRelease, {milieuCurseur.X + 300, 8}}},
            0,
            {scTrack, scTrack, scPosition, scEndScroll},
            81},
           {"Home", {}, Qt::Key_Home, {scTop, scEndScroll}, 0},
           {"End", {}, Qt::Key_End, {scBottom, scEndScroll}, 81},
           {"Page Down", {}, Qt::Key_PageDown, {scPageDown, scEndScroll}, 60},
           {"Left", {}, Qt::Key_Left, {scLineUp, scEndScroll}, 49},
       }) {
    // The position is reset before the journal is cleared, so whatever the reset might send
    // doesn't count for the case.
    barre->SetPosition(50);
    journal.Codes.clear();
    for (const auto& [type, point] : cas.Souris) Souris(*barre, type, point);
    if (cas.Touche) {
      barre->SetFocus();
      Touche(*barre, cas.Touche, Qt::NoModifier);
    }
    EXPECT_EQ(journal.Codes, cas.Attendu) << cas.Nom;
    EXPECT_EQ(barre->GetPosition(), cas.Position) << cas.Nom;
  }
}

class ControlesStandardMaintenus : public ControlesStandardTest, protected THorlogeBoucleEssai {};

// Waits just short of the repeat delay, then steps past it, so both the delay and the interval are
// checked at their limit.
TEST_F(ControlesStandardMaintenus, AHeldScrollBarArrowRepeatsAndEndsAtTheRelease) {
  std::vector<TScrollCode> codes;
  struct Journal {
    std::vector<TScrollCode>& Codes;
    void SurDefilement(TObject*, TScrollCode ACode, int32_t&) { Codes.push_back(ACode); }
  } journal{codes};
  auto* barre = Controle<TScrollBar>(FFiche, 10, 200, 200, 17);
  barre->SetParams(50, 0, 100);
  barre->OnScroll = TScrollEvent(&journal, &Journal::SurDefilement);
  // The press itself scrolls once, before any delay has passed.
  Souris(*barre, QEvent::MouseButtonPress, {195, 8});
  Attendre(kDelaiRepetitionBarre - 1);
  EXPECT_EQ(codes, (std::vector<TScrollCode>{scLineDown}));
  // This last unit completes the delay and brings the first repeat; one interval later comes the
  // second, which makes three line codes.
  Attendre(1);
  Attendre(kIntervalleRepetitionBarre);
  Souris(*barre, QEvent::MouseMove, {100, 8});  // off the arrow: it waits
  Attendre(kIntervalleRepetitionBarre);
  // A release away from the arrow still ends the scroll, and the long wait afterwards shows that
  // no repeat is left running. Three steps from 50 give 53.
  Souris(*barre, QEvent::MouseButtonRelease, {100, 8});
  Attendre(kDelaiRepetitionBarre);
  EXPECT_EQ(codes, (std::vector<TScrollCode>{scLineDown, scLineDown, scLineDown, scEndScroll}));
  EXPECT_EQ(barre->GetPosition(), 53);
}

// Ticks set by hand are kept apart from those shown: the style and the current range decide which
// of them Graduations returns.
TEST_F(ControlesStandardTest, TrackBarTicksFollowTheirStyle) {
  auto* reglette = Controle<TTrackBar>(FFiche, 10, 10, 200, 40);
  reglette->SetMax(8);
  EXPECT_FALSE(reglette->SetTick(0)) << "the ends have their own ticks";
  EXPECT_FALSE(reglette->SetTick(9));
  // Setting 6 a second time succeeds as well, yet it's listed once, and the list comes out sorted
  // though 6 was set before 3.
  for (const int32_t v : {6, 3, 6}) EXPECT_TRUE(reglette->SetTick(v));
  using Ticks = std::vector<int32_t>;
  // Multiples of 3 from 0 up to 8 give 0, 3 and 6. Automatic ticks don't add the maximum, while
  // the manual style below does.
  reglette->Frequency = 3;
  EXPECT_EQ(reglette->Graduations(), (Ticks{0, 3, 6})) << "tsAuto: every Frequency";
  reglette->TickStyle = tsManual;
  EXPECT_EQ(reglette->Graduations(), (Ticks{0, 3, 6, 8}));
  // Shortening the range hides the tick at 6 without deleting it, and it comes back when the
  // maximum is 8 again.
  reglette->SetMax(5);
  EXPECT_EQ(reglette->Graduations(), (Ticks{0, 3, 5})) << "a tick outside the range waits";
  reglette->SetMax(8);
  EXPECT_EQ(reglette->Graduations(), (Ticks{0, 3, 6, 8}));
  reglette->ClearTicks();
  EXPECT_EQ(reglette->Graduations(), (Ticks{0, 8}));
  reglette->TickStyle = tsNone;
  EXPECT_EQ(reglette->Graduations(), (Ticks{}));
}

// Keys start from 5 in each case, with a page of 3; the range runs from 0 to 10.
TEST_F(ControlesStandardTest, TrackBarKeysAndDragStayWithinItsRange) {
  auto* reglette = Controle<TTrackBar>(FFiche, 10, 10, 200, 40);
  reglette->PageSize = 3;
  reglette->SetFocus();
  struct Cas {
    int Touche;
    int32_t Position;
  };
  // Up lowers the value just as Left does, and Page Down raises it: 5 + 3 = 8.
  for (const Cas& cas :
       {Cas{Qt::Key_Right, 6}, Cas{Qt::Key_Left, 4}, Cas{Qt::Key_Up, 4}, Cas{Qt::Key_PageDown, 8},
        Cas{Qt::Key_PageUp, 2}, Cas{Qt::Key_Home, 0}, Cas{Qt::Key_End, 10}}) {
    reglette->SetPosition(5);
    Touche(*reglette, cas.Touche, Qt::NoModifier);
    EXPECT_EQ(reglette->GetPosition(), cas.Position) << cas.Touche;
  }
  // The End case left the position at 10, so a further page has nowhere to go.
  Touche(*reglette, Qt::Key_PageDown, Qt::NoModifier);
  EXPECT_EQ(reglette->GetPosition(), 10) << "kept at Max";
  const TRect curseur = reglette->RectangleCurseur();
  const TPoint milieu{(curseur.Left + curseur.Right) / 2, (curseur.Top + curseur.Bottom) / 2};
  Souris(*reglette, QEvent::MouseButtonPress, milieu);
  Souris(*reglette, QEvent::MouseMove, {-50, milieu.Y});
  Souris(*reglette, QEvent::MouseButtonRelease, {-50, milieu.Y});
  EXPECT_EQ(reglette->GetPosition(), 0) << "dragged past the start";
  // The thumb is now at 0 and the press lands far to its right: the position moves one page, to 3,
  // and doesn't jump to the pointer.
  Souris(*reglette, QEvent::MouseButtonPress, {190, milieu.Y});
  Souris(*reglette, QEvent::MouseButtonRelease, {190, milieu.Y});
  EXPECT_EQ(reglette->GetPosition(), 3) << "a press on the channel pages towards it";
}

// Checks where a 40x20 picture goes in a 100x100 control for combinations of the three flags, then
// paints one case to see that the drawing follows the computed rectangle.
TEST_F(ControlesStandardTest, ImagePlacesItsPictureStretchedFittedOrCentred) {
  TBitmap bitmap;
  bitmap.SetSize(40, 20);
  bitmap.GetCanvas()->GetBrush()->SetColor(clRed);
  bitmap.GetCanvas()->FillRect({0, 0, 40, 20});
  // The picture is written to disk first because the control loads it by file name.
  const std::filesystem::path chemin = DossierCaptures() / "image-rouge.bmp";
  bitmap.SaveToFile(String(chemin.u16string()));
  auto* image = Controle<TImage>(FFiche, 10, 10, 100, 100);
  image->GetPicture()->LoadFromFile(String(chemin.u16string()));
  struct Cas {
    bool Stretch, Proportional, Center;
    TRect Attendu;
  };
  // Centred, the margins are (100 - 40) / 2 = 30 and (100 - 20) / 2 = 40. Stretched in proportion,
  // the factor is the smaller of 2.5 and 5, giving 100x50, and centring puts that 25 down.
  // Proportional alone doesn't enlarge a picture that fits.
  for (const Cas& cas :
       {Cas{false, false, false, {0, 0, 40, 20}}, Cas{false, false, true, {30, 40, 70, 60}},
        Cas{true, false, false, {0, 0, 100, 100}}, Cas{true, true, false, {0, 0, 100, 50}},
        Cas{true, true, true, {0, 25, 100, 75}}, Cas{false, true, false, {0, 0, 40, 20}}}) {
    image->Stretch = cas.Stretch;
    image->Proportional = cas.Proportional;
    image->Center = cas.Center;
    EXPECT_EQ(image->DestRect(), cas.Attendu) << cas.Stretch << cas.Proportional << cas.Center;
  }
  // Proportional is still set by the last case. The 20-pixel width halves the picture to 20x10,
  // since shrinking needs no Stretch.
  image->SetBounds(10, 10, 20, 40);
  image->Stretch = false;
  EXPECT_EQ(image->DestRect(), (TRect{0, 0, 20, 10})) << "a larger picture is fitted";
  // Requests a repaint and lets the loop run, so that the capture shows the new placement.
  image->Invalidate();
  Application()->ProcessMessages();
  const std::filesystem::path capture = DossierCaptures() / "image-ajustee.png";
  ASSERT_TRUE(EnregistrerFenetrePng(*FFiche, String(capture.u16string())));
  const QImage pixels(QString::fromStdString(capture.string()));
  // The image starts at (10, 10) on the form, so these points are (5, 5) and (5, 15) in it: one
  // within the ten red rows, the other beneath them.
  EXPECT_EQ(pixels.pixelColor(15, 15), QColor(255, 0, 0));
  EXPECT_NE(pixels.pixelColor(15, 25), QColor(255, 0, 0));
}

// A tool bar whose custom drawing journals each button's state and asks for no offset.
class TBarreDessinee final : public TToolBar {
 public:
  KZ_CLASSE(TBarreDessinee, TToolBar)
  using TToolBar::TToolBar;
  // Keyed by caption and overwritten at each drawing, so it holds the state of the latest paint.
  std::map<std::u16string, TCustomDrawState> Etats;

 protected:
  bool IsCustomDrawn(TCustomDrawTarget, TCustomDrawStage) override { return true; }
  bool CustomDrawButton(TToolButton* AButton, TCustomDrawState AState, TCustomDrawStage,
                        TTBCustomDrawFlags& AFlags) override {
    Etats[AButton->GetCaption()] = AState;
    AFlags = tbNoOffset;
    GetCanvas();
    return true;
  }
};

// Follows one tool bar through layout, wrapping, grouped buttons, a drop-down menu and custom
// drawing; the later parts use the buttons as the earlier ones left them.
TEST_F(ControlesStandardTest, ToolBarPlacesWrapsGroupsAndCustomDrawsItsButtons) {
  auto* barre = CreerComposant<TBarreDessinee>(FFiche);
  barre->SetParent(FFiche);
  barre->ShowCaptions = false;
  const auto bouton = [&](const char16_t* ACaption, TToolButtonStyle AStyle) {
    auto* b = CreerComposant<TToolButton>(FFiche);
    b->SetCaption(ACaption);
    b->Style = AStyle;
    // The parent comes last, when caption and style are known, and the order of these calls is the
    // order of the buttons along the bar.
    b->SetParent(barre);
    return b;
  };
  TToolButton* un = bouton(u"Un", tbsCheck);
  TToolButton* deux = bouton(u"Deux", tbsCheck);
  bouton(u"-", tbsSeparator);
  TToolButton* liste = bouton(u"Liste", tbsDropDown);
  TToolButton* inactif = bouton(u"Inactif", tbsButton);
  inactif->SetEnabled(false);
  un->Grouped = deux->Grouped = true;
  EXPECT_EQ(barre->GetHeight(), 29);
  // Plain buttons are 23 wide, the separator 8, and the drop-down one 36, which is 13 more for its
  // arrow.
  const std::vector<TRect> attendus{
      {0, 0, 23, 22}, {23, 0, 46, 22}, {46, 0, 54, 22}, {54, 0, 90, 22}, {90, 0, 113, 22}};
  for (int32_t i = 0; i < barre->GetControlCount(); ++i)
    EXPECT_EQ(barre->GetControls(i)->GetBoundsRect(), attendus[i]) << i;
  // The alignment is dropped first so that the bar keeps the narrow width it gets next. The list
  // button would end at 90, beyond 60, and goes to a second row at y 22.
  barre->SetAlign(alNone);
  barre->SetBounds(0, 0, 60, 50);
  EXPECT_EQ(liste->GetBoundsRect(), (TRect{0, 22, 36, 44})) << "wrapped to a second row";

  // Both are grouped check buttons: pressing the second releases the first, and clicking it again
  // can't release it.
  un->Click();
  deux->Click();
  EXPECT_FALSE(un->GetDown());
  EXPECT_TRUE(deux->GetDown());
  deux->Click();
  EXPECT_TRUE(deux->GetDown()) << "a grouped button stays down";

  // The drop-down button's arrow part opens its menu below it; the rest clicks it.
  struct Journal {
    std::vector<std::string> Lignes;
    void SurClic(TObject* ASender) {
      Lignes.push_back(EnUtf8(static_cast<TComponent*>(ASender)->GetName()));
    }
  } journal;
  liste->SetName(u"Liste");
  liste->OnClick = TNotifyEvent(&journal, &Journal::SurClic);
  liste->DropdownMenu = CreerComposant<TPopupMenu>(FFiche);
  auto* element = CreerComposant<TMenuItem>(FFiche);
  element->SetName(u"Element");
  element->Caption = u"Élément";
  element->OnClick = TNotifyEvent(&journal, &Journal::SurClic);
  liste->DropdownMenu->GetItems()->Add(element);
  // This window's handler works the menu from inside: it runs when the posted message is delivered
  // while the popup is open, notes the popup's top, then sends Down and Return to pick the first
  // item. The assertion leaves only the handler if no popup is found.
  const HWND etape = AllocateHWnd([&](TMessage&) {
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    journal.Lignes.push_back("ouvert " + std::to_string(menu->pos().y()));
    for (const int touche : {Qt::Key_Down, Qt::Key_Return}) {
      QKeyEvent evenement(QEvent::KeyPress, touche, Qt::NoModifier);
      QCoreApplication::sendEvent(menu, &evenement);
    }
  });
  // Posted before the clicks, so that it's already waiting when the menu opens.
  PostMessage(etape, WM_USER, 0, 0);
  const TRect r = liste->GetBoundsRect();
  // The first click lands on the arrow at the right end, the second on the body of the button.
  for (const int32_t x : {r.Right - 3, r.Left + 3})
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
      Souris(*barre, type, {x, r.Top + 5});
  Application()->ProcessMessages();
  DeallocateHWnd(etape);
  // The menu must open at the button's lower edge, so its top on the screen equals this value.
  const int32_t basEcran = liste->ClientToScreen({0, liste->GetHeight()}).Y;
  // The menu's choice is posted: the button's own click, sent before the loop turns, runs first.
  EXPECT_EQ(journal.Lignes,
            (std::vector<std::string>{"ouvert " + std::to_string(basEcran), "Liste", "Element"}));

  // Moves the pointer over the first button and lets the loop repaint, so the states read below
  // come from a paint made after the move.
  Souris(*barre, QEvent::MouseMove, {5, 5});
  Application()->ProcessMessages();
  EXPECT_EQ(barre->Etats[u"Un"], cdsHot);
  EXPECT_EQ(barre->Etats[u"Deux"], cdsSelected | cdsChecked);
  EXPECT_EQ(barre->Etats[u"Inactif"], cdsDisabled | cdsGrayed);
}

// A form holding the standard controls, for the eye and the golden image.
void RemplirFiche(TForm& AFiche) {
  // The pointer argument serves only to give T its type, which is why callers pass a typed null;
  // its value is never used.
  const auto creer = [&AFiche]<class T>(T*, TWinControl* AParent, TRect ABornes,
                                        const char16_t* ACaption) {
    auto* controle = CreerComposant<T>(&AFiche);
    controle->SetParent(AParent);
    controle->SetBoundsRect(ABornes);
    if (*ACaption) controle->SetCaption(ACaption);
    return controle;
  };
  // Width 0 is enough here, as alTop stretches the panel across the form. Other zero sizes below
  // are likewise left to the alignment or to the text.
  auto* panneau = creer(static_cast<TPanel*>(nullptr), &AFiche, {0, 0, 0, 32}, u"Panneau");
  panneau->SetAlign(alTop);
  auto* outils = creer(static_cast<TToolBar*>(nullptr), &AFiche, {0, 40, 0, 69}, u"");
  outils->ShowCaptions = true;
  for (const char16_t* nom : {u"Ouvrir", u"-", u"Gras", u"Liste"}) {
    auto* bouton = CreerComposant<TToolButton>(&AFiche);
    bouton->SetCaption(nom);
    // The first letter of the name picks the style: '-' a divider, 'G' a check button, 'L' a
    // drop-down, others a plain button. Renaming an entry can thus change its kind.
    bouton->Style = *nom == u'-'   ? tbsDivider
                    : *nom == u'G' ? tbsCheck
                    : *nom == u'L' ? tbsDropDown
                                   : tbsButton;
    bouton->SetParent(outils);
  }
  // Index 2 is the check button, as the divider counts as a control too.
  static_cast<TToolButton*>(outils->GetControls(2))->SetDown(true);
  auto* gauche = creer(static_cast<TPanel*>(nullptr), &AFiche, {0, 0, 120, 0}, u"");
  gauche->SetAlign(alLeft);
  gauche->BevelOuter = bvLowered;
  // Starts at x 120, the right edge of the left panel, so that it lines up beside it.
  creer(static_cast<TSplitter*>(nullptr), &AFiche, {120, 0, 125, 0}, u"")->Beveled = true;
  auto* etiquette = creer(static_cast<TLabel*>(nullptr), gauche, {8, 8, 0, 0}, u"&Étiquette");
  etiquette->Transparent = true;
  creer(static_cast<TBevel*>(nullptr), gauche, {8, 30, 110, 32}, u"")->Shape = bsTopLine;
  creer(static_cast<TCheckBox*>(nullptr), gauche, {8, 40, 110, 58}, u"&Coché")->SetChecked(true);
  auto* grisee = creer(static_cast<TCheckBox*>(nullptr), gauche, {8, 60, 110, 78}, u"Grisé");
  grisee->SetState(cbGrayed);
  creer(static_cast<TButton*>(nullptr), gauche, {8, 90, 108, 115}, u"&OK")->Default = true;
  creer(static_cast<TScrollBar*>(nullptr), gauche, {8, 125, 110, 142}, u"")->SetPageSize(30);
  auto* reglette = creer(static_cast<TTrackBar*>(nullptr), gauche, {4, 150, 114, 190}, u"");
  reglette->SetPosition(3);
  reglette->SelStart = 2;
  reglette->SelEnd = 6;
  reglette->TickStyle = tsManual;
  reglette->SetTick(5);
  // Added after the top and left controls, and fills the space they leave.
  auto* pages = creer(static_cast<TPageControl*>(nullptr), &AFiche, {0, 0, 0, 0}, u"");
  pages->SetAlign(alClient);
  for (const char16_t* nom : {u"Général", u"Options"}) {
    auto* feuille = CreerComposant<TTabSheet>(&AFiche);
    feuille->SetCaption(nom);
    feuille->SetPageControl(pages);
  }
  TTabSheet* feuille = pages->GetPages(0);
  auto* groupe = creer(static_cast<TGroupBox*>(nullptr), feuille, {8, 8, 160, 90}, u"Choix");
  creer(static_cast<TRadioButton*>(nullptr), groupe, {8, 22, 140, 40}, u"Premier")
      ->SetChecked(true);
  creer(static_cast<TRadioButton*>(nullptr), groupe, {8, 44, 140, 62}, u"Second");
  auto* flux = creer(static_cast<TFlowPanel*>(nullptr), feuille, {170, 8, 300, 90}, u"");
  for (const char16_t* nom : {u"A", u"B", u"C"})
    creer(static_cast<TButton*>(nullptr), flux, {0, 0, 40, 24}, nom);
  // The child below reaches down to 240 in a box 152 high, so there is something to scroll.
  auto* boite = creer(static_cast<TScrollBox*>(nullptr), feuille, {306, 8, 340, 160}, u"");
  creer(static_cast<TBevel*>(nullptr), boite, {4, 4, 10, 240}, u"");
  auto* grille = creer(static_cast<TGridPanel*>(nullptr), feuille, {8, 100, 300, 160}, u"");
  // The names follow the order in which the grid hands out its cells, along a row and then down.
  for (const char16_t* nom : {u"Nord-ouest", u"Nord-est", u"Sud-ouest", u"Sud-est"})
    creer(static_cast<TLabel*>(nullptr), grille, {0, 0, 0, 0}, nom)->Transparent = true;
}

// Captures the filled form four times, crossing between the two screens on the way, and checks at
// the end that the repeated scaling has not changed its width.
TEST_F(ControlesStandardTest, FormOfStandardControlsInBothThemesAtBothResolutions) {
  RemplirFiche(*FFiche);
  FFiche->SetBounds(100, 100, 480, 290);
  for (const char16_t* theme : {kThemeClair, kThemeSombre}) {
    TStyleManager::SetStyle(theme);
    for (const int32_t dpi : {96, 144}) {
      // Moving to x 2000 changes the resolution and rescales the form; the size passed is the
      // current one, so the rescaling alone changes it.
      FFiche->SetBounds(dpi == 96 ? 100 : 2000, 100, FFiche->GetWidth(), FFiche->GetHeight());
      ASSERT_EQ(FFiche->GetCurrentPPI(), dpi);
      // The theme is compared by pointer, which works because the loop runs over these very
      // constants.
      const std::string nom = std::string("controles-standard-") +
                              (theme == kThemeClair ? "clair" : "sombre") + "-" +
                              std::to_string(dpi) + ".png";
      const std::filesystem::path capture = DossierCaptures() / nom;
      ASSERT_TRUE(EnregistrerCapturePng(*FFiche, String(capture.u16string())));
      // The four captures are saved, but one, the light theme at 96 dpi, is compared with the
      // stored image.
      if (theme == kThemeClair && dpi == 96)
        EXPECT_EQ(ComparerImageReference(capture, "controles-standard.png", 8), "");
    }
  }
  // The style is set for the whole application, so the light theme is put back for whatever runs
  // next.
  TStyleManager::SetStyle(kThemeClair);
  FFiche->SetBounds(100, 100, FFiche->GetWidth(), FFiche->GetHeight());
  EXPECT_EQ(FFiche->GetWidth(), 480) << "back at 96 dpi, as it was";
}

}  // namespace
