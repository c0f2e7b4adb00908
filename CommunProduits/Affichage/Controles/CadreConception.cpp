/*
 * Draws a dotted outline round a control and, inside it, an optional label built from the
 * control's name, class and bounds.
 */
#include "CommunProduits/Affichage/Controles/CadreConception.h"

#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Base/Format.h"

void DessinerCadreConception(TCanvas& ACanvas, TWinControl& AControle, uint8_t AContenu,
                             uint8_t AAlignementH, uint8_t AAlignementV) {
  TRect rect = AControle.GetClientRect();
  ACanvas.GetPen()->SetColor(clGrayText);
  ACanvas.GetPen()->SetStyle(psDot);
  ACanvas.Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom);
  ACanvas.GetFont()->SetColor(clGrayText);
  ACanvas.GetFont()->SetStyle(fsBold | fsUnderline);
  // The outline is already drawn at this point. The canvas keeps the pen and font settings made
  // above, on this exit as on the others.
  if ((AContenu & kConceptionSansTexteSiEnfants) && AControle.GetControlCount() > 0) return;
  rect = {rect.Left + 2, rect.Top + 2, rect.Right - 2, rect.Bottom - 2};
  String texte;
  if (AContenu & kConceptionNomEtClasse)
    texte = Format(u"%s: %s", {AControle.GetName(), AControle.ClassName()});
  if (AContenu & kConceptionLimites)
    texte += Format(
        u", Left: %d, Top: %d, Width: %d, Height: %d",
        {AControle.GetLeft(), AControle.GetTop(), AControle.GetWidth(), AControle.GetHeight()});
  if (texte.empty()) return;
  // DT_BOTTOM and DT_VCENTER act only with DT_SINGLELINE, which is not passed, so the vertical
  // place is obtained by moving Top.
  if (AAlignementV == 1 || AAlignementV == 2) {
    TRect mesure = rect;
    // DT_CALCRECT draws nothing and resizes the rectangle it is given, hence the copy.
    DrawTextDessin(ACanvas, texte, mesure, DT_CALCRECT | DT_LEFT | DT_TOP | DT_WORDBREAK);
    const int32_t ecart = rect.Height() - mesure.Height();
    // With 100 pixels available and a text 30 high, bottom puts Top 30 above Bottom, and centre
    // lowers it by 70 / 2 = 35.
    rect.Top = AAlignementV == 1 ? rect.Bottom - mesure.Height() : rect.Top + ecart / 2;
  }
  static constexpr uint32_t kHorizontal[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  static constexpr uint32_t kVertical[] = {DT_TOP, DT_BOTTOM, DT_VCENTER};
  DrawTextDessin(ACanvas, texte, rect, kHorizontal[AAlignementH % 3] | kVertical[AAlignementV % 3]);
}
