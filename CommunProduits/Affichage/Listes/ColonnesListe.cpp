/*
 * Measures a column's default width on its grid's canvas, and keeps the pointer lists in which the
 * grid finds, moves and replaces its columns. The width comes from a sample cell, a row of zeros,
 * a fixed figure or the bold title and sample string, and measured texts go through one helper
 * that puts the font style back. Without a grid there is no canvas, so texts measure zero and the
 * dpi comes from DPICourant. A list deletes its columns only when built as their owner. Ranks
 * count from 1, indexes from 0.
 */
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

namespace {

// The margin on each side of a measured text, at 96 dpi.
constexpr int32_t kMargeTexte = 4;

}  // namespace

TCanvas* TAbstractInfoColonne::GetCanvas() {
  return QOVStringList ? QOVStringList->GetCanvas() : nullptr;
}

void TAbstractInfoColonne::SetFixed(bool AValue) {
  TAbstractInfoColonneBase::SetFixed(AValue);
  if (!AValue) return;
  // Hidden through the grid first, so that the grid is signalled; clearing Autorisee then stops it
  // from being shown again.
  if (QOVStringList) QOVStringList->SetColonneVisible(Numero, false);
  Autorisee = false;
}

template <class F>
int32_t TAbstractInfoColonne::MesurerAvecStyle(TFontStyles AStyle, F AMesurer) {
  TCanvas* canvas = GetCanvas();
  if (!canvas) return 0;
  // Starts from the grid's font, because the shared canvas may still carry the font of an earlier
  // drawing.
  if (QOVStringList) canvas->GetFont()->Assign(*QOVStringList->GetFont());
  const TFontStyles ancien = canvas->GetFont()->GetStyle();
  canvas->GetFont()->SetStyle(AStyle);
  try {
    const int32_t largeur = AMesurer(*canvas);
    canvas->GetFont()->SetStyle(ancien);
    return largeur;
  } catch (...) {
    // The style is put back on failure too, since the canvas is shared with the grid's drawing.
    canvas->GetFont()->SetStyle(ancien);
    throw;
  }
}

bool TAbstractInfoColonne::GetLargeurChaineTypeCol(int32_t& ALargeur) {
  ALargeur = 0;
  // dwDefault marks a column without a sample cell; the caller then falls back on the other ways
  // to find a width.
  if (ChaineTypeCol.FDrawCell == dwDefault) return false;
  const String texte = ChaineTypeCol.ToString(iceDefault);
  ALargeur = MesurerAvecStyle(ChaineTypeCol.FFontStyle,
                              [&](TCanvas& ACanvas) { return ACanvas.TextWidth(texte); });
  return true;
}

// The first case that applies wins: sample cell, then FNombreDefaultChar zeros or the fixed 96 dpi
// width, then the wider of short title and initial string in bold. The fixed width is the one case
// without margins.
int32_t TAbstractInfoColonne::GetLargeurDefaultAuDPI() {
  const int32_t dpi = QOVStringList ? QOVStringList->GetDPI() : DPICourant();
  const int32_t marges = 2 * ValeurSelonDPI(kMargeTexte, dpi);
  int32_t largeur = 0;
  if (GetLargeurChaineTypeCol(largeur)) return largeur + marges;
  const TFontStyles style = QOVStringList ? QOVStringList->GetFont()->GetStyle() : 0;
  if (ChaineLargeurInitialeUC.empty()) {
    if (FNombreDefaultChar <= 0) return ValeurSelonDPI(FLargeurDefautDPI96, dpi);
    const String zeros(static_cast<size_t>(FNombreDefaultChar), u'0');
    return MesurerAvecStyle(style, [&](TCanvas& ACanvas) { return ACanvas.TextWidth(zeros); }) +
           marges;
  }
  return MesurerAvecStyle(style | fsBold,
                          [&](TCanvas& ACanvas) {
                            return std::max(ACanvas.TextWidth(TitreCourt),
                                            ACanvas.TextWidth(ChaineLargeurInitialeUC));
                          }) +
         marges;
}

// ATo is the index after removal: in A, B, C, D, Move(0, 2) leaves B, C, D and then gives B, C, A,
// D. A larger ATo appends; a bad AFrom throws from at().
void TTableInfoColonne::Move(int32_t AFrom, int32_t ATo) {
  TAbstractInfoColonne* colonne = FColonnes.at(AFrom);
  FColonnes.erase(FColonnes.begin() + AFrom);
  FColonnes.insert(FColonnes.begin() + std::clamp(ATo, 0, Count()), colonne);
}

void TTableInfoColonne::Remplacer(const TAbstractInfoColonne* AAncienne,
                                  TAbstractInfoColonne* ANouvelle) {
  std::replace(FColonnes.begin(), FColonnes.end(), const_cast<TAbstractInfoColonne*>(AAncienne),
               ANouvelle);
}

int32_t TTableInfoColonne::IndexOf(const TAbstractInfoColonne* AColonne) const {
  const auto it = std::find(FColonnes.begin(), FColonnes.end(), AColonne);
  return it == FColonnes.end() ? -1 : static_cast<int32_t>(it - FColonnes.begin());
}

void TTableInfoColonne::Clear() {
  std::vector<TAbstractInfoColonne*> colonnes;
  // The list is already empty when the deletes run, so nothing reached from a destructor finds a
  // half-freed column in it.
  colonnes.swap(FColonnes);
  if (FOwnsObjects)
    for (TAbstractInfoColonne* colonne : colonnes) delete colonne;
}

TAbstractInfoColonne* TTableInfoColonne::GetColonneParNom(StringView ANom) const {
  for (TAbstractInfoColonne* colonne : FColonnes)
    if (colonne->Nom == ANom) return colonne;
  return nullptr;
}

TAbstractInfoColonne* TTableInfoColonne::GetColonneParRang(int32_t ARang) const {
  return ARang >= 1 && ARang <= Count() ? FColonnes[ARang - 1] : nullptr;
}

TAbstractInfoColonne* TTableInfoColonne::GetColonneParNumero(int32_t ANumero) const {
  for (TAbstractInfoColonne* colonne : FColonnes)
    if (colonne->Numero == ANumero) return colonne;
  return nullptr;
}

// Only the two centred-text layouts change when there is a button; the others are returned as they
// are.
TPicTextPosition PositionTitreAvecBoutons(TPicTextPosition APosition, bool AAvecBouton) {
  if (!AAvecBouton) return APosition;
  if (APosition == ptpLeftPicCenterTxt) return ptpCenterPicRightTxt;
  if (APosition == ptpRightPicCenterTxt) return ptpCenterPicLeftTxt;
  return APosition;
}
