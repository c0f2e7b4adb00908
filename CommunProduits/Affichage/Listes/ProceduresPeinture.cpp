#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"
#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

namespace {

// Solid brush of ACouleur over ARect.
void RemplirFond(TCanvas& ACanvas, const TRect& ARect, TColor ACouleur) {
  ACanvas.GetBrush()->SetStyle(bsSolid);
  ACanvas.GetBrush()->SetColor(ACouleur);
  ACanvas.FillRect(ARect);
}

// ATexte aligned in ARect shrunk by AMarge on both sides, centred vertically, cut at ARect.
TRect TexteDansCellule(TCanvas& ACanvas, const TRect& ARect, StringView ATexte,
                       TAlignment AAlignement, int32_t AMarge) {
  const TSize taille = ACanvas.TextExtent(ATexte);
  const int32_t gauche = ARect.Left + AMarge;
  const int32_t droite = ARect.Right - AMarge;
  int32_t x = gauche;
  if (AAlignement == taRightJustify) x = std::max(gauche, droite - taille.cx);
  if (AAlignement == taCenter) x = std::max(gauche, (gauche + droite - taille.cx) / 2);
  const int32_t y = ARect.Top + (ARect.Height() - taille.cy) / 2;
  const TRect rect{std::max(x, ARect.Left), std::max(y, ARect.Top),
                   std::min(x + taille.cx, ARect.Right), std::min(y + taille.cy, ARect.Bottom)};
  if (rect.Right > rect.Left && !ATexte.empty()) {
    ACanvas.GetBrush()->SetStyle(bsClear);
    ACanvas.TextRect(rect, x, y, ATexte);
    ACanvas.GetBrush()->SetStyle(bsSolid);
  }
  return rect;
}

}  // namespace

TRect TProceduresPeinture::FillStdCell(TVeskListe& AGrille, const TRect& ARect,
                                       TListQovDrawState AState) {
  RemplirFond(*AGrille.GetCanvasDessin(), ARect, AGrille.CouleurEtat(AState));
  return AGrille.Tracer(u"FillStdCell", ARect);
}

TRect TProceduresPeinture::DrawStdCell(TVeskListe& AGrille, const TRect& ARect,
                                       const TypeInfosCell& AInfo, StringView ATexte) {
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  canvas.GetFont()->SetStyle(AInfo.FFontStyle);
  return AGrille.Tracer(u"DrawStdCell", TexteDansCellule(canvas, ARect, ATexte, AInfo.FTxtHAlign,
                                                         AGrille.MargeCelluleZoomee()));
}

TRect TProceduresPeinture::DrawStdCoche(TVeskListe& AGrille, const TRect& ARect,
                                        TypeCocheSelec ACoche, bool AFille) {
  TRect rect{ARect.Left, ARect.Top, ARect.Left, ARect.Top};
  if (ACoche != csPasDeCoche && !AGrille.EstEnExport()) {
    const int32_t cote =
        std::min(AGrille.ValeurZoomee(14), std::min(ARect.Width(), ARect.Height()));
    rect = AlignerRectDansRect(cote, cote, ARect, taCenter, taVerticalCenter);
    if (AFille) rect = OffsetRect(rect, AGrille.ValeurZoomee(4), 0);
    const bool inactive = ACoche >= csCocheVerteInactiveAvecCadre;
    const bool coche = ACoche == csCocheVerteAvecCadre || ACoche == csCocheVerteInactiveAvecCadre;
    TypeEtatControle etat = TypeEtatControle::Creer(coche, !inactive);
    etat.Indetermine = ACoche == csCocheGriseAvecCadre || ACoche == csCocheGriseInactiveAvecCadre;
    TCanvas& canvas = *AGrille.GetCanvasDessin();
    const auto graphics = CreerGraphicsAntiAlias(canvas);
    DessinerCaseACocher(*graphics, canvas, rect, etat);
  }
  return AGrille.Tracer(u"DrawStdCoche", rect);
}

TRect TProceduresPeinture::DrawStdHTML(TVeskListe& AGrille, const TRect& ARect,
                                       const TypeInfosCell& AInfo) {
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  const int32_t marge = AGrille.MargeCelluleZoomee();
  const TRect zone{ARect.Left + marge, ARect.Top, ARect.Right - marge, ARect.Bottom};
  TRect rect{zone.Left, zone.Top, zone.Left, zone.Top};
  if (zone.Right > zone.Left) {
    THtmlDocument propre;
    THtmlDocument* document = AInfo.FHtmlDoc;
    if (!document) {
      const TFont& police = *canvas.GetFont();
      propre.SetDefaultFont(police.GetName(), police.GetSize(), police.GetStyle());
      propre.SetHTMLString(AInfo.FTexte);
      document = &propre;
    }
    THtmlDocument::TypeDrawErrors erreurs = 0;
    rect = document->Draw(canvas, zone, 0, erreurs);
    rect.Right = std::min(rect.Right, ARect.Right);
    rect.Bottom = std::min(rect.Bottom, ARect.Bottom);
  }
  return AGrille.Tracer(u"DrawStdHTML", rect);
}

TRect TProceduresPeinture::DrawPlimFontCell(TVeskListe& AGrille, const TRect& ARect,
                                            const TypeInfoChar& AGlyphe, TAlignment AAlignement) {
  TRect rect{ARect.Left, ARect.Top, ARect.Left, ARect.Top};
  if (!AGrille.EstEnExport())
    rect = DessinerPicto(*AGrille.GetCanvasDessin(), ARect, AGlyphe, AAlignement, taVerticalCenter,
                         clNone);
  rect.Left = std::max(rect.Left, ARect.Left);
  rect.Top = std::max(rect.Top, ARect.Top);
  rect.Right = std::clamp(rect.Right, rect.Left, ARect.Right);
  rect.Bottom = std::clamp(rect.Bottom, rect.Top, ARect.Bottom);
  return AGrille.Tracer(u"DrawPlimFontCell", rect);
}

TRect TProceduresPeinture::DrawPicCell(TVeskListe& AGrille, const TRect& ARect,
                                       const TypeInfosCell&) {
  return AGrille.Tracer(u"DrawPicCell", {ARect.Left, ARect.Top, ARect.Left, ARect.Top});
}

TRect TProceduresPeinture::DrawShadeCell(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                                         TListQovDrawState AState) {
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  AState.Inclure(TQovDrawState::gdFixed);
  AState.Inclure(TQovDrawState::gdNotEditable);
  RemplirFond(canvas, ARect, AGrille.CouleurEtat(AState));
  TexteDansCellule(canvas, ARect, ATexte, taLeftJustify, AGrille.MargeCelluleZoomee());
  return AGrille.Tracer(u"DrawShadeCell", ARect);
}

TRect TProceduresPeinture::DrawStdCumul(TVeskListe& AGrille, const TRect& ARect,
                                        const TypeInfoCumul& ACumul, TListQovDrawState AState) {
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  if (ACumul.AvecCouleurs && !AState.Contient(TQovDrawState::gdSelected)) {
    // Deeper levels lighter, from the list's colour set.
    const int32_t ecart = std::max(ACumul.FLevelMax - ACumul.FLevel, 0);
    const TColor fond =
        ecart <= 1 ? AGrille.JeuCouleurs.CouleurClaire : AGrille.JeuCouleurs.CouleurMoyen;
    RemplirFond(canvas, ARect, fond);
    // The text that reads best on the level's colour, whatever the theme.
    canvas.GetFont()->SetColor(GetCouleurTexteContrastee(fond));
  }
  canvas.GetFont()->SetStyle(fsBold);
  const TRect rect =
      TexteDansCellule(canvas, ARect, ACumul.Texte, taLeftJustify, AGrille.MargeCelluleZoomee());
  canvas.GetFont()->SetStyle(0);
  return AGrille.Tracer(u"DrawStdCumul", rect);
}

TRect TProceduresPeinture::DrawDeactivatedCell(TVeskListe& AGrille, const TRect& ARect) {
  TListQovDrawState etat{TQovDrawState::gdDeactivate};
  RemplirFond(*AGrille.GetCanvasDessin(), ARect, AGrille.CouleurEtat(etat));
  return AGrille.Tracer(u"DrawDeactivatedCell", ARect);
}

TRect TProceduresPeinture::DessinerLigneTitre(TVeskListe& AGrille, int32_t AX1, int32_t AY,
                                              int32_t AX2) {
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  canvas.GetPen()->SetColor(AGrille.FCouleurLignesFixes);
  canvas.GetPen()->SetWidth(1);
  canvas.MoveTo(AX1, AY);
  canvas.LineTo(AX2, AY);
  return AGrille.Tracer(u"DessinerLigneTitre", {AX1, AY, AX2, AY + 1});
}

TRect TProceduresPeinture::DessinerMarqueTri(TVeskListe& AGrille, const TRect& ARect,
                                             int32_t ADirection) {
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  const int32_t cote = std::min(AGrille.ValeurZoomee(7), ARect.Height());
  const int32_t droite = ARect.Right - AGrille.MargeCelluleZoomee();
  const int32_t haut = ARect.Top + (ARect.Height() - cote / 2) / 2;
  const TRect rect{droite - cote, haut, droite, haut + cote / 2 + 1};
  const TPoint pointe = ADirection >= 0 ? TPoint{droite - cote / 2, rect.Top}
                                        : TPoint{droite - cote / 2, rect.Bottom - 1};
  const int32_t base = ADirection >= 0 ? rect.Bottom - 1 : rect.Top;
  const TPoint points[] = {{rect.Left, base}, {rect.Right - 1, base}, pointe};
  canvas.GetPen()->SetColor(GetCouleurTexte(true));
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(GetCouleurTexte(true));
  canvas.Polygon(points);
  return AGrille.Tracer(u"DessinerMarqueTri", rect);
}

TRect TProceduresPeinture::DessinerContourSelection(TVeskListe& AGrille, const TRect& ARect) {
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  const TColor couleur = AGrille.GetCouleurSelectionTrame();
  RemplirFond(canvas, {ARect.Left, ARect.Top, ARect.Right, ARect.Top + 2}, couleur);
  RemplirFond(canvas, {ARect.Left, ARect.Bottom - 2, ARect.Right, ARect.Bottom}, couleur);
  RemplirFond(canvas, {ARect.Left, ARect.Top, ARect.Left + 2, ARect.Bottom}, couleur);
  RemplirFond(canvas, {ARect.Right - 2, ARect.Top, ARect.Right, ARect.Bottom}, couleur);
  return AGrille.Tracer(u"DessinerContourSelection", ARect);
}
