#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Selection/OptionsAffichageSelec.h"

class TGraphic;
class THtmlDocument;
class TListeSelec;

// A column of a selection frame's list, and the painter of its cells: every text, image, glyph,
// HTML document and look comes from the frame's content, and goes to the grid's paint procedures.
// The check column ("Check") shows content column -1. The frame is not owned and outlives the
// column (its list owns the column). Main thread.
class TInfoColonneListeSelec : public TAbstractInfoColonne {
 public:
  KZ_CLASSE(TInfoColonneListeSelec, TAbstractInfoColonne)

  TInfoColonneListeSelec(TListeSelec* AListeSelec, StringView ANom, int32_t AColContenu,
                         int32_t ALargeur, StringView ADefaultHintCelluleTitre, bool AEditable);

  int32_t GetColContenu() const { return FColContenu; }

  bool GetFixedBottomTitleInfosCell(int32_t AIndex, TListQovDrawState& AState,
                                    TypeInfosCell& AInfosCell) override;
  void DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListQovDrawState AState) override;
  void DessinerCumulPersonnalise(uint32_t ANumero, const TRect& ACellRect, const TRect& ALineRect,
                                 TListQovDrawState AState, const TypeInfoCumul& AInfosCumul) override;
  bool CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul,
                           TypeInfosCell& ASpecialiserCell) override;
  void DessinerCelluleOverlay(int32_t ACol, int32_t ARow, const TRect& ARect,
                              TCanvas* ACanvasOverlay, bool ASurLigneCreation,
                              bool& ARefresh) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, TRect& ARect,
                            TListQovDrawState AState) override;
  void DessinerCelluleCreation(int32_t ACol, int32_t ARow, TRect& ARect,
                               TListQovDrawState AState) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuerEdition) override;
  void DessinerFixedBottomRow(int32_t ACol, int32_t ARow, const TRect& ACellRect,
                              TListQovDrawState AState) override;
  void DoubleClickFixedBottomRow(int32_t ACol, int32_t ARow) override;
  String HintFixedBottomRow(int32_t ARow) override;

 private:
  // What the content gives for one cell.
  struct TypeContenuCellule {
    String Texte;
    TGraphic* Image = nullptr;
    TypeInfoChar Glyphe;
    THtmlDocument* Document = nullptr;
    TypeOptionsAffichageImageCellule OptionsImage;
    TypeOptionsAffichageImageCellule OptionsGlyphe;
  };

  TVeskListe& Grille() const;
  bool EstColonneCoche() const { return FColContenu == -1; }
  void DessinerCocheLigne(int32_t ALigne, TRect ARect);
  void DessinerBoutons(const std::vector<TypeBoutonCellule>& ABoutons, TRect& ARect);
  void PlacerZoneHint(int32_t ACol, int32_t ARow, StringView AHint, const TRect& ARect);
  // Image, texts, document and glyph of a data or cumul cell.
  TypeContenuCellule LireContenu(int32_t ACol, int32_t ALigne,
                                 const TypeOptionsAffichageCellule& AOptions, bool AAvecTexte);
  void DessinerContenu(int32_t ACol, int32_t ARow, const TypeContenuCellule& AContenu,
                       TRect ARect, const TypeOptionsAffichageCellule& AOptions);
  // The cell's buttons, its margins and its content, then the content's own drawing.
  void DessinerCelluleDonnee(int32_t ACol, int32_t ARow, int32_t AColContenu, int32_t ALigne,
                             TRect ARect, const TypeOptionsAffichageCellule& AOptions,
                             bool AAvecTexte);
  // EstEditable, the content's options and the merge; the content's answer.
  bool OptionsCellule(int32_t& AColContenu, int32_t ALigne, TRect& ARect,
                      TypeOptionsAffichageCellule& AOptions, TListQovDrawState AState);

  TListeSelec* FListeSelec;
  int32_t FColContenu;
};
