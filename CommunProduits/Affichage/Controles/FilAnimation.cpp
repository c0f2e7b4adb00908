#include "CommunProduits/Affichage/Controles/FilAnimation.h"

#include <algorithm>

#include "CommunProduits/Affichage/Plateforme/Peinture.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Plateforme/Horloge.h"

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
  FDonnees.Legendes = ACaptions;
  FBmpArray = ChargerSequenceJauge(FBmpBuffer, AAnimationType, !FDonnees.Texte.empty(),
                                   ACouleurs.Fond);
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

void TAnimationThread::DessinerDansFenetre() {
  HDC dc = GetDC(FWnd);
  if (!dc) return;
  FCanvas->Lock();
  try {
    FDonnees.Maintenant = Horloge().Tick();
    DessinerJauge(FBmpBuffer, FDonnees, FCouleurs, FEtat);
    dc->Draw(0, 0, &FBmpBuffer);
  } catch (...) {
    FCanvas->Unlock();
    ReleaseDC(FWnd, dc);
    throw;
  }
  FCanvas->Unlock();
  ReleaseDC(FWnd, dc);
  ++FImagesCopiees;
}

void TAnimationThread::Execute() {
  // The gauge starts the thread only once its window exists, so there is always one to draw on.
  if (const int32_t attente = FWaitDisplay.exchange(0); attente > 0)
    Horloge().AttendreEvenement(FArret, attente);
  while (!Terminated()) {
    if (FGaugeCriticalSection.TryEnter()) {
      try {
        AvancerImage();
        DessinerDansFenetre();
      } catch (...) {
        // Any failure ends the animation, never the program.
        FExceptionFin = std::current_exception();
        FGaugeCriticalSection.Leave();
        return;
      }
      FGaugeCriticalSection.Leave();
    }
    if (Terminated()) return;
    Horloge().AttendreEvenement(FArret, PeriodeImageJauge(FDonnees.Type));
  }
}
