/*
 * Runs the ordinary painting of cells on capture canvases and reads back their text, width or
 * picture. CreerCanvasCapture pushes a canvas on a stack and LibererCanvasCapture pops it; the
 * calls between work on the last one pushed. PeindreCelluleCapture fills the shared work cell,
 * empties the canvas for that cell's rectangle and then paints. CapturerCellulesColonne uses these
 * to turn a whole column into cell records, left in FCellulesColonne.
 */
#include "CommunProduits/Affichage/Listes/CaptureOuverte.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/ParcoursLignesHote.h"

namespace {

// The side of the area a capture lays the grid out on: every column and row fits.
constexpr int32_t kCoteCapture = 65535;

}  // namespace

TCanvasExportCSV& TVeskListe::CreerCanvasCapture(TModeExport AMode) {
  // Measured on the real canvas beneath, in the cell font.
  TCanvas& reel = FCanvasDessin ? *FCanvasDessin : *GetCanvas();
  // Only the outermost capture sets the standard font; a nested one takes the drawing canvas's
  // font as it stands.
  if (FCanvasCapture.empty()) SetPoliceStandard();
  // Has to come before the canvas is created, whose constructor copies its reference font from the
  // real canvas.
  reel.GetFont()->Assign(*GetCanvasDessin()->GetFont());
  // Held by pointer, so a nested capture that makes the vector grow leaves references to the
  // earlier canvases valid.
  FCanvasCapture.push_back(
      std::make_unique<TCanvasExportCSV>(reel, MargeCelluleZoomee(), ValeurZoomee(2), AMode));
  return *FCanvasCapture.back();
}

void TVeskListe::LibererCanvasCapture() {
  if (!FCanvasCapture.empty()) FCanvasCapture.pop_back();
}

void TVeskListe::PreparerCelluleCapture(const TRect& ARect) {
  if (EnCapture()) FCanvasCapture.back()->PrepareNextCellExportCSV(ARect);
}

void TVeskListe::EtendreCapture(const TRect& ARect) {
  if (EnCapture()) FCanvasCapture.back()->UpdateRect(ARect);
}

int32_t TVeskListe::GetLargeurCapturee() const {
  return EnCapture() ? FCanvasCapture.back()->GetWidth() : 0;
}

TGraphic* TVeskListe::GetImageCapturee() const {
  return EnCapture() ? FCanvasCapture.back()->GetGraphic() : nullptr;
}

String TVeskListe::GetTexteCapture() const {
  return EnCapture() ? FCanvasCapture.back()->GetTexte() : String();
}

void TVeskListe::CalcDrawInfoCapture(TListQovDrawInfo& ADrawInfo) {
  CalcDrawInfoXY(ADrawInfo, kCoteCapture, kCoteCapture, 0);
}

// The record returned is the shared FMetaExport: the next cell captured overwrites it.
TMetaInfosCell& TVeskListe::PeindreCelluleCapture(const TListQovDrawInfo& ADrawInfo, int32_t ACol,
                                                  int32_t ARow, const TRect& ARect) {
  TMetaInfosCell& meta = RemplirCelluleTravail(ACol, ARow, ARect);
  PreparerCelluleCapture(ARect);
  DessinerCellule(ADrawInfo, meta);
  return meta;
}

TMetaInfosCell& TVeskListe::RemplirCelluleTravail(int32_t ACol, int32_t ARow, const TRect& ARect) {
  TMetaInfosCell& meta = FMetaExport;
  meta.Invalider();
  meta.FInitialized = true;
  meta.FInfoCol = GetInfoColonneAffichee(ACol);
  meta.FLeftCol = meta.FRightCol = ACol;
  meta.AssignPosCellRect(ACol, ARow, ARect);
  const bool donnee = ARow >= FFixedRows;
  meta.FState = {};
  // A data row's cell in a fixed column is fixed too, yet is still filled from its article below;
  // only title rows take the default properties.
  if (!donnee || ACol < FFixedCols) {
    meta.FState.Inclure(TQovDrawState::gdFixed);
    meta.FState.Inclure(TQovDrawState::gdNotEditable);
  }
  if (donnee) {
    meta.FState.Inclure(TQovDrawState::gdAlternate1);
    if (meta.FInfoCol && !meta.FInfoCol->GetEditable())
      meta.FState.Inclure(TQovDrawState::gdNotEditable);
    TLigneMetaInfosCells ligne;
    if (GetNumeroArticle(ARow, ligne.NumeroArticle, false)) {
      ligne.InfosCumul.NumeroArticle = ligne.NumeroArticle;
      ligne.CumulRempli = FInterfaceur->GetInfosCumul(ligne.NumeroArticle, ligne.InfosCumul);
      ligne.InfosCumul.NumeroArticle = ligne.NumeroArticle;
    }
    RemplirInfosCellule(meta, ARect, ligne.NumeroArticle, ligne, ACol, ARow);
  } else {
    meta.FInfosCell.DefaultsProps(ARect, {ACol, ARow});
  }
  return meta;
}

void TVeskListe::CapturerCellulesColonne(int32_t ACol, int32_t AMode) {
  FCellulesColonne.clear();
  if (ACol < 0 || ACol >= FColCount) return;
  TListQovDrawInfo geometrie;
  CalcDrawInfoCapture(geometrie);
  // An open meCalcInfoCell capture is reused whatever AMode says; otherwise one is opened here and
  // freed on leaving.
  const bool enHtml = EnCapture() && FCanvasCapture.back()->GetModeExport() == meCalcInfoCell;
  std::unique_ptr<TCaptureOuverte> capture;
  if (!enHtml)
    capture = std::make_unique<TCaptureOuverte>(*this, AMode == 1 ? meCalcInfoCell : meInfosCell);
  TParcoursLignesHote parcours(*FListeHote);
  FCellulesColonne.reserve(static_cast<size_t>(std::max(FRowCount, 0)));
  TRect rect = CellRectSur(ACol, 0, geometrie, false);
  rect.Bottom = rect.Top + GetHauteurLigne(0);
  for (int32_t ligne = 0; ligne < FRowCount; ++ligne) {
    TypeInfosCell& cellule = FCellulesColonne.emplace_back();
    // Title rows keep an entry holding only their position, so that an index in FCellulesColonne
    // is the row number.
    if (ligne >= FFixedRows || FFixedRows == 0) {
      parcours.Acceder({ACol, ligne});
      // The cell is painted, and its text interpreted, only when GetInfosCell returns false.
      if (!GetInfosCell(ACol, ligne, rect, cellule)) {
        PeindreCelluleCapture(geometrie, ACol, ligne, rect);
        const String texte = GetTexteCapture();
        if (!texte.empty()) cellule.CreateDepuisTexte(texte);
      }
    }
    cellule.FCellPos = {ACol, ligne};
    if (ligne + 1 < FRowCount) {
      const int32_t hauteur = GetHauteurLigne(ligne + 1);
      // The rectangle moves down row by row: heights 20 and 30 with a line of 1 give 0..20, then
      // 21..51.
      rect.Top = rect.Bottom + geometrie.EffectiveVertLineWidth;
      rect.Bottom = rect.Top + hauteur;
    }
  }
  parcours.Fermer();
}

std::vector<String> TVeskListe::GetNomsColonnes() const {
  std::vector<String> noms;
  noms.reserve(static_cast<size_t>(FColonnesAffichees.Count()));
  for (const TAbstractInfoColonne* colonne : FColonnesAffichees) noms.push_back(colonne->Nom);
  return noms;
}
