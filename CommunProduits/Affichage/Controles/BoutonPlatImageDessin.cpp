// The flat button's measures, automatic size, picture rectangle and painting.

#include <algorithm>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/UtilitairesAffichage.h"
#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"
#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Dessin/TypesDessin.h"
#include "CommunProduits/Affichage/Plateforme/Themes.h"
#include "CommunProduits/Application/Diagnostics/TracePngEcran.h"

namespace {

constexpr TColor kCouleurFocus = 0xE47501;

// Quiet means neither hovered nor pressed: a rounded face is then drawn without an outline, and an
// inverted glyph is white instead of FFaceColor.
bool EstCalme(EnumFBITypeImage AEtat) { return AEtat == FBITI_Normal || AEtat == FBITI_Disabled; }

TRect Reduit(const TRect& ARect, int32_t AMarge) {
  return {ARect.Left + AMarge, ARect.Top + AMarge, ARect.Right - AMarge, ARect.Bottom - AMarge};
}

}  // namespace

int32_t TKzFlatBoutonImage::PPI() const { return PPIControle(this); }

// Both sizes come from the height of a "0" in the control's font, so they follow font and scale
// changes, provided this runs again before they are read. A PNG ignores the ratio. For the other
// kinds the product is truncated: a text height of 16 gives 32 for rGrand, 24 for rMoyen, 12 for
// rPetit (12.8 cut) and 16 for rNormal.
void TKzFlatBoutonImage::CalculerTailles() {
  FTailleTexte = TKzRetaillageObjet::TailleTexteSelonPolice(*GetFont(), u"0");
  FTailleGlyphe = FTailleTexte.cy;
  if (FTypeImage == kImagePng) return;
  switch (FPlimFontRatio) {
    case rGrand:
      FTailleGlyphe *= 2;
      break;
    case rMoyen:
      FTailleGlyphe = static_cast<int32_t>(FTailleGlyphe * 1.5);
      break;
    case rPetit:
      FTailleGlyphe = static_cast<int32_t>(FTailleGlyphe * 0.8);
      break;
    case rNormal:
      break;
  }
}

int32_t TKzFlatBoutonImage::GetMarge() {
  if (FTypeImage == kImagePng || (AUneLegende() && FCaptionLayout == ftlBottom))
    return ValeurSelonDPI(3, PPI());
  // The caption is beside or centred here. The margin is a tenth of the line height, truncated, so
  // 16 gives 1 and a height below 10 gives 0. FTailleTexte is measured first because a caller such
  // as TailleAuto may not have done so.
  if (AUneLegende()) {
    CalculerTailles();
    return static_cast<int32_t>(FTailleTexte.cy * 0.1);
  }
  return 1;
}

// On a rounded face the side where the picture stands is set back by a quarter of the height, to
// clear the curve, while the caption's side keeps the plain margin. With a height of 40 and
// ftlRight, the left margin is 10 and the right one AMarge; ftlCenter and ftlBottom get 10 on both
// sides.
void TKzFlatBoutonImage::MargesLaterales(int32_t AMarge, int32_t& AGauche, int32_t& ADroite) const {
  AGauche = ADroite = AMarge;
  if (FFaceStyle != fsRounded) return;
  const int32_t arrondi = GetHeight() / 4;
  if (FCaptionLayout != ftlLeft) AGauche = arrondi;
  if (FCaptionLayout != ftlRight) ADroite = arrondi;
}

// Without a loaded PNG, the error picture takes its place, so the measures and the painting have a
// source image to work from. The returned pointer belongs to FImagesEtats and is lost at the next
// ReconstruireImagesEtats, so it must not be kept.
TKzPngImage* TKzFlatBoutonImage::ImageEtat(EnumFBITypeImage AEtat) {
  if (!FPng) {
    FPng = std::make_unique<TKzPngImage>();
    GenericPngLoadFromRessError(FPng.get(), 20);
  }
  AddOrUpdateState(FImagesEtats, FPng.get(), AEtat, FButtonStates == bs6Etats ? 6 : 1);
  return FImagesEtats[AEtat].get();
}

// Drops the images of the six states and prepares the normal one again; the others come back when
// ImageEtat is asked for them.
void TKzFlatBoutonImage::ReconstruireImagesEtats() {
  for (auto& image : FImagesEtats) image.reset();
  ImageEtat(FBITI_Normal);
}

void TKzFlatBoutonImage::AjusterTaille() { TailleAuto(); }

// Computes the wanted size from the picture and the caption, then applies the part that the
// alignment leaves free. Hidden, client-aligned or non-applicable buttons keep their size.
void TKzFlatBoutonImage::TailleAuto() {
  if (!GetVisible() || GetAlign() == alClient || !TailleAutoApplicable()) return;
  int32_t largeur = 0;
  int32_t hauteur = 0;
  if (FTypeImage == kImagePng) {
    const TKzPngImage* image = ImageEtat(FEtatImage);
    largeur = image->GetWidth();
    hauteur = image->GetHeight();
  } else {
    // Pictures other than a PNG have no size of their own: they get a scaled square of 20, doubled
    // in width when there is a caption.
    hauteur = ValeurSelonDPI(20, PPI());
    largeur = AUneLegende() ? 2 * hauteur : hauteur;
  }
  if (AUneLegende()) {
    const int32_t marge = GetMarge();
    int32_t gauche = 0;
    int32_t droite = 0;
    MargesLaterales(marge, gauche, droite);
    const TSize legende = TKzRetaillageObjet::TailleTexteSelonPolice(*GetFont(), GetCaption());
    // A 32 by 32 PNG with a caption of 60 by 15, margins of 3 and a rectangular face gives a width
    // of 3 + 32 + 3 + 60 + 3 = 101 and a height of 32 + 6 = 38. Only a PNG changes the height
    // here; the other kinds keep their scaled 20.
    largeur = gauche + largeur + marge + legende.cx + droite;
    if (FTypeImage == kImagePng) hauteur = std::max(legende.cy, hauteur) + 2 * marge;
  } else if (FDrawButtonFace) {
    largeur = hauteur;
  }
  // An aligned button has one dimension imposed by its parent, so only the other is set. The
  // comparisons avoid setting a size that is already right.
  switch (GetAlign()) {
    case alTop:
    case alBottom:
      if (hauteur != GetHeight()) SetHeight(hauteur);
      break;
    case alLeft:
    case alRight:
      if (largeur != GetWidth()) SetWidth(largeur);
      break;
    default:
      if (largeur != GetWidth() || hauteur != GetHeight())
        SetBounds(GetLeft(), GetTop(), largeur, hauteur);
  }
}

// The inherited scaling goes first, so that the measures below use the scaled control. The image
// is requested here for its effect on the cache, even when TailleAuto then returns without looking
// at it.
void TKzFlatBoutonImage::ChangeScale(int32_t AM, int32_t AD) {
  TCustomControl::ChangeScale(AM, AD);
  if (FTypeImage == kImagePng) ImageEtat(FEtatImage);
  TailleAuto();
}

// Places the picture in one of three ways: above a caption, next to one, or alone. DessinerLegende
// starts the caption from the edges of this rectangle, so a change here moves the text too.
TRect TKzFlatBoutonImage::RectImage() {
  const int32_t w = GetWidth();
  const int32_t h = GetHeight();
  const int32_t marge = GetMarge();
  // GetMarge measures in just one of its branches, so the sizes are refreshed here before use.
  CalculerTailles();
  // Room is reserved for the full FCaptionLineCount lines, even if the caption fills fewer.
  const int32_t hauteurTexte = FTailleTexte.cy * FCaptionLineCount;
  const int32_t glyphe = FTailleGlyphe;
  if (AUneLegende() && FCaptionLayout == ftlBottom) {
    if (FTypeImage == kImagePng) {
      const TKzPngImage* image = ImageEtat(FEtatImage);
      // Picture, margin and text are centred as one block. With a height of 80, a picture of 32, a
      // text of 30 and a margin of 3, the top is (80 - 32 - 30 - 3) / 2 = 7 and the caption starts
      // at 7 + 32 + 3 = 42.
      const int32_t gauche = (w - image->GetWidth()) / 2;
      const int32_t haut = (h - image->GetHeight() - hauteurTexte - marge) / 2;
      return {gauche, haut, w - (w - image->GetWidth() - gauche), haut + image->GetHeight()};
    }
    // Three margins are set aside: above the glyph, between it and the text, and below the text.
    // With a height of 60, a margin of 3 and a text of 30, 51 remain; the text exceeds half of
    // that, so the glyph gets 21, from 3 to 24, and the text runs from 27 to 57.
    const int32_t place = h - 3 * marge;
    int32_t hauteurGlyphe = 0;
    int32_t haut = marge;
    if (hauteurTexte > place / 2) {
      hauteurGlyphe = place - hauteurTexte;
    } else {
      const auto agrandi = static_cast<int32_t>(1.2 * hauteurTexte);
      hauteurGlyphe = agrandi > place - hauteurTexte ? agrandi : hauteurTexte;
      haut = std::max(marge, (place - hauteurGlyphe - hauteurTexte) / 2);
    }
    return {marge, haut, w - marge, haut + hauteurGlyphe};
  }
  if (AUneLegende()) {
    int32_t gauche = 0;
    int32_t droite = 0;
    MargesLaterales(marge, gauche, droite);
    TRect rect;
    int32_t cote = 0;
    if (FTypeImage == kImagePng) {
      const TKzPngImage* image = ImageEtat(FEtatImage);
      const int32_t largeur = image ? image->GetWidth() : marge;
      const int32_t hauteur = image ? image->GetHeight() : 0;
      rect = {gauche, (h - hauteur) / 2, gauche + largeur + droite, (h - hauteur) / 2 + hauteur};
    } else {
      // The glyph's box is two sides wide, which leaves air around the centred glyph. With a glyph
      // size of 16, a height of 30 and margins of 1, the box is {1, 7, 34, 23}.
      cote = std::min(glyphe, h - 2 * marge);
      rect = {gauche, (h - cote) / 2, gauche + 2 * cote + droite, (h - cote) / 2 + cote};
    }
    // Mirrors the rectangle across the width: in a button 100 wide, 1 to 34 becomes 66 to 99.
    if (FCaptionLayout == ftlLeft) rect = OffsetRect(rect, w - rect.Left - rect.Right, 0);
    if (FCaptionLayout == ftlCenter) {
      const int32_t largeurTexte =
          TKzRetaillageObjet::LargeurTexteSelonPolice(*GetFont(), GetCaption());
      // Picture and caption are centred together, half a glyph side being counted as extra for the
      // non-PNG kinds. The maximum keeps the picture from passing the left margin when the caption
      // is too wide.
      const int32_t gaucheCentre = std::max(
          rect.Left, (w - rect.Width() - largeurTexte - (FTypeImage == kImagePng ? 0 : cote / 2)) / 2);
      rect = OffsetRect(rect, gaucheCentre - rect.Left, 0);
    }
    return rect;
  }
  TRect rect = GetClientRect();
  if (FTypeImage == kImagePng) return rect;
  // The same square as in RectFace; the two must stay in step, or the glyph would no longer be
  // centred on the drawn face.
  if (TailleAutoApplicable() && FDrawButtonFace && w != h) {
    const int32_t cote = std::min(w, h);
    rect = {0, 0, cote, cote};
  }
  int32_t retrait = 0;
  // With a layout other than ftlBottom the inset comes from the glyph size: a height of 24 and a
  // glyph of 16 give 4. Otherwise it is fixed by the kind and the ratio, a larger ratio leaving a
  // smaller inset.
  if (FCaptionLayout != ftlBottom)
    retrait = (rect.Height() - glyphe) / 2;
  else if (!FDrawButtonFace && FPlimFontRatio == rNormal)
    retrait = marge;
  else if (FTypeImage != kImageGlyphes)
    retrait = ValeurSelonDPI(2, PPI());
  else
    retrait = ValeurSelonDPI(FPlimFontRatio == rGrand    ? 1
                             : FPlimFontRatio == rNormal ? 3
                             : FPlimFontRatio == rMoyen  ? 4
                                                         : 5,
                             PPI());
  // An inset of zero or less, as when the glyph is taller than the button, leaves the whole
  // rectangle.
  return retrait > 0 ? Reduit(rect, retrait) : rect;
}

// A glyph button with a drawn face and no caption gets a square at the top left when its sides
// differ: 30 by 24 gives a face of 24 by 24. Paint uses the result for the face and for the focus
// frame.
TRect TKzFlatBoutonImage::RectFace() {
  const int32_t w = GetWidth();
  const int32_t h = GetHeight();
  if (FTypeImage != kImagePng && !AUneLegende() && TailleAutoApplicable() && FDrawButtonFace &&
      w != h) {
    const int32_t cote = std::min(w, h);
    return {0, 0, cote, cote};
  }
  return GetClientRect();
}

void TKzFlatBoutonImage::DessinerFace(TCanvas& ACanvas, const TRect& AFace,
                                      EnumFBITypeImage AEtat) {
  const bool garderEnfonce = !AUneLegende();
  // DoCustomBkg stands first in the test so that its handler is called even when no face is to be
  // drawn.
  if (DoCustomBkg(AEtat) || !FDrawButtonFace) {
    if (FTypeImage != kImagePng) {
      DessinerCadreEtat(ACanvas, AFace, AEtat, false, garderEnfonce, clNone, clNone, clNone,
                        clNone);
    } else if (EstModeSombre() || FFaceColor != clNone) {
      ACanvas.GetBrush()->SetStyle(bsSolid);
      ACanvas.GetBrush()->SetColor(EstModeSombre() ? PaletteNeutre[3] : FFaceColor);
      ACanvas.FillRect(AFace);
    }
    return;
  }
  if (FFaceStyle == fsRect) {
    DessinerCadreEtat(ACanvas, AFace, AEtat, true, garderEnfonce, clNone, clNone, clNone, clNone);
    return;
  }
  // The corners outside a rounded shape must show the parent's background, so the whole rectangle
  // is filled with it first; without a parent there is no colour to take and nothing is drawn.
  const TWinControl* parent = GetParent();
  if (!parent) return;
  ACanvas.GetBrush()->SetStyle(bsSolid);
  ACanvas.GetBrush()->SetColor(CouleurStyle(*parent, seClient, parent->GetColor(), clBtnFace));
  ACanvas.FillRect(AFace);
  const TColor fond = GetEnabled() ? FFaceColor : EclaircirCouleur(FFaceColor, 80);
  ACanvas.GetBrush()->SetColor(fond);
  TRect face = AFace;
  // Outside the quiet states a one-pixel outline is drawn, darker than a light face and lighter
  // than a dark one. The face shrinks by one pixel to keep the outline inside the rectangle.
  if (EstCalme(AEtat)) {
    ACanvas.GetPen()->SetStyle(psClear);
  } else {
    ACanvas.GetPen()->SetStyle(psSolid);
    ACanvas.GetPen()->SetWidth(1);
    ACanvas.GetPen()->SetColor(GetCouleurTexteContrastee(FFaceColor) == clBlack
                                   ? AssombrirCouleur(FFaceColor, 80)
                                   : EclaircirCouleur(FFaceColor, 80));
    face = Reduit(face, 1);
  }
  if (FFaceStyle == fsRoundRect)
    DessinerRectangleArrondi(ACanvas, face, 0, 10);
  else
    DessinerPilule(ACanvas, face, 0);
  // The quiet states left the pen clear, which would hide the strokes drawn afterwards.
  ACanvas.GetPen()->SetStyle(psSolid);
  // Works on the canvas font, whose colour DessinerImage then takes as its starting point.
  if (FFaceColor != clNone) RendreTexteLisible(*ACanvas.GetFont(), fond, AEtat);
}

void TKzFlatBoutonImage::DessinerImage(TCanvas& ACanvas, const TRect& AFace, const TRect& AImage,
                                       EnumFBITypeImage AEtat) {
  const bool surImage = (FEtats & BitEtat(FBITI_DownMouseOn)) != 0;
  if (FTypeImage == kImagePng) {
    // When the picture has its own click or menu, it stays in its normal image until
    // FBITI_DownMouseOn is set, apart from the state shown by the face.
    const EnumFBITypeImage etat =
        (OnImageClick || FMenuDeroulant) && !surImage ? FBITI_Normal : AEtat;
    const TAlignment horizontal = FCaptionLayout == ftlBottom ? taCenter
                                  : FCaptionLayout == ftlLeft ? taRightJustify
                                                              : taLeftJustify;
    DessinerPngDansRect(ACanvas, AImage, ImageEtat(etat), horizontal, taVerticalCenter);
    TDebuggerListeImage::TraceImgRessource(FNomRessource);
    return;
  }
  const bool calme = EstCalme(AEtat);
  // The colour starts from the one left in the canvas font; GlypheInverse comes before the glyph's
  // own colour. The result goes through the font, where Paint picks it up for the caption.
  TColor couleur = ACanvas.GetFont()->GetColor();
  if (GlypheInverse)
    couleur = calme ? clWhite : FFaceColor;
  else if (FTypeImage == kImageGlyphes)
    couleur = FInfoChar.FontColor;
  if (FFaceStyle == fsRect)
    DessinerCadreEtat(ACanvas, AFace, AEtat, FDrawButtonFace, !AUneLegende(), FFaceColor, couleur,
                      FInfoCharDown.Initialized() ? FInfoCharDown.FontColor : clNone, clNone);
  else if (couleur != clNone)
    ACanvas.GetFont()->SetColor(couleur);
  if (GetEnabled() && surImage && FInfoCharDown.Initialized() &&
      (FDrawButtonFace || AUneLegende() || FMenuDeroulant))
    ACanvas.GetFont()->SetColor(FInfoCharDown.FontColor);
  // Read again from the font, because the steps above may have changed it.
  couleur = ACanvas.GetFont()->GetColor();
  if (FTypeImage == kImageTroisPoints) {
    DessinerTroisPoints(ACanvas, AImage, ValeurSelonDPI(4, PPI()), couleur);
    return;
  }
  DessinerGlypheBouton(ACanvas, AImage, AEtat, couleur);
}

void TKzFlatBoutonImage::DessinerGlypheBouton(TCanvas& ACanvas, const TRect& AImage,
                                              EnumFBITypeImage AEtat, TColor ACouleur) {
  if (FTypeImage == kImageChaineGlyphes) ACanvas.GetFont()->SetStyle(fsBold);
  // A copy, so that the down glyph's default overlay colour and the state set below do not alter
  // the button's fields.
  TypeInfoChar info = FInfoChar;
  if (FInfoCharDown.Initialized() && GetDown()) {
    info = FInfoCharDown;
    if (info.InfoSuperposition.SuperposClr == fcNone)
      info.InfoSuperposition.SuperposClr = fcBaseColor;
  }
  info.FontColor = ACouleur;
  // Disabled wins over any pressed state.
  if (!GetEnabled())
    info.PictoState = efsDisabled;
  else if (AEtat == FBITI_Click || AEtat == FBITI_Down || AEtat == FBITI_DownMouseOn)
    info.PictoState = efsDown;
  else
    info.PictoState = efsNormal;
  DessinerPicto(ACanvas, AImage, info, taCenter, taVerticalCenter, clNone);
}

void TKzFlatBoutonImage::DessinerLegende(TCanvas& ACanvas, const TRect& AImage, TColor ACouleur) {
  // Sets the control's font afresh, which removes the bold style that a glyph string leaves on the
  // canvas.
  ACanvas.SetFont(*GetFont());
  ACanvas.GetFont()->SetColor(GetEnabled() ? ACouleur : GetCouleurTexte(false));
  ACanvas.GetBrush()->SetStyle(bsClear);
  const int32_t hauteurLigne = ACanvas.TextHeight(u"0");
  const int32_t marge = GetMarge();
  int32_t gauche = 0;
  int32_t droite = 0;
  MargesLaterales(marge, gauche, droite);
  const int32_t w = GetWidth();
  const int32_t h = GetHeight();
  const String& legende = GetCaption();
  const auto aCote = [&](const TRect& ABoite, TypeTextAlign AAlignement) {
    TRect texte = CalculerRectTexte(ACanvas, ABoite.Left, ABoite.Top, ABoite.Width(), legende,
                                    AAlignement, ACanvas.GetFont()->GetStyle(), 0);
    // The wrapped height is capped at FCaptionLineCount lines, then centred: three lines of 15
    // with a limit of two give 30, from 5 to 35 in a height of 40.
    const int32_t hauteur = std::min(texte.Height(), FCaptionLineCount * hauteurLigne);
    texte = {ABoite.Left, (h - hauteur) / 2, ABoite.Right, (h - hauteur) / 2 + hauteur};
    DessinerTexteDansRect(ACanvas, texte, legende, AAlignement, ACanvas.GetFont()->GetStyle(), 0,
                          clNone);
  };
  switch (FCaptionLayout) {
    case ftlRight:
      aCote({AImage.Right, 0, w - droite, h}, txaLeft);
      break;
    case ftlLeft:
      aCote({gauche, 0, AImage.Left, h}, txaRight);
      break;
    case ftlCenter: {
      // The top is placed as if the caption filled FCaptionLineCount lines.
      const int32_t decalage = (h - FCaptionLineCount * hauteurLigne) / 2;
      DessinerTexteDansRect(ACanvas, {AImage.Right, decalage, w, h + decalage}, legende, txaLeft,
                            ACanvas.GetFont()->GetStyle(), 0, clNone);
      break;
    }
    case ftlBottom:
      DessinerTexteDansRect(ACanvas, {gauche, AImage.Bottom + marge, w - droite - gauche, h - marge},
                            legende, txaCenter, ACanvas.GetFont()->GetStyle(), 0, clNone);
      break;
  }
}

// The order matters: the face sets the font colour, the picture refines it, and the caption takes
// it over; the focus frame and OnPaint come last, on top of the rest.
void TKzFlatBoutonImage::Paint() {
  TCanvas& canevas = *GetCanvas();
  canevas.SetFont(*GetFont());
  // The canvas keeps the tools of the last paint, whose caption left the brush clear.
  canevas.GetBrush()->SetStyle(bsSolid);
  canevas.GetPen()->SetStyle(psSolid);
  CalculerTailles();
  const TRect face = RectFace();
  // While a command runs the button is painted down, whatever its flags say.
  const EnumFBITypeImage etat = FCommandeEnCours ? FBITI_Down : FEtatImage;
  DessinerFace(canevas, face, etat);
  const TRect image = RectImage();
  DessinerImage(canevas, face, image, etat);
  const TColor couleur = canevas.GetFont()->GetColor();
  if (AUneLegende()) DessinerLegende(canevas, image, couleur);
  if (!(GetComponentState() & csDesigning) && FocusVisible() && Focused()) {
    canevas.GetPen()->SetStyle(psSolid);
    canevas.GetPen()->SetWidth(1);
    canevas.GetPen()->SetColor(kCouleurFocus);
    const auto points = PointsCadreChanfreine(face);
    canevas.Polyline(points);
  }
  if (OnPaint) OnPaint(this);
}
