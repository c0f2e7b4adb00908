/*
 * Draws the basic form controls (label, image, panel, group box, bevel, check box, radio button)
 * by hand on a canvas and gives them their mouse and keyboard behaviour. The Paint methods share a
 * few helpers: Remplir lays the background, Frame3D and Biseau draw edges while shrinking the
 * rectangle they are given, and DessinerLegende adds the caption of the two box controls. User
 * input reaches the boxes through WndProc, which calls Toggle. The label measures its own text to
 * set its size. Canvas pen, brush and font are shared state, so drawing order matters.
 */
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"

#include <algorithm>
#include <array>

#include "CommunProduits/Affichage/Plateforme/Boutons.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"

namespace {

TRect Reduire(const TRect& ARect, int32_t ADelta) {
  return {ARect.Left + ADelta, ARect.Top + ADelta, ARect.Right - ADelta, ARect.Bottom - ADelta};
}

// Draws ALargeur nested one-pixel rings and leaves ARect at the area inside them, so calls can be
// chained. bvSpace takes the same room without drawing: with ALargeur 2, {0,0,20,20} becomes
// {2,2,18,18} either way. bvNone leaves ARect untouched.
void Biseau(TCanvas& ACanvas, TRect& ARect, TBevelCut ACoupe, int32_t ALargeur) {
  if (ACoupe == bvNone) return;
  for (int32_t i = 0; i < ALargeur; ++i) {
    if (ACoupe == bvSpace) {
      ARect = Reduire(ARect, 1);
      continue;
    }
    const bool releve = ACoupe == bvRaised;
    Frame3D(ACanvas, ARect, releve ? clBtnHighlight : clBtnShadow,
            releve ? clBtnShadow : clBtnHighlight);
  }
}

// The caption of a check box or radio button at the right of its box, and its focus rectangle.
void DessinerLegende(TCanvas& ACanvas, TWinControl& AControle, int32_t AGauche, bool AFocus) {
  ACanvas.SetFont(*AControle.GetFont());
  ACanvas.GetFont()->SetColor(AControle.GetEnabled() ? clWindowText : clGrayText);
  // A clear brush keeps the text from painting its own background box; the solid style is put back
  // before the early return, so both exits leave the brush usable for fills.
  ACanvas.GetBrush()->SetStyle(bsClear);
  TRect texte{AGauche, 0, AControle.GetClientWidth(), AControle.GetClientHeight()};
  DrawTextW(ACanvas.GetHandle(), AControle.GetCaption(), texte,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  ACanvas.GetBrush()->SetStyle(bsSolid);
  if (!AFocus) return;
  // The drawn text gives no extent, so it is measured again from an empty rectangle at AGauche,
  // then centred by hand to match DT_VCENTER. With a client height of 17 and text 13 high, haut is
  // 2 and the focus rectangle runs from 1 to 16, one pixel clear of the text.
  TRect cadre{AGauche, 0, AGauche, 0};
  DrawTextW(ACanvas.GetHandle(), AControle.GetCaption(), cadre, DT_CALCRECT | DT_SINGLELINE);
  const int32_t haut = (AControle.GetClientHeight() - cadre.Height()) / 2;
  ACanvas.DrawFocusRect({AGauche - 1, haut - 1, cadre.Right + 1, haut + cadre.Height() + 1});
}

}  // namespace

// Falls back to 96, the unscaled density, while the control has no parent form, so sizes can be
// computed before it is placed.
int32_t PpiFiche(TControl& AControle) {
  const TCustomForm* fiche = GetParentForm(&AControle);
  return fiche ? fiche->GetCurrentPPI() : 96;
}

// Leaves the brush solid and set to AColor; TGroupBox::Paint relies on that colour later when it
// clears the space behind its caption.
void Remplir(TCanvas& ACanvas, const TRect& ARect, TColor AColor) {
  ACanvas.GetBrush()->SetStyle(bsSolid);
  ACanvas.GetBrush()->SetColor(AColor);
  ACanvas.FillRect(ARect);
}

// Draws a one-pixel frame and shrinks ARect to its inside, so callers that still need the outer
// rectangle must pass a copy. Only the pen changes, not the brush.
void Frame3D(TCanvas& ACanvas, TRect& ARect, TColor AHautGauche, TColor ABasDroite) {
  ACanvas.GetPen()->SetColor(AHautGauche);
  ACanvas.MoveTo(ARect.Left, ARect.Bottom - 1);
  ACanvas.LineTo(ARect.Left, ARect.Top);
  ACanvas.LineTo(ARect.Right - 1, ARect.Top);
  ACanvas.GetPen()->SetColor(ABasDroite);
  ACanvas.LineTo(ARect.Right - 1, ARect.Bottom - 1);
  // LineTo leaves out its end point, hence the target one pixel beyond Left. For {0,0,10,10} this
  // runs from (9,9) to (-1,9) and paints column 0, so the bottom-left and top-right corners both
  // end in ABasDroite.
  ACanvas.LineTo(ARect.Left - 1, ARect.Bottom - 1);
  ARect = Reduire(ARect, 1);
}

// --- TLabel

TLabel::TLabel(TCleComposant ACle, TComponent* AOwner) : TGraphicControl(ACle, AOwner) {
  SetBounds(0, 0, 65, 17);
}

void TLabel::SetAutoSize(bool AValeur) {
  FAutoSize = AValeur;
  AdjustBounds();
}

void TLabel::SetWordWrap(bool AValeur) {
  FWordWrap = AValeur;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetCaption(StringView ACaption) {
  TGraphicControl::SetCaption(ACaption);
  AdjustBounds();
  // A new caption can measure the same as the old one and leave the bounds unchanged, so the
  // repaint is requested explicitly.
  Invalidate();
}

// Builds the flags shared by measuring and drawing, so that both lay the text out alike. The table
// is indexed by the numeric value of Alignment, so its order must follow that enumeration.
uint32_t TLabel::FormatTexte() const {
  static constexpr std::array<uint32_t, 3> kAlignements{DT_LEFT, DT_RIGHT, DT_CENTER};
  uint32_t format =
      kAlignements[Alignment] | (FWordWrap ? DT_WORDBREAK : 0) | (ShowAccelChar ? 0 : DT_NOPREFIX);
  if (EllipsisPosition == epEndEllipsis || EllipsisPosition == epPathEllipsis)
    format |= DT_END_ELLIPSIS;
  if (EllipsisPosition == epWordEllipsis) format |= DT_WORD_ELLIPSIS;
  return format;
}

void TLabel::AdjustBounds() {
  if (!FAutoSize) return;
  // A one-pixel scratch bitmap supplies a device context for measuring, so the label's own canvas
  // is not needed here.
  TBitmap mesure;
  mesure.SetSize(1, 1);
  mesure.GetCanvas()->SetFont(*GetFont());
  // With wrapping, the current width is the limit and just the height adapts; without it,
  // measuring starts from zero width and grows to fit the text. An empty caption is measured as a
  // space to keep one line of height. The ellipsis flags are removed so that the full text is
  // measured.
  TRect texte{0, 0, FWordWrap ? GetWidth() : 0, 0};
  DrawTextW(mesure.GetCanvas()->GetHandle(), GetCaption().empty() ? u" " : GetCaption(), texte,
            DT_CALCRECT | (FormatTexte() & ~(DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)));
  int32_t gauche = GetLeft();
  // Keeps the aligned edge or the middle in place as the width changes. A label at left 10, width
  // 65, whose text now needs 40, moves to 35 when right-justified (right edge still 75) and to 22
  // when centred.
  if (!FWordWrap && Alignment == taRightJustify) gauche = GetBoundsRect().Right - texte.Width();
  if (!FWordWrap && Alignment == taCenter) gauche += (GetWidth() - texte.Width()) / 2;
  SetBounds(gauche, GetTop(), FWordWrap ? GetWidth() : texte.Width(), texte.Height());
}

void TLabel::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case CM_DIALOGCHAR:
      // The label hands the focus to FocusControl when its accelerator is typed; Result 1 marks
      // the key as handled.
      if (FocusControl && ShowAccelChar && GetEnabled() &&
          IsAccel(static_cast<char16_t>(AMessage.WParam), GetCaption()) &&
          FocusControl->CanFocus()) {
        FocusControl->SetFocus();
        AMessage.Result = 1;
      }
      return;
    case CM_FONTCHANGED:
    case CM_PARENTFONTCHANGED:
    case WM_DPICHANGED_AFTERPARENT:
      // The base handles the font or density change first, so that the measurement which follows
      // uses the resulting font.
      TGraphicControl::WndProc(AMessage);
      AdjustBounds();
      return;
    default:
      TGraphicControl::WndProc(AMessage);
  }
}

void TLabel::Paint() {
  TCanvas& canvas = *GetCanvas();
  const TRect client = GetClientRect();
  if (!Transparent) {
    Remplir(canvas, client, GetColor());
  }
  canvas.SetFont(*GetFont());
  if (!GetEnabled()) canvas.GetFont()->SetColor(clGrayText);
  canvas.GetBrush()->SetStyle(bsClear);
  TRect texte = client;
  if (Layout != tlTop) {
    // Measures a copy with the drawing flags to find the free height. With a client 40 high and
    // text 16 high, reste is 24: the top moves down 12 for tlCenter, 24 for bottom layout.
    TRect mesure = client;
    DrawTextW(canvas.GetHandle(), GetCaption(), mesure, FormatTexte() | DT_CALCRECT);
    const int32_t reste = client.Height() - mesure.Height();
    texte.Top += Layout == tlCenter ? reste / 2 : reste;
  }
  DrawTextW(canvas.GetHandle(), GetCaption(), texte, FormatTexte());
  canvas.GetBrush()->SetStyle(bsSolid);
}

void TLabel::Notification(TComponent* AComponent, TOperation AOperation) {
  TGraphicControl::Notification(AComponent, AOperation);
  // Drops the pointer when the linked control goes away; the accelerator handling in WndProc would
  // otherwise dereference a destroyed object.
  if (AOperation == opRemove && AComponent == FocusControl) FocusControl = nullptr;
}

// --- TImage

TImage::TImage(TCleComposant ACle, TComponent* AOwner) : TGraphicControl(ACle, AOwner) {
  SetBounds(0, 0, 105, 105);
}

// Computes where the picture lands in client coordinates. Proportional without Stretch only
// shrinks a picture that is too large, while Stretch also enlarges. Requiring positive dimensions
// keeps the divisions below away from zero, and the 64-bit products avoid overflow when comparing
// the ratios.
TRect TImage::DestRect() {
  int32_t largeur = FPicture.GetWidth();
  int32_t hauteur = FPicture.GetHeight();
  const int32_t cw = GetClientWidth();
  const int32_t ch = GetClientHeight();
  if (largeur > 0 && hauteur > 0 && (Stretch || (Proportional && (largeur > cw || hauteur > ch)))) {
    if (!Proportional) {
      largeur = cw;
      hauteur = ch;
    } else if (static_cast<int64_t>(largeur) * ch > static_cast<int64_t>(hauteur) * cw) {
      // The height must be computed before largeur is overwritten. A 200x100 picture in a 100x100
      // client gives 50 here, then a width of 100; Center then places it at y = 25.
      hauteur = MulDiv(hauteur, cw, largeur);  // wider than the client: its width fills it
      largeur = cw;
    } else {
      largeur = MulDiv(largeur, ch, hauteur);
      hauteur = ch;
    }
  }
  const int32_t x = Center ? (cw - largeur) / 2 : 0;
  const int32_t y = Center ? (ch - hauteur) / 2 : 0;
  return Bounds(x, y, largeur, hauteur);
}

void TImage::Paint() {
  TGraphic* image = FPicture.GetGraphic();
  if (!image) return;
  image->SetTransparent(Transparent);
  const TRect cible = DestRect();
  if (cible.Width() == image->GetWidth() && cible.Height() == image->GetHeight())
    GetCanvas()->Draw(cible.Left, cible.Top, image);
  else
    GetCanvas()->StretchDraw(cible, image);
}

// --- TPanel

TPanel::TPanel(TCleComposant ACle, TComponent* AOwner) : TCustomControl(ACle, AOwner) {
  ControlStyle |= csAcceptsControls | csOpaque;
  SetBounds(0, 0, 185, 41);
}

// Total thickness of the edges on one side. A bvSpace bevel counts like a drawn one, since Biseau
// also uses up its width. With no border line, a raised outer bevel of 1, BorderWidth 3 and no
// inner bevel, the sum is 4.
int32_t TPanel::LargeurBords() const {
  const auto biseau = [this](TBevelCut ACoupe) { return ACoupe == bvNone ? 0 : BevelWidth; };
  return (BorderStyle == bsSingle ? 1 : 0) + biseau(BevelOuter) + GetBorderWidth() +
         biseau(BevelInner);
}

void TPanel::AdjustClientRect(TRect& ARect) {
  TCustomControl::AdjustClientRect(ARect);
  // The base already took BorderWidth off through the window's frame.
  ARect = Reduire(ARect, LargeurBords() - GetBorderWidth());
}

void TPanel::Paint() {
  TCanvas& canvas = *GetCanvas();
  TRect r = GetClientRect();
  Remplir(canvas, r, GetColor());
  // Works from the outside in: each step shrinks r, and the caption is laid out in what remains.
  // Changing this sequence means changing LargeurBords too, which adds up the same layers for
  // child placement.
  if (BorderStyle == bsSingle) Frame3D(canvas, r, clWindowFrame, clWindowFrame);
  Biseau(canvas, r, BevelOuter, BevelWidth);
  r = Reduire(r, GetBorderWidth());
  Biseau(canvas, r, BevelInner, BevelWidth);
  if (!ShowCaption || GetCaption().empty()) return;
  static constexpr std::array<uint32_t, 3> kAlignements{DT_LEFT, DT_RIGHT, DT_CENTER};
  static constexpr std::array<uint32_t, 3> kVerticales{DT_TOP, DT_BOTTOM, DT_VCENTER};
  canvas.SetFont(*GetFont());
  canvas.GetBrush()->SetStyle(bsClear);
  // DT_SINGLELINE is required here: DrawText ignores DT_VCENTER and DT_BOTTOM without it.
  DrawTextW(canvas.GetHandle(), GetCaption(), r,
            kAlignements[Alignment] | kVerticales[VerticalAlignment] | DT_SINGLELINE);
  canvas.GetBrush()->SetStyle(bsSolid);
}

// --- TGroupBox

TGroupBox::TGroupBox(TCleComposant ACle, TComponent* AOwner) : TCustomControl(ACle, AOwner) {
  // csOpaque states that the control covers its whole client area, which Paint honours by filling
  // it first.
  ControlStyle |= csAcceptsControls | csOpaque;
  SetBounds(0, 0, 185, 105);
}

void TGroupBox::AdjustClientRect(TRect& ARect) {
  TCustomControl::AdjustClientRect(ARect);
  GetCanvas()->SetFont(*GetFont());
  // Measures a fixed "0" just as Paint does, so the reserved top strip is the same with an empty
  // caption. With a text height of 15, children start 17 pixels down.
  const int32_t hauteur = GetCanvas()->TextHeight(u"0");
  ARect = {ARect.Left + 2, ARect.Top + hauteur + 2, ARect.Right - 2, ARect.Bottom - 2};
}

void TGroupBox::Paint() {
  TCanvas& canvas = *GetCanvas();
  canvas.SetFont(*GetFont());
  const int32_t hauteur = canvas.TextHeight(u"0");
  const TRect client = GetClientRect();
  Remplir(canvas, client, GetColor());
  // An etched frame: a shadow line with a highlight line inside it.
  TRect cadre{client.Left, client.Top + hauteur / 2, client.Right, client.Bottom};
  TRect ombre = cadre;
  ombre.Right -= 1;
  ombre.Bottom -= 1;
  Frame3D(canvas, ombre, clBtnShadow, clBtnShadow);
  TRect lumiere{cadre.Left + 1, cadre.Top + 1, cadre.Right, cadre.Bottom};
  Frame3D(canvas, lumiere, clBtnHighlight, clBtnHighlight);
  if (GetCaption().empty()) return;
  TRect texte{8, 0, 0, 0};
  DrawTextW(canvas.GetHandle(), GetCaption(), texte, DT_CALCRECT | DT_SINGLELINE);
  // Widens the measured text by two pixels on each side and fills it, which interrupts the frame
  // line behind the caption. The fill still uses the colour set by Remplir, as Frame3D only
  // touches the pen. Left is then moved back so the text starts at 8.
  texte.Right += 2;
  texte.Left -= 2;
  canvas.FillRect(texte);
  texte.Left += 2;
  canvas.GetFont()->SetColor(GetEnabled() ? GetFont()->GetColor() : clGrayText);
  canvas.GetBrush()->SetStyle(bsClear);
  DrawTextW(canvas.GetHandle(), GetCaption(), texte, DT_LEFT | DT_SINGLELINE);
  canvas.GetBrush()->SetStyle(bsSolid);
}

// --- TBevel

TBevel::TBevel(TCleComposant ACle, TComponent* AOwner) : TGraphicControl(ACle, AOwner) {
  SetBounds(0, 0, 50, 50);
}

void TBevel::Paint() {
  TCanvas& canvas = *GetCanvas();
  // Lowered and raised differ only by swapping these two colours; the shapes below use them
  // without looking at Style again.
  const TColor haut = Style == bsLowered ? clBtnShadow : clBtnHighlight;
  const TColor bas = Style == bsLowered ? clBtnHighlight : clBtnShadow;
  const TRect r = GetClientRect();
  const auto ligne = [&canvas](TColor ACouleur, int32_t AX1, int32_t AY1, int32_t AX2,
                               int32_t AY2) {
    canvas.GetPen()->SetColor(ACouleur);
    canvas.MoveTo(AX1, AY1);
    canvas.LineTo(AX2, AY2);
  };
  switch (Shape) {
    case bsBox: {
      TRect cadre = r;
      Frame3D(canvas, cadre, haut, bas);
      break;
    }
    case bsFrame: {
      // Two single-colour frames offset by one pixel give the etched look. For a 50x50 bevel they
      // are {0,0,49,49} and {1,1,50,50}, the second drawn over the first where they cross.
      TRect exterieur{r.Left, r.Top, r.Right - 1, r.Bottom - 1};
      Frame3D(canvas, exterieur, haut, haut);
      TRect interieur{r.Left + 1, r.Top + 1, r.Right, r.Bottom};
      Frame3D(canvas, interieur, bas, bas);
      break;
    }
    case bsTopLine:
      ligne(haut, r.Left, r.Top, r.Right, r.Top);
      ligne(bas, r.Left, r.Top + 1, r.Right, r.Top + 1);
      break;
    case bsBottomLine:
      // Right and Bottom lie outside the rectangle, so the last two rows are Bottom - 2 and Bottom
      // - 1: 48 and 49 for a height of 50.
      ligne(haut, r.Left, r.Bottom - 2, r.Right, r.Bottom - 2);
      ligne(bas, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
      break;
    case bsLeftLine:
      ligne(haut, r.Left, r.Top, r.Left, r.Bottom);
      ligne(bas, r.Left + 1, r.Top, r.Left + 1, r.Bottom);
      break;
    case bsRightLine:
      ligne(haut, r.Right - 2, r.Top, r.Right - 2, r.Bottom);
      ligne(bas, r.Right - 1, r.Top, r.Right - 1, r.Bottom);
      break;
    case bsSpacer:
      break;
  }
}

// --- TCheckBox and TRadioButton

TCheckBox::TCheckBox(TCleComposant ACle, TComponent* AOwner) : TCustomControl(ACle, AOwner) {
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
  ControlStyle |= csOpaque;
}

void TCheckBox::SetState(TCheckBoxState AState) {
  // Setting the current state again does nothing, neither notification nor repaint. Otherwise
  // FState is stored before EtatModifie runs, so that hook reads the new value.
  if (AState == FState) return;
  FState = AState;
  EtatModifie();
  Invalidate();
}

// Cycles unchecked, checked, then grayed if AllowGrayed, and back to unchecked. A grayed box still
// leaves that state when AllowGrayed is off. Click comes last so that code run from it sees the
// new state.
void TCheckBox::Toggle() {
  switch (FState) {
    case cbUnchecked:
      SetState(cbChecked);
      break;
    case cbChecked:
      SetState(AllowGrayed ? cbGrayed : cbUnchecked);
      break;
    case cbGrayed:
      SetState(cbUnchecked);
      break;
  }
  TCustomControl::Click();
}

// Side of the box, 13 pixels at 96 dpi and scaled with the form; MulDiv rounds, so 144 dpi gives
// 20 (from 19.5).
int32_t TCheckBox::CoteCase() { return MulDiv(13, PpiFiche(*this), 96); }

void TCheckBox::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<char16_t>(AMessage.WParam), GetCaption()) && CanFocus()) {
        SetFocus();
        Toggle();
        AMessage.Result = 1;
      }
      return;
    case WM_KEYUP:
      if (AMessage.WParam == VK_SPACE) Toggle();
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (CanFocus()) SetFocus();
      break;
    case WM_LBUTTONUP: {
      // The signed macros matter: while the mouse is captured, a release left of or above the
      // control has negative coordinates and must fail the test below.
      const TPoint point{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
      // Reads csClicked before it is cleared on the next line. This case returns without calling
      // the base, so it has to reset the flags and release the capture itself, and does so before
      // Toggle runs any click code. Releasing outside the control cancels the click.
      const bool clique = (ControlState & csClicked) && PtInRect(GetClientRect(), point);
      ControlState &= ~(csClicked | csLButtonDown);
      if (GetMouseCapture()) SetMouseCapture(false);
      if (clique) Toggle();
      return;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
      // Focus rectangle, colours and caption are all drawn by Paint, so each of these changes
      // needs a repaint.
      Invalidate();
      break;
    default:
      break;
  }
  TCustomControl::WndProc(AMessage);
}

void TCheckBox::Paint() {
  TCanvas& canvas = *GetCanvas();
  Remplir(canvas, GetClientRect(), GetColor());
  const int32_t cote = CoteCase();
  TRect boite = Bounds(0, (GetClientHeight() - cote) / 2, cote, cote);
  // Each Frame3D call takes one pixel off every side, so a 13-pixel box leaves a 9-pixel interior
  // for the fill and the tick.
  Frame3D(canvas, boite, clBtnShadow, clBtnHighlight);
  Frame3D(canvas, boite, cl3DDkShadow, cl3DLight);
  canvas.GetBrush()->SetColor(GetEnabled() && FState != cbGrayed ? clWindow : clBtnFace);
  canvas.FillRect(boite);
  if (FState != cbUnchecked) {
    // A tick three pixels thick.
    const TColor couleur = FState == cbGrayed || !GetEnabled() ? clGrayText : clWindowText;
    canvas.GetPen()->SetColor(couleur);
    // Unit of the tick's geometry, at least 1 so that it survives small boxes. The loop repeats
    // the stroke one pixel lower each time: an interior of 9 gives u = 1 and two strokes, one of
    // 22 gives u = 3 and five.
    const int32_t u = std::max(1, boite.Width() / 7);
    for (int32_t e = 0; e < 3 * u / 2 + 1; ++e) {
      const std::array<TPoint, 3> trait{TPoint{boite.Left + u, boite.Top + 3 * u + e},
                                        TPoint{boite.Left + 3 * u, boite.Top + 5 * u + e},
                                        TPoint{boite.Right - u, boite.Top + u + e}};
      canvas.Polyline(trait);
    }
  }
  DessinerLegende(canvas, *this, cote + MulDiv(4, PpiFiche(*this), 96), Focused());
}

// A radio button can't be switched off by clicking it; choosing the checked one again keeps its
// state but still calls Click.
void TRadioButton::Toggle() {
  if (!GetChecked()) SetChecked(true);
  TCustomControl::Click();
}

// Keeps at most one button checked among the direct children of a parent, so each parent forms its
// own group. The GetChecked test stops a button that is being cleared from clearing the others in
// turn.
void TRadioButton::EtatModifie() {
  if (!GetChecked() || !GetParent()) return;
  for (int32_t i = 0; i < GetParent()->GetControlCount(); ++i)
    if (auto* autre = dynamic_cast<TRadioButton*>(GetParent()->GetControls(i));
        autre && autre != this)
      autre->SetChecked(false);
}

void TRadioButton::Paint() {
  TCanvas& canvas = *GetCanvas();
  Remplir(canvas, GetClientRect(), GetColor());
  const int32_t cote = CoteCase();
  const TRect boite = Bounds(0, (GetClientHeight() - cote) / 2, cote, cote);
  canvas.GetPen()->SetColor(clBtnShadow);
  canvas.GetBrush()->SetColor(GetEnabled() ? clWindow : clBtnFace);
  canvas.Ellipse(boite.Left, boite.Top, boite.Right, boite.Bottom);
  if (GetChecked()) {
    // The dot's radius is a quarter of the side, with a minimum of 2: for a side of 13, r is 3 and
    // the centre offset 6.
    const int32_t r = std::max(2, cote / 4);
    const TPoint centre{(boite.Left + boite.Right) / 2, (boite.Top + boite.Bottom) / 2};
    canvas.GetPen()->SetColor(GetEnabled() ? clWindowText : clGrayText);
    canvas.GetBrush()->SetColor(GetEnabled() ? clWindowText : clGrayText);
    canvas.Ellipse(centre.X - r, centre.Y - r, centre.X + r, centre.Y + r);
  }
  DessinerLegende(canvas, *this, cote + MulDiv(4, PpiFiche(*this), 96), Focused());
}
