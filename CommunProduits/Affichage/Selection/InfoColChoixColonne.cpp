/*
 * Paints the cells of the chooser's two lists without keeping any column data: DessinerCellule
 * turns zone and row into a name, and the name into a descriptor read from the chooser. Drawing
 * then goes from left to right in one rectangle: background, picture or glyph, which pushes the
 * left edge, then the label in what remains. Long labels go through DessinerLibelleLong, which
 * first works out the cumul level, since the bold face, the choice of Sigma and the picture at the
 * right end depend on it.
 */
#include "CommunProduits/Affichage/Selection/InfoColChoixColonne.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"
#include "CommunProduits/Base/Format.h"

namespace {

constexpr TColor kCouleurToujoursVisible = 0x0000FF;
constexpr TColor kCouleurCachee = 0x808080;

// The reference points into the chooser's own map, so nothing is copied per paint; a name without
// a descriptor raises EListError instead of adding an entry.
const TypeDescriptifColonne& DescripteurDe(IFicheCPChoixColonne& AFiche, const String& ANom) {
  const TDescripteursColonnes& descripteurs = AFiche.GetDescripteurs();
  const auto it = descripteurs.find(ANom);
  if (it == descripteurs.end()) throw EListError(u"Élément non trouvé");
  return it->second;
}

// Null when the image is null or not a PNG.
TKzPngImage* CommePng(TGraphic* AImage) { return dynamic_cast<TKzPngImage*>(AImage); }

}  // namespace

TInfoColonneChoixColonne::TInfoColonneChoixColonne(IFicheCPChoixColonne* AFicheCP,
                                                   TypeListeSelection AZone, StringView ANom,
                                                   StringView ATitre, int32_t ALargeur)
    : FZone(AZone),
      FImgCouleur(GetImageDepuisCache(u"PaletteDesCouleurs")),
      FImageSigma(GetImageDepuisCache(u"Sigma")),
      FImageSigmaInactif(GetImageDepuisCache(u"SigmaInactif")),
      FFicheCPChoixColonne(AFicheCP) {
  Create(ANom, ATitre, ATitre, ALargeur, u"", false, nullptr);
}

TInfoColonneChoixColonne::~TInfoColonneChoixColonne() = default;

// ANiveau must be from 1 to 10: at() throws outside that range. Levels 1 to 9 each have their
// numbered resource, level 10 takes "CumulSans". The whole strip is loaded only to copy its first
// state, then dropped.
TKzPngImage* TInfoColonneChoixColonne::ImageNiveau(int32_t ANiveau) {
  std::unique_ptr<TKzPngImage>& image = FImageDeployer.at(ANiveau - 1);
  if (!image) {
    const std::unique_ptr<TKzPngImage> bande = ChargerPngRessource(
        ANiveau <= 9 ? Format(u"DeployerPourListe%d", {ANiveau}) : String(u"CumulSans"));
    image = std::make_unique<TKzPngImage>();
    CopierGraphicEtatDepuisGraphicComplet(*image, *bande, 0, 6);
  }
  return image.get();
}

void TInfoColonneChoixColonne::DessinerCellule(int32_t, int32_t ARow, TRect& ARect,
                                               TListQovDrawState AState) {
  const String nom = FFicheCPChoixColonne->GetNomColonne(FZone, ARow);
  const TypeDescriptifColonne& d = DescripteurDe(*FFicheCPChoixColonne, nom);
  AState.Inclure(TQovDrawState::gdNotEditable);
  TVeskListe& grille = *QOVStringList;
  TProceduresPeinture& procedures = grille.GetProceduresPeinture();
  procedures.FillStdCell(grille, ARect, AState);
  TRect rect = ARect;
  // Drawn in both columns, the picture winning over the glyph; either one moves rect.Left, so the
  // label that follows starts beside it.
  if (d.Image)
    DessinerImage(d.Image, rect, AState);
  else if (d.InfoPlimFont.Initialized())
    DessinerPictoCellule(d.InfoPlimFont, rect, AState);
  // A palette column that is not fixed at the right gets no short label: its cell keeps only the
  // background and any picture.
  if (Nom == u"1") {
    if (d.FixedRight) {
      procedures.DrawTotalCell(grille, rect, d.LibelleCourt, AState, taRightJustify, tsDarkTotal,
                               fsBold, clNone, taVerticalCenter);
    } else if (!d.AvecImgPaletteCouleur) {
      const std::vector<String>& cumulees = FFicheCPChoixColonne->GetColonnesCumulees();
      const bool cumulee = std::find(cumulees.begin(), cumulees.end(), nom) != cumulees.end();
      // Grey wins over red here, red over grey in the long label.
      const TColor couleur = d.Cachee            ? kCouleurCachee
                             : d.ToujoursVisible ? kCouleurToujoursVisible
                                                 : clBlack;
      procedures.DrawStdCell(grille, rect, d.LibelleCourt, AState, taLeftJustify,
                             cumulee ? fsBold : TFontStyles{0}, couleur, bsSolid, taVerticalCenter,
                             -1);
    }
  } else if (Nom == u"2") {
    DessinerLibelleLong(AState, ARow, rect, nom);
  }
}

// ARect is a copy, so the shifts made here for boxes and pictures stay local to this cell.
void TInfoColonneChoixColonne::DessinerLibelleLong(TListQovDrawState AState, int32_t ARow,
                                                   TRect ARect, const String& ANom) {
  IFicheCPChoixColonne& fiche = *FFicheCPChoixColonne;
  const TypeDescriptifColonne& d = DescripteurDe(fiche, ANom);
  TVeskListe& grille = *QOVStringList;
  TProceduresPeinture& procedures = grille.GetProceduresPeinture();

  int32_t niveau = 0;
  const std::vector<String>& cumulees = fiche.GetColonnesCumulees();
  const auto position = std::find(cumulees.begin(), cumulees.end(), ANom);
  if (position != cumulees.end()) {
    const auto niveauMax = static_cast<int32_t>(cumulees.size()) + 1;
    // By position, the level is the row itself: row 2 with 3 levels gives 2, if EstNiveauCumul
    // accepts it. With free cumulation the row means nothing and the rank in the cumulated list
    // counts: the third name has p = 2, hence level 3, wherever it is displayed.
    if (!fiche.GetCumulsLibres()) {
      if (ARow <= fiche.GetNombreCumuls() && EstNiveauCumul(ARow, niveauMax)) niveau = ARow;
    } else if (const auto p = static_cast<int32_t>(position - cumulees.begin());
               EstNiveauCumul(p, niveauMax)) {
      niveau = p + 1;
    }
  }
  const bool gras = niveau > 0;
  // Without any cumul allowed there is no Sigma at all, and the test on sigma below then leaves
  // plain labels unshifted.
  TKzPngImage* sigma = fiche.GetNombreCumulsMax() == 0 ? nullptr
                       : gras                          ? CommePng(FImageSigma)
                                                       : CommePng(FImageSigmaInactif);
  const TColor couleur = d.ToujoursVisible ? kCouleurToujoursVisible
                         : d.Cachee        ? kCouleurCachee
                                           : clBlack;
  // A column with its own picture or glyph already had it drawn by DessinerCellule, so it gets
  // neither palette nor colour box.
  if (!d.Image && !d.InfoPlimFont.Initialized()) {
    if (d.AvecImgPaletteCouleur) {
      DessinerImage(FImgCouleur, ARect, AState);
    } else if (d.Couleur != clNone) {
      // The box is inset by 2 in a square as wide as a row is high: with a height of 20 and Left
      // at 100 it spans 102 to 118, and the label starts at 120 plus the cell margin.
      const int32_t cote = grille.GetDefaultRowHeight();
      DessinerCouleur({ARect.Left + 2, ARect.Top + 2, ARect.Left + cote - 2, ARect.Bottom - 2},
                      d.Couleur);
      ARect.Left += cote + grille.GetMargeCellule();
    }
  }
  if (d.FixedRight) {
    procedures.DrawTotalCell(grille, ARect, d.LibelleLong, AState, taRightJustify, tsDarkTotal,
                             fsBold, clNone, taVerticalCenter);
  } else if (d.Cumulable) {
    procedures.DrawPicCell(grille, ARect, sigma, AState, taLeftJustify, taVerticalCenter,
                           d.LibelleLong, taLeftJustify, gras ? fsBold : TFontStyles{0}, couleur,
                           bsSolid);
  } else {
    // Lined up with the labels of the cumulable columns.
    if (fiche.GetNombreCumulsMax() > 0 && sigma) ARect.Left += sigma->GetWidth();
    procedures.DrawStdCell(grille, ARect, d.LibelleLong, AState, taLeftJustify, 0, couleur, bsSolid,
                           taVerticalCenter, -1);
  }
  // From level 11 on, a column stays bold but has no picture, as ImageNiveau holds only ten. The
  // picture fills a square at the right end, drawn after the label and so over it: with Right at
  // 300 and a height of 20, it covers 280 to 300.
  if (niveau > 0 && niveau <= 10) {
    const TRect carre{ARect.Right - ARect.Height(), ARect.Top, ARect.Right, ARect.Bottom};
    procedures.DrawPicCell(grille, carre, ImageNiveau(niveau), AState, taRightJustify,
                           taVerticalCenter, u"", taLeftJustify, 0, clNone, bsSolid);
  }
}

void TInfoColonneChoixColonne::DessinerCouleur(const TRect& ARect, TColor ACouleur) {
  TVeskListe& grille = *QOVStringList;
  // Nothing is painted directly on the canvas during an export; the caller still shifts the label
  // by the box's width.
  if (grille.EstEnExport()) return;
  TCanvas& canvas = *grille.GetCanvasDessin();
  TBrush& brosse = *canvas.GetBrush();
  TPen& crayon = *canvas.GetPen();
  const TColor couleurBrosse = brosse.GetColor();
  const TBrushStyle styleBrosse = brosse.GetStyle();
  const TColor couleurCrayon = crayon.GetColor();
  const TPenStyle styleCrayon = crayon.GetStyle();
  brosse.SetStyle(bsSolid);
  brosse.SetColor(ACouleur);
  crayon.SetStyle(psSolid);
  crayon.SetColor(clBlack);
  canvas.Rectangle(ARect);
  // Colour first, style last: where setting a colour turns a clear brush solid, as in the VCL, the
  // reverse order would lose the style.
  brosse.SetColor(couleurBrosse);
  brosse.SetStyle(styleBrosse);
  crayon.SetColor(couleurCrayon);
  crayon.SetStyle(styleCrayon);
}

void TInfoColonneChoixColonne::DessinerImage(TGraphic* AImage, TRect& ARect,
                                             TListQovDrawState AState) {
  TVeskListe& grille = *QOVStringList;
  const TRect element = grille.GetProceduresPeinture().DrawPicCell(
      grille, ARect, CommePng(AImage), AState, taLeftJustify, taVerticalCenter, u"", taLeftJustify,
      0, clNone, bsSolid);
  // DrawPicCell returns the area the picture took; its right edge becomes the start of whatever is
  // drawn next.
  ARect.Left = element.Right;
}

// Same contract as DessinerImage, for a font glyph: ARect is changed for the caller.
void TInfoColonneChoixColonne::DessinerPictoCellule(const TypeInfoChar& AGlyphe, TRect& ARect,
                                                    TListQovDrawState AState) {
  TVeskListe& grille = *QOVStringList;
  const TRect element = grille.GetProceduresPeinture().DrawPlimFontCell(
      grille, ARect, AGlyphe, AState, taLeftJustify, taVerticalCenter, u"", taLeftJustify, 0,
      clNone, bsSolid);
  ARect.Left = element.Right;
}
