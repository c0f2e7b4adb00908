#pragma once

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"

// One paint procedure's call: the outermost one of a cell reports its name and result to the
// grid's trace when it returns; nested ones only count depth.
class TProcedureEnCours {
 public:
  TProcedureEnCours(TProceduresPeinture& ATable, TVeskListe& AGrille, StringView ANom)
      : FTable(ATable), FGrille(AGrille), FNom(ANom) {
    ++FTable.FProfondeur;
  }
  TProcedureEnCours(const TProcedureEnCours&) = delete;
  TProcedureEnCours& operator=(const TProcedureEnCours&) = delete;
  ~TProcedureEnCours() {
    if (!FRendu) --FTable.FProfondeur;
  }
  TRect Rendre(const TRect& ARect) {
    FRendu = true;
    if (--FTable.FProfondeur == 0) FGrille.Tracer(FNom, ARect);
    return ARect;
  }

 private:
  TProceduresPeinture& FTable;
  TVeskListe& FGrille;
  StringView FNom;
  bool FRendu = false;
};
