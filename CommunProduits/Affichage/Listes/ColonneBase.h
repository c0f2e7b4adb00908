#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "CommunProduits/Affichage/Listes/InfosCellule.h"
#include "CommunProduits/Affichage/Listes/InfosCumul.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"

// The base of every column object of a list: it describes the column (name, titles, widths,
// visibility, editing, title picture) and answers the list's questions about its cells through
// virtual operations, each answering "not handled" here so that a column overrides only what it
// needs. A plain object that its list owns and frees; the title picture is not owned. Main thread.
//
// The Create operations stand for the named constructors: a column's constructor calls one of
// them, and each starts with InitialiserDefauts.
class TAbstractInfoColonneBase : public TObject {
 public:
  KZ_CLASSE(TAbstractInfoColonneBase, TObject)
  TAbstractInfoColonneBase() { InitialiserDefauts(); }

  // Width and default width ALargeur (96 dpi).
  void Create(StringView ANom, StringView ATitreCourt, StringView ATitreLong, int32_t ALargeur,
              StringView AHint, bool AToujoursVisible, TGraphic* AImage);
  // Width from a number of characters, computed by the list.
  void CreateNbChr(StringView ANom, StringView ATitreCourt, StringView ATitreLong, StringView AHint,
                   int32_t ANombreDefaultChar, bool AToujoursVisible, TGraphic* AImage);
  // Width from a sample text, computed by the list.
  void CreateUtil(StringView ANom, StringView ATitreCourt, StringView ATitreLong,
                  StringView AChaineLargeurInitialeUC, StringView AHint, bool AToujoursVisible,
                  TGraphic* AImage);
  // No titles.
  void CreateNom(StringView ANom, int32_t ALargeur, StringView AHint);

  virtual void InitialiserDefauts();
  // The canvas the column measures with; none here.
  virtual TCanvas* GetCanvas() { return nullptr; }
  virtual bool GetEditable() { return FEditable; }
  // True also clears ToujoursVisible, which false does not give back.
  virtual void SetFixed(bool AValue);
  // The default width at the list's DPI; the list's column class computes it.
  virtual int32_t GetLargeurDefaultAuDPI() { return 0; }
  virtual bool EstDansIndentationCumul(int32_t, const TypeInfoCumul&) { return false; }
  virtual bool EstColonneFlecheCumul(int32_t, const TypeInfoCumul&) { return false; }
  // The cell repeats its cumul line's text.
  virtual bool EstRepetitionCumul(int32_t, const TypeInfoCumul&) { return false; }
  // The objects a column may take, by class.
  virtual void RecupererObjets(const std::unordered_map<const TClasse*, TObject*>&) {}
  virtual String HintCelluleTitre() { return FDefaultHintCelluleTitre; }
  // Fills the cell of the row's article; false: not filled.
  virtual bool GetInfosCell(uint32_t ANumero, TListQovDrawState& AState, TypeInfosCell& AInfosCell);
  virtual bool GetFixedInfosCell(uint32_t ANumero, TypeFixedCellKind ACellKind, int32_t AIndex,
                                 TListQovDrawState& AState, TypeInfosCell& AInfosCell);
  virtual bool GetFixedBottomTitleInfosCell(int32_t AIndex, TListQovDrawState& AState,
                                            TypeInfosCell& AInfosCell);
  virtual bool GetTitleInfosCellAtypique(int32_t AIndex, TListQovDrawState& AState,
                                         TypeInfosCell& AInfosCell);
  virtual void DessinerCellule(int32_t, int32_t, TRect&, TListQovDrawState) {}
  virtual void DessinerCumulPersonnalise(uint32_t, const TRect&, const TRect&, TListQovDrawState,
                                         const TypeInfoCumul&) {}
  virtual bool CompleterInfosCumul(uint32_t, TypeInfoCumul&, TypeInfosCell&) { return true; }
  virtual void DessinerCelluleOverlay(int32_t, int32_t, const TRect&, TCanvas*,
                                      bool ASurLigneCreation, bool& ARefresh);
  virtual void DessinerCelluleTitre(int32_t, int32_t, TRect&, TListQovDrawState) {}
  // The cell of the creation row.
  virtual void DessinerCelluleCreation(int32_t, int32_t, TRect&, TListQovDrawState) {}
  virtual void AppliquerProcedureEdition(int32_t, int32_t, TypeToucheDeValidation&, bool&) {}
  virtual bool AppliquerProcedureEditionInfosCell(uint32_t, const TypeInfosCell&,
                                                  TypeToucheDeValidation&, bool&) {
    return false;
  }
  virtual bool EditableAvecProcedureEdition() { return GetEditable(); }
  virtual TypeActionEdition GetActionEdition(uint32_t, int32_t) { return aeDblClick; }
  virtual void DessinerFixedBottomRow(int32_t, int32_t, const TRect&, TListQovDrawState) {}
  virtual void DoubleClickFixedBottomRow(int32_t, int32_t) {}
  virtual String HintFixedBottomRow(int32_t) { return {}; }
  virtual TCursor GetFixedBottomCursor(int32_t, int32_t, int32_t, int32_t) { return crDefault; }
  virtual TCursor GetFixedRightCursor(int32_t, int32_t, int32_t, int32_t) { return crDefault; }

  bool GetIsListBreaker() const { return FIsListBreaker; }
  // True also clears DrawTitleLine.
  void SetIsListBreaker(bool AValue);
  bool GetFixed() const { return FFixed; }
  void SetEditable(bool AValue) { FEditable = AValue; }
  const TRect& GetDisplayRect() const { return FRect; }
  void SetDisplayRect(const TRect& ARect) { FRect = ARect; }
  int32_t GetNombreDefaultChar() const { return FNombreDefaultChar; }
  // Above 0: the width comes from characters from then on, the default width and the sample
  // text are dropped, and Largeur follows unless it was read from the saved settings.
  void SetNombreDefaultChar(int32_t AValue);
  int32_t GetLargeurDefautDPI96() const { return FLargeurDefautDPI96; }
  // The width read from the saved settings is kept from then on.
  void SetLargeurLuePersistance() { FLargeurLuePersistance = true; }
  bool GetLargeurLuePersistance() const { return FLargeurLuePersistance; }
  TGraphic* GetImage() const { return FImage; }
  void SetImage(TGraphic* AImage) { FImage = AImage; }
  const TypeInfoChar& GetPlimFontTitre() const { return FPlimFontTitre; }
  const TShapeInfos& GetShapeInfosTitre() const { return FShapeInfosTitre; }
  void SetShapeInfosTitre(const TShapeInfos& AShape) { FShapeInfosTitre = AShape; }
  TPicTextPosition GetTitrePicTxtPosition() const { return FTitrePicTxtPosition; }
  void SetTitrePicTxtPosition(TPicTextPosition AValue) { FTitrePicTxtPosition = AValue; }
  void ParametrerPlimFontTitre(const TypeInfoChar& APlimFontTitre, TPicTextPosition APosition);
  // An empty title takes the other's text.
  void SetTitres(StringView ATitreCourt, StringView ATitreLong);
  // The smallest and largest Level of the statistics cells from ADebut on; -1 and -1 when there
  // is none. True when AMin >= 0.
  bool GetNiveauxMinMax(int32_t ADebut, int32_t& AMin, int32_t& AMax) const;

  int32_t NombreMinChar = 3;
  int32_t NombreMaxChar = 100;
  // A sample cell whose text gives the column's typical width, when filled.
  TypeInfosCell ChaineTypeCol;
  String Nom;
  int32_t Largeur = 0;
  int32_t LargeurMM = 0;
  String ChaineLargeurInitialeUC;
  int32_t Numero = 0;
  bool Autorisee = true;
  String TitreCourt;
  String TitreLong;
  bool ToujoursVisible = false;
  TypeCellBorders Borders = kToutesBordures;
  bool TitrePersonnalise = false;
  TCtrlColors ParametresCouleursTitre;
  TFontStyles StylePolice = 0;
  bool DrawTitleLine = true;
  bool Highlighted = false;
  TypeDrawCell FStatTypeCell = dwDefault;
  // The column's cells gathered for statistics and copying, filled by the list.
  std::vector<TypeInfosCell> FStatInfosCell;
  bool Selected = false;
  TypeCadran FCadran = cCentral;

 protected:
  bool FEditable = true;
  bool FFixed = false;
  TRect FRect;
  TGraphic* FImage = nullptr;
  TypeInfoChar FPlimFontTitre;
  TShapeInfos FShapeInfosTitre;
  TPicTextPosition FTitrePicTxtPosition = ptpRightPicCenterTxt;
  bool FIsListBreaker = false;
  bool FLargeurLuePersistance = false;
  int32_t FLargeurDefautDPI96 = 0;
  String FDefaultHintCelluleTitre;
  int32_t FNombreDefaultChar = 0;
};
