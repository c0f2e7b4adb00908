/*
 * Checks how a parent lays out aligned and anchored children, how colour, font and hint pass down
 * to them, how tab order and hit testing follow the child list, and when nested controls get their
 * windows. A table of cases feeds Enfant, which builds the children of the main layout test, while
 * TParentAligne counts layout passes and TControleNotifie records notifications. The layout tests
 * set bounds and alignment first and the parent last, so that joining the parent triggers the
 * layout being checked. Each test creates its components under one root and ends by destroying
 * that root.
 */
#include "CommunProduits/Affichage/Plateforme/Controles.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"

namespace {

// Counts its alignments.
class TParentAligne final : public TWinControl {
 public:
  KZ_CLASSE(TParentAligne, TWinControl)
  using TWinControl::TWinControl;

  int Alignements = 0;

 protected:
  // The base call still does the layout; without it the count would rise but the children would
  // keep their initial bounds.
  void AlignControls(TControl* AControl, TRect& ARect) override {
    ++Alignements;
    TWinControl::AlignControls(AControl, ARect);
  }
};

// One child and where it must end up in a 400 x 300 and then a 600 x 400 parent. Initial is built
// from left, top, width and height, while the two expected rectangles give left, top, right and
// bottom.
struct TCasAlignement {
  std::string Nom;
  TAlign Align;
  TAnchors Anchors;
  bool Marges;
  TRect Initial;
  TRect A400x300;
  TRect A600x400;
};

// The parent is set last so that the child joins it fully configured. The anchors follow the
// alignment so that the case's own value is the last one set, whatever SetAlign does to them.
TControl* Enfant(TWinControl* AParent, const TCasAlignement& ACas) {
  auto* enfant = CreerComposant<TGraphicControl>(AParent);
  enfant->SetBoundsRect(ACas.Initial);
  enfant->SetAlignWithMargins(ACas.Marges);
  enfant->SetAlign(ACas.Align);
  enfant->SetAnchors(ACas.Anchors);
  enfant->SetParent(AParent);
  return enfant;
}

// The second top control is inserted first with a lower position, so that insertion order and
// position order differ; anchored controls sit where no aligned one moves them.
const std::vector<TCasAlignement> kCas = {
    {"haut marges",
     alTop,
     akLeft | akTop,
     true,
     Bounds(0, 40, 10, 20),
     {8, 38, 392, 58},
     {8, 38, 592, 58}},
    {"haut", alTop, akLeft | akTop, false, Bounds(0, 0, 10, 30), {5, 5, 395, 35}, {5, 5, 595, 35}},
    {"bas",
     alBottom,
     akLeft | akTop,
     false,
     Bounds(0, 0, 10, 25),
     {5, 270, 395, 295},
     {5, 370, 595, 395}},
    {"gauche",
     alLeft,
     akLeft | akTop,
     false,
     Bounds(0, 0, 50, 10),
     {5, 61, 55, 270},
     {5, 61, 55, 370}},
    {"droite",
     alRight,
     akLeft | akTop,
     false,
     Bounds(0, 0, 60, 10),
     {335, 61, 395, 270},
     {535, 61, 595, 370}},
    {"client",
     alClient,
     akLeft | akTop,
     false,
     Bounds(0, 0, 10, 10),
     {55, 61, 335, 270},
     {55, 61, 535, 370}},
    {"ancre gauche haut droite",
     alNone,
     akLeft | akTop | akRight,
     false,
     Bounds(20, 100, 100, 20),
     {20, 100, 120, 120},
     {20, 100, 320, 120}},
    {"ancre droite bas",
     alNone,
     akRight | akBottom,
     false,
     Bounds(300, 250, 50, 20),
     {300, 250, 350, 270},
     {500, 350, 550, 370}},
    {"sans ancre",
     alNone,
     0,
     false,
     Bounds(100, 100, 40, 20),
     {100, 100, 140, 120},
     {160, 137, 200, 157}},
};

// With 5 pixels of padding the sides share 5 to 395 by 5 to 295. "haut" takes 5 to 35, then "haut
// marges", with 3 pixels around it, sits at 38 to 58 and uses the height up to 61. The bottom
// control takes 270 to 295 over the full width, left and right get the height between, and the
// client fills 55 to 335.
TEST(Alignement, SidesShareThePaddedClientInTheirOrderAndAnchorsFollowAResize) {
  auto* parent = CreerComposant<TParentAligne>(nullptr);
  parent->SetBounds(0, 0, 400, 300);
  parent->SetPadding({5, 5, 5, 5});
  parent->DisableAlign();
  std::vector<TControl*> enfants;
  for (const TCasAlignement& cas : kCas) enfants.push_back(Enfant(parent, cas));
  // Drops what the parent's own setup may have counted, so that the next check sees the pass made
  // by EnableAlign alone.
  parent->Alignements = 0;
  parent->EnableAlign();
  EXPECT_EQ(parent->Alignements, 1) << "the alignments asked while disabled are done once";
  for (size_t i = 0; i < kCas.size(); ++i)
    EXPECT_EQ(enfants[i]->GetBoundsRect(), kCas[i].A400x300) << kCas[i].Nom;

  // Growing by 200 x 100 shifts the right and bottom anchored control by that much and widens the
  // one held on both sides from 100 to 300. Without anchors the centre keeps its proportion: 120 *
  // 600 / 400 = 180 gives a left of 160, and 110 * 400 / 300 = 146.67 gives a top of 137 once
  // rounded.
  parent->SetBounds(0, 0, 600, 400);
  for (size_t i = 0; i < kCas.size(); ++i)
    EXPECT_EQ(enfants[i]->GetBoundsRect(), kCas[i].A600x400) << kCas[i].Nom;
  Detruire(parent);
}

// In the constraint lists the first value is the least width, the third the greatest width and the
// fourth the greatest height; zero sets no limit.
TEST(Alignement, ConstraintsClampEverySizeAndWhatIsLeftFollowsTheClampedSize) {
  auto* parent = CreerComposant<TParentAligne>(nullptr);
  parent->SetBounds(0, 0, 200, 100);
  auto* gauche = CreerComposant<TGraphicControl>(parent);
  gauche->SetConstraints({30, 0, 0, 60});
  gauche->SetBounds(0, 0, 10, 10);
  // The minimum applies to a plain SetBounds, before there is a parent: 10 becomes 30.
  EXPECT_EQ(gauche->GetBoundsRect(), Bounds(0, 0, 30, 10));
  gauche->SetAlign(alLeft);
  gauche->SetParent(parent);
  auto* client = CreerComposant<TGraphicControl>(parent);
  client->SetConstraints({0, 0, 100, 0});
  client->SetAlign(alClient);
  client->SetParent(parent);
  auto* bas = CreerComposant<TGraphicControl>(parent);
  bas->SetConstraints({0, 0, 0, 15});
  bas->SetBounds(0, 0, 10, 40);
  bas->SetAlign(alBottom);
  bas->SetParent(parent);
  // Inserted last, it still takes its room before the left and client controls. Its 40 pixels are
  // cut to 15, so 85 remain above it.
  EXPECT_EQ(bas->GetBoundsRect(), Bounds(0, 85, 200, 15)) << "against the bottom edge";
  EXPECT_EQ(gauche->GetBoundsRect(), Bounds(0, 0, 30, 60)) << "MaxHeight";
  // The left control uses 30 of the 200 pixels, so 170 are free, of which the client may take 100.
  EXPECT_EQ(client->GetBoundsRect(), Bounds(30, 0, 100, 85)) << "MaxWidth";
  Detruire(parent);
}

TEST(Alignement, AHiddenControlTakesNoRoomAndShowingItRealignsOnce) {
  auto* parent = CreerComposant<TParentAligne>(nullptr);
  parent->SetBounds(0, 0, 200, 100);
  auto* cache = CreerComposant<TGraphicControl>(parent);
  cache->SetBounds(0, 0, 10, 30);
  cache->Hide();
  cache->SetAlign(alTop);
  cache->SetParent(parent);
  auto* visible = CreerComposant<TGraphicControl>(parent);
  visible->SetBounds(0, 50, 10, 20);
  visible->SetAlign(alTop);
  visible->SetParent(parent);
  EXPECT_EQ(visible->GetBoundsRect(), Bounds(0, 0, 200, 20));
  parent->Alignements = 0;
  // Once shown, the control inserted first takes the top edge again and pushes the other down by
  // its 30 pixels.
  cache->Show();
  EXPECT_EQ(parent->Alignements, 1);
  EXPECT_EQ(cache->GetBoundsRect(), Bounds(0, 0, 200, 30));
  EXPECT_EQ(visible->GetBoundsRect(), Bounds(0, 30, 200, 20));
  Detruire(parent);
}

// Both controls start at top 0, so the second, whose lower edge is at 20, lies above the first,
// already against the edge at 100.
TEST(Alignement, ControlsOfOneSideKeepTheirOrderWhenOneIsMovedPastAnother) {
  auto* parent = CreerComposant<TParentAligne>(nullptr);
  parent->SetBounds(0, 0, 200, 100);
  std::vector<TControl*> bas;
  for (int i = 0; i < 2; ++i) {
    bas.push_back(CreerComposant<TGraphicControl>(parent));
    bas.back()->SetBounds(0, 0, 10, 10 + 10 * i);
    bas.back()->SetAlign(alBottom);
    bas.back()->SetParent(parent);
  }
  // Taken from the bottom edge: the lower bottom goes first, against the edge.
  EXPECT_EQ(bas[0]->GetBoundsRect(), Bounds(0, 90, 200, 10));
  EXPECT_EQ(bas[1]->GetBoundsRect(), Bounds(0, 70, 200, 20));
  // The lower edge becomes 95 + 20 = 115, past the 100 of the other control, so this one is now
  // placed first and they swap.
  bas[1]->SetTop(95);
  EXPECT_EQ(bas[1]->GetBoundsRect(), Bounds(0, 80, 200, 20));
  EXPECT_EQ(bas[0]->GetBoundsRect(), Bounds(0, 70, 200, 10));
  Detruire(parent);
}

// Journals the notifications a control receives.
class TControleNotifie final : public TGraphicControl {
 public:
  KZ_CLASSE(TControleNotifie, TGraphicControl)
  using TGraphicControl::TGraphicControl;

  std::vector<UINT> Messages;

 protected:
  // The message is noted before the base handles it, so a notification sent during that handling
  // comes after its cause in the journal.
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg >= CM_BASE) Messages.push_back(AMessage.Msg);
    TGraphicControl::WndProc(AMessage);
  }
};

TEST(Controles, ParentColourFontAndHintReachTheChildrenThatFollowTheirParent) {
  auto* parent = CreerComposant<TParentAligne>(nullptr);
  auto* suit = CreerComposant<TControleNotifie>(parent);
  auto* propre = CreerComposant<TControleNotifie>(parent);
  suit->SetParent(parent);
  // These values are set before the parent is given, so the test also shows that joining a parent
  // does not overwrite them.
  propre->SetColor(clRed);
  propre->GetFont()->SetName(u"Arial");
  propre->SetShowHint(false);
  propre->SetParent(parent);
  // Leaves out what insertion itself sent; the list checked below covers the three parent changes
  // and nothing earlier.
  suit->Messages.clear();
  parent->SetColor(clYellow);
  parent->GetFont()->SetHeight(-20);
  parent->SetShowHint(true);
  EXPECT_EQ(suit->GetColor(), clYellow);
  EXPECT_TRUE(suit->GetParentColor());
  EXPECT_EQ(suit->GetFont()->GetHeight(), -20);
  EXPECT_TRUE(suit->GetShowHint());
  EXPECT_EQ(propre->GetColor(), clRed);
  // Setting just the font's name was enough to detach the whole font: the height stays at -11
  // instead of taking the parent's -20.
  EXPECT_EQ(propre->GetFont()->GetHeight(), -11);
  EXPECT_FALSE(propre->GetShowHint());
  EXPECT_EQ(suit->Messages,
            (std::vector<UINT>{CM_PARENTCOLORCHANGED, CM_COLORCHANGED, CM_PARENTFONTCHANGED,
                               CM_FONTCHANGED, CM_PARENTSHOWHINTCHANGED, CM_SHOWHINTCHANGED}));
  Detruire(parent);
}

TEST(Controles, TabOrderZOrderAndControlAtPos) {
  auto* parent = CreerComposant<TParentAligne>(nullptr);
  std::vector<TWinControl*> fenetres;
  for (int i = 0; i < 3; ++i) {
    fenetres.push_back(CreerComposant<TWinControl>(parent));
    fenetres.back()->SetBounds(10 * i, 0, 30, 30);
    fenetres.back()->SetParent(parent);
  }
  // Moving the third window to 0 pushes the others along, giving the order 2, 0, 1.
  fenetres[2]->SetTabOrder(0);
  EXPECT_EQ(parent->TabList(), (std::vector<TWinControl*>{fenetres[2], fenetres[0], fenetres[1]}));
  EXPECT_EQ(fenetres[0]->GetTabOrder(), 1);
  auto* dessous = CreerComposant<TGraphicControl>(parent);
  auto* dessus = CreerComposant<TGraphicControl>(parent);
  for (TControl* graphique : {dessous, dessus}) {
    graphique->SetBounds(0, 50, 20, 20);
    graphique->SetParent(parent);
  }
  EXPECT_EQ(parent->ControlAtPos({5, 55}), dessus);
  // The two graphic controls share one rectangle, so the answer depends on their stacking alone:
  // the last inserted is on top until it is sent back.
  dessus->SendToBack();
  EXPECT_EQ(parent->ControlAtPos({5, 55}), dessous);
  dessous->SetEnabled(false);
  EXPECT_EQ(parent->ControlAtPos({5, 55}), dessus);
  // The second argument lets disabled controls be found, so the front one is hit again.
  EXPECT_EQ(parent->ControlAtPos({5, 55}, true), dessous);
  EXPECT_EQ(parent->ControlAtPos({25, 5}), nullptr) << "windowed children only when allowed";
  // All three windows cover x = 25. The last inserted wins, which shows that its new tab order
  // left the stacking alone.
  EXPECT_EQ(parent->ControlAtPos({25, 5}, false, true), fenetres[2]);
  Detruire(dessus);
  // Three windows and one graphic control remain.
  EXPECT_EQ(parent->GetControlCount(), 4) << "a freed child leaves its parent";
  Detruire(parent);
}

}  // namespace

namespace {

// A window asked for while its parent has none is made once, inside the parent's, made first,
// and goes with it.
TEST(Controles, AChildsWindowIsMadeOnceInsideItsParentsWindow) {
  auto* fiche = CreerComposant<TForm>(nullptr, CreateNew);
  auto* panneau = CreerComposant<TPanel>(fiche);
  panneau->SetParent(fiche);
  auto* interieur = CreerComposant<TPanel>(panneau);
  interieur->SetParent(panneau);
  // Giving a parent must not create windows by itself, or the request below would no longer start
  // from an empty chain.
  ASSERT_FALSE(fiche->HandleAllocated());
  // Asking the innermost panel has to create the windows of both ancestors. The handle is kept in
  // a local because the panel is gone when it is checked at the end.
  const HWND fenetre = interieur->GetHandle();
  EXPECT_EQ(interieur->Hote()->parentWidget(), panneau->Hote());
  EXPECT_EQ(panneau->Hote()->parentWidget(), fiche->Hote());
  // A count of exactly one catches a window created twice, which the parent checks above would not
  // notice.
  EXPECT_EQ(fiche->Hote()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1);
  EXPECT_EQ(panneau->Hote()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1);
  Detruire(fiche);
  EXPECT_FALSE(IsWindow(fenetre));
}

// A control whose window was made before it had a parent (a combo box's edit zone asks for it
// at creation) shows inside the parent it is given, whether that parent has a window yet or not.
TEST(Controles, AWindowMadeWithoutParentIsMadeAgainInsideTheParentGivenLater) {
  auto* fiche = CreerComposant<TForm>(nullptr, CreateNew);
  auto* panneau = CreerComposant<TPanel>(fiche);
  panneau->SetParent(fiche);
  for (const bool parentFait : {false, true}) {
    SCOPED_TRACE(parentFait);
    // Covers the second case, where the panel's window exists before the orphan joins it; the
    // first pass leaves it to be made later.
    if (parentFait) panneau->HandleNeeded();
    auto* orphelin = CreerComposant<TPanel>(fiche);
    // Forces a window while the control has an owner but no parent yet.
    orphelin->HandleNeeded();
    orphelin->SetParent(panneau);
    fiche->Show();
    EXPECT_EQ(orphelin->Hote()->parentWidget(), panneau->Hote());
    EXPECT_TRUE(orphelin->Hote()->isVisible());
    fiche->Hide();
  }
  Detruire(fiche);
}

}  // namespace
