#pragma once

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"

// What the single-line edit, the memo and the rich edit share: the platform's edit messages over a
// text widget of the toolkit, the editing keys and their shortcuts, the mouse and the context menu.
// Keys reach the control's procedure first (WM_KEYDOWN, KeyPress, WM_CHAR), and the control edits
// the widget itself: the widget never takes a key or the focus. Positions are UTF-16 units; each
// control says how many a line break counts for.
//
// Thread: main thread.

inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT WM_UNDO = 0x0304;
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_CANUNDO = 0x00C6;
inline constexpr UINT EM_UNDO = 0x00C7;
inline constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_POSFROMCHAR = 0x00D6;
inline constexpr UINT EM_CHARFROMPOS = 0x00D7;
// Notifications, in the high word of CN_COMMAND's WParam.
inline constexpr uint16_t EN_KILLFOCUS = 0x0200;
inline constexpr uint16_t EN_CHANGE = 0x0300;

inline constexpr WPARAM MAKEWPARAM(uint16_t ABas, uint16_t AHaut) {
  return static_cast<WPARAM>(ABas) | (static_cast<WPARAM>(AHaut) << 16);
}
inline constexpr uint16_t LOWORD(uint64_t AValeur) { return static_cast<uint16_t>(AValeur); }
inline constexpr uint16_t HIWORD(uint64_t AValeur) { return static_cast<uint16_t>(AValeur >> 16); }

// The text controls' common answers: WM_GETTEXT (ATexte into the message's buffer) and EM_GETSEL.
void RepondreTexte(TMessage& AMessage, StringView ATexte);
void RepondreSelection(TMessage& AMessage, int32_t ADebut, int32_t AFin);

// The UTF-16 units typed one WM_CHAR at a time, a pair's halves put together: what goes in, empty
// while a high half waits for its low half or for a low half alone.
class TUnitesTapees {
 public:
  String Ajouter(char16_t AUnite);
  void Oublier() { FSurrogat = 0; }

 private:
  char16_t FSurrogat = 0;
};

using TKeyEvent = TDelegue<void(TObject* ASender, uint16_t& AKey, TShiftState AShift)>;
using TKeyPressEvent = TDelegue<void(TObject* ASender, char16_t& AKey)>;

class TZoneTexte;  // the toolkit's widget, inside the layer
class THoteFenetre;

class TCustomEditionTexte : public TWinControl {
 public:
  KZ_CLASSE(TCustomEditionTexte, TWinControl)
  TCustomEditionTexte(TCleComposant ACle, TComponent* AOwner);
  ~TCustomEditionTexte() override;

  void SetCaption(StringView ACaption) override;
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AReadOnly);
  int32_t GetMaxLength() const { return FMaxLength; }
  // 0: no bound; counted in the control's units.
  virtual void SetMaxLength(int32_t AMaxLength);
  bool GetHideSelection() const { return FHideSelection; }
  void SetHideSelection(bool AValeur);

  int32_t GetSelStart();
  void SetSelStart(int32_t ASelStart) { Perform(EM_SETSEL, ASelStart, ASelStart); }
  int32_t GetSelLength();
  void SetSelLength(int32_t ASelLength);
  String GetSelText();
  void SetSelText(StringView ASelText);
  void SelectAll() { Perform(EM_SETSEL, 0, static_cast<LPARAM>(-1)); }
  void ClearSelection() { Perform(WM_CLEAR); }
  void CopyToClipboard() { Perform(WM_COPY); }
  void CutToClipboard() { Perform(WM_CUT); }
  void PasteFromClipboard() { Perform(WM_PASTE); }
  void Clear() { SetText(u""); }
  bool GetModified() { return Perform(EM_GETMODIFY) != 0; }
  void SetModified(bool AValeur) { Perform(EM_SETMODIFY, AValeur); }
  bool CanUndo() { return Perform(EM_CANUNDO) != 0; }
  void Undo() { Perform(WM_UNDO); }

  TNotifyEvent OnChange;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void WndProc(TMessage& AMessage) override;
  // The widget made with the window, a child of the host.
  virtual TZoneTexte* CreerZone(THoteFenetre& AHote) = 0;
  // Inside the layer: the widget, made with the handle.
  TZoneTexte& Zone();
  bool ZoneCreee() const { return FZone; }
  // Where the widget lies in the client area: all of it unless a subclass keeps a part.
  virtual TRect RectangleZone() { return GetClientRect(); }
  void PlacerZone();
  // The widget shown, or hidden behind what the control paints itself.
  void MontrerZone(bool AVisible);
  // The control's settings given to a new widget.
  virtual void AppliquerProprietes() { AppliquerApparence(); }
  // The widget's colours and font, again after a change of the control's.
  virtual void AppliquerApparence();
  // The widget drawn into the window's pixels, for grabs and PaintTo, from that point.
  void PaintWindow(HDC ADc) override;
  virtual TPoint OrigineRendu() { return {}; }

  // A line break in the control's positions (the widget's is one unit), and the positions between.
  virtual int32_t LongueurFinLigne() const { return 1; }
  virtual int32_t VersDocument(int32_t APosition) { return APosition; }
  virtual int32_t DepuisDocument(int32_t APosition) { return APosition; }
  // A text given to the control as the widget takes it, and the widget's as the control gives it.
  virtual String VersZone(StringView ATexte) const { return String(ATexte); }
  virtual String DepuisZone(String ATexte) const { return ATexte; }
  // What pasting takes of the clipboard's text.
  virtual String TexteColle(String ATexte) const { return ATexte; }
  int32_t LongueurTexte();
  // The text is a secret: it never leaves the control.
  virtual bool Secret() const { return false; }
  // What WM_GETDLGCODE answers.
  virtual LRESULT CodeDialogue() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
  // The widget's contents changed at APosition (its own positions): ARetires units went, AAjoutes
  // came. Not told while FMuet is set.
  virtual void ContenuChange(int32_t APosition, int32_t ARetires, int32_t AAjoutes);
  // While set, the widget's changes are not the user's: no EN_CHANGE, no ContenuChange.
  bool FMuet = false;

  virtual void Change();
  // May change the key or drop it (0).
  virtual void KeyDown(uint16_t& AKey, TShiftState AShift);
  virtual void KeyPress(char16_t& AKey);
  // The characters typed, after KeyPress: inserted at the caret over the selection.
  virtual void TaperCaractere(char16_t ACaractere);
  // A control character other than Backspace (Enter, Tab...): dropped here.
  virtual void TaperControle(char16_t ACaractere) { (void)ACaractere; }
  // What typing inserts of the units typed.
  virtual void Saisir(StringView ATexte) { RemplacerSelection(ATexte); }
  // The editing keys: the caret, the selection and the clipboard's shortcuts; true when taken.
  virtual bool ToucheEdition(uint16_t AKey, TShiftState AShift);
  // The widget's text as it stands, and the selection's anchor and caret, in its positions.
  String TexteZone();
  void SelectionZone(int32_t& AAncre, int32_t& ACurseur);
  void DefinirSelectionZone(int32_t AAncre, int32_t ACurseur);
  // Replaces the selection as typing does (MaxLength holds); an undo step.
  void RemplacerSelection(StringView ATexte);
  // What pasting and clearing do to the widget.
  virtual void Coller(StringView ATexte) { RemplacerSelection(ATexte); }
  virtual void EffacerSelection() { RemplacerSelection(u""); }

 private:
  void Souris(TMessage& AMessage);
  void SurChangement(int32_t APosition, int32_t ARetires, int32_t AAjoutes);
  void SupprimerMotAvant();
  bool CopierSelection();
  void MenuContextuel(LPARAM APoint);
  void DefinirSelectionControle(int32_t ADebut, int32_t AFin);

  TZoneTexte* FZone = nullptr;  // a child widget of the host; goes with it
  bool FReadOnly = false;
  int32_t FMaxLength = 0;
  bool FHideSelection = true;
  TUnitesTapees FUnites;
};
