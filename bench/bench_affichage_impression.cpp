// Printing's recorded pages against drawing without them, each pair timed in the same run; counter
// x_objectif: the recorded path's time over the direct one's. Replaying a two-page metafile of
// 2,000 text runs and 500 lines onto a 600-dpi A4 bitmap against the same calls drawn directly on
// it (aim: below 1.3). Exporting 50 recorded pages to a protected PDF (QPdfWriter, then the
// libqpdf pass) against the same pages drawn straight on a QPdfWriter (aim: below 1.5).
// Generating 200 pages of the test printable through the report's blocks and pages against
// recording the same texts straight into metafiles, per page (aim: below 1.5). A report's 200
// generated pages through GenererPDF (limits, orientation, progress, protection) against the
// layer's export of the same metafiles with the same protection (aim: below 1.2). Printing a
// report's 100 generated pages on the test printer through the printer target against the layer's
// export of the same metafiles to a PDF file; x_objectif is that ratio over 1.5 (aim: below 1).
// The preview's drawing of one page with its thumbnails against replaying that page's metafile
// alone at the same size; x_objectif is that ratio over 2 (aim: below 1).

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Impression/CibleRapportGenerationPDF.h"
#include "CommunProduits/Affichage/Impression/CibleRapportImprimante.h"
#include "CommunProduits/Affichage/Impression/DessinImp.h"
#include "CommunProduits/Affichage/Impression/Documents.h"
#include "CommunProduits/Affichage/Impression/FicheApercuImp.h"
#include "CommunProduits/Affichage/Impression/ListeCibleRapport.h"
#include "CommunProduits/Affichage/Impression/OptionsImprimable.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"
#include "CommunProduits/Affichage/Plateforme/ExportPdf.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Imprimantes.h"
#include "CommunProduits/Affichage/Plateforme/Metafichiers.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Serialisation/Flux.h"
#include "bench/BancAffichage.h"
#include "tests/Support/Impression/CibleEssai.h"
#include "tests/Support/Impression/ImprimablesEssai.h"

namespace {

constexpr int32_t kResolution = 600;
// A4 at 600 dpi.
constexpr int32_t kLargeur = 4961;
constexpr int32_t kHauteur = 7016;
constexpr int32_t kTextesParPage = 1000;
constexpr int32_t kLignesParPage = 250;

// One page's calls, through the layer's canvas or a bare painter: 1,000 text runs in a grid, then
// 250 lines.
struct TContenuPage {
  static QString Texte(int32_t APage, int32_t AIndex) {
    return QStringLiteral("Cours %1 salle B%2 é")
        .arg(APage * kTextesParPage + AIndex)
        .arg(AIndex % 40);
  }
  static std::array<int32_t, 2> PositionTexte(int32_t AIndex) {
    return {150 + (AIndex % 5) * 950, 150 + (AIndex / 5) * 33};
  }
  static std::array<int32_t, 4> Ligne(int32_t AIndex) {
    const int32_t y = 150 + AIndex * 27;
    return {100, y, kLargeur - 100, y + (AIndex % 7) * 10};
  }
};

void DessinerPage(TCanvas& ACanvas, int32_t APage) {
  ACanvas.GetFont()->SetName(u"Arial");
  ACanvas.GetFont()->SetSize(9);
  ACanvas.GetBrush()->SetStyle(bsClear);
  for (int32_t i = 0; i < kTextesParPage; ++i) {
    const auto [x, y] = TContenuPage::PositionTexte(i);
    ACanvas.TextOut(x, y, TContenuPage::Texte(APage, i).toStdU16String());
  }
  ACanvas.GetPen()->SetWidth(3);
  for (int32_t i = 0; i < kLignesParPage; ++i) {
    const auto [x1, y1, x2, y2] = TContenuPage::Ligne(i);
    ACanvas.MoveTo(x1, y1);
    ACanvas.LineTo(x2, y2);
  }
}

void DessinerPage(QPainter& APeintre, int32_t APage) {
  QFont police(QStringLiteral("Arial"));
  police.setPointSize(9);
  APeintre.setFont(police);
  for (int32_t i = 0; i < kTextesParPage; ++i) {
    const auto [x, y] = TContenuPage::PositionTexte(i);
    APeintre.drawText(x, y + APeintre.fontMetrics().ascent(), TContenuPage::Texte(APage, i));
  }
  APeintre.setPen(QPen(Qt::black, 3));
  for (int32_t i = 0; i < kLignesParPage; ++i) {
    const auto [x1, y1, x2, y2] = TContenuPage::Ligne(i);
    APeintre.drawLine(x1, y1, x2, y2);
  }
}

std::unique_ptr<TMetafile> EnregistrerPage(int32_t APage) {
  auto page = std::make_unique<TMetafile>();
  page->SetSize(kLargeur, kHauteur);
  TMetafileCanvas canvas(*page);
  DessinerPage(canvas, APage);
  return page;
}

void BM_RejeuPagesSurBitmap600Dpi(benchmark::State& AEtat) {
  const std::array pages{EnregistrerPage(0), EnregistrerPage(1)};
  TBitmap bitmap;
  bitmap.SetSize(kLargeur, kHauteur);
  TCanvas& canvas = *bitmap.GetCanvas();
  canvas.GetFont()->SetPixelsPerInch(kResolution);
  double rejeu = 0, direct = 0;
  for (auto _ : AEtat) {
    rejeu += Chronometrer([&] {
      for (const auto& page : pages) page->Draw(canvas, 0, 0);
    });
    direct += Chronometrer([&] {
      for (int32_t page = 0; page < 2; ++page) DessinerPage(canvas, page);
    });
  }
  AEtat.counters["x_objectif"] = rejeu / direct;
}
BENCHMARK(BM_RejeuPagesSurBitmap600Dpi)->Unit(benchmark::kMillisecond);

void BM_Export50PagesPdf(benchmark::State& AEtat) {
  constexpr int32_t kPages = 50;
  std::vector<std::unique_ptr<TMetafile>> pages;
  for (int32_t page = 0; page < kPages; ++page) pages.push_back(EnregistrerPage(page % 2));
  double export_ = 0, ecrivain = 0;
  size_t octets = 0;
  for (auto _ : AEtat) {
    export_ += Chronometrer([&] {
      TPdfExport pdf;
      pdf.SetProducer(u"Morvane");
      pdf.SetAuthor(u"Morvane");
      pdf.SetProtege(true);
      pdf.SetUserPassword(u"essai");
      pdf.BeginDoc();
      for (const auto& page : pages) {
        pdf.StartPage({595, 842}, kResolution);
        pdf.DrawMetafile(*page);
      }
      pdf.EndDoc();
      octets = pdf.Octets().size();
    });
    ecrivain += Chronometrer([&] {
      QBuffer tampon;
      tampon.open(QIODevice::WriteOnly);
      QPdfWriter ecrivainPdf(&tampon);
      ecrivainPdf.setResolution(kResolution);
      ecrivainPdf.setPageSize(QPageSize(QPageSize::A4));
      ecrivainPdf.setPageMargins(QMarginsF());
      QPainter peintre(&ecrivainPdf);
      for (int32_t page = 0; page < kPages; ++page) {
        if (page > 0) ecrivainPdf.newPage();
        DessinerPage(peintre, page % 2);
      }
    });
  }
  AEtat.counters["x_objectif"] = export_ / ecrivain;
  AEtat.counters["octets"] = static_cast<double>(octets);
}
BENCHMARK(BM_Export50PagesPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GenererPDF200Pages(benchmark::State& AEtat) {
  constexpr int32_t kPages = 200;
  TRapport rapport;
  rapport.Options().Orientation = poPortrait;
  auto& cible = InstallerCibleEssai<TCibleRapportGenerationPDF>(rapport, impCiblePDF);
  TParametresImprimableEssai parametres;
  parametres.LignesParBloc = 40;
  parametres.NombreLignes = kPages * parametres.LignesParBloc;
  parametres.HauteurLigne = 150;
  CreerImprimableEssai(rapport, parametres);
  rapport.LancerApercu();
  const TDocument& document = *cible.Documents().GetValeur(0);
  const TSize points{595, 842};
  double generation = 0, export_ = 0;
  size_t octets = 0;
  for (auto _ : AEtat) {
    generation += Chronometrer([&] {
      TFluxMemoire flux;
      cible.CreerExport(false);
      cible.GenererPDF(&document, &flux, 0);
      octets = flux.Octets().size();
    });
    export_ += Chronometrer([&] {
      TPdfExport pdf;
      pdf.SetProducer(u"Morvane");
      pdf.SetAuthor(u"Morvane");
      pdf.SetProtege(true);
      pdf.BeginDoc();
      for (int32_t page = 1; page <= rapport.GetNumeroDernierePage(); ++page) {
        pdf.StartPage(points, kResolution);
        pdf.StretchDrawMetafile(*rapport.GetPageApercu(page), points, 72);
      }
      pdf.EndDoc();
    });
  }
  rapport.LibererApercu();
  AEtat.counters["x_objectif"] = generation / export_;
  AEtat.counters["pages"] = document.GetPages().Nombre;
  AEtat.counters["octets"] = static_cast<double>(octets);
}
BENCHMARK(BM_GenererPDF200Pages)->Unit(benchmark::kMillisecond)->Iterations(3);

// The test printable's lines: 100 pixels high, 60 to the test target's 4800 x 6000 page.
constexpr int32_t kPagesGenerees = 200;
constexpr int32_t kHauteurLigne = 100;
constexpr int32_t kLignesParPageGeneree = TCibleEssai::kPapierPortrait.cy / kHauteurLigne;

// What the printable draws, recorded without the report: the same font, line rectangles inside
// the same text margins, and texts.
void EnregistrerPagesDirectement(std::vector<std::unique_ptr<TMetafile>>& APages) {
  const TOptionsImprimable options;
  const TRect marges{options.MargesTexte.GaucheEnPixels(), options.MargesTexte.HautEnPixels(),
                     options.MargesTexte.DroiteEnPixels(), options.MargesTexte.BasEnPixels()};
  int32_t numero = 0;
  for (int32_t page = 0; page < kPagesGenerees; ++page) {
    auto metafile = std::make_unique<TMetafile>();
    metafile->SetSize(TCibleEssai::kPapierPortrait.cx, TCibleEssai::kPapierPortrait.cy);
    {
      TMetafileCanvas canvas(*metafile);
      canvas.GetFont()->SetName(options.Police.Nom);
      canvas.GetFont()->SetHeight(kHauteurLigne * 2 / 3);
      for (int32_t ligne = 0; ligne < kLignesParPageGeneree; ++ligne) {
        const TRect rect{marges.Left, ligne * kHauteurLigne + marges.Top,
                         TCibleEssai::kPapierPortrait.cx - marges.Right,
                         (ligne + 1) * kHauteurLigne - marges.Bottom};
        TDessinImp::EcrireTexte(&canvas, rect, Format(u"%s ligne %d", {String(u"Texte"), ++numero}),
                                ahGauche, avCentre, true, u".");
      }
    }
    APages.push_back(std::move(metafile));
  }
}

void BM_Generation200PagesParPage(benchmark::State& AEtat) {
  TRapport rapport;
  OptionsPageNue(rapport.Options());
  InstallerCibleEssai(rapport);
  TParametresImprimableEssai parametres;
  parametres.NombreLignes = kPagesGenerees * kLignesParPageGeneree;
  parametres.HauteurLigne = kHauteurLigne;
  CreerImprimableEssai(rapport, parametres);
  int32_t pages = 0;
  auto parMecanisme = [&] {
    rapport.LancerApercu();
    pages = rapport.GetNumeroDernierePage();
    rapport.LibererApercu();
  };
  auto directement = [] {
    TConvertisseurUnitesImp convertisseur(ghcManuel);
    DefinirConvertisseurCourant(&convertisseur);
    std::vector<std::unique_ptr<TMetafile>> metafiles;
    EnregistrerPagesDirectement(metafiles);
    DefinirConvertisseurCourant(nullptr);
  };
  // Fonts and caches warmed by both before timing.
  parMecanisme();
  directement();
  double mecanisme = 0, direct = 0;
  for (auto _ : AEtat) {
    mecanisme += Chronometrer(parMecanisme);
    direct += Chronometrer(directement);
  }
  AEtat.counters["x_objectif"] = mecanisme / direct;
  AEtat.counters["ms_par_page"] =
      mecanisme * 1000 / static_cast<double>(AEtat.iterations()) / kPagesGenerees;
  AEtat.counters["pages"] = pages;
}
BENCHMARK(BM_Generation200PagesParPage)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Impression100PagesSurImprimanteEssai(benchmark::State& AEtat) {
  constexpr int32_t kPages = 100;
  const std::filesystem::path dossier =
      std::filesystem::temp_directory_path() / ("bench-imprimante-" + std::to_string(getpid()));
  std::filesystem::create_directories(dossier);
  setenv("KZ_IMPRIMANTE_ESSAI", dossier.c_str(), 1);
  Printer()->ActualiserImprimantes();
  Printer()->SetPrinterIndex(-1);
  {
    TRapport rapport;
    OptionsPageNue(rapport.Options());
    auto& cible = InstallerCibleEssai<TCibleRapportImprimante>(rapport, impCibleImprimante);
    TParametresImprimableEssai parametres;
    parametres.LignesParBloc = 40;
    parametres.NombreLignes = kPages * parametres.LignesParBloc;
    parametres.HauteurLigne = 150;
    CreerImprimableEssai(rapport, parametres);
    rapport.LancerApercu();
    const std::filesystem::path fichier = dossier / "export.pdf";
    double impression = 0, export_ = 0;
    for (auto _ : AEtat) {
      impression += Chronometrer([&] { cible.Lancer(); });
      export_ += Chronometrer([&] {
        TPdfExport pdf;
        pdf.SetProducer(u"Morvane");
        pdf.SetFilename(DepuisUtf8(fichier.string()));
        pdf.BeginDoc();
        for (int32_t page = 1; page <= rapport.GetNumeroDernierePage(); ++page) {
          const TMetafile& metafile = *rapport.GetPageApercu(page);
          pdf.StartPage(
              {MulDiv(metafile.GetMMWidth(), 72, 2540), MulDiv(metafile.GetMMHeight(), 72, 2540)},
              kResolution);
          pdf.DrawMetafile(metafile);
        }
        pdf.EndDoc();
      });
    }
    AEtat.counters["x_objectif"] = impression / export_ / 1.5;
    AEtat.counters["pages"] = rapport.GetNumeroDernierePage();
    rapport.LibererApercu();
  }
  unsetenv("KZ_IMPRIMANTE_ESSAI");
  Printer()->ActualiserImprimantes();
  std::filesystem::remove_all(dossier);
}
BENCHMARK(BM_Impression100PagesSurImprimanteEssai)->Unit(benchmark::kMillisecond)->Iterations(3);

// The preview shown offscreen on a three-page report: one page drawn, its thumbnails rebuilt and
// the strip painted, against the page's metafile replayed alone into the same rectangle.
void BM_ApercuPageEtMiniatures(benchmark::State& AEtat) {
  TRapport rapport;
  OptionsPageNue(rapport.Options());
  InstallerCibleEssai(rapport);
  TParametresImprimableEssai parametres;
  parametres.NombreLignes = 18;
  CreerImprimableEssai(rapport, parametres);
  rapport.LancerApercu();
  auto* fiche = CreerComposant<TFicheApercuImp>(nullptr);
  fiche->SetRapport(&rapport);
  fiche->AppliquerTypeCible(impCibleImprimante);
  fiche->Show();
  fiche->AfficherPageApercu(2, true);
  TVeskListe& miniatures = *fiche->ListeMiniatures->GetListe();
  miniatures.PeindreListe();
  TBitmap seule;
  seule.SetSize(fiche->Image1->GetWidth(), fiche->Image1->GetHeight());
  const TMetafile& page = *rapport.GetPageApercu(2);
  double apercu = 0, rejeu = 0;
  for (auto _ : AEtat) {
    apercu += Chronometrer([&] {
      fiche->AfficherPageApercu(2, true);
      miniatures.PeindreListe();
    });
    rejeu += Chronometrer([&] { page.StretchDraw(*seule.GetCanvas(), fiche->GetRectPage()); });
  }
  AEtat.counters["x_objectif"] = apercu / rejeu / 2;
  Detruire(fiche);
  rapport.LibererApercu();
}
BENCHMARK(BM_ApercuPageEtMiniatures)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
