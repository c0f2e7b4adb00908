#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/ComboDessine.h"
#include "CommunProduits/Affichage/Plateforme/BoitesListe.h"

// The list box with the program's look: bold Arial in the theme's text colour on the theme's field
// background. Main thread.
class TKzListBox : public TCustomListBox {
 public:
  KZ_CLASSE(TKzListBox, TCustomListBox)
  TKzListBox(TCleComposant ACle, TComponent* AOwner);

  // Whether the list box has the focus afterwards.
  bool Focaliser();
};

// The private message a drop-down list posts itself to close once the focus has settled.
inline constexpr UINT WM_FERMER_LISTE_AUTO = 0x2400;

// A drop-down list: a pop-up window of its own under (or over) a reference rectangle of its owner,
// a windowed control. It takes the focus, frames the item under the mouse, and closes when it
// loses the focus, when the program loses the activation, on Escape, on Return or on a click on
// an item; Return and the click choose (OnCloseAccept). Main thread.
class TAutoCloseListBox : public TKzListBox {
 public:
  KZ_CLASSE(TAutoCloseListBox, TKzListBox)
  TAutoCloseListBox(TCleComposant ACle, TComponent* AOwner);

  // APos in the owner's client coordinates; the list gets a copy of AItems, at least ARefWidth
  // wide, under the reference of height ARefHeight, or over it when there is more room there.
  void DropDown(TPoint APos, TStrings* AItems, int32_t ARefWidth, int32_t ARefHeight,
                int32_t AItemIndex);
  // OnHide is called even when the list was already hidden.
  void Hide();
  void CloseAccept();
  // The next item when ASuivant, else the previous one (the wheel of the list control).
  void DeplacerSelection(bool ASuivant);
  // The items' widest text, with room for the scroll bar when they do not all show.
  int32_t LargeurNecessaire();

  // In screen coordinates.
  const TRect& GetBoundsRectEcran() const { return FBoundsRect; }
  void SetBoundsRectEcran(const TRect& ARect) { FBoundsRect = ARect; }
  // The control that opened the list, in the owner's client coordinates: a click there keeps the
  // list open.
  void SetComboRect(const TRect& ARect) { FComboRect = ARect; }

  TNotifyEvent OnCloseAccept;
  TNotifyEvent OnHide;
  // Replaces the drawing of the items when set.
  TAbstractAutoCloseListBox::TDrawItemEvent OnDrawItem;
  int32_t DropDownCount = 8;

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void WndProc(TMessage& AMessage) override;
  void DrawItem(int32_t AIndex, TRect ARect, TOwnerDrawState AState) override;

 private:
  TWinControl* ControleProprietaire() const;
  int32_t HauteurZero();
  void PerteFocus();
  void EncadrerSurvol(TPoint APoint);

  int32_t FPremierVisible = 0;
  TRect FBoundsRect;
  TRect FComboRect;
  bool FClicNonClient = false;
  WPARAM FOuverture = 0;  // counts the openings: a close posted before the last one is stale
};

// The drop-down list the draw controls' combo boxes reach through TAbstractAutoCloseListBox.
class TAutoCloseListBoxAbstractLinker final : public TAbstractAutoCloseListBox {
 public:
  KZ_CLASSE(TAutoCloseListBoxAbstractLinker, TAbstractAutoCloseListBox)
  // The list box is made with AOwner as owner.
  explicit TAutoCloseListBoxAbstractLinker(TWinControl* AOwner);
  ~TAutoCloseListBoxAbstractLinker() override;
  static TAutoCloseListBoxAbstractLinker* CreateControl(TWinControl* AOwner);

  TAutoCloseListBox* GetListBox() const { return FListBox; }

  TNotifyEvent GetOnCloseAccept() override { return FListBox->OnCloseAccept; }
  void SetOnCloseAccept(const TNotifyEvent& AEvenement) override {
    FListBox->OnCloseAccept = AEvenement;
  }
  TNotifyEvent GetOnHide() override { return FListBox->OnHide; }
  void SetOnHide(const TNotifyEvent& AEvenement) override { FListBox->OnHide = AEvenement; }
  TDrawItemEvent GetOnDrawItem() override { return FListBox->OnDrawItem; }
  void SetOnDrawItem(const TDrawItemEvent& AEvenement) override {
    FListBox->OnDrawItem = AEvenement;
  }
  int32_t GetItemIndex() override { return FListBox->GetItemIndex(); }
  void SetItemIndex(int32_t AIndex) override { FListBox->SetItemIndex(AIndex); }
  TFont* GetFont() override { return FListBox->GetFont(); }
  TCanvas* GetCanvas() override { return FListBox->GetCanvas(); }
  void SetDropDownCount(int32_t ANombre) override { FListBox->DropDownCount = ANombre; }
  void SetBoundsRect(const TRect& ARect) override { FListBox->SetBoundsRectEcran(ARect); }
  void SetComboRect(const TRect& ARect) override { FListBox->SetComboRect(ARect); }
  bool DroppedDown() override { return FListBox->GetVisible(); }
  void Hide() override { FListBox->Hide(); }
  void DropDown(TPoint APosition, TStrings* AItems, int32_t AWidth, int32_t AHeight,
                int32_t ANumeroItem) override {
    FListBox->DropDown(APosition, AItems, AWidth, AHeight, ANumeroItem);
  }

 private:
  TAutoCloseListBox* FListBox;
};

void EnregistrerCrochetsBoiteListe();
void RetirerCrochetsBoiteListe();
