/*
 * Pairs the start and the end of the controls' registrations in one TModule. The end undoes them
 * in reverse order; only the cursor loading has no counterpart there.
 */
#include "CommunProduits/Affichage/Controles/ModuleControles.h"

#include "CommunProduits/Affichage/Controles/ConteneursSkinnes.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/CrochetsEditions.h"
#include "CommunProduits/Affichage/Controles/CurseursPersonnalises.h"
#include "CommunProduits/Affichage/Controles/FicheBase.h"
#include "CommunProduits/Affichage/Controles/FicheToast.h"

namespace {

// Handle returned by the registration, kept because the same value has to be handed back to
// unregister the form finder.
int32_t GChercheurFiches = 0;

void InitialiserControles() {
  InstallerChargementCurseurs();
  GChercheurFiches = RegisterFindGlobalComponentProc(&TrouverFicheGlobale);
  EnregistrerDescriptionToast();
  EnregistrerCrochetsControlesStd();
  EnregistrerCrochetsConteneurs();
  EnregistrerCrochetsEditions();
}

void FinaliserControles() {
  RetirerCrochetsEditions();
  RetirerCrochetsConteneurs();
  RetirerCrochetsControlesStd();
  RetirerDescriptionToast();
  UnregisterFindGlobalComponentProc(GChercheurFiches);
}

}  // namespace

const TModule ModuleControles{"Controles", &InitialiserControles, &FinaliserControles};
