#pragma once

#include <atomic>
#include <cstdint>
#include <exception>

#include "CommunProduits/Affichage/Controles/DessinJauge.h"
#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Affichage/Noyau/Threads.h"
#include "CommunProduits/Plateforme/Evenement.h"
#include "CommunProduits/Plateforme/Horloge.h"

// The thread that draws a running gauge's frames onto its window while the main thread is busy.
// Each frame is drawn into the thread's own bitmap and copied onto the window's canvas (GetDC),
// which the layer shows at the main loop's next turn.
//
// Thread: created, fed (SyncProps, SyncCaptionTitle, SyncPosition) and stopped by the main thread,
// which holds the shared section around every call made once the thread runs; the thread takes the
// section only by TryEnter and skips the frame when it is held. Its sleeps end at once on Arreter.
// Its frames and elapsed time keep real time on a system clock of its own, whatever clock the
// program's timers read: a clock set for a while (a test's) may go while the thread still runs.
class TAnimationThread final : public TThread {
 public:
  KZ_CLASSE(TAnimationThread, TThread)
  explicit TAnimationThread(TCriticalSection& ASection);

  // ACanvas: the gauge's own canvas, locked while a frame reaches the window.
  void SyncProps(HWND AWnd, TCanvas* ACanvas, int32_t AWidth, int32_t AHeight,
                 const TCouleursJauge& ACouleurs, int32_t AWaitDisplay,
                 TProgressionAnimation AAnimationType, TProgressCaptions ACaptions);
  void SyncCaptionTitle(StringView AValue, StringView ATitle);
  void SyncPosition(int32_t AMin, int32_t AMax, int32_t APosition);
  // ATick read on HorlogeImages().
  void SetStartAtTime(int64_t ATick) { FDonnees.Debut = ATick; }
  // The system clock, for the process's life.
  static IHorloge& HorlogeImages();

  // Terminates, ends the current sleep and joins.
  void Arreter();
  // Frames copied to the window so far.
  int64_t ImagesCopiees() const { return FImagesCopiees.load(); }
  // What ended the thread before it was asked to stop; null otherwise. After Arreter.
  std::exception_ptr ExceptionFin() const { return FExceptionFin; }

 protected:
  void Execute() override;

 private:
  void AvancerImage();
  // One frame when the section is free; false when drawing failed (the thread ends).
  bool ImageSuivante();
  void DessinerDansFenetre(HDC ADc);

  TCriticalSection& FGaugeCriticalSection;
  TEvenement FArret;
  // Read before the section is taken.
  std::atomic<HWND> FWnd{0};
  TCanvas* FCanvas = nullptr;
  TBitmap FBmpBuffer;
  TImagesJauge FBmpArray;
  TDonneesJauge FDonnees;
  TCouleursJauge FCouleurs;
  TEtatAnimation FEtat;
  int32_t FTicks = 0;
  std::atomic<int32_t> FWaitDisplay{0};
  // The type's frame period, read by the thread between frames without the section.
  std::atomic<int32_t> FPeriode{PeriodeImageJauge(at3CarresAdmin)};
  std::atomic<int64_t> FImagesCopiees{0};
  std::exception_ptr FExceptionFin;
};
