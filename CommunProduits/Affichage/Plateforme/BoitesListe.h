#pragma once

#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/EtatsDessinProprietaire.h"
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"
#include "CommunProduits/Objets/Texte/ListeChaines.h"

// The list box, painted by the layer: rows from Items (or, virtual, from OnData for Count rows),
// one or many selected, drawn by the layer or by OnDrawItem. Only the rows in view are measured
// and painted, whatever the count. The vertical scroll bar is the layer's, in the non-client area,
// shown when the rows do not fit.
//
// Thread: main thread.

inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETSEL = 0x0185;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETSEL = 0x0187;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_GETSELCOUNT = 0x0190;
inline constexpr UINT LB_SETTOPINDEX = 0x0197;
inline constexpr UINT LB_GETITEMRECT = 0x0198;
inline constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
inline constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
inline constexpr UINT LB_SETCOUNT = 0x01A7;
inline constexpr UINT LB_ITEMFROMPOINT = 0x01A9;
inline constexpr LRESULT LB_ERR = -1;

enum TListBoxStyle : uint8_t { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual };

using TDrawItemEvent =
    TDelegue<void(TWinControl* AControl, int32_t AIndex, TRect ARect, TOwnerDrawState AState)>;
using TMeasureItemEvent = TDelegue<void(TWinControl* AControl, int32_t AIndex, int32_t& AHeight)>;
using TLBGetDataEvent = TDelegue<void(TWinControl* AControl, int32_t AIndex, String& AData)>;

class TCustomListBox : public TCustomControl {
 public:
  KZ_CLASSE(TCustomListBox, TCustomControl)
  TCustomListBox(TCleComposant ACle, TComponent* AOwner);
  ~TCustomListBox() override;

  TStrings* GetItems() const;
  void SetItems(const TStrings& AItems);
  TListBoxStyle GetStyle() const { return FStyle; }
  void SetStyle(TListBoxStyle AStyle);
  // The rows: Items' count, or Count for a virtual list.
  int32_t GetCount() const;
  // Virtual lists only.
  void SetCount(int32_t ACount);
  // A row's text: Items', or OnData's for a virtual list.
  String TexteElement(int32_t AIndex);

  int32_t GetItemIndex() const { return FItemIndex; }
  // Selects that row alone (-1: none) and brings it into view.
  void SetItemIndex(int32_t AIndex);
  int32_t GetItemHeight() const { return FItemHeight; }
  void SetItemHeight(int32_t AItemHeight);
  int32_t GetTopIndex() const { return FTopIndex; }
  void SetTopIndex(int32_t ATopIndex);
  bool GetMultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool AValeur);
  bool ExtendedSelect = true;  // with MultiSelect: Shift and Ctrl extend, plain keys select one
  bool GetSelected(int32_t AIndex) const;
  void SetSelected(int32_t AIndex, bool AValeur);
  int32_t GetSelCount() const;
  void ClearSelection();
  void SelectAll();
  bool GetSorted() const { return FSorted; }
  void SetSorted(bool ASorted);
  bool GetIntegralHeight() const { return FIntegralHeight; }
  void SetIntegralHeight(bool AValeur);

  // The row at the client point; -1 off the rows unless AExisting is false (the count then).
  int32_t ItemAtPos(TPoint APos, bool AExisting);
  // The row's rectangle in client coordinates, also for rows out of view.
  TRect ItemRect(int32_t AIndex);
  // The rows that fit in the client area from TopIndex, the last one whole.
  int32_t LignesVisibles();
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;
  TLBGetDataEvent OnData;

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void WndProc(TMessage& AMessage) override;
  void Paint() override;
  virtual void DrawItem(int32_t AIndex, TRect ARect, TOwnerDrawState AState);
  virtual void MeasureItem(int32_t AIndex, int32_t& AHeight);
  // The row under the pointer chosen with the mouse's modifiers, as a press does.
  void ChoisirALaSouris(int32_t AIndex, TShiftState AShift);
  // The selection moved by the user: OnClick.
  virtual void SelectionUtilisateur();

 private:
  class TElements;

  int32_t HauteurLigne(int32_t AIndex);
  bool DessinProprietaire() const;
  bool BesoinBarre();
  void ContenuChange();
  void ActualiserBarre();
  TRect RectangleBarre() const;
  void DessinerBarre(HDC ADc);
  void ClicBarre(TPoint AEcran);
  void Deplacer(int32_t AIndex, TShiftState AShift);
  void SelectionnerPlage(int32_t ADe, int32_t AA);
  void RendreVisible(int32_t AIndex);
  void ToucheLigne(uint16_t AKey, TShiftState AShift);
  void RechercheIncrementale(char16_t ACaractere);

  std::unique_ptr<TElements> FItems;
  TListBoxStyle FStyle = lbStandard;
  int32_t FCount = 0;  // virtual lists
  int32_t FItemIndex = -1;
  int32_t FAncre = -1;  // where a Shift selection starts
  int32_t FItemHeight = 16;
  int32_t FTopIndex = 0;
  bool FMultiSelect = false;
  bool FSorted = false;
  bool FIntegralHeight = false;
  bool FBarre = false;
  std::vector<bool> FSelection;    // multi-select: one per row
  std::vector<int32_t> FHauteurs;  // lbOwnerDrawVariable: measured heights, 0 unmeasured
  String FRecherche;               // the type-ahead prefix
  int64_t FTickRecherche = 0;
};

class TListBox : public TCustomListBox {
 public:
  KZ_CLASSE(TListBox, TCustomListBox)
  using TCustomListBox::TCustomListBox;
};
