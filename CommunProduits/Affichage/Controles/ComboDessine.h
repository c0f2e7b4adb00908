#pragma once

#include <cstdint>
#include <functional>

#include "CommunProduits/Affichage/Controles/ControleDessine.h"
#include "CommunProduits/Affichage/Plateforme/EtatsDessinProprietaire.h"
#include "CommunProduits/Objets/Texte/ListeChaines.h"

// A combo-box look-alike whose list is dropped by a list box the host supplies. Main thread.

// The drop-down list that closes itself when it loses the focus; the list foundations implement
// it, the host gives one to each combo box.
class TAbstractAutoCloseListBox : public TObject {
 public:
  KZ_CLASSE(TAbstractAutoCloseListBox, TObject)
  using TDrawItemEvent =
      TDelegue<void(TObject* ASender, int32_t AIndex, const TRect& ARect, TOwnerDrawState AState)>;

  virtual TNotifyEvent GetOnCloseAccept() = 0;
  virtual void SetOnCloseAccept(const TNotifyEvent& AEvenement) = 0;
  virtual TNotifyEvent GetOnHide() = 0;
  virtual void SetOnHide(const TNotifyEvent& AEvenement) = 0;
  virtual TDrawItemEvent GetOnDrawItem() = 0;
  virtual void SetOnDrawItem(const TDrawItemEvent& AEvenement) = 0;
  virtual int32_t GetItemIndex() = 0;
  virtual void SetItemIndex(int32_t AIndex) = 0;
  virtual TFont* GetFont() = 0;
  virtual TCanvas* GetCanvas() = 0;
  virtual void SetDropDownCount(int32_t ANombre) = 0;
  virtual void SetBoundsRect(const TRect& ARect) = 0;
  virtual void SetComboRect(const TRect& ARect) = 0;
  virtual bool DroppedDown() = 0;
  virtual void Hide() = 0;
  virtual void DropDown(TPoint APosition, TStrings* AItems, int32_t AWidth, int32_t AHeight,
                        int32_t ANumeroItem) = 0;
};

using TChangementCombo = std::function<void(TObject* ASender, int32_t ARang)>;
using TDrawComboItemEvent = std::function<void(TObject* ASender, bool ADansListe,
                                               TCanvas& ACanvas, int32_t ARang, const TRect& ARect)>;
using TDeroulementCombo = std::function<void(TObject* ASender, TPoint& APosition)>;

class TDrawCombobox : public TDrawControl {
 public:
  KZ_CLASSE(TDrawCombobox, TDrawControl)
  using TDrawControl::TDrawControl;

  TStringList& GetItems() { return FItems; }
  int32_t GetNumeroItem() const { return FNumeroItem; }
  void SetNumeroItem(int32_t ANumero) { FNumeroItem = ANumero; }
  void SetNbCaracteres(int32_t ANombre) { FNbCaracteres = ANombre; }
  // Not owned.
  void SetListeDeroulante(TAbstractAutoCloseListBox* AListe) { FListeDeroulante = AListe; }
  bool GetDeroule() const { return FDeroule; }
  // The item at the number, empty out of range.
  String GetTexteCourant() const;
  void Derouler();

  int32_t GetHeight() override;
  int32_t GetPreferredWidth() override;
  String GetHintAt(int32_t AX, int32_t AY) override;
  // Pressing while dropped down closes the list.
  void MouseDown(TShiftState AShift, int32_t AX, int32_t AY) override;
  // Drops the list; OnClick is not called.
  void Click() override;

  TChangementCombo OnChange;
  TDrawComboItemEvent OnDrawItem;
  // May move the list's position.
  TDeroulementCombo OnDropDown;

 protected:
  void MesurerTexte() override;
  void Paint() override;

 private:
  void SurChoixAccepte(TObject* ASender);
  void SurListeCachee(TObject* ASender);
  void SurDessinItem(TObject* ASender, int32_t AIndex, const TRect& ARect, TOwnerDrawState AState);

  int32_t FNumeroItem = -1;
  int32_t FNbCaracteres = 15;
  TStringList FItems;
  TAbstractAutoCloseListBox* FListeDeroulante = nullptr;
  bool FDeroule = false;
};
