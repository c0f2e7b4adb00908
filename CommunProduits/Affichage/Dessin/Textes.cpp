/*
 * Formatted text is measured and drawn through one replaceable function, GDrawText.
 * DessinerTexteXY is the main path: it cuts the text, has CalculerRectTexte find the room needed,
 * works out the rectangle to return and the one to draw in, then hands over to
 * DessinerTexteAvecHalo. Measuring for a given font uses one shared 1 x 1 bitmap, made on first
 * use and refitted with the caller's font before each measure here. Font style and brush style set
 * on the caller's canvas along the way are not put back.
 */
#include "CommunProduits/Affichage/Dessin/Textes.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Chemins.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"

namespace {

TFonctionDrawText GDrawText = &DrawTextW;
std::unique_ptr<TBitmap> GSurfaceMesure;

// The halo's offsets, in the order they are drawn.
constexpr std::array<TPoint, 8> kDecalagesHalo = {
    {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

// One draw of DessinerTexteAvecHalo, into a copy of ARect one line high on a single line.
void DessinerUneFois(TCanvas& ACanvas, const TRect& ARect, StringView ATexte, uint32_t AFormat,
                     TypeDrawTextOptions AOptions) {
  TRect copie = ARect;
  // FormatDrawText does not ask for DT_SINGLELINE, so a line break in the text still starts a new
  // line; the one-line rectangle is what cuts the rest off.
  if (AOptions & dtoSingleLine) copie.Bottom = copie.Top + ACanvas.TextHeight(u"0");
  DrawTextDessin(ACanvas, ATexte, copie, AFormat);
}

// ASource's attributes on ACible, the toolkit's font kept when the face and size are the same:
// making it again costs more than measuring.
void AdopterPolice(TFont& ACible, const TFont& ASource) {
  if (ACible.GetName() == ASource.GetName() && ACible.GetHeight() == ASource.GetHeight() &&
      ACible.GetPixelsPerInch() == ASource.GetPixelsPerInch() &&
      ACible.GetStyle() == ASource.GetStyle() &&
      ACible.GetOrientation() == ASource.GetOrientation() &&
      ACible.GetPitch() == ASource.GetPitch()) {
    ACible.SetColor(ASource.GetColor());
    ACible.SetCharset(ASource.GetCharset());
    return;
  }
  ACible.Assign(ASource);
}

}  // namespace

int DrawTextDessin(TCanvas& ACanvas, StringView ATexte, TRect& ARect, uint32_t AFormat) {
  return GDrawText(&ACanvas, ATexte, ARect, AFormat);
}

void DefinirDrawTextDessin(TFonctionDrawText AFonction) {
  GDrawText = AFonction ? AFonction : &DrawTextW;
}

// The reference is good until LibererSurfaceMesure; a later call makes a new surface. The font on
// it is the last caller's, so set it before measuring.
TCanvas& CanevasMesure() {
  if (!GSurfaceMesure) {
    GSurfaceMesure = std::make_unique<TBitmap>();
    GSurfaceMesure->SetSize(1, 1);
    GSurfaceMesure->GetCanvas()->GetFont()->SetPixelsPerInch(Screen()->GetPixelsPerInch());
    GSurfaceMesure->GetCanvas()->GetBrush()->SetStyle(bsClear);
  }
  return *GSurfaceMesure->GetCanvas();
}

void LibererSurfaceMesure() { GSurfaceMesure.reset(); }

uint32_t FormatDrawText(TypeTextAlign AAlignement, TypeDrawTextOptions AOptions) {
  // Indexed by the alignment's value, so the order has to follow TypeTextAlign.
  static constexpr std::array<uint32_t, 4> kAlignements = {DT_LEFT, DT_RIGHT, DT_CENTER, DT_RIGHT};
  uint32_t format = kAlignements[AAlignement];
  // The options work by absence: with none set, an ampersand is drawn as it is, lines wrap at
  // words and overlong text ends in dots.
  if (!(AOptions & dtoKeepPrefix)) format |= DT_NOPREFIX;
  if (!(AOptions & dtoSingleLine)) format |= DT_WORDBREAK;
  if (!(AOptions & dtoNoEllipsis)) format |= DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;
  return format;
}

StringView TronquerTexte(StringView ATexte, TypeDrawTextOptions AOptions) {
  return ATexte.substr(0, AOptions & dtoSingleLine ? kLongueurMaxTexteUneLigne : kLongueurMaxTexte);
}

TSize TailleReferenceM(TCanvas& ACanvas) { return ACanvas.TextExtent(u"M"); }

// The font style stays set on ACanvas, and the drawing that follows in DessinerTexteXY relies on
// it. A width of 0 means the text's own width. The height starts at one line and DT_CALCRECT
// adjusts it.
TRect CalculerRectTexte(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t ALargeur,
                        StringView ATexte, TypeTextAlign AAlignement, TFontStyles AStyle,
                        TypeDrawTextOptions AOptions) {
  if (ACanvas.GetFont()->GetStyle() != AStyle) ACanvas.GetFont()->SetStyle(AStyle);
  String texte(TronquerTexte(ATexte, AOptions));
  if (ALargeur == 0) {
    // Room for the slant of the last character.
    if (AStyle & fsItalic) texte += u' ';
    ALargeur = ACanvas.TextWidth(texte);
  }
  TRect rect{AX, AY, AX + ALargeur, AY + TailleReferenceM(ACanvas).cy};
  DrawTextDessin(ACanvas, texte, rect, FormatDrawText(AAlignement, AOptions) | DT_CALCRECT);
  // Room for the one-pixel offsets: 40 x 13 becomes 42 x 15, starting at AX - 1.
  if (AOptions & dtoHalo) rect = {rect.Left - 1, rect.Top - 1, rect.Right + 1, rect.Bottom + 1};
  return rect;
}

TRect DessinerTexteAvecHalo(TCanvas& ACanvas, const TRect& ARect, StringView ATexte,
                            uint32_t AFormat, TypeDrawTextOptions AOptions, TColor ACouleurHalo) {
  const StringView texte = TronquerTexte(ATexte, AOptions);
  if (AOptions & dtoHalo) {
    // A clear background keeps one copy from wiping out its neighbours; the text itself comes
    // last, in its own colour, over the halo.
    ACanvas.GetBrush()->SetStyle(bsClear);
    TFont& police = *ACanvas.GetFont();
    const TColor couleur = police.GetColor();
    police.SetColor(ACouleurHalo == clNone ? GetCouleurTexteContrastee(couleur) : ACouleurHalo);
    for (const TPoint& decalage : kDecalagesHalo)
      DessinerUneFois(ACanvas, OffsetRect(ARect, decalage.X, decalage.Y), texte, AFormat, AOptions);
    police.SetColor(couleur);
  }
  DessinerUneFois(ACanvas, ARect, texte, AFormat, AOptions);
  return ARect;
}

TRect DessinerTexteXY(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t AMaxLargeur,
                      int32_t AMaxHauteur, StringView ATexte, TypeTextAlign AAlignement,
                      TFontStyles AStyle, TypeDrawTextOptions AOptions, TColor ACouleurHalo) {
  if (ATexte.empty() || AMaxLargeur < 0) return {AX, AY, AX, AY};
  const StringView texte = TronquerTexte(ATexte, AOptions);
  const TRect besoin =
      CalculerRectTexte(ACanvas, AX, AY, AMaxLargeur, texte, AAlignement, AStyle, AOptions);
  // The full width is kept for the rectangle returned, while largeur, cut to the maximum, serves
  // the drawing.
  const int32_t largeur2 = besoin.Width();
  const int32_t hauteur =
      AMaxHauteur != 0 && AMaxHauteur < besoin.Height() ? AMaxHauteur : besoin.Height();
  const int32_t largeur = AMaxLargeur != 0 && AMaxLargeur < largeur2 ? AMaxLargeur : largeur2;

  TRect resultat{AX, AY, AX + largeur2, AY + hauteur};
  switch (AAlignement) {
    case txaLeft:
      break;
    case txaRight:
      // Text 40 wide at X = 10 with a maximum of 100 gives 70 to 110; without a maximum it starts
      // at X.
      if (AMaxLargeur > 0) resultat.Left = AX + AMaxLargeur - largeur2;
      resultat.Right = resultat.Left + largeur2;
      break;
    case txaCenter:
      // Without a maximum the text is centred on X: 40 wide at 100 gives 80 to 120.
      resultat.Left = AX + (AMaxLargeur - largeur2) / 2;
      resultat.Right = resultat.Left + largeur2;
      break;
    case txaEndAtX:
      resultat.Left = AX - largeur2;
      resultat.Right = AX;
      break;
  }

  // Right and centre draw across the whole maximum width, because DT_RIGHT and DT_CENTER place the
  // text inside the rectangle they get.
  const int32_t largeurDessin =
      AMaxLargeur != 0 && (AAlignement == txaRight || AAlignement == txaCenter) ? AMaxLargeur
                                                                                : largeur;
  TRect dessin{AX, AY, AX + largeurDessin, AY + hauteur};
  if (AAlignement == txaEndAtX) dessin = {AX - largeurDessin, AY, AX, AY + hauteur};
  // Centred on X without a width: drawn where the rectangle returned says, not from X.
  if (AAlignement == txaCenter && AMaxLargeur == 0)
    dessin = OffsetRect(dessin, resultat.Left - AX, 0);
  if (ACanvas.HandleAllocated()) {
    // No partial last line.
    const int32_t ligne = TailleReferenceM(ACanvas).cy;
    // Height 30 with lines of 13 loses 30 % 13 = 4 and becomes 26. The rectangle returned keeps
    // its height, and the test on ligne avoids a division by zero.
    if (ligne > 0 && dessin.Height() > ligne) dessin.Bottom -= dessin.Height() % ligne;
  }
  DessinerTexteAvecHalo(ACanvas, dessin, texte, FormatDrawText(AAlignement, AOptions), AOptions,
                        ACouleurHalo);
  return resultat;
}

TRect DessinerTexteAuPoint(TCanvas& ACanvas, int32_t AX, int32_t AY, int32_t AMaxLargeur,
                           StringView ATexte, TypeTextAlign AAlignement, TFontStyles AStyle,
                           TypeDrawTextOptions AOptions, TColor ACouleurHalo) {
  return DessinerTexteXY(ACanvas, AX, AY, AMaxLargeur, 0, ATexte, AAlignement, AStyle, AOptions,
                         ACouleurHalo);
}

// A zero width or height in ARect counts as no limit, as in DessinerTexteXY.
TRect DessinerTexteDansRect(TCanvas& ACanvas, const TRect& ARect, StringView ATexte,
                            TypeTextAlign AAlignement, TFontStyles AStyle,
                            TypeDrawTextOptions AOptions, TColor ACouleurHalo) {
  return DessinerTexteXY(ACanvas, ARect.Left, ARect.Top, ARect.Width(), ARect.Height(), ATexte,
                         AAlignement, AStyle, AOptions, ACouleurHalo);
}

TRect DessinerTexteCentreVerticalement(TCanvas& ACanvas, const TRect& ARect, StringView ATexte,
                                       TAlignment AAlignement, TypeDrawTextOptions AOptions,
                                       TColor ACouleurHalo) {
  const StringView texte = TronquerTexte(ATexte, AOptions);
  TypeTextAlign alignement = AlignementTexte(AAlignement);
  uint32_t format = FormatDrawText(alignement, AOptions);
  TRect mesure = ARect;
  DrawTextDessin(ACanvas, texte, mesure, format | DT_CALCRECT);
  // Text wider than ARect goes back to the left edge, so that its beginning stays in view.
  if (mesure.Width() > ARect.Width()) {
    mesure.Right = mesure.Left + ARect.Width();
    alignement = txaLeft;
    format = FormatDrawText(alignement, AOptions);
  }
  if (mesure.Height() > ARect.Height()) mesure.Bottom = mesure.Top + ARect.Height();
  int32_t dx = 0;
  if (alignement == txaRight) dx = ARect.Width() - mesure.Width();
  if (alignement == txaCenter) dx = (ARect.Width() - mesure.Width()) / 2;
  // A 40 x 13 text centred in 100 x 30 moves 30 right and 8 down.
  mesure = OffsetRect(mesure, dx, (ARect.Height() - mesure.Height()) / 2);
  return DessinerTexteAvecHalo(ACanvas, mesure, texte, format, AOptions, ACouleurHalo);
}

void TexteAvecContour(TCanvas& ACanvas, int32_t AX, int32_t AY, StringView ATexte,
                      TColor ACouleurTexte, TColor AContour) {
  ACanvas.GetBrush()->SetStyle(bsClear);
  ACanvas.GetFont()->SetColor(AContour);
  for (const TPoint& decalage : kDecalagesHalo)
    ACanvas.TextOut(AX + decalage.X, AY + decalage.Y, ATexte);
  ACanvas.GetFont()->SetColor(ACouleurTexte);
  ACanvas.TextOut(AX, AY, ATexte);
}

// ATaille brings the width available and the font height, and takes back the size measured. The
// font keeps the height found; false means the text is still too wide at it.
bool AjusterPoliceALargeur(TCanvas& ACanvas, TSize& ATaille, StringView ATexte) {
  const int32_t disponible = ATaille.cx;
  TFont& police = *ACanvas.GetFont();
  police.SetHeight(ATaille.cy);
  ATaille = ACanvas.TextExtent(ATexte);
  // A text of no width is never scaled: it would divide by zero.
  if (ATaille.cx > disponible && ATaille.cx > 0) {
    // Scales in proportion first: height 20, 80 wide for 50 available, gives 12. Widths do not
    // follow height exactly, so the loop then goes down one by one, no lower than 3.
    police.SetHeight(std::max<int32_t>(
        3,
        static_cast<int32_t>(static_cast<double>(police.GetHeight()) * disponible / ATaille.cx)));
    ATaille = ACanvas.TextExtent(ATexte);
    while (ATaille.cx > disponible && police.GetHeight() > 3) {
      police.SetHeight(police.GetHeight() - 1);
      ATaille = ACanvas.TextExtent(ATexte);
    }
  }
  return ATaille.cx <= disponible;
}

namespace {

// The measuring canvas with AFont's face and its size in points at ADpi.
TCanvas& CanevasAuDPI(const TFont& AFont, int32_t ADpi) {
  TFont police;
  police.Assign(AFont);
  // The resolution goes in before the size, so that the points become a height at ADpi: 9 points
  // at 144 dpi are 18 pixels. AFont itself is not changed.
  police.SetPixelsPerInch(ADpi);
  police.SetSize(AFont.GetSize());
  TCanvas& canvas = CanevasMesure();
  AdopterPolice(*canvas.GetFont(), police);
  return canvas;
}

}  // namespace

TSize TailleTexteAuDPI(const TFont* AFont, StringView ATexte, int32_t ADpi) {
  if (!AFont) return {};
  return CanevasAuDPI(*AFont, ADpi).TextExtent(ATexte);
}

TSize TailleTexteFormateAuDPI(const TFont* AFont, StringView ATexte, const TRect& ARect,
                              uint32_t AFormat, int32_t ADpi) {
  if (!AFont) return {};
  TRect rect = ARect;
  DrawTextDessin(CanevasAuDPI(*AFont, ADpi), ATexte, rect, AFormat | DT_CALCRECT);
  return {rect.Width(), rect.Height()};
}

// Finds the box of the inked outline, which can differ from TextExtent's, by recording the text as
// a path on the measuring canvas. ADecalage is the ink's corner relative to the text origin. False
// means no outline with a height, as for spaces, and ATaille is then the plain text size.
bool LimitesEncreTexte(TCanvas& ACanvas, StringView ATexte, TSize& ATaille, TPoint& ADecalage) {
  ATaille = {};
  ADecalage = {};
  TCanvas& mesure = CanevasMesure();
  AdopterPolice(*mesure.GetFont(), *ACanvas.GetFont());
  BeginPath(&mesure);
  mesure.TextOut(0, 0, ATexte);
  EndPath(&mesure);
  // Curves become short segments, so control points lying outside the ink do not enlarge the box.
  FlattenPath(&mesure);
  const int nombre = GetPath(&mesure, nullptr, nullptr, 0);
  if (nombre > 0) {
    std::vector<TPoint> points(static_cast<size_t>(nombre));
    std::vector<uint8_t> types(static_cast<size_t>(nombre));
    GetPath(&mesure, points.data(), types.data(), nombre);
    bool premier = true;
    TRect bornes;
    for (int i = 0; i < nombre; ++i) {
      // A move draws nothing by itself, so a lone one must not stretch the box.
      if (types[static_cast<size_t>(i)] == PT_MOVETO) continue;
      const TPoint& p = points[static_cast<size_t>(i)];
      if (premier) {
        bornes = {p.X, p.Y, p.X, p.Y};
        premier = false;
      }
      bornes = {std::min(bornes.Left, p.X), std::min(bornes.Top, p.Y), std::max(bornes.Right, p.X),
                std::max(bornes.Bottom, p.Y)};
    }
    ATaille = {bornes.Width(), bornes.Height()};
    ADecalage = bornes.TopLeft();
  }
  // The measuring canvas is shared, so the path must not stay on it.
  AbortPath(&mesure);
  if (ATaille.cy > 0) return true;
  ATaille = ACanvas.TextExtent(ATexte);
  ADecalage = {};
  return false;
}
