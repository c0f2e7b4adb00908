#include "CommunProduits/Affichage/Plateforme/Fiches.h"

#include <QWindow>

#include <algorithm>
#include <utility>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/BandeMenu.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"

namespace {

TRect Centrer(const TRect& ARect, const TRect& AZone) {
  return Bounds(AZone.Left + (AZone.Width() - ARect.Width()) / 2,
                AZone.Top + (AZone.Height() - ARect.Height()) / 2, ARect.Width(), ARect.Height());
}

// The top-level form of the control holding the focus; null when none.
TCustomForm* FicheActive() {
  TWinControl* controle = FindControl(GetFocus());
  while (controle && controle->GetParent()) controle = controle->GetParent();
  return dynamic_cast<TCustomForm*>(controle);
}

// The top-level windows Qt moved, sized or changed the state of since the loop's last turn.
std::vector<HWND> GDeplacees;

Qt::WindowStates EtatQt(TWindowState AEtat) {
  switch (AEtat) {
    case wsMaximized:
      return Qt::WindowMaximized;
    case wsMinimized:
      return Qt::WindowMinimized;
    default:
      return Qt::WindowNoState;
  }
}

// The forms from the front to the back; the active one first while one is.
std::vector<TCustomForm*> GFiches;
TCustomForm* GFicheActive = nullptr;
// The activation goes from one form to another: Screen tells one change, not two.
bool GPassageActivation = false;

TCustomForm* FichePrincipaleAutre(const TCustomForm* AFiche) {
  TCustomForm* principale = Application() ? Application()->GetMainForm() : nullptr;
  return principale != AFiche ? principale : nullptr;
}

}  // namespace

TCustomForm::TCustomForm(TCleComposant ACle, TComponent* AOwner)
    : TCustomForm(ACle, AOwner, TForm::Classe()) {}

TCustomForm::TCustomForm(TCleComposant ACle, TComponent* AOwner, TCreateNew)
    : TCustomForm(ACle, AOwner, TCustomForm::Classe()) {
  FRacineDescriptions = nullptr;
}

TCustomForm::TCustomForm(TCleComposant ACle, TComponent* AOwner, const TClasse& ARacine)
    : TScrollingWinControl(ACle, AOwner), FRacineDescriptions(&ARacine) {
  FVisible = false;
  // A window has no parent to take a font from: its own scales with it.
  SetParentFont(false);
  // A form shows its bars only when the program asks.
  SetAutoScroll(false);
}

void TCustomForm::AfterConstruction() {
  GFiches.push_back(this);
  if (FRacineDescriptions) {
    FComponentState |= csLoading;
    AppliquerDescriptions(*this, *FRacineDescriptions);
    Loaded();
  }
  DoCreate();
}

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TCustomForm::AvantDestruction() {
  if (OnDestroy && CompteurReferences() == 0) OnDestroy(this);
  TScrollingWinControl::AvantDestruction();
  std::erase(GFiches, this);
  if (GFicheActive == this) GFicheActive = nullptr;
  // The window goes with the form's first destruction step: no message reaches it afterwards.
  DestroyHandle();
}

void TCustomForm::CreateWnd() {
  TScrollingWinControl::CreateWnd();
  TCreateParams parametres;
  CreateParams(parametres);
  THoteFenetre& hote = *Hote();
  Qt::WindowFlags drapeaux;
  if ((parametres.Style & WS_POPUP) && (parametres.ExStyle & WS_EX_TOOLWINDOW)) {
    drapeaux = Qt::Tool | Qt::FramelessWindowHint;
  } else if (parametres.Style & WS_POPUP) {
    drapeaux = hote.windowFlags();  // the base's pop-up
  } else {
    switch (BorderStyle) {
      case bsNone:
        drapeaux = Qt::Window | Qt::FramelessWindowHint;
        break;
      case bsDialog:
        drapeaux =
            Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
      case bsToolWindow:
      case bsSizeToolWin:
        drapeaux =
            Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
      default:
        drapeaux = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (BorderIcons & biSystemMenu)
          drapeaux |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (BorderIcons & biMinimize) drapeaux |= Qt::WindowMinimizeButtonHint;
        if (BorderIcons & biMaximize) drapeaux |= Qt::WindowMaximizeButtonHint;
    }
  }
  if (FormStyle == fsStayOnTop) drapeaux |= Qt::WindowStaysOnTopHint;
  hote.setWindowFlags(drapeaux);
  if (FWindowState != wsNormal) DireEtatHote();
  TCustomForm* proprietaire = PopupParent ? PopupParent : FichePrincipaleAutre(this);
  if (!proprietaire || proprietaire == this) return;
  // Transient through the native windows, not a Qt parent: each host is deleted by its own form.
  hote.winId();
  proprietaire->GetHandle();
  proprietaire->Hote()->winId();
  hote.windowHandle()->setTransientParent(proprietaire->Hote()->windowHandle());
}

bool TCustomForm::CloseQuery() {
  bool peutFermer = true;
  if (OnCloseQuery) OnCloseQuery(this, peutFermer);
  return peutFermer;
}

void TCustomForm::DoClose(TCloseAction& AAction) {
  if (OnClose) OnClose(this, AAction);
}

void TCustomForm::Close() {
  if (FFormState & fsModal) {
    ModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  if (Application() && Application()->GetMainForm() == this) return Application()->Terminate();
  switch (action) {
    case caHide:
      Hide();
      break;
    case caMinimize:
      SetWindowState(wsMinimized);
      break;
    default:
      Release();
  }
}

void TCustomForm::Release() { PostMessage(GetHandle(), CM_RELEASE, 0, 0); }

TModalResult TCustomForm::ShowModal() {
  if (GetVisible() || !GetEnabled() || (FFormState & fsModal))
    throw EInvalidOperation(u"Impossible de rendre modale une fenêtre visible");
  if (!Application() || !Application()->GetBouclePrincipale())
    throw EInvalidOperation(u"Impossible de rendre modale une fenêtre sans boucle de messages");
  const HWND focus = GetFocus();
  const HWND active = GFicheActive ? GFicheActive->GetHandle() : 0;
  const std::vector<HWND> desactivees = DisableTaskWindows(GetHandle());
  FFormState |= fsModal;
  ModalResult = mrNone;
  // Whatever ends the loop, the other forms are enabled again and the focus goes back.
  struct Fin {
    TCustomForm& Fiche;
    const std::vector<HWND>& Desactivees;
    HWND Focus;
    HWND Active;
    ~Fin() {
      Fiche.Hide();
      Fiche.FFormState &= ~fsModal;
      EnableTaskWindows(Desactivees);
      if (IsWindow(Active)) SetActiveWindow(Active);
      if (IsWindow(Focus)) ::SetFocus(Focus);
    }
  } fin{*this, desactivees, focus, active};
  Show();
  SetActiveWindow(GetHandle());
  SetFocus();
  while (true) {
    if (Application()->GetTerminated()) ModalResult = mrCancel;
    if (ModalResult != mrNone && FermerModale()) break;
    Application()->HandleMessage();
  }
  return ModalResult;
}

bool TCustomForm::FermerModale() {
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    DoClose(action);
  }
  if (action == caNone) {
    ModalResult = mrNone;
    return false;
  }
  // Freed at a later message, once ShowModal has returned: a caller that frees the form itself
  // first leaves that message to a window gone, which drops it.
  if (action == caFree) Release();
  return true;
}

void TCustomForm::SetWindowState(TWindowState AState) {
  if (AState == FWindowState) return;
  if (FWindowState == wsNormal) FBoundsNormales = GetBoundsRect();
  FWindowState = AState;
  // Told first: a window the manager keeps maximised would not take the restored bounds, and
  // the manager keeps the bounds it maximises from for its own restore.
  DireEtatHote();
  const TSize avant{GetWidth(), GetHeight()};
  if (AState != wsMinimized) SetBoundsRect(AState == wsMaximized ? ZoneTravail() : FBoundsNormales);
  if (avant == TSize{GetWidth(), GetHeight()}) SignalerTaille();
}

TWindowPlacement TCustomForm::GetWindowPlacement() const {
  return {FWindowState == wsMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL,
          FWindowState == wsNormal ? GetBoundsRect() : FBoundsNormales};
}

void TCustomForm::SetWindowPlacement(const TWindowPlacement& APlacement) {
  const TWindowState etat = APlacement.ShowCmd == SW_SHOWMAXIMIZED ? wsMaximized : wsNormal;
  if (FWindowState == wsNormal)
    SetBoundsRect(APlacement.NormalPosition);
  else
    FBoundsNormales = APlacement.NormalPosition;
  SetWindowState(etat);
}

void TCustomForm::DireEtatHote() {
  FEtatHote = FWindowState;
  THoteFenetre* hote = Hote();
  if (!hote) return;
  hote->setWindowState(EtatQt(FWindowState));
  // Qt tells the program's own request back at once; what the manager then gives the window
  // comes as its own resize.
  if (HandleAllocated()) std::erase(GDeplacees, GetHandle());
}

WPARAM TCustomForm::GenreTaille() const {
  switch (FWindowState) {
    case wsMaximized:
      return SIZE_MAXIMIZED;
    case wsMinimized:
      return SIZE_MINIMIZED;
    default:
      return SIZE_RESTORED;
  }
}

bool TCustomForm::SuivreHote() {
  THoteFenetre* hote = Hote();
  if (!hote || !hote->windowHandle()) return false;
  const Qt::WindowStates etats = hote->windowHandle()->windowStates();
  const TWindowState etat = (etats & Qt::WindowMinimized)                            ? wsMinimized
                            : (etats & (Qt::WindowMaximized | Qt::WindowFullScreen)) ? wsMaximized
                                                                                     : wsNormal;
  bool etatChange = false;
  if (etat != FEtatHote) {
    FEtatHote = etat;
    if (etat != FWindowState) {
      if (FWindowState == wsNormal) FBoundsNormales = GetBoundsRect();
      FWindowState = etat;
      etatChange = true;
    }
  }
  const TRect avant = GetBoundsRect();
  // An iconified window keeps its geometry for its return.
  if (etat != wsMinimized && hote->isVisible()) SetBoundsRect(RectCouche(hote->geometry()));
  if (etatChange && avant.Width() == GetWidth() && avant.Height() == GetHeight()) SignalerTaille();
  return etatChange || avant != GetBoundsRect();
}

void SignalerGeometrieHote(THoteFenetre& AHote) {
  // Qt may tell a window while it is being made.
  if (!AHote.Controle().HandleAllocated()) return;
  const HWND fenetre = AHote.Controle().GetHandle();
  if (std::ranges::find(GDeplacees, fenetre) == GDeplacees.end()) GDeplacees.push_back(fenetre);
}

bool SuivreFenetresDeplacees() {
  bool suivie = false;
  for (const HWND fenetre : std::exchange(GDeplacees, {}))
    if (THoteFenetre* hote = TrouverHote(fenetre))
      if (auto* fiche = dynamic_cast<TCustomForm*>(&hote->Controle()))
        suivie = fiche->SuivreHote() || suivie;
  return suivie;
}

TRect TCustomForm::ZoneTravail() const {
  return Screen()->MonitorFromRect(GetBoundsRect())->WorkareaRect();
}

void TCustomForm::PlacerSelonPosition() {
  TCustomForm* reference = nullptr;
  switch (Position) {
    case poDesktopCenter:
      return SetBoundsRect(Centrer(GetBoundsRect(), Screen()->GetDesktopRect()));
    case poOwnerFormCenter:
      reference = dynamic_cast<TCustomForm*>(GetOwner());
      if (reference == this) reference = nullptr;
      [[fallthrough]];
    case poMainFormCenter:
      if (!reference) reference = FichePrincipaleAutre(this);
      if (reference) return SetBoundsRect(Centrer(GetBoundsRect(), reference->GetBoundsRect()));
      [[fallthrough]];
    case poScreenCenter: {
      const TCustomForm* selon = this;
      if (DefaultMonitor == dmActiveForm) reference = FicheActive();
      if (DefaultMonitor == dmMainForm || (DefaultMonitor == dmActiveForm && !reference))
        reference = FichePrincipaleAutre(this);
      if (reference) selon = reference;
      const TMonitor* moniteur = DefaultMonitor == dmPrimary
                                     ? Screen()->GetMonitors(0)
                                     : Screen()->MonitorFromRect(selon->GetBoundsRect());
      if (moniteur) SetBoundsRect(Centrer(GetBoundsRect(), moniteur->WorkareaRect()));
      return;
    }
    default:
      return;
  }
}

bool TCustomForm::AccepterTaille(int32_t& AWidth, int32_t& AHeight) {
  bool accepte = true;
  if (OnCanResize) OnCanResize(this, AWidth, AHeight, accepte);
  if (!accepte) return false;
  if (!OnConstrainedResize) return true;
  TSizeConstraints limites = GetConstraints();
  OnConstrainedResize(this, limites.MinWidth, limites.MinHeight, limites.MaxWidth,
                      limites.MaxHeight);
  if (limites.MinWidth > 0) AWidth = std::max(AWidth, limites.MinWidth);
  if (limites.MaxWidth > 0) AWidth = std::min(AWidth, limites.MaxWidth);
  if (limites.MinHeight > 0) AHeight = std::max(AHeight, limites.MinHeight);
  if (limites.MaxHeight > 0) AHeight = std::min(AHeight, limites.MaxHeight);
  return true;
}

void TCustomForm::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  if ((AWidth != GetWidth() || AHeight != GetHeight()) && !AccepterTaille(AWidth, AHeight)) return;
  TScrollingWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (FVisible && !FChangementDpi) VerifierDpi();
}

void TCustomForm::VerifierDpi() {
  const TMonitor* moniteur = Screen()->MonitorFromRect(GetBoundsRect());
  const int32_t dpi = moniteur ? moniteur->PixelsPerInch() : FCurrentPPI;
  if (dpi == FCurrentPPI) return;
  TRect suggere = Bounds(GetLeft(), GetTop(), MulDiv(GetWidth(), dpi, FCurrentPPI),
                         MulDiv(GetHeight(), dpi, FCurrentPPI));
  Perform(WM_DPICHANGED, static_cast<WPARAM>(dpi) | (static_cast<WPARAM>(dpi) << 16),
          reinterpret_cast<LPARAM>(&suggere));
}

void TCustomForm::ChangerDpi(int32_t ADpi, const TRect& ASuggere) {
  if (!Scaled) {
    FCurrentPPI = ADpi;
    return;
  }
  FChangementDpi = true;
  try {
    ChangeScale(ADpi, FCurrentPPI);
    FCurrentPPI = ADpi;
    SetBoundsRect(ASuggere);
  } catch (...) {
    FChangementDpi = false;
    throw;
  }
  FChangementDpi = false;
}

void TCustomForm::ChangeScale(int32_t AM, int32_t AD) {
  TScrollingWinControl::ChangeScale(AM, AD);
  if (!FChangementDpi) return;
  // The controls scaled at the former dpi: they measure again at the new one, before what a
  // descendant lays out after this call.
  FCurrentPPI = AM;
  NotifyControls(WM_DPICHANGED_AFTERPARENT);
}

void TCustomForm::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_ACTIVATE: {
      // Qt tells the window that comes before the one that goes, and may tell a state twice:
      // the form that goes hears it first, and each change is told once.
      const bool active = (AMessage.WParam & 0xFFFF) != WA_INACTIVE;
      if (active == FActive) break;
      if (active && GFicheActive && GFicheActive != this) {
        GPassageActivation = true;
        try {
          GFicheActive->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
        } catch (...) {
          GPassageActivation = false;
          throw;
        }
        GPassageActivation = false;
      }
      // The frame's state first, as the platform tells it: the main screens recolour their band.
      Perform(WM_NCACTIVATE, active ? 1 : 0, 0);
      FActive = active;
      const bool etaitActive = GFicheActive == this;
      if (FActive) {
        GFicheActive = this;
        std::erase(GFiches, this);
        GFiches.insert(GFiches.begin(), this);
        if (OnActivate) OnActivate(this);
      } else {
        if (etaitActive) GFicheActive = nullptr;
        AnnulerModeCapture(*this);
        if (OnDeactivate) OnDeactivate(this);
      }
      if (FActive || (etaitActive && !GPassageActivation)) FicheActiveChangee();
      break;
    }
    case WM_DPICHANGED:
      ChangerDpi(static_cast<int32_t>(AMessage.WParam & 0xFFFF),
                 *reinterpret_cast<const TRect*>(AMessage.LParam));
      MessageBandeMenu(*this, AMessage);
      break;
    case WM_CLOSE:
      Close();
      break;
    case CM_RELEASE:
      Detruire(this);  // nothing of the form is used afterwards
      break;
    case WM_SYSCOMMAND:
      if (AMessage.WParam == SC_DRAGMOVE) {
        if (Hote() && Hote()->windowHandle()) Hote()->windowHandle()->startSystemMove();
        break;
      }
      switch (AMessage.WParam & 0xFFF0) {
        case SC_CLOSE:
          Close();
          break;
        case SC_MINIMIZE:
          SetWindowState(wsMinimized);
          break;
        case SC_MAXIMIZE:
          SetWindowState(wsMaximized);
          break;
        case SC_RESTORE:
          SetWindowState(wsNormal);
          break;
        default:
          TScrollingWinControl::WndProc(AMessage);
      }
      break;
    case CM_VISIBLECHANGED:
      if (FVisible && !FPlacee) {
        FPlacee = true;
        VerifierDpi();  // the size it has on the monitor it starts on
        const int32_t ppi = FCurrentPPI;
        // Placing it on a monitor of another dpi scales it (SetBounds): placed again with that
        // size.
        PlacerSelonPosition();
        if (FCurrentPPI != ppi) PlacerSelonPosition();
      } else if (FVisible) {
        VerifierDpi();
      }
      TScrollingWinControl::WndProc(AMessage);
      break;
    default:
      TScrollingWinControl::WndProc(AMessage);
      MessageBandeMenu(*this, AMessage);
  }
}

bool TCustomForm::IsShortCut(TShortCut AShortCut) {
  bool traite = false;
  if (OnShortCut) OnShortCut(AShortCut, traite);
  if (traite) return true;
  if (Menu && Menu->IsShortCut(AShortCut)) return true;
  for (TCustomActionList* liste : std::vector<TCustomActionList*>(FListesActions))
    if (liste->IsShortCut(AShortCut)) return true;
  return false;
}

void TCustomForm::MettreAJourActions(uint64_t AEtape) {
  for (TCustomActionList* liste : FListesActions)
    for (int32_t j = 0; j < liste->GetActionCount(); ++j)
      liste->GetActions(j)->MettreAJourEtape(AEtape);
}

void TCustomForm::Notification(TComponent* AComponent, TOperation AOperation) {
  TScrollingWinControl::Notification(AComponent, AOperation);
  if (AOperation == opRemove)
    std::erase(FListesActions, AComponent);
  else if (auto* liste = dynamic_cast<TCustomActionList*>(AComponent);
           liste && liste->GetOwner() == this) {
    // Told of its free even once it has moved to another owner.
    FListesActions.push_back(liste);
    liste->FreeNotification(this);
  }
}

TCustomForm* GetParentForm(TControl* AControl) {
  while (AControl && AControl->GetParent()) AControl = AControl->GetParent();
  return dynamic_cast<TCustomForm*>(AControl);
}

bool RouterRaccourci(TControl& AControle, uint16_t ATouche) {
  if (ATouche == VK_SHIFT || ATouche == VK_CONTROL || ATouche == VK_MENU) return false;
  TShiftState etat = 0;
  if (GetKeyState(VK_SHIFT) < 0) etat |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) etat |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) etat |= ssAlt;
  const TShortCut raccourci = ShortCut(ATouche, etat);
  TControl* controle = &AControle;
  while (controle && !controle->PopupMenu) controle = controle->GetParent();
  if (auto* menu = controle ? dynamic_cast<TMenu*>(controle->PopupMenu) : nullptr;
      menu && menu->IsShortCut(raccourci))
    return true;
  TControl* fiche = &AControle;
  while (fiche->GetParent()) fiche = fiche->GetParent();
  auto* form = dynamic_cast<TCustomForm*>(fiche);
  if (form && form->IsShortCut(raccourci)) return true;
  bool traite = false;
  if (Application() && Application()->OnShortCut) Application()->OnShortCut(raccourci, traite);
  return traite;
}

bool EnableWindow(HWND AFenetre, bool AActiver) {
  THoteFenetre* hote = TrouverHote(AFenetre);
  if (!hote) return false;
  const bool etaitDesactivee = !hote->isEnabled();
  hote->setEnabled(AActiver);
  return etaitDesactivee;
}

bool SetActiveWindow(HWND AFenetre) {
  THoteFenetre* hote = TrouverHote(AFenetre);
  if (!hote || !hote->isWindow()) return false;
  hote->activateWindow();
  return true;
}

void THoteFenetre::changeEvent(QEvent* AEvenement) {
  QWidget::changeEvent(AEvenement);
  if (!isWindow()) return;
  if (AEvenement->type() == QEvent::WindowStateChange) SignalerGeometrieHote(*this);
  if (AEvenement->type() != QEvent::ActivationChange) return;
  FControle.Perform(WM_ACTIVATE, isActiveWindow() ? WA_ACTIVE : WA_INACTIVE, 0);
}

// Followed at the loop's next turn, once Qt has told everything it had: the answers to the
// program's own requests that came meanwhile then leave nothing to follow.
void THoteFenetre::resizeEvent(QResizeEvent* AEvenement) {
  QWidget::resizeEvent(AEvenement);
  if (isWindow()) SignalerGeometrieHote(*this);
}

void THoteFenetre::moveEvent(QMoveEvent* AEvenement) {
  QWidget::moveEvent(AEvenement);
  if (isWindow()) SignalerGeometrieHote(*this);
}

int32_t TScreen::GetFormCount() const { return static_cast<int32_t>(GFiches.size()); }

TCustomForm* TScreen::GetForms(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < GetFormCount() ? GFiches[AIndex] : nullptr;
}

TCustomForm* TScreen::GetActiveForm() const { return GFicheActive; }

bool IsWindowEnabled(HWND AFenetre) {
  const THoteFenetre* hote = TrouverHote(AFenetre);
  return hote && hote->isEnabled();
}

std::vector<HWND> DisableTaskWindows(HWND AFenetre) {
  std::vector<HWND> desactivees;
  // Every top-level form, whoever owns it: a panel owned by the main form, left enabled under a
  // modal form shown over it, would still take keys and clicks.
  for (TCustomForm* fiche : std::vector<TCustomForm*>(GFiches)) {
    if (fiche->GetParent() || !fiche->HandleAllocated() || !fiche->Showing()) continue;
    const HWND fenetre = fiche->GetHandle();
    if (fenetre == AFenetre || !IsWindowEnabled(fenetre)) continue;
    EnableWindow(fenetre, false);
    desactivees.push_back(fenetre);
  }
  return desactivees;
}

void EnableTaskWindows(const std::vector<HWND>& AFenetres) {
  for (const HWND fenetre : AFenetres)
    if (IsWindow(fenetre)) EnableWindow(fenetre, true);
}

bool GetWindowPlacement(HWND AFenetre, TWindowPlacement& APlacement) {
  const auto* fiche = dynamic_cast<const TCustomForm*>(FindControl(AFenetre));
  if (fiche) APlacement = fiche->GetWindowPlacement();
  return fiche != nullptr;
}

bool SetWindowPlacement(HWND AFenetre, const TWindowPlacement& APlacement) {
  auto* fiche = dynamic_cast<TCustomForm*>(FindControl(AFenetre));
  if (fiche) fiche->SetWindowPlacement(APlacement);
  return fiche != nullptr;
}
