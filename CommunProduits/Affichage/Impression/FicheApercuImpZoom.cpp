// The toolbar of the preview: pages, zoom, and the keys and wheel that stand for them.
#include "CommunProduits/Affichage/Impression/FicheApercuImp.h"

#include <algorithm>
#include <cmath>

#include "CommunProduits/Affichage/Impression/CibleRapport.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"

namespace {

// Turns clicks, typed values, keys and the wheel into a page number or a zoom. Page changes go
// straight to AfficherPageApercu with the thumbnails rebuilt, while zoom changes go through
// AppliquerZoom, which leaves the thumbnails alone. Keys and wheel call the same click handlers as
// the buttons, so the limits stay in one place.
constexpr TypeZoom kPasZoom = 20;
// Above it Zoom + reaches the maximum; below kZoomMoinsPlein Zoom - reaches the minimum.
constexpr TypeZoom kZoomPlusPlein = 220;
constexpr TypeZoom kZoomMoinsPlein = 40;

}  // namespace

void TFicheApercuImp::BoutonPremierePageClick(TObject*) { AfficherPageApercu(1, true); }

void TFicheApercuImp::BoutonPagePrecClick(TObject*) {
  if (FPageCourante > 1) AfficherPageApercu(FPageCourante - 1, true);
}

void TFicheApercuImp::BoutonPageSuivClick(TObject*) {
  // The test is needed even though the button is disabled on the last page, because the wheel over
  // the thumbnails calls this handler directly.
  if (FRapport && FPageCourante < FRapport->GetNumeroDernierePage())
    AfficherPageApercu(FPageCourante + 1, true);
}

void TFicheApercuImp::BoutonDernierePageClick(TObject*) {
  if (FRapport) AfficherPageApercu(FRapport->GetNumeroDernierePage(), true);
}

void TFicheApercuImp::EditPageChange(TObject*) {
  if (FMiseAJourEditions) return;
  // The fraction is dropped, so 3.7 shows page 3; a number outside the report is ignored by
  // AfficherPageApercu.
  AfficherPageApercu(static_cast<int32_t>(std::trunc(EditPage->GetValue())), true);
}

void TFicheApercuImp::AppliquerZoom(TypeZoom AZoom) {
  // Stored first, because the redraw computes the page's rectangle from it.
  FZoom = AZoom;
  Redessiner();
}

// A step or a typed zoom matches none of the three preset modes, so their buttons come up.
void TFicheApercuImp::RelacherBoutonsZoom() {
  for (TKzFlatBoutonImage* mode : {BoutonZoomAjuste, BoutonZoom100, BoutonZoomLargeur})
    mode->SetDown(false);
}

void TFicheApercuImp::BoutonZoomPlusClick(TObject*) {
  RelacherBoutonsZoom();
  // From 220 a step gives 240; from 221 on it goes to the maximum.
  AppliquerZoom(FZoom > kZoomPlusPlein ? kZoomMax : FZoom + kPasZoom);
}

void TFicheApercuImp::BoutonZoomMoinsClick(TObject*) {
  RelacherBoutonsZoom();
  // From 40 a step gives 20; below 40 it goes to the minimum.
  AppliquerZoom(FZoom < kZoomMoinsPlein ? kZoomMin : FZoom - kPasZoom);
}

void TFicheApercuImp::EditZoomChange(TObject*) {
  if (FMiseAJourEditions) return;
  RelacherBoutonsZoom();
  AppliquerZoom(static_cast<TypeZoom>(EditZoom->GetValue()));
}

void TFicheApercuImp::BoutonZoom100Click(TObject*) {
  BoutonZoom100->SetDown(true);
  AppliquerZoom(100);
}

void TFicheApercuImp::BoutonZoomAjusteClick(TObject*) {
  BoutonZoomAjuste->SetDown(true);
  Ajuster(false);
}

void TFicheApercuImp::BoutonZoomLargeurClick(TObject*) {
  BoutonZoomLargeur->SetDown(true);
  Ajuster(true);
}

// The zoom that shows the whole page (or its width) in the box, with the non-printable margins on
// both sides.
void TFicheApercuImp::Ajuster(bool ALargeurSeule) {
  TMetafile* page = FRapport ? FRapport->GetPageApercu(FPageCourante) : nullptr;
  // A page without a size would make the ratios below divide by zero.
  if (!page || page->GetMMWidth() <= 0 || page->GetMMHeight() <= 0) return;
  const TPoint marges = MargesNonImprimablesEcran();
  const double largeur = PixelsEnMillimetres(SBApercu->GetClientWidth() - 2 * marges.X - 1);
  const double hauteur = PixelsEnMillimetres(SBApercu->GetClientHeight() - 2 * marges.Y - 1);
  const double rapportLargeur = largeur / (page->GetMMWidth() / 100.0);
  const double rapportHauteur = hauteur / (page->GetMMHeight() / 100.0);
  // Fitting the width alone may leave the page taller than the box, to be scrolled.
  const double rapport = ALargeurSeule ? rapportLargeur : std::min(rapportHauteur, rapportLargeur);
  // Rounding down and taking one more off keeps the page slightly inside the box. Without margins,
  // a box 800 pixels wide at 96 dpi offers 799 pixels, or 211.4 mm; for a 210 mm page the ratio is
  // 1.0067, giving 100, then 99.
  const auto zoom = static_cast<TypeZoom>(std::floor(100 * rapport)) - 1;
  AppliquerZoom(std::clamp(zoom, kZoomMin, kZoomMax));
}

void TFicheApercuImp::BoutonFermerClick(TObject*) { Close(); }

void TFicheApercuImp::WndProc(TMessage& AMessage) {
  // Ctrl with the keypad's + or -, which the form sees before its controls.
  if (AMessage.Msg == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0) {
    // A disabled button lets the key continue to the normal handling below.
    if (AMessage.WParam == VK_ADD && BoutonZoomPlus->GetEnabled()) {
      BoutonZoomPlusClick(BoutonZoomPlus);
      return;
    }
    if (AMessage.WParam == VK_SUBTRACT && BoutonZoomMoins->GetEnabled()) {
      BoutonZoomMoinsClick(BoutonZoomMoins);
      return;
    }
  }
  TKzSkinForm::WndProc(AMessage);
}

bool TFicheApercuImp::FiltrerEntrees(TMsg& AMessage) {
  if (AMessage.message != WM_MOUSEWHEEL || !GetVisible()) return false;
  TControl* cible = FindControl(AMessage.hwnd);
  // Only wheel messages meant for this form or a control within it are considered; true tells the
  // caller the message was taken.
  if (!cible || (cible != this && !ContainsControl(cible))) return false;
  return Molette(cible, GET_WHEEL_DELTA_WPARAM(AMessage.wParam),
                 (AMessage.wParam & MK_CONTROL) != 0);
}

// True when the wheel was taken here; the page's box scrolls itself otherwise.
bool TFicheApercuImp::Molette(TControl* ACible, int16_t ADelta, bool ACtrl) {
  const bool surPage = ACible == SBApercu || SBApercu->ContainsControl(ACible);
  const bool surMiniatures = ACible == ListeMiniatures || ListeMiniatures->ContainsControl(ACible);
  const bool versLeHaut = ADelta > 0;
  if (surPage && ACtrl) {
    if (versLeHaut && BoutonZoomPlus->GetEnabled()) BoutonZoomPlusClick(BoutonZoomPlus);
    if (!versLeHaut && BoutonZoomMoins->GetEnabled()) BoutonZoomMoinsClick(BoutonZoomMoins);
    // Taken even when the zoom is at its limit, so that Ctrl with the wheel never scrolls the
    // page.
    return true;
  }
  if (surMiniatures && !ACtrl) {
    // Over the thumbnails the wheel turns pages instead of scrolling the strip.
    if (versLeHaut)
      BoutonPagePrecClick(BoutonPagePrec);
    else
      BoutonPageSuivClick(BoutonPageSuiv);
    return true;
  }
  if (surPage) return false;
  // Elsewhere on the form the wheel is passed to the page's box. The delta goes back into the high
  // word, and the unsigned cast stops a negative one from spreading its sign: -120 becomes 0xFF88,
  // then 0xFF880000.
  SBApercu->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(ADelta)) << 16, 0);
  return true;
}
