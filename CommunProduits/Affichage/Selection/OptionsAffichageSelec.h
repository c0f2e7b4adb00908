#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Listes/InfosCellule.h"
#include "CommunProduits/Affichage/Listes/InfosCumul.h"
#include "CommunProduits/Affichage/Noyau/Couleurs.h"
#include "CommunProduits/Affichage/Plateforme/AlignementTexte.h"
#include "CommunProduits/Affichage/Plateforme/ObjetsGraphiques.h"
#include "CommunProduits/Affichage/Selection/TypeListeSelec.h"

// The three records through which a selection content describes how a cell, a title and a cell's
// image are painted. Copied by value; main thread.

class TVeskListe;

struct TypeOptionsAffichageCellule {
  int32_t FRang = 0;
  TVeskListe* FListe = nullptr;
  bool FFixedCell = false;
  TypeAffichageCellule FTypeCellule = caa_Standard;
  bool FAfficherEnHtml = false;
  bool FConserverFondCelluleHtml = false;
  TColor FCouleur = 0;  // background of caa_Couleur
  bool FEstSelectionne = false;
  TypeTotalStyle FTotalStyle = tsDarkTotal;
  std::vector<TypeBoutonCellule> FBoutonsCellule;
  bool AlternerCouleurs = false;
  bool EstEditable = false;
  bool FusionLigneEntiere = false;
  std::vector<int32_t> ColsContenuAFusionner;
  std::pair<int32_t, int32_t> RowsViewAFusionner{0, 0};  // first and last displayed rows
  TAlignment HAlign = taLeftJustify;
  TVerticalAlignment VAlign = taAlignTop;
  TFontStyles FontStyles = 0;
  TColor FontColor = 0;  // clNone keeps the look's colour
  bool FontColorMemeSurSelection = false;
  TBrushStyle BrushStyle = bsSolid;
  int32_t Indentation = 0;  // a cumul level
  int32_t MargeGauche = 0;
  int32_t MargeDroite = 0;
  int32_t DecalageDroiteTexte = 0;  // -1: none
  bool AppliquerHauteurLigneDefaut = false;
  TypeInfoCumul InfosCumul;
  TypeInfosCell SpecialiserCell;

  // A data cell paints black, a fixed cell in its look's colour.
  static TypeOptionsAffichageCellule Create(TVeskListe* AListe, int32_t ARang, bool AFixedCell);
  void InitStandard();
  bool InitTotal(TypeTotalStyle ATotalStyle);
  // The cumul description is rebuilt only when the level changes.
  void InitCumul(int32_t ALvl, bool AEditable);
  void AfficherHtml(bool AConserverFondCellule);
  // Without the alternate colours, which the grid adds for the row.
  TListQovDrawState GetState() const;
};

struct TypeOptionsAffichageTitre {
  bool FCelluleFusionnee = false;
  std::vector<int32_t> FColsContenuFusion;
  TypeLigneTitre FBottomRowFusion = 0;
  TypeLigneTitre FTopRowFusion = 0;
  std::vector<TypeBoutonCellule> FBoutonsCellule;
  bool FAfficherCoche = false;
  TypeCocheSelec FEtatCocheSelec = csPasDeCoche;
  String FTitreColBtnCle;
  TBrushStyle BrushStyle = bsSolid;

  static TypeOptionsAffichageTitre Create() { return {}; }
};

struct TypeOptionsAffichageImageCellule {
  TAlignment HAlign = taCenter;
  TVerticalAlignment VAlign = taVerticalCenter;
  // The screen shows the image alone; the text goes to an export only.
  bool TextePourExportCSVUniquement = false;
  TColor FontColor = 0;
  String Hint;

  static TypeOptionsAffichageImageCellule Create() { return {}; }
};
