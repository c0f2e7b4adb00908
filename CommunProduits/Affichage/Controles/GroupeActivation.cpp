/*
 * Passes a container's enabled state down to its controls. The group box's window procedure reacts
 * to CM_ENABLEDCHANGED by handing the new state to its relay, which sets the children and descends
 * until it meets one that relays for itself. The box also derives its inner area from its full
 * size through AdjustClientRect, and SetHauteurClient uses that result in reverse.
 */
#include "CommunProduits/Affichage/Controles/GroupeActivation.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Controles/UtilitairesAffichage.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/StyleControles.h"
#include "CommunProduits/Affichage/Plateforme/Themes.h"

void TKzTransmetteurActivation::MAJActivationDesDescandants(bool AActivation) {
  TransmettreActivation(FParent, AActivation);
  if (AActivation && FSurActivation) FSurActivation(FParent);
}

// AControlsAIgnorer counts for the direct children alone, as the recursion does not pass it on. A
// child's former state is not kept: enabling the container also enables a child that had been
// disabled by itself.
void TKzTransmetteurActivation::TransmettreActivation(TControl* AControl, bool AActivation,
                                                      std::span<TControl* const> AControlsAIgnorer) {
  auto* fenetre = dynamic_cast<TWinControl*>(AControl);
  if (!fenetre) return;
  for (int32_t i = 0; i < fenetre->GetControlCount(); ++i) {
    TControl* enfant = fenetre->GetControls(i);
    if (std::find(AControlsAIgnorer.begin(), AControlsAIgnorer.end(), enfant) !=
        AControlsAIgnorer.end())
      continue;
    enfant->SetEnabled(AActivation);
    // Descending into a relaying child would override its own choice, such as GestionActivation
    // set to false.
    if (!Supports<ITransmetteurActivable>(enfant)) TransmettreActivation(enfant, AActivation);
  }
}

TKzCustomGroupBox::TKzCustomGroupBox(TCleComposant ACle, TComponent* AOwner)
    : TImplemente(ACle, AOwner) {
  InitialiserStyleControle(this, seClient | seBorder);
  InitialiserPoliceDefaut(PoliceA96(*this));
  SetStyleElements(seBorder);
  SetParentFont(false);
  SetParentColor(true);
  SetBorderWidth(0);
  SetPadding({5, 5, 5, 5});
}

TRect TKzCustomGroupBox::GetClientRectAtypique() {
  TRect rect{0, 0, GetWidth(), GetHeight()};
  AdjustClientRect(rect);
  return rect;
}

void TKzCustomGroupBox::SetHauteurClient(int32_t AHauteur) {
  if (GetAlign() == alLeft || GetAlign() == alRight || GetAlign() == alClient) return;
  // The frame's share is kept: with a height of 100 and an inner height of 75, asking for 40 gives
  // 100 + 40 - 75 = 65.
  SetHeight(GetHeight() + AHauteur - GetClientRectAtypique().Height());
}

void TKzCustomGroupBox::AjusterHauteurAuContenu() {
  SetHauteurClient(CalculerTailleMinimaleConteneur(this, true).Y);
}

void TKzCustomGroupBox::AdjustClientRect(TRect& ARect) {
  TGroupBox::AdjustClientRect(ARect);
  // Without a caption, the inner area starts higher by one text line, measured on "0" in the box's
  // font.
  if (GetCaption().empty()) ARect.Top -= TKzRetaillageObjet::TailleTexteSelonPolice(*GetFont(), u"0").cy;
}

void TKzCustomGroupBox::Paint() {
  TCanvas& canevas = *GetCanvas();
  canevas.GetBrush()->SetStyle(bsSolid);
  canevas.GetBrush()->SetColor(GetColor());
  canevas.FillRect(GetClientRect());
  TGroupBox::Paint();
}

void TKzCustomGroupBox::WndProc(TMessage& AMessage) {
  // The base class handles the message before the children are told.
  TGroupBox::WndProc(AMessage);
  if (AMessage.Msg == CM_ENABLEDCHANGED && GestionActivation)
    FTransmetteur.MAJActivationDesDescandants(GetEnabled());
}
