/*
 * Runs a control's drag as a nested message loop inside BeginDrag, with the state held in one
 * local TGlisse that GGlisse points to. The input filter turns mouse and key messages into
 * Deplacer and Finir. Deplacer calls Commencer once the pointer has gone far enough, then finds
 * the control under it and questions it through Envoyer, whose CM_DRAG arrives in MessageGlisser
 * and the control's events. Finir sends the closing messages and sets Fini, which ends the loop.
 * Objet is null until Commencer has run, so the code that sends messages depends on Commence being
 * true.
 */
#include "CommunProduits/Affichage/Plateforme/Glisser.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"

namespace {

constexpr double kOpaciteImage = 0.6;

// The drag image: a translucent top-level window that input passes through.
class TFenetreImageGlisse final : public QWidget {
 public:
  explicit TFenetreImageGlisse(const QImage& AImage)
      : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput),
        FImage(AImage) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setWindowOpacity(kOpaciteImage);
    resize(FImage.size());
  }
  const QImage& Image() const { return FImage; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter peintre(this);
    peintre.setOpacity(kOpaciteImage);
    peintre.drawImage(0, 0, FImage);
  }

 private:
  QImage FImage;
};

// The drag under way: its source and object, where it started, and the control under the pointer.
struct TGlisse {
  // Source is set before the drag is published in GGlisse; Objet stays null until Commencer has
  // obtained it.
  TControl* Source = nullptr;
  TDragObject* Objet = nullptr;
  bool ObjetDuSysteme = false;  // freed at the end
  TPoint Depart;
  int32_t Seuil = 0;
  bool Commence = false;
  bool Fini = false;
  TControl* Cible = nullptr;
  bool Accepte = false;
  TPoint Position;
  std::unique_ptr<TFenetreImageGlisse> Image;
  // The list's counter when Image was built; a different value makes MettreAJourImage build the
  // window again.
  uint32_t VersionImage = 0;
  TPoint PointChaud;
  TCursor CurseurAvant = crDefault;
};

// Null when no drag runs; otherwise it points to a local of BeginDrag, so it must be cleared
// before that call returns.
TGlisse* GGlisse = nullptr;

// The layer's window under a screen point (never the drag image's, which is under the pointer
// too), its deepest child widget there.
QWidget* WidgetSous(TPoint AEcran) {
  const QPoint point(AEcran.X, AEcran.Y);
  for (QWidget* fenetre : QApplication::topLevelWidgets()) {
    // The cast keeps only the layer's own host windows, which rules out the drag image, itself a
    // visible top-level widget under the pointer.
    if (!dynamic_cast<THoteFenetre*>(fenetre) || !fenetre->isVisible() ||
        !fenetre->geometry().contains(point))
      continue;
    QWidget* enfant = fenetre->childAt(fenetre->mapFromGlobal(point));
    return enfant ? enfant : fenetre;
  }
  return nullptr;
}

// The layer's control under a screen point: the window's, or its windowless child there.
TControl* ControleSous(TPoint AEcran) {
  // Climbs from the deepest widget to the nearest one that hosts a control, since the child found
  // may be a plain toolkit widget.
  for (QWidget* widget = WidgetSous(AEcran); widget; widget = widget->parentWidget()) {
    auto* hote = dynamic_cast<THoteFenetre*>(widget);
    if (!hote) continue;
    TWinControl& fenetre = hote->Controle();
    if (TControl* enfant = fenetre.ControlAtPos(fenetre.ScreenToClient(AEcran))) return enfant;
    return &fenetre;
  }
  return nullptr;
}

// Sends one CM_DRAG and returns the target's answer. The record lives on the stack, so a receiver
// may read it only during the call. DragTarget is changed by each send, even a dmDragLeave to the
// old target.
LRESULT Envoyer(TControl& ACible, TDragMessage AMessage) {
  TDragRec enregistrement{ACible.ScreenToClient(GGlisse->Position), GGlisse->Objet, &ACible};
  GGlisse->Objet->DragPos = GGlisse->Position;
  GGlisse->Objet->DragTarget = &ACible;
  return ACible.Perform(CM_DRAG, AMessage, reinterpret_cast<LPARAM>(&enregistrement));
}

// Keeps the hot spot under the pointer: with the pointer at (300, 200) and a hot spot of (16, 8),
// the window's corner goes to (284, 192).
void PlacerImage() {
  if (GGlisse->Image)
    GGlisse->Image->move(GGlisse->Position.X - GGlisse->PointChaud.X,
                         GGlisse->Position.Y - GGlisse->PointChaud.Y);
}

// The image window from the object's image list, made again when the list was set anew.
void MettreAJourImage() {
  TGlisse& glisse = *GGlisse;
  TDragImageList* images = glisse.Objet->GetDragImages();
  if (!images || images->GetDragIndex() < 0) return;
  if (glisse.Image && images->GetVersion() == glisse.VersionImage) return;
  glisse.VersionImage = images->GetVersion();
  TBitmap image;
  image.SetSize(images->GetWidth(), images->GetHeight());
  // Transparent where the list's image is: a masked image shows the target through it.
  QImage& pixels = image.GetCanvas()->Surface()->Image;
  // SetSize leaves opaque white pixels, so the format must gain alpha before the transparent fill
  // can take effect.
  pixels = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::transparent);
  images->Draw(image.GetCanvas(), 0, 0, images->GetDragIndex());
  // The window gets its own deep copy, because the bitmap is a local that dies at the end of this
  // call.
  glisse.Image = std::make_unique<TFenetreImageGlisse>(pixels.copy());
  glisse.PointChaud = images->GetHotSpot();
  PlacerImage();
  glisse.Image->show();
}

void Commencer() {
  TGlisse& glisse = *GGlisse;
  TDragObject* objet = nullptr;
  // The handler may supply an object through the reference, or call EndDrag, which at this stage
  // only sets Fini.
  glisse.Source->DoStartDrag(objet);
  // The source may have ended the drag before it began.
  if (glisse.Fini) return;
  if (!objet) objet = new TDragControlObjectEx(glisse.Source);
  glisse.Objet = objet;
  // Ownership follows the class: a TDragControlObjectEx is freed by BeginDrag even when the
  // handler supplied it, and another object is left to whoever made it.
  glisse.ObjetDuSysteme = dynamic_cast<TDragControlObjectEx*>(objet) != nullptr;
  glisse.Commence = true;
  MettreAJourImage();
}

void Deplacer(TPoint AEcran) {
  TGlisse& glisse = *GGlisse;
  glisse.Position = AEcran;
  if (glisse.Fini) return;
  if (!glisse.Commence) {
    // With a threshold of 5, a move of 5 pixels on both axes still waits, and 6 on either axis
    // starts the drag.
    if (std::abs(AEcran.X - glisse.Depart.X) <= glisse.Seuil &&
        std::abs(AEcran.Y - glisse.Depart.Y) <= glisse.Seuil)
      return;
    Commencer();
    if (!glisse.Commence) return;
  }
  PlacerImage();
  TControl* cible = ControleSous(AEcran);
  // The old target hears its leave before the new one hears its enter. While the control stays the
  // same, each move asks again, so acceptance can change within one control.
  if (cible != glisse.Cible) {
    if (glisse.Cible) Envoyer(*glisse.Cible, dmDragLeave);
    glisse.Cible = cible;
    glisse.Accepte = cible && Envoyer(*cible, dmDragEnter) != 0;
  } else if (cible) {
    glisse.Accepte = Envoyer(*cible, dmDragMove) != 0;
  }
  // Set again because the last send may have been the leave to the old target, and no send happens
  // when the pointer is over nothing.
  glisse.Objet->DragTarget = cible;
  const TPoint client = cible ? cible->ScreenToClient(AEcran) : AEcran;
  Screen()->SetCursor(glisse.Objet->GetDragCursor(glisse.Accepte, client.X, client.Y));
  // The target or the object may have set the image anew.
  MettreAJourImage();
}

// The drop on the target that accepted, else a cancel: the target leaves, the source ends.
void Finir(bool ADeposer) {
  TGlisse& glisse = *GGlisse;
  // Set before any message goes out, so that a handler calling EndDrag from here returns at once
  // instead of ending the drag twice.
  glisse.Fini = true;
  if (!glisse.Commence) return;
  TControl* cible = nullptr;
  TPoint point;
  if (ADeposer && glisse.Cible && glisse.Accepte) {
    cible = glisse.Cible;
    point = cible->ScreenToClient(glisse.Position);
    glisse.Objet->Dropped = true;
    Envoyer(*cible, dmDragDrop);
  } else {
    glisse.Objet->Cancelling = !ADeposer;
    if (glisse.Cible) Envoyer(*glisse.Cible, dmDragLeave);
    if (!ADeposer) Envoyer(*glisse.Source, dmDragCancel);
  }
  // The image window is gone before the source's handler runs. The target passed on is null unless
  // a drop was made.
  glisse.Image.reset();
  glisse.Source->DoEndDrag(cible, point.X, point.Y);
}

// Returns true for a message the drag keeps for itself. Moves are kept even below the threshold;
// keys, other buttons and the wheel are kept only once the drag has begun.
bool FiltreGlisse(TMsg& AMessage) {
  TGlisse& glisse = *GGlisse;
  switch (AMessage.message) {
    case WM_MOUSEMOVE:
      Deplacer(AMessage.pt);
      return true;
    case WM_LBUTTONUP:
      // The drop point is that of the release, while the target and its acceptance are those of
      // the last move.
      glisse.Position = AMessage.pt;
      // A release before the drag began is the click's own.
      if (!glisse.Commence) {
        glisse.Fini = true;
        return false;
      }
      Finir(true);
      return true;
    case WM_KEYDOWN:
      // Before the drag begins, Escape only sets Fini and the key goes on to its usual receiver.
      if (AMessage.wParam == VK_ESCAPE) Finir(false);
      return glisse.Commence;
    case WM_KEYUP:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
      return glisse.Commence;
    default:
      return false;
  }
}

}  // namespace

TCursor TDragObject::GetDragCursor(bool AAccepted, int32_t AX, int32_t AY) {
  (void)AX, (void)AY;
  return AAccepted ? crDrag : crNoDrop;
}

// Acts only for the object of the current drag while its window exists; otherwise the call does
// nothing.
void TDragObject::HideDragImage() {
  if (GGlisse && GGlisse->Objet == this && GGlisse->Image) GGlisse->Image->hide();
}

void TDragObject::ShowDragImage() {
  if (GGlisse && GGlisse->Objet == this && GGlisse->Image) GGlisse->Image->show();
}

TCursor TDragControlObject::GetDragCursor(bool AAccepted, int32_t AX, int32_t AY) {
  (void)AX, (void)AY;
  return AAccepted ? FControl->DragCursor : crNoDrop;
}

TDragImageList* TDragControlObject::GetDragImages() { return FControl->GetDragImages(); }

// Returns only when the drag is over, so the caller's code after it runs after OnEndDrag. A call
// made during another drag is ignored.
void TControl::BeginDrag(bool AImmediate, int32_t AThreshold) {
  if (GGlisse) return;
  TGlisse glisse;
  glisse.Source = this;
  GetCursorPos(&glisse.Depart);
  glisse.Position = glisse.Depart;
  // A negative threshold means the system's drag distance.
  glisse.Seuil = AThreshold >= 0 ? AThreshold : GetSystemMetrics(SM_CXDRAG);
  glisse.CurseurAvant = Screen()->GetCursor();
  GGlisse = &glisse;
  const int32_t filtre = Application()->AjouterFiltreEntrees(FiltreGlisse);
  // The same end whether the drag ended or a handler raised.
  const auto terminer = [&] {
    // The filter goes first because it dereferences GGlisse, and the object is freed last, once
    // nothing global leads to it.
    Application()->RetirerFiltreEntrees(filtre);
    GGlisse = nullptr;
    Screen()->SetCursor(glisse.CurseurAvant);
    if (glisse.Commence && GetMouseCapture()) SetMouseCapture(false);
    if (glisse.ObjetDuSysteme) Detruire(glisse.Objet);
  };
  try {
    if (AImmediate) {
      // Starts without waiting for the threshold; the move to the same point then finds the first
      // target and sets the cursor.
      Commencer();
      Deplacer(glisse.Position);
    }
    while (!glisse.Fini && !Application()->GetTerminated()) Application()->HandleMessage();
  } catch (...) {
    terminer();
    throw;
  }
  terminer();
}

void TControl::EndDrag(bool ADrop) {
  // Only the source of the current drag can end it, and only once.
  if (!Dragging() || GGlisse->Fini) return;
  if (!GGlisse->Commence) {
    GGlisse->Fini = true;
    return;
  }
  GetCursorPos(&GGlisse->Position);
  Finir(ADrop);
}

void TControl::DoStartDrag(TDragObject*& ADragObject) {
  if (OnStartDrag) OnStartDrag(this, ADragObject);
}

void TControl::DoEndDrag(TObject* ATarget, int32_t AX, int32_t AY) {
  if (OnEndDrag) OnEndDrag(this, ATarget, AX, AY);
}

bool TControl::Dragging() const { return GGlisse && GGlisse->Source == this; }

void TControl::MessageGlisser(TMessage& AMessage) {
  const auto* enregistrement = reinterpret_cast<const TDragRec*>(AMessage.LParam);
  // Handlers get what the drag object names as its source, which for a TDragControlObject is the
  // dragged control.
  TObject* source = enregistrement->Source->Source();
  const TPoint point = enregistrement->Pos;
  switch (AMessage.WParam) {
    case dmDragEnter:
    case dmDragMove:
    case dmDragLeave: {
      bool accepte = false;
      // A control without OnDragOver refuses. With one, the answer starts as true, so a handler
      // must clear it to refuse.
      if (OnDragOver) {
        accepte = true;
        const TDragState etat = AMessage.WParam == dmDragEnter   ? dsDragEnter
                                : AMessage.WParam == dmDragLeave ? dsDragLeave
                                                                 : dsDragMove;
        OnDragOver(this, source, point.X, point.Y, etat, accepte);
      }
      AMessage.Result = accepte;
      break;
    }
    case dmDragDrop:
      if (OnDragDrop) OnDragDrop(this, source, point.X, point.Y);
      break;
    case dmFindTarget:
      AMessage.Result = reinterpret_cast<LRESULT>(this);
      break;
    default:
      break;
  }
}

TControl* FindDragTarget(TPoint AEcran) { return ControleSous(AEcran); }

bool ImageGlisseVisible(TRect& ARectangle) {
  if (!GGlisse || !GGlisse->Image || !GGlisse->Image->isVisible()) return false;
  ARectangle = RectCouche(GGlisse->Image->geometry());
  return true;
}

bool EnregistrerImageGlissePng(StringView AChemin) {
  if (!GGlisse || !GGlisse->Image) return false;
  return GGlisse->Image->grab().toImage().save(EnQString(AChemin), "PNG");
}
