#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Affichage/Controles/DoubleTampon.h"
#include "CommunProduits/Affichage/Controles/FilAnimation.h"
#include "CommunProduits/Affichage/Controles/TypesProgression.h"

// The endless gauge of the wait windows: a ring, sliding squares or an image sequence that keeps
// moving while the main thread waits, drawn by a TAnimationThread of its own while it runs, and as
// a still image by the main thread otherwise.
//
// Thread: main thread. It holds the section shared with the animation thread around every window
// message and every change handed to the thread.
class TKzGaugeInfinie : public TKzDoubleBufferedCtrl {
 public:
  KZ_CLASSE(TKzGaugeInfinie, TKzDoubleBufferedCtrl)
  TKzGaugeInfinie(TCleComposant ACle, TComponent* AOwner);

  TProgressionAnimation GetAnimationType() const { return FAnimationType; }
  void SetAnimationType(TProgressionAnimation AValeur);
  TProgressCaptions GetProgressCaptions() const { return FProgressCaptions; }
  void SetProgressCaptions(TProgressCaptions AValeur);
  bool GetStartAuto() const { return FStartAuto; }
  void SetStartAuto(bool AValeur) { FStartAuto = AValeur; }
  void SetDelaiAffichage(int32_t AMs) { FDelaiAffichage = AMs; }
  void SetTitre(StringView ATitre) { FTitre = ATitre; }
  void SetJeuCouleur(const TJeuxCouleurs& AJeu) { FJeuCouleur = AJeu; }
  void SetCouleurFond(TColor ACouleur) { FCouleurFond = ACouleur; }

  // The range from the smaller to the larger bound; the value clamped into a non-empty range.
  void SetProgression(int32_t AMin, int32_t AMax, int32_t AValeur);
  void RemettreAZero() { SetProgression(FMin, FMax, 0); }
  int32_t GetMin() const { return FMin; }
  int32_t GetMax() const { return FMax; }
  int32_t GetPosition() const { return FPosition; }

  // 96-dpi pixels; the wait window scales it.
  int32_t HauteurPreferee() const { return FAnimationType == at3CarresAdmin ? 22 : 168; }
  TColor CouleurFondEffective() const;
  TColor GetCouleurFondSauvee() const { return FCouleurFondSauvee; }

  // Starts the thread once the window exists; does nothing while one runs.
  void Demarrer();
  // Stops and joins the thread; returns without waiting out its sleep.
  void Arreter();
  bool EnMarche() const;
  // The running thread, for its frame count; null when stopped.
  const TAnimationThread* FilAnimation() const { return FAnimationThread.get(); }

  void SetParent(TWinControl* AParent) override;

 protected:
  void AvantDestruction() override;
  void WndProc(TMessage& AMessage) override;
  void DestroyWnd() override;
  void ApresRetaillage() override;
  void Dessiner(int32_t AWidth, int32_t AHeight) override;

 private:
  bool ThreadActif() const;
  bool Verrouiller();
  void Deverrouiller();
  void SynchroniserProprietes();
  void EnvoyerProprietes(int32_t AAttente);

  TPossede<TAnimationThread> FAnimationThread;
  bool FStartAuto = false;
  std::unique_ptr<TCriticalSection> FSection;
  bool FVerrouille = false;
  TProgressionAnimation FAnimationType = at3CarresAdmin;
  TProgressCaptions FProgressCaptions = 0;
  int32_t FMin = 0;
  int32_t FMax = 100;
  int32_t FPosition = 0;
  TJeuxCouleurs FJeuCouleur;
  int32_t FDelaiAffichage = 0;
  String FTitre;
  TColor FCouleurFondSauvee = clNone;
  TColor FCouleurFond = clNone;
};
