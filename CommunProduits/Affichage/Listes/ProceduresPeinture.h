#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Dessin/Html/VocabulaireHtml.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Listes/CellulesElement.h"
#include "CommunProduits/Affichage/Listes/CouleursCellules.h"
#include "CommunProduits/Affichage/Listes/InfosCellule.h"
#include "CommunProduits/Affichage/Listes/InfosCumul.h"
#include "CommunProduits/Affichage/Listes/TypesListe.h"

class TCanvas;
class THtmlContent;
class THtmlDocument;
class TKzPngImage;
class TVeskListe;

// The background of each draw state, light or dark: not editable alternate 1, alternate 2,
// fixed, normal; editable the same; deactivated.
const std::array<TColor, 9>& CouleursEtatsListe(bool ASombre);

// Receives, for each paint procedure a cell runs, its name, the cell and the rectangle it
// returned. A journal, not a canvas: a canvas without a device would put the grid in capture mode.
class TTracePeinture {
 public:
  virtual ~TTracePeinture() = default;
  virtual void Procedure(StringView ANom, TListCoord ACellule, const TRect& ARect) = 0;
};

// The background behind the searched words of a text cell.
inline constexpr TColor kCouleurSurlignage = 0xE6D8AD;

// The paint procedures the grid and its column objects draw cells with, on the grid's drawing
// canvas. Each reports its name to the grid's trace when it is the outermost one of its call
// (nested procedures only count depth) and returns the rectangle its text occupies (empty at the
// cell's left edge without text). While the grid captures (its canvas has no device), a procedure
// with a text hands it to the capture with the colours it would use and draws nothing. The
// canvas's font, brush and pen stay as the last procedure left them. Main thread.
class TProceduresPeinture {
 public:
  TProceduresPeinture();
  virtual ~TProceduresPeinture();

  // The words of the list's search; a blank search highlights nothing.
  void SetRecherche(StringView ARecherche);
  const std::vector<String>& GetMotsRecherches() const { return FMotsRecherches; }
  // The colours of the grid's colour set and theme.
  const TCouleursCellules& Couleurs(const TVeskListe& AGrille);

  // The state background, solid whatever the brush style, which is restored.
  virtual TRect FillStdCell(TVeskListe& AGrille, const TRect& ARect, TListQovDrawState AState);
  // AMarge -1: the cell margin, else scaled. A fixed state is drawn by DrawFixedCell.
  virtual TRect DrawStdCell(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                            TListQovDrawState AState, TAlignment AAlignement, TFontStyles AStyle,
                            TColor APolice, TBrushStyle ABrosse = bsSolid,
                            TVerticalAlignment AVertical = taVerticalCenter, int32_t AMarge = -1);
  // In the not-editable colour of its state; without gdNotEditable and with a brush, the
  // editable look.
  virtual TRect DrawFixedCell(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                              TListQovDrawState AState, TAlignment AAlignement, TFontStyles AStyle,
                              TColor APolice, TBrushStyle ABrosse = bsSolid,
                              TVerticalAlignment AVertical = taVerticalCenter);
  virtual TRect DrawShadeCell(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                              TListQovDrawState AState, TAlignment AAlignement, TFontStyles AStyle,
                              int32_t AMarge = -1);
  // The deactivated background and a short dash across the middle.
  virtual TRect DrawDeactivatedCell(TVeskListe& AGrille, const TRect& ARect);
  // APolice clNone: the style's.
  virtual TRect DrawTotalCell(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                              TListQovDrawState AState, TAlignment AAlignement,
                              TypeTotalStyle ATotal, TFontStyles AStyle, TColor APolice = clNone,
                              TVerticalAlignment AVertical = taVerticalCenter);
  // APolice clNone: the state's.
  virtual TRect DrawEditableTotalCell(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                                      TListQovDrawState AState, TAlignment AAlignement,
                                      TypeTotalStyle ATotal, TFontStyles AStyle,
                                      TColor APolice = clNone);
  // ANiveauMax -1: the list's number of levels; APolice 0: contrasting with the background.
  virtual TRect DrawStdCumul(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                             TListQovDrawState AState, int32_t ANiveau, int32_t ANiveauMax,
                             TAlignment AAlignement, TFontStyles AStyle, TColor APolice = 0);
  virtual TRect DrawEditableCumul(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                                  TListQovDrawState AState, TAlignment AAlignement, int32_t ANiveau,
                                  int32_t ANiveauMax, TFontStyles AStyle);
  // ACadre clNone: no frame. Without own colours the list's title colours, else APolice and
  // AFond (clNone: the list's).
  virtual TRect DrawTitleExt(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                             TColor ACadre, TAlignment AAlignement, TVerticalAlignment AVertical,
                             bool ACouleursPropres, TColor APolice, TColor AFond,
                             TFontStyles AStyle);
  // Centred; the short text when the long one does not fit, or while widths are measured on a
  // list whose columns can be sized.
  virtual TRect DrawTitle(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                          StringView ACourt, bool ACouleursPropres, TColor ACadre, TColor APolice,
                          TColor AFond, TFontStyles AStyle);

  // The text layout all text cells share: trimmed, inset by the cell margin (ADecalageGauche for
  // left text; -1 leaves right and centred text without inset), centred when the cell is lower
  // than a line and its half-margins, wrapped to whole lines when two lines high, the searched
  // words highlighted. AOptions: dtoSingleLine, dtoNoEllipsis.
  TRect DessinerTexteCellule(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                             TListQovDrawState AState, int32_t ADecalageGauche,
                             TAlignment AAlignement, TVerticalAlignment AVertical,
                             TFontStyles AStyle, TypeDrawTextOptions AOptions);
  // The edit-field background between two bands of ABande, one cell margin high.
  TRect DessinerCelluleEditable(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                                TListQovDrawState AState, TColor ABande, TAlignment AAlignement,
                                TColor APolice, TFontStyles AStyle);
  // Background and font colour of a total cell.
  std::pair<TColor, TColor> GetCouleursTotal(TVeskListe& AGrille, TListQovDrawState AState,
                                             TypeTotalStyle ATotal);
  TColor GetCouleurFondCumul(TVeskListe& AGrille, TListQovDrawState AState, int32_t ANiveau,
                             int32_t ANiveauMax);
  TColor GetCouleurPoliceCumul(TVeskListe& AGrille, TListQovDrawState AState, int32_t ANiveau,
                               int32_t ANiveauMax);

  // A picture, a glyph or a shape beside a text (CellulesImage.cpp). The element is aligned
  // AElement x AVertical, the text ATexteAlign; a clear brush keeps the background drawn before.
  virtual TRect DrawPicCell(TVeskListe& AGrille, const TRect& ARect, TKzPngImage* AImage,
                            TListQovDrawState AState, TAlignment AElement,
                            TVerticalAlignment AVertical, StringView ATexte, TAlignment ATexteAlign,
                            TFontStyles AStyle, TColor APolice, TBrushStyle ABrosse);
  virtual TRect DrawPlimFontCell(TVeskListe& AGrille, const TRect& ARect,
                                 const TypeInfoChar& AGlyphe, TListQovDrawState AState,
                                 TAlignment AElement, TVerticalAlignment AVertical,
                                 StringView ATexte, TAlignment ATexteAlign, TFontStyles AStyle,
                                 TColor APolice, TBrushStyle ABrosse);
  virtual TRect DrawShapeCell(TVeskListe& AGrille, const TRect& ARect, const TShapeInfos& AForme,
                              TListQovDrawState AState, TAlignment AElement,
                              TVerticalAlignment AVertical, StringView ATexte,
                              TAlignment ATexteAlign, TFontStyles AStyle, TColor APolice,
                              TBrushStyle ABrosse);
  // A shaded, a cumul and an editable cumul cell with a picture beside their text.
  virtual TRect DrawPicShadeCell(TVeskListe& AGrille, const TRect& ARect, TKzPngImage* AImage,
                                 TAlignment AElement, TVerticalAlignment AVertical,
                                 TListQovDrawState AState, StringView ATexte,
                                 TAlignment ATexteAlign, TFontStyles AStyle, int32_t AMarge = -1);
  virtual TRect DrawPicCumul(TVeskListe& AGrille, const TRect& ARect, TKzPngImage* AImage,
                             TAlignment AElement, TVerticalAlignment AVertical,
                             TListQovDrawState AState, StringView ATexte, int32_t ANiveau,
                             int32_t ANiveauMax, TAlignment ATexteAlign);
  virtual TRect DrawPicEditableCumul(TVeskListe& AGrille, const TRect& ARect, TKzPngImage* AImage,
                                     TAlignment AElement, TVerticalAlignment AVertical,
                                     TListQovDrawState AState, StringView ATexte, int32_t ANiveau,
                                     int32_t ANiveauMax, TAlignment ATexteAlign,
                                     TFontStyles AStyle);
  // Elements of cells with several elements: a glyph inside a shape, a short text inside a shape.
  virtual TRect DrawShapePlimFont(TVeskListe& AGrille, const TRect& ARect,
                                  const TypeInfoChar& AGlyphe, const TShapeInfos& AForme,
                                  TAlignment AAlignement, TVerticalAlignment AVertical);
  virtual TRect DrawShapeText(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                              TypeCharShape AForme, const TCtrlColors& ACouleurs,
                              TypePerimetre APerimetre, TAlignment AAlignement,
                              TVerticalAlignment AVertical);
  // The layout the three above share; at most one of the elements is given.
  void DessinerCelluleElement(TVeskListe& AGrille, TypeRectsCellule& AResultat, const TRect& ARect,
                              TKzPngImage* AImage, const TypeInfoChar* AGlyphe,
                              const TShapeInfos* AForme, TAlignment AElement,
                              TVerticalAlignment AVertical, TListQovDrawState AState,
                              StringView ATexte, TAlignment ATexteAlign, TFontStyles AStyle,
                              TColor APolice, TBrushStyle ABrosse, bool AAvecMarge);
  // A picture cumul's element and text over its drawn background, in the cumul's font colour.
  TRect ElementSurCumul(TVeskListe& AGrille, const TRect& ARect, TKzPngImage* AImage,
                        TAlignment AElement, TVerticalAlignment AVertical, TListQovDrawState AState,
                        StringView ATexte, int32_t ANiveau, int32_t ANiveauMax,
                        TAlignment ATexteAlign);
  // A glyph alone in a square sized by its ratio, outlined to stand out on AFond (clNone: the
  // state's background).
  virtual TRect DrawPlimFontType(TVeskListe& AGrille, const TRect& ARect,
                                 const TypeInfoChar& AGlyphe, TListQovDrawState AState,
                                 TAlignment AAlignement, TVerticalAlignment AVertical,
                                 TColor AFond);
  // The check-box picture centred in the first line of the cell; APetite the small one.
  virtual TRect DrawStdCoche(TVeskListe& AGrille, const TRect& ARect, TypeCocheSelec ACoche,
                             bool APetite);
  // The normal check-box picture centred in a title cell.
  virtual TRect DrawStdCocheTitle(TVeskListe& AGrille, const TRect& ARect, TypeCocheSelec ACoche);
  // The picture of the image cache for a check kind; nil for none.
  static TKzPngImage* GetImageCoche(TypeCocheSelec ACoche, bool APetite);

  // Column titles with an element (CellulesTitre.cpp): the short text when the text does not fit,
  // then a wrapped text, then the element alone.
  virtual TRect DrawPicTitle(TVeskListe& AGrille, const TRect& ARect, TKzPngImage* AImage,
                             TPicTextPosition APosition, StringView ATexte, StringView ACourt);
  virtual TRect DrawPlimFontTitle(TVeskListe& AGrille, const TRect& ARect,
                                  const TypeInfoChar& AGlyphe, TPicTextPosition APosition,
                                  StringView ATexte, StringView ACourt);
  virtual TRect DrawShapeTitle(TVeskListe& AGrille, const TRect& ARect, const TShapeInfos& AForme,
                               TPicTextPosition APosition, StringView ATexte, StringView ACourt);
  void DessinerTitreElement(TVeskListe& AGrille, TypeRectsCellule& AResultat, const TRect& ARect,
                            TKzPngImage* AImage, const TypeInfoChar* AGlyphe,
                            const TShapeInfos* AForme, TPicTextPosition APosition,
                            StringView ATexte, StringView ACourt);

  // HTML cells (CellulesHtml.cpp). AHtml through the list's shared document; an empty text only
  // fills the background.
  virtual TRect DrawStdHTML(TVeskListe& AGrille, const TRect& ARect, StringView AHtml,
                            TListQovDrawState AState, bool ATransparent);
  // A document the cell owns, kept laid out and its selection kept between paints; ANoeud alone
  // shows the selection of a selected row.
  virtual TRect DrawStdHTMLCache(TVeskListe& AGrille, const TRect& ARect, THtmlDocument* ADocument,
                                 TListQovDrawState AState, THtmlContent* ANoeud, bool ATransparent);
  // The cell-owned documents the current paint drew, and the text cells' documents that hold a
  // link; emptied before each paint.
  const std::vector<THtmlDocument*>& GetDocumentsHtmlDessines() const {
    return FDocumentsHtmlDessines;
  }
  void OublierDocumentsHtmlDessines();
  // The height a row needs for AHtml laid out in ALargeur, margins added, at least the default
  // row height; false when the text did not fit (the height is still given).
  bool MesurerHauteurHtml(TVeskListe& AGrille, int32_t ALargeur, StringView AHtml,
                          int32_t& AHauteur);
  int32_t HauteurLigneHtml(TVeskListe& AGrille, int32_t ALargeur, StringView AHtml);
  int32_t HauteurLigneTexte(TVeskListe& AGrille, int32_t ALargeur, StringView ATexte,
                            TFontStyles AStyle);
  // A row's texts, each in its width and style: the height of the tallest, as HauteurLigneTexte
  // gives it, the standard font set once for the row.
  struct TTexteLigne {
    int32_t Largeur = 0;
    String Texte;
    TFontStyles Style = 0;
  };
  int32_t HauteurLigneTextes(TVeskListe& AGrille, const std::vector<TTexteLigne>& ATextes);
  // One cell margin under a one-line height, two otherwise.
  int32_t AjouterMargesHauteur(TVeskListe& AGrille, int32_t AHauteur);
  // A text the program wrote as a marked HTML cell in the colours and style; a text it marked
  // itself keeps its HTML and size.
  String FormaterHtmlCellule(TVeskListe& AGrille, StringView ATexte, const TColorsArray& ACouleurs,
                             TFontStyles AStyle);
  // The same for a text read from data: always shown as its characters, a marker included.
  String FormaterHtmlCelluleDonnee(TVeskListe& AGrille, StringView ATexte,
                                   const TColorsArray& ACouleurs, TFontStyles AStyle);
  // AHtml used as it is.
  String FormaterHtmlCelluleBrut(TVeskListe& AGrille, StringView AHtml,
                                 const TColorsArray& ACouleurs, TFontStyles AStyle,
                                 int32_t ATaille);
  // The shared document, made on first use.
  THtmlDocument& DocumentHtmlPartage();

  // The line under the titles, from AX1 to AX2 at AY.
  virtual TRect DessinerLigneTitre(TVeskListe& AGrille, int32_t AX1, int32_t AY, int32_t AX2);
  // The arrow of criterion ACritere (1 or 2) at the bottom of its title cell, pointing up when
  // the criterion sorts ascending; criterion 2's is smaller, in reversed colours.
  virtual TRect DessinerMarqueTri(TVeskListe& AGrille, const TRect& ARect, int32_t ACritere);
  // A 2-pixel frame in the frame's selection colour around ARect.
  virtual TRect DessinerContourSelection(TVeskListe& AGrille, const TRect& ARect);

 private:
  friend class TProcedureEnCours;
  // The captured text's rectangle in AResultat when the grid captures; false when it paints.
  bool CapturerTexteCellule(TVeskListe& AGrille, const TRect& ARect, TRect& AResultat,
                            int32_t AMarge, StringView ATexte, TFontStyles AStyle, TColor APolice,
                            TColor AFond);
  // The same with the state's background without the selection.
  bool CapturerSelonEtat(TVeskListe& AGrille, const TRect& ARect, TRect& AResultat, int32_t AMarge,
                         StringView ATexte, TListQovDrawState AState, TFontStyles AStyle,
                         TColor APolice);
  TRect TexteSurligne(TVeskListe& AGrille, const TRect& ARect, int32_t AHaut, StringView ATexte,
                      TAlignment AAlignement, TFontStyles AStyle, TypeDrawTextOptions AOptions,
                      TListQovDrawState AState);
  TRect TexteHtmlSurligne(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                          TAlignment AAlignement, TFontStyles AStyle);

  enum class TypeModeHtml : uint8_t { Standard, Cache };
  TRect DessinerHtml(TVeskListe& AGrille, const TRect& ARect, THtmlDocument& ADocument,
                     TListQovDrawState AState, THtmlContent* ANoeud, TypeModeHtml AMode,
                     bool ATransparent);
  void PreparerDocumentHtml(TVeskListe& AGrille, THtmlDocument& ADocument);
  void ElementCapture(TVeskListe& AGrille, TypeRectsCellule& AResultat, const TRect& ARect,
                      TKzPngImage* AImage, const TypeInfoChar* AGlyphe, const TShapeInfos* AForme);
  TRect DessinerCoche(TVeskListe& AGrille, const TRect& ARect, TKzPngImage* AImage);
  void AjouterZoneHintPicto(TVeskListe& AGrille, const TypeInfoChar& AGlyphe, const TRect& ARect);
  void AjouterZoneHintForme(TVeskListe& AGrille, const TShapeInfos& AForme, const TRect& ARect);

  // What a cell-owned document shows as selected: the row's selection, the node that alone shows
  // it, and the own backgrounds of that node and its descendants while it does.
  struct TypeSelectionHtml {
    bool Selectionne = false;
    THtmlContent* Noeud = nullptr;
    std::vector<std::pair<THtmlContent*, TColor>> FondsSauves;
    bool Fait = false;
  };
  std::unique_ptr<THtmlDocument> FDocumentHtmlPartage;
  std::vector<THtmlDocument*> FDocumentsHtmlDessines;
  // The text cells' documents with a link the current paint drew, as they were laid out.
  std::vector<std::unique_ptr<THtmlDocument>> FDocumentsHtmlTextes;
  std::map<const THtmlDocument*, TypeSelectionHtml> FSelectionsHtml;
  std::vector<String> FMotsRecherches;
  int32_t FProfondeur = 0;
  TCouleursCellules FCouleurs;
  TJeuxCouleurs FJeuCouleurs;
  bool FSombre = false;
  bool FCouleursFaites = false;
};
