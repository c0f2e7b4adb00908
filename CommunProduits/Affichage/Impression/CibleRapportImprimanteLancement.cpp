/*
 * Replays a report's recorded pages on the printer, as a single job or as one job per document.
 * Lancer makes sure that pages exist and are validated, works out the page range, has large runs
 * confirmed, then hands each document to ImprimerDocument. That method opens and closes the job
 * and uses AppliquerRotation for pages whose orientation differs from the printer's. A user's
 * refusal and a job cancelled by the print system both leave as EExceptionImpressionInterruption.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "CommunProduits/Affichage/Impression/CibleRapportImprimante.h"
#include "CommunProduits/Affichage/Impression/Documents.h"
#include "CommunProduits/Affichage/Impression/ExceptionsImpression.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/TransformationMonde.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

namespace {

constexpr char16_t kInterruptionUtilisateur[] = u"Interruption impression utilisateur";

// The printer's canvas locked while this object lives.
class TCanvasVerrouille {
 public:
  // Tying the lock to the object's life releases the canvas when ImprimerDocument leaves by an
  // exception too.
  explicit TCanvasVerrouille(TCanvas& ACanvas) : FCanvas(ACanvas) { FCanvas.Lock(); }
  ~TCanvasVerrouille() { FCanvas.Unlock(); }
  TCanvasVerrouille(const TCanvasVerrouille&) = delete;
  TCanvasVerrouille& operator=(const TCanvasVerrouille&) = delete;

 private:
  TCanvas& FCanvas;
};

}  // namespace

bool TCibleRapportImprimante::ConfirmerNombrePages(int32_t ANombrePages) {
  const TOptionsCible& options = Options();
  // The limit itself passes without a question: with 50, a run of 50 pages prints at once and 51
  // are confirmed. Zero or less turns the alert off.
  if (!options.DeclencherAlerteCible || options.LimiteAlerteCible <= 0 ||
      ANombrePages <= options.LimiteAlerteCible)
    return false;
  return ConfirmationSimple(Format(u"Vous avez lancé une impression de %d pages. Confirmez-vous "
                                   u"cette impression ?",
                                   {ANombrePages}),
                            u"Attention !") == mrNo;
}

void TCibleRapportImprimante::AppliquerRotation(HDC AContexte, int32_t AAngle) {
  // The advanced mode must come first, as SetWorldTransform fails without it; MM_TEXT makes one
  // unit one pixel, so the shifts below are in pixels.
  SetGraphicsMode(AContexte, GM_ADVANCED);
  SetMapMode(AContexte, MM_TEXT);
  const auto theta = static_cast<float>(AAngle * std::numbers::pi / 180);
  XFORM transformation;
  // A point's new x is x cos - y sin + eDx. At 90 degrees that is -y + eDx, so without the shift
  // the page would fall left of the sheet.
  transformation.eM11 = std::cos(theta);
  transformation.eM12 = std::sin(theta);
  transformation.eM21 = -std::sin(theta);
  transformation.eM22 = std::cos(theta);
  // The tangent takes the degrees as radians, as the sheets printed so far were shifted: for
  // 90 degrees the page moves by 0.9976 of its side, not by the whole side.
  const TSize zone = TailleZoneImprimable();
  // On a zone 4960 pixels wide, 90 degrees give tan(-90), about 1.9952, times 2480, truncated to
  // 4948.
  const double angle = AAngle;
  if (AAngle > 0)
    transformation.eDx = static_cast<float>(std::trunc(std::tan(-angle) * zone.cx / 2));
  else
    transformation.eDy = static_cast<float>(std::trunc(std::tan(angle) * zone.cy / 2));
  SetWorldTransform(AContexte, &transformation);
}

bool TCibleRapportImprimante::ImprimerDocument(const TDocument& ADocument, int32_t APremiere,
                                               int32_t ADerniere) {
  if (ADocument.GetPages().EstVide()) return false;
  TPrinter& imprimante = *Printer();
  TCanvasVerrouille verrou(*imprimante.GetHandle());
  try {
    // Setting the copies makes the printer read its device mode again for the job.
    imprimante.SetCopies(imprimante.GetCopies());
    imprimante.BeginDoc();
    // BeginDoc already opens the first sheet, so NewPage is called only between printed pages;
    // pages outside the range take no sheet.
    bool pageImprimee = false;
    for (const TPage& page : ADocument.GetPages()) {
      if (page.FNumeroPage < APremiere || page.FNumeroPage > ADerniere) continue;
      const TMetafile* metafile = Rapport().GetPageApercu(page.FNumeroPage);
      if (pageImprimee) imprimante.NewPage();
      pageImprimee = true;
      TCanvas& canvas = *imprimante.GetCanvas();
      const bool tournee = page.FOrientation != imprimante.GetOrientation();
      if (tournee)
        AppliquerRotation(&canvas, imprimante.GetOrientation() == poLandscape ? 90 : -90);
      Rapport().TitreInfoProgression(u"Impression en cours...");
      // A page without a recording still takes its sheet and its step of progress.
      if (metafile) metafile->Draw(canvas, 0, 0);
      // Angle 0 gives cosine 1 and sine 0, so the next page does not inherit the turn.
      if (tournee) AppliquerRotation(&canvas, 0);
      Rapport().Progresser(1);
    }
    imprimante.EndDoc();
  } catch (const EPrinterTravailAnnule& AErreur) {
    Rapport().LibererPages();
    throw EExceptionImpressionInterruption(AErreur.Message());
  } catch (...) {
    // The failure may come before BeginDoc has started a job, hence the test.
    if (imprimante.GetPrinting()) imprimante.Abort();
    throw;
  }
  return true;
}

bool TCibleRapportImprimante::Lancer() {
  TPrinter& imprimante = *Printer();
  if (imprimante.GetPrinting()) imprimante.Abort();
  // Pages already generated are reused.
  if (Rapport().GetNumeroDernierePage() == 0) {
    Rapport().TitreInfoProgression(u"Génération en cours...");
    Rapport().GenererPages();
  }
  Rapport().ValiderGenerationPage();

  const TListeDocuments& documents = Documents();
  const TOptionsCible& options = Options();
  int32_t premiere = 1;
  int32_t derniere = documents.NombrePagesTotal();
  if (!options.UnDocumentParRessource) {
    // The range is where the document and the limits overlap: pages 1 to 12 with limits 3 and 20
    // give 3 to 12, so 10 pages. A last-page limit of 0 means none.
    premiere = std::max(documents.GetNumeroPremierePage(), options.LimiteNumeroPremierePage());
    derniere = documents.GetNumeroDernierePage();
    if (options.LimiteNumeroDernierePage() > 0)
      derniere = std::min(derniere, options.LimiteNumeroDernierePage());
  }
  // A range left empty, such as a first page of 15 in a report of 12, ends here before any
  // question is asked.
  if (premiere <= 0 || derniere <= 0 || derniere < premiere) return false;
  const int32_t nombrePages = derniere - premiere + 1;
  if (ConfirmerNombrePages(nombrePages))
    throw EExceptionImpressionInterruption(kInterruptionUtilisateur);

  Rapport().InitProgression(nombrePages);
  const String& nomDuJob = Rapport().Options().NomDuJob;
  imprimante.SetTitle(nomDuJob);
  if (!options.UnDocumentParRessource)
    return ImprimerDocument(documents.GetDocumentUnique(), premiere, derniere);

  bool resultat = false;
  for (int32_t i = 0; i < documents.Count(); ++i) {
    const TDocument& document = *documents.GetValeur(i);
    const String nom = document.NomEnAscii();
    // The job's name is put in front unless it is blank or already part of the document's name:
    // "Facture" and "Lot1" give "Facture_Lot1".
    const bool prefixe =
        !Rogner(nomDuJob).empty() && document.GetNom().find(nomDuJob) == String::npos;
    imprimante.SetTitle(prefixe ? nomDuJob + u"_" + nom : nom);
    // ImprimerDocument stands left of the || so that it runs for each document; the other way
    // round, the first success would skip the rest.
    if (DocumentAImprimer(document))
      resultat = ImprimerDocument(document, premiere, derniere) || resultat;
  }
  return resultat;
}
