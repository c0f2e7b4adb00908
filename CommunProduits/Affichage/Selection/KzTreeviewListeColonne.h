#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Listes/ArbreListe.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"

class TKzTreeviewListe;
class TVeskListe;

// The one column of a tree view, named "0": which cumul options each node row has, the node's
// content (check control, images, caption, counts), the title row with the selected node's path,
// and the in-place editing of captions. The tree view owns the grid that owns the column, and
// outlives it. Main thread.
class TInfoColonneTreeList : public TAbstractInfoColonne {
 public:
  KZ_CLASSE(TInfoColonneTreeList, TAbstractInfoColonne)
  explicit TInfoColonneTreeList(TKzTreeviewListe* AListe);

  void DessinerCumulPersonnalise(uint32_t ANumero, const TRect& ACellRect, const TRect& ALineRect,
                                 TListQovDrawState AState,
                                 const TypeInfoCumul& AInfosCumul) override;
  // Deployable unless the buttons are locked, no arrow without children; draggable and editable
  // with the list's options; selectable when OnNodeChanging accepts.
  bool CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul,
                           TypeInfosCell& ASpecialiserCell) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, TRect& ARect,
                            TListQovDrawState AState) override;
  // Never moves on to another cell.
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuerEdition) override;

 private:
  TVeskListe& Grille() const;
  // The images of AIndexes from AX in a square of ACote; the x after them.
  int32_t DessinerImages(const TypeListe<int32_t>& AIndexes, int32_t AX, int32_t ACote,
                         const TRect& ALineRect, TListQovDrawState AState);
  void DessinerCompte(uint32_t ANumero, const TypeTreeNode& ANode, int32_t AX,
                      const TRect& ALineRect, TListQovDrawState AState);

  TKzTreeviewListe* FTreeview;
};
