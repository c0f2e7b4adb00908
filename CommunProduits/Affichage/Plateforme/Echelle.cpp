// The scaling of controls between resolutions (declared in Controles.h).
#include "CommunProduits/Affichage/Plateforme/Controles.h"

namespace {

int32_t Echelle(int32_t AValeur, int32_t AM, int32_t AD) { return MulDiv(AValeur, AM, AD); }

}  // namespace

void TControl::ChangeScale(int32_t AM, int32_t AD) {
  if (AM == AD) return;
  for (int32_t* limite : {&FConstraints.MinWidth, &FConstraints.MinHeight, &FConstraints.MaxWidth,
                          &FConstraints.MaxHeight})
    *limite = Echelle(*limite, AM, AD);
  SetMargins({Echelle(FMargins.Left, AM, AD), Echelle(FMargins.Top, AM, AD),
              Echelle(FMargins.Right, AM, AD), Echelle(FMargins.Bottom, AM, AD)});
  // A parent's font reaches its children by CM_PARENTFONTCHANGED, sent as its height changes:
  // the new dpi must be there by then.
  if (!FParentFont) {
    FFont.SetPixelsPerInch(AM);
    FFont.SetHeight(Echelle(FFont.GetHeight(), AM, AD));
  }
  SetBounds(Echelle(GetLeft(), AM, AD), Echelle(GetTop(), AM, AD), Echelle(GetWidth(), AM, AD),
            Echelle(GetHeight(), AM, AD));
}

void TWinControl::ChangeScale(int32_t AM, int32_t AD) {
  if (AM == AD) return;
  // Children move by their scaling only, never by their anchors meanwhile; the anchors then take
  // the scaled bounds as set by hand.
  DisableAlign();
  TControl::ChangeScale(AM, AD);
  FPadding = {Echelle(FPadding.Left, AM, AD), Echelle(FPadding.Top, AM, AD),
              Echelle(FPadding.Right, AM, AD), Echelle(FPadding.Bottom, AM, AD)};
  for (TControl* enfant : std::vector<TControl*>(FControls)) {
    enfant->ChangeScale(AM, AD);
    enfant->RetenirAncrage();
  }
  EnableAlign();
}
