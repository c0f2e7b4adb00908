// The six zoom levels of the list, their ratios, and the wheel that zooms or scrolls.
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/ComboDessine.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"

namespace {

// Gathers wheel movement into whole notches and sends each one to a single use: moving the item of
// an open drop-down, changing the zoom level when Ctrl is held, or scrolling by one row. A new
// level is stored before the ratios are computed, since the measured fonts depend on it; only then
// does the host lay out again and the list repaint.
constexpr int32_t kNiveauZoomMax = 6;
constexpr int32_t kMargeCelluleZoom = 4;
constexpr int32_t kDeltaCran = 120;

}  // namespace

bool TVeskListe::ZoomAutorise() const { return FZoomAutorise && FListeHote->ZoomPossible(); }

void TVeskListe::ReinitialiserZoom(bool AInvalider) {
  FListeHote->EtatBoutonsZoom(false, true);
  // At level 1 the ratios and threshold stay as they are; only the buttons have been refreshed.
  if (FNiveauZoom == 1) return;
  FNiveauZoom = 1;
  MesurerChiffre();
  FRatioZoomV = 1.0;
  FRatioZoom = 1.0;
  FSeuilHauteurZoom = (ValeurSelonDPI(kMargeCelluleZoom, GetDPI()) + FTailleChiffre.cy) * 2;
  if (AInvalider) Invalidate();
}

void TVeskListe::CalculerRatiosZoom() {
  TCanvas& canvas = *GetCanvasDessin();
  TFont& police = *canvas.GetFont();
  police.SetStyle(0);
  police.SetSize(TaillePoliceSelonZoom(GetNiveauZoomPolice(), fontDefault));
  const TSize base = canvas.TextExtent(u"0");
  SetPoliceStandard();
  const TSize niveau = canvas.TextExtent(u"0");
  // An empty measurement keeps the previous ratios and avoids dividing by zero.
  if (base.cx <= 0 || base.cy <= 0) return;
  const double ratioV = static_cast<double>(niveau.cy) / base.cy;
  SetRatiosZoom(ratioV, ratioV * niveau.cx / base.cx);
}

void TVeskListe::Zoomer(int32_t ADelta) {
  if (ZoomAutorise()) {
    // A list never zoomed yet starts from level 1, which also sets the buttons.
    if (FNiveauZoom <= 1) ReinitialiserZoom(false);
    const int32_t niveau = std::clamp(FNiveauZoom + ADelta, 1, kNiveauZoomMax);
    FListeHote->EtatBoutonsZoom(niveau > 1, niveau < kNiveauZoomMax);
    // At a limit, such as level 6 plus 1 clamped back to 6, nothing is measured or laid out again.
    if (niveau == FNiveauZoom) return;
    FNiveauZoom = niveau;
    CalculerRatiosZoom();
    FListeHote->Reagencer();
    Invalidate();
  }
  if (ListeDeroulante && ListeDeroulante->DroppedDown()) ListeDeroulante->Hide();
}

bool TVeskListe::DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) {
  return Roulette(1, AShift, AMousePos);
}

bool TVeskListe::DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) {
  return Roulette(-1, AShift, AMousePos);
}

// ASens 1: the wheel rolled towards the user (down), -1 away from the user (up).
bool TVeskListe::Roulette(int32_t ASens, TShiftState AShift, TPoint) {
  if (ListeDeroulante && ListeDeroulante->DroppedDown()) {
    ListeDeroulante->SetItemIndex(std::max(0, ListeDeroulante->GetItemIndex() + ASens));
    return false;
  }
  if (FEnEdition) return false;
  if (AShift & ssCtrl) {
    // The sign flips because rolling up arrives as -1 but must raise the level.
    Zoomer(-ASens);
    return true;
  }
  if (!FListeHote->AscenseurVerticalActif()) return false;
  if (ASens > 0) {
    const TListCoord max = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, FDrawInfo);
    if (FTopLeft.Y < max.Y) MoveTopLeft(FTopLeft.X, FTopLeft.Y + 1);
  } else if (FTopLeft.Y > FFixedRows) {
    MoveTopLeft(FTopLeft.X, FTopLeft.Y - 1);
  }
  return true;
}

bool TVeskListe::TraiterRoulette(TMessage& AMessage, TShiftState AShift, TPoint APoint) {
  // The high word is signed: 0xFF88 counts as -120. Partial movements add up across messages, so
  // three of 50 make 150, which gives one upward notch and leaves 30.
  FResteRoulette += static_cast<int16_t>((AMessage.WParam >> 16) & 0xFFFF);
  bool traitee = false;
  while (FResteRoulette >= kDeltaCran || FResteRoulette <= -kDeltaCran) {
    const bool haut = FResteRoulette > 0;
    FResteRoulette += haut ? -kDeltaCran : kDeltaCran;
    traitee |= haut ? DoMouseWheelUp(AShift, APoint) : DoMouseWheelDown(AShift, APoint);
  }
  // A message that completes no notch also ends here, its Result untouched.
  if (!traitee) return false;
  AMessage.Result = 1;
  return true;
}
