// The console's window-less draw controls and their double-buffered host, each beside its baseline
// in the same run; counter x_objectif: the first's time over the baseline's. WM_PAINT of a
// double-buffered control whose 800x600 buffer is valid against a plain copy of the same image
// onto a surface (aim: at most 1.5); a mouse move over a host of 1,000 automatic-width draw buttons
// (a list page's cell buttons: hit test, hot handling, cursor) against a plain loop over 1,000
// rectangles (above 20, each button's preferred width should be cached). One frame of the endless
// gauge (drawing and copy to its window) for each animation type at 168 and 252 pixels; counter
// x_periode: its time over the type's frame period (aim: at most 0.1).

#include <benchmark/benchmark.h>

#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesPicto.h"
#include "CommunProduits/Affichage/Controles/DessinJauge.h"
#include "CommunProduits/Affichage/Controles/DoubleTampon.h"
#include "CommunProduits/Affichage/Dessin/PoliceIcones.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Peinture.h"
#include "CommunProduits/Objets/Modele/Possede.h"
#include "bench/BancAffichage.h"

namespace {

class TTamponBanc final : public TKzDoubleBufferedCtrl {
 public:
  KZ_CLASSE(TTamponBanc, TKzDoubleBufferedCtrl)
  using TKzDoubleBufferedCtrl::TKzDoubleBufferedCtrl;

 protected:
  void Dessiner(int32_t AWidth, int32_t AHeight) override {
    GetCanvasDessin()->GetBrush()->SetColor(clSkyBlue);
    GetCanvasDessin()->FillRect({0, 0, AWidth / 2, AHeight / 2});
  }
};

void BM_PeintureDoubleTampon(benchmark::State& AEtat) {
  auto* fiche = CreerComposant<TForm>(nullptr);
  fiche->SetBounds(0, 0, 820, 620);
  auto* tampon = CreerComposant<TTamponBanc>(fiche);
  tampon->SetParent(fiche);
  tampon->SetBounds(0, 0, 800, 600);
  fiche->Show();
  tampon->AssurerPret();
  tampon->Repaint();
  TBitmap ecran;
  ecran.SetSize(800, 600);
  TCanvas& canvas = *ecran.GetCanvas();
  const TRect tout{0, 0, 800, 600};
  const auto dc = reinterpret_cast<WPARAM>(canvas.GetHandle());
  double peinture = 0, copie = 0;
  for (auto _ : AEtat) {
    peinture += Chronometrer([&] { tampon->Perform(WM_PAINT, dc); });
    copie += Chronometrer([&] { canvas.CopyRect(tout, tampon->GetBuffer().GetCanvas(), tout); });
  }
  AEtat.counters["x_objectif"] = peinture / copie;
  Detruire(fiche);
}
BENCHMARK(BM_PeintureDoubleTampon);

class THoteBanc final : public TCustomControl {
 public:
  KZ_CLASSE(THoteBanc, TCustomControl)
  using TCustomControl::TCustomControl;
};

void BM_SurvolMilleBoutons(benchmark::State& AEtat) {
  static const intptr_t police = ChargerPoliceIcones();
  benchmark::DoNotOptimize(police);
  auto* fiche = CreerComposant<TForm>(nullptr);
  fiche->SetBounds(0, 0, 820, 620);
  auto* hote = CreerComposant<THoteBanc>(fiche);
  hote->SetParent(fiche);
  hote->SetBounds(0, 0, 800, 600);
  fiche->Show();
  TBitmap surface;
  surface.SetSize(800, 600);
  std::vector<TPossede<TDrawButton>> boutons;
  std::vector<TRect> rects;
  TRoutageControlesDessines routage(*hote);
  for (int i = 0; i < 1000; ++i) {
    auto bouton = CreerPossede<TDrawButton>(hote, surface.GetCanvas(), surface.GetCanvas(), false,
                                            crHandPoint);
    bouton->SetPicto(C_icon_ok, 16, 0);
    bouton->SetCaption(u"Cellule");
    bouton->SetVisible(true);
    bouton->SetPosition({(i % 10) * 80, (i / 10) * 6});
    rects.push_back(bouton->GetBoundsRect());
    routage.Controles.push_back(bouton.get());
    boutons.push_back(std::move(bouton));
  }
  double survol = 0, boucle = 0;
  int64_t trouves = 0;
  int i = 0;
  for (auto _ : AEtat) {
    // Over the last buttons of the list, the costliest hit test.
    const TPoint point{(i % 10) * 80 + 5, 590 + (i / 10) % 4};
    ++i;
    survol += Chronometrer([&] { trouves += routage.SourisDeplacee(0, point, {7, 14}); });
    boucle += Chronometrer([&] {
      for (const TRect& rect : rects) trouves += PtInRect(rect, point);
    });
  }
  benchmark::DoNotOptimize(trouves);
  AEtat.counters["x_objectif"] = survol / boucle;
  boutons.clear();
  Detruire(fiche);
}
BENCHMARK(BM_SurvolMilleBoutons);

void BM_ImageJauge(benchmark::State& AEtat) {
  static const intptr_t police = ChargerPoliceIcones();
  benchmark::DoNotOptimize(police);
  const auto type = static_cast<TProgressionAnimation>(AEtat.range(0));
  const auto cote = static_cast<int32_t>(AEtat.range(1));
  auto* fiche = CreerComposant<TForm>(nullptr);
  fiche->SetBounds(0, 0, cote + 40, cote + 60);
  fiche->Show();
  TBitmap image;
  image.SetPixelFormat(pf32bit);
  image.SetSize(cote, type == at3CarresAdmin ? 22 : cote);
  TDonneesJauge donnees;
  donnees.Type = type;
  donnees.Legendes = LegendeProgression(pcPerCent);
  donnees.Valeur = 40;
  donnees.Texte = u"Veuillez patienter";
  TImagesJauge images = ChargerSequenceJauge(image, type, true, clWhite);
  donnees.Images = &images;
  const TCouleursJauge couleurs = TCouleursJauge::Courantes(JeuxCouleursPredefinis().at(1), clWhite);
  TEtatAnimation etat;
  double temps = 0;
  for (auto _ : AEtat) {
    temps += Chronometrer([&] {
      DessinerJauge(image, donnees, couleurs, etat);
      HDC dc = GetDC(fiche->GetHandle());
      dc->Draw(0, 0, &image);
      ReleaseDC(fiche->GetHandle(), dc);
    });
    ++etat.Image;
  }
  AEtat.counters["x_periode"] =
      temps / static_cast<double>(AEtat.iterations()) / (PeriodeImageJauge(type) / 1000.0);
  Detruire(fiche);
}
BENCHMARK(BM_ImageJauge)->ArgsProduct({{at3CarresAdmin, atRotate, atAlternate, atSpeedVariation,
                                         atComboPapillon, atComboAbeille, atCarreVesk},
                                        {168, 252}});

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
