#pragma once

#include <memory>

#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Objets/Texte/ListeChaines.h"

// The multi-line edit: the platform's multi-line edit messages over a text widget of the toolkit
// that fills the client area. As in the single-line edit, keys reach the control's procedure first
// and the control edits the widget itself. Positions count a line break as two units (CR LF), as
// the platform's multi-line edit does; Text has CR LF line ends. Lines reads and writes the widget's
// lines, so both stay in step.
//
// Thread: main thread.

inline constexpr UINT EM_LINESCROLL = 0x00B6;
inline constexpr UINT EM_GETLINECOUNT = 0x00BA;
inline constexpr UINT EM_LINEINDEX = 0x00BB;
inline constexpr UINT EM_LINELENGTH = 0x00C1;
inline constexpr UINT EM_LINEFROMCHAR = 0x00C9;
inline constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;

enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

class TZoneTexte;  // the toolkit's widget, inside the layer
class THoteFenetre;

class TCustomMemo : public TWinControl {
 public:
  KZ_CLASSE(TCustomMemo, TWinControl)
  TCustomMemo(TCleComposant ACle, TComponent* AOwner);
  ~TCustomMemo() override;

  void SetCaption(StringView ACaption) override;
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

  TStrings* GetLines();
  void SetLines(const TStrings& ALines) { SetText(ALines.GetText()); }
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AWordWrap);
  TScrollStyle GetScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle AScrollBars);
  bool WantReturns = true;  // Enter breaks the line, else it is the form's
  bool WantTabs = false;    // Tab is typed, else it moves the focus
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AReadOnly);
  int32_t GetMaxLength() const { return FMaxLength; }
  // 0: no bound; counted in the control's units.
  void SetMaxLength(int32_t AMaxLength) { FMaxLength = std::max(AMaxLength, 0); }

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
  void PaintWindow(HDC ADc) override;
  // The widget made with the window, a child of the host: a plain text one here.
  virtual TZoneTexte* CreerZone(THoteFenetre& AHote);
  // A paragraph's end in the control's positions: CR LF here.
  virtual int32_t LongueurFinLigne() const { return 2; }
  // The document's contents changed at APosition (its own positions): ARetires characters went,
  // AAjoutes came. Not told for the control's own format changes.
  virtual void ContenuChange(int32_t APosition, int32_t ARetires, int32_t AAjoutes);
  // Inside the layer: the widget, made with the handle.
  TZoneTexte& Zone();
  // Between the control's positions and the document's.
  int32_t VersDocument(int32_t APosition);
  int32_t DepuisDocument(int32_t APosition);
  // While set, the document's changes are not the user's: no EN_CHANGE, no ContenuChange.
  bool FMuet = false;

  virtual void Change();
  virtual void KeyDown(uint16_t& AKey, TShiftState AShift);
  virtual void KeyPress(char16_t& AKey);
  // Replaces the selection as typing does (MaxLength holds; line breaks of any kind); an undo step.
  void RemplacerSelection(StringView ATexte);

 private:
  class TLignes;
  void Souris(TMessage& AMessage);
  void PlacerZone();
  void AppliquerApparence();
  void AppliquerDefilement();
  void TaperCaractere(char16_t ACaractere);
  bool ToucheEdition(uint16_t AKey, TShiftState AShift);
  bool CopierSelection();
  void MenuContextuel(TPoint AEcran);
  int32_t LongueurTexte();

  TZoneTexte* FZone = nullptr;  // a child widget of the host; goes with it
  std::unique_ptr<TLignes> FLines;
  bool FWordWrap = true;
  TScrollStyle FScrollBars = ssNone;
  bool FReadOnly = false;
  int32_t FMaxLength = 0;
  TUnitesTapees FUnites;
};

class TMemo : public TCustomMemo {
 public:
  KZ_CLASSE(TMemo, TCustomMemo)
  using TCustomMemo::TCustomMemo;
};
