/*
 * Extends an edit with an area outside its client rectangle, a floating tip and a watch timer.
 * WM_NCCALCSIZE cuts the zone's room from the client area, PeindreCadre draws there, and
 * WM_NCHITTEST reports it as border so that presses come back as non-client mouse messages. These
 * are turned into messages posted to the edit itself, which raise the button events. The tip and
 * the press are two phases, bits of FPhases, that share one timer and one elapsed count. A change
 * of the zone must go through RecalculerCadre, or the client area keeps its former width.
 */
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Controles/UtilitairesAffichage.h"
#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/StyleControles.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Affichage/Plateforme/Peinture.h"
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"

namespace {

// Both are in milliseconds: the timer ticks every 100, so a phase is ended at the 50th tick at the
// latest, counted from the last phase start.
constexpr UINT kPeriode = 100;
constexpr int32_t kSupervision = 5000;
constexpr int32_t kTaillePolice = 8;

// Strips blanks at both ends; a text of blanks only gives an empty string. For two spaces, "ab"
// and a space, debut is 2 and the last kept index 3, so 3 - 2 + 1 = 2 characters remain.
String Coupe(StringView ATexte) {
  const size_t debut = ATexte.find_first_not_of(u" \t\r\n");
  if (debut == StringView::npos) return {};
  return String(ATexte.substr(debut, ATexte.find_last_not_of(u" \t\r\n") - debut + 1));
}

}  // namespace

template <class Base>
TKzEditionZone<Base>::TKzEditionZone(TCleComposant ACle, TComponent* AOwner) : Base(ACle, AOwner) {
  PreparerControleSansDoubleBuffer(this, kStyleElementsSaisie);
  ActualiserCouleur();
  InitialiserPoliceGras(PoliceA96(*this), GetCouleurTexte(true));
  // With the parent's font followed, a font change in the parent would replace the bold one just
  // set.
  SetParentFont(false);
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

template <class Base>
TKzEditionZone<Base>::~TKzEditionZone() = default;

// The timer stops before the base begins its teardown, so no tick reaches an edit that is partly
// gone.
template <class Base>
void TKzEditionZone<Base>::AvantDestruction() {
  FMinuterie.Arreter();
  Base::AvantDestruction();
}

// The search starts at the control itself and climbs through its parents, so a dpi change under
// way in any enclosing form counts. Otherwise AHauteur is ignored: at 144 dpi the result is 20 *
// 144 / 96 = 30.
int32_t HauteurLigneSaisie(const TControl* AControle, int32_t AHauteur) {
  for (const TControl* c = AControle; c; c = c->GetParent())
    if (const auto* fiche = dynamic_cast<const TCustomForm*>(c))
      if (fiche->ChangementDpiEnCours()) return AHauteur;
  return ValeurSelonDPI(kHauteurSaisie, PPIControle(AControle));
}

template <class Base>
int32_t TKzEditionZone<Base>::Ppi() const {
  return PPIControle(this);
}

template <class Base>
void TKzEditionZone<Base>::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  Base::SetBounds(ALeft, ATop, AWidth, HauteurLigneSaisie(this, AHeight));
  // The frame and the zone lie outside the client area, so they are asked to repaint separately
  // when the size changes.
  if (HandleAllocated() && ZoneExiste()) RepeindreCadre();
}

template <class Base>
void TKzEditionZone<Base>::ChangeScale(int32_t AM, int32_t AD) {
  Base::ChangeScale(AM, AD);
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

template <class Base>
void TKzEditionZone<Base>::CreateParams(TCreateParams& AParams) {
  Base::CreateParams(AParams);
  // The style bits are read when the window is created, which is why SetBorderStyle has to
  // recreate it.
  if (FBorderStyle == bsNone) AParams.Style &= ~WS_BORDER;
}

// Runs again each time the window is recreated, for instance by SetBorderStyle, so the font, the
// row height and the text widget's visibility are all set anew here.
template <class Base>
void TKzEditionZone<Base>::CreateWnd() {
  Base::CreateWnd();
  InitialiserPoliceGras(PoliceA96(*this), GetCouleurTexte(true));
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
  MontrerTexteOuIndicatif();
}

// The label look wins over everything and takes the form's colour. Otherwise the disabled or
// read-only shade is used, unless FondSelonEtat answers false, which keeps the normal input
// colour. Call it after any change of these states, since nothing here watches them.
template <class Base>
void TKzEditionZone<Base>::ActualiserCouleur() {
  SetColor(FAfficheCommeLibelle
               ? GetCouleurFond()
               : GetCouleurFondSaisie(FondSelonEtat() && (!GetEnabled() || GetReadOnly())));
}

template <class Base>
void TKzEditionZone<Base>::SetReadOnly(bool AReadOnly) {
  Base::SetReadOnly(AReadOnly);
  ActualiserCouleur();
}

template <class Base>
void TKzEditionZone<Base>::SetBorderStyle(TFormBorderStyle AStyle) {
  if (AStyle == FBorderStyle) return;
  FBorderStyle = AStyle;
  RecreateWnd();
}

template <class Base>
void TKzEditionZone<Base>::SetTexteIndicatif(StringView ATexte) {
  FTexteIndicatif = String(ATexte);
  // Without a window there is nothing to refresh; CreateWnd makes the same choice later.
  if (HandleAllocated()) {
    MontrerTexteOuIndicatif();
    Invalidate();
  }
}

// --- Zone

template <class Base>
bool TKzEditionZone<Base>::ZoneExiste() const {
  // During destruction the zone counts as absent, so sizing, painting and hit tests stop using its
  // content.
  if (GetComponentState() & csDestroying) return false;
  return (FZoneImage && !FZoneImage->GetEmpty()) || !FZoneTexte.empty();
}

// Text and image exclude each other: each setter clears the other one before the frame is
// recomputed.
template <class Base>
void TKzEditionZone<Base>::DefinirZoneTexte(StringView ATexte, TColor ACouleur) {
  FZoneImage.reset();
  FZoneTexte = String(ATexte);
  FCouleurZoneTexte = ACouleur;
  RecalculerCadre();
}

template <class Base>
void TKzEditionZone<Base>::DefinirZoneImage(std::unique_ptr<TGraphic> AImage) {
  FZoneImage = std::move(AImage);
  FZoneTexte.clear();
  RecalculerCadre();
}

template <class Base>
void TKzEditionZone<Base>::SupprimerZone() {
  FZoneImage.reset();
  FZoneTexte.clear();
  RecalculerCadre();
}

template <class Base>
void TKzEditionZone<Base>::RepeindreCadre() {
  // RDW_FRAME is what makes the non-client area repaint; invalidating alone would refresh only the
  // client area.
  if (HandleAllocated()) RedrawWindow(GetHandle(), nullptr, RDW_FRAME | RDW_INVALIDATE);
}

template <class Base>
void TKzEditionZone<Base>::RecalculerCadre() {
  if ((GetComponentState() & (csLoading | csDestroying)) || !HandleAllocated()) return;
  // Neither size nor place changes: SWP_FRAMECHANGED is there to force a new WM_NCCALCSIZE, where
  // the zone's room is taken from the client area.
  SetWindowPos(GetHandle(), 0, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // The text widget follows the client area the zone left.
  PlacerZone();
}

// Text: a box twice as wide as the height of "0" in the bold font at the control's dpi. Image: its width and the free height beside it.
template <class Base>
int32_t TKzEditionZone<Base>::LargeurZone() {
  // Example: height 20, frame 1, image 16 by 16. The free inner height is 18, so the zone is 16 +
  // (18 - 16) = 18 wide, which leaves the same margin beside the image as above and below it.
  if (FZoneImage && !FZoneImage->GetEmpty()) {
    const int32_t hauteurClient = GetHeight() - 2 * Bord();
    return FZoneImage->GetWidth() + std::max(0, hauteurClient - FZoneImage->GetHeight());
  }
  // A one-pixel bitmap supplies a canvas for measuring, so no window is needed.
  TBitmap mesure;
  mesure.SetSize(1, 1);
  TCanvas& canevas = *mesure.GetCanvas();
  InitialiserPoliceGras(canevas.GetFont(), GetCouleurTexte(true));
  // The integer division gives 8 * 96 / 72 = 10, then 15 at 144 dpi. The minus sign asks for a
  // character height instead of a cell height.
  canevas.GetFont()->SetHeight(-ValeurSelonDPI(kTaillePolice * 96 / 72, Ppi()));
  return 2 * canevas.TextHeight(u"0");
}

template <class Base>
TRect TKzEditionZone<Base>::RectangleBouton() const {
  if (!ZoneExiste()) return {};
  const TRect client = RectangleClientFenetre();
  const int32_t bord = Bord();
  if (FZoneImage && !FZoneImage->GetEmpty()) {
    const int32_t libre = std::max(0, client.Height() - FZoneImage->GetHeight());
    // The frame is added because the result is in window coordinates. With a 16 by 16 image in a
    // 100 by 20 edit framed by 1, the client is 80 by 18, the margin 2 / 2 + 1 = 2, and the image
    // covers x 82 to 98 and y 2 to 18.
    const int32_t marge = libre / 2 + bord;
    const int32_t gauche = client.Width() + marge;
    return {gauche, marge, gauche + FZoneImage->GetWidth(), marge + FZoneImage->GetHeight()};
  }
  return {client.Width() + bord, bord, GetWidth() - bord, GetHeight() - bord};
}

template <class Base>
void TKzEditionZone<Base>::PeindreCadre(HDC ADc) {
  TCanvas& canevas = *ADc;
  if (FBorderStyle == bsSingle && const_cast<TKzEditionZone*>(this)->Focused()) {
    canevas.GetPen()->SetColor(kCouleurCadreSaisie);
    canevas.GetPen()->SetWidth(1);
    // An empty brush keeps the rectangles below from filling the inside of the control.
    canevas.GetBrush()->SetStyle(bsClear);
    // A frame wider than one pixel is drawn as nested one-pixel rectangles, each one pixel further
    // in.
    for (int32_t i = 0; i < LargeurCadreFocus(); ++i)
      canevas.Rectangle(i, i, GetWidth() - i, GetHeight() - i);
    canevas.GetBrush()->SetStyle(bsSolid);
  }
  if (!ZoneExiste()) return;
  const TRect zone = RectangleBouton();
  // The background of an image zone is widened by the image's margin so that no strip stays
  // unpainted. In the 100 by 20 example it begins at 82 - (2 - 1) = 81, right where the client
  // area ends, and stops at 99, inside the frame.
  const TRect fond = FZoneImage && !FZoneImage->GetEmpty()
                         ? TRect{zone.Left - (zone.Top - Bord()), Bord(), GetWidth() - Bord(),
                                 GetHeight() - Bord()}
                         : zone;
  canevas.GetBrush()->SetStyle(bsSolid);
  canevas.GetBrush()->SetColor(GetCouleurFondSaisie(!GetEnabled() || GetReadOnly()));
  canevas.FillRect(fond);
  // An inactive zone keeps its room and its background; only the glyph or image is left out.
  if (!ZoneActive()) return;
  if (FZoneImage && !FZoneImage->GetEmpty()) {
    canevas.Draw(zone.Left, zone.Top, FZoneImage.get());
    return;
  }
  // The font and colour set for the glyphs must not leak into later drawing on the same context,
  // hence the save and restore.
  const int etat = SaveDC(&canevas);
  canevas.SetFont(*GetFont());
  canevas.GetFont()->SetColor(FCouleurZoneTexte == clNone ? GetCouleurTexte(true)
                                                          : FCouleurZoneTexte);
  DessinerTextePicto(canevas, {zone.Left + 1, zone.Top + 1, zone.Right - 1, zone.Bottom - 1},
                     FZoneTexte, taCenter, taVerticalCenter, clNone, clNone);
  RestoreDC(&canevas, etat);
}

// --- Indicative text

// The widget hides while the indicative text shows: the control paints it itself.
template <class Base>
void TKzEditionZone<Base>::MontrerTexteOuIndicatif() {
  if (HandleAllocated()) MontrerZone(FTexteIndicatif.empty() || !GetText().empty());
}

// The result tells WM_PAINT whether the painting was done here; false sends it to the normal
// painting of the edit.
template <class Base>
bool TKzEditionZone<Base>::PeindreTexteIndicatif(HDC ADc) {
  if (FTexteIndicatif.empty() || !GetText().empty()) return false;
  TCanvas& canevas = *ADc;
  const TRect client = GetClientRect();
  canevas.GetBrush()->SetStyle(bsSolid);
  canevas.GetBrush()->SetColor(GetCouleurFondSaisie(!GetEnabled() || GetReadOnly()));
  canevas.FillRect(client);
  // The control's font (Arial 8, scaled as it is), italic, grey.
  canevas.SetFont(*GetFont());
  canevas.GetFont()->SetStyle(fsItalic);
  canevas.GetFont()->SetColor(GetCouleurTexte(false));
  canevas.GetBrush()->SetStyle(bsClear);
  const int32_t largeur = canevas.TextWidth(FTexteIndicatif);
  const int32_t y = client.Top + 1;
  int32_t x = client.Left + 4;
  // For a client area from 0 to 100 and a text 40 wide, x is 4 on the left, 100 - 40 - 3 = 57 on
  // the right and 2 + 49 - 20 - 2 = 29 in the centre.
  if (GetAlignment() == taRightJustify)
    x = client.Right - largeur - 3;
  else if (GetAlignment() == taCenter)
    x = client.Left + 2 + (client.Width() - 2) / 2 - largeur / 2 - 2;
  canevas.TextRect({client.Left, client.Top, client.Right - 2, client.Bottom}, x, y,
                   FTexteIndicatif);
  canevas.GetBrush()->SetStyle(bsSolid);
  return true;
}

// --- Information tip

template <class Base>
void TKzEditionZone<Base>::AfficherInfo(StringView ATexte) {
  if (!Focused()) return;
  const String texte = Coupe(ATexte);
  if (texte.empty()) return TerminerPhase(kPhaseInfo);
  TCustomForm* fiche = GetParentForm(this);
  if (!fiche || !fiche->Showing()) return;
  const TPoint origine = GetClientOrigin();
  const TPoint position = PositionInfo();
  // The edit's bottom right corner picks the monitor whose bounds are given to the tip; the work
  // area stands in when no monitor is found.
  const TPoint coin = ClientToScreen({GetWidth(), GetHeight()});
  const TMonitor* moniteur = Screen()->MonitorFromPoint(coin);
  const TRect bornes = moniteur ? moniteur->BoundsRect() : Screen()->GetWorkAreaRect();
  if (!FFenetreInfo) FFenetreInfo = CreerComposant<TInfoTipWindow>(this);
  FFenetreInfo->DisplayHint(texte, bornes, position);
  // The tip's distance from the edit is kept so that SurTimer can notice when the two have moved
  // apart.
  FDecalageInfo = {FFenetreInfo->GetLeft() - origine.X, FFenetreInfo->GetTop() - origine.Y};
  DemarrerPhase(kPhaseInfo);
}

// Right of the edit, a scroll bar's width away (a frameless edit: after its text when shorter), on
// its top line.
template <class Base>
TPoint TKzEditionZone<Base>::PositionInfo() {
  const TPoint origine = GetClientOrigin();
  const int32_t barre = GetSystemMetricsForDpi(SM_CXVSCROLL, Ppi());
  int32_t x = origine.X + GetWidth() + barre;
  // Example: an edit 200 wide with a 17 pixel scroll bar would put the tip 217 pixels along. A
  // text measuring 60 by 14 brings it back to 60 + 14 = 74, the text height serving as the gap.
  if (FBorderStyle != bsSingle) {
    TBitmap mesure;
    mesure.SetSize(1, 1);
    mesure.GetCanvas()->SetFont(*GetFont());
    const TSize taille = mesure.GetCanvas()->TextExtent(GetText());
    x = origine.X + std::min(GetWidth() + barre, taille.cx + taille.cy);
  }
  return {x, origine.Y - Bord()};
}

// --- Phases

template <class Base>
void TKzEditionZone<Base>::DemarrerPhase(uint8_t APhase) {
  // A phase already running is left alone, elapsed count included, so replacing the tip's text
  // does not prolong it. Starting the other phase does reset the count, which both share.
  if (FPhases & APhase) return;
  FPhases |= APhase;
  if (!FMinuterie.EnCours() && HandleAllocated()) FMinuterie.Demarrer(kPeriode);
  FEcoule = 0;
}

template <class Base>
void TKzEditionZone<Base>::TerminerPhase(uint8_t APhase) {
  // A press can be ended by the release message or by the timer. Whichever comes second stops
  // here, so DoButtonUp runs once per press.
  if (!(FPhases & APhase)) return;
  // The bit is cleared before the tip is destroyed or the event raised, so a nested call for the
  // same phase finds it already over.
  FPhases &= ~APhase;
  if (APhase == kPhaseInfo && FFenetreInfo) Detruire(std::exchange(FFenetreInfo, nullptr));
  if (APhase == kPhaseAppui) DoButtonUp();
  if (!FPhases) FMinuterie.Arreter();
}

template <class Base>
void TKzEditionZone<Base>::SurTimer() {
  FEcoule += static_cast<int32_t>(kPeriode);
  // The limit ends both phases, so a button held too long gets its release event without the mouse
  // button being let go.
  if (FEcoule >= kSupervision) {
    TerminerPhase(kPhaseInfo);
    TerminerPhase(kPhaseAppui);
    return;
  }
  if (FPhases & kPhaseInfo) {
    const TPoint origine = GetClientOrigin();
    // The tip does not follow the edit. If it was placed 200 pixels to the right and the form then
    // moves 50 further right, the distance reads 150, no longer 200, and the tip is closed.
    const bool deplacee = !FFenetreInfo || !FFenetreInfo->Showing() ||
                          FFenetreInfo->GetLeft() - origine.X != FDecalageInfo.X ||
                          FFenetreInfo->GetTop() - origine.Y != FDecalageInfo.Y;
    if (deplacee || (InfoCacheeAvecEdition() && !Showing())) TerminerPhase(kPhaseInfo);
  }
  if (FPhases & kPhaseAppui) {
    TPoint curseur;
    GetCursorPos(&curseur);
    // Minus the client area's offset gives the window's top left corner on screen, the origin
    // FPointAppui is measured from. The press point therefore moves along with the window.
    const TPoint fenetre =
        ClientToScreen({-RectangleClientFenetre().Left, -RectangleClientFenetre().Top});
    const TPoint appui{fenetre.X + FPointAppui.X, fenetre.Y + FPointAppui.Y};
    // Straying from the press point by more than the system's double-click distance, on either
    // axis, counts as a release.
    if (std::abs(curseur.X - appui.X) > GetSystemMetricsForDpi(SM_CXDOUBLECLK, Ppi()) ||
        std::abs(curseur.Y - appui.Y) > GetSystemMetricsForDpi(SM_CYDOUBLECLK, Ppi()))
      TerminerPhase(kPhaseAppui);
  }
}

template <class Base>
void TKzEditionZone<Base>::DoButtonDown() {
  if (OnButtonDown) OnButtonDown(this);
}

template <class Base>
void TKzEditionZone<Base>::DoButtonUp() {
  FPointAppui = {};
  if (OnButtonUp) OnButtonUp(this);
}

// --- Keys, leaving and label look

template <class Base>
void TKzEditionZone<Base>::KeyPress(char16_t& AKey) {
  // The base receives the key by reference and may change it, while the test below needs the key
  // as typed.
  const char16_t touche = AKey;
  Base::KeyPress(AKey);
  String messages;
  // Keys pressed with Ctrl or Alt are exempt, so a shortcut such as Ctrl+C brings no message. When
  // no message applies, the empty text passed on closes a tip left from an earlier key.
  if (GetReadOnly() && !(EtatModificateurs() & (ssCtrl | ssAlt)) && touche != VK_ESCAPE &&
      touche != VK_RETURN && touche != VK_TAB)
    messages = u"Ce champ ne peut pas être modifié";
  AfficherInfo(messages);
}

template <class Base>
void TKzEditionZone<Base>::Change() {
  MontrerTexteOuIndicatif();
  Base::Change();
}

// Enter raises OnExit without the focus leaving. DoExit raises it again when the edit is really
// left, so a handler must accept being called more than once for the same text.
template <class Base>
void TKzEditionZone<Base>::EntreeValidee() {
  if (OnExit) OnExit(this);
}

template <class Base>
void TKzEditionZone<Base>::DoExit() {
  if (OnExit) OnExit(this);
  bool valide = true;
  String message;
  if (OnValidate) OnValidate(this, valide, message);
}

template <class Base>
void TKzEditionZone<Base>::AfficherCommeLibelle() {
  // A second call would lower the edit by another 3 pixels.
  if (FAfficheCommeLibelle) return;
  // Set before ActualiserCouleur, which reads it to choose the form's colour.
  FAfficheCommeLibelle = true;
  SetStyleElements(GetStyleElements() & ~seClient);
  Base::SetReadOnly(true);
  ActualiserCouleur();
  SetBorderStyle(bsNone);
  SetBounds(GetLeft(), GetTop() + 3, GetWidth(), GetHeight());
}

template <class Base>
void TKzEditionZone<Base>::FocaliserSaisie(TWinControl* AEdit) {
  FocaliserControle(AEdit);
}

// --- Window procedure

template <class Base>
void TKzEditionZone<Base>::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_NCCALCSIZE:
      Base::WndProc(AMessage);
      // A single border with a focus frame of 2 gives 2 - 1 = 1 more pixel on each side; with a
      // frame of 1, or no border, nothing is added.
      if (const int32_t plus = Bord() - (FBorderStyle == bsSingle ? 1 : 0); plus > 0) {
        // The layer's frame is one pixel: a wider focus frame takes more.
        auto* rect = reinterpret_cast<TRect*>(AMessage.LParam);
        *rect = {rect->Left + plus, rect->Top + plus, rect->Right - plus, rect->Bottom - plus};
      }
      if (ZoneExiste()) {
        // LParam points to the proposed rectangle in both forms of this message, as the longer
        // structure begins with it.
        auto* rect = reinterpret_cast<TRect*>(AMessage.LParam);
        if (FZoneImage && !FZoneImage->GetEmpty())
          rect->Bottom = rect->Top + GetHeight() - 2 * Bord();
        // When the zone is wider than the room left, the client area shrinks to zero width and
        // never turns negative.
        rect->Right = std::max(rect->Left, rect->Right - LargeurZone());
      }
      return;
    case WM_NCPAINT:
      Base::WndProc(AMessage);
      if (AMessage.WParam) PeindreCadre(EnHdc(AMessage.WParam));
      return;
    case WM_NCHITTEST:
      Base::WndProc(AMessage);
      if (ZoneExiste()) {
        const TPoint point =
            ScreenToClient({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)});
        // Any point from the client area's right edge onward is reported as border, so clicks
        // there arrive as the non-client messages below and not as clicks in the text.
        if (point.X >= RectangleClientFenetre().Width()) AMessage.Result = HTBORDER;
      }
      return;
    case WM_NCLBUTTONDOWN:
      if (ZoneExiste()) {
        const TPoint client =
            ScreenToClient({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)});
        // Client coordinates are shifted to window coordinates, the system RectangleBouton answers
        // in.
        FPointAppui = {client.X + RectangleClientFenetre().Left,
                       client.Y + RectangleClientFenetre().Top};
        // Posting lets the mouse message finish before any OnButtonDown handler runs. The release
        // is posted as well, so it stays behind the press in the queue.
        if (PtInRect(RectangleBouton(), FPointAppui)) PostMessage(GetHandle(), WM_ZONE_APPUI, 0, 0);
        return;
      }
      break;
    case WM_NCLBUTTONUP:
      if (ZoneExiste()) {
        AMessage.Result = 0;
        PostMessage(GetHandle(), WM_ZONE_RELACHE, 0, 0);
        if (FocusAuRelachement() && CanFocus()) SetFocus();
        return;
      }
      break;
    case WM_ZONE_APPUI:
      // Tested when the posted message is handled, so an edit disabled in the meantime raises no
      // event.
      if (GetEnabled()) {
        TerminerPhase(kPhaseInfo);
        DoButtonDown();
        // The phase starts once the handler has returned, so time spent in it does not count
        // towards the limit.
        DemarrerPhase(kPhaseAppui);
      }
      return;
    case WM_ZONE_RELACHE:
      TerminerPhase(kPhaseAppui);
      return;
    case WM_TIMER:
      // Ticks of other timers on this window go on to the base.
      if (AMessage.WParam == FMinuterie.Id()) {
        SurTimer();
        return;
      }
      break;
    case WM_PAINT:
      // When the indicative text was painted, the base's painting is skipped, and child controls
      // must be painted explicitly.
      if (AMessage.WParam && PeindreTexteIndicatif(EnHdc(AMessage.WParam))) {
        PaintControls(EnHdc(AMessage.WParam));
        return;
      }
      break;
    case WM_KEYUP:
      Base::WndProc(AMessage);
      if (GetText().empty() && !FTexteIndicatif.empty()) Invalidate();
      return;
    case CN_KEYDOWN:
      if (AMessage.WParam == VK_RETURN) {
        AMessage.Result = 1;
        // The answer starts as mrOk, so without a handler Enter validates. A handler that sets
        // mrNone stops the key here; mrOk calls EntreeValidee and the base still gets the message;
        // any other result goes to the base directly.
        TModalResult resultat = mrOk;
        if (OnModalResult) OnModalResult(this, resultat);
        if (resultat == mrNone) return;
        if (resultat == mrOk) EntreeValidee();
      }
      break;
    case WM_LBUTTONDBLCLK:
      Base::WndProc(AMessage);
      FDernierDoubleClic = MaintenantTick();
      if (OnDblClick) OnDblClick(this);
      return;
    case WM_LBUTTONDOWN: {
      Base::WndProc(AMessage);
      // The layer focuses on its text widget, which the indicative text hides.
      if (CanFocus() && !Focused()) SetFocus();
      // Zero means no double click is pending. With a double-click time of 500 ms, a click 300 ms
      // after the double click selects the whole text, while one after 700 ms only places the
      // caret. The reset below makes the next click an ordinary one.
      const bool triple =
          FDernierDoubleClic != 0 && MaintenantTick() - FDernierDoubleClic <= GetDoubleClickTime();
      FDernierDoubleClic = 0;
      if (triple) SelectAll();
      return;
    }
    case WM_PASTE:
      // A limit of 0 means none, so there is nothing to announce and the base pastes alone.
      if (GetMaxLength() > 0 && !GetReadOnly()) {
        // Measured before the paste, which changes both text and selection. With a limit of 10, 8
        // characters of which 2 are selected and 5 on the clipboard, the result would be 8 + 5 - 2
        // = 11, so the message is shown.
        const int64_t apres = static_cast<int64_t>(GetText().size()) +
                              static_cast<int64_t>(Clipboard()->GetAsText().size()) -
                              GetSelLength();
        Base::WndProc(AMessage);
        if (apres > GetMaxLength())
          AfficherInfo(
              Format(u"Le nombre de caractères étant limité, seuls les %d premiers ont "
                     u"été pris en compte",
                     {GetMaxLength()}));
        return;
      }
      break;
    case WM_SETFOCUS:
      Base::WndProc(AMessage);
      // The focus frame is drawn in the non-client area, which must be repainted on both gain and
      // loss of focus.
      RepeindreCadre();
      return;
    case WM_KILLFOCUS:
      Base::WndProc(AMessage);
      RepeindreCadre();
      if (OnKillFocus) OnKillFocus(this);
      return;
    case CM_ENTER:
      FEntre = true;
      Base::WndProc(AMessage);
      if (OnEnter) OnEnter(this);
      return;
    case CM_EXIT:
      Base::WndProc(AMessage);
      // Cleared before DoExit, so OnExit and OnValidate handlers already find Entre() false.
      FEntre = false;
      DoExit();
      return;
    case CM_ENABLEDCHANGED:
      Base::WndProc(AMessage);
      ActualiserCouleur();
      return;
    case WM_DESTROY:
      // The tip is a separate window, so it is closed when the edit's own window goes, including
      // when that window is merely being recreated.
      TerminerPhase(kPhaseInfo);
      break;
    default:
      break;
  }
  Base::WndProc(AMessage);
}

// The template's bodies are in this source file, so each base in use has to be instantiated here;
// another base would fail at link time.
template class TKzEditionZone<TCustomEdit>;
template class TKzEditionZone<TCustomMaskEdit>;
