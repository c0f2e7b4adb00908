/*
 * Builds a PDF in memory with QPdfWriter, then runs a finishing pass over the bytes and delivers
 * them. StartPage creates the document, writer and painter when first needed and gives each page a
 * new canvas over that one painter, through which the metafile methods draw. EndDoc takes the
 * document out of the exporter, closes painter and writer, passes the bytes through Proteger and
 * hands the result to the file, else the stream, else FOctets.
 */
#include "CommunProduits/Affichage/Plateforme/ExportPdf.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <random>

#include "CommunProduits/Affichage/Plateforme/Qpdf/FinalisationPdf.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"
#include "CommunProduits/Objets/Fichiers/Encodages.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "CommunProduits/Serialisation/Flux.h"

namespace {

// Draws on the open page through the writer's painter.
class TCanvasPagePdf final : public TCanvas {
 public:
  TCanvasPagePdf(TSurface& ASurface, int32_t AResolution) : FResolution(AResolution) {
    SetSurface(&ASurface);
    GetFont()->SetPixelsPerInch(AResolution);
  }
  // Code that lays out by the device's resolution gets the page's one on both axes instead of the
  // base canvas's value.
  TCapacites CapacitesPeripherique() const override {
    TCapacites capacites = TCanvas::CapacitesPeripherique();
    capacites.Resolution = {FResolution, FResolution};
    return capacites;
  }

 private:
  int32_t FResolution;
};

// ExactMatch keeps Qt from replacing the size by a near standard one, and the zero margins put the
// origin at the paper's corner. A landscape page is simply wider than high, since Portrait swaps
// nothing.
QPageLayout MiseEnPage(TSize APoints) {
  return QPageLayout(
      QPageSize(QSizeF(APoints.cx, APoints.cy), QPageSize::Point, QString(), QPageSize::ExactMatch),
      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// 128 random bits in hexadecimal: no one is meant to know it.
std::string MotDePasseProprietaire() {
  std::random_device alea;
  std::string texte;
  for (int i = 0; i < 16; ++i) {
    static constexpr char kChiffres[] = "0123456789ABCDEF";
    // Each byte gives two digits, high half first: 0xA7 adds "A7", so the sixteen turns make 32
    // characters.
    const unsigned octet = alea() & 0xFF;
    texte += kChiffres[octet >> 4];
    texte += kChiffres[octet & 0xF];
  }
  return texte;
}

std::string EnWindows1252(StringView ATexte) {
  const TBytes octets = TEncodageTexte::ANSI().Encoder(ATexte);
  return {octets.begin(), octets.end()};
}

}  // namespace

// The order of the members matters, as they are destroyed from last to first: the canvas goes
// before the surface and painter it uses, the painter before its writer, the writer before its
// buffer.
struct TPdfExport::TDocument {
  QByteArray Octets;
  QBuffer Tampon{&Octets};
  std::unique_ptr<QPdfWriter> Ecrivain;
  QPainter Peintre;
  TSurface Surface;
  std::unique_ptr<TCanvas> Canvas;
};

TPdfExport::TPdfExport() = default;

TPdfExport::~TPdfExport() {
  if (FDocument && FDocument->Peintre.isActive()) FDocument->Peintre.end();
}

// EndDoc looks at the file name first, so one left here would win over the stream.
void TPdfExport::SetFlux(TFlux* AFlux) {
  FFlux = AFlux;
  FChemin.clear();
}

// Drops a document still in progress and the previous result. StartPage uses FDocument right after
// calling this, so an override must call the base.
void TPdfExport::BeginDoc() {
  FDocument = std::make_unique<TDocument>();
  FPages = 0;
  FOctets.clear();
}

void TPdfExport::StartPage(TSize APoints, int32_t AResolution) {
  if (!FDocument) BeginDoc();
  TDocument& document = *FDocument;
  // It divides the scale below, so zero or a negative value becomes 1.
  const int32_t resolution = std::max(1, AResolution);
  if (!document.Ecrivain) {
    document.Tampon.open(QIODevice::WriteOnly);
    document.Ecrivain = std::make_unique<QPdfWriter>(&document.Tampon);
    document.Ecrivain->setResolution(resolution);
    document.Ecrivain->setCreator(EnQString(FProducer));
    document.Ecrivain->setPageLayout(MiseEnPage(APoints));
    if (!document.Peintre.begin(document.Ecrivain.get()))
      throw PDFException(u"Le document PDF ne peut pas être commencé.");
    FResolution = resolution;
  } else {
    // Qt applies a layout to the next page, so it must be set before newPage; the page already
    // open keeps its size.
    document.Ecrivain->setPageLayout(MiseEnPage(APoints));
    if (!document.Ecrivain->newPage()) throw PDFException(u"La page PDF ne peut pas être ajoutée.");
  }
  ++FPages;
  // The writer keeps the first page's resolution; a page of another one is scaled.
  document.Peintre.resetTransform();
  // The painter lives across pages: a clip left by the previous page would cut this one.
  document.Peintre.setClipping(false);
  // With a first page at 600 and this one at 300 the scale is 2, so 300 canvas pixels cover 600
  // writer units, one inch in both.
  document.Peintre.scale(static_cast<double>(FResolution) / resolution,
                         static_cast<double>(FResolution) / resolution);
  document.Surface.PeintreOuvert = &document.Peintre;
  document.Surface.TailleSansPixels =
      QSize(MulDiv(APoints.cx, resolution, 72), MulDiv(APoints.cy, resolution, 72));
  // Replaces the previous page's canvas: a pointer obtained earlier from GetCanvas is no longer
  // valid.
  document.Canvas = std::make_unique<TCanvasPagePdf>(document.Surface, resolution);
  FPageResolution = resolution;
}

TCanvas* TPdfExport::GetCanvas() {
  return FDocument && FDocument->Canvas ? FDocument->Canvas.get() : nullptr;
}

void TPdfExport::DrawMetafile(const TMetafile& AMetafile) {
  // A width of 21000 (210 mm) at 300 pixels per inch gives 21000 * 300 / 2540, or 2480 pixels.
  StretchDrawMetafile(AMetafile,
                      {MulDiv(AMetafile.GetMMWidth(), FPageResolution, 2540),
                       MulDiv(AMetafile.GetMMHeight(), FPageResolution, 2540)},
                      FPageResolution);
}

void TPdfExport::StretchDrawMetafile(const TMetafile& AMetafile, TSize ATaille,
                                     int32_t AResolution) {
  TCanvas* canvas = GetCanvas();
  if (!canvas) throw PDFException(u"Aucune page PDF n'est ouverte.");
  // Converts the caller's pixels to the page's: a width of 1000 at 300 becomes 2000 on a page at
  // 600. Fractions are cut off.
  const double echelle = static_cast<double>(FPageResolution) / std::max(1, AResolution);
  AMetafile.StretchDraw(*canvas, {0, 0, static_cast<int32_t>(ATaille.cx * echelle),
                                  static_cast<int32_t>(ATaille.cy * echelle)});
}

void TPdfExport::EndDoc() {
  if (!FDocument || !FDocument->Ecrivain) throw PDFException(u"Le document PDF n'a aucune page.");
  // Out of the exporter before anything can fail: whatever happens next, the following StartPage
  // begins a new document.
  std::unique_ptr<TDocument> document = std::move(FDocument);
  document->Canvas.reset();
  // Ending the painter completes the PDF in the buffer, so the bytes can be read only after this.
  if (!document->Peintre.end()) throw PDFException(u"Le document PDF ne peut pas être terminé.");
  document->Ecrivain.reset();
  const auto* debut = reinterpret_cast<const uint8_t*>(document->Octets.constData());
  // Done before the destination is touched: a failure here leaves an existing file or the stream
  // as it was.
  std::vector<uint8_t> pdf = Proteger({debut, debut + document->Octets.size()});
  if (!FChemin.empty()) {
    if (const uint32_t code = RemplacerFichier(FChemin, pdf, 0644))
      throw PDFException(u"Le fichier PDF ne peut pas être écrit : " + MessageErreurSysteme(code));
  } else if (FFlux) {
    if (FFlux->Ecrire(pdf.data(), pdf.size()) != pdf.size())
      throw PDFException(u"Le flux PDF ne peut pas être écrit.");
  } else {
    FOctets = std::move(pdf);
  }
}

std::vector<uint8_t> TPdfExport::Proteger(const std::vector<uint8_t>& APdf) const {
  TReglagesFinalisationPdf reglages;
  reglages.Producteur = EnUtf8(FProducer);
  reglages.Auteur = EnUtf8(FAuthor);
  reglages.Protege = FProtege;
  reglages.MotDePasseUtilisateur = EnWindows1252(FMotDePasseUtilisateur);
  reglages.MotDePasseProprietaire = FMotDePasseProprietaire.empty()
                                        ? MotDePasseProprietaire()
                                        : EnWindows1252(FMotDePasseProprietaire);
  reglages.Imprimable = FImprimable;
  reglages.Hexadecimal = FHexadecimal;
  try {
    return FinaliserPdf(APdf, reglages);
  } catch (const std::exception& AErreur) {
    // Callers then have a single exception type to catch, whatever the finishing pass threw.
    throw PDFException(u"Le document PDF ne peut pas être finalisé : " +
                       DepuisUtf8(AErreur.what()));
  }
}
