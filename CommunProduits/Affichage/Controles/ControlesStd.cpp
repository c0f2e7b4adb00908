/*
 * Adapts the platform's button, scroll bar, panel and track bar to the program's fonts, scaling
 * and style hooks. Buttons size themselves to their caption and line up with siblings sharing a
 * group index; a change of text, font or scale leads back to the same sizing routine. The scroll
 * bar takes over the inherited events and turns raw scroll codes into begin and end notifications,
 * with a timer closing a run of steps. The panel imitates a one-line input field of fixed height.
 * The style hooks are registered and removed by two functions whose class pairs must stay
 * identical.
 */
#include "CommunProduits/Affichage/Controles/ControlesStd.h"

#include <algorithm>
#include <utility>

#include "CommunProduits/Affichage/Controles/UtilitairesAffichage.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/ImagesWic.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/StyleControles.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/CrochetsStyle.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Themes.h"

namespace {

// Delay given to the timer that closes a run of line or page steps.
constexpr UINT kDelaiFinDefilement = 250;
// Gap between neighbouring buttons of a group, before ValeurSelonDPI scales it.
constexpr int32_t kEcartGroupe = 6;

}  // namespace

// --- Button

TKzButton::TKzButton(TCleComposant ACle, TComponent* AOwner) : TButton(ACle, AOwner) {
  PreparerControleSaisie(this);
  InitialiserPoliceDefaut(PoliceA96(*this));
  // Keeps later font changes of the parent from replacing the font set above.
  SetParentFont(false);
}

TKzButton::~TKzButton() = default;

void TKzButton::SetElevationRequired(bool AValeur) {
  if (AValeur == GetElevationRequired()) return;
  // The button lets go of the list before FBouclier frees it; the other order would leave it
  // pointing at a destroyed list.
  SetImages(nullptr);
  SetImageIndex(-1);
  FBouclier.reset();
  if (AValeur) {
    FBouclier = std::make_unique<TImageList>();
    TBitmap bouclier;
    // Without the picture the button still asks: it only shows nothing.
    if (ChargerIconeBouclierUAC(bouclier) && FBouclier->AddMasked(&bouclier, clBlack) == 0) {
      SetImages(FBouclier.get());
      SetImageIndex(0);
    }
  }
  // The picture counts in the automatic width, so gaining or losing it changes the size.
  AjusterTaille();
}

void TKzButton::SetAutoSize(bool AValeur) {
  FAutoSize = AValeur;
  AjusterTaille();
}

void TKzButton::SetGroupeAlignement(TAlignment AValeur) {
  if (AValeur == FGroupeAlignement) return;
  FGroupeAlignement = AValeur;
  if (FGroupeAlignementIndex == -1) return;
  // Writes the field directly, since calling the setter would walk the group again for each
  // member. Nothing moves here; positions follow at the next AlignerGroupe.
  for (TKzButton* membre : ListerGroupe(false)) membre->FGroupeAlignement = AValeur;
}

void TKzButton::SetGroupeAlignementIndex(int32_t AValeur) {
  if (AValeur == FGroupeAlignementIndex) return;
  FGroupeAlignementIndex = AValeur;
  // -1 means no group. Leaving a group does not move the buttons that remain in it.
  if (AValeur != -1) AlignerGroupe();
}

void TKzButton::AjusterTaille() {
  // While the form is loading, the caption, font and siblings may still be incomplete; Loaded
  // calls this again.
  if (GetComponentState() & csLoading) return;
  if (FAutoSize) {
    const int32_t dpi = PPIControle(this);
    const TRect zone{0, 0, ValeurSelonDPI(GetWidth(), dpi), GetHeight()};
    FTailleTexte = TailleTexteFormateAuDPI(GetFont(), GetCaption(), zone,
                                           DT_NOPREFIX | (WordWrap ? DT_WORDBREAK : 0), dpi);
    // Fifteen units each side plus picture and text, with a floor of 69. At a scale of one and
    // without a picture, a text of 50 gives 80, while a text of 20 would give 50 and so gets 69.
    const int32_t largeur = std::max(ValeurSelonDPI(2 * 15, dpi) + LargeurImage() + FTailleTexte.cx,
                                     ValeurSelonDPI(69, dpi));
    const int32_t hauteur =
        std::max(ValeurSelonDPI(8, dpi) + FTailleTexte.cy, ValeurSelonDPI(22, dpi));
    // A right-justified button keeps its right edge: at left 100 and width 80, growing to 100
    // moves left to 80.
    const int32_t gauche =
        FGroupeAlignement == taRightJustify ? GetLeft() + GetWidth() - largeur : GetLeft();
    SetBounds(gauche, GetTop(), largeur, hauteur);
  }
  // Done even without automatic sizing, so a fixed-size member still takes its place in the row.
  if (FGroupeAlignementIndex != -1) AlignerGroupe();
}

// The result includes this button and is empty without a parent. An index of -1 would match every
// ungrouped sibling, so callers check for it first.
std::vector<TKzButton*> TKzButton::ListerGroupe(bool ATrie) const {
  std::vector<TKzButton*> groupe;
  const TWinControl* parent = GetParent();
  if (!parent) return groupe;
  for (int32_t i = 0; i < parent->GetControlCount(); ++i)
    if (auto* bouton = dynamic_cast<TKzButton*>(parent->GetControls(i));
        bouton && bouton->FGroupeAlignementIndex == FGroupeAlignementIndex)
      groupe.push_back(bouton);
  if (ATrie)
    std::stable_sort(groupe.begin(), groupe.end(), [](const TKzButton* A, const TKzButton* B) {
      return A->GetLeft() < B->GetLeft();
    });
  return groupe;
}

void TKzButton::AlignerGroupe() {
  const std::vector<TKzButton*> groupe = ListerGroupe(true);
  const int32_t ecart = ValeurSelonDPI(kEcartGroupe, PPIControle(this));
  // Signed on purpose for the loop below: an empty or single-member group starts it at -2 or -1
  // and it does not run, where an unsigned size would wrap.
  const auto taille = static_cast<int32_t>(groupe.size());
  if (FGroupeAlignement == taRightJustify) {
    // The rightmost button is the anchor and the others are placed from right to left. With widths
    // of 80, a gap of 6 and lefts 0, 100 and 200, a call on the last one gives 28, 114 and 200.
    for (int32_t i = taille - 2; i >= 0; --i) {
      TKzButton* membre = groupe[i];
      if (membre == this || membre->GetLeft() <= GetLeft())
        membre->SetLeft(groupe[i + 1]->GetLeft() - ecart - membre->GetWidth());
    }
  } else {
    // Mirror case, anchored on the leftmost button: the same three lefts, with the call on the
    // first one, become 0, 86 and 172.
    for (int32_t i = 1; i < taille; ++i) {
      TKzButton* membre = groupe[i];
      if (membre == this || membre->GetLeft() >= GetLeft())
        membre->SetLeft(groupe[i - 1]->GetLeft() + groupe[i - 1]->GetWidth() + ecart);
    }
  }
}

void TKzButton::Loaded() {
  // The base call ends the loading state, without which AjusterTaille would return at once.
  TButton::Loaded();
  AjusterTaille();
}

void TKzButton::ChangeScale(int32_t AM, int32_t AD) {
  TButton::ChangeScale(AM, AD);
  if (FAutoSize) AjusterTaille();
}

void TKzButton::WndProc(TMessage& AMessage) {
  // The base class handles the message first, so the measuring below sees the new text, font or
  // scale.
  TButton::WndProc(AMessage);
  if (AMessage.Msg == CM_TEXTCHANGED || AMessage.Msg == CM_FONTCHANGED ||
      AMessage.Msg == WM_DPICHANGED_AFTERPARENT)
    AjusterTaille();
}

// --- Scroll bar

TKzScrollBar::TKzScrollBar(TCleComposant ACle, TComponent* AOwner) : TScrollBar(ACle, AOwner) {
  PreparerControleSansDoubleBuffer(this, 0);
  // The inherited events go to this class's handlers, which then raise its own OnScroll and
  // OnChange.
  TScrollBar::OnScroll = TScrollEvent(this, &TKzScrollBar::Defilement);
  TScrollBar::OnChange = TNotifyEvent(this, &TKzScrollBar::Changement);
}

void TKzScrollBar::CreateWnd() {
  TScrollBar::CreateWnd();
  // Placed here so that the style is applied again each time the window is recreated.
  InitialiserStyleControle(this, 0);
}

void TKzScrollBar::AvantDestruction() {
  // Stopped before the base teardown, so no timer message is left to reach a control being
  // destroyed.
  FFinDefilement.Arreter();
  TScrollBar::AvantDestruction();
}

void TKzScrollBar::DoBeginScroll() {
  FDefilementEnCours = true;
  if (OnBeginScroll) OnBeginScroll(this);
}

void TKzScrollBar::DoEndScroll() {
  // The flag and the timer are cleared before the event, so a handler that processes messages
  // cannot have the same scroll ended twice.
  FDefilementEnCours = false;
  FFinDefilement.Arreter();
  if (OnEndScroll) OnEndScroll(this);
}

void TKzScrollBar::Defilement(TObject* ASender, TScrollCode ACode, int32_t& APosition) {
  switch (ACode) {
    case scLineUp:
    case scLineDown:
    case scPageUp:
    case scPageDown:
      // The first step opens the scroll and later ones arm the timer. Two scLineDown then
      // scEndScroll give one begin, one timer start and one end.
      if (FDefilementEnCours)
        FFinDefilement.Demarrer(kDelaiFinDefilement);
      else
        DoBeginScroll();
      break;
    case scTrack:
      // A drag sends scTrack repeatedly; comparing with the previous code opens the scroll once
      // per drag.
      if (FDernierCodeDefilement != scTrack) DoBeginScroll();
      break;
    default:
      if (FDefilementEnCours) DoEndScroll();
      break;
  }
  // Stored for every code, so a drag that follows an end code opens a new scroll.
  FDernierCodeDefilement = ACode;
  if (OnScroll) OnScroll(ASender, ACode, APosition);
}

void TKzScrollBar::Changement(TObject*) {
  bool accepte = true;
  if (OnBeforeChange) OnBeforeChange(this, accepte);
  // A refusal only withholds OnChange; it does not put the old position back.
  if (accepte && OnChange) OnChange(this);
}

void TKzScrollBar::SetPositionSansEvenement(int32_t APosition) {
  // The handlers are set aside during the move and put back on both paths, so an exception does
  // not leave the bar without them.
  const TNotifyEvent changement = std::exchange(OnChange, TNotifyEvent());
  const TScrollEvent defilement = std::exchange(OnScroll, TScrollEvent());
  try {
    SetPosition(APosition);
  } catch (...) {
    OnChange = changement;
    OnScroll = defilement;
    throw;
  }
  OnChange = changement;
  OnScroll = defilement;
}

void TKzScrollBar::SetParametres(int32_t AMin, int32_t AMax, int32_t APosition, int32_t APageSize) {
  // Compared before anything is changed, as the calls below overwrite the old values.
  const bool plageSeule = APosition == GetPosition() && APageSize == GetPageSize() &&
                          (AMin != GetMin() || AMax != GetMax());
  // A page larger than the new maximum is cleared before SetParams, and the requested one is set
  // once the range can hold it. From page 50 to maximum 30 and page 10, the page goes 50, 0, 10; a
  // requested page of 40 would stay at 0.
  if (AMax < GetPageSize()) SetPageSize(0);
  SetParams(APosition, AMin, AMax);
  if (GetMax() >= APageSize) SetPageSize(APageSize);
  if (plageSeule && HandleAllocated()) Repaint();
}

void TKzScrollBar::WndProc(TMessage& AMessage) {
  // Only this bar's own timer is consumed; DoEndScroll stops it, so it fires once per run. Other
  // timers go on to the base class.
  if (AMessage.Msg == WM_TIMER && AMessage.WParam == FFinDefilement.Id()) {
    AMessage.Result = 0;
    DoEndScroll();
    return;
  }
  TScrollBar::WndProc(AMessage);
}

// --- Panel edit

TKzPanelEdit::TKzPanelEdit(TCleComposant ACle, TComponent* AOwner) : TImplemente(ACle, AOwner) {
  PreparerControleSansDoubleBuffer(this, 0);
  BevelOuter = bvNone;
  BevelInner = bvNone;
  BorderStyle = bsNone;
  Alignment = taLeftJustify;
  SetColor(clWhite);
  InitialiserPoliceGras(PoliceA96(*this), clWindowText);
  SetParentFont(false);
  SetTabStop(false);
  // Goes through the override below, which puts the fixed height in place from the start.
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

// The requested height is ignored: whatever a caller or the layout asks for, the panel stays 20
// units high at the control's scale.
void TKzPanelEdit::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t) {
  TPanel::SetBounds(ALeft, ATop, AWidth, ValeurSelonDPI(20, PPIControle(this)));
}

TRect TKzPanelEdit::RectEdition(int32_t) {
  TCanvas& canevas = *GetCanvas();
  // TextHeight measures with the canvas's font, so the control's font has to be selected first.
  canevas.SetFont(*GetFont());
  const int32_t hauteur = canevas.TextHeight(u"0");
  // Centres one line of text: a client height of 20 and a text height of 14 give top 3 and bottom
  // 17.
  const int32_t haut = (GetClientHeight() - hauteur) / 2;
  return {3, haut, GetClientWidth() - 3, haut + hauteur};
}

void TKzPanelEdit::Paint() {
  TPanel::Paint();
  TCanvas& canevas = *GetCanvas();
  const TRect client = GetClientRect();
  canevas.GetBrush()->SetStyle(bsSolid);
  canevas.GetBrush()->SetColor(GetCouleurFondSaisie(!GetEnabled()));
  // Stops one pixel short on each side, where the border is drawn last.
  canevas.FillRect({client.Left + 1, client.Top + 1, client.Right - 1, client.Bottom - 1});
  if (!GetCaption().empty()) {
    canevas.SetFont(*GetFont());
    canevas.GetBrush()->SetStyle(bsClear);
    // Has to follow SetFont, which would overwrite the colour.
    if (!GetEnabled()) canevas.GetFont()->SetColor(clInactiveCaptionText);
    TRect texte{client.Left + 2, client.Top + 1, client.Right - 2, client.Bottom - 1};
    const uint32_t alignement = Alignment == taRightJustify ? DT_RIGHT
                                : Alignment == taCenter     ? DT_CENTER
                                                            : DT_LEFT;
    DrawTextW(canevas.GetHandle(), GetCaption(), texte,
              DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_NOPREFIX | alignement);
  }
  // FrameRect paints with the brush, so the clear style used for the text is undone first.
  canevas.GetBrush()->SetStyle(bsSolid);
  canevas.GetBrush()->SetColor(GetCouleurBordureSaisie());
  canevas.FrameRect(client);
}

void TKzPanelEdit::WndProc(TMessage& AMessage) {
  TPanel::WndProc(AMessage);
  // The background and text colours depend on the enabled state. The handle check avoids painting
  // before a window exists.
  if (AMessage.Msg == CM_ENABLEDCHANGED && HandleAllocated()) Repaint();
}

// --- Track bar

TKzTrackBar::TKzTrackBar(TCleComposant ACle, TComponent* AOwner) : TTrackBar(ACle, AOwner) {
  PreparerControleSansDoubleBuffer(this, seClient | seBorder);
  InitialiserPoliceDefaut(PoliceA96(*this));
  SetParentFont(false);
}

void EnregistrerCrochetsControlesStd() {
  TStyleEngine& moteur = *TStyleManager::Engine();
  moteur.RegisterStyleHook(TKzScrollBar::Classe(), TStyleHook::Classe());
  moteur.RegisterStyleHook(TKzButton::Classe(), TButtonStyleHook::Classe());
  moteur.RegisterStyleHook(TKzTrackBar::Classe(), TTrackBarStyleHook::Classe());
}

// Each pair must match its registration above; a hook added there needs its counterpart here.
void RetirerCrochetsControlesStd() {
  TStyleEngine& moteur = *TStyleManager::Engine();
  moteur.UnRegisterStyleHook(TKzScrollBar::Classe(), TStyleHook::Classe());
  moteur.UnRegisterStyleHook(TKzButton::Classe(), TButtonStyleHook::Classe());
  moteur.UnRegisterStyleHook(TKzTrackBar::Classe(), TTrackBarStyleHook::Classe());
}
