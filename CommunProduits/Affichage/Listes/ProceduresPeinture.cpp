/*
 * Paints the cells of the list's grid: backgrounds, text, titles, totals, cumul rows, sort marks
 * and the selection outline. A text procedure first offers its text to the export capture and
 * stops there if it is taken; otherwise it fills the background, sets the font colour and passes
 * the text to DessinerTexteCellule, which picks plain, highlighted or HTML drawing. All of them
 * work on the grid's one canvas, so brush, pen and font settings carry over from one step to the
 * next and their order matters. The derived colours and the search words are kept in the object
 * between calls.
 */
#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"
#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Listes/CanevasCapture.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/ProcedureEnCours.h"
#include "CommunProduits/Affichage/Listes/SurlignageRecherche.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Base/Format.h"

namespace {

// ABrosse's style; unless clear, ACouleur over ARect.
void RemplirSaufClair(TCanvas& ACanvas, const TRect& ARect, TBrushStyle ABrosse, TColor ACouleur) {
  // The style is set even when nothing is filled, so the text drawn next leaves what is already in
  // the cell visible around its letters.
  ACanvas.GetBrush()->SetStyle(ABrosse);
  if (ABrosse == bsClear) return;
  ACanvas.GetBrush()->SetColor(ACouleur);
  ACanvas.FillRect(ARect);
}

// -1: the cell margin, else AMarge scaled.
int32_t MargeDonnee(const TVeskListe& AGrille, int32_t AMarge) {
  return AMarge == -1 ? AGrille.MargeCelluleZoomee() : AGrille.ValeurZoomee(AMarge);
}

// Takes AD off each side: a 100 by 20 rectangle retracted by 2 becomes 96 by 16.
TRect Retreci(const TRect& ARect, int32_t AD) {
  return {ARect.Left + AD, ARect.Top + AD, ARect.Right - AD, ARect.Bottom - AD};
}

// What a text cell draws never leaves its cell.
TRect DansCellule(const TRect& ARect, const TRect& ACellule) {
  TRect r{std::max(ARect.Left, ACellule.Left), std::max(ARect.Top, ACellule.Top),
          std::min(ARect.Right, ACellule.Right), std::min(ARect.Bottom, ACellule.Bottom)};
  // Two rectangles that do not meet would give a negative size. With a cell from 0 to 50 and text
  // from 60 to 80, Left is 60 and Right 50; Right is raised to 60, for a width of 0.
  r.Right = std::max(r.Right, r.Left);
  r.Bottom = std::max(r.Bottom, r.Top);
  return r;
}

// Counts as blank each character up to the space, tabs and line breaks included, but not the
// non-breaking space. The result is a view into ATexte and lives no longer than it does.
StringView SansBlancs(StringView ATexte) {
  while (!ATexte.empty() && ATexte.front() <= u' ') ATexte.remove_prefix(1);
  while (!ATexte.empty() && ATexte.back() <= u' ') ATexte.remove_suffix(1);
  return ATexte;
}

// The height DrawText gives ATexte wrapped in ALargeur.
int32_t HauteurMesuree(TCanvas& ACanvas, StringView ATexte, int32_t ALargeur, uint32_t AFormat) {
  // The margins can exceed a narrow cell, hence the floor of 0 on the width. DT_CALCRECT makes the
  // call write the size into the rectangle without drawing; the canvas must already have the font
  // the text will be drawn in.
  TRect calcul{0, 0, std::max(ALargeur, 0), 0};
  DrawTextDessin(ACanvas, ATexte, calcul, AFormat | DT_CALCRECT);
  return calcul.Height();
}

}  // namespace

// An empty list of words turns highlighting off: DessinerTexteCellule tests only whether
// FMotsRecherches is empty.
void TProceduresPeinture::SetRecherche(StringView ARecherche) {
  FMotsRecherches = MotsRecherches(ARecherche);
}

// Returns a reference to the cached colours, which a later call for a grid with another theme or
// colour set overwrites; use it at once rather than keep it.
const TCouleursCellules& TProceduresPeinture::Couleurs(const TVeskListe& AGrille) {
  const TJeuxCouleurs& jeu = AGrille.JeuCouleurs;
  const bool sombre = AGrille.ThemeSombre();
  // The derived colours are worked out again only when the theme or one of these three colours
  // changes. If the calculation came to use another member of the set, that member would have to
  // be compared here too, or old colours would stay on screen.
  if (!FCouleursFaites || sombre != FSombre || jeu.CouleurClaire != FJeuCouleurs.CouleurClaire ||
      jeu.CouleurMoyen != FJeuCouleurs.CouleurMoyen ||
      jeu.CouleurFoncee != FJeuCouleurs.CouleurFoncee) {
    FCouleurs = CouleursCellules(jeu, sombre);
    FJeuCouleurs = jeu;
    FSombre = sombre;
    FCouleursFaites = true;
  }
  return FCouleurs;
}

// True means the grid is exporting and the caller must return AResultat without painting; false
// means it must paint. AResultat is set in both cases, to the whole cell unless a text size is
// known.
bool TProceduresPeinture::CapturerTexteCellule(TVeskListe& AGrille, const TRect& ARect,
                                               TRect& AResultat, int32_t AMarge, StringView ATexte,
                                               TFontStyles AStyle, TColor APolice, TColor AFond) {
  AResultat = ARect;
  if (!AGrille.EstEnExport()) return false;
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  // Style and colours go onto the canvas before the text is added, because AjouterTexte receives
  // only a position and the text.
  canvas.GetFont()->SetStyle(AStyle);
  canvas.GetFont()->SetColor(APolice);
  canvas.GetBrush()->SetColor(AFond);
  auto* capture = dynamic_cast<TCanvasExportCSV*>(&canvas);
  if (!capture) return true;
  const TSize taille = capture->AjouterTexte(ARect.Left + AMarge, ARect.Top, ATexte);
  // A cell at 100, 40 with margin 4 and a text of 30 by 12 gives {104, 40, 134, 52}. A text of no
  // width keeps the whole cell as the result.
  if (taille.cx > 0)
    AResultat = {ARect.Left + AMarge, ARect.Top, ARect.Left + AMarge + taille.cx,
                 ARect.Top + taille.cy};
  return true;
}

bool TProceduresPeinture::CapturerSelonEtat(TVeskListe& AGrille, const TRect& ARect,
                                            TRect& AResultat, int32_t AMarge, StringView ATexte,
                                            TListQovDrawState AState, TFontStyles AStyle,
                                            TColor APolice) {
  // An exported cell takes the background it has when not selected. AState is a copy, so the
  // caller keeps the selection for its own painting.
  AState.Exclure(TQovDrawState::gdSelected);
  return CapturerTexteCellule(AGrille, ARect, AResultat, AMarge, ATexte, AStyle, APolice,
                              AGrille.CouleurEtat(AState));
}

TRect TProceduresPeinture::FillStdCell(TVeskListe& AGrille, const TRect& ARect,
                                       TListQovDrawState AState) {
  TProcedureEnCours procedure(*this, AGrille, u"FillStdCell");
  TBrush& brosse = *AGrille.GetCanvasDessin()->GetBrush();
  // The style is put back after the fill, so a caller that had chosen a clear brush still has it
  // for its text.
  const TBrushStyle style = brosse.GetStyle();
  Remplir(*AGrille.GetCanvasDessin(), ARect, AGrille.CouleurEtat(AState));
  brosse.SetStyle(style);
  return procedure.Rendre(ARect);
}

// The plain cell: export capture, background unless the brush is clear, font colour, then text. A
// clear brush serves to write over something already drawn in the cell.
TRect TProceduresPeinture::DrawStdCell(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                                       TListQovDrawState AState, TAlignment AAlignement,
                                       TFontStyles AStyle, TColor APolice, TBrushStyle ABrosse,
                                       TVerticalAlignment AVertical, int32_t AMarge) {
  TProcedureEnCours procedure(*this, AGrille, u"DrawStdCell");
  // Fixed cells are handed over before AMarge is read, so that margin has no effect on them. The
  // inner call only adds depth, and the trace still reports DrawStdCell.
  if (AState.Contient(TQovDrawState::gdFixed))
    return procedure.Rendre(DrawFixedCell(AGrille, ARect, ATexte, AState, AAlignement, AStyle,
                                          APolice, ABrosse, AVertical));
  const int32_t marge = MargeDonnee(AGrille, AMarge);
  TRect resultat;
  if (CapturerSelonEtat(AGrille, ARect, resultat, marge, ATexte, AState, AStyle, APolice))
    return procedure.Rendre(resultat);
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  RemplirSaufClair(canvas, ARect, ABrosse, AGrille.CouleurEtat(AState));
  canvas.GetFont()->SetColor(AGrille.CouleurPoliceSelonTheme(AState, APolice));
  return procedure.Rendre(DessinerTexteCellule(AGrille, ARect, ATexte, AState, marge, AAlignement,
                                               AVertical, AStyle, dtoNoEllipsis));
}

// Draws a fixed cell either as plain text on the non-editable background or, when the state allows
// editing, as an input area between two bands of that background.
TRect TProceduresPeinture::DrawFixedCell(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                                         TListQovDrawState AState, TAlignment AAlignement,
                                         TFontStyles AStyle, TColor APolice, TBrushStyle ABrosse,
                                         TVerticalAlignment AVertical) {
  TProcedureEnCours procedure(*this, AGrille, u"DrawFixedCell");
  const int32_t marge = AGrille.MargeCelluleZoomee();
  TRect resultat;
  if (CapturerSelonEtat(AGrille, ARect, resultat, marge, ATexte, AState, AStyle, APolice))
    return procedure.Rendre(resultat);
  // Only the background uses this copy. AState itself must stay as received, since the test for an
  // editable cell below reads it.
  TListQovDrawState nonEditable = AState;
  nonEditable.Inclure(TQovDrawState::gdNotEditable);
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  RemplirSaufClair(canvas, ARect, ABrosse, AGrille.CouleurEtat(nonEditable));
  const TColor police = AGrille.CouleurPoliceSelonTheme(AState, APolice);
  canvas.GetFont()->SetColor(police);
  // The bands take the brush colour RemplirSaufClair has just set. With a clear brush no such
  // colour was set, so the cell falls back to plain text.
  if (!AState.Contient(TQovDrawState::gdNotEditable) && ABrosse != bsClear)
    return procedure.Rendre(DessinerCelluleEditable(AGrille, ARect, ATexte, AState,
                                                    canvas.GetBrush()->GetColor(), AAlignement,
                                                    police, AStyle));
  return procedure.Rendre(DessinerTexteCellule(AGrille, ARect, ATexte, AState, marge, AAlignement,
                                               AVertical, AStyle, dtoNoEllipsis));
}

TRect TProceduresPeinture::DrawShadeCell(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                                         TListQovDrawState AState, TAlignment AAlignement,
                                         TFontStyles AStyle, int32_t AMarge) {
  TProcedureEnCours procedure(*this, AGrille, u"DrawShadeCell");
  const int32_t marge = MargeDonnee(AGrille, AMarge);
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  TRect resultat;
  // The export gets the font and brush colours the caller left on the canvas, not the grey ones
  // used on screen.
  if (CapturerTexteCellule(AGrille, ARect, resultat, marge, ATexte, AStyle,
                           canvas.GetFont()->GetColor(), canvas.GetBrush()->GetColor()))
    return procedure.Rendre(resultat);
  // A selected cell shows the selection only when goCellSelect is on; otherwise it stays grey like
  // its neighbours. The selected branch sets no font colour and writes with the one already on the
  // canvas.
  if (AGrille.GetOptions().Contient(goCellSelect) && AState.Contient(TQovDrawState::gdSelected)) {
    FillStdCell(AGrille, ARect, AState);
  } else {
    const TCouleursCellules& couleurs = Couleurs(AGrille);
    canvas.GetFont()->SetColor(couleurs.PoliceGrise);
    Remplir(canvas, ARect, couleurs.FondGrise);
  }
  return procedure.Rendre(DessinerTexteCellule(AGrille, ARect, ATexte, AState, marge, AAlignement,
                                               taVerticalCenter, AStyle, dtoNoEllipsis));
}

// Fills the cell with the deactivated background and draws a short dash in its middle. It has no
// text, so it does not go through the export capture and returns an empty rectangle.
TRect TProceduresPeinture::DrawDeactivatedCell(TVeskListe& AGrille, const TRect& ARect) {
  TProcedureEnCours procedure(*this, AGrille, u"DrawDeactivatedCell");
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  Remplir(canvas, ARect, AGrille.CouleurEtat({TQovDrawState::gdDeactivate}));
  canvas.GetPen()->SetColor(Couleurs(AGrille).Trait);
  canvas.GetPen()->SetWidth(1);
  const int32_t cx = ARect.Left + ARect.Width() / 2;
  const int32_t cy = ARect.Top + ARect.Height() / 2;
  // The line's end is excluded: an odd width gets one pixel more, centred on its middle pixel.
  canvas.MoveTo(cx - 4, cy);
  // With Left at 0, a width of 20 draws pixels 6 to 13, eight in all; a width of 21 draws 6 to 14,
  // nine, with pixel 10 in the middle.
  canvas.LineTo(ARect.Width() % 2 == 0 ? cx + 4 : cx + 5, cy);
  return procedure.Rendre(RectVide(ARect));
}

// Returns the background, then the font colour. The selection comes before the total's style, and
// the first alternate before the second if a state holds both.
std::pair<TColor, TColor> TProceduresPeinture::GetCouleursTotal(TVeskListe& AGrille,
                                                                TListQovDrawState AState,
                                                                TypeTotalStyle ATotal) {
  if (AState.Contient(TQovDrawState::gdSelected))
    return {AGrille.CouleurEtat({TQovDrawState::gdSelected}), clHighlightText};
  // The first three entries are backgrounds: plain, first alternate, second alternate. The fourth
  // is the font colour shared by the three.
  const std::array<TColor, 4>& total = Couleurs(AGrille).Total[ATotal];
  const TColor fond = AState.Contient(TQovDrawState::gdAlternate1)   ? total[1]
                      : AState.Contient(TQovDrawState::gdAlternate2) ? total[2]
                                                                     : total[0];
  return {fond, total[3]};
}

TRect TProceduresPeinture::DrawTotalCell(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                                         TListQovDrawState AState, TAlignment AAlignement,
                                         TypeTotalStyle ATotal, TFontStyles AStyle, TColor APolice,
                                         TVerticalAlignment AVertical) {
  TProcedureEnCours procedure(*this, AGrille, u"DrawTotalCell");
  const int32_t marge = AGrille.MargeCelluleZoomee();
  auto [fond, police] = GetCouleursTotal(AGrille, AState, ATotal);
  // A colour given by the caller replaces the one from the style, on a selected row too; clNone
  // keeps the style's.
  if (APolice != clNone) police = APolice;
  TRect resultat;
  if (CapturerTexteCellule(AGrille, ARect, resultat, marge, ATexte, AStyle, police, fond))
    return procedure.Rendre(resultat);
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  Remplir(canvas, ARect, fond);
  canvas.GetFont()->SetColor(police);
  return procedure.Rendre(DessinerTexteCellule(AGrille, ARect, ATexte, AState, marge, AAlignement,
                                               AVertical, AStyle, dtoNoEllipsis));
}

// The total's background appears only as bands above and below the input area.
TRect TProceduresPeinture::DrawEditableTotalCell(TVeskListe& AGrille, const TRect& ARect,
                                                 StringView ATexte, TListQovDrawState AState,
                                                 TAlignment AAlignement, TypeTotalStyle ATotal,
                                                 TFontStyles AStyle, TColor APolice) {
  TProcedureEnCours procedure(*this, AGrille, u"DrawEditableTotalCell");
  const TColor bande = GetCouleursTotal(AGrille, AState, ATotal).first;
  // The text lies on the input background rather than on the total's colour, so its default colour
  // comes from the theme and not from GetCouleursTotal.
  const TColor police =
      APolice == clNone ? AGrille.CouleurPoliceSelonTheme(AState, clNone) : APolice;
  return procedure.Rendre(
      DessinerCelluleEditable(AGrille, ARect, ATexte, AState, bande, AAlignement, police, AStyle));
}

// The background of a cumul row, with the selection first, then levels outside the valid range,
// then the level's own colour. An ANiveauMax of -1 means the grid's own number of levels.
TColor TProceduresPeinture::GetCouleurFondCumul(TVeskListe& AGrille, TListQovDrawState AState,
                                                int32_t ANiveau, int32_t ANiveauMax) {
  if (AState.Contient(TQovDrawState::gdSelected))
    return AGrille.CouleurEtat({TQovDrawState::gdSelected});
  const int32_t maximum = ANiveauMax == -1 ? AGrille.NombreNiveaux : ANiveauMax;
  // This test must stay ahead of the table access below: the colour index is worked out only for a
  // level that EstNiveauCumul accepts. Other levels get the background of a non-editable cell.
  if (!EstNiveauCumul(ANiveau, maximum)) {
    AState.Inclure(TQovDrawState::gdNotEditable);
    return AGrille.CouleurEtat(AState);
  }
  return Couleurs(AGrille).Cumul[IndexCouleurCumul(ANiveau, maximum)];
}

TColor TProceduresPeinture::GetCouleurPoliceCumul(TVeskListe& AGrille, TListQovDrawState AState,
                                                  int32_t ANiveau, int32_t ANiveauMax) {
  if (AState.Contient(TQovDrawState::gdSelected)) return clHighlightText;
  // The contrast is taken from the background worked out with the same arguments, so text and fill
  // match as long as both calls receive the same state and levels.
  return GetCouleurTexteContrastee(GetCouleurFondCumul(AGrille, AState, ANiveau, ANiveauMax));
}

TRect TProceduresPeinture::DrawStdCumul(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                                        TListQovDrawState AState, int32_t ANiveau,
                                        int32_t ANiveauMax, TAlignment AAlignement,
                                        TFontStyles AStyle, TColor APolice) {
  TProcedureEnCours procedure(*this, AGrille, u"DrawStdCumul");
  // The export shows the row as not selected, so its colours are computed from this copy; the
  // painting further down uses the real state.
  TListQovDrawState sansSelection = AState;
  sansSelection.Exclure(TQovDrawState::gdSelected);
  const TColor fondCapture = GetCouleurFondCumul(AGrille, sansSelection, ANiveau, ANiveauMax);
  const TColor policeCapture =
      APolice ? APolice : GetCouleurPoliceCumul(AGrille, sansSelection, ANiveau, ANiveauMax);
  TRect resultat;
  if (CapturerTexteCellule(AGrille, ARect, resultat, 0, ATexte, AStyle, policeCapture, fondCapture))
    return procedure.Rendre(resultat);
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  const TColor fond = GetCouleurFondCumul(AGrille, AState, ANiveau, ANiveauMax);
  Remplir(canvas, ARect, fond);
  canvas.GetFont()->SetColor(APolice ? APolice
                                     : GetCouleurPoliceCumul(AGrille, AState, ANiveau, ANiveauMax));
  canvas.GetFont()->SetStyle(AStyle);
  // A blank text still leaves the row painted in its colour; only the returned rectangle is empty.
  if (SansBlancs(ATexte).empty()) return procedure.Rendre(RectVide(ARect));
  // The text is written without a background of its own, over the row's fill.
  canvas.GetBrush()->SetStyle(bsClear);
  const TRect rect =
      DessinerTexteCellule(AGrille, ARect, ATexte, {}, AGrille.MargeCelluleZoomee(), AAlignement,
                           taVerticalCenter, AStyle, dtoSingleLine | dtoNoEllipsis);
  canvas.GetBrush()->SetColor(fond);
  return procedure.Rendre(rect);
}

// Like DrawEditableTotalCell, it keeps the level's colour for the bands only. The text takes its
// colour from the theme, since it lies on the input background.
TRect TProceduresPeinture::DrawEditableCumul(TVeskListe& AGrille, const TRect& ARect,
                                             StringView ATexte, TListQovDrawState AState,
                                             TAlignment AAlignement, int32_t ANiveau,
                                             int32_t ANiveauMax, TFontStyles AStyle) {
  TProcedureEnCours procedure(*this, AGrille, u"DrawEditableCumul");
  const TColor bande = GetCouleurFondCumul(AGrille, AState, ANiveau, ANiveauMax);
  return procedure.Rendre(
      DessinerCelluleEditable(AGrille, ARect, ATexte, AState, bande, AAlignement,
                              AGrille.CouleurPoliceSelonTheme(AState, 0), AStyle));
}

// Draws a title in one of two ways. Without ACouleursPropres the title colours and bold are
// imposed, and AFond, APolice and AStyle are ignored; with it those three apply. The frame is
// optional in both, clNone meaning none.
TRect TProceduresPeinture::DrawTitleExt(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                                        TColor ACadre, TAlignment AAlignement,
                                        TVerticalAlignment AVertical, bool ACouleursPropres,
                                        TColor APolice, TColor AFond, TFontStyles AStyle) {
  TProcedureEnCours procedure(*this, AGrille, u"DrawTitleExt");
  const TCouleursCellules& couleurs = Couleurs(AGrille);
  AGrille.SetPoliceGras();
  TRect resultat;
  // The export always takes the standard title colours and bold, even for a title with colours of
  // its own.
  if (CapturerTexteCellule(AGrille, ARect, resultat, AGrille.MargeCelluleZoomee(), ATexte, fsBold,
                           couleurs.PoliceTitre, couleurs.FondTitre))
    return procedure.Rendre(resultat);
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  TRect r = ARect;
  TFontStyles style = fsBold;
  TColor police = couleurs.PoliceTitre;
  if (!ACouleursPropres) {
    // Three nested layers: one pixel of frame, one pixel of the title line colour, then the
    // background. A title of 100 by 20 has its line colour from 98 by 18 and its background on 96
    // by 16.
    if (ACadre != clNone) {
      canvas.GetPen()->SetColor(ACadre);
      canvas.GetBrush()->SetStyle(bsSolid);
      canvas.GetBrush()->SetColor(ACadre);
      canvas.Rectangle(r);
      r = Retreci(r, 1);
      Remplir(canvas, r, couleurs.TraitTitre);
      r = Retreci(r, 1);
    }
    Remplir(canvas, r, couleurs.FondTitre);
  } else {
    // The background covers the whole cell first, and the frame is then drawn two pixels inside
    // it, so a border of background stays visible around the frame. The text gets what is left
    // after two more pixels: 92 by 12 in a title of 100 by 20.
    Remplir(canvas, r, AFond == clNone ? couleurs.FondTitre : AFond);
    if (ACadre != clNone) {
      r = Retreci(r, 2);
      canvas.GetPen()->SetColor(ACadre);
      // Rectangle fills its inside with the current brush, so the brush is cleared to draw the
      // outline alone.
      canvas.GetBrush()->SetStyle(bsClear);
      canvas.Rectangle(r);
      r = Retreci(r, 2);
    }
    style = AStyle;
    if (APolice != clNone) police = APolice;
  }
  if (SansBlancs(ATexte).empty()) return procedure.Rendre(RectVide(ARect));
  canvas.GetFont()->SetColor(police);
  // An offset of -1 makes DessinerTexteCellule leave out the side margins for centred and
  // right-aligned text, which gives the title the full width.
  return procedure.Rendre(DessinerTexteCellule(AGrille, r, ATexte, {TQovDrawState::gdFixed}, -1,
                                               AAlignement, AVertical, style, 0));
}

// Chooses between the long and the short title, then leaves the drawing to DrawTitleExt. Without a
// short title the long one is used and nothing is measured.
TRect TProceduresPeinture::DrawTitle(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                                     StringView ACourt, bool ACouleursPropres, TColor ACadre,
                                     TColor APolice, TColor AFond, TFontStyles AStyle) {
  TProcedureEnCours procedure(*this, AGrille, u"DrawTitle");
  StringView texte = ATexte;
  if (!ACourt.empty()) {
    // The bold font must be on the canvas before the measure, as bold letters are wider; measured
    // in a lighter font, a title could seem to fit and then be cut.
    AGrille.SetPoliceGras();
    TCanvas& canvas = *AGrille.GetCanvasDessin();
    TRect mesure = ARect;
    // The measure does not wrap, for DT_WORDBREAK is absent: a title too wide for one line counts
    // as too long even if it would fit on two.
    DrawTextDessin(canvas, ATexte, mesure, DT_CALCRECT | DT_NOPREFIX);
    const bool mesureLargeurs = AGrille.EnCalculTaille();
    const bool trop = mesure.Height() > ARect.Height() || mesure.Width() > ARect.Width();
    // Measured on a list the user cannot size, a column takes its long title's width.
    const bool garderLong =
        mesureLargeurs && !AGrille.GetOptions().Contient(goColSizing) && !ATexte.empty();
    // Take a long title 120 wide in a cell of 80. Painting uses the short one, as the long does
    // not fit. A size calculation also takes the short one when goColSizing is on, even if the
    // long would fit, and the long one when goColSizing is off.
    if (!garderLong && (trop || mesureLargeurs)) texte = ACourt;
  }
  return procedure.Rendre(DrawTitleExt(AGrille, ARect, texte, ACadre, taCenter, taVerticalCenter,
                                       ACouleursPropres, APolice, AFond, AStyle));
}

// Shared drawing of editable cells: an input area between two bands of ABande, each as high as the
// cell margin. It opens no TProcedureEnCours of its own; the calling procedure reports the result.
TRect TProceduresPeinture::DessinerCelluleEditable(TVeskListe& AGrille, const TRect& ARect,
                                                   StringView ATexte, TListQovDrawState AState,
                                                   TColor ABande, TAlignment AAlignement,
                                                   TColor APolice, TFontStyles AStyle) {
  const int32_t marge = AGrille.MargeCelluleZoomee();
  TRect resultat;
  if (CapturerTexteCellule(AGrille, ARect, resultat, marge, ATexte, AStyle, APolice, ABande))
    return resultat;
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  if (!AState.Contient(TQovDrawState::gdSelected)) {
    // The input background covers the whole cell and the bands are laid over it, so the order
    // counts. In a cell 24 high with a margin of 4, the bands take 0 to 4 and 20 to 24 and leave
    // 16 for input.
    Remplir(canvas, ARect, GetCouleurFondSaisie(false));
    Remplir(canvas, {ARect.Left, ARect.Top, ARect.Right, ARect.Top + marge}, ABande);
    Remplir(canvas, {ARect.Left, ARect.Bottom - marge, ARect.Right, ARect.Bottom}, ABande);
  } else {
    // A selected cell is filled in one colour, without bands, so that the selection runs unbroken
    // along the row.
    Remplir(canvas, ARect, AGrille.CouleurEtat({TQovDrawState::gdSelected}));
  }
  if (SansBlancs(ATexte).empty()) return RectVide(ARect);
  canvas.GetFont()->SetColor(AGrille.CouleurPoliceSelonTheme(AState, APolice));
  // A solid brush would paint a background behind the letters, over the input area and possibly
  // the bands.
  canvas.GetBrush()->SetStyle(bsClear);
  return DessinerTexteCellule(AGrille, ARect, ATexte, AState, marge, AAlignement, taVerticalCenter,
                              AStyle, dtoNoEllipsis);
}

// Places a text in its cell and sends it to one of three ways of drawing: DessinerTexteXY without
// a search, TexteSurligne for one highlighted line, TexteHtmlSurligne for several. The caller has
// already painted the background and set the font colour. A blank text draws nothing and returns
// an empty rectangle.
TRect TProceduresPeinture::DessinerTexteCellule(TVeskListe& AGrille, const TRect& ARect,
                                                StringView ATexte, TListQovDrawState AState,
                                                int32_t ADecalageGauche, TAlignment AAlignement,
                                                TVerticalAlignment AVertical, TFontStyles AStyle,
                                                TypeDrawTextOptions AOptions) {
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  // The style comes before any measure, since the line height and the wrapping depend on it.
  canvas.GetFont()->SetStyle(AStyle);
  const StringView texte = SansBlancs(ATexte);
  if (texte.empty()) return RectVide(ARect);
  const bool surligner = !FMotsRecherches.empty();
  const int32_t h = canvas.TextHeight(u"0");
  const int32_t M = AGrille.MargeCelluleZoomee();
  const int32_t m = M / 2;
  TRect r = ARect;
  // The vertical margins are taken only if a full line still fits. With a line of 13 and a margin
  // of 4, half of it is 2, so a cell of 17 or more loses 2 at top and bottom. A cell of 16 keeps
  // its full height, and its text is centred whatever AVertical asks.
  if (r.Height() >= h + 2 * m) {
    r.Top += m;
    r.Bottom -= m;
  } else {
    AVertical = taVerticalCenter;
  }
  // ADecalageGauche replaces the margin only on the left of left-aligned text. For the other
  // alignments its value does not count, except that -1 removes both side margins.
  if (AAlignement == taLeftJustify) {
    r.Left += ADecalageGauche;
    r.Right -= M;
  } else if (ADecalageGauche != -1) {
    r.Left += M;
    r.Right -= M;
  }
  // Wrapping is considered only when two full lines fit in what the margins leave.
  const bool multiligne = r.Height() >= 2 * h;
  // A cell of one line measures nothing.
  int32_t t = h;
  if (multiligne) {
    t = HauteurMesuree(canvas, texte, r.Width(), DT_WORDBREAK | DT_NOPREFIX | DT_WORD_ELLIPSIS);
    // A text too high is cut to whole lines, so no line shows only its upper part. With 45 pixels
    // and lines of 13, 45 % 13 is 6 and the height becomes 39, three lines.
    if (t > r.Height()) t = r.Height() - r.Height() % h;
  }
  const int32_t haut = AVertical == taAlignBottom      ? r.Bottom - t
                       : AVertical == taVerticalCenter ? r.Top + (r.Height() - t) / 2
                                                       : r.Top;
  // Moving the top also shortens the rectangle: the height passed on below runs from the first
  // line of text to the bottom margin.
  r.Top = haut;
  if (!multiligne) {
    AOptions |= dtoSingleLine;
  } else if (surligner) {
    const uint32_t format = FormatDrawText(AlignementTexte(AAlignement), 0);
    // TexteSurligne writes a single line, so text that takes more than one goes through the HTML
    // document, which can wrap and highlight together.
    if (HauteurMesuree(canvas, texte, r.Width(), format) > h)
      return DansCellule(TexteHtmlSurligne(AGrille, r, texte, AAlignement, AStyle), ARect);
    // The text fits on one line, so the options received are replaced, not completed, to send it
    // to TexteSurligne below.
    AOptions = dtoSingleLine | dtoNoEllipsis;
  }
  if (surligner && AOptions & dtoSingleLine)
    return DansCellule(
        TexteSurligne(AGrille, r, haut, texte, AAlignement, AStyle, AOptions, AState), ARect);
  // DansCellule limits the returned rectangle only; the drawing is already done when it runs.
  return DansCellule(DessinerTexteXY(canvas, r.Left, haut, r.Width(), r.Height(), texte,
                                     AlignementTexte(AAlignement), AStyle, AOptions, clNone),
                     ARect);
}

// Highlights words in a single line in two passes: first the background behind each character, in
// the highlight or the normal colour, then the whole text in one piece with a clear brush.
TRect TProceduresPeinture::TexteSurligne(TVeskListe& AGrille, const TRect& ARect, int32_t AHaut,
                                         StringView ATexte, TAlignment AAlignement,
                                         TFontStyles AStyle, TypeDrawTextOptions AOptions,
                                         TListQovDrawState AState) {
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  const std::vector<std::pair<size_t, size_t>> plages = PlagesSurlignees(ATexte, FMotsRecherches);
  // The words are not in this text, so it is drawn the ordinary way.
  if (plages.empty())
    return DessinerTexteXY(canvas, ARect.Left, AHaut, ARect.Width(), ARect.Height(), ATexte,
                           AlignementTexte(AAlignement), AStyle, AOptions, clNone);
  const int32_t largeur = canvas.TextWidth(ATexte);
  const int32_t h = canvas.TextHeight(u"0");
  // The starting point is worked out here because the backgrounds must line up with the letters.
  // It can fall left of the cell: a centred text 120 wide in 100 starts 10 pixels before
  // ARect.Left.
  const int32_t x0 = AAlignement == taRightJustify ? ARect.Right - largeur
                     : AAlignement == taCenter     ? ARect.Left + (ARect.Width() - largeur) / 2
                                                   : ARect.Left;
  TBrush& brosse = *canvas.GetBrush();
  // A clear brush gives no background to restore around the words, so the colour of the cell's
  // state is used; otherwise the brush still has the colour the cell was filled with.
  const TColor base =
      brosse.GetStyle() == bsClear ? AGrille.CouleurEtat(AState) : brosse.GetColor();
  brosse.SetStyle(bsSolid);
  int32_t x = x0;
  // If the first character measures 7 and the first two together 12, the second gets a background
  // of 5, from x0 + 7. Summing widths measured one by one could drift away from the written text.
  for (size_t k = 0; k < ATexte.size(); ++k) {
    // From the widths of the prefixes: the text is written in one piece, whose glyphs need not
    // fall on whole pixels one by one.
    const int32_t w = canvas.TextWidth(ATexte.substr(0, k + 1)) - (x - x0);
    const bool dansPlage = std::any_of(plages.begin(), plages.end(), [k](const auto& APlage) {
      // Each range includes its first position and excludes its second: a range of 2 and 5 covers
      // characters 2, 3 and 4.
      return k >= APlage.first && k < APlage.second;
    });
    brosse.SetColor(dansPlage ? kCouleurSurlignage : base);
    // The character that reaches the right edge has its background cut there, and the rest of the
    // text needs none.
    if (x + w >= ARect.Right) {
      canvas.FillRect({x, AHaut, ARect.Right, AHaut + h});
      break;
    }
    // On the left, a character wholly outside the cell paints nothing and one that straddles the
    // edge is painted from the edge on.
    if (x > ARect.Left)
      canvas.FillRect({x, AHaut, x + w, AHaut + h});
    else if (x + w > ARect.Left)
      canvas.FillRect({ARect.Left, AHaut, x + w, AHaut + h});
    x += w;
  }
  // The brush must be clear for the text, or writing it would cover the highlights just painted.
  brosse.SetStyle(bsClear);
  // The full extent of the text, which can pass the cell's edges; DessinerTexteCellule cuts it
  // back with DansCellule.
  const TRect ecrit{x0, AHaut, x0 + largeur, AHaut + h};
  canvas.TextRect({std::max(x0, ARect.Left), AHaut, ARect.Right, AHaut + h}, x0, AHaut, ATexte);
  brosse.SetColor(base);
  return ecrit;
}

// Draws wrapped text with its highlights through an HTML document built anew at each call, with
// the canvas font, the cell's alignment and the memo line spacing.
TRect TProceduresPeinture::TexteHtmlSurligne(TVeskListe& AGrille, const TRect& ARect,
                                             StringView ATexte, TAlignment AAlignement,
                                             TFontStyles AStyle) {
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  const StringView alignement = AAlignement == taRightJustify ? u"text-align: right;"
                                : AAlignement == taCenter     ? u"text-align: center;"
                                                              : u"";
  THtmlDocument document;
  const TFont& police = *canvas.GetFont();
  document.SetDefaultFont(police.GetName(), police.GetSize(), AStyle);
  document.Reglages().LineSpacing = TContexteHtml::lsMemo;
  // The cell's font colour, the selection's included, rather than the document's default.
  document.Reglages().OverrideFontColor = police.GetColor();
  // The text is converted before it enters the markup; put in as it stands, a less-than sign in a
  // cell would be read as the start of a tag.
  document.SetHTMLString(
      Format(u"<div style=\"%s\">%s</div>", {String(alignement), TexteMultiligneVersHtml(ATexte)}));
  // The search works on the content just loaded, and the colours must be set before Draw. They go
  // on the parent of each match, which carries the style. The font colour is set again so that the
  // word keeps the cell's own.
  for (THtmlInLine* trouve : document.SearchWords(FMotsRecherches, {})) {
    trouve->GetParent()->SetColorBack(kCouleurSurlignage);
    trouve->GetParent()->SetColorFont(canvas.GetFont()->GetColor());
  }
  THtmlDocument::TypeDrawErrors erreurs = 0;
  // The caller has painted the cell, selection included, so the document must not erase the
  // background under its text.
  return document.Draw(canvas, ARect, THtmlDocument::Option(THtmlDocument::doDoNotEraseBkg),
                       erreurs);
}

// The end point is excluded, so the line covers AX1 to AX2 - 1. It calls Tracer directly, without
// TProcedureEnCours, and is therefore traced even when drawn within another procedure.
TRect TProceduresPeinture::DessinerLigneTitre(TVeskListe& AGrille, int32_t AX1, int32_t AY,
                                              int32_t AX2) {
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  canvas.GetPen()->SetColor(AGrille.FCouleurLignesFixes);
  canvas.GetPen()->SetWidth(1);
  canvas.MoveTo(AX1, AY);
  canvas.LineTo(AX2, AY);
  return AGrille.Tracer(u"DessinerLigneTitre", {AX1, AY, AX2, AY + 1});
}

// Draws the sort triangle of a title: upwards when the direction of the criterion is 1, downwards
// otherwise.
TRect TProceduresPeinture::DessinerMarqueTri(TVeskListe& AGrille, const TRect& ARect,
                                             int32_t ACritere) {
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  int8_t sens[2] = {1, 1};  // without adapter, both ascending
  if (AGrille.GetInterfaceur()) AGrille.GetInterfaceur()->GetSensTris(sens[0], sens[1]);
  // The range test comes first because ACritere counts from 1 and indexes an array of two; any
  // other value skips the array and points up.
  const int32_t direction =
      ACritere >= 1 && ACritere <= 2 && sens[ACritere - 1] != 1 ? kDirectionBas : kDirectionHaut;
  int32_t y = 0;
  const int32_t taille = AGrille.GetTailleFlecheTri(ARect, y);
  const TColor accent = GetCouleurBleue(false);
  const TColor blanc{0xFFFFFF};
  // The second criterion is told apart by its swapped colours and a triangle two pixels smaller.
  // In a width of 20 with a size of 10, the first starts at 5 and measures 10, the second starts
  // at 6 and measures 8, so both share the same centre.
  const TRect rect = ACritere == 2
                         ? DessinerTriangle(canvas, ARect.Left + (ARect.Width() - taille + 2) / 2,
                                            y, taille - 2, direction, blanc, accent)
                         : DessinerTriangle(canvas, ARect.Left + (ARect.Width() - taille) / 2, y,
                                            taille, direction, accent, blanc);
  return AGrille.Tracer(u"DessinerMarqueTri", rect);
}

// The outline is four filled bands two pixels thick, all inside ARect, so neighbouring cells are
// not touched and the content stays visible: a cell of 100 by 20 keeps 96 by 16. The bands overlap
// at the corners, which changes nothing since they share one colour.
TRect TProceduresPeinture::DessinerContourSelection(TVeskListe& AGrille, const TRect& ARect) {
  TCanvas& canvas = *AGrille.GetCanvasDessin();
  const TColor couleur = AGrille.GetCouleurSelectionTrame();
  Remplir(canvas, {ARect.Left, ARect.Top, ARect.Right, ARect.Top + 2}, couleur);
  Remplir(canvas, {ARect.Left, ARect.Bottom - 2, ARect.Right, ARect.Bottom}, couleur);
  Remplir(canvas, {ARect.Left, ARect.Top, ARect.Left + 2, ARect.Bottom}, couleur);
  Remplir(canvas, {ARect.Right - 2, ARect.Top, ARect.Right, ARect.Bottom}, couleur);
  return AGrille.Tracer(u"DessinerContourSelection", ARect);
}
