// The type-ahead search's overlay: a frame over the searched column's rows, arrows when the
// search window goes on above or below the visible rows, and a label with the typed text, green
// for a match, red for an approximate one. Drawn after each presentation of the frame, so that
// removing the hover layer keeps it.
#include <algorithm>

#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"

namespace {

// These four methods turn the label red when FModeRecherche is 1; with any other method it stays
// green.
bool EstMethodeApprochee(TypeMethodeParseur AMethode) {
  return AMethode == apValeurPresque || AMethode == apValeurTextePresque || AMethode == apOrd ||
         AMethode == apPire;
}

}  // namespace

// The frame covers the part of the search window that is visible, the arrows tell that the window
// goes on outside it, and the label is placed last because its side depends on the measured text.
// The canvas keeps the font, pen and brush settings made here.
void TVeskListe::DessinerSurcoucheRecherche(TCanvas& ACanvas) {
  if (FTexteRecherche.empty() || FModeRecherche == 0) return;
  // A sort column that is not among the shown ones gives a negative index, and FColonneCollectee
  // is used instead.
  const int32_t colonneTri = FColonnesAffichees.IndexOf(GetColonneTri());
  const int32_t colonne = colonneTri >= 0 ? colonneTri : FColonneCollectee;
  const TypeDelimiteurCadranMatrix& L = FStructPaint.FCadranMatrice;
  const int32_t debut = L.GetLimite(cmVertNormal, lDebut);
  const int32_t fin = L.GetLimite(cmVertNormal, lFin);
  if (colonne < 0 || debut < 0 || fin < debut) return;
  // The limits were checked before this point because a negative one, cast to size_t, would index
  // far outside the list.
  const int32_t premiereVisible = FStructPaint.FListYToRow[static_cast<size_t>(debut)];
  const int32_t derniereVisible = FStructPaint.FListYToRow[static_cast<size_t>(fin)];
  // Intersection of the search window with the visible rows: a window of 10 to 50 with rows 20 to
  // 40 visible gives 20 to 40, while a window of 10 to 15 gives 20 to 15 and nothing is drawn.
  const int32_t premiere = std::max(FPremiereLigneRecherche, premiereVisible);
  const int32_t derniere = std::min(FDerniereLigneRecherche, derniereVisible);
  if (premiere > derniere) return;
  const TRect haut = CellRect(colonne, premiere), bas = CellRect(colonne, derniere);
  if (IsRectEmpty(haut) || IsRectEmpty(bas)) return;
  const TRect cadre{haut.Left, haut.Top, haut.Right, bas.Bottom};

  ACanvas.GetFont()->Assign(*GetFont());
  ACanvas.GetFont()->SetSize(ACanvas.GetFont()->GetSize() + 2);
  ACanvas.GetFont()->SetStyle(fsBold);
  const TColor selection = GetCouleurSelection();
  // With a clear brush, Rectangle draws only the outline and leaves the cells readable.
  ACanvas.GetBrush()->SetStyle(bsClear);
  ACanvas.GetPen()->SetColor(selection);
  ACanvas.GetPen()->SetWidth(2);
  ACanvas.Rectangle(cadre);
  ACanvas.GetPen()->SetWidth(1);
  ACanvas.GetPen()->SetColor(GetCouleurTexteContrastee(selection));
  ACanvas.Rectangle(cadre.Left - 2, cadre.Top - 2, cadre.Right + 2, cadre.Bottom + 2);

  const String texte = FTexteRecherche + u" ";
  String methode;
  if (OptionsLibrairies().debug)
    methode = FModeRecherche == 1 ? IdentifiantValeur(FDernierMatch.Methode)
                                  : String(u"Code externe produit");
  // Measured after the font is set to bold and two sizes larger; the height also serves as the
  // size of the arrows.
  const TSize taille = ACanvas.TextExtent(texte + methode);
  const int32_t h = taille.cy;
  const int32_t milieu = (cadre.Left + cadre.Right) / 2;
  ACanvas.GetPen()->SetColor(selection);
  if (FPremiereLigneRecherche < premiereVisible)
    DessinerTriangle(ACanvas, milieu - h / 2, cadre.Top - h / 2, h, kDirectionHaut, selection,
                     selection);
  if (FDerniereLigneRecherche >= derniereVisible && FDerniereLigneRecherche < FRowCount - 1)
    DessinerTriangle(ACanvas, milieu - h / 2, cadre.Bottom - h / 2, h, kDirectionBas, selection,
                     selection);

  // Level with the current row: one label height above it, below it on the first visible row.
  int32_t ligne = -1;
  // The first selected item gives the row, read as a cell or as a line according to goCellSelect;
  // with no selection, or one outside the visible rows, the middle visible row is used.
  if (FOptions.Contient(goCellSelect) ? !FCellulesSelection.empty() : !FSelection.empty())
    ligne = FOptions.Contient(goCellSelect) ? FCellulesSelection.front().Y
                                            : LigneGrille(FSelection.front());
  if (ligne < premiereVisible || ligne > derniereVisible)
    ligne = FStructPaint.FListYToRow[static_cast<size_t>((debut + fin) / 2)];
  const TRect rangee = CellRect(colonne, ligne);
  const int32_t y = ligne == premiereVisible ? rangee.Bottom : rangee.Top - h;
  int32_t x = cadre.Right + 3;
  String libelle = texte + methode;
  // The label moves to the left only if it overflows on the right and fits there: with a client
  // width of 800, a frame from 500 to 700 and a text 120 wide, 703 + 120 exceeds 800, so x becomes
  // 377.
  if (x + taille.cx > GetClientWidth() && cadre.Left - 3 - taille.cx >= 0) {
    x = cadre.Left - 3 - taille.cx;
    // The order is reversed so that the typed text stays next to the frame; the characters are the
    // same, so the measured width is kept.
    libelle = methode.empty() ? texte : methode + u" " + FTexteRecherche;
  }
  const bool approchee = FModeRecherche == 1 && EstMethodeApprochee(FDernierMatch.Methode);
  const TColor fond = approchee ? GetCouleurRouge(false) : GetCouleurVerte(false);
  const TRect etiquette{x, y, x + taille.cx, y + h};
  ACanvas.GetBrush()->SetStyle(bsSolid);
  ACanvas.GetBrush()->SetColor(fond);
  ACanvas.FillRect(etiquette);
  if (approchee) ACanvas.FillRect({x, y + h, x + std::min(taille.cx, h), y + h + 2});
  ACanvas.GetBrush()->SetStyle(bsClear);
  ACanvas.GetFont()->SetColor(GetCouleurTexteContrastee(fond));
  ACanvas.TextOut(x, y, libelle);
}
