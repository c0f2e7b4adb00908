/*
 * Serves a list's columns to the statistics and shows their answers back in the list. Cells are
 * captured from the list on first demand and kept in the column itself with their dominant kind,
 * so later requests reuse them. Going the other way, columns are highlighted or selected through
 * their own flags, while single cells are framed directly on the list's painted bitmap. That
 * drawing comes after a forced repaint, because the repaint would cover it.
 */
#include "CommunProduits/Affichage/Listes/GenStatsObjectListe.h"

#include <algorithm>
#include <cstddef>

#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"

KZ_CHAINE_RESSOURCE(GenStatsObjectListe, Niveau, u"Niveau %d");

namespace {

TRect CadreGrandi(const TRect& ARect, int32_t AMarge) {
  return {ARect.Left - AMarge, ARect.Top - AMarge, ARect.Right + AMarge, ARect.Bottom + AMarge};
}

// Outlined with the canvas pen, the inside left as it is.
void ContourCadre(TCanvas& ACanvas, const TRect& ARect, TColor ACouleur) {
  ACanvas.GetPen()->SetColor(ACouleur);
  ACanvas.Rectangle(ARect);
}

}  // namespace

// The position in the shown columns serves as the grid column number in the calls to the list.
int32_t TGenStatsObjectListe::ColonneAffichee(const TAbstractInfoColonneBase* AColonne) const {
  const TTableInfoColonneOrdonnee& colonnes = FListe.GetColonnesAffichees();
  for (int32_t i = 0; i < colonnes.Count(); ++i)
    if (static_cast<const TAbstractInfoColonneBase*>(colonnes[i]) == AColonne) return i;
  return -1;
}

bool TGenStatsObjectListe::ChargerCellulesColonne(TAbstractInfoColonneBase* AColonne) {
  const int32_t colonne = AColonne ? ColonneAffichee(AColonne) : -1;
  if (colonne < 0) return false;
  // Cells already held are not captured again. A column without data rows stays empty and is
  // therefore captured at each call.
  if (!AColonne->FStatInfosCell.empty()) return true;
  FListe.CapturerCellulesColonne(colonne, 0);
  const std::vector<TypeInfosCell>& cellules = FListe.GetCellulesColonne();
  // The title rows head the captured cells and are left out. Their number is held between 0 and
  // the cell count, so the start iterator stays in range: 2 fixed rows out of 5 cells keep the
  // last 3.
  const auto titres = static_cast<ptrdiff_t>(
      std::min<size_t>(static_cast<size_t>(std::max(FListe.GetFixedRows(), 0)), cellules.size()));
  AColonne->FStatInfosCell.assign(cellules.begin() + titres, cellules.end());
  AColonne->FStatTypeCell = TVeskListe::GetTypeCellDominant(AColonne->FStatInfosCell);
  return true;
}

std::vector<TAbstractInfoColonneBase*> TGenStatsObjectListe::GetColonnes(String& ANomTri1,
                                                                         String& ANomTri2) {
  const THoteListe& hote = FListe.Hote();
  // Sort ranks start at 1; a missing sort gives an empty name.
  ANomTri1 = hote.NombreTris() >= 1 ? hote.NomColonneTri(1) : String();
  ANomTri2 = hote.NombreTris() >= 2 ? hote.NomColonneTri(2) : String();
  return {FListe.GetColonnesAffichees().begin(), FListe.GetColonnesAffichees().end()};
}

String TGenStatsObjectListe::GetNomCellule(TPoint APosition) {
  return FListe.AdresseCellule({APosition.X, APosition.Y});
}

TAbstractInfoColonneBase* TGenStatsObjectListe::GetColonne(int32_t AIndex) {
  return FListe.GetColonnesAffichees()[AIndex];
}

std::array<String, 9> TGenStatsObjectListe::GetNomsNiveaux() {
  std::array<String, 9> noms;
  for (size_t k = 0; k < noms.size(); ++k)
    noms[k] = Format(ChargerChaine(GenStatsObjectListe_RS_Niveau), {static_cast<int32_t>(k + 1)});
  // A host of another class, or one without a vertical scroll bar, keeps the numbered names.
  const auto* hote = dynamic_cast<const TKzCustomSkinListe*>(&FListe.Hote());
  if (!hote || !hote->GetAscenseurV()) return noms;
  for (int32_t b = 0; b < 10; ++b) {
    const TKzSkinListeBoutonImage* bouton = hote->GetAscenseurV()->GetBoutonNiveau(b);
    if (!bouton) continue;
    // Tags run opposite to the entries: with 4 levels, tag 0 gives entry 3 and tag 3 gives entry
    // 0. The signed type lets a tag that is too large turn negative and be refused below.
    const intptr_t index = hote->GetNombreNiveaux() - 1 - bouton->Tag;
    if (index >= 0 && index < static_cast<intptr_t>(noms.size()))
      noms[static_cast<size_t>(index)] = bouton->GetHint();
  }
  return noms;
}

void TGenStatsObjectListe::RestaurerListe(TAbstractInfoColonneBase* AColonne,
                                          TAbstractInfoColonneBase* AColonneSurlignee) {
  // Cleared on all shown columns first, so that no earlier highlight stays beside the new one.
  for (TAbstractInfoColonne* colonne : FListe.GetColonnesAffichees()) colonne->Highlighted = false;
  if (AColonneSurlignee) AColonneSurlignee->Highlighted = true;
  // A column already selected is left as it is, and one no longer shown cannot be selected.
  if (AColonne && !AColonne->Selected) {
    const int32_t colonne = ColonneAffichee(AColonne);
    if (colonne >= 0) FListe.SelectionnerColonneUnique(colonne);
  }
  FListe.Invalidate();
}

void TGenStatsObjectListe::SurlignerCellules(std::span<const TListCoord> ACellules) {
  // Scrolled before the repaint, so that the frames fall on the rows the frame shows.
  if (!ACellules.empty()) FListe.RendreCelluleVisible(ACellules.front());
  // Invalidate only asks for a paint; Update runs it at once, so the bitmap is fresh before the
  // frames are drawn on it.
  FListe.Invalidate();
  FListe.Update();
  TBitmap& trame = FListe.GetTrame();
  // A list never painted has no frame to draw on.
  if (trame.GetWidth() == 0 || trame.GetHeight() == 0) return;
  TCanvas& canvas = *trame.GetCanvas();
  for (const TListCoord& cellule : ACellules)
    DessinerCadreSurbrillance(canvas, FListe.CellRect(cellule.X, cellule.Y, false),
                              FListe.JeuCouleurs.CouleurFoncee);
  FListe.Presenter();
}

void TGenStatsObjectListe::DessinerCadreSurbrillance(TCanvas& ACanvas, const TRect& ARect,
                                                     TColor AAccent) {
  // ContourCadre changes only the pen colour, so the width, style and clear brush set here hold
  // for every outline below. A filled brush would paint over the cells.
  ACanvas.GetPen()->SetWidth(1);
  ACanvas.GetPen()->SetStyle(psSolid);
  ACanvas.GetBrush()->SetStyle(bsClear);
  const TRect r = CadreGrandi(ARect, 1);
  // The bands join the cell to the top and left edges. A cell at 100, 40, 180, 60 gives r = 99,
  // 39, 181, 61, a column band 99, 0, 181, 61 and a row band 0, 39, 181, 61.
  const TRect bandeColonne{r.Left, 0, r.Right, r.Bottom};
  const TRect bandeLigne{0, r.Top, r.Right, r.Bottom};
  for (const TRect& bande : {bandeColonne, bandeLigne}) {
    ContourCadre(ACanvas, bande, AAccent);
    ContourCadre(ACanvas, CadreGrandi(bande, 1), clWhite);
  }
  // Drawn after the bands so that the rings stay whole where the bands cross them: white, two
  // accent rings, then white outwards.
  ContourCadre(ACanvas, r, clWhite);
  ContourCadre(ACanvas, CadreGrandi(r, 1), AAccent);
  ContourCadre(ACanvas, CadreGrandi(r, 2), AAccent);
  ContourCadre(ACanvas, CadreGrandi(r, 3), clWhite);
}
