// Repainting 100 flat buttons with a glyph and a caption beside it, against drawing the same
// glyphs and captions with DessinerPicto and DessinerTexteDansRect on the same canvas, timed in
// the same run; counter x_objectif: the buttons' time over the bare drawing's (the button's own
// measuring and layout per paint: screens hold dozens and repaint them on every state change).

#include <benchmark/benchmark.h>

#include <vector>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/ModuleControles.h"
#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/ModuleDessin.h"
#include "CommunProduits/Affichage/Dessin/PoliceIcones.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "bench/BancAffichage.h"

namespace {

constexpr int kBoutons = 100;

void BM_RepeindreBoutonsPlats(benchmark::State& AEtat) {
  const TModulesProgramme modules{ModuleDessin, ModuleControles};
  static const intptr_t police = ChargerPoliceIcones();
  benchmark::DoNotOptimize(police);
  auto* fiche = CreerComposant<TForm>(nullptr, CreateNew);
  fiche->SetBounds(0, 0, 1200, 800);
  fiche->Show();
  std::vector<TKzFlatBoutonImage*> boutons;
  for (int i = 0; i < kBoutons; ++i) {
    auto* bouton = CreerComposant<TKzFlatBoutonImage>(fiche);
    bouton->SetParent(fiche);
    bouton->SetCaptionLayout(ftlRight);
    bouton->SetCaptionLineCount(1);
    bouton->SetCaption(u"Imprimer la liste");
    bouton->SetGlyphe(C_icon_print, clNone);
    bouton->SetLeft(10 + (i % 10) * 115);
    bouton->SetTop(10 + (i / 10) * 30);
    boutons.push_back(bouton);
  }
  TBitmap image;
  image.SetSize(1200, 800);
  TCanvas& canevas = *image.GetCanvas();
  const TypeInfoChar glyphe = TypeInfoChar::CreateBasic(C_icon_print, clNone, efsNormal, rNormal);
  double boutonsPlats = 0, nu = 0;
  for (auto _ : AEtat) {
    boutonsPlats += Chronometrer([&] {
      for (TKzFlatBoutonImage* bouton : boutons)
        bouton->PaintTo(&canevas, bouton->GetLeft(), bouton->GetTop());
    });
    nu += Chronometrer([&] {
      for (TKzFlatBoutonImage* bouton : boutons) {
        const TRect r = bouton->GetBoundsRect();
        canevas.GetBrush()->SetColor(0xF8F8F8);
        canevas.FillRect(r);
        DessinerPicto(canevas, {r.Left + 1, r.Top + 3, r.Left + 29, r.Bottom - 3}, glyphe,
                      taCenter, taVerticalCenter, clNone);
        DessinerTexteDansRect(canevas, {r.Left + 30, r.Top, r.Right, r.Bottom}, bouton->GetCaption(),
                              txaLeft, 0, dtoSingleLine, clNone);
      }
    });
  }
  AEtat.counters["x_objectif"] = boutonsPlats / nu;
  Detruire(fiche);
}
BENCHMARK(BM_RepeindreBoutonsPlats)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
