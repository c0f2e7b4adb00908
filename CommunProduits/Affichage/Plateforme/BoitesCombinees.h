#pragma once

#include "CommunProduits/Affichage/Plateforme/BoitesListe.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"

// The combo box: an edit part (csDropDown, csSimple) or a face the layer paints (csDropDownList
// and the owner-drawn styles), a button, and a list. The drop-down is a pop-up window of class
// "ComboLBox" holding the rows, at least as wide as the combo (or its dropped width), below it or
// above it when the work area has no room; it never takes the activation, and closes on a choice,
// Escape, a click outside or the application's deactivation. csSimple keeps the list shown under
// the edit. Owner-drawn rows are drawn in the list, the list box being the control handed over;
// the closed face of the owner-drawn styles too, the combo being the control handed over.
//
// Thread: main thread.

inline constexpr UINT CB_GETEDITSEL = 0x0140;
inline constexpr UINT CB_LIMITTEXT = 0x0141;
inline constexpr UINT CB_SETEDITSEL = 0x0142;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_SETITEMHEIGHT = 0x0153;
inline constexpr UINT CB_GETITEMHEIGHT = 0x0154;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
inline constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
inline constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;
inline constexpr LRESULT CB_ERR = -1;

enum TComboBoxStyle : uint8_t {
  csDropDown,
  csSimple,
  csDropDownList,
  csOwnerDrawFixed,
  csOwnerDrawVariable
};

class TListeCombo;

class TCustomComboBox : public TCustomEdit {
 public:
  KZ_CLASSE(TCustomComboBox, TCustomEdit)
  TCustomComboBox(TCleComposant ACle, TComponent* AOwner);
  ~TCustomComboBox() override;

  TComboBoxStyle GetStyle() const { return FStyle; }
  void SetStyle(TComboBoxStyle AStyle);
  TStrings* GetItems() const;
  int32_t GetItemIndex() const;
  // The row chosen by code: its text shown, no OnSelect.
  void SetItemIndex(int32_t AIndex);
  int32_t GetItemHeight() const;
  void SetItemHeight(int32_t AItemHeight);
  bool GetSorted() const;
  void SetSorted(bool ASorted);
  int32_t DropDownCount = 8;
  int32_t GetDroppedWidth() const { return FDroppedWidth; }
  void SetDroppedWidth(int32_t ALargeur) { FDroppedWidth = ALargeur; }
  bool AutoComplete = true;
  bool GetDroppedDown() const { return FDeroulee; }
  void SetDroppedDown(bool AValeur);
  // The drop-down list (a child of the combo with csSimple).
  TCustomListBox* Liste() const;
  // While OnDrawItem draws the closed face (odComboBoxEdit): its canvas; null otherwise.
  TCanvas* CanevasFace() const { return FCanevasFace; }
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  friend class TListeCombo;
  void WndProc(TMessage& AMessage) override;
  void PaintWindow(HDC ADc) override;
  TRect RectangleZone() override;
  void Change() override;
  bool ToucheEdition(uint16_t AKey, TShiftState AShift) override;
  void TaperCaractere(char16_t ACaractere) override;
  // A row chosen by the user: its text, then OnSelect (OnChange without one).
  virtual void Select();
  virtual void DropDown();
  virtual void CloseUp();
  // The list's row chosen by the user, shown in the edit part.
  void ChoisirLigne(int32_t AIndex);
  // The closed face of the painted styles (brush and font set, AFace filled): the owner-drawn
  // ones through OnDrawItem with odComboBoxEdit, the combo as the control; else the row's text.
  virtual void DessinerFace(HDC ADc, const TRect& AFace, TOwnerDrawState AState);

 private:
  bool Peinte() const { return FStyle >= csDropDownList; }
  TRect RectangleBouton();
  void Fermer(bool AChoisir);
  void Placer();
  void DessinerLigne(TWinControl* AControl, int32_t AIndex, TRect ARect, TOwnerDrawState AState);
  void MesurerLigne(TWinControl* AControl, int32_t AIndex, int32_t& AHeight);

  TListeCombo* FListe = nullptr;  // owned as a component
  TComboBoxStyle FStyle = csDropDown;
  int32_t FDroppedWidth = 0;
  bool FDeroulee = false;
  int32_t FAvantDeroulement = -1;  // the row chosen last: pointing at another is no choice
  int32_t FFiltre = 0;             // the input filter that closes on a click outside
  bool FTexteParLigne = false;     // the text set from a row: no OnChange of its own
  TCanvas* FCanevasFace = nullptr;
};

class TComboBox : public TCustomComboBox {
 public:
  KZ_CLASSE(TComboBox, TCustomComboBox)
  using TCustomComboBox::TCustomComboBox;
};
