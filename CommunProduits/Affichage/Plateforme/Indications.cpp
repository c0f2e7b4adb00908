/*
 * Times, shows and hides the hint of the control under the pointer, and paints its window. Pointer
 * moves reach one manager, made at first use, which waits on a pause timer, or skips the wait when
 * a hint was just seen, then lets the control and the application alter a THintInfo before a
 * window is made, measured and shown. A second timer, a click or key, or a pointer leaving the
 * zone hides it. The manager keeps plain pointers to the control and the window, so
 * OublierIndication must be called before either is gone.
 */
#include "CommunProduits/Affichage/Plateforme/Indications.h"

#include <memory>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Execution/TimerBoucle.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"

namespace {

constexpr int32_t kMargeTexte = 2;

}  // namespace

THintWindow::THintWindow(TCleComposant ACle, TComponent* AOwner) : TCustomControl(ACle, AOwner) {
  FVisible = false;
  SetColor(clInfoBk);
}

void THintWindow::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  AParams.Style = WS_POPUP | WS_BORDER;
  AParams.ExStyle |= WS_EX_TOOLWINDOW;
  AParams.ClassStyle |= CS_SAVEBITS | CS_DROPSHADOW;
}

TRect THintWindow::CalcHintRect(int32_t AMaxWidth, StringView AHint, void* AData) {
  (void)AData;
  // A one-pixel bitmap lends a canvas to measure on; it takes the window's font, as Paint does, so
  // that both break lines alike.
  TBitmap mesure;
  mesure.SetSize(1, 1);
  mesure.GetCanvas()->SetFont(*GetFont());
  // DT_CALCRECT draws nothing and writes the size back here: a text of 100 by 13 gives a window of
  // 106 by 19.
  TRect texte{0, 0, AMaxWidth, 0};
  DrawTextW(mesure.GetCanvas()->GetHandle(), AHint, texte,
            DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  // The border and the text's margin on each side.
  return {0, 0, texte.Right + 2 * (kMargeTexte + 1), texte.Bottom + 2 * (kMargeTexte + 1)};
}

void THintWindow::ActivateHint(const TRect& ARect, StringView AHint) {
  SetCaption(AHint);
  SetBoundsRect(ARect);
  Show();
  Invalidate();
}

void THintWindow::ActivateHintData(const TRect& ARect, StringView AHint, void* AData) {
  (void)AData;
  ActivateHint(ARect, AHint);
}

void THintWindow::Paint() {
  TCanvas& canvas = *GetCanvas();
  canvas.GetBrush()->SetColor(GetColor());
  canvas.FillRect(GetClientRect());
  canvas.SetFont(*GetFont());
  canvas.GetFont()->SetColor(clInfoText);
  canvas.GetBrush()->SetStyle(bsClear);
  TRect texte = GetClientRect();
  // The client area already leaves out the border, so only the margin comes off: 106 wide outside,
  // 104 inside, 100 for the text, the width measured.
  texte = {texte.Left + kMargeTexte, texte.Top + kMargeTexte, texte.Right - kMargeTexte,
           texte.Bottom - kMargeTexte};
  DrawTextW(canvas.GetHandle(), GetCaption(), texte, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  canvas.GetBrush()->SetStyle(bsSolid);
}

std::function<THintWindow*(TComponent* AOwner)> HintWindowClassParDefaut() {
  return [](TComponent* AOwner) { return CreerComposant<THintWindow>(AOwner); };
}

// The hint manager: one pause timer and one hide timer on the loop, the control under the
// pointer, and the window of the hint shown. Its windows belong to the application.
class TGestionIndications {
 public:
  TGestionIndications() {
    FPause.SetActif(false);
    FMasquage.SetActif(false);
  }
  ~TGestionIndications() { Masquer(); }

  // On the same control with no hint visible nothing restarts: a running pause goes on to its end,
  // and a hint once hidden stays away until the pointer has been elsewhere.
  void SurSouris(TControl* AControle, TPoint AEcran) {
    FEcran = AEcran;
    if (FFenetre && FFenetre->GetVisible() && AControle == FControle) {
      // FControle cannot be null while the window is visible, since it is changed only after
      // Masquer. FZone is in its client coordinates, hence the conversion.
      if (!PtInRect(FZone, FControle->ScreenToClient(AEcran))) Masquer();
      return;
    }
    if (AControle == FControle) return;
    // Going from one hint to the next skips the long pause: with a short pause of 50, a hint
    // hidden 40 ticks ago chains and one hidden 60 ticks ago does not.
    const bool enchainer =
        FFenetre && (FFenetre->GetVisible() || MaintenantTick() - FFin <= Pause(true));
    Masquer();
    FControle = AControle;
    FPause.SetActif(false);
    if (!AControle || !Montrable(*AControle)) return;
    if (enchainer) {
      Montrer();
      return;
    }
    FPause.SetIntervalle(Pause(false));
    FPause.SetActif(true);
  }

  // FFin is stamped only if a hint was really visible, so a click without one opens no chaining
  // period. FControle is kept, unlike in Annuler.
  void Masquer() {
    FPause.SetActif(false);
    FMasquage.SetActif(false);
    if (FFenetre && FFenetre->GetVisible()) {
      FFenetre->Hide();
      FFin = MaintenantTick();
    }
  }

  void Annuler() {
    Masquer();
    FControle = nullptr;
  }

  void Oublier(TComponent* AComposant) {
    if (AComposant == FControle) Annuler();
    if (AComposant == FFenetre) FFenetre = nullptr;
  }

  void Montrer() {
    FPause.SetActif(false);
    TApplication* application = Application();
    // Tested again because the control or the application may have changed its settings during the
    // pause.
    if (!FControle || !application || !Montrable(*FControle)) return;
    THintInfo info;
    info.HintControl = FControle;
    info.HintWindowClass = HintWindowClassParDefaut();
    info.HintPos = {FEcran.X, FEcran.Y + 20};
    info.HintMaxWidth = RectangleEcran(0).Width();
    info.HintColor = application->HintColor;
    info.CursorRect = FControle->GetClientRect();
    info.CursorPos = FControle->ScreenToClient(FEcran);
    info.HideTimeout = application->HintHidePause;
    info.HintStr = FControle->GetHint();
    // A non-zero answer refuses the hint. The application is asked second, so it sees what the
    // control changed.
    if (FControle->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) != 0) return;
    bool montrer = true;
    if (application->OnShowHint) application->OnShowHint(info.HintStr, montrer, info);
    if (!montrer || info.HintStr.empty()) return;
    // Replaced rather than reused, as HintWindowClass may make another kind of window this time.
    if (FFenetre) Detruire(FFenetre);
    FFenetre = info.HintWindowClass(application);
    FFenetre->SetColor(info.HintColor);
    FZone = info.CursorRect;
    const TRect taille = FFenetre->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
    FFenetre->ActivateHintData(OffsetRect(taille, info.HintPos.X, info.HintPos.Y), info.HintStr,
                               info.HintData);
    if (info.HideTimeout != kHintSansFin && info.HideTimeout > 0) {
      FMasquage.SetIntervalle(info.HideTimeout);
      FMasquage.SetActif(true);
    }
  }

  THintWindow* Fenetre() const { return FFenetre; }

  void MontrerMaintenant(TPoint AEcran) {
    FEcran = AEcran;
    Montrer();
  }

 private:
  static bool Montrable(TControl& AControle) {
    return Application() && Application()->ShowHint && AControle.GetShowHint() &&
           !AControle.GetHint().empty();
  }
  static int64_t Pause(bool ACourte) {
    TApplication* application = Application();
    if (!application) return 0;
    return ACourte ? application->HintShortPause : application->HintPause;
  }

  TTimerBoucle FPause{[this] { Montrer(); }};
  TTimerBoucle FMasquage{[this] { Masquer(); }};
  TControl* FControle = nullptr;
  THintWindow* FFenetre = nullptr;  // owned by the application
  TRect FZone;
  TPoint FEcran;
  // Far enough back that nothing chains before a first hint, and halved so that the subtraction in
  // SurSouris cannot overflow.
  int64_t FFin = INT64_MIN / 2;
};

namespace {

std::unique_ptr<TGestionIndications> GIndications;

TGestionIndications& Indications() {
  if (!GIndications) GIndications = std::make_unique<TGestionIndications>();
  return *GIndications;
}

}  // namespace

void IndicationsSurSouris(TControl* AControle, TPoint AEcran) {
  if (Application()) Indications().SurSouris(AControle, AEcran);
}

void IndicationsSurAction() {
  if (GIndications) GIndications->Masquer();
}

// Shows something only if an earlier pointer move has left a control in FControle.
void TApplication::ActivateHint(TPoint ACursorPos) { Indications().MontrerMaintenant(ACursorPos); }

void TApplication::CancelHint() {
  if (GIndications) GIndications->Annuler();
}

void TApplication::HideHint() { IndicationsSurAction(); }

THintWindow* TApplication::FenetreIndication() const {
  return GIndications ? GIndications->Fenetre() : nullptr;
}

// The manager's destructor hides its window, so this must run while that window still exists or
// after it was forgotten.
void TApplication::FinirIndications() { GIndications.reset(); }

void OublierIndication(TComponent* AComposant) {
  if (GIndications) GIndications->Oublier(AComposant);
}
