/*
 * Takes a report's pages from creation to finished sheet. NouvellePage closes the page before,
 * adds a page with its recording canvas, and works out the frame again only when a printable
 * starts or the orientation changes; other pages reuse the frame kept in FOriginePourNouvellePage
 * and FTaillePourNouvellePage. DemarrerPage prints the printable's header on that frame, and
 * TerminerPage adds the page header and footer and spreads the copies for cutting. FListePages and
 * FListeCanevasPages grow together, one canvas per page. NumeroterPages needs the finished pages
 * with their canvases still open.
 */
#include "CommunProduits/Affichage/Impression/Rapport.h"

#include <algorithm>
#include <cmath>

#include "CommunProduits/Affichage/Impression/BlocImpression.h"
#include "CommunProduits/Affichage/Impression/CibleRapport.h"
#include "CommunProduits/Affichage/Impression/DessinImp.h"
#include "CommunProduits/Affichage/Impression/Documents.h"
#include "CommunProduits/Affichage/Impression/ExceptionsImpression.h"
#include "CommunProduits/Affichage/Impression/MiseEnPage.h"
#include "CommunProduits/Affichage/Impression/RepartiteurBloc.h"
#include "CommunProduits/Affichage/Impression/ReservationRectsNumeroPage.h"
#include "CommunProduits/Affichage/Impression/TraceDebug.h"
#include "CommunProduits/Affichage/Noyau/Couleurs.h"

namespace {

TypeAlignementHorizontal AlignementHorizontalNumero(TAlignment AAlignement) {
  switch (AAlignement) {
    case taLeftJustify:
      return ahGauche;
    case taCenter:
      return ahCentre;
    case taRightJustify:
      break;
  }
  // Right alignment, and a value outside the enumeration, both end here.
  return ahDroite;
}

// A red band 5 pixels wide along what the canvas may draw on.
void TracerBordCanevas(TCanvas& ACanvas) {
  TPen* plume = ACanvas.GetPen();
  const TPenStyle style = plume->GetStyle();
  const TColor couleur = plume->GetColor();
  const int32_t epaisseur = plume->GetWidth();
  const TBrushStyle fond = ACanvas.GetBrush()->GetStyle();
  plume->SetStyle(psSolid);
  plume->SetColor(clRed);
  plume->SetWidth(5);
  // Without a clear brush, Rectangle would fill its inside and hide the page already drawn.
  ACanvas.GetBrush()->SetStyle(bsClear);
  ACanvas.Rectangle(ACanvas.GetClipRect());
  ACanvas.GetBrush()->SetStyle(fond);
  plume->SetWidth(epaisseur);
  plume->SetColor(couleur);
  plume->SetStyle(style);
}

}  // namespace

void TRapport::CalculerMiseEnPage() {
  const TConvertisseurUnitesImp& convertisseur = *ConvertisseurCourant();
  // Refreshes the sizes stored in the options, so it must run before index 1, the header's height,
  // is read from them.
  FixerTaillesEnteteEtPied(*FOptions);
  const int32_t hauteurEntete = FOptions->TaillesEnteteEtPied.EnPixels(1);

  TGeometriePage geometrie;
  FCibleCourante->TaillePapierPixels(geometrie.Papier);
  FTaillePapier = {
      static_cast<int32_t>(std::floor(convertisseur.PixelsEn10eMillimetresX(geometrie.Papier.cx))),
      static_cast<int32_t>(std::floor(convertisseur.PixelsEn10eMillimetresY(geometrie.Papier.cy)))};
  // FTaillePage is an input here and is overwritten below: the target must have set it again
  // before another run, or margins and bands would come off an already reduced page.
  geometrie.ZoneCible = FTaillePage;
  geometrie.Grille = FRepartiteurBloc->RepartirBlocs(FOptions->NbRepetitionsPourMassicotage,
                                                     FOptions->Orientation);
  geometrie.MargesPage = MargesEnPixels(FOptions->MargesPage);
  geometrie.MargesNonImprimable = MargesEnPixels(FCibleCourante->Options().MargesNonImprimable);
  geometrie.AvecCadreMaileva = FCibleCourante->AvecCadreMaileva();
  const TCadrePage cadre = CalculerCadrePage(geometrie);
  FOriginePage = cadre.Origine;
  FTaillePage = cadre.Taille;

  // The canvas goes before the metafile it records into.
  FCanvasTampon.reset();
  FMetafileTampon.reset();
  // The notice is measured in the footer's smallest font, as it is drawn.
  TCanvas* canvas = GetCanevasCourant();
  int32_t hauteurNotice = 0;
  if (canvas) {
    const int32_t hauteurMin = FOptions->PolicePied.TailleMinEnPixels();
    // A negative height asks Windows for the character height rather than the cell height. A
    // height of 0 would let the system choose a size, hence the fallback of one pica.
    canvas->GetFont()->SetHeight(-(hauteurMin > 0 ? hauteurMin : convertisseur.PicasEnPixelsY(1)));
    hauteurNotice = canvas->TextHeight(TexteNoticeEditeur());
  }
  FHauteurPiedDePagePersonnalise = FImprimableCourant ? FImprimableCourant->HauteurPiedPersonnalise(
                                                            canvas, FOriginePage.X + FTaillePage.cx)
                                                      : 0;
  FHauteurReelPiedPage =
      HauteurReellePiedPage(*FOptions, hauteurNotice, FHauteurPiedDePagePersonnalise);

  // The header pushes the top down and both bands shorten the area: with a top of 50, a height of
  // 1000, a header of 40 and a footer of 60, the content starts at 90 and is 900 high.
  FOriginePage.Y += hauteurEntete;
  FTaillePage.cy -= hauteurEntete + FHauteurReelPiedPage;
  FOriginePourNouvellePage = FOriginePage;
  FTaillePourNouvellePage = FTaillePage;
  ReinitialiserPositionLibre();
}

void TRapport::NouvellePage(bool APremierePage) {
  FPremierePage = APremierePage;
  bool orientationChangee = false;
  if (FImprimableCourant) {
    // The page before is closed with its own orientation and frame, so this comes before either
    // changes. A printable still at its start does not close it here.
    if (!FListePages.empty() && !FImprimableCourant->EnDebut()) TerminerPage();
    const TPrinterOrientation orientation = FImprimableCourant->Orientation();
    orientationChangee = orientation != FOptions->Orientation;
    FOptions->Orientation = orientation;
    FCibleCourante->AppliquerOrientation(orientation);
  }
  std::unique_ptr<TMetafile> page;
  std::unique_ptr<TMetafileCanvas> canvas;
  FCibleCourante->CreerPage(page, canvas);
  FListePages.push_back(std::move(page));
  FListeCanevasPages.push_back(std::move(canvas));
  // Kept before the layout or DemarrerPage resets the free position, so that AnnulerDernierePage
  // can go back to it.
  FDernierePagePosBlocLibre = FPosBlocLibre;
  FDernierePagePosLigneLibreY = FPosLigneLibreY;
  if (orientationChangee || (FImprimableCourant && FImprimableCourant->EnDebut()))
    CalculerMiseEnPage();
  // Page 1 gets its frame at most; starting it is left to the caller.
  if (GetNumeroDernierePage() > 1) DemarrerPage();
}

void TRapport::DemarrerPage() {
  // With several copies per sheet, the page is drawn once into this buffer, which ReporterTampon
  // repeats over the sheet when the page ends.
  if (FOptions->NbRepetitionsPourMassicotage > 1)
    FCibleCourante->CreerPage(FMetafileTampon, FCanvasTampon);
  FOriginePage = FOriginePourNouvellePage;
  FTaillePage = FTaillePourNouvellePage;
  ReinitialiserPositionLibre();
  if (!FImprimableCourant) return;
  TBlocImpression* bloc = GetBloc(nullptr, FTaillePage, false);
  if (!bloc) return;
  FImprimableCourant->PreparerModeles();
  FImprimableCourant->PreparerEntete();
  FImprimableCourant->ImprimerEntete(*bloc, FOriginePage, FTaillePage);
  ReleaseBloc(bloc, false);
  // Reset a second time so that the content does not start from a position left by the header's
  // block.
  ReinitialiserPositionLibre();
}

// Adds a page with no layout, orientation change or printable header, and leaves the free position
// as it was.
void TRapport::NouvellePageBlanche() {
  if (!FListePages.empty()) TerminerPage();
  std::unique_ptr<TMetafile> page;
  std::unique_ptr<TMetafileCanvas> canvas;
  FCibleCourante->CreerPage(page, canvas);
  FListePages.push_back(std::move(page));
  FListeCanevasPages.push_back(std::move(canvas));
}

void TRapport::AnnulerDernierePage() {
  if (!FListeCanevasPages.empty()) FListeCanevasPages.pop_back();
  if (!FListePages.empty()) FListePages.pop_back();
  // -1 means that no position was kept, so the current one stays.
  if (FDernierePagePosLigneLibreY == -1) return;
  FPosBlocLibre = FDernierePagePosBlocLibre;
  FPosLigneLibreY = FDernierePagePosLigneLibreY;
}

void TRapport::LibererCanevas(bool AGarderPages) {
  // A canvas records into its page: it goes first.
  FListeCanevasPages.clear();
  if (!AGarderPages) FListePages.clear();
}

void TRapport::TerminerPage() {
  // Filed first, even when there is no canvas to draw on: NumeroPageEntete counts the page just
  // filed.
  FCibleCourante->EnregistrerPage(GetNumeroDernierePage());
  TCanvas* canvas = GetCanevasCourant();
  if (!canvas) return;
  {
    // The inner block makes the font come back before ReporterTampon, which may destroy this
    // canvas; a later restore would reach a font that is gone.
    const TFontSauvegarde sauvegarde(canvas->GetFont());
    FOriginePage = FOriginePourNouvellePage;
    FTaillePage = FTaillePourNouvellePage;
    const TCadrePage cadre{FOriginePage, FTaillePage};
    if (FOptions->EnTetePagePresente())
      DessinerEntetePage(*canvas, *FOptions, cadre,
                         NumeroPageEntete(FCibleCourante->Documents(),
                                          FCibleCourante->Options().UnDocumentParRessource));
    TPiedPage pied;
    pied.HauteurReelle = FHauteurReelPiedPage;
    pied.AvecLignes = !FImprimableCourant || FImprimableCourant->AvecPiedDePage();
    pied.HauteurPersonnalise = FImprimableCourant ? FHauteurPiedDePagePersonnalise : 0;
    // FImprimableCourant is not tested inside: without a printable the height is 0, and the
    // drawing is called only for a height above 0.
    pied.DessinerPersonnalise = [this](TCanvas& ACanvas, const TRect& ARect) {
      FImprimableCourant->DessinerPiedPersonnalise(&ACanvas, ARect);
    };
    DessinerPiedPage(*canvas, *FOptions, cadre, pied);
  }
  ReporterTampon();
  // The canvas is asked for again because ReporterTampon may have closed the one used above.
  if (FOptions->DebugRectCanvas) TracerBordCanevas(*GetCanevasCourant());
}

void TRapport::NumeroterPages() {
  const TReservationRectsNumeroPage& reservations = *FReservationRectsNumeroPage;
  if (reservations.GetNombreElements() == 0) return;
  for (const TNumeroPageAEcrire& numero :
       NumerosPagesAEcrire(FCibleCourante->Documents(), reservations)) {
    // The font is saved and set again for each number, since each page has its own canvas. A page
    // without one is skipped.
    TMetafileCanvas* canvas = GetCanvasApercu(numero.NumeroPage);
    if (!canvas) continue;
    const TFontSauvegarde sauvegarde(canvas->GetFont());
    TFont* police = canvas->GetFont();
    police->SetName(reservations.Police.Nom);
    police->SetHeight(-reservations.Police.TailleSouhaiteeEnPixels());
    police->SetStyle(reservations.Style);
    if (FOptions->DebugTrace)
      TTraceDebug::TraceZone(canvas, numero.Rect, clGreen, u"debug no page");
    TDessinImp::EcrireTexteAjuste(
        canvas, numero.Rect, numero.Texte, reservations.Police.TailleMinEnPixels(),
        AlignementHorizontalNumero(reservations.Alignement), avCentre, true, u".");
  }
}

void TRapport::ReporterTampon() {
  if (!FMetafileTampon) return;
  // Same arguments as in CalculerMiseEnPage, so the copies fall on the grid that the frame was
  // computed for.
  const TSize grille = FRepartiteurBloc->RepartirBlocs(FOptions->NbRepetitionsPourMassicotage,
                                                       FOptions->Orientation);
  FTaillePage = FCibleCourante->TailleZoneImprimable();
  FOriginePage = {0, 0};
  // Whole pixels only: a zone of 2001 by 3000 on a 2 by 2 grid gives copies of 1000 by 1500, drawn
  // at x 0 and 1000 and y 0 and 1500, with one column left blank. A size of 0 would keep the loops
  // below from advancing, hence their test.
  const TSize copie{FTaillePage.cx / grille.cx, FTaillePage.cy / grille.cy};
  // Closing the canvas ends the buffer's recording.
  FCanvasTampon.reset();
  TCanvas& feuille = *GetCanevasCourant();
  // Removes the clipping region, which could otherwise cut off copies.
  SelectClipRgn(&feuille, nullptr);
  // The copies in reading order, as blocks of that size would be handed out; none when a copy
  // has no area.
  if (copie.cx > 0 && copie.cy > 0)
    for (int32_t y = 0; y + copie.cy <= FTaillePage.cy; y += copie.cy)
      for (int32_t x = 0; x + copie.cx <= FTaillePage.cx; x += copie.cx)
        FMetafileTampon->Draw(feuille, x, y);
  FMetafileTampon.reset();
}
