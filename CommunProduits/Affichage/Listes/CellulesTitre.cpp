// Column titles that show a picture, a glyph or a shape beside their text.
#include <algorithm>

#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Listes/CellulesElement.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/ProcedureEnCours.h"
#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"

namespace {

// The gap between a title's element and its text, at 96 dpi.
constexpr int32_t kEcartTitre = 3;

// Where the element goes when it has no text beside it. Both centred positions give the centre,
// since left or right of the text no longer means anything.
TAlignment AlignementSeul(TPicTextPosition APosition) {
  switch (APosition) {
    case ptpLeftPicCenterTxt:
      return taLeftJustify;
    case ptpRightPicCenterTxt:
      return taRightJustify;
    default:
      return taCenter;
  }
}

// DT_CALCRECT makes the call compute the rectangle without drawing. On a single line the width
// grows to fit the text and ALargeur has no effect; with word breaks the width is a limit and the
// height grows. DT_NOPREFIX lets an ampersand count as a character.
TSize MesurerTexte(TCanvas& ACanvas, StringView ATexte, int32_t ALargeur, bool AAvecRetour) {
  TRect r{0, 0, std::max(ALargeur, 0), 0};
  DrawTextDessin(
      ACanvas, ATexte, r,
      DT_CALCRECT | DT_NOPREFIX | (AAvecRetour ? DT_WORDBREAK | DT_WORD_ELLIPSIS : DT_SINGLELINE));
  return {r.Width(), r.Height()};
}

}  // namespace

// Common path of the three titles: paint the background, choose between the long and the short
// text, decide whether the text wraps or is dropped, then place element and text according to
// APosition. The picture takes precedence over the glyph, and the glyph over the shape.
void TProceduresPeinture::DessinerTitreElement(TVeskListe& AGrille, TypeRectsCellule& AResultat,
                                               const TRect& ARect, TKzPngImage* AImage,
                                               const TypeInfoChar* AGlyphe,
                                               const TShapeInfos* AForme,
                                               TPicTextPosition APosition, StringView ATexte,
                                               StringView ACourt) {
  AResultat = {};
  if (AGlyphe && !AGlyphe->Initialized()) AGlyphe = nullptr;
  if (AForme && !AForme->Initialized()) AForme = nullptr;
  const int32_t ecart = AGrille.ValeurZoomee(kEcartTitre);
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  // Paints the whole title with no text first. The text calls further down only receive the part
  // beside the element, so they could not cover the area behind it.
  DrawTitleExt(AGrille, ARect, u"", clNone, taLeftJustify, taVerticalCenter, false, clNone, clNone,
               0);
  StringView titre = ATexte.empty() ? ACourt : ATexte;
  const int32_t largeurCellule = ARect.Width();
  const int32_t hauteurForme = HauteurFormeCellule(AGrille);
  // The glyph is given the title's background colour, because the default taken from the cell
  // state would be used for its contrast test. With no element at all the result is an empty
  // rectangle.
  const auto dessinerElement = [&](const TRect& ABoite, TAlignment AAlignement) -> TRect {
    if (AImage) return DessinerPngDansRect(canvas, ABoite, AImage, AAlignement, taVerticalCenter);
    if (AGlyphe)
      return DrawPlimFontType(AGrille, ABoite, *AGlyphe, {}, AAlignement, taVerticalCenter,
                              Couleurs(AGrille).FondTitre);
    if (!AForme) return RectVide(ABoite);
    return DessinerForme(canvas, *AForme, ABoite, LargeurForme(canvas, *AForme, hauteurForme),
                         hauteurForme, AAlignement, taVerticalCenter);
  };

  // The titles are drawn in bold, so the font must be bold before the text is measured; otherwise
  // the widths would come out too small.
  AGrille.SetPoliceGras();
  TSize texte{0, 0};
  int32_t largeurElement = 0;
  if (!titre.empty()) {
    texte = MesurerTexte(canvas, titre, 0, false);
    // A picture counts with its own width, at most the cell's. A glyph or shape is estimated as a
    // square as wide as one line of text is high.
    largeurElement = AImage ? std::min(AImage->GetWidth(), largeurCellule) : texte.cy;
    if (!AGrille.EstEnExport()) {
      // TropEtroit is judged on the first text and stays set even if the short one fits. With a
      // cell of 80, a gap of 3 and an element of 16, a long text of 90 needs 109 and sets it; a
      // short one of 40 needs 59 and then stays on one line.
      AResultat.TropEtroit = largeurCellule < texte.cx + ecart + largeurElement;
      if (AResultat.TropEtroit && !ATexte.empty() && !ACourt.empty()) {
        titre = ACourt;
        texte = MesurerTexte(canvas, titre, 0, false);
      }
      const int32_t place = largeurCellule - ecart - largeurElement;
      AResultat.TexteSurPlusieursLignes = largeurCellule < texte.cx + ecart + largeurElement;
      // Wrapping is tried only if the title is higher than two lines and the room beside the
      // element is wider than one line is high. The new width is what the centred positions below
      // use to place the block.
      if (AResultat.TexteSurPlusieursLignes && 2 * texte.cy < ARect.Height() && texte.cy < place) {
        texte = MesurerTexte(canvas, titre, place, true);
        texte.cy = std::min(texte.cy, ARect.Height());
      }
      // Less than two line heights of room is too little for readable text: with a line height of
      // 16, a place of 31 drops it. The position is changed as well, so that the element left
      // alone is centred.
      if (place < 2 * canvas.TextHeight(u"0")) {
        titre = {};
        APosition = ptpCenterPicRightTxt;
      }
    }
  }
  if (titre.empty()) {
    const TRect boite{ARect.Left + ecart, ARect.Top, ARect.Right - ecart, ARect.Bottom};
    AResultat.RectElement = dessinerElement(boite, AlignementSeul(APosition));
    // An empty rectangle at the right edge tells the caller that no text was drawn.
    AResultat.RectTexte = {ARect.Right, ARect.Top, ARect.Right, ARect.Top};
  } else {
    switch (APosition) {
      case ptpLeftPicCenterTxt:
        // The element comes first because the rectangle it really took sets the limit of the text.
        // The right-hand case does the same from the other side.
        AResultat.RectElement = dessinerElement(
            {ARect.Left + ecart, ARect.Top, ARect.Right, ARect.Bottom}, taLeftJustify);
        AResultat.RectTexte =
            DrawTitle(AGrille, {AResultat.RectElement.Right, ARect.Top, ARect.Right, ARect.Bottom},
                      titre, u"", false, clNone, clNone, clNone, fsBold);
        break;
      case ptpRightPicCenterTxt:
        AResultat.RectElement = dessinerElement(
            {ARect.Left, ARect.Top, ARect.Right - ecart, ARect.Bottom}, taRightJustify);
        AResultat.RectTexte =
            DrawTitle(AGrille, {ARect.Left, ARect.Top, AResultat.RectElement.Left, ARect.Bottom},
                      titre, u"", false, clNone, clNone, clNone, fsBold);
        break;
      case ptpCenterPicLeftTxt: {
        // Left edge of the element when text, gap and element are centred as one block. For a cell
        // from 0 to 100, a text of 40, a gap of 3 and an element of 16, that is 20 + 40 + 3 = 63,
        // and the text, aligned right, ends at 60. The minimum keeps the element inside the right
        // edge.
        const int32_t gauche =
            std::min(ARect.Right - ecart - largeurElement,
                     ARect.Left + (largeurCellule - (texte.cx + ecart + largeurElement)) / 2 +
                         texte.cx + ecart);
        if (ARect.Right - ecart - gauche < 0) {
          DessinerTitreElement(AGrille, AResultat, ARect, AImage, AGlyphe, nullptr,
                               ptpRightPicCenterTxt, ATexte, ACourt);
          return;
        }
        AResultat.RectElement =
            dessinerElement({gauche, ARect.Top, ARect.Right - ecart, ARect.Bottom}, taLeftJustify);
        AResultat.RectTexte =
            DrawTitleExt(AGrille, {ARect.Left, ARect.Top, gauche - ecart, ARect.Bottom}, titre,
                         clNone, taRightJustify, taVerticalCenter, false, clNone, clNone, fsBold);
        break;
      }
      case ptpCenterPicRightTxt: {
        // Here the element opens the block: with the same sizes it starts at 20, and the text
        // follows one gap after the rectangle actually drawn. A block wider than the cell gives a
        // start before ARect.Left.
        const int32_t gauche =
            ARect.Left + (largeurCellule - (texte.cx + ecart + largeurElement)) / 2;
        if (gauche < ARect.Left) {
          DessinerTitreElement(AGrille, AResultat, ARect, AImage, AGlyphe, nullptr,
                               ptpLeftPicCenterTxt, ATexte, ACourt);
          // The nested call has already filled AResultat and registered the glyph's hint, so going
          // on would do both again. Its position has no such fallback, which limits the nesting to
          // one level.
          return;
        }
        AResultat.RectElement =
            dessinerElement({gauche, ARect.Top, ARect.Right, ARect.Bottom}, taLeftJustify);
        AResultat.RectTexte = DrawTitleExt(
            AGrille, {AResultat.RectElement.Right + ecart, ARect.Top, ARect.Right, ARect.Bottom},
            titre, clNone, taLeftJustify, taVerticalCenter, false, clNone, clNone, fsBold);
        break;
      }
    }
  }
  if (!AImage && AGlyphe) AjouterZoneHintPicto(AGrille, *AGlyphe, AResultat.RectElement);
}

// Returns the element's rectangle even when there is text, unlike the cell versions, which then
// return the text's.
TRect TProceduresPeinture::DrawPicTitle(TVeskListe& AGrille, const TRect& ARect,
                                        TKzPngImage* AImage, TPicTextPosition APosition,
                                        StringView ATexte, StringView ACourt) {
  TProcedureEnCours appel(*this, AGrille, u"DrawPicTitle");
  TypeRectsCellule rects;
  DessinerTitreElement(AGrille, rects, ARect, AImage, nullptr, nullptr, APosition, ATexte, ACourt);
  return appel.Rendre(rects.RectElement);
}

TRect TProceduresPeinture::DrawPlimFontTitle(TVeskListe& AGrille, const TRect& ARect,
                                             const TypeInfoChar& AGlyphe,
                                             TPicTextPosition APosition, StringView ATexte,
                                             StringView ACourt) {
  TProcedureEnCours appel(*this, AGrille, u"DrawPlimFontTitle");
  TypeInfoChar glyphe = AGlyphe;
  // Adjusts a copy, so the caller's glyph is unchanged. Without an overlay that has its own
  // background, the overlay colour is set to fcBaseColor.
  if (!SuperpositionAvecFond(glyphe)) glyphe.InfoSuperposition.SuperposClr = fcBaseColor;
  // A glyph without a colour takes the title's font colour. DrawPlimFontType then treats it as a
  // chosen colour, so a nearly white one can receive the grey outline.
  if (glyphe.FontColor == clNone) glyphe.FontColor = Couleurs(AGrille).PoliceTitre;
  TypeRectsCellule rects;
  DessinerTitreElement(AGrille, rects, ARect, nullptr, &glyphe, nullptr, APosition, ATexte, ACourt);
  return appel.Rendre(rects.RectElement);
}

TRect TProceduresPeinture::DrawShapeTitle(TVeskListe& AGrille, const TRect& ARect,
                                          const TShapeInfos& AForme, TPicTextPosition APosition,
                                          StringView ATexte, StringView ACourt) {
  TProcedureEnCours appel(*this, AGrille, u"DrawShapeTitle");
  TShapeInfos forme = AForme;
  // Only a missing font colour is filled in, on a copy; the shape's other colours are passed on as
  // given.
  if (forme.Colors.FFontColor == clNone) forme.Colors.FFontColor = Couleurs(AGrille).PoliceTitre;
  TypeRectsCellule rects;
  DessinerTitreElement(AGrille, rects, ARect, nullptr, nullptr, &forme, APosition, ATexte, ACourt);
  return appel.Rendre(rects.RectElement);
}
