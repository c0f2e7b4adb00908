#pragma once

#include "CommunProduits/Affichage/Selection/KzInfoColonneClientGraphique.h"
#include "console/assistance/TableAffTokenSAV.h"

class TFicheListeTokenSAV;

// The column's name in the list: its enumeration name ("colCoche" ... "colValidite").
String NomColonneToken(TypeColonneListeTokenSAV ACol);

// A column of the support access list, added to it; the check column alone is edited, by a
// click that toggles its row. Main thread.
class TInfoColonneToken final : public TKzInfoColonneClientGraphique {
 public:
  KZ_CLASSE(TInfoColonneToken, TKzInfoColonneClientGraphique)
  TInfoColonneToken(TypeColonneListeTokenSAV ACol, TTableAffTokenSAV& ATableAff,
                    TFicheListeTokenSAV& AFiche, TKzSkinListe& AListe);

  TypeColonneListeTokenSAV GetCol() const { return FCol; }

  bool GetInfosCell(uint32_t ANumero, TListQovDrawState& AState,
                    TypeInfosCell& AInfosCell) override;
  TypeActionEdition GetActionEdition(uint32_t ANumero, int32_t ACol) override;
  bool AppliquerProcedureEditionInfosCell(uint32_t ANumero, const TypeInfosCell& AInfosCell,
                                          TypeToucheDeValidation& ATouche,
                                          bool& AContinuer) override;

 private:
  const TypeColonneListeTokenSAV FCol;
  TTableAffTokenSAV& FTableAff;
  TFicheListeTokenSAV& FFiche;
};
