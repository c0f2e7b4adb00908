// The hint window and the drag image, each pair timed in the same run. Showing an HTML hint of 30
// lines again at the same size (its kept bitmap: neither parsed nor drawn again) against its first
// showing, x_objectif the second time over the first (far below 1); rebuilding a drag image with
// an HTML title against the same with a plain title, x_objectif the HTML time over the plain one.

#include <benchmark/benchmark.h>

#include <string>

#include "CommunProduits/Affichage/Controles/IndicationHtml.h"
#include "CommunProduits/Affichage/Controles/ModuleControles.h"
#include "CommunProduits/Affichage/Controles/ObjetGlisse.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Dessin/ModuleDessin.h"
#include "CommunProduits/Affichage/Dessin/PoliceIcones.h"
#include "CommunProduits/Affichage/Plateforme/BouclePrincipaleQt.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"
#include "bench/BancAffichage.h"

namespace {

// 30 lines: a bold name and a coloured detail on each.
String Html30Lignes(int64_t AVariante) {
  String html;
  for (int i = 0; i < 30; ++i)
    html += DepuisUtf8("<b>Élève " + std::to_string(i) + "</b> <font color=\"#C00000\">absent " +
                       std::to_string(AVariante) + "</font><br>");
  return MarquerTexteHtml(html, 0);
}

// The application's loop on real sources, which makes a form active.
std::unique_ptr<TBouclePrincipaleQt> CreerBoucle() {
  std::unique_ptr<ISourcesBouclePrincipale> sources;
  CreerSourcesBouclePrincipale(sources);
  return Application()->CreerBouclePrincipale(std::move(sources));
}

// An active main form, as hints need one.
TForm* FicheActive() {
  auto* fiche = CreerComposant<TForm>(nullptr, CreateNew);
  fiche->SetBounds(0, 0, 400, 300);
  fiche->Show();
  SetActiveWindow(fiche->GetHandle());
  Application()->ProcessMessages();
  return fiche;
}

void BM_IndicationHtmlMontreeDeNouveau(benchmark::State& AEtat) {
  const TModulesProgramme modules{ModuleDessin, ModuleControles};
  static const intptr_t police = ChargerPoliceIcones();
  benchmark::DoNotOptimize(police);
  const auto boucle = CreerBoucle();
  TForm* fiche = FicheActive();
  auto* fenetre = CreerComposant<TKzHintCommun>(fiche);
  double premiere = 0, seconde = 0;
  int64_t variante = 0;
  for (auto _ : AEtat) {
    const String texte = Html30Lignes(++variante);
    premiere +=
        Chronometrer([&] { benchmark::DoNotOptimize(fenetre->CalcHintRect(0, texte, nullptr)); });
    seconde +=
        Chronometrer([&] { benchmark::DoNotOptimize(fenetre->CalcHintRect(0, texte, nullptr)); });
  }
  AEtat.counters["x_objectif"] = seconde / premiere;
  Detruire(fiche);
}
BENCHMARK(BM_IndicationHtmlMontreeDeNouveau)->Unit(benchmark::kMillisecond);

void BM_ImageGlisseTitreHtml(benchmark::State& AEtat) {
  const TModulesProgramme modules{ModuleDessin, ModuleControles};
  static const intptr_t police = ChargerPoliceIcones();
  benchmark::DoNotOptimize(police);
  const auto boucle = CreerBoucle();
  TForm* fiche = FicheActive();
  auto* source = CreerComposant<TPanel>(fiche);
  source->SetParent(fiche);
  TDragControlVesk objet(source, dlaDeplacement);
  objet.SetLookDragAction(dlaDeplacement);
  objet.SetAcceptDrag(true);
  const String html = MarquerTexteHtml(u"<b>Dupont</b> Marie<br><i>et 2 autres lignes</i>", 0);
  double avecHtml = 0, simple = 0;
  for (auto _ : AEtat) {
    objet.Title = html;
    avecHtml += Chronometrer([&] { objet.RecreateImgDrag(source, dsDragMove); });
    objet.Title = u"Dupont Marie et 2 autres lignes";
    simple += Chronometrer([&] { objet.RecreateImgDrag(source, dsDragMove); });
  }
  AEtat.counters["x_objectif"] = avecHtml / simple;
  Detruire(fiche);
}
BENCHMARK(BM_ImageGlisseTitreHtml)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
