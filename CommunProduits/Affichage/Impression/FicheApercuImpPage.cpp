// The page of the preview: its sheet, the postal-mail frame, the controls that follow the page.
#include "CommunProduits/Affichage/Impression/FicheApercuImp.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Impression/CibleRapport.h"
#include "CommunProduits/Affichage/Impression/CibleRapportMailEva.h"
#include "CommunProduits/Affichage/Impression/DessinImp.h"
#include "CommunProduits/Affichage/Impression/Documents.h"
#include "CommunProduits/Affichage/Impression/ListeCibleRapport.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Declarations/Utilitaires.h"

// Shows one page of the report as a bitmap inside the scrolling box. AfficherPageApercu is the way
// in: it works out the page and sheet rectangles from FZoom and the screen's dpi, sizes and places
// the image, paints it, then updates the thumbnails and the toolbar. The order matters, because
// painting and the later steps read FPageCourante, FRectPage and the image size set before them.
// For targets that ask for it, the painting adds a placeholder where the envelope's address goes.
KZ_CHAINE_RESSOURCE(FicheApercuImpPage, CadreMaileva,
                    u"CADRE ENVELOPPE RÉSERVÉ À MAILEVA\r\nAdresse, référence de suivi");
KZ_CHAINE_RESSOURCE(FicheApercuImpPage, Page, u"Page");
KZ_CHAINE_RESSOURCE(FicheApercuImpPage, Sur, u"sur");

namespace {

constexpr double kMillimetresParPouceApercu = 25.4;
// At 96 dpi: around the sheet, and the bands that hide what the page drew beyond it.
constexpr int32_t kMarge = 10;
constexpr int32_t kBandeHaut = 10;
constexpr int32_t kBandeCote = 9;
// The postal-mail frame's corners in millimetres at 100 %, and its inner box's insets.
constexpr double kCadreGauche = 105, kCadreHaut = 39, kCadreDroite = 209, kCadreBas = 82;
// Fractions of the frame's own size: of 104 mm by 43 mm, 10.4 mm go on each side and about 15 mm
// at top and bottom, leaving a flat box for the text.
constexpr double kRetraitInterieurX = 0.10, kRetraitInterieurY = 0.35;
constexpr double kReductionTexte = 0.875;
constexpr int32_t kTaillePoliceCadre = 10;
// Zoom + is offered while one step stays within the range, Zoom - likewise.
constexpr TypeZoom kZoomPlusMax = 221;
// The comparison is strict: at 40 the button still works and leads to 20, at 39 it is disabled.
constexpr TypeZoom kZoomMoinsMin = 39;

// The postal-mail target's settings read here: no frame at all, and two-sided letters.
struct TReglagesCadreMaileva {
  bool SansCadre = false;
  bool RectoVerso = false;
};

// Accepts null: the cast then fails as it does for another kind of target, and both settings are
// false.
TReglagesCadreMaileva ReglagesCadreMaileva(TCibleRapport* ACible) {
  if (const auto* maileva = dynamic_cast<const TCibleRapportMailEva*>(ACible))
    return {maileva->SansCadreAdresse(), maileva->RectoVerso()};
  return {};
}

}  // namespace

// The page, the margins and the address frame all go through this conversion, so they share one
// scale and rounding. At 96 dpi, 210 mm is 793.7 pixels before rounding.
int32_t TFicheApercuImp::MillimetresEnPixels(double AMillimetres) const {
  return ArrondiPair(AMillimetres * GetCurrentPPI() / kMillimetresParPouceApercu);
}

// The inverse conversion, left unrounded because Ajuster makes ratios from it.
double TFicheApercuImp::PixelsEnMillimetres(int32_t APixels) const {
  return APixels * kMillimetresParPouceApercu / GetCurrentPPI();
}

// The result does not depend on FZoom. Ajuster counts on that when it takes the margins off the
// box before it knows the zoom.
TPoint TFicheApercuImp::MargesNonImprimablesEcran() const {
  TCibleRapport* cible = FRapport ? FRapport->ListeCibles().GetCibleRapport(FTypeCible) : nullptr;
  // The postal-mail pages cover the whole sheet; the others start at the printable area.
  if (!cible || FTypeCible == impCibleMaileva) return {0, 0};
  const TMarges& marges = cible->Options().MargesNonImprimable;
  return {MillimetresEnPixels(marges.GaucheEnMillimetres()),
          MillimetresEnPixels(marges.HautEnMillimetres())};
}

// Draws the same page again, for a new zoom for instance, without rebuilding the thumbnails.
void TFicheApercuImp::Redessiner() { AfficherPageApercu(FPageCourante, false); }

// A number outside the report, or a page that cannot be had, leaves the current page and the
// display as they were. Callers may therefore pass a typed value unchecked.
void TFicheApercuImp::AfficherPageApercu(int32_t ANum, bool AReinitialiserMiniatures) {
  if (!FRapport || ANum < 1 || ANum > FRapport->GetNumeroDernierePage()) return;
  TMetafile* page = FRapport->GetPageApercu(ANum);
  if (!page) return;
  // Set before the painting and the thumbnails, which both read it to know the page.
  FPageCourante = ANum;
  const int32_t m = ValeurSelonDPI(kMarge, GetCurrentPPI());
  // The page's size comes in hundredths of a millimetre and the zoom in percent: 21000 at zoom 50
  // is 210 mm, then 105 mm, about 397 pixels at 96 dpi.
  const TSize taille{MillimetresEnPixels(page->GetMMWidth() / 100.0 * FZoom / 100),
                     MillimetresEnPixels(page->GetMMHeight() / 100.0 * FZoom / 100)};
  const TPoint d = MargesNonImprimablesEcran();
  FRectPage = TRect{m + d.X, m + d.Y, m + d.X + taille.cx, m + d.Y + taille.cy};
  // The sheet is the page widened by the non-printable margins on the four sides. With m = 10 and
  // d.X = 20, the page starts at 30 and the sheet at 10, and the sheet ends 20 pixels after the
  // page.
  const TRect feuille{FRectPage.Left - d.X, FRectPage.Top - d.Y, FRectPage.Right + d.X,
                      FRectPage.Bottom + d.Y};
  // The size must be final here, since the scroll ranges and then the bitmap are taken from it.
  Image1->SetBounds(Image1->GetLeft(), Image1->GetTop(), feuille.Right + m, feuille.Bottom + m);
  AjusterAscenseurs();

  TBitmap& bitmap = *Image1->GetPicture()->GetBitmap();
  bitmap.SetSize(Image1->GetWidth(), Image1->GetHeight());
  PeindreImage(*bitmap.GetCanvas(), *page, feuille);
  Image1->Invalidate();

  if (AReinitialiserMiniatures) ReconstruireMiniatures();
  // The panning cursor appears only when a scroll bar is visible, that is, when there is something
  // to pan.
  Image1->Cursor = SBApercu->GetHorzScrollBar()->IsScrollBarVisible() ||
                           SBApercu->GetVertScrollBar()->IsScrollBarVisible()
                       ? crSizeAll
                       : crDefault;
  MettreAJourControles(ANum);
}

// The ranges follow the image; along an axis where it is smaller than the box it is centred,
// otherwise it stays where the scrolling put it.
void TFicheApercuImp::AjusterAscenseurs() {
  TControlScrollBar& horizontale = *SBApercu->GetHorzScrollBar();
  TControlScrollBar& verticale = *SBApercu->GetVertScrollBar();
  horizontale.SetRange(Image1->GetWidth());
  verticale.SetRange(Image1->GetHeight());
  const int32_t largeur = SBApercu->GetClientWidth(), hauteur = SBApercu->GetClientHeight();
  // A box 900 wide holding an image of 814 puts it at 43; a wider image scrolled to 120 sits at
  // -120.
  const int32_t gauche = Image1->GetWidth() < largeur ? (largeur - Image1->GetWidth()) / 2
                                                      : -horizontale.GetPosition();
  const int32_t haut = Image1->GetHeight() < hauteur ? (hauteur - Image1->GetHeight()) / 2
                                                     : -verticale.GetPosition();
  Image1->SetBounds(gauche, haut, Image1->GetWidth(), Image1->GetHeight());
}

// Paints in layers, each over the last: background, sheet, page, debugging outlines, address
// frame, then the bands. FRectPage must already match AFeuille.
void TFicheApercuImp::PeindreImage(TCanvas& ACanvas, TMetafile& APage, const TRect& AFeuille) {
  const TRect image{0, 0, Image1->GetWidth(), Image1->GetHeight()};
  const TColor fond = GetCouleurFond();
  ACanvas.GetPen()->SetStyle(psSolid);
  ACanvas.GetBrush()->SetStyle(bsSolid);
  ACanvas.GetBrush()->SetColor(fond);
  ACanvas.FillRect(image);
  ACanvas.GetBrush()->SetColor(clWindow);
  ACanvas.FillRect(AFeuille);
  APage.StretchDraw(ACanvas, FRectPage);
  // Outlines the image, the page's rectangle and the sheet, for checking the layout.
  if (FRapport->Options().DebugTrace) {
    ACanvas.GetBrush()->SetStyle(bsClear);
    for (const auto& [rect, couleur] :
         {std::pair{image, clSilver}, std::pair{FRectPage, clBlack}, std::pair{AFeuille, clRed}}) {
      ACanvas.GetPen()->SetColor(couleur);
      ACanvas.Rectangle(rect);
    }
    ACanvas.GetBrush()->SetStyle(bsSolid);
  }
  // Reset at each painting, so the flag tells whether the page painted last carries the frame.
  FCadreMailevaAffiche = false;
  TCibleRapport* cible = FRapport->ListeCibles().GetCibleRapport(FTypeCible);
  // The null test must come first, as CadreMailevaSurPage uses the target without checking it.
  if (cible && cible->AvecCadreMaileva() && CadreMailevaSurPage(FPageCourante)) {
    DessinerCadreMaileva(ACanvas);
    FCadreMailevaAffiche = true;
  }
  // What the page drew beyond its sheet is hidden.
  const int32_t ppi = GetCurrentPPI();
  const int32_t bandeHaut = ValeurSelonDPI(kBandeHaut, ppi);
  const int32_t bandeCote = ValeurSelonDPI(kBandeCote, ppi);
  ACanvas.GetBrush()->SetColor(fond);
  // This band is as high as the margin above the sheet, so it stops where the sheet starts.
  ACanvas.FillRect(TRect{0, 0, AFeuille.Right, bandeHaut});
  ACanvas.FillRect(TRect{AFeuille.Right, 0, AFeuille.Right + bandeCote, image.Bottom});
  ACanvas.FillRect(TRect{0, AFeuille.Bottom, image.Right, AFeuille.Bottom + bandeCote});
}

// The first page of a portrait letter whose address fits on its first page; the documents come in
// the order of their pages.
bool TFicheApercuImp::CadreMailevaSurPage(int32_t ANum) const {
  TCibleRapport* cible = FRapport->ListeCibles().GetCibleRapport(FTypeCible);
  const TReglagesCadreMaileva reglages = ReglagesCadreMaileva(cible);
  const TPrinterOrientation orientation = Orientation();
  const TListeDocuments& documents = cible->Documents();
  for (int32_t i = 0; i < documents.Count(); ++i) {
    const TypeEnsemblePages& pages = documents.GetValeur(i)->GetPages();
    // An empty document has no first page to compare.
    if (pages.EstVide()) continue;
    if (pages.GetItem(0).FNumeroPage == ANum && orientation == poPortrait && !reglages.SansCadre &&
        !SeuilCinqAtteint(pages.Nombre, reglages.RectoVerso, orientation == poLandscape))
      return true;
    // With documents on pages 1-3 and 4-5, page 2 stops at the first document, whose last page is
    // already beyond it, while page 4 goes on and matches the second one's first page.
    if (pages.GetItem(-1).FNumeroPage > ANum) return false;
  }
  return false;
}

// Draws a dotted frame with its diagonals, then a filled box holding the text in the middle. The
// corners follow the zoom, but the font size does not.
void TFicheApercuImp::DessinerCadreMaileva(TCanvas& ACanvas) {
  const double z = FZoom / 100.0;
  const TRect cadre{MillimetresEnPixels(kCadreGauche * z), MillimetresEnPixels(kCadreHaut * z),
                    MillimetresEnPixels(kCadreDroite * z), MillimetresEnPixels(kCadreBas * z)};
  TPen& stylo = *ACanvas.GetPen();
  TBrush& pinceau = *ACanvas.GetBrush();
  // A dotted pen needs a width of 1; a thicker one would draw solid lines.
  stylo.SetWidth(1);
  stylo.SetStyle(psDot);
  stylo.SetColor(clSilver);
  pinceau.SetStyle(bsClear);
  ACanvas.Rectangle(cadre);
  ACanvas.MoveTo(cadre.Left, cadre.Top);
  ACanvas.LineTo(cadre.Right, cadre.Bottom);
  ACanvas.MoveTo(cadre.Right, cadre.Top);
  ACanvas.LineTo(cadre.Left, cadre.Bottom);

  const int32_t dx = static_cast<int32_t>(cadre.Width() * kRetraitInterieurX);
  const int32_t dy = static_cast<int32_t>(cadre.Height() * kRetraitInterieurY);
  const TRect interieur{cadre.Left + dx, cadre.Top + dy, cadre.Right - dx, cadre.Bottom - dy};
  stylo.SetStyle(psSolid);
  pinceau.SetStyle(bsSolid);
  // The fill hides the crossing of the diagonals, so the text stays readable.
  pinceau.SetColor(clWindow);
  ACanvas.Rectangle(interieur);
  TFont& police = *ACanvas.GetFont();
  police.SetColor(clSilver);
  police.SetSize(kTaillePoliceCadre);
  pinceau.SetStyle(bsClear);
  TDessinImp::EcrireTexteMultiligne(&ACanvas, TDessinImp::ReduireRect(interieur, kReductionTexte),
                                    ChargerChaine(FicheApercuImpPage_RS_CadreMaileva), ahCentre,
                                    avCentre, 0, u" ", u".", true);
  // PeindreImage sets only the brush colour before it fills its bands, so the solid style has to
  // be restored here.
  pinceau.SetStyle(bsSolid);
  stylo.SetColor(clBlack);
  police.SetColor(clBlack);
}

void TFicheApercuImp::MettreAJourControles(int32_t ANum) {
  const int32_t nombre = FRapport->GetNumeroDernierePage();
  BoutonPageSuiv->SetEnabled(ANum < nombre);
  BoutonDernierePage->SetEnabled(ANum < nombre);
  BoutonPagePrec->SetEnabled(ANum > 1);
  BoutonPremierePage->SetEnabled(ANum > 1);
  // Setting the values can fire EditZoomChange and EditPageChange. They return at once while this
  // flag is up, instead of starting another display from within this one.
  FMiseAJourEditions = true;
  try {
    EditZoom->SetValue(FZoom);
    EditPage->SetValue(ANum);
  } catch (...) {
    // Left up, the flag would make both edits ignore whatever the user types afterwards.
    FMiseAJourEditions = false;
    throw;
  }
  FMiseAJourEditions = false;
  ListeMiniatures->GetLibelleExtraction()->SetCaption(Format(u"%d%%", {FZoom}));
  // Gives, for example, "Page 3 sur 12".
  ListeMiniatures->GetLibelleSelection()->SetCaption(
      Format(u"%s %d %s %d", {ChargerChaine(FicheApercuImpPage_RS_Page), ANum,
                              ChargerChaine(FicheApercuImpPage_RS_Sur), nombre}));
  BoutonZoomPlus->SetEnabled(FZoom < kZoomPlusMax);
  BoutonZoomMoins->SetEnabled(FZoom > kZoomMoinsMin);
  // A zoom step is a single action, so neither button stays pressed after it.
  BoutonZoomPlus->SetDown(false);
  BoutonZoomMoins->SetDown(false);
}
