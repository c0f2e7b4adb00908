// The console's edits against what they stand on, each pair timed in the same run; counter
// x_objectif: the edit's time over the bare one's. 1,000 digits typed into a numeric edit, each
// change normalised, against the same keys into the layer's plain edit; opening a combo of 5,000
// rows, whose drop-down width measures every row, against measuring the same texts directly.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/EditionNumerique.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "bench/BancAffichage.h"

namespace {

constexpr int32_t kTouches = 1000;
constexpr int32_t kLignes = 5000;

void Taper(TWinControl& AEdition, int32_t AIndex) {
  const char16_t chiffre = static_cast<char16_t>(u'1' + AIndex % 9);
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent touche(type, Qt::Key_1 + AIndex % 9, Qt::NoModifier, QString(QChar(chiffre)));
    QCoreApplication::sendEvent(AEdition.Hote(), &touche);
  }
}

void BM_SaisieNumerique(benchmark::State& AEtat) {
  auto* fiche = CreerComposant<TForm>(nullptr);
  fiche->SetBounds(0, 0, 300, 100);
  fiche->Show();
  auto* numerique = CreerComposant<TKzNumericEdit>(fiche);
  numerique->SetParent(fiche);
  numerique->SetValueType(vtFloat);
  auto* simple = CreerComposant<TEdit>(fiche);
  simple->SetParent(fiche);
  double couche = 0, nu = 0;
  for (auto _ : AEtat) {
    for (TWinControl* edition :
         {static_cast<TWinControl*>(numerique), static_cast<TWinControl*>(simple)}) {
      edition->SetFocus();
      double& temps = edition == numerique ? couche : nu;
      temps += Chronometrer([&] {
        for (int32_t i = 0; i < kTouches; ++i) {
          // Kept short: the cost of a key, not of a growing text.
          if (i % 8 == 0) edition->SetText(u"");
          Taper(*edition, i);
        }
      });
    }
  }
  AEtat.counters["x_objectif"] = couche / nu;
  Detruire(fiche);
}
BENCHMARK(BM_SaisieNumerique)->Unit(benchmark::kMillisecond);

void BM_OuvertureCombo(benchmark::State& AEtat) {
  auto* fiche = CreerComposant<TForm>(nullptr);
  fiche->SetBounds(0, 0, 300, 100);
  fiche->Show();
  auto* combo = CreerComposant<TKzComboBox>(fiche);
  combo->SetParent(fiche);
  std::vector<String> textes;
  for (int32_t i = 0; i < kLignes; ++i)
    textes.push_back(DepuisUtf8("Élément de la liste numéro " + std::to_string(i)));
  combo->GetItems()->BeginUpdate();
  for (const String& texte : textes) combo->GetItems()->Add(texte);
  combo->GetItems()->EndUpdate();
  TBitmap mesure;
  mesure.SetSize(1, 1);
  mesure.GetCanvas()->SetFont(*combo->GetFont());
  double couche = 0, directe = 0;
  int32_t largeur = 0;
  for (auto _ : AEtat) {
    // A change of the rows: the next opening measures them again.
    combo->GetItems()->Delete(combo->GetItems()->GetCount() - 1);
    combo->GetItems()->Add(textes.back());
    couche += Chronometrer([&] {
      combo->SetDroppedDown(true);
      combo->SetDroppedDown(false);
    });
    directe += Chronometrer([&] {
      for (const String& texte : textes)
        largeur = std::max(largeur, mesure.GetCanvas()->TextWidth(texte));
    });
  }
  benchmark::DoNotOptimize(largeur);
  AEtat.counters["x_objectif"] = couche / directe;
  Detruire(fiche);
}
BENCHMARK(BM_OuvertureCombo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
