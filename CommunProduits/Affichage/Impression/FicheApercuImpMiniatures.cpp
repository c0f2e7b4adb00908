// The strip of thumbnails beside the preview's page: one row per page, the current one framed.
#include "CommunProduits/Affichage/Impression/FicheApercuImp.h"

#include <algorithm>
#include <cmath>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Impression/CibleRapport.h"
#include "CommunProduits/Affichage/Impression/ListeCibleRapport.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"
#include "CommunProduits/Affichage/Listes/InfosLibelle.h"
#include "CommunProduits/Base/Format.h"

namespace {

// At 96 dpi.
constexpr int32_t kLargeurColonne = 167;
// Blank border, scaled to the screen's dpi, that ListeMiniaturesDrawCell keeps on the left, right
// and bottom of a thumbnail; the top gets a line of text instead.
constexpr int32_t kRetrait = 5;
constexpr int32_t kCadreCourant = 4;
constexpr int32_t kDecalageNumero = 2;
constexpr double kMillimetresParPouceMiniature = 25.4;

}  // namespace

// Builds an empty one-column list. The rows come later, from ReconstruireMiniatures, once a report
// has pages, and both handlers are attached last so that none of the setup calls can reach them.
void TFicheApercuImp::CreerMiniatures() {
  CreerComposantDans(ListeMiniatures, this);
  ListeMiniatures->SetParent(this);
  ListeMiniatures->SetAlign(alLeft);
  ListeMiniatures->SetFixedRows(0);
  ListeMiniatures->SetFixedCols(0);
  ListeMiniatures->SetColCount(1);
  ListeMiniatures->SetRowCount(0);
  ListeMiniatures->SetDefaultColWidth(kLargeurColonne);
  ListeMiniatures->SetDefaultRowHeight(kLargeurColonne);
  ListeMiniatures->SetScrollBars(ssVertical);
  ListeMiniatures->SetWidth(kLargeurColonne + ListeMiniatures->GetLargeurAscenseurV() + 2);
  // The two counters show the zoom and the position, written by the preview.
  for (TInfosLibelle* libelle :
       {ListeMiniatures->GetLibelleExtraction(), ListeMiniatures->GetLibelleSelection()}) {
    libelle->Automatique = false;
    libelle->SetVisible(true);
  }
  ListeMiniatures->OnDrawCell = TQovDrawCellEvent(this, &TFicheApercuImp::ListeMiniaturesDrawCell);
  ListeMiniatures->SurSelection = TNotifyEvent(this, &TFicheApercuImp::ListeMiniaturesSelection);
}

// Matches the rows to the report's pages and selects the current one. FRapport must be set: it is
// used here without a check, after AfficherPageApercu has made its own.
void TFicheApercuImp::ReconstruireMiniatures() {
  const TNotifyEvent selection = ListeMiniatures->SurSelection;
  // The handler is detached while the selection moves; otherwise selecting a row from code could
  // call ListeMiniaturesSelection in the middle of a page display.
  ListeMiniatures->SurSelection = {};
  try {
    const int32_t cote = ListeMiniatures->GetDefaultColWidth();
    ListeMiniatures->SetDefaultRowHeight(cote);
    ListeMiniatures->InitialiserNombreLignes(FRapport->GetNumeroDernierePage());
    // The page number is passed as it is, since selected lines count from 1 here, whereas the
    // drawing handler gets rows from 0.
    ListeMiniatures->SelectionnerLigne(static_cast<uint32_t>(FPageCourante));
    ListeMiniatures->RendreSelectionVisible();
    ListeMiniatures->GetListe()->Invalidate();
  } catch (...) {
    // Without this, a failure would leave the strip deaf to later selections.
    ListeMiniatures->SurSelection = selection;
    throw;
  }
  ListeMiniatures->SurSelection = selection;
}

// Zero or less means no usable line, and the page already shown is not drawn again. Passing false
// keeps the strip from being rebuilt inside its own selection event.
void TFicheApercuImp::ListeMiniaturesSelection(TObject*) {
  const auto page = static_cast<int32_t>(ListeMiniatures->GetLigneSelectionnee(1));
  if (page > 0 && page != FPageCourante) AfficherPageApercu(page, false);
}

// Draws the page into a work bitmap, copies that into the cell, then adds the frame and the number
// on top.
void TFicheApercuImp::ListeMiniaturesDrawCell(TObject*, int32_t, int32_t ARow, TRect& ARect,
                                              TListQovDrawState) {
  const int32_t numero = ARow + 1;
  TMetafile* page = FRapport ? FRapport->GetPageApercu(numero) : nullptr;
  // A page of zero width or height would make the scale below divide by zero.
  if (!page || page->GetWidth() == 0 || page->GetHeight() == 0 || !FBitmapMiniature) return;
  TCanvas& canvas = *ListeMiniatures->GetCanvasDessin();
  const int32_t ppi = GetCurrentPPI();
  const int32_t retrait = ValeurSelonDPI(kRetrait, ppi);
  const TRect utile{ARect.Left + retrait, ARect.Top + canvas.TextHeight(u"X"),
                    ARect.Right - retrait, ARect.Bottom - retrait};
  // The smaller ratio keeps the proportions: a 2100 x 2970 page in a usable area of 157 x 150 gets
  // 150 / 2970, about 0.0505, and so becomes 106 x 150 before the margins are taken off.
  const double echelle = std::min(static_cast<double>(utile.Width()) / page->GetWidth(),
                                  static_cast<double>(utile.Height()) / page->GetHeight());
  // The page starts at the printable area: its sheet's left and top margins are not drawn.
  double margeX = 0, margeY = 0;
  if (TCibleRapport* cible = FRapport->ListeCibles().GetCibleRapport(FTypeCible);
      cible && FTypeCible != impCibleMaileva) {
    const TMarges& marges = cible->Options().MargesNonImprimable;
    // Millimetres become page units through the resolution: 5.08 mm at 600 per inch is 120 units.
    margeX =
        marges.GaucheEnMillimetres() * page->GetResolution().cx / kMillimetresParPouceMiniature;
    margeY = marges.HautEnMillimetres() * page->GetResolution().cy / kMillimetresParPouceMiniature;
  }
  const TSize taille{
      std::max(1, static_cast<int32_t>(std::lround((page->GetWidth() - margeX) * echelle))),
      std::max(1, static_cast<int32_t>(std::lround((page->GetHeight() - margeY) * echelle)))};
  const int32_t gauche = utile.Left + (utile.Width() - taille.cx) / 2;
  const int32_t haut = utile.Top + (utile.Height() - taille.cy) / 2;
  const TRect vignette{gauche, haut, gauche + taille.cx, haut + taille.cy};

  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(GetCouleurFond());
  canvas.FillRect(ARect);
  TBitmap& bitmap = *FBitmapMiniature;
  // The bitmap is shared by the cells and resized only when the cell size changes.
  if (bitmap.GetWidth() != ARect.Width() || bitmap.GetHeight() != ARect.Height())
    bitmap.SetSize(ARect.Width(), ARect.Height());
  TCanvas& travail = *bitmap.GetCanvas();
  travail.GetBrush()->SetStyle(bsSolid);
  travail.GetBrush()->SetColor(clWhite);
  // The white ground also erases the previous cell's thumbnail, which would show through wherever
  // the page draws nothing.
  travail.FillRect(TRect{0, 0, bitmap.GetWidth(), bitmap.GetHeight()});
  page->StretchDraw(travail, TRect{0, 0, taille.cx, taille.cy});
  canvas.CopyRect(vignette, &travail, TRect{0, 0, taille.cx, taille.cy});

  const bool courante = numero == FPageCourante;
  if (courante) {
    const int32_t epaisseur = ValeurSelonDPI(kCadreCourant, ppi);
    canvas.GetPen()->SetStyle(psSolid);
    canvas.GetPen()->SetColor(GetCouleurSelection());
    canvas.GetPen()->SetWidth(epaisseur);
    canvas.GetBrush()->SetStyle(bsClear);
    const int32_t demi = epaisseur / 2;
    // The pen is centred on the outline, so the rectangle grows by half its width. The extra 1
    // makes up for the right and bottom edges, which Rectangle leaves out.
    canvas.Rectangle(TRect{vignette.Left - demi, vignette.Top - demi, vignette.Right + demi + 1,
                           vignette.Bottom + demi + 1});
    // The canvas serves the next cells too, so the pen width, and below the brush style, are put
    // back.
    canvas.GetPen()->SetWidth(1);
  }
  canvas.GetBrush()->SetStyle(bsClear);
  canvas.GetFont()->SetColor(courante ? GetCouleurTexteSelection() : GetCouleurTexte(true));
  canvas.TextOut(ARect.Left + kDecalageNumero, ARect.Top + kDecalageNumero,
                 Format(u"%d", {numero}));
  canvas.GetBrush()->SetStyle(bsSolid);
}
