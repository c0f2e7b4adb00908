#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"

namespace {

constexpr int32_t kTailleGlyphe = 18;

uint16_t BoutonSouris(UINT AMessage) {
  switch (AMessage) {
    case WM_LBUTTONDOWN:
      return VK_LBUTTON;
    case WM_RBUTTONDOWN:
      return VK_RBUTTON;
    case WM_MBUTTONDOWN:
      return VK_MBUTTON;
    default:
      return 0;
  }
}

}  // namespace

TKzPanelTitre::TKzPanelTitre(TCleComposant ACle, TComponent* AOwner) : TPanel(ACle, AOwner) {
  BevelOuter = bvNone;
  ShowCaption = false;
  SetParentBackground(false);
  SetParentColor(false);
  SetHeight(28);
  FBoutonConfiguration = CreerBouton(C_icon_cog);
  FBoutonAide = CreerBouton(C_icon_question);
  FBoutonAide->SetOnClick(TNotifyEvent(this, &TKzPanelTitre::AideClick));
}

TKzFlatBoutonImage* TKzPanelTitre::CreerBouton(TypeCodeChar AGlyphe) {
  auto* bouton = CreerComposant<TKzFlatBoutonImage>(this);
  bouton->SetParent(this);
  bouton->SetAlign(alRight);
  bouton->SetWidth(GetHeight());
  bouton->SetGlyphe(AGlyphe, clWhite);
  bouton->SetVisible(false);
  return bouton;
}

void TKzPanelTitre::AideClick(TObject*) {
  if (OnAideClick) OnAideClick(this);
}

TKzFlatBoutonImage* TKzPanelTitre::GetBouton(int32_t ANumero) const {
  if (ANumero == BoutonAide) return FBoutonAide;
  if (ANumero == BoutonConfiguration) return FBoutonConfiguration;
  return nullptr;
}

void TKzPanelTitre::SetCaption(StringView ATitre) {
  TPanel::SetCaption(ATitre);
  Invalidate();
}

void TKzPanelTitre::SetBouton(int32_t ANumero, bool AVisible) {
  if (TKzFlatBoutonImage* bouton = GetBouton(ANumero)) bouton->SetVisible(AVisible);
}

void TKzPanelTitre::SetHintBouton(int32_t ANumero, StringView AHint) {
  if (TKzFlatBoutonImage* bouton = GetBouton(ANumero)) {
    bouton->SetHint(AHint);
    bouton->SetShowHint(!AHint.empty());
  }
}

void TKzPanelTitre::SetStyleTitre(TFontStyles AStyle) {
  FStyleTitre = AStyle;
  Invalidate();
}

void TKzPanelTitre::SetCouleurTitre(TColor ACouleur) {
  FCouleurTitre = ACouleur;
  Invalidate();
}

void TKzPanelTitre::SetImageTitre(const TypeInfoChar& AGlyphe) {
  if (!FImageTitre) {
    FImageTitre = CreerComposant<TKzPlimFontImage>(this);
    FImageTitre->SetParent(this);
    FImageTitre->SetAlign(alLeft);
    FImageTitre->SetWidth(GetHeight());
    FImageTitre->SetGlyphSize(
        static_cast<uint16_t>(ValeurSelonDPI(kTailleGlyphe, PPIControle(this))));
  }
  FImageTitre->SetInfoChar(AGlyphe);
}

void TKzPanelTitre::Paint() {
  TPanel::Paint();
  TCanvas& canevas = *GetCanvas();
  canevas.SetFont(*GetFont());
  canevas.GetFont()->SetStyle(FStyleTitre);
  canevas.GetFont()->SetColor(FCouleurTitre);
  canevas.GetBrush()->SetStyle(bsClear);
  const TRect client = GetClientRect();
  const int32_t marge = ValeurSelonDPI(4, PPIControle(this));
  TRect zone{client.Left + marge, client.Top, client.Right - marge, client.Bottom};
  for (int32_t i = 0; i < GetControlCount(); ++i) {
    const TControl& enfant = *GetControls(i);
    if (!enfant.GetVisible()) continue;
    if (enfant.GetAlign() == alLeft)
      zone.Left = std::max(zone.Left, enfant.GetLeft() + enfant.GetWidth() + marge);
    if (enfant.GetAlign() == alRight) zone.Right = std::min(zone.Right, enfant.GetLeft() - marge);
  }
  DrawTextW(&canevas, GetCaption(), zone,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void TKzPanelTitre::WndProc(TMessage& AMessage) {
  if (const uint16_t bouton = BoutonSouris(AMessage.Msg); bouton && OnMouseDown)
    OnMouseDown(this, bouton, TPoint{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)});
  TPanel::WndProc(AMessage);
}
