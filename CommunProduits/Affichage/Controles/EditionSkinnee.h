#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Affichage/Controles/FenetreInfoBulle.h"
#include "CommunProduits/Affichage/Controles/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/EditionsMasque.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"

// The single-line edit under every text field of the console: the theme's colours and bold font,
// one row high (20 pixels at 96 dpi, scaled), a blue frame while focused, a grey italic indicative
// text while empty, a zone at the right end outside the client area (a glyph text or an image)
// with press and release events, an information tip beside it for input messages, a read-only
// mode that says why typing does nothing, and pasted text checked against MaxLength. Main thread.

enum TInputError : uint8_t { ieBadChar, ieBadRange, ieDoublePrecision, ieLimitLength };
// A set of TInputError, one bit each.
using TInputErrors = uint8_t;
inline constexpr TInputErrors Erreur(TInputError AErreur) {
  return static_cast<TInputErrors>(1u << AErreur);
}

// An ASCII digit: what the numeric and phone edits take.
inline bool EstChiffre(char16_t ACaractere) { return ACaractere >= u'0' && ACaractere <= u'9'; }

using TModalResultProc = TDelegue<void(TObject* ASender, TModalResult& AModalResult)>;
using TValidateEvent = TDelegue<void(TObject* ASender, bool& AValid, String& AErrorMsg)>;

// Posted to itself when the zone is pressed and released.
inline constexpr UINT WM_ZONE_APPUI = 0x2400;
inline constexpr UINT WM_ZONE_RELACHE = 0x2401;
inline constexpr TColor kCouleurCadreSaisie = 0xE47501;
// Edits, combos and spins are one row high: this at 96 dpi, scaled.
inline constexpr int32_t kHauteurSaisie = 20;
// A row's height at AControle's dpi; AHauteur as it comes while its form scales its controls to a
// new dpi (the form's dpi is still the former one then, the height already scaled).
int32_t HauteurLigneSaisie(const TControl* AControle, int32_t AHauteur);

// The skinned look and its zone, tip and timer over an edit of the layer: the plain edit's and
// the mask edit's (both made in EditionSkinnee.cpp).
template <class Base>
class TKzEditionZone : public Base {
 public:
  TKzEditionZone(TCleComposant ACle, TComponent* AOwner);
  ~TKzEditionZone() override;
  using Base::CanFocus;
  using Base::ClientToScreen;
  using Base::Focused;
  using Base::GetAlignment;
  using Base::GetClientHeight;
  using Base::GetClientOrigin;
  using Base::GetClientRect;
  using Base::GetClientWidth;
  using Base::GetColor;
  using Base::GetComponentState;
  using Base::GetEnabled;
  using Base::GetFont;
  using Base::GetHandle;
  using Base::GetHeight;
  using Base::GetLeft;
  using Base::GetMaxLength;
  using Base::GetReadOnly;
  using Base::GetSelLength;
  using Base::GetSelStart;
  using Base::GetStyleElements;
  using Base::GetText;
  using Base::GetTop;
  using Base::GetWidth;
  using Base::HandleAllocated;
  using Base::Invalidate;
  using Base::Perform;
  using Base::RecreateWnd;
  using Base::RectangleClientFenetre;
  using Base::ScreenToClient;
  using Base::SelectAll;
  using Base::SetColor;
  using Base::SetFocus;
  using Base::SetParentFont;
  using Base::SetSelStart;
  using Base::SetStyleElements;
  using Base::Showing;

  // The height is always one row at the control's dpi, whatever is asked.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void SetReadOnly(bool AReadOnly);
  TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle AStyle);

  const String& GetTexteIndicatif() const { return FTexteIndicatif; }
  void SetTexteIndicatif(StringView ATexte);
  // The zone shows ATexte (glyphs of the icon font or text) in ACouleur (clNone: the theme's
  // text colour); the image goes.
  void DefinirZoneTexte(StringView ATexte, TColor ACouleur);
  // The zone shows AImage, owned, when not empty.
  void DefinirZoneImage(std::unique_ptr<TGraphic> AImage);
  TGraphic* GetZoneImage() const { return FZoneImage.get(); }
  void SupprimerZone();
  bool ZoneExiste() const;
  // The zone's rectangle in window coordinates; empty without a zone.
  TRect RectangleBouton() const;
  // ATexte in the tip, or the tip hidden when it is blank; only while focused.
  virtual void AfficherInfo(StringView ATexte);
  TInfoTipWindow* FenetreInfo() const { return FFenetreInfo; }
  bool InfoAffichee() const { return FPhases & kPhaseInfo; }
  // Once only: the edit looks like a label (read-only, no frame, the form's colour), 3 pixels lower.
  void AfficherCommeLibelle();
  static void FocaliserSaisie(TWinControl* AEdit);

  TModalResultProc OnModalResult;
  TNotifyEvent OnButtonDown;
  TNotifyEvent OnButtonUp;
  TNotifyEvent OnKillFocus;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  // A double click in the text, after the word under it is selected.
  TNotifyEvent OnDblClick;
  TValidateEvent OnValidate;

 protected:
  using Base::MontrerZone;
  using Base::PaintControls;
  using Base::PlacerZone;

  static constexpr uint8_t kPhaseInfo = 1;
  static constexpr uint8_t kPhaseAppui = 2;

  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void WndProc(TMessage& AMessage) override;
  void ChangeScale(int32_t AM, int32_t AD) override;
  void KeyPress(char16_t& AKey) override;
  void Change() override;
  void AvantDestruction() override;

  // Errors of the input, in the tip; nothing here.
  virtual void SignalerErreursSaisie(TInputErrors AErreurs) { (void)AErreurs; }
  virtual void DoButtonDown();
  virtual void DoButtonUp();
  // Whether the zone's content is drawn.
  virtual bool ZoneActive() { return true; }
  // OnExit, then OnValidate whose answer is not used.
  virtual void DoExit();
  bool Entre() const { return FEntre; }
  // The frame's width: the focus frame lies in it.
  int32_t Bord() const { return FBorderStyle == bsSingle ? LargeurCadreFocus() : 0; }
  int32_t Ppi() const;
  // The frame painted again (focus frame, zone).
  void RepeindreCadre();
  // Recomputes the frame: the zone's room changed.
  void RecalculerCadre();
  void ActualiserCouleur();
  void DemarrerPhase(uint8_t APhase);
  void TerminerPhase(uint8_t APhase);
  // What the mask edit does otherwise: its focus frame's width, whether releasing the zone takes
  // the focus, whether read-only and disabled recolour the background, whether the tip goes when
  // the edit hides, and where the tip shows (screen).
  virtual int32_t LargeurCadreFocus() const { return 1; }
  virtual bool FocusAuRelachement() const { return true; }
  virtual bool FondSelonEtat() const { return true; }
  virtual bool InfoCacheeAvecEdition() const { return true; }
  virtual TPoint PositionInfo();
  // Enter answered mrOk: OnExit here.
  virtual void EntreeValidee();

 private:
  int32_t LargeurZone();
  void PeindreCadre(HDC ADc);
  bool PeindreTexteIndicatif(HDC ADc);
  void MontrerTexteOuIndicatif();
  void SurTimer();

  int64_t FDernierDoubleClic = 0;
  String FTexteIndicatif;
  TMinuterieFenetre FMinuterie{*this, 1};
  int32_t FEcoule = 0;
  TPoint FDecalageInfo;
  TPoint FPointAppui;
  uint8_t FPhases = 0;
  TInfoTipWindow* FFenetreInfo = nullptr;  // owned by the edit
  bool FAfficheCommeLibelle = false;
  bool FEntre = false;
  std::unique_ptr<TGraphic> FZoneImage;
  String FZoneTexte;
  TColor FCouleurZoneTexte = clNone;
  TFormBorderStyle FBorderStyle = bsSingle;
};

class TKzCustomEdit : public TKzEditionZone<TCustomEdit> {
 public:
  KZ_CLASSE(TKzCustomEdit, TCustomEdit)
  using TKzEditionZone::TKzEditionZone;
};

class TKzEdit : public TKzCustomEdit {
 public:
  KZ_CLASSE(TKzEdit, TKzCustomEdit)
  using TKzCustomEdit::TKzCustomEdit;
};
