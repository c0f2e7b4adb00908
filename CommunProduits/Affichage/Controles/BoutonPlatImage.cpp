/*
 * Implements a flat picture button with pressed, hovered and down states, radio groups, automatic
 * repetition and an optional drop-down menu. Messages reach WndProc, which changes the bits in
 * FEtats through ModifierEtats; MettreAJourEtat then derives the single picture state FEtatImage
 * and repaints, so the two calls go in that order. Buttons of one group under the same parent keep
 * in step through a broadcast message. The picture comes from a PNG resource, glyphs, a glyph
 * string or three dots, and FTypeImage tells which is current. While a command runs, a new mouse
 * press still shows but its click is swallowed.
 */
#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"

#include <utility>

#include "CommunProduits/Affichage/Controles/CurseursPersonnalises.h"
#include "CommunProduits/Affichage/Controles/UtilitairesAffichage.h"
#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"

namespace {

constexpr TypeCodeChar kGlypheMenuDeroulant = 0xF107;

}  // namespace

TKzFlatBoutonImage::TKzFlatBoutonImage(TCleComposant ACle, TComponent* AOwner)
    : TImplemente(ACle, AOwner) {
  SetTabStop(true);
  Cursor = crCurseurClic;
  InitialiserPoliceDefaut(PoliceA96(*this));
  SetParentFont(false);
  SetBounds(GetLeft(), GetTop(), 20, 20);
}

// --- Properties

void TKzFlatBoutonImage::SetCaptionLayout(TypeFlatTextLayout AValeur) {
  FCaptionLayout = AValeur;
  Invalidate();
}

void TKzFlatBoutonImage::SetCaptionLineCount(int32_t AValeur) {
  FCaptionLineCount = AValeur;
  Invalidate();
}

void TKzFlatBoutonImage::SetButtonStates(TypeButtonStates AValeur) {
  FButtonStates = AValeur;
  Invalidate();
}

void TKzFlatBoutonImage::SetAutosize(bool AValeur) {
  FAutosize = AValeur;
  if (AValeur) AjusterTaille();
}

void TKzFlatBoutonImage::SetFaceColor(TColor AValeur) {
  // Both the field and the control's own colour must match, so a colour changed elsewhere is put
  // back by setting the same face colour again.
  if (AValeur == FFaceColor && AValeur == GetColor()) return;
  FFaceColor = AValeur;
  SetColor(AValeur);
  Invalidate();
}

// The new value travels with the group message, and each button of the group copies it from the
// sender.
void TKzFlatBoutonImage::SetAllowAllUp(bool AValeur) {
  if (AValeur == FAllowAllUp) return;
  FAllowAllUp = AValeur;
  DireAuGroupe();
}

void TKzFlatBoutonImage::SetDrawButtonFace(bool AValeur) {
  FDrawButtonFace = AValeur;
  Invalidate();
}

void TKzFlatBoutonImage::SetFaceStyle(TypeFaceStyle AValeur) {
  FFaceStyle = AValeur;
  Invalidate();
}

// Switching it on starts no timer by itself; repetition begins with the next left press.
void TKzFlatBoutonImage::SetAutoRepeat(bool AValeur) {
  FAutoRepeat = AValeur;
  if (!AValeur) ArreterRepetition();
}

void TKzFlatBoutonImage::SetPlimFontRatio(TypePlimFontRatio AValeur) {
  FPlimFontRatio = AValeur;
  Invalidate();
}

// A caption equal to the component's name is the default the framework gives and does not count as
// a caption.
bool TKzFlatBoutonImage::AUneLegende() const {
  return !GetCaption().empty() && GetCaption() != GetName();
}

// The size follows the content when there is no caption, or when the caption has one line and does
// not lie below the picture.
bool TKzFlatBoutonImage::TailleAutoApplicable() const {
  return FAutosize && !(GetComponentState() & csLoading) &&
         (!AUneLegende() || (FCaptionLineCount == 1 && FCaptionLayout != ftlBottom));
}

// --- States and groups

void TKzFlatBoutonImage::ModifierEtats(TEtatsBouton AEtats) {
  // EtatsModifies runs on a real change alone. FEtatImage is not refreshed here, so callers follow
  // with MettreAJourEtat.
  if (AEtats == FEtats) return;
  FEtats = AEtats;
  EtatsModifies();
}

// The first match wins: disabled, then pressed, then hovered, then at rest. Hovered and at rest
// each have a down variant. A button that is both hovered and pressed therefore shows FBITI_Click.
void TKzFlatBoutonImage::MettreAJourEtat() {
  if (!GetEnabled())
    FEtatImage = FBITI_Disabled;
  else if (FEtats & BitEtat(FBITI_Click))
    FEtatImage = FBITI_Click;
  else if (FEtats & BitEtat(FBITI_MouseOn))
    FEtatImage = GetDown() ? FBITI_DownMouseOn : FBITI_MouseOn;
  else
    FEtatImage = GetDown() ? FBITI_Down : FBITI_Normal;
  if (HandleAllocated()) Repaint();
}

// Only a button with a group can be put down this way. With GroupIndex 0 the call goes to the
// second branch, which can do no more than release it.
void TKzFlatBoutonImage::SetDown(bool AValeur) {
  if (AValeur && GroupIndex != 0) {
    if (GetDown()) return;
    ModifierEtats(FEtats | BitEtat(FBITI_Down));
    MettreAJourEtat();
    DireAuGroupe();
  } else if (GetDown()) {
    ModifierEtats(FEtats & ~BitEtat(FBITI_Down));
    MettreAJourEtat();
  }
}

// Does nothing outside a group or without a parent, as the parent is what relays the message to
// the siblings.
void TKzFlatBoutonImage::DireAuGroupe() {
  if (GroupIndex == 0 || !GetParent()) return;
  // The pointer goes through TObject because the receiver reads it back as TObject before its
  // dynamic_cast; another static type here could give a wrong address.
  TMessage message{CM_BUTTONPRESSED, static_cast<WPARAM>(GroupIndex),
                   reinterpret_cast<LPARAM>(static_cast<TObject*>(this)), 0};
  GetParent()->Broadcast(message);
}

// Two buttons of a group are not left down together: when B goes down and broadcasts, A, down in
// the same group, releases itself, while a button of another group ignores the message. The
// receiver sends nothing back, so the exchange cannot loop.
void TKzFlatBoutonImage::RecevoirGroupe(const TMessage& AMessage) {
  auto* emetteur =
      dynamic_cast<TKzFlatBoutonImage*>(reinterpret_cast<TObject*>(AMessage.LParam));
  if ((GetComponentState() & csDesigning) || !emetteur || emetteur == this ||
      AMessage.WParam != static_cast<WPARAM>(GroupIndex))
    return;
  if (emetteur->GetDown() && GetDown()) {
    ModifierEtats(FEtats & ~BitEtat(FBITI_Down));
    MettreAJourEtat();
  }
  FAllowAllUp = emetteur->FAllowAllUp;
}

// The free notification lets Notification clear the pointer when the menu is destroyed first. The
// old menu is unsubscribed before the pointer moves. A button that has no glyph yet receives the
// drop-down one.
void TKzFlatBoutonImage::SetMenuDeroulant(TKzPopupMenu* AMenu) {
  if (FMenuDeroulant) FMenuDeroulant->RemoveFreeNotification(this);
  FMenuDeroulant = AMenu;
  if (AMenu) AMenu->FreeNotification(this);
  if (!FInfoChar.Initialized())
    SetInfoChar(TypeInfoChar::CreateBasic(kGlypheMenuDeroulant, clNone, efsNormal, rNormal));
}

void TKzFlatBoutonImage::Notification(TComponent* AComponent, TOperation AOperation) {
  TCustomControl::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent == FMenuDeroulant) FMenuDeroulant = nullptr;
}

void TKzFlatBoutonImage::Click() {
  // Without a group the button never stays down. Within one, a click puts it down, and a second
  // click releases it only when FAllowAllUp is set.
  if (GroupIndex == 0)
    ModifierEtats(FEtats & ~BitEtat(FBITI_Down));
  else if (!GetDown())
    ModifierEtats(FEtats | BitEtat(FBITI_Down));
  else if (FAllowAllUp)
    ModifierEtats(FEtats & ~BitEtat(FBITI_Down));
  MettreAJourEtat();
  DireAuGroupe();
  // The flag serves for one click and is cleared as it is read. The state and the group were
  // already updated above, so just the handlers and the menu are skipped.
  if (std::exchange(FClicIgnore, false)) return;
  TCustomControl::Click();
  // In FEtats this bit means that the cursor lies over the picture, as WM_MOUSEMOVE records it,
  // and not that the button is down. A click beside the picture therefore ends here, with neither
  // OnImageClick nor the menu.
  if (!(FEtats & BitEtat(FBITI_DownMouseOn))) return;
  if (OnImageClick) OnImageClick(this);
  if (FMenuDeroulant) {
    const TPoint point = GetPointMenu();
    FMenuDeroulant->Popup(point.X, point.Y);
  }
}

// --- Mouse, keys and repetition

void TKzFlatBoutonImage::Presser() {
  // A PNG button that is already down does not show a new press.
  if (!GetEnabled() || (GetDown() && FTypeImage == kImagePng)) return;
  // Marks the click that this press will produce, since the command started earlier has not ended.
  if (FCommandeEnCours) FClicIgnore = true;
  ModifierEtats((FEtats | BitEtat(FBITI_Click)) & ~BitEtat(FBITI_MouseOn));
  MettreAJourEtat();
}

void TKzFlatBoutonImage::Relacher() {
  if (!(FEtats & BitEtat(FBITI_Click))) return;
  ModifierEtats(FEtats & ~BitEtat(FBITI_Click));
  MettreAJourEtat();
}

// Reads the cursor's real position, so it also works from the timer, whose message carries no
// coordinates.
bool TKzFlatBoutonImage::CurseurDansClient() {
  TPoint ecran;
  GetCursorPos(&ecran);
  return PtInRect(GetClientRect(), ScreenToClient(ecran));
}

void TKzFlatBoutonImage::DemarrerRepetition() {
  // A timer already running is left alone, so that a second press does not restart its period.
  if (!FAutoRepeat || !HandleAllocated() || FTimerRepetition ||
      (GetComponentState() & (csLoading | csDestroying | csDesigning)))
    return;
  FTimerRepetition = SetTimer(GetHandle(), kTimerRepetition, kPeriodeRepetition);
}

void TKzFlatBoutonImage::ArreterRepetition() {
  if (!HandleAllocated() || !FTimerRepetition ||
      (GetComponentState() & (csLoading | csDestroying | csDesigning)))
    return;
  KillTimer(GetHandle(), kTimerRepetition);
  FTimerRepetition = 0;
}

void TKzFlatBoutonImage::Repeter() {
  // Each tick stops the timer and starts it again only while the button is held over the control,
  // so no tick is queued behind a slow click handler.
  ArreterRepetition();
  // GetAsyncKeyState sets the top bit of a signed value for a key held down, so the combined value
  // is negative when either mouse button is pressed.
  const bool boutonEnfonce = (GetAsyncKeyState(VK_LBUTTON) | GetAsyncKeyState(VK_RBUTTON)) < 0;
  if (boutonEnfonce && CurseurDansClient()) {
    // The first two ticks only count, from 0 to 1 and then to 2. The third tick clicks, as does
    // each one after it, which leaves a delay before repetition sets in.
    if (FCompteurRepetition > 1)
      Click();
    else
      ++FCompteurRepetition;
    DemarrerRepetition();
    return;
  }
  // The repetition has ended and the timer stays off until the next press. Hover is worked out
  // again from the cursor, and the pressed bit goes only if the mouse button was let go.
  TEtatsBouton etats = FEtats;
  if (!boutonEnfonce) etats &= ~BitEtat(FBITI_Click);
  etats = CurseurDansClient() ? (etats | BitEtat(FBITI_MouseOn)) : (etats & ~BitEtat(FBITI_MouseOn));
  ModifierEtats(etats);
  MettreAJourEtat();
}

// A down button without HintDown falls back to HintUp, and with both empty the incoming text
// stays. OnHint comes last and may change the result.
void TKzFlatBoutonImage::MontrerIndication(THintInfo& AInfo) {
  if (FCommandeEnCours) return;
  if (GetDown() && !HintDown.empty())
    AInfo.HintStr = HintDown;
  else if (!HintUp.empty())
    AInfo.HintStr = HintUp;
  if (OnHint) OnHint(AInfo);
}

void TKzFlatBoutonImage::SignalerRelachement(const TMessage& AMessage, TMouseButton ABouton) {
  if (OnMouseUp)
    OnMouseUp(this, ABouton, EtatModificateurs(), GET_X_LPARAM(AMessage.LParam),
              GET_Y_LPARAM(AMessage.LParam));
}

void TKzFlatBoutonImage::WndProc(TMessage& AMessage) {
  const bool conception = (GetComponentState() & csDesigning) != 0;
  switch (AMessage.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A press first claims the focus. If the focus cannot be had, the press is dropped whole and
      // neither the state nor the timer changes.
      if (!conception && !Focused()) {
        ::SetFocus(GetHandle());
        if (!Focused()) return;
      }
      Presser();
      TCustomControl::WndProc(AMessage);
      // The count restarts with every press, so each one has the full delay before repetition.
      FCompteurRepetition = 0;
      DemarrerRepetition();
      return;
    case WM_LBUTTONUP:
      // The base class handles the release while the pressed bit is still set; the states, the
      // timer and OnMouseUp follow.
      TCustomControl::WndProc(AMessage);
      Relacher();
      ModifierEtats(CurseurDansClient() ? (FEtats | BitEtat(FBITI_MouseOn))
                                        : (FEtats & ~BitEtat(FBITI_MouseOn)));
      MettreAJourEtat();
      ArreterRepetition();
      FCompteurRepetition = 0;
      SignalerRelachement(AMessage, mbLeft);
      return;
    case WM_RBUTTONUP:
      TCustomControl::WndProc(AMessage);
      SignalerRelachement(AMessage, mbRight);
      return;
    case WM_MOUSEMOVE: {
      TCustomControl::WndProc(AMessage);
      const TPoint point{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
      const TEtatsBouton avant = FEtats;
      ModifierEtats(PtInRect(RectImage(), point) ? (FEtats | BitEtat(FBITI_DownMouseOn))
                                                 : (FEtats & ~BitEtat(FBITI_DownMouseOn)));
      // Mouse moves come in great numbers, so the repaint is kept to a change of the bit on a
      // button whose picture has its own click.
      if (OnImageClick && FEtats != avant) MettreAJourEtat();
      return;
    }
    case WM_ERASEBKGND:
      if (!EffacementFondAutorise()) {
        // A result of 0 tells Windows that the background was not erased; the base class is
        // skipped.
        AMessage.Result = 0;
        return;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      TCustomControl::WndProc(AMessage);
      if (!conception && !(GetComponentState() & csDestroying) && FocusVisible()) Invalidate();
      return;
    case WM_KEYDOWN:
      TCustomControl::WndProc(AMessage);
      // Enter and Space click at once, without going through the pressed state.
      if ((AMessage.WParam == VK_RETURN || AMessage.WParam == VK_SPACE) && GetEnabled()) Click();
      return;
    case WM_TIMER:
      if (AMessage.WParam == kTimerRepetition) return Repeter();
      break;
    case CM_VISIBLECHANGED:
      TCustomControl::WndProc(AMessage);
      if (AMessage.WParam) AjusterTaille();
      return;
    case CM_ENABLEDCHANGED:
      TCustomControl::WndProc(AMessage);
      // Replaces the whole set of bits, so a change of Enabled also drops the down, hovered and
      // pressed states.
      ModifierEtats(BitEtat(GetEnabled() ? FBITI_Normal : FBITI_Disabled));
      MettreAJourEtat();
      return;
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
      TCustomControl::WndProc(AMessage);
      AjusterTaille();
      Invalidate();
      return;
    case CM_MOUSEENTER:
      TCustomControl::WndProc(AMessage);
      if (conception) return;
      ModifierEtats(FEtats | BitEtat(FBITI_MouseOn));
      MettreAJourEtat();
      return;
    case CM_MOUSELEAVE:
      TCustomControl::WndProc(AMessage);
      if (conception) return;
      // Both bits go together, because a cursor outside the button cannot be over its picture
      // either.
      ModifierEtats(FEtats & ~(BitEtat(FBITI_MouseOn) | BitEtat(FBITI_DownMouseOn)));
      MettreAJourEtat();
      return;
    case CM_BUTTONPRESSED:
      RecevoirGroupe(AMessage);
      return;
    case CM_HINTSHOW:
      MontrerIndication(*reinterpret_cast<THintInfo*>(AMessage.LParam));
      break;
    case WM_LIBERER_BOUTON:
      Detruire(this);  // nothing of the button is used afterwards
      return;
    default:
      break;
  }
  TCustomControl::WndProc(AMessage);
}

// The focus mark is left out while the button is pressed, when a drawn face has a style other than
// fsRect, and when the button is not a tab stop.
bool TKzFlatBoutonImage::FocusVisible() {
  return !(FEtats & BitEtat(FBITI_Click)) && !(FDrawButtonFace && FFaceStyle != fsRect) &&
         GetTabStop();
}

bool TKzFlatBoutonImage::DoCustomBkg(EnumFBITypeImage AEtat) {
  if (!OnCustomBkg) return false;
  OnCustomBkg(this, GetCanvas(), AEtat);
  return true;
}

void TKzFlatBoutonImage::AvantDestruction() {
  // The listener is told first, while the button is still whole, so that it can drop its pointer
  // to it.
  if (FOnDestruction) FOnDestruction(this);
  TCustomControl::AvantDestruction();
}

// --- Commands and pictures

void TKzFlatBoutonImage::DebutCommande() {
  // Until FinCommande, Presser marks new clicks to be ignored and MontrerIndication leaves the
  // hint unchanged.
  FCommandeEnCours = true;
  if (HandleAllocated()) Repaint();
}

void TKzFlatBoutonImage::FinCommande() {
  FCommandeEnCours = false;
  if (HandleAllocated()) Repaint();
}

TRect TKzFlatBoutonImage::GetRectEcran() {
  const TPoint origine = GetClientOrigin();
  return Bounds(origine.X, origine.Y, GetWidth(), GetHeight());
}

TPoint TKzFlatBoutonImage::GetPointMenu() {
  const TPoint origine = GetClientOrigin();
  return {origine.X, origine.Y + GetHeight()};
}

void TKzFlatBoutonImage::SetImageRessource(const String& ANom) {
  FInfoChar.Reset();
  FInfoCharDown.Reset();
  FTypeImage = kImagePng;
  // The same name keeps the picture already in FPng. Glyph data and the picture type were reset
  // above, which brings a button that had switched to glyphs back to its PNG.
  if (ANom == FNomRessource) return;
  // Recorded before loading, so a name that fails is not loaded again when the same name is set
  // once more.
  FNomRessource = ANom;
  FPng = std::make_unique<TKzPngImage>();
  try {
    FPng->LoadFromResourceNameNoDPI(ANom);
  } catch (const Exception&) {
    // The setter keeps the name and shows the error strip in every state.
    GenericPngLoadFromRessError(FPng.get(), 20);
  }
  AjusterTaille();
  ReconstruireImagesEtats();
  MettreAJourEtat();
}

void TKzFlatBoutonImage::SetGlyphe(TypeCodeChar ACode, TColor ACouleur) {
  SetGlyphes(ACode, 0, ACouleur, clNone);
}

void TKzFlatBoutonImage::SetGlyphes(TypeCodeChar ACode, TypeCodeChar ACodeDown, TColor ACouleur,
                                    TColor ACouleurDown) {
  FInfoChar = TypeInfoChar::CreateBasic(ACode, ACouleur, efsNormal, rNormal);
  FInfoCharDown = TypeInfoChar::CreateBasic(ACodeDown, ACouleurDown, efsNormal, rNormal);
  FTypeImage = kImageGlyphes;
  AjusterTaille();
  Invalidate();
}

void TKzFlatBoutonImage::SetChaineGlyphes(const String& AChaine) {
  FTypeImage = kImageChaineGlyphes;
  FInfoChar = TypeInfoChar::CreateBaseString(AChaine, clNone, efsNormal);
  AjusterTaille();
  Invalidate();
}

void TKzFlatBoutonImage::SetInfoChar(const TypeInfoChar& AInfo) {
  SetInfosChar(AInfo, TypeInfoChar::Empty());
}

void TKzFlatBoutonImage::SetInfosChar(const TypeInfoChar& AInfo, const TypeInfoChar& AInfoDown) {
  FTypeImage = kImageGlyphes;
  const bool bas = GetDown();
  // Compared before the fields are overwritten, and only for the glyph now showing. On a button
  // that is up, a new AInfoDown alone is stored without a repaint.
  const bool change = !(bas ? AInfoDown == FInfoCharDown : AInfo == FInfoChar);
  FInfoChar = AInfo;
  FInfoCharDown = AInfoDown;
  if (change) Invalidate();
  AjusterTaille();
}

void TKzFlatBoutonImage::SetSuperposition(TypePlimFontSuperposition ASuperposition,
                                          TypePlimFontColor ACouleur,
                                          TVerticalAlignment AVAlign) {
  if (FInfoChar.UpdateSuperposition(ASuperposition, ACouleur, AVAlign)) Invalidate();
}

void TKzFlatBoutonImage::SetSuperpositionTexte(const String& ATexte, TypePlimFontColor ACouleur,
                                               TVerticalAlignment AVAlign) {
  if (FInfoChar.UpdateSuperpositionText(ATexte, ACouleur, AVAlign)) Invalidate();
}

void TKzFlatBoutonImage::SetTroisPoints() {
  // The dots need a drawn rectangular face, and fsRect also lets FocusVisible return true.
  FDrawButtonFace = true;
  FFaceStyle = fsRect;
  FTypeImage = kImageTroisPoints;
  AjusterTaille();
  Invalidate();
}

// Gives up quietly when the form or the button cannot take the focus, and a refusal raised by
// SetFocus itself is swallowed as well.
void TKzFlatBoutonImage::PrendreFocus() {
  TCustomForm* fiche = GetParentForm(this);
  if (!fiche || !fiche->CanFocus() || !fiche->GetEnabled() || !CanFocus()) return;
  try {
    SetFocus();
  } catch (const EInvalidOperation&) {
  }
}

void TKzFlatBoutonImage::SetDownSansClic(bool AValeur) {
  // The handler is taken off while the state changes, so nothing set off by SetDown can reach it.
  // It is put back on both paths, and an exception still goes on to the caller.
  const TNotifyEvent clic = std::exchange(OnClick, TNotifyEvent());
  try {
    SetDown(AValeur);
  } catch (...) {
    OnClick = clic;
    throw;
  }
  OnClick = clic;
}
