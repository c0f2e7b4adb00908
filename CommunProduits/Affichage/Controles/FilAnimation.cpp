#include "CommunProduits/Affichage/Controles/FilAnimation.h"

#include <algorithm>

#include "CommunProduits/Affichage/Plateforme/Peinture.h"
#include "CommunProduits/Base/Exception.h"

TAnimationThread::TAnimationThread(TCriticalSection& ASection) : FGaugeCriticalSection(ASection) {
  FBmpBuffer.SetPixelFormat(pf32bit);
  FDonnees.Images = &FBmpArray;
}

void TAnimationThread::SyncProps(HWND AWnd, TCanvas* ACanvas, int32_t AWidth, int32_t AHeight,
                                 const TCouleursJauge& ACouleurs, int32_t AWaitDisplay,
                                 TProgressionAnimation AAnimationType,
                                 TProgressCaptions ACaptions) {
  FBmpBuffer.SetSize(std::max(1, AWidth), std::max(1, AHeight));
  FWnd = AWnd;
  FCanvas = ACanvas;
  FCouleurs = ACouleurs;
  FWaitDisplay = AWaitDisplay;
  // Positions of one type mean nothing to another.
  if (AAnimationType != FDonnees.Type) FEtat = {};
  FDonnees.Type = AAnimationType;
  FPeriode = PeriodeImageJauge(AAnimationType);
  FDonnees.Legendes = ACaptions;
  FBmpArray =
      ChargerSequenceJauge(FBmpBuffer, AAnimationType, !FDonnees.Texte.empty(), ACouleurs.Fond);
  FEtat.Image = 0;
}

void TAnimationThread::SyncCaptionTitle(StringView AValue, StringView ATitle) {
  FDonnees.Texte = TexteTitreEtLegende(ATitle, AValue);
}

void TAnimationThread::SyncPosition(int32_t AMin, int32_t AMax, int32_t APosition) {
  FDonnees.Min = AMin;
  FDonnees.Max = AMax;
  FDonnees.Valeur = APosition;
}

IHorloge& TAnimationThread::HorlogeImages() {
  // Never destroyed: a thread may draw until the very end of the process.
  static IHorloge& systeme = *new THorlogeSysteme;
  return systeme;
}

void TAnimationThread::Arreter() {
  Terminate();
  FArret.Signaler();
  WaitFor();
}

void TAnimationThread::AvancerImage() {
  if (FBmpArray.empty()) return;
  const int32_t ticksParImage = FDonnees.Type == atCarreVesk ? 2 : 5;
  if (++FTicks < ticksParImage) return;
  FTicks = 0;
  if (++FEtat.Image >= static_cast<int32_t>(FBmpArray.size())) FEtat.Image = 0;
}

void TAnimationThread::DessinerDansFenetre(HDC ADc) {
  FCanvas->Lock();
  try {
    FDonnees.Maintenant = HorlogeImages().Tick();
    DessinerJauge(FBmpBuffer, FDonnees, FCouleurs, FEtat);
    ADc->Draw(0, 0, &FBmpBuffer);
  } catch (...) {
    FCanvas->Unlock();
    throw;
  }
  FCanvas->Unlock();
  ++FImagesCopiees;
}

bool TAnimationThread::ImageSuivante() {
  // The window's pixels before the section, the order of the main thread, whose painting holds
  // the pixels while the gauge's WM_PAINT takes the section.
  const HWND fenetre = FWnd;
  HDC dc = GetDC(fenetre);
  if (!dc) return true;
  bool reussi = true;
  if (FGaugeCriticalSection.TryEnter()) {
    try {
      AvancerImage();
      DessinerDansFenetre(dc);
    } catch (...) {
      // Any failure ends the animation, never the program.
      FExceptionFin = std::current_exception();
      reussi = false;
    }
    FGaugeCriticalSection.Leave();
  }
  ReleaseDC(fenetre, dc);
  return reussi;
}

void TAnimationThread::Execute() {
  // The gauge starts the thread only once its window exists, so there is always one to draw on.
  if (const int32_t attente = FWaitDisplay.exchange(0); attente > 0)
    HorlogeImages().AttendreEvenement(FArret, attente);
  while (!Terminated()) {
    if (!ImageSuivante() || Terminated()) return;
    HorlogeImages().AttendreEvenement(FArret, FPeriode);
  }
}
