#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Controles/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Plateforme/BarresDefilement.h"
#include "CommunProduits/Affichage/Plateforme/Boutons.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"

// Four standard controls in the program's look: a push button sized to its caption that lines up
// with its alignment group, a scroll bar telling the start and end of a scroll and able to refuse
// a change, a panel drawn as a read-only edit (the façade inline edits open over), and a track
// bar. Main thread.

using TOnBeforeChange = TDelegue<void(TObject*, bool&)>;

// The rectangle an inline edit of kind AGenre opens over.
class IControleFacadeEdition : public IInterface {
 public:
  static constexpr TGUID IID{"{331FC059-5A73-43ED-A37E-DB928F064646}"};
  using Parent = IInterface;

  virtual TRect RectEdition(int32_t AGenre) = 0;
};

class TKzButton : public TButton {
 public:
  KZ_CLASSE(TKzButton, TButton)
  TKzButton(TCleComposant ACle, TComponent* AOwner);
  ~TKzButton() override;

  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValeur);
  TAlignment GetGroupeAlignement() const { return FGroupeAlignement; }
  // Shared by the group at once; nothing moves.
  void SetGroupeAlignement(TAlignment AValeur);
  int32_t GetGroupeAlignementIndex() const { return FGroupeAlignementIndex; }
  void SetGroupeAlignementIndex(int32_t AValeur);
  bool WordWrap = false;

  // The shield before the caption: the click asks for the administrator's rights.
  bool GetElevationRequired() const { return FBouclier != nullptr; }
  void SetElevationRequired(bool AValeur);

  // 30 + the picture's and the caption's width, 69 x 22 at least (96 dpi, scaled), growing toward
  // the group's side; then the group lines up.
  void AjusterTaille();
  // The members of the group packed 6 pixels apart toward this button, those beyond it left.
  void AlignerGroupe();
  // The parent's buttons of this group, in child order or sorted by Left.
  std::vector<TKzButton*> ListerGroupe(bool ATrie) const;

 protected:
  void WndProc(TMessage& AMessage) override;
  void ChangeScale(int32_t AM, int32_t AD) override;
  void Loaded() override;

 private:
  bool FAutoSize = true;
  TAlignment FGroupeAlignement = taRightJustify;
  int32_t FGroupeAlignementIndex = -1;
  TSize FTailleTexte;
  std::unique_ptr<TImageList> FBouclier;
};

class TKzScrollBar : public TScrollBar {
 public:
  KZ_CLASSE(TKzScrollBar, TScrollBar)
  TKzScrollBar(TCleComposant ACle, TComponent* AOwner);

  TNotifyEvent OnBeginScroll;
  TNotifyEvent OnEndScroll;
  // False keeps OnChange from firing (the position is already set).
  TOnBeforeChange OnBeforeChange;
  // In place of the layer's: told after the start and end of the scroll are worked out.
  TScrollEvent OnScroll;
  TNotifyEvent OnChange;

  bool GetDefilementEnCours() const { return FDefilementEnCours; }
  void SetPositionSansEvenement(int32_t APosition);
  // The range, position and page together; a page above the new range leaves PageSize 0.
  void SetParametres(int32_t AMin, int32_t AMax, int32_t APosition, int32_t APageSize);

 protected:
  virtual void DoBeginScroll();
  virtual void DoEndScroll();
  void WndProc(TMessage& AMessage) override;
  void CreateWnd() override;
  void AvantDestruction() override;

 private:
  void Defilement(TObject* ASender, TScrollCode ACode, int32_t& APosition);
  void Changement(TObject* ASender);

  bool FDefilementEnCours = false;
  TScrollCode FDernierCodeDefilement = scEndScroll;
  TMinuterieFenetre FFinDefilement{*this, 1};
};

class TKzPanelEdit : public TImplemente<TPanel, IControleFacadeEdition> {
 public:
  KZ_CLASSE(TKzPanelEdit, TPanel)
  TKzPanelEdit(TCleComposant ACle, TComponent* AOwner);

  // Always 20 pixels high at 96 dpi, scaled.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  TRect RectEdition(int32_t AGenre) override;

 protected:
  void Paint() override;
  void WndProc(TMessage& AMessage) override;
};

class TKzTrackBar : public TTrackBar {
 public:
  KZ_CLASSE(TKzTrackBar, TTrackBar)
  TKzTrackBar(TCleComposant ACle, TComponent* AOwner);
};

// The style hooks of the scroll bar, button and track bar, registered while the unit lives.
void EnregistrerCrochetsControlesStd();
void RetirerCrochetsControlesStd();
