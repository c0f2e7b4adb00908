#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Listes/CouleursCellules.h"
#include "CommunProduits/Affichage/Listes/InfosCellule.h"
#include "CommunProduits/Affichage/Listes/InfosCumul.h"
#include "CommunProduits/Affichage/Listes/TypesListe.h"

class TCanvas;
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
  virtual ~TProceduresPeinture() = default;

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

  // The least drawings of the other cell kinds and of what surrounds the cells.
  virtual TRect DrawStdCoche(TVeskListe& AGrille, const TRect& ARect, TypeCocheSelec ACoche,
                             bool AFille);
  // The record's document, else one made from the record's HTML text for this drawing.
  virtual TRect DrawStdHTML(TVeskListe& AGrille, const TRect& ARect, const TypeInfosCell& AInfo);
  virtual TRect DrawPlimFontCell(TVeskListe& AGrille, const TRect& ARect,
                                 const TypeInfoChar& AGlyphe, TAlignment AAlignement);
  virtual TRect DrawPicCell(TVeskListe& AGrille, const TRect& ARect, const TypeInfosCell& AInfo);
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

  std::vector<String> FMotsRecherches;
  int32_t FProfondeur = 0;
  TCouleursCellules FCouleurs;
  TJeuxCouleurs FJeuCouleurs;
  bool FSombre = false;
  bool FCouleursFaites = false;
};
