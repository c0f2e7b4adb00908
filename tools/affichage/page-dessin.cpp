/*
 * Shows drawing sheets in a scroll box, under a row holding a theme button, a drawing zone and
 * four glyph images. TPlanches arranges five sheets in three columns: Mesurer computes the total
 * size and Paint draws each sheet at its place, both from the same size functions at the current
 * dpi. WM_DEMO_DPI makes it measure itself again. The scroll box owns the controls and belongs to
 * AParent.
 */
#include "tools/affichage/page-dessin.h"

#include <algorithm>
#include <string>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/ImagePlimFont.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Dessin/ZoneDessin.h"
#include "CommunProduits/Affichage/Plateforme/BoiteDefilement.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Themes.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "tools/affichage/dpi-demo.h"
#include "tools/affichage/planches-dessin.h"

namespace {

// The sheets, each drawn into a bitmap of its own, in a control of their size.
class TPlanches final : public TCustomControl {
 public:
  KZ_CLASSE(TPlanches, TCustomControl)
  using TCustomControl::TCustomControl;

  // Its size at the form's dpi, its corner kept.
  void Mesurer() {
    const int32_t dpi = PPIControle(this);
    const int32_t ecart = ValeurSelonDPI(8, dpi);
    const TSize jeux = TaillePlancheJeuxCouleurs(dpi);
    const TSize textes = TaillePlancheTextes(dpi);
    const TSize marques = TaillePlancheMarques(dpi);
    const TSize formes = TaillePlancheFormes(dpi);
    const TSize glyphes = TaillePlancheGlyphes(dpi);
    // The right column starts after the first column, the wider sheet of the second and two gaps.
    // With a gap of 8 and widths of 300, 200 and 250, that is 300 + 250 + 16 = 566. Paint repeats
    // this formula, and the two must stay equal or the last column is cut or misplaced.
    const int32_t droite = jeux.cx + std::max(textes.cx, marques.cx) + 2 * ecart;
    // The height is that of the tallest column; the second and third each stack two sheets with a
    // gap between them.
    SetBounds(GetLeft(), GetTop(), droite + std::max(formes.cx, glyphes.cx),
              std::max({jeux.cy, textes.cy + ecart + marques.cy, formes.cy + ecart + glyphes.cy}));
  }

 protected:
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_DEMO_DPI) return Mesurer();
    TCustomControl::WndProc(AMessage);
  }

  void Paint() override {
    TCanvas& canvas = *GetCanvas();
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.GetBrush()->SetColor(GetCouleurFond());
    canvas.FillRect(GetClientRect());
    const int32_t dpi = PPIControle(this);
    const int32_t ecart = ValeurSelonDPI(8, dpi);
    // Each sheet draws from (0, 0) in a bitmap of exactly its own size, so it needs no knowledge
    // of its place and cannot spill over a neighbour. The bitmap lives only until it has been
    // copied to the canvas.
    const auto planche = [&](TPoint AOrigine, TSize ATaille, auto ADessiner) {
      TBitmap bitmap;
      bitmap.SetSize(ATaille.cx, ATaille.cy);
      ADessiner(*bitmap.GetCanvas(), dpi);
      canvas.Draw(AOrigine.X, AOrigine.Y, &bitmap);
    };
    // The colour sets on the left, the texts over the marks on their right, then the shapes.
    const TSize jeux = TaillePlancheJeuxCouleurs(dpi);
    const TSize textes = TaillePlancheTextes(dpi);
    const TSize marques = TaillePlancheMarques(dpi);
    planche({0, 0}, jeux, &DessinerPlancheJeuxCouleurs);
    planche({jeux.cx + ecart, 0}, textes, &DessinerPlancheTextes);
    planche({jeux.cx + ecart, textes.cy + ecart}, marques, &DessinerPlancheMarques);
    const int32_t droite = jeux.cx + std::max(textes.cx, marques.cx) + 2 * ecart;
    const TSize formes = TaillePlancheFormes(dpi);
    // DessinerPlancheFormes takes a third argument, so a lambda adapts it to the two that planche
    // passes.
    planche({droite, 0}, formes,
            [](TCanvas& ACanvas, int32_t ADpi) { DessinerPlancheFormes(ACanvas, ADpi, nullptr); });
    planche({droite, formes.cy + ecart}, TaillePlancheGlyphes(dpi), &DessinerPlancheGlyphes);
  }
};

// Switches the theme at each click: the library option, then the layer's system colours, whose
// switch repaints every form.
class TBoutonTheme final : public TCustomControl {
 public:
  KZ_CLASSE(TBoutonTheme, TCustomControl)
  using TCustomControl::TCustomControl;

  void Click() override {
    // A reference, so that the flip below changes the option itself and not a copy.
    bool& sombre = OptionsLibrairies().GestionThemesVCL.ModeSombre;
    sombre = !sombre;
    // Comes after the option is flipped, so the repaint that it causes finds the option and the
    // colours in agreement.
    TStyleManager::SetStyle(sombre ? kThemeSombre : kThemeClair);
  }

 protected:
  void Paint() override {
    TCanvas& canvas = *GetCanvas();
    const TRect client = GetClientRect();
    // The pressed look stands for the dark mode being on, read at each painting, so the button
    // keeps no state of its own.
    DessinerCadreEtat(canvas, client, EstModeSombre() ? FBITI_Down : FBITI_Normal, true, false,
                      clNone, clNone, clNone, clNone);
    canvas.GetBrush()->SetStyle(bsClear);
    DessinerTexteCentreVerticalement(canvas, client, GetCaption(), taCenter, dtoSingleLine, clNone);
  }
};

}  // namespace

void CreerPageDessin(TWinControl& AParent) {
  auto* page = CreerComposant<TScrollBox>(&AParent);
  page->SetBorderStyle(bsNone);
  page->SetAlign(alClient);
  page->SetParent(&AParent);
  auto* planches = CreerComposant<TPlanches>(page);
  planches->SetParent(page);
  // The row above spans y 20 to 48, so the sheets start at 60. The size is left empty because
  // Mesurer sets it, once the parent is known and with it the form's dpi.
  planches->SetBounds(20, 60, 0, 0);
  planches->Mesurer();
  auto* bouton = CreerComposant<TBoutonTheme>(page);
  bouton->SetCaption(u"Thème sombre");
  bouton->SetBoundsRect(Bounds(20, 20, 120, 28));
  bouton->SetParent(page);

  // A drawing zone that lights up under the pointer and tells where it is in its hint.
  auto* zone = CreerComposant<TKzDrawingZone>(page);
  zone->SetBoundsRect(Bounds(160, 20, 200, 28));
  zone->SuiviSurvol = true;
  zone->SetShowHint(true);
  zone->OnCustomDraw = [](TKzDrawingZone* AZone, TCanvas& ACanvas, TDrawContexts AContextes) {
    const TRect rect{0, 0, AZone->GetWidth(), AZone->GetHeight()};
    // The fill must come before the brush is made clear for the text, or the background would not
    // be painted.
    ACanvas.GetBrush()->SetColor(AContextes.Contient(dcRollOver) ? 0xF0D8B0 : GetCouleurFond());
    ACanvas.FillRect(rect);
    ACanvas.GetBrush()->SetStyle(bsClear);
    DessinerTexteCentreVerticalement(ACanvas, rect, u"Zone de dessin", taCenter, dtoSingleLine,
                                     clNone);
  };
  zone->OnHintZone = [](TObject*, int32_t AX, int32_t AY, String& AHint) {
    // The position is built as plain ASCII, digits, signs, a comma and a space, so it can be
    // widened one character at a time: a pointer at 12, 5 gives "Pointeur en 12, 5".
    const std::string position = std::to_string(AX) + ", " + std::to_string(AY);
    AHint = u"Pointeur en " + String(position.begin(), position.end());
  };
  // The zone joins the page only once its handlers are set, so its first drawing already goes
  // through OnCustomDraw.
  zone->SetParent(page);

  // Glyph images: the default bug, a framed envelope with a tick, a lock in a colour, disabled.
  const TypeInfoChar infos[] = {
      TypeInfoChar::CreateBasic(C_icon_bug, clNone, efsNormal, rNormal),
      TypeInfoChar::CreateFull(C_icon_envelope, fsCheckAll, taAlignBottom, fcNone, efsNormal),
      TypeInfoChar::CreateBasic(C_icon_lock, 0x2060A0, efsNormal, rNormal),
      TypeInfoChar::CreateFull(C_icon_folder_close, fsLock, taAlignBottom, fcNone, efsNormal)};
  // The bound is the number of entries in infos, and the tests on i below refer to their order.
  // The images are 28 wide at a step of 34, so they start at 380, 414, 448 and 482 with 6 pixels
  // between them.
  for (int32_t i = 0; i < 4; ++i) {
    auto* image = CreerComposant<TKzPlimFontImage>(page);
    image->SetBoundsRect(Bounds(380 + i * 34, 20, 28, 28));
    image->SetInfoChar(infos[i]);
    image->SetEncadre(i == 1);
    image->SetEnabled(i != 3);
    image->SetParent(page);
  }
}
