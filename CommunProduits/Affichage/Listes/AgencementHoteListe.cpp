// The host's layout of its grid, bars and free zone, the spreading of column widths and the
// hourglass of long passes. Works from the grid's geometry only, never from the rows' contents.
#include <algorithm>
#include <climits>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/Sablier.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/DispositionHote.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/PartiesFixesHote.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/Horloge.h"

namespace {

// The hourglass's largest half side at 96 dpi.
constexpr int32_t kDemiCoteSablier = 60;

}  // namespace

// Collects the current sizes and states, lets CalculerDisposition turn them into rectangles, then
// applies these. The order matters: the grid gets its bounds and stores its layout before the bars
// read FDrawInfo, and the bars get their ranges before their positions.
void TKzCustomSkinListe::AgencerParties() {
  TypeEntreesDisposition e;
  e.Largeur = GetWidth();
  e.Hauteur = GetHeight();
  e.AscenseurV = FAscenseurV->GetVisible();
  e.AscenseurH = FAscenseurH->GetVisible();
  e.LargeurAscenseurV = FLargeurAscenseurV;
  e.HauteurAscenseurH = FHauteurAscenseurH;
  e.BarreHActive = FAscenseurH->GetAscenseur()->GetEnabled();
  e.HauteurMinimaleV = FAscenseurV->GetHauteurMinimale();
  // Passed as a function because the text wraps: the height is known only once the calculation has
  // chosen a width.
  e.HauteurZoneLibre = [this](int32_t ALargeur) { return MesurerZoneLibre(ALargeur); };
  // Must run before the next lines, which copy the two bands it measures.
  MesurerBandesTableur();
  e.ModeTableur = FModeTableur;
  e.BandeGauche = FBandeGaucheTableur;
  e.BandeHaut = FBandeHautTableur;
  const TypeDisposition d = CalculerDisposition(*FVeskListe, e);
  FHauteurZoneLibre = d.HauteurZoneLibre;
  // A hidden panel keeps its former bounds.
  if (e.AscenseurV) FAscenseurV->SetBoundsRect(d.AscenseurV);
  if (e.AscenseurH) {
    // Both fields are written before Disposer, which places the bar from them.
    FAscenseurH->LargeurPartieFixe = d.LargeurPartieFixe;
    FAscenseurH->Compact = d.Compact;
    FAscenseurH->SetBoundsRect(d.AscenseurH);
    FAscenseurH->Disposer();
  }
  FVeskListe->SetBoundsRect(d.Grille);
  FVeskListe->StockerAgencement();
  if (e.AscenseurV) FAscenseurV->MettreAJourBornes(FVeskListe->FDrawInfo);
  if (e.AscenseurH) FAscenseurH->MettreAJourBornes(FVeskListe->FDrawInfo);
  // Done last, since updating the ranges may bring the grid's first visible column or row back.
  FAscenseurV->MettreAJourPosition();
  FAscenseurH->MettreAJourPosition();
  TImplemente::Invalidate();
}

// The host owns the column. The returned reference survives later additions, because a growing
// vector moves the pointers and not the columns themselves.
TKzCustomSkinListe::TypeFixedRightCol& TKzCustomSkinListe::AjouterFixedRightCol(
    TAbstractInfoColonne* AColonne) {
  FFixedRightCols.push_back(std::make_unique<TypeFixedRightCol>(*this, AColonne));
  AjusterPositions();
  return *FFixedRightCols.back();
}

// Changes the font of the grid's own drawing canvas and leaves it so; callers measure or copy the
// font straight away.
TCanvas& TKzCustomSkinListe::CanevasPoliceStandard() {
  TCanvas& canvas = *FVeskListe->GetCanvasDessin();
  canvas.GetFont()->Assign(*FVeskListe->GetFont());
  FVeskListe->SetPoliceStandard();
  return canvas;
}

// Both bands go back to 0 first, so leaving table mode returns their room to the grid. The left
// band is as wide as the row count behind two spaces, "  250" for 250 rows, so it must be measured
// again when the count gains a digit. The top band is 1.2 text heights, truncated: 16 gives 19.
void TKzCustomSkinListe::MesurerBandesTableur() {
  FBandeGaucheTableur = FBandeHautTableur = 0;
  if (!FModeTableur) return;
  TCanvas& canvas = CanevasPoliceStandard();
  FBandeGaucheTableur = canvas.TextWidth(Format(u"  %d", {GetRowCount()}));
  FBandeHautTableur = static_cast<int32_t>(canvas.TextHeight(u"0") * 1.2);
}

// Gives 0 when the zone is missing, hidden or without caption, and Paint then draws none.
// DT_CALCRECT measures without drawing, and DT_NOPREFIX keeps an ampersand as a plain character,
// as Paint does; both must use the same flags for the text to fit.
int32_t TKzCustomSkinListe::MesurerZoneLibre(int32_t ALargeur) {
  if (!FZoneLibre || !FZoneLibre->GetVisible() || FZoneLibre->GetCaption().empty()) return 0;
  TCanvas& canvas = CanevasPoliceStandard();
  TRect rect{0, 0, ALargeur, 0};
  const int32_t hauteur = DrawTextW(canvas.GetHandle(), HtmlToPlainText(FZoneLibre->GetCaption()),
                                    rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  return HauteurZoneLibre(hauteur, FVeskListe->GetDefaultRowHeight());
}

void TKzCustomSkinListe::Paint() {
  TImplemente::Paint();
  TCanvas& canvas = *GetCanvas();
  if (FModeTableur) DessinerEntetesTableur(canvas);
  const TRect grille = FVeskListe->GetBoundsRect();
  const bool verticale = GetAscenseurVVisible();
  const bool horizontale = FAscenseurH->GetVisible();
  canvas.GetPen()->SetColor(GetCouleurTrait());
  // The height comes from the last AgencerParties; Paint measures the text again only to choose
  // its alignment.
  if (FHauteurZoneLibre > 0) {
    // With footer rows and a horizontal bar the zone starts under the bar's panel, otherwise right
    // under the grid.
    const bool sousPanneau = !FFixedBottomRows.empty() && horizontale;
    const int32_t haut =
        sousPanneau ? FAscenseurH->GetTop() + FAscenseurH->GetHeight() : grille.Bottom;
    const int32_t marge = FVeskListe->MargeCelluleZoomee();
    TRect zone{marge, haut, grille.Width() - marge, haut + FHauteurZoneLibre};
    canvas.GetFont()->Assign(*CanevasPoliceStandard().GetFont());
    canvas.GetBrush()->SetStyle(bsClear);
    const String texte = HtmlToPlainText(FZoneLibre->GetCaption());
    // Measured on a copy, because DT_CALCRECT rewrites the rectangle and the drawing needs the
    // zone's full height.
    TRect mesure = zone;
    const int32_t hauteur =
        DrawTextW(canvas.GetHandle(), texte, mesure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // DT_VCENTER works only together with DT_SINGLELINE, so one line is centred and a wrapped text
    // starts at the top. With lines of 15, a height of 15 is centred and 30 is wrapped.
    const bool plusieursLignes = hauteur > canvas.TextHeight(u"0");
    DrawTextW(canvas.GetHandle(), texte, zone,
              DT_WORDBREAK | DT_NOPREFIX | (plusieursLignes ? 0 : DT_VCENTER | DT_SINGLELINE));
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.MoveTo(0, grille.Bottom);
    canvas.LineTo(grille.Width(), grille.Bottom);
  }
  if (FAvecCadre) {
    // Rectangle leaves out its right and bottom edges: without a vertical panel, a grid ending at
    // 300 gives 301 and the line falls on x = 300, just outside the grid. With a panel the frame
    // stops against it.
    const int32_t droite = verticale ? FAscenseurV->GetLeft() : grille.Right + 1;
    // The footer rows lie inside the grid.
    const int32_t bas = horizontale ? FAscenseurH->GetTop() : grille.Bottom + 1;
    canvas.GetBrush()->SetStyle(bsClear);
    canvas.Rectangle(0, 0, droite, bas);
    canvas.GetBrush()->SetStyle(bsSolid);
  }
  // The corner runs from the right end of the horizontal panel to that of the vertical one: panels
  // ending at 283 and 300 leave 17 pixels to fill. It is empty when the horizontal panel reaches
  // as far right as the vertical one.
  if (verticale && horizontale) {
    const TRect coin{FAscenseurH->GetLeft() + FAscenseurH->GetWidth(), FAscenseurH->GetTop(),
                     FAscenseurV->GetLeft() + FAscenseurV->GetWidth(),
                     FAscenseurH->GetTop() + FAscenseurH->GetHeight()};
    if (!IsRectEmpty(coin)) {
      canvas.GetBrush()->SetColor(FAscenseurH->GetColor());
      canvas.FillRect(coin);
      canvas.Rectangle(coin.Left, coin.Top, coin.Right, coin.Bottom);
    }
  }
}

// A rank outside the footer rows gives 0.
int32_t TKzCustomSkinListe::GetHauteurFixedBottomRow(int32_t ARang) const {
  if (ARang < 0 || ARang >= static_cast<int32_t>(FFixedBottomRows.size())) return 0;
  return FFixedBottomRows[static_cast<size_t>(ARang)]->GetRowHeight();
}

// The lines between footers are not in this sum; GetHauteurHorsLignes counts them.
int32_t TKzCustomSkinListe::GetHauteurFixedBottomRows() const {
  int32_t hauteur = 0;
  for (const auto& ligne : FFixedBottomRows) hauteur += ligne->GetRowHeight();
  return hauteur;
}

// A fixed column without column information takes no width.
int32_t TKzCustomSkinListe::GetLargeurFixedRightCols() const {
  int32_t largeur = 0;
  for (const auto& colonne : FFixedRightCols)
    if (colonne->GetInfoColonne()) largeur += colonne->GetColWidth();
  return largeur;
}

// All the height that is neither row nor footer: the top band or edge, the grid lines, the bar's
// panel or edge, and the lines between footers. With 10 rows, 2 footers, lines of 1, no table mode
// and no bar: 1 + 10 + 1 + 1 = 13.
int32_t TKzCustomSkinListe::GetHauteurHorsLignes() const {
  const int32_t ligne = FVeskListe->GetListLineWidth();
  const auto pieds = static_cast<int32_t>(FFixedBottomRows.size());
  // With footers the last row has a line under it too; without rows the count stays at 0.
  const int32_t lignesGrille = pieds > 0 ? GetRowCount() : std::max(GetRowCount() - 1, 0);
  return (FModeTableur ? FBandeHautTableur : 1) + lignesGrille * ligne +
         (FAscenseurH->GetVisible() ? FHauteurAscenseurH : 1) +
         std::max(pieds - 1, 0) * ligne;
}

// The sum stops as soon as it passes the minimum, so a long list costs a few rows only. Past the
// test the total is at most the minimum, which makes the narrowing to 32 bits exact.
int32_t TKzCustomSkinListe::GetHauteurMinimale() const {
  const int32_t minimum =
      FAscenseurV->GetHauteurMinimale() + (FAscenseurH->GetVisible() ? FHauteurAscenseurH : 0);
  int64_t total = GetHauteurHorsLignes();
  for (int32_t r = 0; r < GetRowCount() && total <= minimum; ++r)
    total += FVeskListe->GetHauteurLigne(r);
  if (total > minimum) return minimum;
  return std::max(static_cast<int32_t>(total) + GetHauteurFixedBottomRows(), minimum);
}

// Summed in 64 bits and capped, since many tall rows could overflow 32. The result is never below
// GetHauteurMinimale.
int32_t TKzCustomSkinListe::GetHauteurIdeale() const {
  int64_t total = int64_t{GetHauteurHorsLignes()} + GetHauteurFixedBottomRows();
  for (int32_t r = 0; r < GetRowCount(); ++r) total += FVeskListe->GetHauteurLigne(r);
  return std::max(static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)), GetHauteurMinimale());
}

// Five rows of 20 with lines of 1 and no horizontal bar need 4 + 100 + 1 + 1 = 106.
int32_t TKzCustomSkinListe::GetHauteurPourLignes(int32_t ANombre) const {
  return (ANombre - 1) * FVeskListe->GetListLineWidth() + ANombre * GetDefaultRowHeight() + 1 +
         (FAscenseurH->GetVisible() ? FHauteurAscenseurH : 1);
}

int32_t TKzCustomSkinListe::GetLargeurIdeale() const {
  int64_t total = int64_t{GetLargeurHorsColonnes()} + GetLargeurFixedRightCols();
  for (int32_t c = 0; c < GetColCount(); ++c) total += FVeskListe->GetColWidths(c);
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

// Searches the grid's paint matrix, so it can find no cell that the matrix does not hold. The
// result points into that matrix and must not be kept once the grid rebuilds it. Without a match
// both outputs are -1.
const TMetaInfosCell* TKzCustomSkinListe::ChercherCelluleCadran(TypeCadran ACadran, TPoint APoint,
                                                                int32_t& ACol,
                                                                int32_t& ARow) const {
  ACol = ARow = -1;
  const TypeStructPaint& matrice = FVeskListe->GetStructPaint();
  // The smaller of the two counts bounds the loop. A negative count is raised to 0 before the
  // cast, which would otherwise turn it into a huge number.
  const auto lignes = std::min(static_cast<size_t>(std::max(matrice.FNbRowsVisible, 0)),
                               matrice.FMatricesInfosCells.size());
  for (size_t i = 0; i < lignes; ++i)
    for (const TMetaInfosCell& cellule : matrice.FMatricesInfosCells[i].Cellules) {
      if (cellule.FCadran != ACadran || !cellule.FInitialized ||
          !PtInRect(cellule.FCellRect, APoint))
        continue;
      ACol = cellule.FPositionCell.X;
      ARow = cellule.FPositionCell.Y;
      return &cellule;
    }
  return nullptr;
}

const TMetaInfosCell* TKzCustomSkinListe::ChercherCelluleFixedBottomRow(TPoint APoint,
                                                                        int32_t& ACol,
                                                                        int32_t& ARow) const {
  return ChercherCelluleCadran(cBottom, APoint, ACol, ARow);
}

const TMetaInfosCell* TKzCustomSkinListe::ChercherCelluleFixedRightCol(TPoint APoint, int32_t& ACol,
                                                                       int32_t& ARow) const {
  // Sets the outputs as a failed search would, without walking the matrix.
  if (FFixedRightCols.empty()) {
    ACol = ARow = -1;
    return nullptr;
  }
  return ChercherCelluleCadran(cRight, APoint, ACol, ARow);
}

// The widths of the columns themselves, fixed ones included, are left out. Four columns, lines of
// 1, no table mode, no fixed column and a vertical panel of 17 give 1 + 4 + 17 = 22.
int32_t TKzCustomSkinListe::GetLargeurHorsColonnes() const {
  const int32_t ligne = FVeskListe->GetListLineWidth();
  const auto droite = static_cast<int32_t>(FFixedRightCols.size());
  // The grid draws a line after every column, the last one too: without it the last column
  // would not fit whole and the layout would cut it off.
  return (FModeTableur ? FBandeGaucheTableur : 1) + GetColCount() * ligne +
         (GetAscenseurVVisible() ? FLargeurAscenseurV : 1) +
         std::max(droite - 1, 0) * ligne;
}

// Starts from the stored ideal widths, not the current ones, so repeated resizing does not build
// on earlier results.
void TKzCustomSkinListe::RepartirLargeursColonnes() {
  const int32_t nombre = GetColCount();
  if (nombre == 0) return;
  std::vector<int32_t> ideales = FLargeursIdeales;
  // Stored widths whose count differs from the columns' cannot be matched by index; the current
  // widths replace them for this call.
  if (static_cast<int32_t>(ideales.size()) != nombre) {
    ideales.clear();
    for (int32_t c = 0; c < nombre; ++c) ideales.push_back(FVeskListe->GetColWidths(c));
  }
  const int32_t minimum = FVeskListe->GetDefaultMinColWidth();
  const std::vector<int32_t> largeurs = RepartirLargeurs(
      ideales, GetWidth() - GetLargeurHorsColonnes(),
      [minimum](int32_t, int32_t ALargeur) { return std::max(ALargeur, minimum); });
  const bool ouvert = BeginUpdate();
  // A column of ideal width 0 is left alone; otherwise the minimum could give it a width.
  for (int32_t c = 0; c < nombre; ++c)
    if (ideales[c] > 0) FVeskListe->SetColWidths(c, largeurs[c]);
  // Closes the bracket only if BeginUpdate opened it here.
  if (ouvert) EndUpdate();
}

// To be called before the pass: AfficherSablier measures the elapsed time from this tick.
void TKzCustomSkinListe::DebuterAttente() { FDebutAttente = Horloge().Tick(); }

// Meant to be called repeatedly during a pass. It does nothing until SablierAttendu agrees,
// creates the hourglass once, and after that just moves its progress.
void TKzCustomSkinListe::AfficherSablier(double AMinimum, double AMaximum, double APosition) {
  if (!SablierAttendu(FDebutAttente, Horloge().Tick())) return;
  if (!FSablier) {
    CreerComposantDans(FSablier, this);
    // Hidden before it gets its parent, so it does not show before it is placed.
    FSablier->SetVisible(false);
    FSablier->SetParent(this);
  }
  // Placing and resetting happen only on the change from hidden to shown; later calls must not
  // restart the hourglass.
  if (!FSablier->GetVisible()) {
    const TRect grille = FVeskListe->GetBoundsRect();
    FSablier->SetBoundsRect(RectSablier(grille, FVeskListe->ValeurZoomee(kDemiCoteSablier)));
    FSablier->RemettreAZero();
    FSablier->SetVisible(true);
    FSablier->BringToFront();
  }
  FSablier->SetProgression(FDebutAttente, static_cast<int32_t>(AMinimum),
                           static_cast<int32_t>(AMaximum), static_cast<int32_t>(APosition));
}

// The component is kept, and the next display places and resets it again.
void TKzCustomSkinListe::MasquerSablier() {
  if (FSablier) FSablier->SetVisible(false);
}
