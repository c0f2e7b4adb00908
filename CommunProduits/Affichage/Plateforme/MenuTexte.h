#pragma once

#include "CommunProduits/Affichage/Plateforme/Controles.h"

// The text controls' own context menu, for those without a PopupMenu: Annuler, Couper, Copier,
// Coller, Supprimer and Sélectionner tout with their accelerators, the layer's pop-up menu, never the toolkit's. The item
// chosen goes to the control as its message (WM_UNDO, WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR,
// EM_SETSEL 0 -1) once the menu has closed.
//
// Thread: main thread.
struct TEtatMenuTexte {
  bool Annuler = false;
  bool Couper = false;
  bool Copier = false;
  bool Coller = false;
  bool Supprimer = false;
  bool ToutSelectionner = false;
};

// What a control's state allows: a secret text (a password's) is neither cut nor copied; pasting
// needs text in the clipboard.
TEtatMenuTexte EtatMenuTexte(bool ALectureSeule, bool ASecret, bool AAnnulable, int32_t ASelection,
                             int32_t ALongueur);

// Shows the menu at the screen point and returns once it has closed.
void MenuContextuelTexte(TWinControl& AControle, TPoint AEcran, const TEtatMenuTexte& AEtat);
