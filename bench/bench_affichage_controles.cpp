// The control tree against the bare Qt it stands on, each pair timed in the same run; counter
// x_objectif: the layer's time over the bare one's. Invalidating, painting and copying to the
// screen a 1920x1080 form with 200 windowless children against one QPainter filling the same 200
// rectangles into a QImage (aim: at most 2); one mouse move translated into WM_MOUSEMOVE and
// dispatched against a bare QWidget's mouseMoveEvent; realigning 1,000 alTop children against
// sorting 1,000 integers (the alignment must stay n log n: the ratio must not grow with n).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "bench/BancAffichage.h"

namespace {

class TCarre final : public TGraphicControl {
 public:
  KZ_CLASSE(TCarre, TGraphicControl)
  using TGraphicControl::TGraphicControl;

 protected:
  void Paint() override {
    GetCanvas()->GetBrush()->SetColor(clNavy);
    GetCanvas()->FillRect(GetClientRect());
  }
};

TRect Carre(int AIndex) {
  return Bounds(20 + (AIndex % 20) * 90, 20 + (AIndex / 20) * 100, 80, 80);
}

void BM_PeintureFiche200Enfants(benchmark::State& AEtat) {
  auto* fiche = CreerComposant<TForm>(nullptr);
  fiche->SetBounds(0, 0, 1920, 1080);
  fiche->Show();
  for (int i = 0; i < 200; ++i) {
    auto* carre = CreerComposant<TCarre>(fiche);
    carre->SetBoundsRect(Carre(i));
    carre->SetParent(fiche);
  }
  fiche->Update();
  QImage image(1920, 1080, QImage::Format_RGB32);
  double couche = 0, qt = 0;
  for (auto _ : AEtat) {
    couche += Chronometrer([&] {
      fiche->Invalidate();
      fiche->Update();
      fiche->Hote()->repaint();
    });
    qt += Chronometrer([&] {
      QPainter peintre(&image);
      peintre.fillRect(image.rect(), QColor(0xF0, 0xF0, 0xF0));
      for (int i = 0; i < 200; ++i) {
        const TRect r = Carre(i);
        peintre.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), Qt::darkBlue);
      }
    });
  }
  AEtat.counters["x_objectif"] = couche / qt;
  Detruire(fiche);
}
BENCHMARK(BM_PeintureFiche200Enfants)->Unit(benchmark::kMillisecond);

class TWidgetNu final : public QWidget {
 public:
  int Mouvements = 0;

 protected:
  void mouseMoveEvent(QMouseEvent*) override { ++Mouvements; }
};

class TControleMouvements final : public TCustomControl {
 public:
  KZ_CLASSE(TControleMouvements, TCustomControl)
  using TCustomControl::TCustomControl;
  int Mouvements = 0;

 protected:
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_MOUSEMOVE) ++Mouvements;
    TCustomControl::WndProc(AMessage);
  }
};

void BM_MouvementSouris(benchmark::State& AEtat) {
  auto* fiche = CreerComposant<TForm>(nullptr);
  fiche->SetBounds(0, 0, 400, 300);
  fiche->Show();
  auto* controle = CreerComposant<TControleMouvements>(fiche);
  controle->SetBounds(10, 10, 200, 100);
  controle->SetParent(fiche);
  TWidgetNu nu;
  nu.setMouseTracking(true);
  nu.resize(200, 100);
  double couche = 0, qt = 0;
  int x = 0;
  for (auto _ : AEtat) {
    x = (x + 1) % 100;
    QMouseEvent mouvement(QEvent::MouseMove, QPointF(x, 5), QPointF(x + 10, 15), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
    couche += Chronometrer([&] { QCoreApplication::sendEvent(controle->Hote(), &mouvement); });
    qt += Chronometrer([&] { QCoreApplication::sendEvent(&nu, &mouvement); });
  }
  benchmark::DoNotOptimize(controle->Mouvements + nu.Mouvements);
  AEtat.counters["x_objectif"] = couche / qt;
  Detruire(fiche);
}
BENCHMARK(BM_MouvementSouris);

void BM_Realignement(benchmark::State& AEtat) {
  const int nombre = static_cast<int>(AEtat.range(0));
  auto* parent = CreerComposant<TWinControl>(nullptr);
  parent->SetBounds(0, 0, 800, 600);
  parent->DisableAlign();
  std::mt19937 hasard(1);
  for (int i = 0; i < nombre; ++i) {
    auto* enfant = CreerComposant<TCarre>(parent);
    enfant->SetBounds(0, static_cast<int32_t>(hasard() % 100000), 10, 2);
    enfant->SetAlign(alTop);
    enfant->SetParent(parent);
  }
  parent->EnableAlign();
  std::vector<int> entiers(nombre);
  double couche = 0, tri = 0;
  for (auto _ : AEtat) {
    couche += Chronometrer([&] { parent->Realign(); });
    for (int& entier : entiers) entier = static_cast<int>(hasard());
    tri += Chronometrer([&] { std::sort(entiers.begin(), entiers.end()); });
  }
  AEtat.counters["x_tri"] = couche / tri;
  Detruire(parent);
}
BENCHMARK(BM_Realignement)->Arg(1000)->Arg(4000);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
