// The forms' machinery against plain loops, each pair timed in the same run; counter x_objectif:
// the layer's time over the plain one's. The idle step's update of 500 actions spread on 20
// visible forms (it runs after every event) against a loop calling 500 handlers (aim: at most 3);
// a pop-up menu of 200 owner-drawn items opened until its first painting against a plain QMenu of
// 200 actions (aim: at most 5); one message in a ShowModal loop against one in the main loop
// (aim: 1).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QMenu>

#include <chrono>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/BouclePrincipaleQt.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Affichage/Plateforme/MenusSurgissants.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"
#include "bench/BancAffichage.h"

namespace {

struct TCompteur {
  int64_t Appels = 0;
  void SurMiseAJour(TObject*) { ++Appels; }
};

void BM_MiseAJourActions(benchmark::State& AEtat) {
  constexpr int kFiches = 20, kActionsParFiche = 25;
  TCompteur compteur;
  std::vector<TForm*> fiches;
  std::vector<TNotifyEvent> gestionnaires;
  for (int f = 0; f < kFiches; ++f) {
    auto* fiche = CreerComposant<TForm>(nullptr);
    fiche->SetBounds(f * 10, f * 10, 100, 80);
    fiche->Show();
    auto* liste = CreerComposant<TActionList>(fiche);
    for (int a = 0; a < kActionsParFiche; ++a) {
      auto* action = CreerComposant<TAction>(fiche);
      action->OnUpdate = TNotifyEvent(&compteur, &TCompteur::SurMiseAJour);
      action->SetActionList(liste);
      gestionnaires.push_back(action->OnUpdate);
    }
    fiches.push_back(fiche);
  }
  double couche = 0, simple = 0;
  uint64_t etape = 0;
  for (auto _ : AEtat) {
    couche += Chronometrer([&] {
      ++etape;
      for (TForm* fiche : fiches)
        if (fiche->Showing()) fiche->MettreAJourActions(etape);
    });
    simple += Chronometrer([&] {
      for (const TNotifyEvent& gestionnaire : gestionnaires) gestionnaire(nullptr);
    });
  }
  benchmark::DoNotOptimize(compteur.Appels);
  AEtat.counters["x_objectif"] = couche / simple;
  for (TForm* fiche : fiches) Detruire(fiche);
}
BENCHMARK(BM_MiseAJourActions);

// The application's loop on real sources, for the benchmarks that run it.
std::unique_ptr<TBouclePrincipaleQt> CreerBoucle() {
  std::unique_ptr<ISourcesBouclePrincipale> sources;
  CreerSourcesBouclePrincipale(sources);
  return Application()->CreerBouclePrincipale(std::move(sources));
}

// Draws a glyph square and the caption, as the console's own items do.
struct TDessinElements {
  void Mesurer(TObject*, TCanvas*, int32_t& ALargeur, int32_t& AHauteur) {
    ALargeur += 20;
    AHauteur = 24;
  }
  void Dessiner(TObject* ASender, TCanvas* ACanvas, TRect ARect, TOwnerDrawState) {
    ACanvas->FillRect(ARect);
    ACanvas->FillRect(Bounds(ARect.Left + 4, ARect.Top + 4, 16, 16));
    ACanvas->TextOut(ARect.Left + 24, ARect.Top + 4, static_cast<TMenuItem*>(ASender)->Caption);
  }
};

void BM_OuvrirMenuSurgissant(benchmark::State& AEtat) {
  constexpr int kElements = 200;
  const auto boucle = CreerBoucle();
  TDessinElements dessin;
  auto* popup = CreerComposant<TPopupMenu>(nullptr);
  popup->OwnerDraw = true;
  QMenu simple;
  for (int i = 0; i < kElements; ++i) {
    auto* element = CreerComposant<TMenuItem>(popup);
    element->Caption = Format(u"Élément &%d", {i});
    element->OnMeasureItem = TMenuMeasureItemEvent(&dessin, &TDessinElements::Mesurer);
    element->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(&dessin, &TDessinElements::Dessiner);
    popup->GetItems()->Add(element);
    simple.addAction(QString::fromStdU16String(element->Caption));
  }
  // Once the menu is open: its first painting, then closed.
  const HWND etape = AllocateHWnd([](TMessage&) {
    QWidget* menu = QApplication::activePopupWidget();
    menu->grab();
    menu->close();
  });
  double couche = 0, plain = 0;
  for (auto _ : AEtat) {
    couche += Chronometrer([&] {
      PostMessage(etape, WM_USER, 0, 0);
      popup->Popup(100, 100);
    });
    plain += Chronometrer([&] {
      simple.popup(QPoint(100, 100));
      simple.grab();
      simple.close();
    });
  }
  AEtat.counters["x_objectif"] = couche / plain;
  DeallocateHWnd(etape);
  Detruire(popup);
}
BENCHMARK(BM_OuvrirMenuSurgissant);

// Counts its messages and keeps the time of the first and of the last expected; the last ends
// the modal loop of its form.
struct TCompteurMessages {
  int Recus = 0;
  int Attendus = 0;
  std::chrono::steady_clock::time_point Premier, Dernier;
  TCustomForm* Fiche = nullptr;
  void Recevoir() {
    const auto maintenant = std::chrono::steady_clock::now();
    if (++Recus == 1) Premier = maintenant;
    if (Recus < Attendus) return;
    Dernier = maintenant;
    if (Fiche) Fiche->ModalResult = mrOk;
  }
  double Duree() const { return std::chrono::duration<double>(Dernier - Premier).count(); }
};

void BM_MessageBoucleModale(benchmark::State& AEtat) {
  constexpr int kMessages = 2000;
  const auto boucle = CreerBoucle();
  TCompteurMessages compteur;
  const HWND fenetre = AllocateHWnd([&compteur](TMessage& AMessage) {
    if (AMessage.Msg == WM_USER) compteur.Recevoir();
  });
  auto* fiche = CreerComposant<TForm>(nullptr);
  fiche->SetBounds(50, 50, 200, 100);
  const auto poster = [&] {
    compteur.Recus = 0;
    compteur.Attendus = kMessages;
    for (int i = 0; i < kMessages; ++i) PostMessage(fenetre, WM_USER, 0, 0);
  };
  double modale = 0, principale = 0;
  for (auto _ : AEtat) {
    poster();
    compteur.Fiche = fiche;
    fiche->ShowModal();
    modale += compteur.Duree();
    poster();
    compteur.Fiche = nullptr;
    while (compteur.Recus < kMessages) Application()->HandleMessage();
    principale += compteur.Duree();
  }
  AEtat.counters["x_objectif"] = modale / principale;
  DeallocateHWnd(fenetre);
  Detruire(fiche);
}
BENCHMARK(BM_MessageBoucleModale);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
