/*
 * Paints, describes and edits the cells of one content column of a selection list, or of its check
 * column, inside the list's grid. The paint methods turn a grid row into a list line, ask the
 * list's TContenuSelec for options, text, picture and glyph, and hand these to the grid's paint
 * procedures. For data and cumul cells the options come first, then the content, then the
 * painting, because merging may change which column supplies the content. Bottom rows follow a
 * shorter path with their own content methods. In an export no hint zone is placed and a picture
 * or glyph gives way to its text.
 */
#include "CommunProduits/Affichage/Selection/ColonneListeSelec.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Affichage/Listes/ControlesCellule.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"

namespace {

using E = TQovDrawState;

// The paint procedures draw PNG pictures only; another picture is not drawn.
TKzPngImage* ImagePngSelec(TGraphic* AImage) { return dynamic_cast<TKzPngImage*>(AImage); }

bool ContientColonneSelec(const std::vector<int32_t>& AColonnes, int32_t AColonne) {
  return std::find(AColonnes.begin(), AColonnes.end(), AColonne) != AColonnes.end();
}

}  // namespace

TInfoColonneListeSelec::TInfoColonneListeSelec(TListeSelec* AListeSelec, StringView ANom,
                                               int32_t AColContenu, int32_t ALargeur,
                                               StringView ADefaultHintCelluleTitre,
                                               bool AEditable)
    : FListeSelec(AListeSelec), FColContenu(AColContenu) {
  CreateNom(ANom, ALargeur, ADefaultHintCelluleTitre);
  FEditable = AEditable;
}

// Looked up again at each call through the list; the list, its ListeChoix and the grid must exist,
// as nothing is checked here.
TVeskListe& TInfoColonneListeSelec::Grille() const { return *FListeSelec->ListeChoix->GetListe(); }

// Draws the box of a data line or, for a negative line, the general box of the title. ARect is a
// copy, so stretching it leaves the caller's cell unchanged. The background goes down before the
// tests on the box, so a line or title without a box still gets a painted cell.
void TInfoColonneListeSelec::DessinerCocheLigne(int32_t ALigne, TRect ARect) {
  TListeSelec& cadre = *FListeSelec;
  TContenuSelec* contenu = cadre.GetContenu();
  if (!contenu || cadre.EstLigneNouveau(ALigne)) return;
  TVeskListe& grille = Grille();
  TProceduresPeinture& procedures = grille.GetProceduresPeinture();
  const bool titre = ALigne < 0;
  if (titre) {
    // Over several title rows, the last one holds the box, drawn over all of them.
    if (cadre.GetNombreLignesFixes() > 1) {
      // Rows that do not map to -1 return unpainted, as the box's row covers them: its rectangle
      // is stretched up to 0, the top of the grid.
      if (cadre.VersLigneTitre(ALigne) != -1) return;
      ARect.Top = 0;
    }
    procedures.DrawTitleExt(grille, ARect, u"", clNone, taCenter, taVerticalCenter, false, clNone,
                            clNone, 0);
    if (cadre.GetOptions().Contient(cSelecSansCocheGenerale)) return;
  }
  const TypeEtatCoche etat = cadre.GetEtatCoche(ALigne);
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(&grille, ALigne, false);
  if (!titre) {
    // The check column has no content column of its own, so the first one's options give the
    // line's background and, further down, tell whether it is a cumul.
    if (!cadre.GetColonnes().empty())
      contenu->GetOptionsAffichageCellule(&cadre, cadre.GetColonnes().front(), ALigne, options);
    procedures.FillStdCell(grille, ARect, options.GetState());
    procedures.DrawStdCoche(grille, ARect, csPasDeCoche, false);
  }
  // AvecCoche and EstCocheModifiable know the title as -1, whichever negative line it has; the
  // other calls take the line as it came.
  const int32_t ligneCoche = titre ? -1 : ALigne;
  // A false from DessinerCochePerso also stops the standard box, and it is asked only for a line
  // that AvecCoche accepts.
  if (!contenu->AvecCoche(ligneCoche) ||
      !contenu->DessinerCochePerso(&cadre, ALigne, ARect, etat, grille.GetCanvasDessin())) {
    return;
  }
  // The small box is for plain data lines. The title, a cumul, recognised by its cell type or by
  // the content's answer, and a line for which AvecGrandeCoche is true do not get it.
  const bool petite = !titre && options.FTypeCellule != caa_Cumul &&
                      !contenu->EstLigneCumul(&cadre, ALigne) && !contenu->AvecGrandeCoche(ALigne);
  const bool active = cadre.GetEnabled() && !cadre.GetOptions().Contient(cSelecLectureSeule);
  // A disabled or read-only list makes every box inactive, even where the content would let the
  // check change.
  const bool inactive = !active || !contenu->EstCocheModifiable(ligneCoche);
  cadre.DessinerCoche(ARect, etat, petite, inactive, titre);
}

// Places the buttons one after the other, each taking its room out of ARect, which the caller then
// uses for the text; the order of ABoutons therefore matters. With a margin of 2, two left buttons
// 16 wide in a cell from 0 to 100 stand at 2 and 20, and the text keeps 36 to 100.
void TInfoColonneListeSelec::DessinerBoutons(const std::vector<TypeBoutonCellule>& ABoutons,
                                             TRect& ARect) {
  TVeskListe& grille = Grille();
  const int32_t marge = ValeurSelonDPI(2, grille.GetDPI());
  for (const TypeBoutonCellule& bouton : ABoutons) {
    // The three title kinds are just declared to the column and take no room from ARect; continue
    // goes on to the next button of the loop, past the placing code below.
    switch (bouton.GenreBouton) {
      case GB_Action:
        DeclarerBtnTitreAction(bouton.InfoChar, bouton.Hint, bouton.OnClick, bouton.Nom);
        continue;
      case GB_Parametre:
        DeclarerBtnTitreParametre(bouton.Hint, bouton.OnClick);
        continue;
      case GB_Popup:
        DeclarerBtnTitrePopup(bouton.PopupMenu, bouton.Hint, bouton.OnClick);
        continue;
      case GB_Autre:
        break;
    }
    // Controls are found again by name, so a repaint reuses the existing one and refreshes its
    // hint instead of creating another. In an export a missing control is not created.
    TDrawButton* controle = grille.ChercherBouton(bouton.Nom);
    if (controle) {
      controle->SetHint(bouton.Hint);
    } else if (!grille.EstEnExport()) {
      // A font character wins over the three-point button, and the picture is the last choice.
      const TypeCodeChar code = bouton.PlimFont.empty() ? 0 : bouton.PlimFont.front();
      if (code != 0)
        controle = grille.CreerBoutonCode(bouton.Nom, code, bouton.Hint, bouton.OnClick, 0, 0,
                                          dckInnerCells);
      else if (bouton.Btn3Pts)
        controle = grille.CreerBoutonPoints(bouton.Nom, bouton.Hint, bouton.OnClick, dckInnerCells);
      else
        controle = grille.CreerBoutonImage(bouton.Nom, bouton.Image5Etats, bouton.Hint,
                                           bouton.OnClick, dckInnerCells);
    }
    // A button must be narrower than what is left of the cell. Since earlier buttons have already
    // reduced ARect, a later one can be skipped although it would fit alone.
    if (!controle || controle->GetWidth() >= ARect.Width()) continue;
    const int32_t largeur = controle->GetWidth();
    const int32_t y = ARect.Top + (ARect.Height() - controle->GetHeight()) / 2;
    const int32_t centre = ARect.Left + (ARect.Width() - largeur) / 2;
    int32_t x = centre;
    switch (bouton.Pos) {
      case ptpLeftPicCenterTxt:
        x = ARect.Left + marge;
        ARect.Left = x + largeur;
        break;
      case ptpRightPicCenterTxt:
        x = ARect.Right - largeur - marge;
        ARect.Right = x;
        break;
      // The button stays in the centre and the text keeps the part to its left; the default case
      // leaves the part to its right. In a cell from 0 to 100, a button 20 wide stands at 40, so
      // the text gets 0 to 40 or 60 to 100.
      case ptpCenterPicLeftTxt:
        ARect.Right = x;
        break;
      default:
        ARect.Left = x + largeur;
        break;
    }
    // Shown first: a control draws itself as it is placed.
    controle->SetVisible(true);
    controle->SetPosition({x, y});
  }
}

// An empty hint returns before GetZoneClic, so a cell without a hint asks the list for no zone.
// The zone is looked up by grid column and row, not by content column.
void TInfoColonneListeSelec::PlacerZoneHint(int32_t ACol, int32_t ARow, StringView AHint,
                                            const TRect& ARect) {
  if (AHint.empty() || Grille().EstEnExport()) return;
  TTransparentZoneClick* zone = FListeSelec->GetZoneClic(ACol, ARow);
  zone->SetHint(AHint);
  zone->SetZoneRect(ARect);
}

// Gathers what a cell shows before anything is painted. The picture comes first because its
// options help to decide whether the text is read. Without text wanted and without a picture the
// method stops there, asking for neither glyph nor document. The list must have a content.
TInfoColonneListeSelec::TypeContenuCellule TInfoColonneListeSelec::LireContenu(
    int32_t ACol, int32_t ALigne, const TypeOptionsAffichageCellule& AOptions, bool AAvecTexte) {
  TListeSelec& cadre = *FListeSelec;
  TContenuSelec& contenu = *cadre.GetContenu();
  TypeContenuCellule resultat;
  resultat.Image = contenu.GetImageCellule(&cadre, ACol, ALigne, resultat.OptionsImage);
  if (!AAvecTexte && !resultat.Image) return resultat;
  // On screen the text is read unless the picture's options reserve it for a CSV export. In an
  // export ACol is the column left by merging: with columns 2 and 3 merged on 2, the column whose
  // FColContenu is 3 gets ACol 2 and leaves its text empty.
  const bool capture = Grille().EstEnExport();
  // A merged cell goes once to an export, from the column that owns it.
  const bool texte = capture ? ACol == FColContenu
                             : !resultat.OptionsImage.TextePourExportCSVUniquement;
  if (texte) resultat.Texte = contenu.GetTexteCellule(&cadre, ACol, ALigne);
  // When no document is read here, DessinerContenu renders the text itself as HTML.
  if (AOptions.FAfficherEnHtml && cadre.GetOptions().Contient(cSelecAvecDocumentHtml))
    resultat.Document = contenu.GetDocumentHtmlCellule(&cadre, ACol, ALigne);
  resultat.Glyphe = contenu.GetCaractereCellule(&cadre, ACol, ALigne, resultat.OptionsGlyphe);
  return resultat;
}

// Paints one rectangle in up to two layers: the cell in the look of its type, then the HTML over
// it when the options ask for HTML. An HTML cell that does not keep its background skips the first
// layer. Callers also pass an empty content to give a margin or a band the look of the cell.
void TInfoColonneListeSelec::DessinerContenu(int32_t ACol, int32_t ARow,
                                             const TypeContenuCellule& AContenu, TRect ARect,
                                             const TypeOptionsAffichageCellule& AOptions) {
  TVeskListe& grille = Grille();
  TProceduresPeinture& p = grille.GetProceduresPeinture();
  TCanvas& canvas = *grille.GetCanvasDessin();
  TListQovDrawState etat = AOptions.GetState();
  TBrushStyle brosse = AOptions.BrushStyle;
  TKzPngImage* image = ImagePngSelec(AContenu.Image);
  const bool glyphe = AContenu.Glyphe.Initialized();
  const StringView texte = AContenu.Texte;
  // The test is on the picture as the content gave it, not on the PNG cast, so a picture of
  // another class is also replaced by its text.
  if (grille.EstEnExport() && (AContenu.Image || glyphe)) {
    // The picture says nothing to an export: its text goes alone.
    canvas.GetFont()->SetStyle(AOptions.FontStyles);
    canvas.GetFont()->SetColor(AOptions.FontColor);
    canvas.GetBrush()->SetColor(clWhite);
    canvas.TextRect(ARect, ARect.Left, ARect.Top, texte);
  } else if (!AOptions.FAfficherEnHtml || AOptions.FConserverFondCelluleHtml) {
    // For HTML a single space is painted, which gives the background alone; the real text comes in
    // the second layer.
    const StringView peint = AOptions.FAfficherEnHtml ? StringView(u" ") : texte;
    // To keep its own font colour, a selected cell is first filled as selected, then painted as
    // unselected with a clear brush, so the text goes over that fill.
    if (etat.Contient(E::gdSelected) && AOptions.FontColorMemeSurSelection) {
      p.FillStdCell(grille, ARect, etat);
      brosse = bsClear;
      etat.Exclure(E::gdSelected);
    }
    TRect rect = ARect;
    if (glyphe) {
      p.FillStdCell(grille, rect, etat);
      canvas.GetBrush()->SetStyle(bsClear);
      canvas.GetFont()->SetColor(grille.CouleurPoliceSelonTheme(etat, clNone));
      const TRect place{rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
      const TypeOptionsAffichageImageCellule& og = AContenu.OptionsGlyphe;
      const TRect occupe =
          p.DrawPlimFontType(grille, place, AContenu.Glyphe, etat, og.HAlign, og.VAlign, clNone);
      PlacerZoneHint(ACol, ARow, og.Hint, occupe);
      // A centred glyph leaves no side for the text and ends the cell here, HTML layer included.
      if (og.HAlign == taCenter) return;
      // The text keeps the side away from the glyph: in a cell from 0 to 100 where the glyph
      // occupied 1 to 17, the text starts at 17.
      if (og.HAlign == taLeftJustify)
        rect.Left = occupe.Right;
      else
        rect.Right = occupe.Left;
    }
    const TypeOptionsAffichageImageCellule& oi = AContenu.OptionsImage;
    const TypeInfoCumul& cumul = AOptions.InfosCumul;
    // A fixed cell is handled ahead of the types: FTypeCellule is not looked at and its picture is
    // not drawn.
    if (AOptions.FFixedCell) {
      p.DrawFixedCell(grille, rect, peint, etat, AOptions.HAlign, AOptions.FontStyles,
                      AOptions.FontColor, bsSolid, taVerticalCenter);
    } else {
      switch (AOptions.FTypeCellule) {
        case caa_Standard:
          if (image) {
            p.DrawPicCell(grille, rect, image, etat, oi.HAlign, oi.VAlign, peint, AOptions.HAlign,
                          AOptions.FontStyles, AOptions.FontColor, brosse);
            // A picture's hint answers over the whole rectangle, whereas a glyph's covers just the
            // place the glyph occupied.
            PlacerZoneHint(ACol, ARow, oi.Hint, rect);
          } else {
            p.DrawStdCell(grille, rect, peint, etat, AOptions.HAlign, AOptions.FontStyles,
                          AOptions.FontColor, brosse, AOptions.VAlign,
                          AOptions.DecalageDroiteTexte);
          }
          break;
        case caa_Shade:
          if (image)
            p.DrawPicShadeCell(grille, rect, image, oi.HAlign, oi.VAlign, etat, peint,
                               AOptions.HAlign, AOptions.FontStyles);
          else
            p.DrawShadeCell(grille, rect, peint, etat, AOptions.HAlign, AOptions.FontStyles, -1);
          break;
        case caa_Total:
          // With an image too: a cell that paints nothing would keep stale pixels.
          if (AOptions.EstEditable)
            p.DrawEditableTotalCell(grille, rect, peint, etat, AOptions.HAlign,
                                    AOptions.FTotalStyle, AOptions.FontStyles, AOptions.FontColor);
          else
            p.DrawTotalCell(grille, rect, peint, etat, AOptions.HAlign, AOptions.FTotalStyle,
                            AOptions.FontStyles, AOptions.FontColor, taVerticalCenter);
          break;
        case caa_Deactivated:
          p.DrawDeactivatedCell(grille, rect);
          break;
        case caa_Couleur: {
          // The cell is filled first and the coloured rectangle is drawn inside a margin scaled to
          // the grid's dpi, so the fill, selected or not, still shows around the colour.
          p.FillStdCell(grille, rect, etat);
          const int32_t retrait = ValeurSelonDPI(2, grille.GetDPI());
          canvas.GetPen()->SetColor(clBlack);
          canvas.GetBrush()->SetStyle(bsSolid);
          canvas.GetBrush()->SetColor(AOptions.FCouleur);
          canvas.Rectangle(rect.Left + retrait, rect.Top + retrait, rect.Right - retrait,
                           rect.Bottom - retrait);
          break;
        }
        case caa_Cumul:
          // The test on both picture and editable state has to come first, otherwise the next case
          // would take editable cells too.
          if (image && AOptions.EstEditable)
            p.DrawPicEditableCumul(grille, rect, image, oi.HAlign, oi.VAlign, etat, peint,
                                   cumul.FLevel, cumul.FLevelMax, AOptions.HAlign,
                                   AOptions.FontStyles);
          else if (image)
            p.DrawPicCumul(grille, rect, image, oi.HAlign, oi.VAlign, etat, peint, cumul.FLevel,
                           cumul.FLevelMax, AOptions.HAlign);
          else if (AOptions.EstEditable)
            p.DrawEditableCumul(grille, rect, peint, etat, AOptions.HAlign, cumul.FLevel,
                                cumul.FLevelMax, AOptions.FontStyles);
          else
            p.DrawStdCumul(grille, rect, peint, etat, cumul.FLevel, cumul.FLevelMax,
                           AOptions.HAlign, AOptions.FontStyles, clBlack);
          break;
      }
    }
  }
  if (!AOptions.FAfficherEnHtml) return;
  // The brush is clear either because the options ask for it or because the selection was already
  // filled above; in both cases the HTML must let what is under it show.
  const bool transparent = brosse == bsClear;
  if (AContenu.Document)
    p.DrawStdHTMLCache(grille, ARect, AContenu.Document, etat, nullptr, transparent);
  else
    p.DrawStdHTML(grille, ARect, texte, etat, transparent);
}

// Fills AOptions for a data line and lets merging replace both the column and the rectangle.
// EstEditable is set before the content is asked, so the content finds it in the options; the
// merge comes after, since it takes the options just filled. The result is the content's answer,
// which the callers take as whether the cell has text. The list must have a content.
bool TInfoColonneListeSelec::OptionsCellule(int32_t& AColContenu, int32_t ALigne, TRect& ARect,
                                            TypeOptionsAffichageCellule& AOptions,
                                            TListQovDrawState AState) {
  TListeSelec& cadre = *FListeSelec;
  AOptions.EstEditable =
      !AState.Contient(E::gdNotEditable) && cadre.EstCelluleEditable(AColContenu, ALigne);
  const bool avecTexte =
      cadre.GetContenu()->GetOptionsAffichageCellule(&cadre, AColContenu, ALigne, AOptions);
  cadre.GetRectCelluleFusionnee(ALigne, ARect, AColContenu, AOptions, false);
  return avecTexte;
}

// Works in layers: buttons, background of the margins, band before a left picture, content in the
// room that remains, and at last the content's own drawing. The buttons narrow ARect first, so the
// margins are counted from the place they leave.
void TInfoColonneListeSelec::DessinerCelluleDonnee(int32_t ACol, int32_t ARow, int32_t AColContenu,
                                                   int32_t ALigne, TRect ARect,
                                                   const TypeOptionsAffichageCellule& AOptions,
                                                   bool AAvecTexte) {
  TListeSelec& cadre = *FListeSelec;
  TVeskListe& grille = Grille();
  const TypeContenuCellule contenu = LireContenu(AColContenu, ALigne, AOptions, AAvecTexte);
  if (!AOptions.FBoutonsCellule.empty()) {
    grille.GetProceduresPeinture().FillStdCell(grille, ARect, AOptions.GetState());
    DessinerBoutons(AOptions.FBoutonsCellule, ARect);
  }
  TRect rect = ARect;
  if (AAvecTexte || contenu.Image) {
    if (AOptions.Indentation > 0 || AOptions.MargeGauche > 0 || AOptions.MargeDroite > 0) {
      // An empty content over the whole cell paints the strips that the indentation and margins
      // are about to take away from the real one.
      DessinerContenu(ACol, ARow, {}, ARect, AOptions);
      // The indentation is measured by the grid as for a cumul, so both use the same steps: an
      // Indentation of 2 is asked with 2 and 3.
      const int32_t indentation =
          AOptions.Indentation > 0
              ? grille.GetIndentationCumul(TypeInfoCumul::CreateLevel(
                    true, AOptions.Indentation, AOptions.Indentation + 1, dcLigne))
              : 0;
      rect.Left = ARect.Left + indentation + AOptions.MargeGauche;
      rect.Right = ARect.Right - AOptions.MargeDroite;
    }
    if (contenu.Image && contenu.OptionsImage.HAlign == taLeftJustify) {
      // A left-aligned picture is kept off the edge by a narrow band, painted separately because
      // the content starts after it. With a left edge of 10 and a band of 2, the band covers 10 to
      // 12 and the picture's cell starts at 12.
      TRect bande = rect;
      bande.Right = rect.Left + ValeurSelonDPI(2, grille.GetDPI());
      DessinerContenu(ACol, ARow, {}, bande, AOptions);
      rect.Left = bande.Right;
    }
    DessinerContenu(ACol, ARow, contenu, rect, AOptions);
  } else {
    // Without text nor image the cell is still painted, empty.
    DessinerContenu(ACol, ARow, {}, rect, AOptions);
  }
  // Comes last, with or without text, so the content draws over the finished cell, within the
  // rectangle left by buttons, margins and band.
  cadre.GetContenu()->DessinerCellulePerso(&cadre, AColContenu, ALigne, AOptions,
                                           grille.GetCanvasDessin(), rect);
}

// ARect is copied before merging and buttons change it, so the caller's rectangle stays as it was.
void TInfoColonneListeSelec::DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect,
                                             TListQovDrawState AState) {
  TListeSelec& cadre = *FListeSelec;
  if (!cadre.GetContenu()) return;
  const int32_t ligne = cadre.RangeeVersLigne(ARow);
  if (EstColonneCoche()) {
    DessinerCocheLigne(ligne, ARect);
    return;
  }
  TypeOptionsAffichageCellule options =
      TypeOptionsAffichageCellule::Create(&Grille(), ligne, AState.Contient(E::gdFixed));
  // A default set before the content is asked, so the content's own options can replace it.
  if (cadre.GetOptions().Contient(cSelecCentrer)) options.HAlign = taCenter;
  // With cSelecSansColorierSelection a selected cell is painted like the others, although AState
  // still says it is selected.
  options.FEstSelectionne = AState.Contient(E::gdSelected) &&
                            !cadre.GetOptions().Contient(cSelecSansColorierSelection);
  int32_t colonne = FColContenu;
  TRect rect = ARect;
  bool avecTexte = true;
  // The new line skips the content's options and the merge: it keeps this column, its own
  // rectangle and the default options, and its text is always read.
  if (!cadre.EstLigneNouveau(ligne)) avecTexte = OptionsCellule(colonne, ligne, rect, options, AState);
  DessinerCelluleDonnee(ACol, ARow, colonne, ligne, rect, options, avecTexte);
}

// Paints this column's cell on the cumul row of ANumero. It follows the path of DessinerCellule,
// except that the cumul's look is prepared before the content is asked and the rectangle may be
// widened to the start of the line.
void TInfoColonneListeSelec::DessinerCumulPersonnalise(uint32_t ANumero, const TRect& ACellRect,
                                                       const TRect& ALineRect,
                                                       TListQovDrawState AState,
                                                       const TypeInfoCumul& AInfosCumul) {
  TListeSelec& cadre = *FListeSelec;
  TContenuSelec* contenu = cadre.GetContenu();
  if (!contenu) return;
  int32_t ligne = 0;
  contenu->GetLigneDeNumero(ANumero, ligne);
  if (EstColonneCoche()) {
    DessinerCocheLigne(ligne, ACellRect);
    return;
  }
  const int32_t colGrille = cadre.GetColonneGrille(FColContenu);
  TypeOptionsAffichageCellule options =
      TypeOptionsAffichageCellule::Create(&Grille(), ligne, AState.Contient(E::gdFixed));
  // InitCumul gets a level of at least 1: an FLevel of 0 is passed as 1, an FLevel of 3 as 3.
  if (AInfosCumul.AvecCouleurs) options.InitCumul(std::max(AInfosCumul.FLevel, 1), false);
  if (cadre.GetOptions().Contient(cSelecCentrer)) options.HAlign = taCenter;
  options.FEstSelectionne = AState.Contient(E::gdSelected) &&
                            !cadre.GetOptions().Contient(cSelecSansColorierSelection);
  // Assigned after InitCumul so that the grid's description is the one that stays, and before
  // OptionsCellule so that the content can adjust it.
  options.InfosCumul = AInfosCumul;
  int32_t colonne = FColContenu;
  TRect rect = ACellRect;
  const bool avecTexte = OptionsCellule(colonne, ligne, rect, options, AState);
  const std::vector<int32_t>& affichees = cadre.GetColonnesAffichees();
  const int32_t premiere = affichees.empty() ? -1 : affichees.front();
  const std::vector<int32_t>& fusion = options.ColsContenuAFusionner;
  // Four cases move the left edge: the column is merged with the first displayed one, the cumul is
  // dcLigneCustom, no custom column is set and this is the first displayed one, or this is the
  // custom column. A cell from 200 to 300 on a line starting at 0 then covers 0 to 300.
  const TypeInfoCumul& cumul = options.InfosCumul;
  // The cumul text then spans from the start of the line.
  if ((!fusion.empty() && ContientColonneSelec(fusion, FColContenu) &&
       ContientColonneSelec(fusion, premiere)) ||
      cumul.DessinCumul == dcLigneCustom || (cumul.CustomColIndex == -1 && colonne == premiere) ||
      cumul.CustomColIndex == colGrille) {
    rect.Left = ALineRect.Left;
  }
  // The right margin is removed before the buttons are placed, so they stay clear of it;
  // DessinerCelluleDonnee does it the other way round.
  rect.Right -= options.MargeDroite;
  const TypeContenuCellule lu = LireContenu(colonne, ligne, options, avecTexte);
  if (!options.FBoutonsCellule.empty()) {
    Grille().GetProceduresPeinture().FillStdCell(Grille(), rect, options.GetState());
    DessinerBoutons(options.FBoutonsCellule, rect);
  }
  // Without text nor image nothing is painted here, whereas DessinerCelluleDonnee paints an empty
  // cell.
  if (avecTexte || lu.Image)
    DessinerContenu(colGrille, cadre.LigneVersRangee(ligne), lu, rect, options);
  contenu->DessinerCellulePerso(&cadre, colonne, ligne, options, Grille().GetCanvasDessin(), rect);
}

// Completes the grid's description of a cumul row without painting it, and returns true in every
// case. The content works on a copy held in options, which is then copied back; the last part
// turns the cell's glyph, text or HTML into ASpecialiserCell.
bool TInfoColonneListeSelec::CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul,
                                                 TypeInfosCell& ASpecialiserCell) {
  TListeSelec& cadre = *FListeSelec;
  TContenuSelec* contenu = cadre.GetContenu();
  if (!contenu) return true;
  int32_t ligne = 0;
  contenu->GetLigneDeNumero(ANumero, ligne);
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(&Grille(), ligne, false);
  // A level of 0 keeps the default look here, where DessinerCumulPersonnalise raises it to 1.
  if (AInfosCumul.FLevel > 0) options.InitCumul(AInfosCumul.FLevel, false);
  options.InfosCumul = AInfosCumul;
  options.SpecialiserCell = ASpecialiserCell;
  if (cadre.GetOptions().Contient(cSelecCentrer)) options.HAlign = taCenter;
  if (cadre.EnModeCoche()) {
    // The check column keeps its box: the cumul is drawn from the next column on.
    TypeInfoCumul& cumul = options.InfosCumul;
    if (cumul.DessinCumul == dcLigne) cumul.DessinCumul = dcLigneCustom;
    if (cumul.DessinCumul == dcCellule) cumul.DessinCumul = dcCustom;
    cumul.CustomColIndex = 1;
    // Written back at once, because the check column returns just below, before the whole
    // description is copied.
    AInfosCumul.DessinCumul = cumul.DessinCumul;
    AInfosCumul.CustomColIndex = 1;
  }
  if (EstColonneCoche()) {
    // The check column marks the cumul as editable without asking the list about the line.
    AInfosCumul.OptionsCumul.Inclure(ocEditable);
    return true;
  }
  options.EstEditable = cadre.EstCelluleEditable(FColContenu, ligne);
  contenu->GetOptionsAffichageCellule(&cadre, FColContenu, ligne, options);
  // An article number set by the content is kept; 0 means that it gave none, and the row's own
  // number is used.
  if (options.InfosCumul.NumeroArticle == 0) options.InfosCumul.NumeroArticle = ANumero;
  AInfosCumul = options.InfosCumul;
  if (options.EstEditable) AInfosCumul.OptionsCumul.Inclure(ocEditable);
  // A dcLigne cumul stays so only if the options merge the entire line. Otherwise it becomes
  // dcLigneCustom and stops at the test further down, before its text is stored.
  if (AInfosCumul.DessinCumul == dcLigne && !options.FusionLigneEntiere)
    AInfosCumul.DessinCumul = dcLigneCustom;
  ASpecialiserCell = options.SpecialiserCell;
  const String texte = contenu->GetTexteCellule(&cadre, FColContenu, ligne);
  THtmlDocument* document = nullptr;
  const bool avecDocument = cadre.GetOptions().Contient(cSelecAvecDocumentHtml);
  if (options.FAfficherEnHtml && avecDocument)
    document = contenu->GetDocumentHtmlCellule(&cadre, FColContenu, ligne);
  TypeOptionsAffichageImageCellule optionsGlyphe;
  const TypeInfoChar glyphe =
      contenu->GetCaractereCellule(&cadre, FColContenu, ligne, optionsGlyphe);
  // The custom forms need neither Texte nor a cell built here: DessinerCumulPersonnalise reads the
  // content itself.
  if (AInfosCumul.DessinCumul == dcLigneCustom || AInfosCumul.DessinCumul == dcCustom) return true;
  AInfosCumul.Texte = texte;
  // HTML that keeps its background is treated as plain text in the choice below, where a glyph
  // goes before both.
  const bool htmlSansFond = options.FAfficherEnHtml && !options.FConserverFondCelluleHtml;
  if (glyphe.Initialized()) {
    ASpecialiserCell.CreatePlimFontInfos(glyphe, optionsGlyphe.HAlign, taVerticalCenter);
  } else if (!htmlSansFond) {
    // Left-aligned text gets no cell of its own, since AInfosCumul.Texte already carries it;
    // neither does text with a right margin.
    if (options.HAlign != taLeftJustify && options.MargeDroite == 0)
      ASpecialiserCell.CreateStd(texte, options.HAlign, u"");
  } else if (avecDocument) {
    ASpecialiserCell.CreateHtmlCache(document);
  } else {
    ASpecialiserCell.CreateHtmlStd(texte);
  }
  ASpecialiserCell.SetFontStyle(options.FontStyles);
  return true;
}

// The content gets this column's own index and the rectangle as received: merged cells are not
// worked out for the overlay.
void TInfoColonneListeSelec::DessinerCelluleOverlay(int32_t, int32_t ARow, const TRect& ARect,
                                                    TCanvas* ACanvasOverlay,
                                                    bool ASurLigneCreation, bool& ARefresh) {
  TListeSelec& cadre = *FListeSelec;
  if (!cadre.GetContenu()) return;
  cadre.GetContenu()->DessinerCelluleOverlay(&cadre, FColContenu, cadre.RangeeVersLigne(ARow),
                                             ARect, ACanvasOverlay, ASurLigneCreation, ARefresh);
}

// Draws a title cell with the first of these that applies: glyph, PNG picture, check box, text. A
// title with neither options nor picture gets a plain background. ARect belongs to the caller and
// may come back extended by a merge or narrowed by buttons.
void TInfoColonneListeSelec::DessinerCelluleTitre(int32_t, int32_t ARow, TRect& ARect,
                                                  TListQovDrawState) {
  TListeSelec& cadre = *FListeSelec;
  TContenuSelec* contenu = cadre.GetContenu();
  if (!contenu) return;
  const int32_t ligne = cadre.RangeeVersLigne(ARow);
  if (EstColonneCoche()) {
    DessinerCocheLigne(ligne, ARect);
    return;
  }
  TVeskListe& grille = Grille();
  TProceduresPeinture& p = grille.GetProceduresPeinture();
  TCanvas& canvas = *grille.GetCanvasDessin();
  const TypeLigneTitre ligneTitre = cadre.VersLigneTitre(ligne);
  TypeOptionsAffichageTitre options = TypeOptionsAffichageTitre::Create();
  TPicTextPosition placement = ptpCenterPicRightTxt;
  TGraphic* image = contenu->GetImageTitre(&cadre, FColContenu, ligneTitre, placement);
  // The options call stands on the left of the or, so it is made, and fills options, even when
  // there is already an image.
  const bool peint =
      contenu->GetOptionsAffichageTitre(&cadre, ligneTitre, FColContenu, options) || image;
  bool perso = true;
  if (!peint) {
    // The title row keeps its background rather than stale pixels.
    p.DrawTitleExt(grille, ARect, u"", clNone, taCenter, taVerticalCenter, false, clNone, clNone,
                   0);
  } else {
    const String texte = contenu->GetTexteTitre(&cadre, FColContenu, ligneTitre);
    const String court = contenu->GetTexteTitreCourt(&cadre, FColContenu, ligneTitre);
    const TypeInfoChar glyphe = contenu->GetCaractereTitre(&cadre, FColContenu, ligneTitre);
    bool dessiner = true;
    if (options.FCelluleFusionnee) {
      // The merge bounds are title lines; when the list has a creation line they are lowered by
      // one to go with ligne, so -1 is passed as -2.
      const int32_t decalage = cadre.GetOptions().Contient(cSelecAvecLigneNouveau) ? 1 : 0;
      cadre.EtendreAuGroupe(options.FColsContenuFusion, options.FTopRowFusion - decalage,
                            options.FBottomRowFusion - decalage, FColContenu, ligne, ARect);
      // An export reads a merged title once, from its top row.
      if (grille.EstEnExport() && ligneTitre != options.FTopRowFusion) dessiner = perso = false;
    }
    if (dessiner) {
      if (!options.FBoutonsCellule.empty()) {
        p.DrawTitleExt(grille, ARect, u"", clNone, taCenter, taVerticalCenter, false, clNone,
                       clNone, 0);
        // The buttons take their room out of ARect over the background just painted, so the
        // title's text, picture or glyph is laid out in what remains.
        DessinerBoutons(options.FBoutonsCellule, ARect);
      }
      TKzPngImage* png = ImagePngSelec(image);
      if (glyphe.Initialized()) {
        p.DrawPlimFontTitle(grille, ARect, glyphe, placement, texte, court);
      } else if (png) {
        // The full text is kept if it fits beside the picture: in a cell of 100 with a picture of
        // 16, a text 84 wide stays and one of 85 gives way to the short title.
        const bool entier = canvas.TextWidth(texte) <= ARect.Width() - png->GetWidth();
        p.DrawPicTitle(grille, ARect, png, placement, entier ? StringView(texte) : court, court);
      } else if (options.FAfficherCoche) {
        p.DrawStdCocheTitle(grille, ARect, options.FEtatCocheSelec);
      } else {
        DessinerTitre(ARect, texte, court);
      }
    }
  }
  // The list's own title drawing comes last and runs over a blank title too; only the repeated
  // rows of a merged title in an export skip it.
  if (perso) cadre.DessinerTitrePerso(FColContenu, ligneTitre, &canvas, ARect);
}

void TInfoColonneListeSelec::DessinerCelluleCreation(int32_t ACol, int32_t, TRect& ARect,
                                                     TListQovDrawState) {
  TListeSelec& cadre = *FListeSelec;
  TVeskListe& grille = Grille();
  TProceduresPeinture& p = grille.GetProceduresPeinture();
  if (cadre.EnModeCoche() && ACol == 0) {
    // The creation line has no box.
    p.FillStdCell(grille, ARect, {});
    return;
  }
  if (!cadre.GetContenu()) return;
  // The content knows the creation line as -1; the options and merging of data cells are not used
  // for it.
  p.DrawStdCell(grille, ARect, cadre.GetContenu()->GetTexteCellule(&cadre, FColContenu, -1), {},
                taLeftJustify, 0, clBlack, bsSolid, taVerticalCenter, -1);
}

// Runs one entry step from the cell at ARow: it creates a line or edits existing ones, then
// applies the changed checks. Both outputs are first set to stop, so an early return or a refusal
// ends the entry; tvRetour is given only with the order to continue.
void TInfoColonneListeSelec::AppliquerProcedureEdition(int32_t, int32_t ARow,
                                                       TypeToucheDeValidation& AToucheFinale,
                                                       bool& AContinuerEdition) {
  // The grid's loop hands its own flag in: a refused or cancelled step must end the entry.
  AToucheFinale = tvAucune;
  AContinuerEdition = false;
  TListeSelec& cadre = *FListeSelec;
  if (!cadre.GetContenu()) return;
  int32_t ligne = cadre.RangeeVersLigne(ARow);
  if (cadre.EstLigneNouveau(ligne)) {
    if (cadre.CreerLigne(FColContenu, false)) {
      // After a creation the entry continues if creations are repeated or if other creation
      // columns follow. With creation columns 1, 2 and 5, it continues from 2 and stops at 5; with
      // none, only cSelecItererCreation continues it.
      const std::vector<int32_t>& creation = cadre.GetColonnesCreation();
      AContinuerEdition = cadre.GetOptions().Contient(cSelecItererCreation) ||
                          (!creation.empty() && creation.back() != FColContenu);
    }
  } else {
    int32_t avant = ligne;
    do {
      avant = ligne;
      const bool fait = cadre.EditerCellule(ligne, FColContenu, Grille().CellRect(0, ARow), false);
      AContinuerEdition = fait && ligne == avant + 1;
      // A jump forward past the next line also checks the line reached. The current lists are read
      // first and given back with it, so the other checks go along unchanged.
      if (ligne > avant + 1) {
        std::vector<int32_t> cochees;
        std::vector<int32_t> decochees;
        cadre.GetCoches(cochees, decochees);
        cochees.push_back(ligne);
        cadre.AppliquerCoches(cochees, decochees);
        Grille().Invalidate();
      }
    } while (ligne > avant + 1 || ligne < avant);
  }
  // Reached after a refused edit too, so checks changed by an earlier jump are still handled.
  cadre.AppliquerModificationCoches(true, true);
  if (AContinuerEdition) AToucheFinale = tvRetour;
}

// ARow is the index of the bottom row and is not converted with RangeeVersLigne. The check column
// paints nothing here.
void TInfoColonneListeSelec::DessinerFixedBottomRow(int32_t ACol, int32_t ARow,
                                                    const TRect& ACellRect, TListQovDrawState) {
  TListeSelec& cadre = *FListeSelec;
  TContenuSelec* contenu = cadre.GetContenu();
  if (!contenu || EstColonneCoche()) return;
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(&Grille(), ARow, false);
  // The total look is a starting point: the text call below receives the options and may change
  // them, which is why the buttons are looked at after it.
  options.InitTotal(tsDarkTotal);
  TypeContenuCellule lu;
  lu.Image = contenu->GetImageLigneFixeBas(&cadre, FColContenu, ARow, lu.OptionsImage);
  lu.Texte = contenu->GetTexteLigneFixeBas(&cadre, FColContenu, ARow, options);
  TRect rect = ACellRect;
  if (!options.FBoutonsCellule.empty()) DessinerBoutons(options.FBoutonsCellule, rect);
  DessinerContenu(ACol, ARow, lu, rect, options);
  contenu->DessinerLigneFixeBasPerso(&cadre, FColContenu, ARow, options, Grille().GetCanvasDessin(),
                                     rect);
}

// Describes a title cell of a bottom row instead of painting it. Whatever the cell's position, the
// text is that of the content column found just before GetColonneTotaux; the position serves only
// to pick out the cell that stays empty.
bool TInfoColonneListeSelec::GetFixedBottomTitleInfosCell(int32_t AIndex,
                                                          TListQovDrawState& AState,
                                                          TypeInfosCell& AInfosCell) {
  TListeSelec& cadre = *FListeSelec;
  TContenuSelec* contenu = cadre.GetContenu();
  const int32_t totaux = cadre.GetColonneTotaux();
  // The check column shifts the count by one: with totaux at 0 and X at 0, the position is -1 in
  // check mode, hence an empty cell, and 0 otherwise.
  const int32_t position = totaux + AInfosCell.FCellPos.X - (cadre.EnModeCoche() ? 1 : 0);
  const int32_t colonne = cadre.GetColonneContenu(totaux - 1);
  if (!contenu || position == -1 || colonne < 0) {
    AInfosCell.CreateStd(u"", taLeftJustify, u"");
    return true;
  }
  TypeOptionsAffichageCellule options =
      TypeOptionsAffichageCellule::Create(&Grille(), AIndex, false);
  // A default set before the content is asked; the alignment, type and state are read only after
  // the text call, which may change them.
  options.HAlign = taRightJustify;
  TypeOptionsAffichageImageCellule optionsImage;
  TGraphic* image = contenu->GetImageLigneFixeBas(&cadre, colonne, AIndex, optionsImage);
  const String texte = contenu->GetTexteLigneFixeBas(&cadre, colonne, AIndex, options);
  AState = options.GetState();
  // The cases not listed, such as a total with a picture, leave AInfosCell as it was received; the
  // image is read for that test alone.
  if (options.FFixedCell) {
    AInfosCell.CreateStd(texte, options.HAlign, u"");
  } else if (options.FTypeCellule == caa_Standard) {
    AInfosCell.CreateStd(texte, options.HAlign, u"");
    AInfosCell.SetFontStyle(options.FontStyles);
    AInfosCell.SetFontColor(options.FontColor);
  } else if (options.FTypeCellule == caa_Total && !image) {
    AInfosCell.CreateStd(texte, taLeftJustify, u"");
    AInfosCell.AppliquerLookTotal(options.FTotalStyle);
    // The alignment is set after the total look is applied, in place of the left one given to
    // CreateStd.
    AInfosCell.FTxtHAlign = options.HAlign;
    AInfosCell.SetFontStyle(options.FontStyles);
  }
  return true;
}

void TInfoColonneListeSelec::DoubleClickFixedBottomRow(int32_t, int32_t ARow) {
  TListeSelec& cadre = *FListeSelec;
  if (cadre.GetContenu()) cadre.GetContenu()->SurDoubleClicLigneFixeBas(&cadre, FColContenu, ARow);
}

// ARow is passed on as the bottom row's index, as in DessinerFixedBottomRow; a list without
// content gives an empty hint.
String TInfoColonneListeSelec::HintFixedBottomRow(int32_t ARow) {
  TListeSelec& cadre = *FListeSelec;
  if (!cadre.GetContenu()) return {};
  return cadre.GetContenu()->GetHintLigneFixeBas(&cadre, FColContenu, ARow);
}
