/*
 * Glues an edit and two arrow buttons into one control, where the edit holds the value and the
 * outer control keeps no copy of it. Creation, window creation and rescaling all end in SetBounds,
 * which fixes the height and then has Disposer place the children. Events of the edit enter
 * through private handlers and leave through the control's own event fields, with the arguments
 * untouched. An arrow click goes the other way: the new value is written to the edit first, then
 * read back to decide whether the click is reported.
 */
#include "CommunProduits/Affichage/Controles/EditionPasAPas.h"

#include <cmath>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Controles/UtilitairesAffichage.h"
#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/StyleControles.h"

namespace {}  // namespace

void TKzSpinNumericEdit::WndProc(TMessage& AMessage) {
  // The parent hears of the key before the base class acts on it. The message then goes on
  // unchanged, so this notice never consumes the key, and under another kind of parent the edit
  // simply behaves as its base does.
  if (AMessage.Msg == CN_KEYDOWN &&
      (AMessage.WParam == VK_ESCAPE || AMessage.WParam == VK_RETURN || AMessage.WParam == VK_TAB))
    if (auto* spin = dynamic_cast<TKzSpinEdit*>(GetParent()))
      spin->ToucheNeutre(static_cast<uint16_t>(AMessage.WParam));
  TKzNumericEdit::WndProc(AMessage);
}

TKzSpinEdit::TKzSpinEdit(TCleComposant ACle, TComponent* AOwner) : TCustomControl(ACle, AOwner) {
  PreparerControleSansDoubleBuffer(this, kStyleElementsAucun);
  ControlStyle &= ~csAcceptsControls;
  FEdition = CreerComposant<TKzSpinNumericEdit>(this);
  FEdition->SetParent(this);
  FEdition->OnChange = TNotifyEvent(this, &TKzSpinEdit::SurChange);
  FEdition->OnKeyDown = TKeyEvent(this, &TKzSpinEdit::SurToucheBas);
  FEdition->OnKeyPress = TKeyPressEvent(this, &TKzSpinEdit::SurTouche);
  FEdition->OnEnter = TNotifyEvent(this, &TKzSpinEdit::SurEntree);
  FEdition->OnExit = TNotifyEvent(this, &TKzSpinEdit::SurSortie);
  FEdition->OnValidate = TValidateEvent(this, &TKzSpinEdit::SurValidation);
  FEdition->OnValueUp = TNotifyEvent(this, &TKzSpinEdit::SurMontee);
  FEdition->OnValueDown = TNotifyEvent(this, &TKzSpinEdit::SurDescente);
  FEdition->SetTabStop(true);
  FEdition->SetTabOrder(0);
  FHaut = CreerBouton(C_icon_chevron_up);
  FBas = CreerBouton(C_icon_chevron_down);
  // The height rule and the layout need the children, so the current bounds are applied again once
  // all three exist.
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

TFlatHelper* TKzSpinEdit::CreerBouton(TypeCodeChar AGlyphe) {
  auto* bouton = CreerComposant<TFlatHelper>(this);
  bouton->SetAutosize(false);
  bouton->SetGlyphe(AGlyphe, clNone);
  bouton->SetParent(this);
  bouton->OnClick = TNotifyEvent(this, &TKzSpinEdit::SurBouton);
  // Keeps Tab from stopping on the arrows: the edit is the control's tab stop.
  bouton->SetTabStop(false);
  bouton->SetPlimFontRatio(rGrand);
  bouton->SetAutoRepeat(true);
  bouton->SetDrawButtonFace(false);
  return bouton;
}

void TKzSpinEdit::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, HauteurLigneSaisie(this, AHeight));
  Disposer();
}

// The row height depends on the control's dpi, so the bounds pass through SetBounds again for each
// window created, along with the font.
void TKzSpinEdit::CreateWnd() {
  TCustomControl::CreateWnd();
  InitialiserPoliceGras(PoliceA96(*FEdition), GetCouleurTexte(true));
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

void TKzSpinEdit::ChangeScale(int32_t AM, int32_t AD) {
  TCustomControl::ChangeScale(AM, AD);
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

void TKzSpinEdit::Disposer() {
  // The pointers start null, so a SetBounds that arrives while the constructor is still running
  // lays out nothing.
  if (!FEdition || !FHaut || !FBas) return;
  const int32_t h = GetHeight();
  const int32_t w = GetWidth();
  // With w = 100 and h = 20, b is 15: the buttons start at x 85 and are 14 wide, the upper one
  // covering y 1 to 10 and the lower one y 10 to 19, and the edit takes the first 85 pixels. An
  // odd height leaves one free row between the buttons.
  const int32_t b = h * 3 / 4;
  FHaut->SetBounds(w - b, 1, b - 1, h / 2 - 1);
  FBas->SetBounds(w - b, h - h / 2, b - 1, h / 2 - 1);
  FEdition->SetBounds(0, 0, w - b, FEdition->GetHeight());
}

void TKzSpinEdit::Paint() {
  TCanvas& canevas = *GetCanvas();
  canevas.GetBrush()->SetStyle(bsSolid);
  canevas.GetBrush()->SetColor(PaletteNeutre.back());
  canevas.FillRect(GetClientRect());
}

void TKzSpinEdit::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_SETFOCUS:
      TCustomControl::WndProc(AMessage);
      // The outer window has no text input of its own, so it hands the focus on to the edit.
      FocaliserControle(FEdition);
      return;
    case CM_ENABLEDCHANGED:
      TCustomControl::WndProc(AMessage);
      FHaut->SetEnabled(GetEnabled());
      FBas->SetEnabled(GetEnabled());
      FEdition->SetEnabled(GetEnabled());
      return;
    default:
      TCustomControl::WndProc(AMessage);
  }
}

// The value asked may be corrected by the edit: the button's event only when it was taken.
void TKzSpinEdit::SurBouton(TObject* ASender) {
  const bool monter = ASender == FHaut;
  const double v = FEdition->GetValue() + (monter ? FEdition->Increment : -FEdition->Increment);
  // Writing the value can move the caret, so its place is saved before and put back after.
  const int32_t curseur = FEdition->GetSelStart();
  FEdition->SetValue(v);
  FEdition->SetSelStart(curseur);
  // Example: from 9.5 with a step of 1, v is 10.5; if the edit settles on 10, the gap of 0.5 ends
  // the method without an event. The small tolerance absorbs rounding in the doubles.
  if (std::fabs(FEdition->GetValue() - v) > 1e-9) return;
  const TNotifyEvent& evenement = monter ? OnUpButtonClick : OnDownButtonClick;
  if (evenement) evenement(ASender);
}

void TKzSpinEdit::SurChange(TObject* ASender) {
  if (OnChange) OnChange(ASender);
}

// AKey travels by reference, so a handler that changes it changes what the edit goes on with.
void TKzSpinEdit::SurToucheBas(TObject* ASender, uint16_t& AKey, TShiftState AShift) {
  if (OnEditKeyDown) OnEditKeyDown(ASender, AKey, AShift);
}

void TKzSpinEdit::SurTouche(TObject* ASender, char16_t& AKey) {
  if (OnEditKeyPress) OnEditKeyPress(ASender, AKey);
}

void TKzSpinEdit::SurEntree(TObject* ASender) {
  if (OnEditEnter) OnEditEnter(ASender);
}

void TKzSpinEdit::SurSortie(TObject* ASender) {
  if (OnEditExit) OnEditExit(ASender);
}

void TKzSpinEdit::SurValidation(TObject* ASender, bool& AValid, String& AErrorMsg) {
  if (OnEditValidate) OnEditValidate(ASender, AValid, AErrorMsg);
}

// A step made in the edit itself raises the same event as the arrow. A listener can tell them
// apart by the sender, since SurBouton passes the button.
void TKzSpinEdit::SurMontee(TObject* ASender) {
  if (OnUpButtonClick) OnUpButtonClick(ASender);
}

void TKzSpinEdit::SurDescente(TObject* ASender) {
  if (OnDownButtonClick) OnDownButtonClick(ASender);
}
