/*
 * Measures and paints one menu item, for a pop-up or for the main menu's band. Both entry points
 * first set the same font, then use the same column and gap sizes, so the width reserved in
 * measuring matches the layout in painting. Painting sets the colours on the canvas before
 * choosing between the item's handlers and the default drawing, and the helpers below read them
 * from there. A size or gap changed on one side must be changed on the other.
 */
#include "CommunProduits/Affichage/Plateforme/DessinMenus.h"

#include <algorithm>
#include <array>

#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Themes.h"

namespace {

// Sizes at 96 dpi that the theme does not carry.
constexpr int32_t kHauteurSeparateur = 9;
constexpr int32_t kEcart = 4;            // between the check column and the caption
constexpr int32_t kEcartRaccourci = 24;  // between the caption and the shortcut
constexpr int32_t kColonneFleche = 16;   // the sub-menu's arrow
constexpr int32_t kMargeBarre = 7;       // each side of a band item's caption

// The base is 96 dpi: a gap of 4 becomes 6 at 144 dpi.
int32_t Echelle(int32_t AValeur, int32_t ADpi) { return MulDiv(AValeur, ADpi, 96); }

// The check column: the check mark's, or wider for the menu's images.
int32_t ColonneCoche(const TMenuItem& AElement, int32_t ADpi) {
  const TCustomStyleServices& style = StyleServices();
  const TImageList* images = AElement.ImagesElement();
  // With a 16-pixel mark, 24-pixel images and a margin of 3, the column is 24 + 6 = 30 wide. An
  // item without a picture of its own gets the same width, which keeps the captions aligned.
  const int32_t largeur =
      std::max(style.GetElementSize(tmPopupCheckNormal, ADpi).cx, images ? images->GetWidth() : 0);
  return largeur + 2 * style.GetElementMargins(tmPopupCheckNormal, ADpi);
}

// The menu's image of the item, else its bitmap, centred in the column; a checked item's picture
// is framed, since it shows no check mark. False when the item has neither.
bool DessinerImage(TMenuItem& AElement, TCanvas& ACanvas, const TRect& AColonne,
                   TOwnerDrawState AEtat) {
  const TImageList* images = AElement.ImagesElement();
  TBitmap* bitmap = AElement.Bitmap() ? AElement.GetBitmap() : nullptr;
  // An index outside the list, such as -1, falls back to the item's bitmap.
  const bool deLaListe =
      images && AElement.ImageIndex >= 0 && AElement.ImageIndex < images->GetCount();
  if (!deLaListe && (!bitmap || bitmap->GetEmpty())) return false;
  const TSize taille = deLaListe ? TSize{images->GetWidth(), images->GetHeight()}
                                 : TSize{bitmap->GetWidth(), bitmap->GetHeight()};
  // A 16-pixel picture in a column from 0 to 30 starts at 7.
  const int32_t x = (AColonne.Left + AColonne.Right - taille.cx) / 2;
  const int32_t y = (AColonne.Top + AColonne.Bottom - taille.cy) / 2;
  // The frame lies two pixels outside the picture, so it needs that much free room in the column.
  if (AEtat & odChecked) {
    ACanvas.GetBrush()->SetColor(clHighlight);
    ACanvas.FrameRect({x - 2, y - 2, x + taille.cx + 2, y + taille.cy + 2});
  }
  // An inactive item's picture is dimmed: the list is told through its last argument, the bitmap
  // is drawn at 128 out of 255.
  const bool actif = !(AEtat & (odDisabled | odGrayed));
  if (deLaListe)
    images->Draw(&ACanvas, x, y, AElement.ImageIndex, actif);
  else
    ACanvas.Draw(x, y, bitmap, actif ? 255 : 128);
  return true;
}

void DessinerCoche(TCanvas& ACanvas, const TRect& AColonne, bool ARadio, TColor ACouleur) {
  const TPoint centre{(AColonne.Left + AColonne.Right) / 2, (AColonne.Top + AColonne.Bottom) / 2};
  // The mark scales with the column: 30 wide gives 5, and a very narrow column still gets 2.
  const int32_t r = std::max(2, AColonne.Width() / 6);
  ACanvas.GetPen()->SetColor(ACouleur);
  ACanvas.GetBrush()->SetColor(ACouleur);
  ACanvas.GetBrush()->SetStyle(bsSolid);
  if (ARadio) {
    // The extra 1 makes the box 2r + 1 wide, 11 for r = 5, which puts the centre pixel in its
    // middle.
    ACanvas.Ellipse(centre.X - r, centre.Y - r, centre.X + r + 1, centre.Y + r + 1);
    return;
  }
  // A tick two pixels thick: down to the bottom point, then up to the right.
  for (int32_t epaisseur = 0; epaisseur < 2; ++epaisseur) {
    // For r = 5 the points lie at (-10, 0), (-2, 5) and (11, -10) from the centre; the second pass
    // repeats them one pixel lower.
    const std::array<TPoint, 3> trait{TPoint{centre.X - 2 * r, centre.Y + epaisseur},
                                      TPoint{centre.X - r / 2, centre.Y + r + epaisseur},
                                      TPoint{centre.X + 2 * r + 1, centre.Y - 2 * r + epaisseur}};
    ACanvas.Polyline(trait);
  }
}

void DessinerFleche(TCanvas& ACanvas, const TRect& ARect, int32_t ADpi, TColor ACouleur) {
  const int32_t h = Echelle(4, ADpi);
  // Centres the arrow in its column: with the right edge at 200 and 96 dpi, x = 200 - 8 - 2 = 190
  // and the tip is at 194, around the middle at 192.
  const int32_t x = ARect.Right - Echelle(kColonneFleche, ADpi) / 2 - h / 2;
  const int32_t y = (ARect.Top + ARect.Bottom) / 2;
  const std::array<TPoint, 3> triangle{TPoint{x, y - h}, TPoint{x + h, y}, TPoint{x, y + h}};
  ACanvas.GetPen()->SetColor(ACouleur);
  ACanvas.GetBrush()->SetColor(ACouleur);
  ACanvas.GetBrush()->SetStyle(bsSolid);
  ACanvas.Polygon(triangle);
}

void DessinerParDefaut(TMenuItem& AElement, TCanvas& ACanvas, const TRect& ARect,
                       TOwnerDrawState AEtat, int32_t ADpi, bool ABarre) {
  // The caller has already chosen this colour for the item's state; the mark and the arrow reuse
  // it.
  const TColor texte = ACanvas.GetFont()->GetColor();
  // Fills with the brush the caller set, so this one call paints the plain or the highlighted
  // background.
  ACanvas.FillRect(ARect);
  if (AElement.IsLine()) {
    // Two adjacent lines, dark above light, look engraved. They start after the check column, in
    // line with the captions' side.
    const int32_t y = (ARect.Top + ARect.Bottom) / 2 - 1;
    const int32_t gauche = ARect.Left + ColonneCoche(AElement, ADpi);
    ACanvas.GetPen()->SetColor(clBtnShadow);
    ACanvas.MoveTo(gauche, y);
    ACanvas.LineTo(ARect.Right - 1, y);
    ACanvas.GetPen()->SetColor(clBtnHighlight);
    ACanvas.MoveTo(gauche, y + 1);
    ACanvas.LineTo(ARect.Right - 1, y + 1);
    return;
  }
  const uint32_t prefixe = (AEtat & odNoAccel) ? DT_NOPREFIX : 0;
  const String texteLegende = LegendeMenu(AElement);
  // A clear brush keeps the text from painting its own background; each way out below sets it
  // solid again for the next user of the canvas.
  ACanvas.GetBrush()->SetStyle(bsClear);
  if (ABarre) {
    TRect legende = ARect;
    DrawTextW(ACanvas.GetHandle(), texteLegende, legende,
              DT_SINGLELINE | DT_VCENTER | DT_CENTER | prefixe);
    ACanvas.GetBrush()->SetStyle(bsSolid);
    return;
  }
  const int32_t colonne = ColonneCoche(AElement, ADpi);
  const TRect rectColonne{ARect.Left, ARect.Top, ARect.Left + colonne, ARect.Bottom};
  // The picture is tried first, whatever the state, and the mark is drawn only for a checked item
  // that has none.
  if (!DessinerImage(AElement, ACanvas, rectColonne, AEtat) && (AEtat & odChecked))
    DessinerCoche(ACanvas, rectColonne, AElement.RadioItem, texte);
  // DessinerCoche leaves the brush solid, so it has to be cleared again before the text.
  ACanvas.GetBrush()->SetStyle(bsClear);
  // Caption and shortcut share this rectangle, one at each end; the measured width keeps them
  // apart. DrawTextW changes the rectangle only under DT_CALCRECT, so it can be used twice.
  TRect legende{ARect.Left + colonne + Echelle(kEcart, ADpi), ARect.Top,
                ARect.Right - Echelle(kColonneFleche, ADpi), ARect.Bottom};
  DrawTextW(ACanvas.GetHandle(), texteLegende, legende,
            DT_SINGLELINE | DT_VCENTER | DT_LEFT | prefixe);
  // DT_NOPREFIX, since an ampersand in a shortcut's text is a key and not an underline mark.
  if (AElement.ShortCut != scNone)
    DrawTextW(ACanvas.GetHandle(), ShortCutToText(AElement.ShortCut), legende,
              DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
  if (AElement.GetCount() > 0) DessinerFleche(ACanvas, ARect, ADpi, texte);
  ACanvas.GetBrush()->SetStyle(bsSolid);
}

}  // namespace

bool EstDessineParProprietaire(const TMenuItem& AElement) {
  const TMenu* menu = AElement.GetMenu();
  // A measuring handler alone counts too; such an item is still painted by the default drawing.
  return (menu && menu->OwnerDraw) || AElement.OnDrawItem || AElement.OnAdvancedDrawItem ||
         AElement.OnMeasureItem;
}

void PreparerPoliceMenu(TCanvas& ACanvas, int32_t ADpi, bool AGras) {
  // Starting from a fresh default font drops whatever the previous item or handler left, and
  // scaling its height rather than the canvas's keeps repeated calls from compounding.
  const TFont parDefaut;
  ACanvas.SetFont(parDefaut);
  ACanvas.GetFont()->SetHeight(Echelle(parDefaut.GetHeight(), ADpi));
  // Owner-draw handlers read the dpi of the item they paint from the font.
  ACanvas.GetFont()->SetPixelsPerInch(ADpi);
  ACanvas.GetFont()->SetStyle(AGras ? fsBold : 0);
}

TOwnerDrawState EtatElementMenu(const TMenuItem& AElement) {
  TOwnerDrawState etat = 0;
  if (!AElement.Enabled) etat |= odDisabled | odGrayed;
  if (AElement.GetChecked()) etat |= odChecked;
  if (AElement.Default) etat |= odDefault;
  return etat;
}

TSize MesurerElementMenu(TMenuItem& AElement, TCanvas& ACanvas, int32_t ADpi, bool ABarre) {
  // Must come before the text is measured, because the widths depend on the canvas's font, bold
  // included.
  PreparerPoliceMenu(ACanvas, ADpi, AElement.Default);
  const TCustomStyleServices& style = StyleServices();
  TSize taille;
  if (ABarre) {
    TRect texte{0, 0, 0, 0};
    DrawTextW(ACanvas.GetHandle(), LegendeMenu(AElement), texte, DT_CALCRECT | DT_SINGLELINE);
    // A 40-pixel caption at 96 dpi gives 40 + 2 * 7 = 54.
    taille = {texte.Width() + 2 * Echelle(kMargeBarre, ADpi),
              style.GetElementSize(tmMenuBarItemNormal, ADpi).cy};
  } else if (AElement.IsLine()) {
    // A separator asks for no more than the check column, so it does not widen the menu.
    taille = {ColonneCoche(AElement, ADpi), Echelle(kHauteurSeparateur, ADpi)};
  } else {
    TRect texte{0, 0, 0, 0};
    DrawTextW(ACanvas.GetHandle(), LegendeMenu(AElement), texte, DT_CALCRECT | DT_SINGLELINE);
    // At 96 dpi a 22-pixel column and a 100-pixel caption give 22 + 4 + 100 + 16 = 142. A 50-pixel
    // shortcut adds 24 + 50, for 216 in all.
    int32_t largeur = ColonneCoche(AElement, ADpi) + Echelle(kEcart, ADpi) + texte.Width() +
                      Echelle(kColonneFleche, ADpi);
    if (AElement.ShortCut != scNone)
      largeur +=
          Echelle(kEcartRaccourci, ADpi) + ACanvas.TextWidth(ShortCutToText(AElement.ShortCut));
    const int32_t marges = 2 * style.GetElementMargins(tmPopupItemNormal, ADpi);
    const TImageList* images = AElement.ImagesElement();
    const int32_t image = images ? images->GetHeight() : 0;
    // The tallest of the theme's item, the text and the images wins, so a large font or image list
    // is not cut off.
    taille = {largeur, std::max({style.GetElementSize(tmPopupItemNormal, ADpi).cy,
                                 texte.Height() + marges, image + marges})};
  }
  // The handler runs last and is handed the layer's size as its starting point.
  if (AElement.OnMeasureItem && EstDessineParProprietaire(AElement))
    AElement.OnMeasureItem(&AElement, &ACanvas, taille.cx, taille.cy);
  return taille;
}

void DessinerElementMenu(TMenuItem& AElement, TCanvas& ACanvas, const TRect& ARect,
                         TOwnerDrawState AEtat, int32_t ADpi, bool ABarre) {
  PreparerPoliceMenu(ACanvas, ADpi, AElement.Default);
  const bool surligne = (AEtat & (odSelected | odHotLight)) != 0;
  const bool inactif = (AEtat & (odDisabled | odGrayed | odInactive)) != 0;
  ACanvas.GetBrush()->SetStyle(bsSolid);
  ACanvas.GetBrush()->SetColor(surligne ? clHighlight : (ABarre ? clMenuBar : clMenu));
  // Inactive is tested before highlighted: a disabled item under the pointer gets the highlight
  // background but keeps its grey text.
  ACanvas.GetFont()->SetColor(inactif ? clGrayText : surligne ? clHighlightText : clMenuText);
  ACanvas.GetPen()->SetColor(ACanvas.GetFont()->GetColor());
  if (EstDessineParProprietaire(AElement)) {
    // Nothing has been painted yet, so a handler must fill the background itself, with the brush
    // already set. The advanced handler gets the whole state, the plain one just whether the item
    // is selected.
    if (AElement.OnAdvancedDrawItem)
      return AElement.OnAdvancedDrawItem(&AElement, &ACanvas, ARect, AEtat);
    if (AElement.OnDrawItem)
      return AElement.OnDrawItem(&AElement, &ACanvas, ARect, (AEtat & odSelected) != 0);
  }
  DessinerParDefaut(AElement, ACanvas, ARect, AEtat, ADpi, ABarre);
}
