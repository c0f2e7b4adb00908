/*
 * Fills the record that describes how a cell is painted. Create sets the standard look and the
 * row; InitTotal or InitCumul then overwrite part of it, and the fields they don't touch keep
 * their earlier values. GetState turns three of the flags into the grid's drawing states.
 */
#include "CommunProduits/Affichage/Selection/OptionsAffichageSelec.h"

TypeOptionsAffichageCellule TypeOptionsAffichageCellule::Create(TVeskListe* AListe, int32_t ARang,
                                                                bool AFixedCell) {
  TypeOptionsAffichageCellule options;
  options.FListe = AListe;
  options.FRang = ARang;
  options.InitStandard();
  options.RowsViewAFusionner = {ARang, ARang};
  // Must follow InitStandard, which would set the font back to black.
  if (AFixedCell) {
    options.FFixedCell = true;
    options.FontColor = clNone;
  }
  return options;
}

void TypeOptionsAffichageCellule::InitStandard() {
  FTypeCellule = caa_Standard;
  FAfficherEnHtml = false;
  FConserverFondCelluleHtml = true;
  HAlign = taLeftJustify;
  VAlign = taAlignTop;
  FontStyles = 0;
  Indentation = 0;
  MargeGauche = 0;
  BrushStyle = bsSolid;
  FontColor = clBlack;
  FontColorMemeSurSelection = false;
  DecalageDroiteTexte = -1;
}

bool TypeOptionsAffichageCellule::InitTotal(TypeTotalStyle ATotalStyle) {
  FTypeCellule = caa_Total;
  HAlign = taRightJustify;
  FTotalStyle = ATotalStyle;
  FontStyles = fsBold;
  FontColor = clNone;
  return true;
}

void TypeOptionsAffichageCellule::InitCumul(int32_t ALvl, bool AEditable) {
  FTypeCellule = caa_Cumul;
  // Can withdraw the right to edit but not grant it: the default is false, so a caller sets
  // EstEditable first for an editable cumul line.
  EstEditable = EstEditable && AEditable;
  HAlign = taLeftJustify;
  FTotalStyle = tsDarkTotal;
  FontStyles = fsBold;
  FontColor = clBlack;
  FusionLigneEntiere = true;
  // A rebuild keeps the unfolded state; going from level 1 to 2, it passes 2 and 3.
  if (ALvl != InfosCumul.FLevel) {
    InfosCumul = TypeInfoCumul::CreateLevel(InfosCumul.FEstDeploye, ALvl, ALvl + 1, dcLigne);
  }
  FFixedCell = false;
}

void TypeOptionsAffichageCellule::AfficherHtml(bool AConserverFondCellule) {
  FAfficherEnHtml = true;
  FConserverFondCelluleHtml = AConserverFondCellule;
  if (AConserverFondCellule) BrushStyle = bsClear;
}

TListQovDrawState TypeOptionsAffichageCellule::GetState() const {
  TListQovDrawState etat;
  if (FEstSelectionne) etat.Inclure(TQovDrawState::gdSelected);
  if (!EstEditable) etat.Inclure(TQovDrawState::gdNotEditable);
  if (FFixedCell) etat.Inclure(TQovDrawState::gdFixed);
  return etat;
}
