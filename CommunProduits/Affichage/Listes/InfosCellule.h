#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/TypesDessin.h"
#include "CommunProduits/Affichage/Listes/TypesListe.h"
#include "CommunProduits/Objets/Notes/Notes.h"
#include "CommunProduits/Objets/Temps/FormatDate.h"
#include "CommunProduits/Serialisation/Durees/OutilDuree.h"

class IParametresNotes;
class TDrawControl;
class THtmlDocument;

// One picture element of a cell. The draw control is the list's, not owned.
struct TElementInfo {
  TypeInfoChar FInfoChar;
  TShapeInfos FInfoShape;
  // pkPng: the resource name.
  String FText;
  String FHintPng;
  TElementInfoKind FKind = pkEmpty;
  TVerticalAlignment FVAlign = taVerticalCenter;
  TDrawControl* FDrawCtrl = nullptr;

  static TElementInfo CreatePng(StringView AResName, StringView AHintPng,
                                TVerticalAlignment AVAlign);
  static TElementInfo CreatePlimFont(const TypeInfoChar& AInfoChar, TVerticalAlignment AVAlign);
  static TElementInfo CreateShapeText(const TShapeInfos& AInfoShape, TVerticalAlignment AVAlign);
  // Only for pkPlim and pkShapeEF.
  void SetInfoChar(const TypeInfoChar& AInfoChar);
};
using TElementInfos = std::vector<TElementInfo>;

// One part of a split cell.
struct TypeInfoSplit {
  String FChaineRef;
  int32_t FRatioPerCent = 0;
};

// Currency: an amount scaled by 10,000.
using TypeMonetaire = int64_t;
using TLinkProc = std::function<void()>;

// The description of one cell: what to draw and how to turn the cell into text for each use. A
// value: copies share nothing mutable; the HTML document and the draw control are only referred
// to, so no record ever frees them. The first text form asked is cached (ToString): a column that
// changes a cell after its text was read rebuilds it with a builder. Main thread.
struct TypeInfosCell {
  TypeDrawCell FDrawCell = dwDefault;
  THtmlDocument* FHtmlDoc = nullptr;
  TypeTotalStyle FTotalStyle = tsDarkTotal;
  TypeLookCell FLookCell = lcStd;
  String FToString;
  String FStringForParseur;
  String FTexte;
  String FSuffix;
  String FPrefix;
  String FHint;
  String FNomRes;
  double FValue = 0;
  double FStopValue = 0;
  TypeMonetaire FCurrency = 0;
  TypeAffichageZero FAffZero = azVide;
  uint8_t FDateFormat = 0;  // TypeDateTimeFormat bits
  int32_t FDigit = 0;
  TAlignment FTxtHAlign = taLeftJustify;
  TVerticalAlignment FVAlign = taVerticalCenter;
  bool FThousandSep = false;
  TypeSens FSens = sVertical;
  TypeNote FNote;
  bool FAvecZero = false;
  int32_t FNbDecimalesASaisir = 0;
  TypeNote FBaremeGeneral;
  bool FAvecFelicitations = false;
  bool FAuFormatIDNB = false;
  bool FAfficherDecimale = false;
  bool FAuFormatSIDI = false;
  TypeNote FBareme;
  TypeCoefficient FCoefficient = 0;
  IPtr<IOutilDureeCP> FIOutilDuree;
  bool FAvecFormatDuree = false;
  TypeFormatDureeEnChaine FFormatDuree = TypeFormatDureeEnChaine::fdcHeuresMinutes;
  TElementInfos FLeftElementInfos;
  TElementInfos FRightElementInfos;
  TElementInfos FCenterElementInfos;
  bool FCocheFille = false;
  TypeCocheSelec FTypeCoche = csPasDeCoche;
  TRect FCellRect;
  TPoint FCellPos;
  TFontStyles FFontStyle = 0;
  TColor FFontColor = 0;
  // 0: the list's background for the paint state.
  TColor FCustomBkgColor = 0;
  TLinkProc FLinkProc;
  TAlignment FSinglePicHAlign = taLeftJustify;
  TElementInfo FSingleElementInfo;
  std::vector<TypeInfosCell> FSplittedCells;
  std::vector<TypeInfoSplit> FInfosSplit;
  // Masked: the main text is "xxx".
  bool FXXX = false;
  bool Alterne = false;
  bool NonEditable = false;
  TypeFontName FontName = fontDefault;
  int32_t Level = 0;
  TypeCellBorders Borders = kToutesBordures;
  int32_t ColSpan = 0;
  // The CSV text instead of the computed one, when not empty.
  String CustomExportCSV;
  TypeBrushHatch BrushHatch = cbhNot;
  TColor HatchColor = 0;
  int32_t CustomIdEditionSplitted = -1;

  // Builders: each starts from Reinitialiser, which keeps Borders, and sets what its kind needs.
  TypeInfosCell& CreateStd(StringView ATexte, TAlignment ATxtAlign, StringView AHint);
  TypeInfosCell& CreateNombre(double AValue, int32_t APrecision, TypeAffichageZero AZero,
                              bool AAvecSeparateurMilliers);
  TypeInfosCell& CreateMonetaire(TypeMonetaire AValue, int32_t APrecision, StringView ASuffix,
                                 bool AAvecSeparateurMilliers);
  TypeInfosCell& CreateDate(double ADate, uint8_t AFormat, double ADateFin);
  TypeInfosCell& CreateTime(double ATime);
  // ADuree in days.
  TypeInfosCell& CreateDuree(double ADuree, const IPtr<IOutilDureeCP>& AIOutilDuree,
                             TypeAffichageZero AZero);
  TypeInfosCell& CreateDureeAvecFormat(double ADuree, const IPtr<IOutilDureeCP>& AIOutilDuree,
                                       TypeFormatDureeEnChaine AFormat, TypeAffichageZero AZero);
  TypeInfosCell& CreateImage(StringView ANomRessource, TAlignment APicHAlign, StringView AHint,
                             TVerticalAlignment APicVAlign);
  TypeInfosCell& CreatePlimFontInfos(const TypeInfoChar& AInfoChar, TAlignment APicHAlign,
                                     TVerticalAlignment APicVAlign);
  TypeInfosCell& CreateShapeText(const TShapeInfos& AInfoShape, TAlignment APicHAlign,
                                 TVerticalAlignment APicVAlign, StringView ATexte,
                                 TAlignment ATxtHAlign);
  // The one way for a cell to hold HTML: a plain text never becomes markup.
  TypeInfosCell& CreateHtmlStd(StringView AHTML);
  TypeInfosCell& CreateHtmlCache(THtmlDocument* ADoc);
  TypeInfosCell& CreateCoche(TypeCocheSelec ACoche, bool AFille);
  TypeInfosCell& CreateValTexte(double AValue, StringView ASuffix, StringView AOrigin,
                                int32_t APrecision, TypeAffichageZero AZero);
  TypeInfosCell& CreateNote(IParametresNotes* AParametresNotes, TypeNote ANote, bool AAvecZero,
                            bool AAuFormatIDNB, bool AAfficherDecimale, bool AAuFormatSIDI);
  TypeInfosCell& CreateNoteBareme(IParametresNotes* AParametresNotes, TypeNote ANote,
                                  TypeNote ABareme);
  TypeInfosCell& CreateCoefficient(IParametresNotes* AParametresNotes, TypeCoefficient ACoefficient,
                                   bool AAvecZero);
  TypeInfosCell& CreateBareme(IParametresNotes* AParametresNotes, TypeNote ABareme,
                              bool AAfficherDecimale);
  TypeInfosCell& CreateBonus(IParametresNotes* AParametresNotes, TypeNote ABonus);
  // The kind recognised from a typed or pasted text (CelluleDepuisTexte.h).
  TypeInfosCell& CreateDepuisTexte(StringView ATexte);

  // Everything emptied and zeroed but Borders.
  void Reinitialiser();
  void DefaultsProps(const TRect& ARect, TPoint APos);
  void DefaultInfoCell(const TRect& ARect, TPoint APos);
  // A cell still dwDefault becomes dwCustom.
  void AddElementsToCell(const TElementInfos& AElementInfos, TAlignment AHAlign);
  void AppliquerLookTotal(TypeTotalStyle AStyle);
  void ConvertToStat();
  double GetStatDouble() const;
  // The first form asked is kept for every form but iceParseur, which has its own cache.
  String ToString(TypeInfoCellExport AType);
  String ToHint();
  bool Initialized() const { return FDrawCell != dwDefault; }
  // Back to dwDefault and the default look; texts, caches and values kept.
  void Invalider();
  void PreparerChaineParseur() { ToString(iceParseur); }

  // Ignored for dwTel, dwMail and dwLink, which keep their own style.
  void SetFontStyle(TFontStyles AStyle);
  void SetFontColor(TColor AColor) { FFontColor = AColor; }
  void SetCustomBkgColor(TColor AColor) { FCustomBkgColor = AColor; }
  // Taken only by dwImage, dwPlimFont and dwDrawCtrl cells.
  void SetSingleElementInfo(const TElementInfo& AElementInfo);
  bool GetCoche() const;

 private:
  void LireParametresNotes(IParametresNotes* AParametresNotes);
};
