#pragma once

#include "CommunProduits/Affichage/Plateforme/AlignementTexte.h"
#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"  // TAlignment
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"

// The single-line edit: the platform's edit messages over a text field of the toolkit that fills
// the client area. Keys reach the control's procedure first (WM_KEYDOWN, KeyPress, WM_CHAR), and
// the control edits the field itself: the field never takes a key or the focus. Positions are
// UTF-16 units. A password edit (PasswordChar not 0) hides its text and never lets it out: copy,
// cut and drag are refused, and nothing of it is traced.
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

enum TEditCharCase : uint8_t { ecNormal, ecUpperCase, ecLowerCase };

using TKeyEvent = TDelegue<void(TObject* ASender, uint16_t& AKey, TShiftState AShift)>;
using TKeyPressEvent = TDelegue<void(TObject* ASender, char16_t& AKey)>;

class TLigneEdition;  // the toolkit's field, inside the layer

class TCustomEdit : public TWinControl {
 public:
  KZ_CLASSE(TCustomEdit, TWinControl)
  TCustomEdit(TCleComposant ACle, TComponent* AOwner);
  ~TCustomEdit() override;

  void SetCaption(StringView ACaption) override;
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

  int32_t GetMaxLength() const { return FMaxLength; }
  // 0: no bound. Text longer already is cut.
  void SetMaxLength(int32_t AMaxLength);
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AReadOnly);
  char16_t GetPasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char16_t APasswordChar);
  TEditCharCase GetCharCase() const { return FCharCase; }
  // Turns the text already there too.
  void SetCharCase(TEditCharCase ACharCase);
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment AAlignment);
  const String& GetTextHint() const { return FTextHint; }
  void SetTextHint(StringView ATextHint);
  bool AutoSelect = true;  // all selected when the focus comes
  bool GetHideSelection() const { return FHideSelection; }
  void SetHideSelection(bool AValeur);
  bool NumbersOnly = false;  // characters other than digits are refused

  int32_t GetSelStart();
  void SetSelStart(int32_t ASelStart);
  int32_t GetSelLength();
  void SetSelLength(int32_t ASelLength);
  String GetSelText();
  void SetSelText(StringView ASelText);
  void SelectAll();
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
  // The field drawn into the window's pixels, for grabs and PaintTo.
  void PaintWindow(HDC ADc) override;
  // Where the field lies in the client area: all of it unless a subclass keeps a part.
  virtual TRect RectangleZone() { return GetClientRect(); }
  void PlacerLigne();
  // The field shown, or hidden behind what the control paints itself.
  void MontrerZone(bool AVisible);
  virtual void Change();
  // May change the key or drop it (0).
  virtual void KeyDown(uint16_t& AKey, TShiftState AShift);
  virtual void KeyPress(char16_t& AKey);
  // The characters typed, after KeyPress: inserted at the caret over the selection.
  virtual void TaperCaractere(char16_t ACaractere);
  // The editing keys: the caret, the selection and the clipboard's shortcuts; true when taken.
  virtual bool ToucheEdition(uint16_t AKey, TShiftState AShift);
  // The field's text as it stands, and the selection's anchor and caret.
  String TexteZone();
  void SelectionZone(int32_t& AAncre, int32_t& ACurseur);
  void DefinirSelectionZone(int32_t AAncre, int32_t ACurseur);
  // Replaces the selection as typing does (MaxLength holds); an undo step.
  void RemplacerSelection(StringView ATexte);
  // What pasting and clearing do to the field.
  virtual void Coller(StringView ATexte) { RemplacerSelection(ATexte); }
  virtual void EffacerSelection() { RemplacerSelection(u""); }

 private:
  TLigneEdition& Ligne();
  void Souris(TMessage& AMessage);
  void AppliquerProprietes();
  void AppliquerLongueur();
  void AppliquerEcho();
  void AppliquerApparence();
  void SurTexteChange();
  bool CopierSelection();
  void MenuContextuel(LPARAM APoint);

  TLigneEdition* FLigne = nullptr;  // a child of the host; goes with it
  int32_t FMaxLength = 0;
  bool FReadOnly = false;
  char16_t FPasswordChar = 0;
  TEditCharCase FCharCase = ecNormal;
  TAlignment FAlignment = taLeftJustify;
  String FTextHint;
  bool FHideSelection = true;
  TUnitesTapees FUnites;
};

class TEdit : public TCustomEdit {
 public:
  KZ_CLASSE(TEdit, TCustomEdit)
  using TCustomEdit::TCustomEdit;
};
