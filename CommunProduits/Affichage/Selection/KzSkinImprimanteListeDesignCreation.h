#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"

// How the print-settings panel of lists builds its controls. Main thread.

// A control placed in a group box without alignment lies this much lower, under the caption.
inline constexpr int32_t kHauteurTitreGroupe = 17;

// What follows a caption before its field.
inline constexpr char16_t kSuffixeLibelle[] = u" :";

// A control of the panel, named and parented (none: parented later).
template <class T>
T* CreerControlePanneau(T*& AChamp, TComponent* AProprietaire, StringView ANom,
                        TWinControl* AParent) {
  CreerComposantDans(AChamp, AProprietaire);
  AChamp->SetName(ANom);
  if (AParent) AChamp->SetParent(AParent);
  return AChamp;
}

inline void AlignerAvecMarges(TControl& AControle, const TMargins& AMarges) {
  AControle.SetMargins(AMarges);
  AControle.SetAlignWithMargins(true);
}

// A spacer the owner may open: no height and no margins until it gets a height.
inline void PreparerEspaceur(TKzSkinPanel& APanel, TAlign AAlign, const TMargins& AMarges) {
  APanel.BevelOuter = bvNone;
  APanel.SetAlign(AAlign);
  APanel.SetHeight(0);
  APanel.SetMargins(AMarges);
  APanel.SetAlignWithMargins(false);
}
