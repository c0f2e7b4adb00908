#pragma once

#include <functional>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Descriptions.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Application/TraitementDiffere.h"

enum TPosition : uint8_t {
  poDesigned,
  // The three default positions keep the designed bounds: the program places its windows itself.
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
enum TDefaultMonitor : uint8_t { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };
enum TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
enum TFormBorderStyle : uint8_t {
  bsNone,
  bsSingle,
  bsSizeable,
  bsDialog,
  bsToolWindow,
  bsSizeToolWin
};
using TBorderIcons = uint8_t;
inline constexpr TBorderIcons biSystemMenu = 1;
inline constexpr TBorderIcons biMinimize = 2;
inline constexpr TBorderIcons biMaximize = 4;
inline constexpr TBorderIcons biHelp = 8;
enum TFormStyle : uint8_t { fsNormal, fsStayOnTop };

// WM_SYSCOMMAND's commands; the low four bits are the platform's own and ignored.
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_RESTORE = 0xF120;
// Moving the window by its caption, as a press on a frameless form's own title asks.
inline constexpr WPARAM SC_DRAGMOVE = 0xF012;

// WM_ACTIVATE's low word.
inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;

using TFormState = uint8_t;
inline constexpr TFormState fsCreating = 1;
inline constexpr TFormState fsVisible = 2;
inline constexpr TFormState fsShowing = 4;
inline constexpr TFormState fsModal = 8;

// The platform's values.
using TModalResult = int32_t;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrClose = 8;

// A form's placement: the bounds it has in the normal state, or gets back when restored, and the
// state it shows in (SW_SHOWNORMAL or SW_SHOWMAXIMIZED).
inline constexpr uint32_t SW_SHOWNORMAL = 1;
inline constexpr uint32_t SW_SHOWMAXIMIZED = 3;
struct TWindowPlacement {
  uint32_t ShowCmd = SW_SHOWNORMAL;
  TRect NormalPosition;
};

using TCloseQueryEvent = TDelegue<void(TObject*, bool&)>;
using TShortCutEvent = TDelegue<void(TShortCut, bool&)>;
using TCloseEvent = TDelegue<void(TObject*, TCloseAction&)>;
// A change of size asked (by the program or the window manager): NewWidth and NewHeight may be
// changed, Resize false refuses it.
using TCanResizeFormEvent =
    TDelegue<void(TObject*, int32_t& ANewWidth, int32_t& ANewHeight, bool& AResize)>;
// The bounds a change of size is held to, Constraints' given first (0: no bound).
using TConstrainedResizeEvent = TDelegue<void(TObject*, int32_t& AMinWidth, int32_t& AMinHeight,
                                              int32_t& AMaxWidth, int32_t& AMaxHeight)>;

// A top-level window. Closing the main form ends the application; Release frees the form once the
// messages queued before it are processed (CM_RELEASE). A form's bounds are its client area: the
// window manager draws the frame outside. Position places it once, when it is first shown, on the
// work area of the monitor DefaultMonitor picks. Thread: main thread.
class TCustomForm : public TScrollingWinControl {
 public:
  KZ_CLASSE(TCustomForm, TScrollingWinControl)
  // Made from the descriptions of its classes below TForm (Descriptions.h), then OnCreate.
  TCustomForm(TCleComposant ACle, TComponent* AOwner);
  // From those below ARacine: a base of the program's forms that has no description itself.
  TCustomForm(TCleComposant ACle, TComponent* AOwner, const TClasse& ARacine);
  // Bare: no description.
  TCustomForm(TCleComposant ACle, TComponent* AOwner, TCreateNew);

  // CloseQuery, then OnClose with caHide by default. A modal form only sets ModalResult to
  // mrCancel: its loop closes it. caFree releases the form (CM_RELEASE), so that the handler that
  // closed it can still return through it.
  void Close();
  // OnCloseQuery's answer, True without handler.
  virtual bool CloseQuery();
  void Release();

  // The other forms of the application disabled, the form shown with fsModal and the loop run
  // until ModalResult is not mrNone (mrCancel when the application terminates) and the form
  // closes: CloseQuery, then OnClose with caHide by default, caNone keeping it open and caFree
  // releasing it; then the form hides, the other forms are enabled and the focus goes back.
  TModalResult ShowModal();
  TModalResult ModalResult = mrNone;
  TFormState GetFormState() const { return FFormState; }

  // Read when the window is made: the window manager's frame and buttons, and whether it stays
  // above the others. A pop-up with WS_EX_TOOLWINDOW in CreateParams is a frameless tool window.
  TFormBorderStyle BorderStyle = bsSizeable;
  TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
  TFormStyle FormStyle = fsNormal;
  // The window the form is transient for (the window manager keeps it above and lists only the
  // main form); null: the main form. Read when the window is made.
  TCustomForm* PopupParent = nullptr;

  TPosition Position = poDesigned;
  TDefaultMonitor DefaultMonitor = dmActiveForm;
  TWindowState GetWindowState() const { return FWindowState; }
  // wsMaximized: the work area of the form's monitor; wsNormal gives back the bounds it left.
  // The window manager is told the state, so its buttons and its own restore agree; the
  // geometry it then gives a maximised window is followed. Its maximising, restoring and
  // minimising come as the same change (Qt's window state and geometry followed at the loop's
  // next turn), with WM_SIZE of their kind.
  void SetWindowState(TWindowState AState);
  TWindowPlacement GetWindowPlacement() const;
  // The normal bounds taken, then maximised over them or shown normal at them.
  void SetWindowPlacement(const TWindowPlacement& APlacement);

  // The logical dpi of the monitor the form was last scaled for; 96 until it is shown. Moving it
  // to a monitor of another dpi (SetBounds, or shown there) sends WM_DPICHANGED (the new dpi in
  // both words of WParam, LParam the suggested TRect: the same corner, the size scaled), whose
  // handling scales the form's controls (ChangeScale) and takes the suggested bounds when Scaled.
  int32_t GetCurrentPPI() const { return FCurrentPPI; }
  // While WM_DPICHANGED scales the form. CurrentPPI is still the former dpi while the controls
  // scale; then, before the form's ChangeScale returns to a descendant's, it is the new one and
  // the controls are told WM_DPICHANGED_AFTERPARENT, at which they measure again.
  bool ChangementDpiEnCours() const { return FChangementDpi; }
  // False: the form keeps its pixel sizes on every monitor (CurrentPPI still follows).
  bool Scaled = true;
  // A new size goes through OnCanResize, then OnConstrainedResize's bounds.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  TCanResizeFormEvent OnCanResize;
  TConstrainedResizeEvent OnConstrainedResize;

  // Not owned: the form's owner or the form frees it.
  TMainMenu* Menu = nullptr;
  TShortCutEvent OnShortCut;
  // OnShortCut, then the main menu, then the form's action lists; true when one took it.
  virtual bool IsShortCut(TShortCut AShortCut);
  // The action lists the form owns, updated (each action once) at idle time while it shows.
  void MettreAJourActions(uint64_t AEtape);

  // The form sees the keys of its controls before them.
  bool KeyPreview = false;
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TCloseQueryEvent OnCloseQuery;
  TCloseEvent OnClose;
  // WM_ACTIVATE: WM_NCACTIVATE (1 active, 0 not) first, then the form comes to the front of
  // Screen()'s forms.
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  bool GetActive() const { return FActive; }

 protected:
  void AfterConstruction() override;
  void AvantDestruction() override;
  void WndProc(TMessage& AMessage) override;
  void CreateWnd() override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  // The creation code of the form: OnCreate.
  virtual void DoCreate();
  virtual void DoClose(TCloseAction& AAction);
  WPARAM GenreTaille() const override;
  void ChangeScale(int32_t AM, int32_t AD) override;

 private:
  friend bool SuivreFenetresDeplacees();
  // The window's state and geometry as the window manager left them: the form's bounds and
  // window state follow them (WM_SIZE, WM_MOVE, realigning, painting); true when they changed.
  bool SuivreHote();
  // Qt, and through it the window manager, told the form's window state.
  void DireEtatHote();
  // The bounds Position gives before the first showing.
  void PlacerSelonPosition();
  // ShowModal's closing once ModalResult is set; false when the form stays open (ModalResult is
  // then mrNone again).
  bool FermerModale();
  // False when OnCanResize refuses the size; otherwise the size as the events leave it.
  bool AccepterTaille(int32_t& AWidth, int32_t& AHeight);
  TRect ZoneTravail() const;
  // WM_DPICHANGED when the form's monitor has another dpi than the form.
  void VerifierDpi();
  void ChangerDpi(int32_t ADpi, const TRect& ASuggere);

  const TClasse* FRacineDescriptions;  // null: made bare
  TFormState FFormState = 0;
  TWindowState FWindowState = wsNormal;
  // The state the window was last told or seen in: another one came from outside.
  TWindowState FEtatHote = wsNormal;
  TRect FBoundsNormales;
  bool FPlacee = false;
  int32_t FCurrentPPI = 96;
  bool FChangementDpi = false;
  bool FActive = false;
  // The action lists the form owns, kept as they come and go: the idle step walks them often.
  std::vector<TCustomActionList*> FListesActions;
};

class TForm : public TCustomForm {
 public:
  KZ_CLASSE(TForm, TCustomForm)
  using TCustomForm::TCustomForm;
};

// The form at the top of the control's parents (the control itself when it is one); null when
// none.
TCustomForm* GetParentForm(TControl* AControl);

// A key pressed in AControle as a shortcut, never through the toolkit's: the popup menu of the
// control or of its nearest parent that has one, then its form (IsShortCut), then the
// application's OnShortCut; true when taken.
bool RouterRaccourci(TControl& AControle, uint16_t ATouche);

// A disabled window's host takes no input; its controls keep their Enabled and their look.
bool EnableWindow(HWND AFenetre, bool AActiver);
// Asks the window manager to activate the top-level window; WM_ACTIVATE follows from it.
bool SetActiveWindow(HWND AFenetre);
bool IsWindowEnabled(HWND AFenetre);
// False for a window that is not a form's.
bool GetWindowPlacement(HWND AFenetre, TWindowPlacement& APlacement);
bool SetWindowPlacement(HWND AFenetre, const TWindowPlacement& APlacement);
// Disables every visible, enabled form of the application but AFenetre's; the list enables them
// again.
std::vector<HWND> DisableTaskWindows(HWND AFenetre);
void EnableTaskWindows(const std::vector<HWND>& AFenetres);

// Inside the layer (Activation.cpp): WM_CANCELMODE to the control of AFiche holding the mouse
// capture, whose capture then ends; the active form changed: Screen's OnActiveFormChange, then
// the program's activation.
void AnnulerModeCapture(TCustomForm& AFiche);
void FicheActiveChangee();
