#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/TypesDessin.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/CrochetsStyle.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"

// The console's check box and radio button: a vector-drawn box or circle and a caption laid out
// by the HTML engine, with links (opened through the widgets' opener), titles as hints and hit
// events on its nodes; both fit their size to the caption. They paint through an off-screen
// bitmap. Main thread.

using THitNodeEvent = std::function<bool(TObject* ASender, TShiftState AShiftState,
                                         const std::vector<THtmlBlock*>& AHtmlBlocks,
                                         const std::vector<THtmlInLine*>& AHtmlInlines)>;
using TOnBeforeBrowse =
    std::function<void(TObject* ASender, THtmlContent* AHC, bool& AExecute, bool& ACheck)>;

// What both controls add to the layer's painted box.
template <class Base>
class TKzCaseHtml : public Base {
 public:
  TKzCaseHtml(TCleComposant ACle, TComponent* AOwner);
  ~TKzCaseHtml() override;

  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValeur);
  bool GetHTMLCaption() const { return FHTMLCaption; }
  void SetHTMLCaption(bool AValeur);
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValeur);
  // taRightJustify: the caption right of the box; taLeftJustify: the box at the right edge.
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValeur);
  // The size AutoSize aims at, at the control's current dpi; 0 for none.
  int32_t GetTargetWidth();
  void SetTargetWidth(int32_t AValeur);
  int32_t GetTargetHeight();
  void SetTargetHeight(int32_t AValeur);

  THitNodeEvent HitNodeMouseDown;
  THitNodeEvent HitNodeMouseMove;
  THitNodeEvent HitNodeMouseUp;
  TOnBeforeBrowse OnBeforeBrowse;

  TRect GetRectCaption() const { return FRectCaption; }
  TRect GetRectGlyphe() const { return FRectGlyphe; }
  THtmlDocument& Document() { return FDocument; }
  // The off-screen picture of the last painting.
  TBitmap& Tampon() { return FTampon; }
  // The draw state refreshed, then the caption laid out: resized with AutoSize.
  void Reajuster();
  // Lays out and, unless AMesurer, draws into ACanvas.
  void DisposerEtDessinerCaption(TCanvas& ACanvas, bool AMesurer);

  void SetParent(TWinControl* AParent) override;
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void Loaded() override;

 protected:
  static constexpr bool kRadio = std::is_base_of_v<TRadioButton, Base>;
  // Checked, grayed and enabled as the glyph drawers take them.
  TypeEtatControle EtatDessin() const;

  void WndProc(TMessage& AMessage) override;
  void Paint() override;
  void ChangeScale(int32_t AM, int32_t AD) override;

 private:
  void MajHtmlDepuisCaption();
  bool MajEtatDessin();
  void SuivreSourisLien(TShiftState AShift, TPoint APoint);
  bool TraiterClicLien(TShiftState AShift, TPoint APoint);
  bool DeclencherHitNode(const THitNodeEvent& AEvenement, TShiftState AShift, TPoint APoint);
  void AfficherTitreBulle(TMessage& AMessage);
  int32_t Dpi();

  bool FAutoSize = true;
  bool FHTMLCaption = false;
  bool FWordWrap = false;
  TAlignment FAlignment = taRightJustify;
  TypeEtatControle FEtat;
  bool FFocus = false;
  int32_t FTargetWidth = 0;
  int32_t FTargetHeight = 0;
  int32_t FDpiCible = 96;
  TRect FRectCaption;
  TRect FRectGlyphe;
  THtmlDocument FDocument;
  TBitmap FTampon;
  TPoint FPointAppui;
  THtmlContent* FLienSouris = nullptr;  // not owned
  bool FEnAjustement = false;
};

class TKzCustomCheckBox : public TKzCaseHtml<TCheckBox> {
 public:
  KZ_CLASSE(TKzCustomCheckBox, TCheckBox)
  using TKzCaseHtml::TKzCaseHtml;
};

class TKzCheckBox : public TKzCustomCheckBox {
 public:
  KZ_CLASSE(TKzCheckBox, TKzCustomCheckBox)
  using TKzCustomCheckBox::TKzCustomCheckBox;
};

// Checking one unchecks the radio buttons of its group (its list, else its parent's) that share
// its GroupeIndex; TabStop follows Checked and setting TabStop checks it.
class TKzRadioButton : public TKzCaseHtml<TRadioButton> {
 public:
  KZ_CLASSE(TKzRadioButton, TRadioButton)
  using TKzCaseHtml::TKzCaseHtml;

  int32_t GroupeIndex = 0;
  // When not empty, the group instead of the parent's radio buttons; not owned.
  std::vector<TKzRadioButton*> Groupe;
  // Checked without OnClick.
  void CocherSansEvenement(bool AValeur);
  void Click() override;

 protected:
  void Toggle() override;
  void EtatModifie() override;
  void WndProc(TMessage& AMessage) override;

 private:
  bool FClicsDesactives = false;
};

// Sets Checked with the control's OnClick removed meanwhile.
void CocherSansEvenement(TCheckBox& AControle, bool AValeur);
// Sets the state as the platform's property does: a change clicks the control (a radio button
// clicks itself when checked).
void CocherAvecEvenement(TCheckBox& AControle, TCheckBoxState AEtat);

// The style hooks a custom theme would paint these controls through; the layer keeps their
// registration and makes none, so the controls always paint themselves.
class THtmlRadioCheckBoxStyleHook : public TButtonStyleHook {
 public:
  KZ_CLASSE(THtmlRadioCheckBoxStyleHook, TButtonStyleHook)
  using TButtonStyleHook::TButtonStyleHook;
};
class THtmlCheckBoxStyleHook : public THtmlRadioCheckBoxStyleHook {
 public:
  KZ_CLASSE(THtmlCheckBoxStyleHook, THtmlRadioCheckBoxStyleHook)
  using THtmlRadioCheckBoxStyleHook::THtmlRadioCheckBoxStyleHook;
};
class THtmlRadioStyleHook : public THtmlRadioCheckBoxStyleHook {
 public:
  KZ_CLASSE(THtmlRadioStyleHook, THtmlRadioCheckBoxStyleHook)
  using THtmlRadioCheckBoxStyleHook::THtmlRadioCheckBoxStyleHook;
};

void EnregistrerCrochetsCasesHtml();
void RetirerCrochetsCasesHtml();
