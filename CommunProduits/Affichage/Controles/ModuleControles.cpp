#include "CommunProduits/Affichage/Controles/ModuleControles.h"

#include "CommunProduits/Affichage/Controles/CurseursPersonnalises.h"
#include "CommunProduits/Affichage/Controles/FicheBase.h"

namespace {

int32_t GChercheurFiches = 0;

void InitialiserControles() {
  InstallerChargementCurseurs();
  GChercheurFiches = RegisterFindGlobalComponentProc(&TrouverFicheGlobale);
}

void FinaliserControles() { UnregisterFindGlobalComponentProc(GChercheurFiches); }

}  // namespace

const TModule ModuleControles{"Controles", &InitialiserControles, &FinaliserControles};
