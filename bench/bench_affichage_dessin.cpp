// The canvas, its text and its images against the bare Qt calls they stand on, each pair timed in
// the same run; counter x_qt: the layer's time over Qt's. TextExtent of 1,000 strings against
// QFontMetricsF::horizontalAdvance (aim: at most 1.5); DrawTextW measuring wrapped 200-character
// paragraphs against QFontMetrics::boundingRect with word wrap; 10,000 FillRect, Rectangle and
// LineTo calls against the same QPainter calls on one painter; decoding a 16x16 PNG against
// QImage::loadFromData; the cubic scaler from 256x256 to 384x384 against QImage::scaled, smooth.
// Then the console's drawing routines against the layer's bare calls they stand on, counter
// x_couche: CalculerRectTexte and DessinerTexteXY of 1,000 strings of 1 to 40 characters against
// TextExtent and TextOut of the same strings (list cells and labels pay this on every paint);
// DessinerTexteAvecHalo against one DrawTextW (nine draws); LimitesEncreTexte against
// TextExtent; RemplirTranslucide against FillRect of the same 200x20 rectangle. The drawing
// zone's repaint (a copy of its bitmap) against a repaint through OnCustomDraw of a 200x200
// drawing, counter x_dessin: the copy's time over the drawing's (aim: well below 1).
// The HTML parser on generated texts of paragraphs, tables, styled spans, comments, long flat
// blocks and long attribute values: PrepareDocument of 1 MiB against 100 KiB, counter x_echelle:
// the time per byte at 1 MiB over the time per byte at 100 KiB (aim: at most 1.5), and x_balayage:
// the parse of 1 MiB over a plain scan of it counting "<". ReadAttributes of a tag holding a
// 100 KiB unknown attribute against one of 1 KiB, counter x_attributs (aim: at most 150).
// The HTML layout: a list-cell text (a span with a glyph and a link, 40 characters) measured
// then painted by Draw against DrawTextW measuring and drawing its plain text, counter x_texte
// (aim: at most 8); 2,000 paragraphs measured against 200, counter x_paragraphes: the time at
// 2,000 over the time at 200 (aim: at most 12); HitTest on a painted 2,000-node document against
// a plain loop over the same rectangles, counter x_boucle (aim: at most 3).
// DessinerPicto and MesurerPictoZone of a plain glyph (argument 0), with a superposed glyph (1)
// and with a superposed text "12" (2, one path-based ink measure) in a 20x20 frame, against the
// layer's TextOut and TextExtent of the same glyph in "Plim-Font", counter x_couche: list cells and
// buttons pay this per row.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <random>
#include <vector>

#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/Html/DecodageHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Dessin/PoliceIcones.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Dessin/ZoneDessin.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "bench/BancAffichage.h"

namespace {

std::vector<String> Textes(int ANombre, int ALongueur) {
  std::mt19937 hasard(1);
  static const String kCaracteres = u"abcdefghijklmnopqrstuvwxyzéèàç ABCDE 0123456789";
  std::vector<String> textes(ANombre);
  for (String& texte : textes)
    for (int i = 0; i < ALongueur; ++i) texte += kCaracteres[hasard() % kCaracteres.size()];
  return textes;
}

QString EnQ(const String& ATexte) {
  return QString(reinterpret_cast<const QChar*>(ATexte.data()),
                 static_cast<qsizetype>(ATexte.size()));
}

QFont PoliceQt() {
  QFont police("Liberation Sans");
  police.setPixelSize(13);
  police.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferNoShaping));
  police.setKerning(false);
  return police;
}

// A small bitmap whose canvas writes in the face of PoliceQt.
struct TBitmapTexte {
  TBitmap Bitmap;
  TCanvas& Canvas;
  TBitmapTexte() : Canvas(*Bitmap.GetCanvas()) {
    Bitmap.SetSize(10, 10);
    Canvas.GetFont()->SetName(u"Arial");
    Canvas.GetFont()->SetHeight(-13);
  }
};

void BM_TextExtent(benchmark::State& AEtat) {
  const std::vector<String> textes = Textes(1000, 20);
  TBitmapTexte bitmap;
  TCanvas& canvas = bitmap.Canvas;
  const QFontMetricsF metriques(PoliceQt());
  double couche = 0, qt = 0;
  int64_t somme = 0;
  for (auto _ : AEtat) {
    couche += Chronometrer([&] {
      for (const String& texte : textes) somme += canvas.TextExtent(texte).cx;
    });
    qt += Chronometrer([&] {
      for (const String& texte : textes)
        somme += static_cast<int64_t>(metriques.horizontalAdvance(EnQ(texte)));
    });
  }
  benchmark::DoNotOptimize(somme);
  AEtat.counters["x_qt"] = couche / qt;
}
BENCHMARK(BM_TextExtent);

void BM_DrawTextMesure(benchmark::State& AEtat) {
  const std::vector<String> textes = Textes(50, 200);
  TBitmapTexte bitmap;
  TCanvas& canvas = bitmap.Canvas;
  const QFontMetrics metriques(PoliceQt());
  double couche = 0, qt = 0;
  int64_t somme = 0;
  for (auto _ : AEtat) {
    couche += Chronometrer([&] {
      for (const String& texte : textes) {
        TRect rect{0, 0, 300, 0};
        somme += DrawTextW(canvas.GetHandle(), texte, rect, DT_CALCRECT | DT_WORDBREAK);
      }
    });
    qt += Chronometrer([&] {
      for (const String& texte : textes)
        somme += metriques.boundingRect(QRect(0, 0, 300, 0), Qt::TextWordWrap, EnQ(texte)).height();
    });
  }
  benchmark::DoNotOptimize(somme);
  AEtat.counters["x_qt"] = couche / qt;
}
BENCHMARK(BM_DrawTextMesure);

void BM_Primitives(benchmark::State& AEtat) {
  TBitmap bitmap;
  bitmap.SetSize(200, 200);
  TCanvas& canvas = *bitmap.GetCanvas();
  QImage image(200, 200, QImage::Format_RGB32);
  double couche = 0, qt = 0;
  for (auto _ : AEtat) {
    couche += Chronometrer([&] {
      for (int i = 0; i < 10000; ++i) {
        const int x = i % 150;
        canvas.FillRect({x, x, x + 40, x + 30});
        canvas.Rectangle(x, x, x + 40, x + 30);
        canvas.MoveTo(x, 0);
        canvas.LineTo(x + 40, 199);
      }
    });
    qt += Chronometrer([&] {
      QPainter painter(&image);
      painter.setPen(Qt::black);
      painter.setBrush(Qt::white);
      for (int i = 0; i < 10000; ++i) {
        const int x = i % 150;
        painter.fillRect(QRect(x, x, 40, 30), Qt::white);
        painter.drawRect(QRect(x, x, 39, 29));
        painter.drawLine(x, 0, x + 40, 199);
      }
    });
  }
  AEtat.counters["x_qt"] = couche / qt;
}
BENCHMARK(BM_Primitives);

void BM_DecodagePng(benchmark::State& AEtat) {
  QImage source(16, 16, QImage::Format_ARGB32);
  source.fill(QColor(200, 100, 50, 128));
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  source.save(&tampon, "PNG");
  const TBytes png(octets.begin(), octets.end());
  double couche = 0, qt = 0;
  for (auto _ : AEtat) {
    couche += Chronometrer([&] {
      for (int i = 0; i < 1000; ++i) {
        TFluxMemoire flux(png);
        TPngImage image;
        image.LoadFromStream(flux);
      }
    });
    qt += Chronometrer([&] {
      for (int i = 0; i < 1000; ++i) {
        QImage image;
        image.loadFromData(octets);
        benchmark::DoNotOptimize(image);
      }
    });
  }
  AEtat.counters["x_qt"] = couche / qt;
}
BENCHMARK(BM_DecodagePng);

void BM_MiseALEchelleCubique(benchmark::State& AEtat) {
  TBitmap source;
  source.SetPixelFormat(pf32bit);
  source.SetSize(256, 256);
  source.GetCanvas()->GetBrush()->SetStyle(bsDiagCross);
  source.GetCanvas()->FillRect({0, 0, 256, 256});
  QImage qsource(256, 256, QImage::Format_ARGB32_Premultiplied);
  qsource.fill(Qt::red);
  double couche = 0, qt = 0;
  for (auto _ : AEtat) {
    couche += Chronometrer([&] {
      TWICImage image;
      image.Assign(source);
      image.Redimensionner(384, 384, 2);
    });
    qt += Chronometrer([&] {
      benchmark::DoNotOptimize(
          qsource.scaled(384, 384, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    });
  }
  AEtat.counters["x_qt"] = couche / qt;
}
BENCHMARK(BM_MiseALEchelleCubique);

// 1 to 40 characters each.
std::vector<String> TextesVariables(int ANombre) {
  std::mt19937 hasard(2);
  std::vector<String> textes;
  for (const String& texte : Textes(ANombre, 40))
    textes.push_back(texte.substr(0, 1 + hasard() % 40));
  return textes;
}

// ADessin and ACouche over the same strings, timed in turn; x_couche the first over the second.
template <class D, class C>
void Comparer(benchmark::State& AEtat, const std::vector<String>& ATextes, D ADessin, C ACouche) {
  double dessin = 0, couche = 0;
  for (auto _ : AEtat) {
    dessin += Chronometrer([&] {
      for (const String& texte : ATextes) ADessin(texte);
    });
    couche += Chronometrer([&] {
      for (const String& texte : ATextes) ACouche(texte);
    });
  }
  AEtat.counters["x_couche"] = dessin / couche;
}

void BM_CalculerRectTexte(benchmark::State& AEtat) {
  TBitmapTexte bitmap;
  TCanvas& canvas = bitmap.Canvas;
  int64_t somme = 0;
  Comparer(
      AEtat, TextesVariables(1000),
      [&](const String& ATexte) {
        somme += CalculerRectTexte(canvas, 0, 0, 0, ATexte, txaLeft, 0, dtoSingleLine).Right;
      },
      [&](const String& ATexte) { somme += canvas.TextExtent(ATexte).cx; });
  benchmark::DoNotOptimize(somme);
}
BENCHMARK(BM_CalculerRectTexte);

void BM_DessinerTexteXY(benchmark::State& AEtat) {
  TBitmapTexte bitmap;
  bitmap.Bitmap.SetSize(400, 30);
  TCanvas& canvas = bitmap.Canvas;
  canvas.GetBrush()->SetStyle(bsClear);
  Comparer(
      AEtat, TextesVariables(1000),
      [&](const String& ATexte) {
        DessinerTexteXY(canvas, 2, 2, 0, 0, ATexte, txaLeft, 0, dtoSingleLine, clNone);
      },
      [&](const String& ATexte) { canvas.TextOut(2, 2, ATexte); });
}
BENCHMARK(BM_DessinerTexteXY);

void BM_DessinerTexteAvecHalo(benchmark::State& AEtat) {
  TBitmapTexte bitmap;
  bitmap.Bitmap.SetSize(400, 30);
  TCanvas& canvas = bitmap.Canvas;
  const TRect rect{2, 2, 398, 28};
  Comparer(
      AEtat, TextesVariables(200),
      [&](const String& ATexte) {
        DessinerTexteAvecHalo(canvas, rect, ATexte, DT_LEFT | DT_NOPREFIX, dtoSingleLine | dtoHalo,
                              clNone);
      },
      [&](const String& ATexte) {
        TRect copie = rect;
        DrawTextW(&canvas, ATexte, copie, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE);
      });
}
BENCHMARK(BM_DessinerTexteAvecHalo);

void BM_LimitesEncreTexte(benchmark::State& AEtat) {
  TBitmapTexte bitmap;
  TCanvas& canvas = bitmap.Canvas;
  int64_t somme = 0;
  Comparer(
      AEtat, TextesVariables(200),
      [&](const String& ATexte) {
        TSize taille;
        TPoint decalage;
        LimitesEncreTexte(canvas, ATexte, taille, decalage);
        somme += taille.cx;
      },
      [&](const String& ATexte) { somme += canvas.TextExtent(ATexte).cx; });
  benchmark::DoNotOptimize(somme);
}
BENCHMARK(BM_LimitesEncreTexte);

void BM_RemplirTranslucide(benchmark::State& AEtat) {
  TBitmap bitmap;
  bitmap.SetSize(220, 40);
  TCanvas& canvas = *bitmap.GetCanvas();
  const TRect rect{10, 10, 210, 30};
  Comparer(
      AEtat, std::vector<String>(1000),
      [&](const String&) { RemplirTranslucide(canvas, 80, rect, clNone, clRed); },
      [&](const String&) { canvas.FillRect(rect); });
}
BENCHMARK(BM_RemplirTranslucide);

void BM_ZoneDessinCopie(benchmark::State& AEtat) {
  auto* zone = CreerComposant<TKzDrawingZone>(nullptr);
  zone->SetBounds(0, 0, 200, 200);
  zone->OnCustomDraw = [](TKzDrawingZone*, TCanvas& ACanvas, TDrawContexts) {
    for (int32_t i = 0; i < 20; ++i) {
      ACanvas.GetBrush()->SetColor(static_cast<TColor>(0x102030 * i));
      ACanvas.Rectangle(i * 5, i * 5, 200 - i * 5, 200 - i * 5);
      ACanvas.TextOut(i * 5 + 2, i * 5 + 2, u"Zone de dessin");
    }
  };
  TBitmap ecran;
  ecran.SetSize(200, 200);
  const auto peindre = [&] {
    zone->Perform(WM_PAINT, reinterpret_cast<WPARAM>(ecran.GetCanvas()->GetHandle()));
  };
  double copie = 0, dessin = 0;
  for (auto _ : AEtat) {
    dessin += Chronometrer([&] {
      for (int i = 0; i < 20; ++i) {
        zone->InvaliderTampon();
        peindre();
      }
    });
    copie += Chronometrer([&] {
      for (int i = 0; i < 20; ++i) peindre();
    });
  }
  AEtat.counters["x_dessin"] = copie / dessin;
  Detruire(zone);
}
BENCHMARK(BM_ZoneDessinCopie);

// About ATaille characters of the shapes the engine meets, the hostile ones included.
String TexteHtmlGenere(size_t ATaille) {
  static const String kMotif =
      u"<p style=\"color: red; margin: 2px 4px\">Texte <b>gras</b> et <span style=\"font-size: "
      u"12pt; border: 1px solid blue\">taille</span> &amp; suite</p>"
      u"<table border=\"1\" cellpadding=\"2\"><tr><th>t</th><td>a</td><td rowspan=\"2\">b</td>"
      u"</tr>égaré<tr><td>c</td></tr></table><!-- commentaire > reste -->"
      u"<div><b>x</b><b>x</b><b>x</b><b>x</b><b>x</b><b>x</b><b>x</b><b>x</b></div>"
      u"<span><span><span><span><span>profond</span></span></span></span></span>"
      u"<span data=\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
      u"aaaaaaaaaa\" title=\"t\">v</span> a < b\n";
  String texte;
  texte.reserve(ATaille + kMotif.size());
  while (texte.size() < ATaille) texte += kMotif;
  return texte;
}

double TempsPreparation(const String& ATexte) {
  THtmlDocument document;
  document.SetHTMLString(ATexte);
  return Chronometrer([&] { benchmark::DoNotOptimize(document.PrepareDocument()); });
}

double TempsBalayage(const String& ATexte) {
  return Chronometrer([&] {
    size_t chevrons = 0;
    const StringView texte(ATexte);
    for (size_t i = texte.find(u'<'); i != StringView::npos; i = texte.find(u'<', i + 1))
      ++chevrons;
    benchmark::DoNotOptimize(chevrons);
  });
}

void BM_PrepareDocument(benchmark::State& AEtat) {
  const String petit = TexteHtmlGenere(100 * 1024);
  const String grand = TexteHtmlGenere(1024 * 1024);
  double tempsPetit = 0, tempsGrand = 0, balayage = 0;
  for (auto _ : AEtat) {
    tempsPetit += TempsPreparation(petit);
    tempsGrand += TempsPreparation(grand);
    balayage += TempsBalayage(grand);
  }
  AEtat.counters["x_echelle"] = (tempsGrand / static_cast<double>(grand.size())) /
                                (tempsPetit / static_cast<double>(petit.size()));
  AEtat.counters["x_balayage"] = tempsGrand / balayage;
}
BENCHMARK(BM_PrepareDocument)->Unit(benchmark::kMillisecond);

void BM_ReadAttributes(benchmark::State& AEtat) {
  const auto balise = [](size_t ATaille) {
    return u" data=\"" + String(ATaille, u'a') + u"\" id=\"fin\">";
  };
  const String petite = balise(1024), grande = balise(100 * 1024);
  THtmlDocument document;
  double tempsPetite = 0, tempsGrande = 0;
  for (auto _ : AEtat) {
    tempsPetite += Chronometrer([&] { benchmark::DoNotOptimize(ReadAttributes(document, petite)); });
    tempsGrande += Chronometrer([&] { benchmark::DoNotOptimize(ReadAttributes(document, grande)); });
  }
  AEtat.counters["x_attributs"] = tempsGrande / tempsPetite;
}
BENCHMARK(BM_ReadAttributes);

void BM_DessinCelluleHtml(benchmark::State& AEtat) {
  TBitmapTexte bitmap;
  bitmap.Bitmap.SetSize(300, 24);
  TCanvas& canvas = bitmap.Canvas;
  const TRect zone{0, 0, 300, 24};
  THtmlDocument document;
  document.Reglages().DocMargin = 0;
  document.SetHTMLString(
      u"<span style=\"color:#205080\"><plimfont code=\"12\"> Cours de <a href=\"x\">"
      u"mathématiques</a> en salle B12</span>");
  const String texte = u" Cours de mathématiques en salle B12";
  THtmlDocument::TypeDrawErrors erreurs = 0;
  double html = 0, couche = 0;
  for (auto _ : AEtat) {
    html += Chronometrer([&] {
      document.Draw(canvas, zone, THtmlDocument::Option(THtmlDocument::doCalcSize), erreurs);
      document.Draw(canvas, zone, 0, erreurs);
    });
    couche += Chronometrer([&] {
      TRect mesure = zone;
      DrawTextW(&canvas, texte, mesure, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
      TRect dessin = zone;
      DrawTextW(&canvas, texte, dessin, DT_NOPREFIX | DT_WORDBREAK);
    });
  }
  AEtat.counters["x_texte"] = html / couche;
}
BENCHMARK(BM_DessinCelluleHtml);

String Paragraphes(int ANombre) {
  String html;
  for (int i = 0; i < ANombre; ++i)
    html += u"<p>Un paragraphe de <b>quelques</b> mots, assez pour deux lignes de texte.</p>";
  return html;
}

double MesurerParagraphes(TCanvas& ACanvas, THtmlDocument& ADocument) {
  THtmlDocument::TypeDrawErrors erreurs = 0;
  return Chronometrer([&] {
    ADocument.Draw(ACanvas, TRect{0, 0, 300, 100},
                   THtmlDocument::Option(THtmlDocument::doCalcSize), erreurs);
  });
}

void BM_MesureParagraphesHtml(benchmark::State& AEtat) {
  TBitmapTexte bitmap;
  THtmlDocument petit, grand;
  petit.SetHTMLString(Paragraphes(200));
  grand.SetHTMLString(Paragraphes(2000));
  petit.PrepareDocument();
  grand.PrepareDocument();
  double tempsPetit = 0, tempsGrand = 0;
  for (auto _ : AEtat) {
    tempsPetit += MesurerParagraphes(bitmap.Canvas, petit);
    tempsGrand += MesurerParagraphes(bitmap.Canvas, grand);
  }
  AEtat.counters["x_paragraphes"] = tempsGrand / tempsPetit;
}
BENCHMARK(BM_MesureParagraphesHtml)->Unit(benchmark::kMillisecond);

void BM_HitTestHtml(benchmark::State& AEtat) {
  TBitmapTexte bitmap;
  bitmap.Bitmap.SetSize(300, 200);
  THtmlDocument document;
  String html;
  for (int i = 0; i < 1000; ++i) html += u"<div>ligne</div>";
  document.SetHTMLString(html);
  THtmlDocument::TypeDrawErrors erreurs = 0;
  document.Draw(bitmap.Canvas, TRect{0, 0, 300, 200000}, 0, erreurs);
  std::vector<TRect> rects;
  for (THtmlContent* noeud : document.FlatChildNodes())
    rects.insert(rects.end(), noeud->Rects().begin(), noeud->Rects().end());
  double test = 0, boucle = 0;
  for (auto _ : AEtat) {
    test += Chronometrer([&] {
      THtmlContent* trouve = nullptr;
      for (int y = 0; y < 100; ++y) benchmark::DoNotOptimize(document.HitTest(5, y * 97, trouve));
    });
    boucle += Chronometrer([&] {
      for (int y = 0; y < 100; ++y)
        for (int passe = 0; passe < 2; ++passe)
          for (auto it = rects.rbegin(); it != rects.rend(); ++it)
            if (PtInRect(*it, TPoint{5, y * 97})) {
              benchmark::DoNotOptimize(*it);
              break;
            }
    });
  }
  AEtat.counters["x_boucle"] = test / boucle;
}
BENCHMARK(BM_HitTestHtml);
TypeInfoChar PictoBanc(int64_t AGenre) {
  switch (AGenre) {
    case 1:
      return TypeInfoChar::CreateFull(C_icon_folder_close, fsCheckAll, taAlignBottom, fcNone,
                                      efsNormal);
    case 2:
      return TypeInfoChar::CreateFullSupText(C_icon_folder_close, u"12", taAlignBottom, fcRed,
                                             efsNormal);
    default:
      return TypeInfoChar::CreateBasic(C_icon_folder_close, clNone, efsNormal, rNormal);
  }
}

// A 20x20 frame's canvas, the icon font registered once for the process.
struct TBitmapPicto {
  TBitmap Bitmap;
  TCanvas& Canvas;
  TBitmapPicto() : Canvas(*Bitmap.GetCanvas()) {
    static const intptr_t police = ChargerPoliceIcones();
    benchmark::DoNotOptimize(police);
    Bitmap.SetSize(24, 24);
    Canvas.GetFont()->SetName(u"Plim-Font");
    Canvas.GetFont()->SetHeight(20);
    Canvas.GetBrush()->SetStyle(bsClear);
  }
};

void BM_DessinerPicto(benchmark::State& AEtat) {
  TBitmapPicto bitmap;
  TCanvas& canvas = bitmap.Canvas;
  const TypeInfoChar info = PictoBanc(AEtat.range(0));
  const String glyphe = info.CharsString();
  Comparer(
      AEtat, std::vector<String>(200),
      [&](const String&) {
        DessinerPicto(canvas, {2, 2, 22, 22}, info, taCenter, taVerticalCenter, clNone);
      },
      [&](const String&) { canvas.TextOut(2, 2, glyphe); });
}
BENCHMARK(BM_DessinerPicto)->DenseRange(0, 2);

void BM_MesurerPictoZone(benchmark::State& AEtat) {
  TBitmapPicto bitmap;
  TCanvas& canvas = bitmap.Canvas;
  const TypeInfoChar info = PictoBanc(AEtat.range(0));
  const String glyphe = info.CharsString();
  int64_t somme = 0;
  Comparer(
      AEtat, std::vector<String>(200),
      [&](const String&) { somme += MesurerPictoZone(canvas, {2, 2, 22, 22}, info).Right; },
      [&](const String&) { somme += canvas.TextExtent(glyphe).cx; });
  benchmark::DoNotOptimize(somme);
}
BENCHMARK(BM_MesurerPictoZone)->DenseRange(0, 2);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
