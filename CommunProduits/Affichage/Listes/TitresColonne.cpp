// A column's title cell (its titles, picture and three buttons) and its share of cumul rows drawn
// in cells.
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"

#include <algorithm>
#include <utility>

#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

namespace {

// Any other drawing kind has no share in the cells, so the two questions below answer false for
// it.
bool CumulEnCellules(const TypeInfoCumul& AInfosCumul) {
  return AInfosCumul.DessinCumul == dcCellule || AInfosCumul.DessinCumul == dcCustom;
}

// ABouton right-aligned in ABande and vertically centred in ACellule when narrower than the
// band, its width then taken off the band. Placed hidden: it is shown once the title is drawn.
bool PlacerADroite(TDrawButton* ABouton, TRect& ABande, const TRect& ACellule) {
  const int32_t largeur = ABouton->GetWidth();
  // Strictly narrower, so that the title keeps at least one pixel. On refusal neither the band nor
  // the button's position changes, and the caller must leave the button hidden.
  if (largeur >= ABande.Width()) return false;
  ABouton->SetPosition(
      {ABande.Right - largeur, ACellule.Top + (ACellule.Height() - ABouton->GetHeight()) / 2});
  // With a band ending at 200 and a button 20 wide, the button starts at 180 and the band now ends
  // there, ready for the next button.
  ABande.Right -= largeur;
  return true;
}

}  // namespace

// Tells whether the column lies before the one where a cumul row's content starts. For level 3
// that is columns 1 and 2 when levels have their own columns, and otherwise columns 0 and 1; a
// CustomColIndex of 4 gives columns 0 to 3, whatever the level.
bool TAbstractInfoColonne::EstDansIndentationCumul(int32_t ACol, const TypeInfoCumul& AInfosCumul) {
  if (!CumulEnCellules(AInfosCumul)) return false;
  const int32_t niveau = AInfosCumul.FLevel;
  if (QOVStringList && QOVStringList->NiveauxEnColonnes)
    return ACol != 0 && niveau > 1 && ACol <= niveau - 1;
  // -1 stands for no custom column. An index of 0 falls to the next line and answers false,
  // nothing being before the first column.
  if (AInfosCumul.CustomColIndex == -1) return niveau > 1 && ACol < niveau - 1;
  return AInfosCumul.CustomColIndex > 0 && ACol < AInfosCumul.CustomColIndex;
}

// The arrow goes in the column right after the indentation: for level 3, column 3 when levels have
// their own columns, column 2 otherwise. With a custom column set, the second layout has no arrow
// column.
bool TAbstractInfoColonne::EstColonneFlecheCumul(int32_t ACol, const TypeInfoCumul& AInfosCumul) {
  if (!CumulEnCellules(AInfosCumul)) return false;
  const int32_t niveau = AInfosCumul.FLevel;
  // The deepest level has nothing below it to fold, hence no arrow.
  if (niveau <= 0 || niveau >= AInfosCumul.FLevelMax) return false;
  if (QOVStringList && QOVStringList->NiveauxEnColonnes) return ACol != 0 && ACol == niveau;
  return AInfosCumul.CustomColIndex == -1 && ACol + 1 == niveau;
}

// Column groups are not kept by the grid yet: every column draws its own title.
void TAbstractInfoColonne::DessinerCelluleTitre(int32_t ACol, int32_t ARow, TRect& ARect,
                                                TListQovDrawState) {
  TVeskListe* grille = QOVStringList;
  if (grille && grille->GetAvecGroupesColonnes() && grille->AGroupesColonnes()) {
    // Over a group, its title across the group's columns; else the column's own title, reaching
    // up over the group rows without a group for it.
    const int32_t id = grille->CalculerRectGroupe(Nom, ACol, ARect, ARow, true, true);
    TGroupeColonne groupe;
    // When no group is found, control goes on to the column's own title, drawn in ARect as
    // CalculerRectGroupe left it.
    if (id != 0 && grille->TrouverGroupe(id, groupe, ARow)) {
      // A group has one title, given as both the long and the short one. Its empty colours and
      // style are not read, since the last argument is false.
      DessinerTitreBoutons(ARect, groupe.Titre, groupe.Titre, groupe.BtnPopup, groupe.BtnAction,
                           groupe.BtnParametres, true, {}, 0, false);
      return;
    }
  }
  DessinerTitre(ARect, TitreLong, TitreCourt);
}

void TAbstractInfoColonne::DessinerTitre(const TRect& ARect, StringView ATitreLong,
                                         StringView ATitreCourt) {
  DessinerTitreBoutons(ARect, ATitreLong, ATitreCourt, FBtnTitlePopupMenu, FBtnTitleAction,
                       FBtnTitleParametre, false, ParametresCouleursTitre, StylePolice,
                       TitrePersonnalise);
}

// Takes the buttons' room off both ends of the cell, draws the title in the band that remains,
// then brings the buttons next to what was drawn. With a cell from 0 to 200, a right margin of 2,
// a parameter button of 20 and a popup button of 16, the band ends at 198, then 178, then 162.
void TAbstractInfoColonne::DessinerTitreBoutons(const TRect& ARect, StringView ATitreLong,
                                                StringView ATitreCourt, TDrawButton* ABtnPopup,
                                                TDrawButton* ABtnAction, TDrawButton* ABtnParametre,
                                                bool AGroupe, const TCtrlColors& AColors,
                                                TFontStyles AStyle, bool APersonnalise) {
  TVeskListe* grille = QOVStringList;
  if (!grille) return;
  const bool avecBoutons = ABtnPopup || ABtnAction || ABtnParametre;
  const TPicTextPosition position = PositionTitreAvecBoutons(FTitrePicTxtPosition, avecBoutons);
  const int32_t marge = grille->MargeCelluleZoomee();

  // Hidden before anything is measured: a button that no longer fits a narrowed column would
  // otherwise stay at its place from the last paint.
  for (TDrawButton* bouton : {ABtnParametre, ABtnPopup, ABtnAction})
    if (bouton) bouton->SetVisible(false);
  // Fills the whole cell, because the title procedures fill only the band they are given and would
  // leave the buttons' ends unpainted.
  grille->RemplirFondTitre(ARect, APersonnalise ? &AColors : nullptr);
  TRect bande = ARect;
  bool parametre = false, popup = false, action = false;
  if (ABtnParametre) {
    bande.Right -= grille->MargeDroiteTitreBoutons();
    parametre = PlacerADroite(ABtnParametre, bande, ARect);
  }
  if (ABtnPopup) popup = PlacerADroite(ABtnPopup, bande, ARect);
  // Served last, from the left, with only the width the other two left over.
  if (ABtnAction && ABtnAction->GetWidth() < bande.Width()) {
    action = true;
    ABtnAction->SetPosition(
        {bande.Left, ARect.Top + (ARect.Height() - ABtnAction->GetHeight()) / 2});
    bande.Left += ABtnAction->GetWidth();
  }

  const int32_t cote = grille->ValeurZoomee(16);
  TypeDispositionImageTexte dessin;
  // A group always shows text. For a column the picture comes first, then the glyph, then the
  // shape, and plain text when none of them is set.
  if (!AGroupe && FImage) {
    // The drawing lambdas may capture locals and references, as DessinerImageTitre calls them
    // before it returns.
    TGraphic* image = FImage;
    dessin = grille->DessinerImageTitre(
        bande, {image->GetWidth(), image->GetHeight()},
        [image](TCanvas& ACanvas, const TRect& ARectImage) {
          ACanvas.Draw(ARectImage.Left, ARectImage.Top, image);
        },
        ATitreLong, ATitreCourt, position);
  } else if (!AGroupe && FPlimFontTitre.Initialized()) {
    const TypeInfoChar& glyphe = FPlimFontTitre;
    dessin = grille->DessinerImageTitre(
        bande, {cote, cote},
        [&glyphe](TCanvas& ACanvas, const TRect& ARectImage) {
          DessinerPicto(ACanvas, ARectImage, glyphe, taCenter, taVerticalCenter, clNone);
        },
        ATitreLong, ATitreCourt, position);
  } else if (AGroupe || !FShapeInfosTitre.Initialized()) {
    // Custom colours and style reach this text branch only; the picture branches use the grid's
    // font and default title colours.
    dessin = grille->DessinerTexteTitre(bande, ATitreLong, ATitreCourt,
                                        APersonnalise ? &AColors : nullptr,
                                        APersonnalise ? AStyle : grille->GetFont()->GetStyle());
  } else {
    const TShapeInfos& forme = FShapeInfosTitre;
    dessin = grille->DessinerImageTitre(
        bande, {cote, cote},
        [&forme](TCanvas& ACanvas, const TRect& ARectImage) {
          DessinerFormeCaractere(ACanvas, forme.FShape, ARectImage, forme.Colors, forme.FText,
                                 forme.FPerimetre, false, true);
        },
        ATitreLong, ATitreCourt, position);
  }

  // The buttons move up to what was drawn.
  const TRect& a = dessin.RectImage;
  // A title of text alone comes back with the same rectangle twice, so the comparisons below need
  // no case for it.
  const TRect& b = dessin.RectTexte;
  if (action) {
    // Stops at the cell's left edge: a title drawn from 60, a button of 16 and a margin of 4 put
    // the button at 40.
    const int32_t gauche =
        std::max(ARect.Left, std::min(a.Left, b.Left) - ABtnAction->GetWidth() - marge);
    ABtnAction->SetPosition({gauche, ABtnAction->GetPosition().Y});
  }
  if (popup) {
    int32_t droite;
    // A rectangle counts for its right end here only if it starts past the cell's left edge.
    // Otherwise the picture's right end is used when it lies inside the cell, and the text's when
    // not.
    if (ARect.Left < a.Left && ARect.Left < b.Left)
      droite = std::max(a.Right, b.Right);
    else
      droite = ARect.Left < a.Right ? a.Right : b.Right;
    // bande.Right is the place PlacerADroite had reserved for this button, so a long title cannot
    // push it over the parameter button.
    ABtnPopup->SetPosition({std::min(bande.Right, marge + droite), ABtnPopup->GetPosition().Y});
  }
  // Buttons that found no room stay hidden by the loop at the top.
  for (const auto& [bouton, montre] : {std::pair{ABtnParametre, parametre},
                                       std::pair{ABtnPopup, popup}, std::pair{ABtnAction, action}})
    if (montre) {
      bouton->SetVisible(true);
      bouton->Redraw();
    }
}

void TAbstractInfoColonne::DeclarerBtnTitreAction(const TypeInfoChar& AInfo, StringView AHint,
                                                  const TNotifyEvent& AOnClick, StringView ATexte) {
  // Without a grid the declaration is dropped without a word, here and in the two methods below:
  // the column needs its grid first.
  if (QOVStringList)
    QOVStringList->DeclarerBoutonTitreAction(AInfo, AHint, AOnClick, ATexte, FBtnTitleAction);
}

void TAbstractInfoColonne::DeclarerBtnTitreParametre(StringView AHint,
                                                     const TNotifyEvent& AOnClick) {
  if (QOVStringList)
    QOVStringList->DeclarerBoutonTitreParametre(AHint, AOnClick, FBtnTitleParametre);
}

void TAbstractInfoColonne::DeclarerBtnTitrePopup(TObject* APopupMenu, StringView AHint,
                                                 const TNotifyEvent& AOnClick) {
  if (QOVStringList)
    QOVStringList->DeclarerBoutonTitrePopup(APopupMenu, AHint, AOnClick, FBtnTitlePopupMenu);
}

// The pointer is cleared through the reference even without a grid, so a second call does nothing.
void TAbstractInfoColonne::LibererBouton(TDrawButton*& ABouton) {
  if (ABouton && QOVStringList) QOVStringList->RetirerControle(ABouton);
  ABouton = nullptr;
}

void TAbstractInfoColonne::LibererObjetsColonne() {
  // Swapping with a temporary gives the memory back, where clear() would keep the capacity.
  std::vector<TypeInfosCell>().swap(FStatInfosCell);
  LibererBouton(FBtnTitleAction);
  LibererBouton(FBtnTitlePopupMenu);
  LibererBouton(FBtnTitleParametre);
}
