#pragma once

#include <cstdint>
#include <functional>

#include "CommunProduits/Affichage/Listes/InfosCellule.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"

// What a capture records: the CSV text, the size of the content, the cell record of what was
// drawn, the texts for cell records.
enum TModeExport : uint8_t { meCSV, meCalcSize, meCalcInfoCell, meInfosCell };

// A canvas without a device on which a list runs a cell's ordinary painting to turn it into text,
// a width, a picture or a cell record: it records the texts, HTML fragments and pictures drawn on
// it and the area they cover, and draws nothing. Texts are measured with the real canvas given at
// creation in the reference font, so captured widths equal painted ones. Graphic is the last
// picture drawn, not owned: read it right after the cell's painting, before the next
// PrepareNextCellExportCSV. Made by the list for one operation; main thread.
class TCanvasExportCSV : public TCanvas {
 public:
  // ACanvas must outlive the capture.
  TCanvasExportCSV(TCanvas& ACanvas, int32_t ACellPadding, int32_t APicPadding, TModeExport AMode);

  TGraphic* GetGraphic() const { return FGraphic; }
  const TypeInfosCell& GetInfoCell() const { return FInfoCell; }
  TModeExport GetModeExport() const { return FModeExport; }
  int32_t GetCellPadding() const { return FCellPadding; }
  int32_t GetPicPadding() const { return FPicPadding; }

  // The current cell's data emptied; the HTML state and the cell record last the capture's life.
  void ViderInfos();
  void PrepareNextCellExportCSV(const TRect& ARect);

  TSize TextExtent(StringView ATexte) override;
  void TextOut(int32_t AX, int32_t AY, StringView ATexte) override;
  // At the rectangle's top-left corner, whatever AX and AY say.
  void TextRect(const TRect& ARect, int32_t AX, int32_t AY, StringView ATexte) override;
  void Draw(int32_t AX, int32_t AY, TGraphic* AGraphic) override;
  void Draw(int32_t AX, int32_t AY, TGraphic* AGraphic, uint8_t AOpacity) override;
  void StretchDraw(const TRect& ARect, TGraphic* AGraphic) override;

  // The size measured, (0, 0) when the mode does not measure or the text is blank.
  TSize AjouterTexte(int32_t AX, int32_t AY, StringView ATexte);
  // From then on the texts are HTML (meCalcInfoCell only): the earlier ones escaped, the later
  // ones escaped as they come, so that no captured text becomes markup.
  void AjouterHtml(StringView AHtml);
  void UpdateRect(const TRect& ARect);
  // The width the cell's content needs.
  int32_t GetWidth() const;
  // In meCalcInfoCell once HTML was met, the list HTML marked with the captured width.
  String GetTexte() const;

 private:
  void AjouterElementPng(TGraphic* AGraphic);

  String FTextes;
  TGraphic* FGraphic = nullptr;
  TFont FFont;
  TRect FRect;
  int32_t FMinOffset = 0;
  TRect FCellRect;
  std::function<TSize(StringView)> FTextExtentProc;
  bool FEncodeHtml = false;
  int32_t FCellPadding;
  int32_t FPicPadding;
  TModeExport FModeExport;
  TypeInfosCell FInfoCell;
};
