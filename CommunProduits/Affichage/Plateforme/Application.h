#pragma once

#include <functional>
#include <memory>

#include "CommunProduits/Affichage/Noyau/EvenementsApplication.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"
#include "CommunProduits/Application/ApplicationBoiteAOutils.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"

class TBouclePrincipaleQt;

// The toolkit's application object, one per process (Application()): it owns the forms, knows the
// main form, and carries the application base's idle and message hooks through its
// TApplicationEvents. Made by TApplicationProgramme. Thread: main thread.
class TApplication final : public TComponent, public IApplicationBoiteAOutils {
 public:
  KZ_CLASSE(TApplication, TComponent)
  explicit TApplication(TCleComposant ACle, TComponent* AOwner);
  ~TApplication() override;

  // The first form made by CreateForm; null when none or once it has gone.
  TCustomForm* GetMainForm() const { return FMainForm; }
  void Terminate();
  // Terminate called or the quit message processed.
  bool GetTerminated() const;
  // One message, or the idle step when none is there.
  void HandleMessage();
  // The messages ready now, without idle step.
  void ProcessMessages();
  // The name the desktop shows for the application.
  const String& GetTitle() const { return FTitle; }
  void SetTitle(StringView ATitle);

  // The form made through CreerComposantDans (AReference set before its creation code), owned by
  // the application; the first one is the main form. The skin styling hook then runs on it.
  template <class T>
  void CreateForm(T*& AReference) {
    CreerComposantDans(AReference, this);
    if constexpr (std::is_base_of_v<TCustomForm, T>) ApresCreationFiche(*AReference);
  }

  // The loop over Qt on these sources; the application keeps it (not owned) as its loop.
  std::unique_ptr<TBouclePrincipaleQt> CreerBouclePrincipale(
      std::unique_ptr<ISourcesBouclePrincipale> ASources);
  TBouclePrincipaleQt* GetBouclePrincipale() const { return FBoucle; }

  // The skin's colour and style elements applied to each new form; null: none.
  void SetStyleSkin(std::function<void(TCustomForm& AForm)> AStyleSkin) {
    FStyleSkin = std::move(AStyleSkin);
  }
  // Called by each switch of theme before the forms are told (CM_STYLECHANGED) and repainted:
  // the colours the controls took from the previous theme change with it; null: none.
  void SetSurChangementTheme(std::function<void()> ASurChangement) {
    FSurChangementTheme = std::move(ASurChangement);
  }
  void ChangementTheme() {
    if (FSurChangementTheme) FSurChangementTheme();
  }

  // The hint manager (Indications.h): its settings, then what shows or hides the hint now.
  bool ShowHint = true;
  int32_t HintPause = 500;
  int32_t HintShortPause = 50;
  int32_t HintHidePause = 2500;
  TColor HintColor = clInfoBk;
  std::function<void(String& AHintStr, bool& ACanShow, THintInfo& AHintInfo)> OnShowHint;
  void ActivateHint(TPoint ACursorPos);
  void CancelHint();
  void HideHint();
  // The window of the hint shown or last shown; null when none.
  THintWindow* FenetreIndication() const;

  // The program is active while one of its forms is: when the first takes the activation, or the
  // last loses it to no other, WM_ACTIVATEAPP (WParam 1 or 0) goes to every form, then OnActivate
  // or OnDeactivate (Activation.cpp).
  bool GetActive() const { return FActive; }
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  // Asked last, after the focused control's popup menu and its form (RouterRaccourci).
  TShortCutEvent OnShortCut;

  // Input filters (Entrees.h), run in installation order; the number removes one.
  int32_t AjouterFiltreEntrees(TFiltreEntrees AFiltre);
  void RetirerFiltreEntrees(int32_t ANumero);

  void Initialiser(TypeSurInactivite ASurInactivite, TypeSurMessage ASurMessage,
                   std::function<void()> ASurQuitter) override;
  void Finaliser() override;
  // DisableTaskWindows and EnableTaskWindows, the list held on the heap in between.
  void* DesactiverFenetres() override;
  void ReactiverFenetres(void* AFenetres) override;

 protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override;

 private:
  friend class TBouclePrincipaleQt;
  friend void FicheActiveChangee();
  friend void DefinirActivationProgramme(bool AActive);

  void ApresCreationFiche(TCustomForm& AFiche);
  void FinirIndications();
  void SurInactivite(TObject* ASender, bool& ADone);
  // The idle step's updates of the visible forms' actions, each action once.
  void MettreAJourActions();
  void SurMessage(TMsg& AMessage, bool& AHandled);
  void ChangerActivation(bool AActive);

  String FTitle;
  TCustomForm* FMainForm = nullptr;
  TBouclePrincipaleQt* FBoucle = nullptr;
  TApplicationEvents* FApplicationEvents = nullptr;  // owned
  TypeSurInactivite FSurInactivite;
  TypeSurMessage FSurMessage;
  std::function<void(TCustomForm&)> FStyleSkin;
  std::function<void()> FSurChangementTheme;
  uint64_t FEtapeActions = 0;  // the idle step's number: each action updates once in a step
  bool FActive = false;
};

// Null before TApplicationProgramme and after it.
TApplication* Application();

// A test seam: the program activated or deactivated as the desktop tells it (offscreen, no window
// takes the activation from another program).
void DefinirActivationProgramme(bool AActive);

// For main, right after BloquerSignauxArret (Qt starts threads that must inherit the blocked
// signals) and before the application object: one pixel of Qt is one device pixel (no Qt
// scaling), the X11 platform unless one is asked (the program places its windows itself, which
// Wayland clients cannot), then Qt's application and the toolkit's. Both go with it.
class TApplicationProgramme {
 public:
  TApplicationProgramme(int& AArgc, char** AArgv);
  ~TApplicationProgramme();
  TApplicationProgramme(const TApplicationProgramme&) = delete;
  TApplicationProgramme& operator=(const TApplicationProgramme&) = delete;
};

// The layer's form creation (Application()->CreateForm): AReference holds the form during its
// creation code, and is null again when that raises (the form destroyed).
template <class T>
void CreerFiche(T*& AReference) {
  Application()->CreateForm(AReference);
}
