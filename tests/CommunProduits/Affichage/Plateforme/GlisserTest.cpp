/*
 * Replays a mouse drag between list boxes and checks the order of the events it raises. Since the
 * press does not return until the drag is over, the moves, release or Escape are queued first in
 * FEtapes, and Presser then feeds them to A's window from timers while the drag runs. The handlers
 * of the three lists write to one journal, FJournal, which each drag test compares whole. Handlers
 * also decide the outcome: B alone accepts, and only rows coming from A.
 */
#include "CommunProduits/Affichage/Plateforme/Glisser.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <deque>
#include <functional>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/BoitesListe.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

using Journal = std::vector<std::string>;

// A list box whose drag image is a 24 x 12 orange bar held at (4, 6).
class TListeGlissee final : public TListBox {
 public:
  KZ_CLASSE(TListeGlissee, TListBox)
  TListeGlissee(TCleComposant ACle, TComponent* AOwner) : TListBox(ACle, AOwner), FImages(24, 12) {
    TBitmap barre;
    barre.SetSize(24, 12);
    // The low byte of a TColor is red, so this is red 255, green 128, blue 0.
    barre.GetCanvas()->GetBrush()->SetColor(TColor(0x0080FF));
    barre.GetCanvas()->FillRect({0, 0, 24, 12});
    FImages.Add(&barre, nullptr);
    FImages.SetDragImage(0, 4, 6);
  }
  TDragImageList* GetDragImages() override { return &FImages; }

  // When set, the source's hooks journal there; with Refuser, the drag ends before it begins.
  Journal* JournalCrochets = nullptr;
  bool Refuser = false;

 protected:
  // The base call raises OnStartDrag, which is why the journal shows the hook before "A
  // StartDrag". The drag object is supplied afterwards through the reference parameter. Refusing
  // returns before both, so the handler is not told and no object is made.
  void DoStartDrag(TDragObject*& ADragObject) override {
    if (JournalCrochets) JournalCrochets->push_back("A DoStartDrag");
    if (Refuser) return EndDrag(false);
    TListBox::DoStartDrag(ADragObject);
    FObjet = ADragObject = new TDragControlObjectEx(this);
  }
  // Runs before the base raises OnEndDrag, so its entry precedes "A EndDrag". When journaling it
  // reads FObjet, hence needs a DoStartDrag that went through to the end.
  void DoEndDrag(TObject* ATarget, int32_t AX, int32_t AY) override {
    if (JournalCrochets)
      JournalCrochets->push_back(std::string("A DoEndDrag ") + (ATarget ? "target" : "nil") +
                                 (FObjet->Cancelling ? " cancelling" : ""));
    TListBox::DoEndDrag(ATarget, AX, AY);
  }
  // Only observes the cancel message, then passes every message on to the base so that the drag
  // goes on as usual.
  void WndProc(TMessage& AMessage) override {
    if (JournalCrochets && AMessage.Msg == CM_DRAG && AMessage.WParam == dmDragCancel)
      JournalCrochets->push_back("A dmDragCancel");
    TListBox::WndProc(AMessage);
  }

 private:
  TDragImageList FImages;
  // The object handed out by the latest accepted start, kept so that DoEndDrag can tell a cancel
  // from a drop. This class does not delete it.
  TDragObject* FObjet = nullptr;
};

// Any state other than enter and leave is reported as "move".
const char* NomEtat(TDragState AEtat) {
  return AEtat == dsDragEnter ? "enter" : AEtat == dsDragLeave ? "leave" : "move";
}

// Two lists side by side: "A" drags its rows (dmAutomatic), "B" takes those from A, "C" none.
class GlisserTest : public TBoucleFichesEssai {
 protected:
  // The form has no owner, so the destructor must destroy it; the lists are created with the form
  // as their owner. All three lists share the drag-over handler, but only B has a drop handler and
  // only A starts drags by itself.
  GlisserTest() {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetName(u"F");
    FFiche->SetBounds(0, 0, 400, 200);
    FFiche->Show();
    FA = Liste<TListeGlissee>(u"A", 10);
    FB = Liste<TListBox>(u"B", 140);
    FC = Liste<TListBox>(u"C", 270);
    FA->DragMode = dmAutomatic;
    for (const char16_t* texte : {u"un", u"deux", u"trois"}) FA->GetItems()->Add(texte);
    FA->OnStartDrag = TStartDragEvent(this, &GlisserTest::SurStartDrag);
    FA->OnEndDrag = TEndDragEvent(this, &GlisserTest::SurEndDrag);
    for (TListBox* liste : {static_cast<TListBox*>(FA), FB, FC})
      liste->OnDragOver = TDragOverEvent(this, &GlisserTest::SurDragOver);
    FB->OnDragDrop = TDragDropEvent(this, &GlisserTest::SurDragDrop);
  }
  ~GlisserTest() override { Detruire(FFiche); }

  // Lists share a size and a top, so AX alone keeps them apart: they cover 10 to 130, 140 to 260
  // and 270 to 390 in a form 400 wide, with gaps of 10.
  template <class T>
  T* Liste(StringView ANom, int32_t AX) {
    T* liste = CreerComposant<T>(FFiche);
    liste->SetName(ANom);
    liste->SetBounds(AX, 10, 120, 100);
    liste->SetParent(FFiche);
    return liste;
  }
  void SurStartDrag(TObject* ASender, TDragObject*&) {
    FJournal.push_back(EnUtf8(static_cast<TComponent*>(ASender)->GetName()) + " StartDrag");
  }
  void SurDragOver(TObject* ASender, TObject* ASource, int32_t, int32_t, TDragState AEtat,
                   bool& AAccept) {
    auto* cible = static_cast<TListBox*>(ASender);
    FJournal.push_back(EnUtf8(cible->GetName()) + " DragOver " + NomEtat(AEtat));
    // The answer that makes a target valid. A itself and C refuse, so a release over C ends the
    // drag with a nil target.
    AAccept = cible == FB && ASource == FA;
    // An empty FCapture means no picture has been taken yet, so the image is saved once per test,
    // at the first move over B. Entering B is not enough: tests that send a single move there save
    // nothing.
    if (cible == FB && AEtat == dsDragMove && FCapture.empty()) {
      FCapture = (DossierCaptures() / "glisser-image.png").string();
      // Fills FImage with the image's screen rectangle, which the drop test compares with the
      // pointer afterwards.
      EXPECT_TRUE(ImageGlisseVisible(FImage));
      EXPECT_TRUE(EnregistrerImageGlissePng(DepuisUtf8(FCapture)));
    }
  }
  void SurDragDrop(TObject* ASender, TObject* ASource, int32_t, int32_t) {
    auto* source = static_cast<TListBox*>(ASource);
    // Copies the text of the source's selected row, the one the press chose. The source keeps its
    // row.
    static_cast<TListBox*>(ASender)->GetItems()->Add(source->TexteElement(source->GetItemIndex()));
    FJournal.push_back("B DragDrop");
  }
  void SurEndDrag(TObject*, TObject* ATarget, int32_t, int32_t) {
    FJournal.push_back(std::string("A EndDrag ") +
                       (ATarget ? EnUtf8(static_cast<TComponent*>(ATarget)->GetName()) : "nil"));
  }

  // Queued as the toolkit would give them while the button is held: to A's window, with the
  // screen point. Each is sent from a timer of its own, in order, once the press has begun the
  // drag.
  void Souris(QEvent::Type AType, TControl& AControle, QPoint APoint) {
    // Converted when the step is queued, so AControle only says where the pointer is. The lambda
    // keeps the screen point and maps it back to A's window, whatever list lies under it.
    const TPoint ecran = AControle.ClientToScreen({APoint.x(), APoint.y()});
    const QPoint global(ecran.X, ecran.Y);
    FEtapes.push_back([this, AType, global] {
      QWidget* hote = FA->Hote();
      // Qt separates the button that caused the event from those held. A move is caused by none
      // while the left is down; a release is caused by the left and leaves none down.
      const Qt::MouseButton bouton = AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
      const Qt::MouseButtons boutons =
          AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
      QMouseEvent evenement(AType, QPointF(hote->mapFromGlobal(global)), QPointF(global), bouton,
                            boutons, Qt::NoModifier);
      QCoreApplication::sendEvent(hote, &evenement);
    });
  }
  void Echap() {
    FEtapes.push_back([this] {
      QKeyEvent evenement(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(FA->Hote(), &evenement);
    });
  }
  // Takes one step per timer. The step is copied, removed and its successor scheduled before it
  // runs, so the chain does not depend on the step returning first. At least one step must be
  // queued, since front() on an empty deque is undefined.
  void EtapeSuivante() {
    QTimer::singleShot(0, [this] {
      const std::function<void()> etape = FEtapes.front();
      FEtapes.pop_front();
      if (!FEtapes.empty()) EtapeSuivante();
      etape();
    });
  }
  // The first moves over A.
  void GlisserSurA() {
    // Two moves are needed for two events: the first gives "enter" and the second "move".
    Souris(QEvent::MouseMove, *FA, {30, 10});
    Souris(QEvent::MouseMove, *FA, {40, 12});
  }
  // The press, which runs the drag over the steps queued.
  void Presser(QPoint APoint = {20, 8}) {
    // Armed before the press is sent, because sendEvent returns only when the drag has ended; a
    // timer set after it would come too late.
    EtapeSuivante();
    const TPoint ecran = FA->ClientToScreen({APoint.x(), APoint.y()});
    QMouseEvent pression(QEvent::MouseButtonPress, QPointF(APoint), QPointF(ecran.X, ecran.Y),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(FA->Hote(), &pression);
    // A leftover step would mean the drag stopped early, and it would leak into the next Presser
    // of the same test.
    EXPECT_TRUE(FEtapes.empty());
  }

  // Steps still to be played, oldest first.
  std::deque<std::function<void()>> FEtapes;
  TForm* FFiche = nullptr;
  TListeGlissee* FA = nullptr;
  TListBox* FB = nullptr;
  TListBox* FC = nullptr;
  Journal FJournal;
  std::string FCapture;
  TRect FImage;
};

TEST_F(GlisserTest, ARowDraggedToAnotherListIsDroppedWithEveryEventInOrder) {
  GlisserSurA();
  Souris(QEvent::MouseMove, *FB, {20, 30});
  Souris(QEvent::MouseMove, *FB, {25, 35});
  Souris(QEvent::MouseButtonRelease, *FB, {25, 35});
  Presser();
  EXPECT_EQ(FJournal,
            (Journal{"A StartDrag", "A DragOver enter", "A DragOver move", "A DragOver leave",
                     "B DragOver enter", "B DragOver move", "B DragDrop", "A EndDrag B"}));
  EXPECT_EQ(FB->GetItems()->GetText(), u"un\r\n");
  // The image was recorded at B's "move", sent at (25, 35), so its corner must lie 4 left of that
  // point and 6 above it.
  const TPoint pointeur = FB->ClientToScreen({25, 35});
  EXPECT_EQ(FImage, Bounds(pointeur.X - 4, pointeur.Y - 6, 24, 12))
      << "the hot spot under the pointer";
  const QImage image(QString::fromStdString(FCapture));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(24, 12));
  EXPECT_EQ(GetCapture(), 0u) << "no capture left after the drag";
  EXPECT_FALSE(ImageGlisseVisible(FImage));
}

TEST_F(GlisserTest, EscapeAndARefusingTargetEndTheDragWithoutTarget) {
  GlisserSurA();
  Souris(QEvent::MouseMove, *FB, {20, 30});
  // Sent while B is the accepting target: B must still get a leave, no drop, and the source a nil
  // target.
  Echap();
  Presser();
  EXPECT_EQ(FJournal,
            (Journal{"A StartDrag", "A DragOver enter", "A DragOver move", "A DragOver leave",
                     "B DragOver enter", "B DragOver leave", "A EndDrag nil"}));
  EXPECT_EQ(GetCapture(), 0u);

  FJournal.clear();
  GlisserSurA();
  // C refuses, so the release gives the same ending as Escape: a leave, then "A EndDrag nil".
  Souris(QEvent::MouseMove, *FC, {20, 30});
  Souris(QEvent::MouseButtonRelease, *FC, {20, 30});
  Presser({20, 40});  // away from the first press: no double click
  EXPECT_EQ(FJournal,
            (Journal{"A StartDrag", "A DragOver enter", "A DragOver move", "A DragOver leave",
                     "C DragOver enter", "C DragOver leave", "A EndDrag nil"}));
  EXPECT_EQ(FB->GetCount(), 0);
}

TEST_F(GlisserTest, TheSourcesHooksFrameTheDragAndACancelIsToldAsSuch) {
  // Hooks and handlers write to the same journal, so their interleaving is checked and not just
  // each sequence alone.
  FA->JournalCrochets = &FJournal;
  GlisserSurA();
  Souris(QEvent::MouseMove, *FB, {20, 30});
  Souris(QEvent::MouseButtonRelease, *FB, {20, 30});
  Presser();
  EXPECT_EQ(FJournal, (Journal{"A DoStartDrag", "A StartDrag", "A DragOver enter",
                               "A DragOver move", "A DragOver leave", "B DragOver enter",
                               "B DragDrop", "A DoEndDrag target", "A EndDrag B"}));

  FJournal.clear();
  GlisserSurA();
  Souris(QEvent::MouseMove, *FB, {20, 30});
  // Unlike a drop, the cancel reaches the source as dmDragCancel first, and the drag object is
  // already marked cancelling when DoEndDrag runs.
  Echap();
  Presser({20, 40});
  EXPECT_EQ(FJournal,
            (Journal{"A DoStartDrag", "A StartDrag", "A DragOver enter", "A DragOver move",
                     "A DragOver leave", "B DragOver enter", "B DragOver leave", "A dmDragCancel",
                     "A DoEndDrag nil cancelling", "A EndDrag nil"}));

  // Ended from DoStartDrag: nothing is dragged, nothing is told.
  FJournal.clear();
  FA->Refuser = true;
  Souris(QEvent::MouseMove, *FA, {40, 12});
  Presser({20, 8});
  EXPECT_EQ(FJournal, (Journal{"A DoStartDrag"}));
  EXPECT_FALSE(FA->Dragging());
  ReleaseCapture();  // the button is still down: the list keeps the mouse until its release
}

TEST_F(GlisserTest, TheDragTargetAtAScreenPointIsTheControlThereOrNone) {
  EXPECT_EQ(FindDragTarget(FB->ClientToScreen({20, 30})), FB);
  // The point x = 135 falls in the gap between A, which ends at 130, and B, which starts at 140,
  // so the form itself is the target.
  EXPECT_EQ(FindDragTarget(FFiche->ClientToScreen({135, 150})), FFiche) << "between the lists";
  EXPECT_EQ(FindDragTarget(FFiche->ClientToScreen({-50, -50})), nullptr) << "outside the form";
}

}  // namespace
