// The hint of the point under the mouse: the hints recorded while painting (a picture's before
// its cell's), else the host's hint of a cumul button.
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

#include "CommunProduits/Affichage/Controles/IndicationHtml.h"
#include "CommunProduits/Affichage/Listes/MatricePeinture.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"

namespace {

constexpr int32_t kDelaiReaffichageHint = 400;

}  // namespace

String TVeskListe::GetHintDessin(TPoint APoint) const {
  const TypeHintCellule* trouve = nullptr;
  for (const TypeHintCellule& hint : FHintsCellules) {
    if (!PtInRect(hint.Rect, APoint)) continue;
    if (hint.Picto) {
      trouve = &hint;
      break;
    }
    if (!trouve) trouve = &hint;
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
  if (BoutonCumulEn(cumul, APoint.X - meta->FCellRect.Left, genre) < 0) return false;
  AHint = FListeHote->HintBoutonCumul(meta->FNumeroArticle, genre);
  return true;
}

void TVeskListe::TraiterHint(TMessage& AMessage) {
  TImplemente::WndProc(AMessage);
  if (Dragging()) return;
  auto& info = *reinterpret_cast<THintInfo*>(AMessage.LParam);
  String texte = GetHintDessin(info.CursorPos);
  if (texte.empty() && HintBoutonCumulAuPoint(info.CursorPos, texte)) {
    info.HintStr = texte;
    return;
  }
  info.HintStr = texte;
  info.ReshowTimeout = texte.empty() ? 0 : kDelaiReaffichageHint;
}
