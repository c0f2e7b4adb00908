// The cells and glyphs that show a picture, an icon-font glyph, a shape or a check box beside
// their text, and the hint zones of their elements.
#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"
#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/CanevasCapture.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/ProcedureEnCours.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"

namespace {

// The gap between a cell's element and its text, at 96 dpi.
constexpr int32_t kEcartElements = 2;
// Lightness and saturation (0..240) above and below which a glyph needs a grey outline.
constexpr int32_t kLuminositeTresClaire = 220;
constexpr int32_t kSaturationFaible = 40;

// A shape element moved in from the cell's edge it is aligned on, by the cell margin less the
// shape's own inset.
TRect DecalerSelonAlignement(const TVeskListe& AGrille, const TRect& ARect,
                             TAlignment AAlignement) {
  // With a margin of 4 and an inset of 1 the box moves 3 inwards: to the right when it is
  // left-aligned, to the left when it is right-aligned. A centred box is not touched.
  const int32_t d = AGrille.MargeCelluleZoomee() - AGrille.ValeurZoomee(1);
  if (AAlignement == taLeftJustify)
    return {ARect.Left + d, ARect.Top, ARect.Right + d, ARect.Bottom};
  if (AAlignement == taRightJustify)
    return {ARect.Left - d, ARect.Top, ARect.Right - d, ARect.Bottom};
  return ARect;
}

}  // namespace

// Base heights of 18, 22 and 26 follow ReglageTaille, and every value other than 0 and 1 takes 26.
// The scaling is applied last, so callers get a height ready for drawing and must not scale it
// again.
int32_t HauteurLigneStandard(const TVeskListe& AGrille) {
  return AGrille.ValeurZoomee(AGrille.ReglageTaille == 0   ? 18
                              : AGrille.ReglageTaille == 1 ? 22
                                                           : 26);
}

// Leaves one scaled unit free above and below the shape. At a scale of 1 and ReglageTaille 0 that
// gives 18 - 2 = 16. Measuring and drawing both take their height from here, so a shape keeps the
// width it was measured for.
int32_t HauteurFormeCellule(const TVeskListe& AGrille) {
  return HauteurLigneStandard(AGrille) - 2 * AGrille.ValeurZoomee(1);
}

// Measures through the drawing routine itself, with the flag set to true that the real drawing
// calls pass as false. The trial box is 100 times as wide as it is high, so that the text is not
// held back by the box.
int32_t LargeurForme(TCanvas& ACanvas, const TShapeInfos& AForme, int32_t AHauteur) {
  const TypeResultatForme mesure =
      DessinerFormeCaractere(ACanvas, AForme.FShape, {0, 0, 100 * AHauteur, AHauteur},
                             AForme.Colors, AForme.FText, AForme.FPerimetre, true, true);
  // Rectangles and rounded rectangles may grow with their text. Other shapes are held to their
  // height: measured at 30 for a height of 16, a rectangle keeps 30 and another shape gets 16.
  const int32_t largeur = mesure.RectForme.Width();
  return (AForme.FShape == csRect || AForme.FShape == csRoundRect) ? largeur
                                                                   : std::min(largeur, AHauteur);
}

// The size is cut to the box before it is aligned, so the shape cannot stick out: a width of 40
// asked for in a box of 30 becomes 30. The aligned rectangle is returned, not the one the drawing
// routine reports.
TRect DessinerForme(TCanvas& ACanvas, const TShapeInfos& AForme, const TRect& ABoite,
                    int32_t ALargeur, int32_t AHauteur, TAlignment AAlignement,
                    TVerticalAlignment AVertical) {
  const TRect rect =
      AlignerRectDansRect(std::min(ALargeur, ABoite.Width()), std::min(AHauteur, ABoite.Height()),
                          ABoite, AAlignement, AVertical);
  // Filled whatever brush the text before it left.
  ACanvas.GetBrush()->SetStyle(bsSolid);
  DessinerFormeCaractere(ACanvas, AForme.FShape, rect, AForme.Colors, AForme.FText,
                         AForme.FPerimetre, false, true);
  return rect;
}

// The returned rectangle depends on the text: the element's when ATexte is empty, the text's
// otherwise. DrawPlimFontCell and DrawShapeCell keep the same rule, and the three differ only in
// which of the element pointers they hand to DessinerCelluleElement.
TRect TProceduresPeinture::DrawPicCell(TVeskListe& AGrille, const TRect& ARect, TKzPngImage* AImage,
                                       TListQovDrawState AState, TAlignment AElement,
                                       TVerticalAlignment AVertical, StringView ATexte,
                                       TAlignment ATexteAlign, TFontStyles AStyle, TColor APolice,
                                       TBrushStyle ABrosse) {
  TProcedureEnCours appel(*this, AGrille, u"DrawPicCell");
  TypeRectsCellule rects;
  DessinerCelluleElement(AGrille, rects, ARect, AImage, nullptr, nullptr, AElement, AVertical,
                         AState, ATexte, ATexteAlign, AStyle, APolice, ABrosse, true);
  return appel.Rendre(ATexte.empty() ? rects.RectElement : rects.RectTexte);
}

TRect TProceduresPeinture::DrawPlimFontCell(TVeskListe& AGrille, const TRect& ARect,
                                            const TypeInfoChar& AGlyphe, TListQovDrawState AState,
                                            TAlignment AElement, TVerticalAlignment AVertical,
                                            StringView ATexte, TAlignment ATexteAlign,
                                            TFontStyles AStyle, TColor APolice,
                                            TBrushStyle ABrosse) {
  TProcedureEnCours appel(*this, AGrille, u"DrawPlimFontCell");
  TypeRectsCellule rects;
  DessinerCelluleElement(AGrille, rects, ARect, nullptr, &AGlyphe, nullptr, AElement, AVertical,
                         AState, ATexte, ATexteAlign, AStyle, APolice, ABrosse, true);
  return appel.Rendre(ATexte.empty() ? rects.RectElement : rects.RectTexte);
}

TRect TProceduresPeinture::DrawShapeCell(TVeskListe& AGrille, const TRect& ARect,
                                         const TShapeInfos& AForme, TListQovDrawState AState,
                                         TAlignment AElement, TVerticalAlignment AVertical,
                                         StringView ATexte, TAlignment ATexteAlign,
                                         TFontStyles AStyle, TColor APolice, TBrushStyle ABrosse) {
  TProcedureEnCours appel(*this, AGrille, u"DrawShapeCell");
  TypeRectsCellule rects;
  DessinerCelluleElement(AGrille, rects, ARect, nullptr, nullptr, &AForme, AElement, AVertical,
                         AState, ATexte, ATexteAlign, AStyle, APolice, ABrosse, true);
  return appel.Rendre(ATexte.empty() ? rects.RectElement : rects.RectTexte);
}

TRect TProceduresPeinture::DrawPicShadeCell(TVeskListe& AGrille, const TRect& ARect,
                                            TKzPngImage* AImage, TAlignment AElement,
                                            TVerticalAlignment AVertical, TListQovDrawState AState,
                                            StringView ATexte, TAlignment ATexteAlign,
                                            TFontStyles AStyle, int32_t AMarge) {
  TProcedureEnCours appel(*this, AGrille, u"DrawPicShadeCell");
  // Without a picture the shaded cell draws the text itself. With one, it is drawn with an empty
  // text and serves as background only, or the text would appear twice.
  if (!AImage)
    return appel.Rendre(DrawShadeCell(AGrille, ARect, ATexte, AState, ATexteAlign, AStyle, AMarge));
  DrawShadeCell(AGrille, ARect, u"", AState, ATexteAlign, AStyle, AMarge);
  // The font colour is read here, after DrawShadeCell, so the text takes the colour that the
  // canvas holds once the shade is painted. bsClear stops DessinerCelluleElement from filling over
  // the shade, and the empty state keeps it out of the fixed-cell branch.
  return appel.Rendre(DrawPicCell(AGrille, ARect, AImage, {}, AElement, AVertical, ATexte,
                                  ATexteAlign, AStyle,
                                  AGrille.GetCanvasDessin()->GetFont()->GetColor(), bsClear));
}

// Puts the element and a bold text on a background that the caller has already painted, hence
// bsClear. The font colour comes from the state and from the level within ANiveauMax. It opens no
// TProcedureEnCours of its own, as both callers hold one.
TRect TProceduresPeinture::ElementSurCumul(TVeskListe& AGrille, const TRect& ARect,
                                           TKzPngImage* AImage, TAlignment AElement,
                                           TVerticalAlignment AVertical, TListQovDrawState AState,
                                           StringView ATexte, int32_t ANiveau, int32_t ANiveauMax,
                                           TAlignment ATexteAlign) {
  TypeRectsCellule rects;
  DessinerCelluleElement(AGrille, rects, ARect, AImage, nullptr, nullptr, AElement, AVertical,
                         AState, ATexte, ATexteAlign, fsBold,
                         GetCouleurPoliceCumul(AGrille, AState, ANiveau, ANiveauMax), bsClear,
                         true);
  return ATexte.empty() ? rects.RectElement : rects.RectTexte;
}

TRect TProceduresPeinture::DrawPicCumul(TVeskListe& AGrille, const TRect& ARect,
                                        TKzPngImage* AImage, TAlignment AElement,
                                        TVerticalAlignment AVertical, TListQovDrawState AState,
                                        StringView ATexte, int32_t ANiveau, int32_t ANiveauMax,
                                        TAlignment ATexteAlign) {
  TProcedureEnCours appel(*this, AGrille, u"DrawPicCumul");
  // The background must come first and with an empty text: ElementSurCumul adds the text next to
  // the picture afterwards, without filling.
  DrawStdCumul(AGrille, ARect, u"", AState, ANiveau, ANiveauMax, ATexteAlign, fsBold);
  return appel.Rendre(ElementSurCumul(AGrille, ARect, AImage, AElement, AVertical, AState, ATexte,
                                      ANiveau, ANiveauMax, ATexteAlign));
}

TRect TProceduresPeinture::DrawPicEditableCumul(TVeskListe& AGrille, const TRect& ARect,
                                                TKzPngImage* AImage, TAlignment AElement,
                                                TVerticalAlignment AVertical,
                                                TListQovDrawState AState, StringView ATexte,
                                                int32_t ANiveau, int32_t ANiveauMax,
                                                TAlignment ATexteAlign, TFontStyles AStyle) {
  TProcedureEnCours appel(*this, AGrille, u"DrawPicEditableCumul");
  DrawEditableCumul(AGrille, ARect, u"", AState, ATexteAlign, ANiveau, ANiveauMax, AStyle);
  return appel.Rendre(ElementSurCumul(AGrille, ARect, AImage, AElement, AVertical, AState, ATexte,
                                      ANiveau, ANiveauMax, ATexteAlign));
}

TRect TProceduresPeinture::DrawShapePlimFont(TVeskListe& AGrille, const TRect& ARect,
                                             const TypeInfoChar& AGlyphe, const TShapeInfos& AForme,
                                             TAlignment AAlignement, TVerticalAlignment AVertical) {
  TProcedureEnCours appel(*this, AGrille, u"DrawShapePlimFont");
  // Nothing is drawn or registered as a hint during an export; the caller gets the empty rectangle
  // built from ARect.
  if (AGrille.EstEnExport()) return appel.Rendre(RectVide(ARect));
  const int32_t hauteur = HauteurFormeCellule(AGrille);
  // One square per unit of FPlimString, and at least one when it is empty: two units at a height
  // of 16 give a box of 32 by 16.
  const int32_t largeur =
      hauteur * std::max<int32_t>(1, static_cast<int32_t>(AGlyphe.FPlimString.size()));
  const TRect boite = DecalerSelonAlignement(
      AGrille, AlignerRectDansRect(largeur, hauteur, ARect, AAlignement, AVertical), AAlignement);
  AGrille.GetCanvasDessin()->GetBrush()->SetStyle(bsSolid);
  DessinerPictoDansForme(*AGrille.GetCanvasDessin(), boite, AGlyphe, AForme.FShape, AForme.Colors,
                         AForme.FPerimetre, false, true);
  // Both hints are offered for the same box. Each helper tests its own item, so an uninitialised
  // glyph or shape registers nothing.
  AjouterZoneHintPicto(AGrille, AGlyphe, boite);
  AjouterZoneHintForme(AGrille, AForme, boite);
  return appel.Rendre(boite);
}

TRect TProceduresPeinture::DrawShapeText(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                                         TypeCharShape AForme, const TCtrlColors& ACouleurs,
                                         TypePerimetre APerimetre, TAlignment AAlignement,
                                         TVerticalAlignment AVertical) {
  TProcedureEnCours appel(*this, AGrille, u"DrawShapeText");
  if (AGrille.EstEnExport()) return appel.Rendre(RectVide(ARect));
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  const int32_t hauteur = HauteurFormeCellule(AGrille);
  const TShapeInfos forme{AForme, APerimetre, String(ATexte), {}, ACouleurs};
  // Only a rectangular shape with two or more characters is measured. A single character, an empty
  // text or another kind of shape gets a square box, so that single-character marks line up from
  // row to row.
  const bool large = (AForme == csRect || AForme == csRoundRect) && ATexte.size() >= 2;
  const int32_t largeur = large ? LargeurForme(canvas, forme, hauteur) : hauteur;
  TRect boite = DecalerSelonAlignement(
      AGrille, AlignerRectDansRect(largeur, hauteur, ARect, AAlignement, AVertical), AAlignement);
  // A centred or right-aligned box wider than the cell would start before its left edge. It is
  // pushed back to that edge, so the start of the text stays in view and the excess runs to the
  // right.
  if (boite.Left < ARect.Left) boite = OffsetRect(boite, ARect.Left - boite.Left, 0);
  canvas.GetBrush()->SetStyle(bsSolid);
  DessinerFormeCaractere(canvas, AForme, boite, ACouleurs, ATexte, APerimetre, false, true);
  return appel.Rendre(boite);
}

// Common path of the picture, glyph and shape cells. If several elements are given, the picture
// wins over the glyph and the glyph over the shape. AResultat receives both rectangles and the
// TropEtroit flag; AAvecMarge false lays the content out with no cell margin.
void TProceduresPeinture::DessinerCelluleElement(
    TVeskListe& AGrille, TypeRectsCellule& AResultat, const TRect& ARect, TKzPngImage* AImage,
    const TypeInfoChar* AGlyphe, const TShapeInfos* AForme, TAlignment AElement,
    TVerticalAlignment AVertical, TListQovDrawState AState, StringView ATexte,
    TAlignment ATexteAlign, TFontStyles AStyle, TColor APolice, TBrushStyle ABrosse,
    bool AAvecMarge) {
  AResultat = {};
  // An uninitialised glyph or shape counts as absent. Only the local pointers change, and the
  // tests below can then rely on a non-null pointer being drawable.
  if (AGlyphe && !AGlyphe->Initialized()) AGlyphe = nullptr;
  if (AForme && !AForme->Initialized()) AForme = nullptr;
  const int32_t marge = AAvecMarge ? AGrille.MargeCelluleZoomee() : 0;
  const int32_t ecart = AGrille.ValeurZoomee(kEcartElements);
  TCanvas& canvas = *AGrille.GetCanvasDessin();

  // An export records the content and leaves before any of the painting below. The order of the
  // two captures follows the reading order on screen: a centred element with right-aligned text
  // stands to the left of that text, so it is recorded first, just like a left-aligned one.
  if (AGrille.EstEnExport()) {
    // The text first unless the element stands on its left.
    const bool elementDabord =
        AElement == taLeftJustify || (AElement == taCenter && ATexteAlign == taRightJustify);
    const TColor fond = GetCouleurBlanche();
    if (!elementDabord)
      CapturerTexteCellule(AGrille, ARect, AResultat.RectTexte, marge, ATexte, AStyle, APolice,
                           fond);
    ElementCapture(AGrille, AResultat, ARect, AImage, AGlyphe, AForme);
    if (elementDabord)
      CapturerTexteCellule(AGrille, ARect, AResultat.RectTexte, 0, ATexte, AStyle, APolice, fond);
    return;
  }
  // With no usable element left this is an ordinary text cell. RectElement keeps its reset value,
  // and the return keeps dessinerElement from dereferencing a null shape.
  if (!AImage && !AGlyphe && !AForme) {
    AResultat.RectTexte = DrawStdCell(AGrille, ARect, ATexte, AState, AElement, AStyle, APolice,
                                      ABrosse, taVerticalCenter, -1);
    return;
  }
  // bsClear means that the caller has painted the background already; filling here would wipe out
  // a shade or a cumul band.
  if (ABrosse != bsClear) FillStdCell(AGrille, ARect, AState);
  // The style has to be set before TextWidth is called, since bold text is wider and the layout
  // below rests on that width. A colour of clNone leaves the canvas colour as it is.
  canvas.GetFont()->SetStyle(AStyle);
  if (APolice != clNone) canvas.GetFont()->SetColor(APolice);
  canvas.GetBrush()->SetStyle(ABrosse);
  int32_t largeurTexte = ATexte.empty() ? 0 : canvas.TextWidth(ATexte);

  // One pixel is kept free at the top and bottom, so the element does not touch the row's edges.
  TRect boite{ARect.Left, ARect.Top + 1, ARect.Right, ARect.Bottom - 1};
  const int32_t hauteurForme = HauteurFormeCellule(AGrille);
  int32_t largeur = 0;
  if (AImage) {
    // A picture taller than the cell is counted at its reduced width: 48 by 32 in a height of 20
    // gives 48 * 20 / 32 = 30. A lower picture keeps its own width. The test for a height above 0
    // protects the division.
    largeur = AImage->GetWidth();
    if (AImage->GetHeight() > ARect.Height() && AImage->GetHeight() > 0)
      largeur = largeur * ARect.Height() / AImage->GetHeight();
  } else if (AGlyphe) {
    // The glyph gets a square based on the font height plus a gap on each side, but no wider than
    // the box is high. With a text height of 15 and a gap of 2 that is 19, cut to 18 in a row of
    // 20.
    largeur = std::min(canvas.TextHeight(u"0") + 2 * ecart, boite.Height());
  } else {
    largeur = LargeurForme(canvas, *AForme, hauteurForme);
  }
  // Captures by reference: largeur is narrowed further down, before the calls, and the shape must
  // be drawn with the narrowed value. A picture or a glyph takes its limits from the box it is
  // given instead.
  const auto dessinerElement = [&](const TRect& ABoite, TAlignment AAlignement) -> TRect {
    if (AImage) return DessinerPngDansRect(canvas, ABoite, AImage, AAlignement, AVertical);
    if (AGlyphe)
      return DrawPlimFontType(AGrille, ABoite, *AGlyphe, AState, AAlignement, AVertical, clNone);
    return DessinerForme(canvas, *AForme, ABoite, largeur, hauteurForme, AAlignement, AVertical);
  };

  if (ATexte.empty()) {
    largeur = std::min(largeur, boite.Width());
    // The margin gives way before the element does. In a cell of 30 with an element of 20 and a
    // margin of 8, only (30 - 20) / 2 = 5 is taken from each side, which leaves exactly 20. In a
    // wide cell the full margin applies.
    const int32_t retrait = std::max(0, std::min(marge, (ARect.Width() - largeur) / 2));
    boite.Left += retrait;
    boite.Right -= retrait;
    AResultat.RectElement = dessinerElement(boite, AElement);
    AResultat.RectTexte = RectVide(ARect);
  } else {
    const int32_t largeurCellule = ARect.Width();
    // Tells the caller that text, element, margins and gap do not fit together. With a margin of
    // 4, a gap of 2 and an element of 20, a cell of 100 holds a text of 70 but not one of 71. The
    // element is then held to two thirds of the cell, so some room may remain for the text.
    AResultat.TropEtroit = largeurCellule < largeurTexte + largeur + 2 * marge + ecart;
    if (AResultat.TropEtroit) largeur = std::min(largeur, 2 * largeurCellule / 3);
    TRect texte = ARect;
    TRect element = boite;
    TAlignment alignementTexte = ATexteAlign;
    // From the left: margin, element, gap, text, margin. In a cell from 0 to 100 with the sizes
    // above, the element takes 4 to 24 and the text 26 to 96. The right-hand case mirrors this,
    // with the text from 4 to 74 and the element from 76 to 96.
    if (AElement == taLeftJustify) {
      element.Left = ARect.Left + marge;
      element.Right = element.Left + largeur;
      texte.Left = element.Right + ecart;
      texte.Right = ARect.Right - marge;
    } else if (AElement == taRightJustify) {
      element.Right = ARect.Right - marge;
      element.Left = element.Right - largeur;
      texte.Left = ARect.Left + marge;
      texte.Right = element.Left - ecart;
    } else {
      // A centred element and its text are centred as one block, so the text width is first cut to
      // the room left. For a text of 30, an element of 20 and a gap of 2 in a cell of 100, x is
      // (100 - 52) / 2 = 24.
      largeurTexte = std::min(largeurTexte, largeurCellule - largeur - 2 * marge - ecart);
      const int32_t x = ARect.Left + (largeurCellule - largeurTexte - largeur - ecart) / 2;
      // Element first: it takes 24 to 44 and the text starts at 46. The text's rectangle runs on
      // to the cell margin, so its alignment is turned to the left to keep it against the element.
      if (ATexteAlign == taRightJustify) {
        element.Left = x;
        texte.Left = x + largeur + ecart;
        texte.Right = ARect.Right - marge;
        alignementTexte = taLeftJustify;
      } else {
        // Text first: its rectangle runs from the margin to 54 and it is aligned to the right, so
        // that it ends one gap before the element, which takes 56 to 76.
        texte.Left = ARect.Left + marge;
        texte.Right = x + largeurTexte;
        element.Left = x + largeurTexte + ecart;
        alignementTexte = taRightJustify;
      }
      element.Right = element.Left + largeur;
    }
    // In a very narrow cell the right edge can fall before the left one. An empty rectangle is
    // passed on rather than an inverted one.
    texte.Right = std::max(texte.Right, texte.Left);
    // The text call below covers only its part of the cell. The background of a fixed cell is
    // therefore painted over the full rectangle first, with no text, before the text and the
    // element are placed on it.
    if (AState.Contient(TQovDrawState::gdFixed) && !AState.Contient(TQovDrawState::gdNotEditable))
      DrawFixedCell(AGrille, ARect, u"", AState, taLeftJustify, 0, clNone, bsSolid,
                    taVerticalCenter);
    AResultat.RectTexte = DrawStdCell(AGrille, texte, ATexte, AState, alignementTexte, AStyle,
                                      APolice, ABrosse, AVertical, 0);
    // The element's box is already in its final place, so whatever is smaller than the box starts
    // at its left edge, whatever AElement says.
    AResultat.RectElement = dessinerElement(element, taLeftJustify);
  }
  // Pictures carry no hint. A glyph's zone is the rectangle it was drawn in; a shape's zone is the
  // entire cell when there is text, and the box inside the margins when there is none.
  if (AImage) return;
  if (AGlyphe) AjouterZoneHintPicto(AGrille, *AGlyphe, AResultat.RectElement);
  if (AForme) AjouterZoneHintForme(AGrille, *AForme, ATexte.empty() ? boite : ARect);
}

// Export counterpart of dessinerElement. It sets RectElement, then records the element in the way
// the capture canvas asks for. On a canvas that is not a TCanvasExportCSV, a glyph or shape only
// gets its rectangle.
void TProceduresPeinture::ElementCapture(TVeskListe& AGrille, TypeRectsCellule& AResultat,
                                         const TRect& ARect, TKzPngImage* AImage,
                                         const TypeInfoChar* AGlyphe, const TShapeInfos* AForme) {
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  auto* capture = dynamic_cast<TCanvasExportCSV*>(&canvas);
  // The picture goes to the canvas at its own size from the top left corner, with neither scaling
  // nor alignment, and its rectangle may therefore exceed the cell.
  if (AImage) {
    AResultat.RectElement = {ARect.Left, ARect.Top, ARect.Left + AImage->GetWidth(),
                             ARect.Top + AImage->GetHeight()};
    canvas.Draw(ARect.Left, ARect.Top, AImage);
    return;
  }
  if (!AGlyphe && !AForme) return;
  if (AGlyphe) {
    // A glyph counts as a square as wide as the cell is high; a shape is measured as it is on
    // screen.
    AResultat.RectElement = {ARect.Left, ARect.Top, ARect.Left + ARect.Height(), ARect.Bottom};
  } else {
    const int32_t hauteur = HauteurFormeCellule(AGrille);
    AResultat.RectElement = {ARect.Left, ARect.Top,
                             ARect.Left + LargeurForme(canvas, *AForme, hauteur),
                             ARect.Top + hauteur};
  }
  if (!capture) return;
  // meCalcInfoCell only wants the area taken up, and meCalcSize gets nothing from a glyph or
  // shape. In the remaining modes a text stands in for the drawing.
  if (capture->GetModeExport() == meCalcInfoCell) {
    capture->UpdateRect(AResultat.RectElement);
  } else if (capture->GetModeExport() != meCalcSize) {
    // A glyph is represented by its hint. A shape is represented by its own text, or by its hint
    // if that text is empty.
    const String texte = AGlyphe                  ? AGlyphe->HintPlimFont
                         : !AForme->FText.empty() ? AForme->FText
                                                  : AForme->FHint;
    TRect ignore;
    CapturerTexteCellule(AGrille, ARect, ignore, 0, texte, 0, clBlack, GetCouleurBlanche());
  }
}

// Draws one glyph in a square aligned inside ARect and returns that square. AFond tells which
// background the glyph is to be contrasted with; clNone takes the colour that belongs to the
// state.
TRect TProceduresPeinture::DrawPlimFontType(TVeskListe& AGrille, const TRect& ARect,
                                            const TypeInfoChar& AGlyphe, TListQovDrawState AState,
                                            TAlignment AAlignement, TVerticalAlignment AVertical,
                                            TColor AFond) {
  TProcedureEnCours appel(*this, AGrille, u"DrawPlimFontType");
  if (AGrille.EstEnExport()) return appel.Rendre(RectVide(ARect));
  // The glyph's colour is worked out as if the row were not selected, while the background below
  // still uses the full state. The contrast test then compares the real pair of colours.
  TListQovDrawState sansSelection = AState;
  sansSelection.Exclure(TQovDrawState::gdSelected);
  // Colour and outline are changed on a copy; the caller's glyph stays as it was and can be reused
  // for the next cell.
  TypeInfoChar glyphe = AGlyphe;
  glyphe.FontColor = AGrille.CouleurPoliceSelonTheme(sansSelection, AGlyphe.FontColor);
  const TColor fond = AFond == clNone ? AGrille.CouleurEtat(AState) : AFond;
  // A higher number means a larger inset and so a smaller glyph. Ratios other than the three named
  // get no inset of their own.
  const int32_t ratio = AGlyphe.FRatio == rNormal  ? 1
                        : AGlyphe.FRatio == rMoyen ? 2
                        : AGlyphe.FRatio == rPetit ? 3
                                                   : 0;
  // The inset counts twice, once for each side. At a scale of 1, ReglageTaille 1 with rMoyen gives
  // 1 + 2 = 3, hence a square of 22 - 6 = 16; ReglageTaille 0 with rNormal also ends at 18 - 2 =
  // 16.
  const int32_t retrait = AGrille.ValeurZoomee((AGrille.ReglageTaille != 0 ? 1 : 0) + ratio);
  // Never beyond the box it was given: a cell's element stays off its text and its neighbours.
  const int32_t cote = std::clamp(HauteurLigneStandard(AGrille) - 2 * retrait, 0,
                                  std::max(std::min(ARect.Width(), ARect.Height()), 0));
  const TRect boite = AlignerRectDansRect(cote, cote, ARect, AAlignement, AVertical);
  // The place is still reported for an uninitialised glyph, but nothing is drawn and no hint is
  // registered.
  if (!AGlyphe.Initialized()) return appel.Rendre(boite);
  // A glyph that reads on the dark background as it is keeps its look: white on a white disc
  // would vanish.
  if (GetCouleurTexteContrastee(fond) == clWhite &&
      GetCouleurTexteContrastee(glyphe.FontColor) == clWhite) {
    // Reached when background and glyph both call for white as their contrasting colour, that is
    // when both are dark. A white outline and a white disc underneath then set the glyph apart.
    glyphe.DetourageForce = true;
    glyphe.DetourageColor = clWhite;
    glyphe.AvecRondBlancDessous = true;
  } else if (AGlyphe.FontColor != clNone) {
    const TypeCouleurHLS hls = CouleurRGBVersHLS(glyphe.FontColor);
    // Both limits must be passed: a lightness of 230 with a saturation of 10 gets the grey
    // outline, while the same lightness with a saturation of 60 is coloured enough to go without.
    // Exactly 220 or 40 does not count.
    if (hls.Luminosite > kLuminositeTresClaire && hls.Saturation < kSaturationFaible) {
      glyphe.DetourageForce = true;
      glyphe.DetourageColor = GetCouleurGrise(false);
    }
  }
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  canvas.GetBrush()->SetColor(fond);
  DessinerPicto(canvas, boite, glyphe, taCenter, taVerticalCenter, fond);
  // A glyph with a background colour of its own hides the selection behind it, so a frame in the
  // selection's text colour is drawn one pixel outside the box. The brush is clear meanwhile, or
  // Rectangle would fill over the glyph; it is set back to solid for later drawing.
  if (AGlyphe.BkgColor != clNone && AState.Contient(TQovDrawState::gdSelected)) {
    canvas.GetBrush()->SetStyle(bsClear);
    canvas.GetPen()->SetColor(GetCouleurTexteSelection());
    canvas.Rectangle({boite.Left - 1, boite.Top - 1, boite.Right + 1, boite.Bottom + 1});
    canvas.GetBrush()->SetStyle(bsSolid);
  }
  AjouterZoneHintPicto(AGrille, AGlyphe, boite);
  return appel.Rendre(boite);
}

// The rows of the table must stay in the order of the enumeration, because the kind is turned into
// an index by subtraction. Kinds before csCocheVerteAvecCadre or past the last row give null,
// which callers have to test.
TKzPngImage* TProceduresPeinture::GetImageCoche(TypeCocheSelec ACoche, bool APetite) {
  // Normal and small picture of each kind from csCocheVerteAvecCadre on.
  static constexpr StringView kNoms[][2] = {
      {u"CocheVerteAvecCadre", u"CocheVerteAvecCadrePetit"},
      {u"CocheGriseAvecCadre", u"CocheGriseAvecCadrePetit"},
      {u"CocheVideAvecCadre", u"CocheVideAvecCadrePetit"},
      {u"CocheCocheeInactiveAvecCadre", u"CocheCocheeInactiveAvecCadrePetit"},
      {u"CocheCocheeGriseInactiveAvecCadre", u"CocheCocheeGriseInactiveAvecCadrePetit"},
      {u"cocheInactiveAvecCadre", u"CocheInactiveAvecCadrePetit"}};
  const int32_t index = static_cast<int32_t>(ACoche) - static_cast<int32_t>(csCocheVerteAvecCadre);
  if (index < 0 || index >= static_cast<int32_t>(std::size(kNoms))) return nullptr;
  // The cast also gives null when the cached image is of another class, so a non-null result can
  // be used as a PNG.
  return dynamic_cast<TKzPngImage*>(GetImageDepuisCache(kNoms[index][APetite ? 1 : 0]));
}

// AImage must not be null: both callers test it first, since DessinerCelluleElement would
// otherwise draw a plain text cell. The empty text centres the box, and bsClear leaves the
// background as it is.
TRect TProceduresPeinture::DessinerCoche(TVeskListe& AGrille, const TRect& ARect,
                                         TKzPngImage* AImage) {
  // Levels shown as leading columns: a box over column 0 stands on the list's background.
  if (AGrille.NiveauxEnColonnes && ARect.Left < AGrille.GetColWidths(0) && !AGrille.EstEnExport())
    Remplir(*AGrille.GetCanvasDessin(), ARect, GetCouleurFond());
  TypeRectsCellule rects;
  DessinerCelluleElement(AGrille, rects, ARect, AImage, nullptr, nullptr, taCenter,
                         taVerticalCenter, {}, u"", taLeftJustify, 0, clNone, bsClear, true);
  return rects.RectElement;
}

// Uses the full height of the title and the normal picture size. A kind without a picture draws
// nothing and returns an empty rectangle.
TRect TProceduresPeinture::DrawStdCocheTitle(TVeskListe& AGrille, const TRect& ARect,
                                             TypeCocheSelec ACoche) {
  TProcedureEnCours appel(*this, AGrille, u"DrawStdCocheTitle");
  TKzPngImage* image = GetImageCoche(ACoche, false);
  return appel.Rendre(image ? DessinerCoche(AGrille, ARect, image) : RectVide(ARect));
}

// Unlike the title version, the box is centred in the top line only: in a row of 60 with a
// standard height of 18, it stays within the first 18. A lower row uses its own height.
TRect TProceduresPeinture::DrawStdCoche(TVeskListe& AGrille, const TRect& ARect,
                                        TypeCocheSelec ACoche, bool APetite) {
  TProcedureEnCours appel(*this, AGrille, u"DrawStdCoche");
  TKzPngImage* image = GetImageCoche(ACoche, APetite);
  if (!image) return appel.Rendre(RectVide(ARect));
  // The first line of a higher row.
  const TRect ligne{ARect.Left, ARect.Top, ARect.Right,
                    std::min(ARect.Bottom, ARect.Top + HauteurLigneStandard(AGrille))};
  return appel.Rendre(DessinerCoche(AGrille, ligne, image));
}

// The Initialized test is needed here because DrawShapePlimFont passes its glyph on without
// checking it. The shape version below does the same for the same reason.
void TProceduresPeinture::AjouterZoneHintPicto(TVeskListe& AGrille, const TypeInfoChar& AGlyphe,
                                               const TRect& ARect) {
  if (AGlyphe.Initialized()) AGrille.EnregistrerHint(AGlyphe.HintPlimFont, ARect, true);
}

void TProceduresPeinture::AjouterZoneHintForme(TVeskListe& AGrille, const TShapeInfos& AForme,
                                               const TRect& ARect) {
  if (AForme.Initialized()) AGrille.EnregistrerHint(AForme.FHint, ARect, true);
}
