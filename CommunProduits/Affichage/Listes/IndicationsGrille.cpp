// The hint of the point under the mouse, from the first source that gives one: the HTML of a
// cell, a draw control, the hints recorded while painting (a picture's before its cell's), a
// cumul button, a bottom cell, then the cell's own text when it does not fit.
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/IndicationHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Listes/CanevasCapture.h"
#include "CommunProduits/Affichage/Listes/MatricePeinture.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"

namespace {

constexpr int32_t kDelaiReaffichageHint = 400;

}  // namespace

String TVeskListe::GetHintDessin(TPoint APoint) const {
  const TypeHintCellule* trouve = nullptr;
  for (auto hint = FHintsCellules.rbegin(); hint != FHintsCellules.rend(); ++hint) {
    TRect rect = hint->Rect;
    rect.Right = std::min(rect.Right, GetWidth());
    if (!PtInRect(rect, APoint)) continue;
    if (hint->Picto) {
      trouve = &*hint;
      break;
    }
    if (!trouve) trouve = &*hint;
  }
  if (!trouve) return {};
  // Only a cell the program built as HTML hints in HTML; any other text shows as typed.
  return trouve->Html ? trouve->Texte : TexteHintExterne(trouve->Texte);
}

bool TVeskListe::HintBoutonCumulAuPoint(TPoint APoint, String& AHint) {
  const TMetaInfosCell* meta = MetaCelluleAuPoint(APoint);
  if (!meta || meta->FCadran != cCentral || meta->FPositionCell.Y < FFixedRows) return false;
  const TypeInfoCumul& cumul = meta->FInfosCumul;
  if (!cumul.Initialized || cumul.FLevel >= cumul.FLevelMax) return false;
  TypeBoutonCumul genre{};
  if (BoutonCumulEn(cumul, APoint.X - OrigineBoutonsCumul(cumul, meta->FCellRect), genre) < 0)
    return false;
  return FListeHote->HintBoutonCumul(meta->FNumeroArticle, genre, AHint);
}

String TVeskListe::HintControleAuPoint(TPoint APoint) {
  for (const TListeControlesDessin& liste : FControlesDessin)
    for (const auto& controle : liste)
      if (controle->GetVisible() && controle->ContientPoint(APoint))
        return TexteHintExterne(controle->GetHintAt(APoint.X, APoint.Y));
  return {};
}

bool TVeskListe::TexteCelluleAuPoint(TPoint APoint, String& ATexte, int32_t& ALargeur) {
  ATexte.clear();
  ALargeur = 0;
  const TMetaInfosCell* meta = MetaCelluleAuPoint(APoint);
  if (!meta) return false;
  TCanvas* ancien = FCanvasDessin;
  TCanvasExportCSV capture(*GetCanvas(), MargeCelluleZoomee(), ValeurZoomee(2), meCalcInfoCell);
  FCanvasDessin = &capture;
  try {
    FMetaExport = *meta;
    capture.PrepareNextCellExportCSV(meta->FCellRect);
    DessinerCellule(FDrawInfo, FMetaExport);
  } catch (...) {
    FCanvasDessin = ancien;
    throw;
  }
  FCanvasDessin = ancien;
  ATexte = capture.GetTexte();
  ALargeur = capture.GetWidth();
  return true;
}

String TVeskListe::HintCelluleAuPoint(TPoint APoint, bool& AFin) {
  AFin = false;
  String hint;
  if (HintBoutonCumulAuPoint(APoint, hint)) {
    AFin = true;
    return hint;
  }
  const TMetaInfosCell* meta = MetaCelluleAuPoint(APoint);
  if (meta && meta->FInfoCol && meta->FCadran == cBottom) {
    AFin = true;
    return TexteHintExterne(meta->FInfoCol->HintFixedBottomRow(meta->FPositionCell.Y));
  }
  if (FEtatGrille != 0 && FEtatGrille != 5) return {};
  if (FListeHote->RemplirHint(APoint, hint)) {
    AFin = true;
    return hint;
  }
  if (!meta) return {};
  // The cell's text when the cell is too narrow for it.
  const int32_t largeur = meta->FCellRect.Width();
  String texte;
  int32_t besoin = 0;
  if (!TexteCelluleAuPoint(APoint, texte, besoin) || besoin <= largeur) return {};
  // A captured HTML cell comes back marked by the capture, which escaped its texts.
  return EstTexteHtml(texte) ? texte : TexteHintExterne(texte);
}

void TVeskListe::TraiterHint(TMessage& AMessage) {
  TImplemente::WndProc(AMessage);
  if (Dragging()) return;
  auto& info = *reinterpret_cast<THintInfo*>(AMessage.LParam);
  const TPoint point = info.CursorPos;
  String texte = GetHintHtml(point);
  if (texte.empty()) texte = HintControleAuPoint(point);
  if (texte.empty()) texte = GetHintDessin(point);
  bool fin = false;
  if (texte.empty()) texte = HintCelluleAuPoint(point, fin);
  // The developers' view: the procedures that painted the cell, then its report.
  if (EspionPeintureActif || FListeHote->VisualiseurOuvert()) {
    const TListCoord cellule = MouseCoord(point.X, point.Y);
    if (EspionPeintureActif && cellule.X >= 0 && cellule.X < FColCount && cellule.Y >= 0) {
      ProcsPeintureCellule(cellule);
      texte = HintProcsPeinture(texte);
    }
    texte = RapportCellule(texte, point.X, point.Y);
    fin = false;
  }
  info.HintStr = texte;
  if (!fin) info.ReshowTimeout = texte.empty() ? 0 : kDelaiReaffichageHint;
}
