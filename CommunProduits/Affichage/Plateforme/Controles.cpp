#include "CommunProduits/Affichage/Plateforme/Controles.h"

#include <QCloseEvent>

#include <algorithm>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"

namespace {

QColor EnQColor(TColor ACouleur) {
  const TColor rgb = CouleurEnRGB(ACouleur);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

}  // namespace

void THoteFenetre::closeEvent(QCloseEvent* AEvenement) {
  // The control decides: a closed main form ends the application, another hides.
  AEvenement->ignore();
  FControle.Perform(WM_CLOSE);
}

TControl::TControl(TCleComposant ACle, TComponent* AOwner) : TComponent(ACle, AOwner) {}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  FBounds = Bounds(ALeft, ATop, AWidth, AHeight);
}

void TControl::SetClientWidth(int32_t AWidth) {
  SetBounds(GetLeft(), GetTop(), GetWidth() - GetClientWidth() + AWidth, GetHeight());
}

void TControl::SetClientHeight(int32_t AHeight) {
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight() - GetClientHeight() + AHeight);
}

void TControl::SetCaption(StringView ACaption) { FCaption = String(ACaption); }

void TControl::SetColor(TColor AColor) { FColor = AColor; }

void TControl::SetVisible(bool AVisible) { FVisible = AVisible; }

LRESULT TControl::Perform(UINT AMessage, WPARAM AWParam, LPARAM ALParam) {
  TMessage message{AMessage, AWParam, ALParam, 0};
  WndProc(message);
  return message.Result;
}

void TControl::WndProc(TMessage& AMessage) {
  AMessage.Result = DefWindowProc(0, AMessage.Msg, AMessage.WParam, AMessage.LParam);
}

TWinControl::TWinControl(TCleComposant ACle, TComponent* AOwner) : TControl(ACle, AOwner) {}

TWinControl::~TWinControl() { DestroyHandle(); }

HWND TWinControl::GetHandle() {
  if (!FHandle) CreateHandle();
  return FHandle;
}

void TWinControl::CreateHandle() {
  FHote = new THoteFenetre(*this);
  FHote->setAutoFillBackground(true);
  FHote->setGeometry(FBounds.Left, FBounds.Top, FBounds.Width(), FBounds.Height());
  FHote->setWindowTitle(EnQString(FCaption));
  SetColor(FColor);
  FHandle = CreerFenetre(ClassName(), [this](TMessage& AMessage) { WndProc(AMessage); });
}

void TWinControl::DestroyHandle() {
  DetruireFenetre(FHandle);
  FHandle = 0;
  delete FHote;
  FHote = nullptr;
}

void TWinControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (FHote) FHote->setGeometry(ALeft, ATop, AWidth, AHeight);
}

void TWinControl::SetCaption(StringView ACaption) {
  TControl::SetCaption(ACaption);
  if (FHote) FHote->setWindowTitle(EnQString(ACaption));
}

void TWinControl::SetColor(TColor AColor) {
  TControl::SetColor(AColor);
  if (!FHote) return;
  QPalette palette = FHote->palette();
  palette.setColor(QPalette::Window, EnQColor(AColor));
  FHote->setPalette(palette);
}

void TWinControl::SetVisible(bool AVisible) {
  TControl::SetVisible(AVisible);
  if (AVisible) GetHandle();
  if (FHote) FHote->setVisible(AVisible);
}

bool EnregistrerCapturePng(TWinControl& AControle, StringView AChemin) {
  AControle.GetHandle();
  return AControle.Hote()->grab().save(EnQString(AChemin), "PNG");
}

namespace {

// The screen at the desktop's origin first, as on the platform the program comes from, then the
// others from left to right and top to bottom: Qt's own order depends on the platform plugin.
QList<QScreen*> Ecrans() {
  QList<QScreen*> ecrans = QGuiApplication::screens();
  std::stable_sort(ecrans.begin(), ecrans.end(), [](QScreen* A, QScreen* B) {
    const QRect a = A->geometry(), b = B->geometry();
    if (a.contains(0, 0) != b.contains(0, 0)) return a.contains(0, 0);
    return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y();
  });
  return ecrans;
}

}  // namespace

int32_t NombreEcrans() { return static_cast<int32_t>(QGuiApplication::screens().size()); }

TRect RectangleEcran(int32_t AIndex) {
  const QList<QScreen*> ecrans = Ecrans();
  if (AIndex < 0 || AIndex >= ecrans.size()) return {};
  const QRect r = ecrans[AIndex]->geometry();
  return Bounds(r.x(), r.y(), r.width(), r.height());
}

String NomEcran(int32_t AIndex) {
  const QList<QScreen*> ecrans = Ecrans();
  return AIndex < 0 || AIndex >= ecrans.size() ? String() : DepuisQString(ecrans[AIndex]->name());
}

int32_t EcranDuControle(TWinControl& AControle) {
  AControle.GetHandle();
  return static_cast<int32_t>(Ecrans().indexOf(AControle.Hote()->screen()));
}
