/*
 * Defines the small value types that list code passes between its control, its painting and its
 * event handlers. Several enumerations double as array indices: the part and visibility values
 * address the tables of TListQovDrawInfo, the range and limit values address the table of
 * TypeDelimiteurCadranMatrix, so ordinals and array sizes must change together. Those tables start
 * at zero, which is also a valid index, and get -1 in every slot from the reset methods. Handlers
 * of the delegates at the end influence the sender by writing to reference parameters such as Key,
 * Rect or AAccept.
 */
#pragma once

#include <array>
#include <cstdint>

#include "CommunProduits/Affichage/Controles/GestionSaisies.h"  // TypeToucheDeValidation
#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Geometrie.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Objets/Conteneurs/TypeEnsemble.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"

// The vocabulary every list of the console shares besides its cell record (InfosCellule.h):
// enumerations and sets of the list control, grid coordinates, paint geometry, column groups, the
// list layer's exception and the list control's event types. Plain values; main thread.

class TDrawButton;
class TDragControlVesk;

// The KZ_DECRIRE_ENUMERATION list below repeats these names in the same order, so a new kind has
// to be entered in both places.
enum TypeDrawCell : uint8_t {
  dwDefault,  // not filled
  dwTexte,
  dwNombre,
  dwCurrency,
  dwDate,
  dwPeriode,
  dwTime,
  dwImage,
  dwShapeTxt,
  dwPlimFont,
  dwHtml,
  dwDuree,
  dwCoche,
  dwValTexte,
  dwCustom,
  dwTel,
  dwMail,
  dwLink,
  dwDrawCtrl,
  dwNote,
  dwNoteBareme,
  dwCoeff,
  dwBareme,
  dwBonus,
  dwSplittedCell
};
KZ_DECRIRE_ENUMERATION(TypeDrawCell, dwDefault, dwTexte, dwNombre, dwCurrency, dwDate, dwPeriode,
                       dwTime, dwImage, dwShapeTxt, dwPlimFont, dwHtml, dwDuree, dwCoche,
                       dwValTexte, dwCustom, dwTel, dwMail, dwLink, dwDrawCtrl, dwNote,
                       dwNoteBareme, dwCoeff, dwBareme, dwBonus, dwSplittedCell)

// The text asked of a cell: display, statistics, search matching, CSV.
enum TypeInfoCellExport : uint8_t { iceDefault, iceStat, iceParseur, iceCsv };
KZ_DECRIRE_ENUMERATION(TypeInfoCellExport, iceDefault, iceStat, iceParseur, iceCsv)

enum TElementInfoKind : uint8_t { pkEmpty, pkPlim, pkShapeEF, pkShapeTxt, pkPng, pkDrawCtrl };
// A zero shows as nothing, normally, or as "-".
enum TypeAffichageZero : uint8_t { azVide, azDefaut, azTiret };
// The three inactive states follow the three active ones in the same order, three ordinals
// further: csCocheVerteAvecCadre is 1 and its inactive form 4, csCocheVideAvecCadre is 3 and its
// inactive form 6.
enum TypeCocheSelec : uint8_t {
  csPasDeCoche,
  csCocheVerteAvecCadre,
  csCocheGriseAvecCadre,
  csCocheVideAvecCadre,
  csCocheVerteInactiveAvecCadre,
  csCocheGriseInactiveAvecCadre,
  csCocheVideInactiveAvecCadre
};
enum TypeTotalStyle : uint8_t { tsDarkTotal, tsLightTotal, tsAverage };
enum TypeLookCell : uint8_t { lcStd, lcTotal };
enum TypeBrushHatch : uint8_t { cbhNot, cbhBDiagonal, cbhDiagCross };
enum TypeCellBorder : uint8_t { cbLeft, cbTop, cbRight, cbBottom };
KZ_DECRIRE_ENUMERATION(TypeCellBorder, cbLeft, cbTop, cbRight, cbBottom)
using TypeCellBorders = TEnsembleDe<TypeCellBorder>;
// The four borders are listed by hand, so a border added to TypeCellBorder does not join this set
// by itself.
inline constexpr TypeCellBorders kToutesBordures{cbLeft, cbTop, cbRight, cbBottom};
enum TypeSens : uint8_t { sVertical, sHorizontal };
enum TypeActionEdition : uint8_t { aeDblClick, aeClick, aeAucune };
enum TypeCellSelectKind : uint8_t { ctkRow, ctkCol, ctkCell, ctkNoSelection };
enum TypeSelectRectDrawing : uint8_t { srdCellOverlay, srdLeftColOverlay, srdLeftColFixedDraw };
enum TypeDrawCtrlKind : uint8_t {
  dckInnerCells,
  dckInnerCellsOverlay,
  dckFixedBottomCells,
  dckFixedRightCells,
  dckFixedCellsOverlay
};
enum TDropTargetInfo : uint8_t { dtiExchangePos, dtiReceiveDrop, dtiOuterDrop };
enum TPicTextPosition : uint8_t {
  ptpLeftPicCenterTxt,
  ptpRightPicCenterTxt,
  ptpCenterPicLeftTxt,
  ptpCenterPicRightTxt
};
enum TypeFixedCellKind : uint8_t { fckFixedRow, fckFixedBottomRow, fckFixedRightCol, fckFooter };
enum TypeCadran : uint8_t { cCentral, cRight, cBottom, cFooter };
// First index of FTabLimitesCadransMatrix, whose six rows match the ordinals 0 (cmLeftFixed) to 5
// (cmVertNormal). A seventh value would index past the array unless its size grows too.
enum TypeCadranMatrix : uint8_t {
  cmLeftFixed,
  cmTopFixed,
  cmRightFixed,
  cmBottomFixed,
  cmHorzNormal,
  cmVertNormal
};
// Second index of FTabLimitesCadransMatrix. SetLimites stores the pair as {ADebut, AFin}, so
// lDebut must stay 0 and lFin 1.
enum TypeLimite : uint8_t { lDebut, lFin };
// First index of FTabIndexCol: pcLeft is row 0, pcLeftCenter row 1 and pcRight row 2. Reordering
// the values changes which slot each reader gets.
enum TypePartieColonne : uint8_t { pcLeft, pcLeftCenter, pcRight };
// First index of FTabIndexRow, in the way TypePartieColonne is for the columns; the table has
// exactly three rows for these three values.
enum TypePartieLigne : uint8_t { plTopFixed, plTopFixedCenter, plBottomFixed };
// Second index of both index tables: slot 0 for vComplete, slot 1 for vPartielle.
enum TypeVisible : uint8_t { vComplete, vPartielle };
// dcLigne has ordinal 0 and is also the default of TypeOptionsAffichageCumul, so a record that is
// not a cumul still carries it; FEstUnCumul has to be tested first.
enum TypeDessinCumul : uint8_t { dcLigne, dcLigneCustom, dcTitre, dcCellule, dcCustom };
KZ_DECRIRE_ENUMERATION(TypeDessinCumul, dcLigne, dcLigneCustom, dcTitre, dcCellule, dcCustom)
enum TypeCelluleCumul : uint8_t { ccNonDefinie, ccPremiereCelluleDeNiveau, ccRepetition };
enum TypeGestionFlecheSansFils : uint8_t { gfssInvisible, gfssGrisee, gfssACalculer };
enum TypeOptionCumul : uint8_t {
  ocSelectionnable,
  ocEditable,
  ocDeployable,
  ocDraggable,
  ocSupprimableParDrag
};
KZ_DECRIRE_ENUMERATION(TypeOptionCumul, ocSelectionnable, ocEditable, ocDeployable, ocDraggable,
                       ocSupprimableParDrag)
using TypeOptionsCumul = TEnsembleDe<TypeOptionCumul>;
enum TypeBoutonCumul : uint8_t { bcPlus };
enum TListOption : uint8_t {
  goFixedVertLine,
  goFixedHorzLine,
  goVertLine,
  goHorzLine,
  goRangeSelect,
  goRowSizing,
  goColSizing,
  goRowMoving,
  goColMoving,
  goEditing,
  goTabs,
  goCellSelect,
  goThumbTracking
};
KZ_DECRIRE_ENUMERATION(TListOption, goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                       goRangeSelect, goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing,
                       goTabs, goCellSelect, goThumbTracking)
using TListOptions = TEnsembleDe<TListOption>;
// Unscoped, so these names enter the global scope without a distinguishing prefix; another global
// enumerator called AvecCreation, for instance, would not compile beside this one.
enum TQovOption : uint8_t {
  AvecMultiSelec,
  AvecDragMulti,
  AvecCreation,
  AvecSuppression,
  AvecModification,
  SansSelection,
  AvecDragDrop,
  AvecSelectionFixedCol
};
KZ_DECRIRE_ENUMERATION(TQovOption, AvecMultiSelec, AvecDragMulti, AvecCreation, AvecSuppression,
                       AvecModification, SansSelection, AvecDragDrop, AvecSelectionFixedCol)
using TQovOptions = TEnsembleDe<TQovOption>;
// Scoped: the layer's grid states take the same names.
enum class TQovDrawState : uint8_t {
  gdSelected,
  gdFixed,
  gdAlternate1,
  gdAlternate2,
  gdNotEditable,
  gdDeactivate
};
KZ_DECRIRE_ENUMERATION(TQovDrawState, gdSelected, gdFixed, gdAlternate1, gdAlternate2,
                       gdNotEditable, gdDeactivate)
using TListQovDrawState = TEnsembleDe<TQovDrawState>;

// A cell in grid indices, fixed rows and columns included; (-1, -1) is none.
struct TListCoord {
  // A default-constructed coordinate is (0, 0), a real grid cell and not the "none" value, so code
  // that means no cell has to write (-1, -1) itself.
  int32_t X = 0;
  int32_t Y = 0;

  static constexpr TListCoord Create(int32_t AX, int32_t AY) { return {AX, AY}; }
  // Compares X and Y both, so a test against Create(-1, -1) fails for a coordinate with only one
  // part at -1.
  friend constexpr bool operator==(const TListCoord&, const TListCoord&) = default;
};

// The paint geometry of a list.
struct TListQovDrawInfo {
  int32_t EffectiveHorzLineWidth = 0;
  int32_t EffectiveVertLineWidth = 0;
  int32_t FixedBoundaryX = 0;
  int32_t FixedBoundaryY = 0;
  int32_t FullVisBoundaryX = 0;
  int32_t FullVisBoundaryY = 0;
  int32_t ListBoundaryX = 0;
  int32_t ListBoundaryY = 0;
  int32_t CoinFixeDroitX = 0;
  int32_t CoinFixeDroitY = 0;
  int32_t ListHeight = 0;
  int32_t ListWidth = 0;
  // Indexed by TypePartieColonne, then TypeVisible. Zero-filled at construction, so an entry
  // nobody has set reads as column 0 until ReinitialiserColonnes has run.
  std::array<std::array<int32_t, 2>, 3> FTabIndexCol{};
  std::array<std::array<int32_t, 2>, 3> FTabIndexRow{};
  int32_t FSumFixedRight = 0;
  int32_t FSumFixedBottom = 0;

  // Plain array access without a range check: GetIndexCol(pcRight, vPartielle) reads
  // FTabIndexCol[2][1]. After a reset the answer is -1 until the slot is filled, so callers must
  // test it before using it as a column.
  int32_t GetIndexCol(TypePartieColonne APartieColonne, TypeVisible AVisibleColonne) const {
    return FTabIndexCol[APartieColonne][AVisibleColonne];
  }
  int32_t GetIndexRow(TypePartieLigne APartieRow, TypeVisible AVisible) const {
    return FTabIndexRow[APartieRow][AVisible];
  }
  // Resets the column table alone; the rows, boundaries and fixed sums keep their values, which
  // lets columns be computed again separately from rows.
  void ReinitialiserColonnes();
  void ReinitialiserRows();
};

// The limits of the paint matrix's six ranges.
struct TypeDelimiteurCadranMatrix {
  // One {start, end} pair per TypeCadranMatrix value, all zero at construction.
  std::array<std::array<int32_t, 2>, 6> FTabLimitesCadransMatrix{};

  int32_t GetLimite(TypeCadranMatrix ACadran, TypeLimite ALimite) const {
    return FTabLimitesCadransMatrix[ACadran][ALimite];
  }
  // Replaces both limits at once, without checking that ADebut is not above AFin.
  // SetLimites(cmRightFixed, 4, 6) fills row 2 with {4, 6}, and GetLimite(cmRightFixed, lFin) then
  // returns 6.
  void SetLimites(TypeCadranMatrix ACadran, int32_t ADebut, int32_t AFin) {
    FTabLimitesCadransMatrix[ACadran] = {ADebut, AFin};
  }
  // Every limit -1.
  void Reinitialiser();
};

// Columns under a common title. The buttons belong to the list; Data is not owned.
struct TGroupeColonne {
  // The record has no destructor and copies member by member, so two copies of a group point to
  // the same buttons and the same Data, and dropping a copy frees neither.
  int32_t ID = 0;
  int32_t Index = 0;
  String Titre;
  TRect Rect;
  // Null until a button is assigned, as are the two below, so a group may exist without its
  // buttons.
  TDrawButton* BtnParametres = nullptr;
  TDrawButton* BtnAction = nullptr;
  TDrawButton* BtnPopup = nullptr;
  TypeEnsemble<String> NomsColonnes;
  int32_t Row = 0;
  bool PeintureOk = false;
  TObject* Data = nullptr;
  int32_t Tag = 0;
  uint32_t Numero = 0;
};

// Distinct from the base Exception, so a caller can catch the list layer's errors apart from
// others.
KZ_DECLARER_EXCEPTION(EInvalidListOperation, Exception);

// The list control's events.
using TMovedEvent = TDelegue<void(TObject* Sender, int32_t FromIndex, int32_t ToIndex)>;
using TCountEvent = TDelegue<void(TObject* Sender)>;
using TTopLeftEvent = TDelegue<void(TObject* Sender, TListCoord OldTopLeft, TListCoord NewTopLeft)>;
using TQovDrawCellEvent =
    TDelegue<void(TObject* Sender, int32_t Col, int32_t Row, TRect& Rect, TListQovDrawState State)>;
using TSizeEvent = TDelegue<void(TObject* Sender, int32_t Numero)>;
using TKeyDownEvent = TDelegue<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TDragInfosEvent =
    TDelegue<void(TObject* Sender, TDragControlVesk* ADragInfos, TDragState AState,
                  TListCoord AOrigin, TListCoord ADestination)>;
using TDropInfosEvent =
    TDelegue<void(TObject* Sender, TDragControlVesk* ADragInfos, TDropTargetInfo ATargetInfo,
                  TListCoord AOrigin, TListCoord ADestination)>;
using TOnCalcColWidth =
    TDelegue<void(TObject* Sender, int32_t ACol, int32_t& AColWidth, bool& AAccept)>;
using TDeploiementEvent = TDelegue<void(TObject* Sender, bool ADeployer)>;
using TProcBoutonClick = TDelegue<void(TObject* ASender, uint32_t ANumero, TypeBoutonCumul ABouton,
                                       const TRect& ABoundsRect)>;
using TAutoriserSizeEvent = TDelegue<void(TObject* Sender, int32_t ACol, bool& AAccept)>;
// The events that answer return through their last argument: the delegates of the display
// libraries return nothing.
using TDragCreateEvent = TDelegue<void(TObject* Sender, TListCoord AOrigin,
                                       TDragControlVesk* ACustomDragCtrl, bool& AResultat)>;
using TRequeteEvent = TDelegue<void(TObject* Sender, TListCoord Cellule, bool& AResultat)>;
using TCreationEvent = TDelegue<void(TObject* Sender, bool& AResultat)>;
using TParseurEvent = TDelegue<void(TObject* Sender, const String& Chaine, int32_t& AResultat)>;
using TChaineEvent = TDelegue<void(TObject* Sender, int32_t ACol, int32_t ARow, String& AResultat)>;
using TFuncBoutonHint =
    TDelegue<void(uint32_t ANumero, TypeBoutonCumul ABouton, String& AResultat)>;
using TAutoriserMoveEvent =
    TDelegue<void(TObject* Sender, int32_t ACol, int32_t APosColDest, bool& AResultat)>;
using TSurAccederHintEvent =
    TDelegue<void(TObject* Sender, int32_t AColonne, int32_t ALigne, const String& ANomCol,
                  int32_t& ALargeurSup, String& AResultat)>;
using TSurForcerHintEvent =
    TDelegue<void(TObject* Sender, int32_t ANumLigne, const String& ANomCol, bool& AResultat)>;
