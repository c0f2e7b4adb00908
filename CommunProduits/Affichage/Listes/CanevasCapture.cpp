/*
 * Records what a cell's painting draws: its texts, the area they cover, the last picture and a
 * cell record, as far as the mode asks for them. Text calls end in AjouterTexte and pictures come
 * through Draw or StretchDraw; in the measuring modes both grow the area through UpdateRect, from
 * which GetWidth takes the cell's width. PrepareNextCellExportCSV has to precede each cell, since
 * texts and area add up until then. Once AjouterHtml has set FEncodeHtml, later texts are added
 * escaped and GetTexte returns marked HTML.
 */
#include "CommunProduits/Affichage/Listes/CanevasCapture.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Affichage/Listes/TextesCellule.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

TCanvasExportCSV::TCanvasExportCSV(TCanvas& ACanvas, int32_t ACellPadding, int32_t APicPadding,
                                   TModeExport AMode)
    : FCellPadding(ACellPadding), FPicPadding(APicPadding), FModeExport(AMode) {
  FFont.Assign(*ACanvas.GetFont());
  // Measuring goes by FFont, copied at creation, so font changes the painting makes on this canvas
  // do not alter it. The real canvas keeps the font it is given here.
  FTextExtentProc = [this, &ACanvas](StringView ATexte) {
    // Only what differs, so that measuring stays cheap.
    TFont& police = *ACanvas.GetFont();
    if (police.GetHeight() != FFont.GetHeight() || police.GetStyle() != FFont.GetStyle() ||
        police.GetPixelsPerInch() != FFont.GetPixelsPerInch() ||
        police.GetName() != FFont.GetName()) {
      police.SetName(FFont.GetName());
      police.SetPixelsPerInch(FFont.GetPixelsPerInch());
      police.SetHeight(FFont.GetHeight());
      police.SetStyle(FFont.GetStyle());
    }
    return ACanvas.TextExtent(ATexte);
  };
  ViderInfos();
}

void TCanvasExportCSV::ViderInfos() {
  FTextes.clear();
  FGraphic = nullptr;
  FRect = {};
  // Undoes the font the previous cell's painting left on this canvas.
  GetFont()->Assign(FFont);
  FMinOffset = 0;
}

void TCanvasExportCSV::PrepareNextCellExportCSV(const TRect& ARect) {
  ViderInfos();
  FCellRect = ARect;
}

TSize TCanvasExportCSV::TextExtent(StringView ATexte) { return FTextExtentProc(ATexte); }

void TCanvasExportCSV::TextOut(int32_t AX, int32_t AY, StringView ATexte) {
  AjouterTexte(AX, AY, ATexte);
}

void TCanvasExportCSV::TextRect(const TRect& ARect, int32_t, int32_t, StringView ATexte) {
  AjouterTexte(ARect.Left, ARect.Top, ATexte);
}

TSize TCanvasExportCSV::AjouterTexte(int32_t AX, int32_t AY, StringView ATexte) {
  const StringView texte = Rogner(ATexte);
  if (texte.empty()) return {};
  switch (FModeExport) {
    case meCalcSize:
    case meCalcInfoCell: {
      TSize taille{};
      String ajout;
      // Once HTML was met the text is only escaped: it is not measured and leaves the area as it
      // is.
      if (FModeExport == meCalcInfoCell && FEncodeHtml) {
        ajout = TexteMultiligneVersHtml(texte);
      } else {
        taille = TextExtent(texte);
        if (taille.cx > 0) UpdateRect(Bounds(AX, AY, taille.cx, taille.cy));
        ajout = texte;
      }
      if (FModeExport == meCalcInfoCell) {
        if (!FTextes.empty()) FTextes.push_back(u' ');
        FTextes += ajout;
      }
      return taille;
    }
    case meCSV:
    case meInfosCell: {
      const String avant(Rogner(FTextes));
      FTextes = avant.empty() ? String(texte) : avant + u" " + String(texte);
      return {};
    }
  }
  return {};
}

void TCanvasExportCSV::AjouterHtml(StringView AHtml) {
  if (FModeExport != meCalcInfoCell) return;
  FInfoCell.CreateHtmlStd(AHtml);
  // Only the first fragment converts the earlier texts; converting them again would escape the
  // markup already added.
  if (!FEncodeHtml) {
    FEncodeHtml = true;
    FTextes = TexteMultiligneVersHtml(FTextes);
  }
  FTextes.push_back(u' ');
  FTextes += AHtml;
}

void TCanvasExportCSV::AjouterElementPng(TGraphic* AGraphic) {
  const auto* png = dynamic_cast<const TKzPngImage*>(AGraphic);
  if (png == nullptr) return;
  // The side follows the drawing order: left before any text, right after one. In meCalcSize no
  // text is kept, so it is always left.
  FInfoCell.AddElementsToCell(
      {TElementInfo::CreatePng(png->GetNomRessource(), u"", taVerticalCenter)},
      FTextes.empty() ? taLeftJustify : taRightJustify);
}

void TCanvasExportCSV::Draw(int32_t AX, int32_t AY, TGraphic* AGraphic) {
  FGraphic = AGraphic;
  if (AGraphic == nullptr || (FModeExport != meCalcSize && FModeExport != meCalcInfoCell)) return;
  UpdateRect(Bounds(AX, AY, AGraphic->GetWidth() + FPicPadding, AGraphic->GetHeight()));
  AjouterElementPng(AGraphic);
}

void TCanvasExportCSV::Draw(int32_t AX, int32_t AY, TGraphic* AGraphic, uint8_t) {
  Draw(AX, AY, AGraphic);
}

void TCanvasExportCSV::StretchDraw(const TRect& ARect, TGraphic* AGraphic) {
  FGraphic = AGraphic;
  if (AGraphic == nullptr || (FModeExport != meCalcSize && FModeExport != meCalcInfoCell)) return;
  AjouterElementPng(AGraphic);
  UpdateRect(ARect);
}

void TCanvasExportCSV::UpdateRect(const TRect& ARect) {
  if (IsRectEmpty(FRect)) {
    FRect = ARect;
    FMinOffset = ARect.Left;
    return;
  }
  // The gap between side-by-side items is a digit's height. With 16, an area of 5..45 and a new
  // item of 5..25 in the same rows end at 45 + 20 + 16 = 81.
  const int32_t ecart = TextExtent(u"0").cy;
  const TRect commun = IntersectRect(ARect, FRect);
  if (commun.Width() > 0 && commun.Height() > 0) {
    // Overlapping items stand side by side: what was drawn at one point all shows.
    FRect.Right += ARect.Width() + ecart;
    // Only the part of the height not shared is added: items in the same rows add nothing.
    FRect.Bottom += ARect.Height() - commun.Height();
  } else {
    // The union itself: keeping the first item's corner with the union's size would shift the
    // area right of what was drawn once an item lies left of it, and a third item would then be
    // measured against the wrong area.
    FRect = UnionRect(FRect, ARect);
  }
  FMinOffset = std::min(FMinOffset, ARect.Left);
}

// Counted from the cell's left edge: an item 40 wide starting at 104 in a cell starting at 100
// needs 44.
int32_t TCanvasExportCSV::GetWidth() const { return FRect.Width() + FMinOffset - FCellRect.Left; }

String TCanvasExportCSV::GetTexte() const {
  if (FModeExport != meCalcInfoCell) return FTextes;
  return FEncodeHtml ? MarquerTexteHtml(FTextes, FRect.Width()) : ProtegerTexteBrut(FTextes);
}
