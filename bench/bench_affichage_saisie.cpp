// The input controls against what they stand on, each pair timed in the same run; counter
// x_objectif: the layer's time over the bare one's. Scrolling a 10,000-row owner-drawn list box by
// one page and painting the rows in view against a bare QPainter drawing the same rows into a
// QImage (aim: at most 1.5); adding 10,000 rows to a list box against filling a vector of strings;
// one key from its injection to the edit's OnChange against the same key sent to a bare QLineEdit.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/BoitesListe.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "bench/BancAffichage.h"

namespace {

constexpr int32_t kLignes = 10000;
constexpr int32_t kHauteur = 16;

String TexteLigne(int32_t AIndex) { return DepuisUtf8("Ligne " + std::to_string(AIndex)); }

struct TDessinLignes {
  void Dessiner(TWinControl* AControl, int32_t AIndex, TRect ARect, TOwnerDrawState AState) {
    TCanvas* canevas = static_cast<TCustomListBox*>(AControl)->GetCanvas();
    canevas->GetBrush()->SetColor((AState & odSelected) ? clHighlight : clWindow);
    canevas->FillRect(ARect);
    canevas->TextOut(ARect.Left + 2, ARect.Top + 1, TexteLigne(AIndex));
  }
};

void BM_PageListeProprietaire(benchmark::State& AEtat) {
  auto* fiche = CreerComposant<TForm>(nullptr);
  fiche->SetBounds(0, 0, 400, 700);
  fiche->Show();
  auto* liste = CreerComposant<TListBox>(fiche);
  liste->SetBounds(0, 0, 300, 40 * kHauteur + 2);
  liste->SetStyle(lbOwnerDrawFixed);
  liste->SetItemHeight(kHauteur);
  TDessinLignes dessin;
  liste->OnDrawItem = TDrawItemEvent(&dessin, &TDessinLignes::Dessiner);
  liste->SetParent(fiche);
  liste->GetItems()->BeginUpdate();
  for (int32_t i = 0; i < kLignes; ++i) liste->GetItems()->Add(TexteLigne(i));
  liste->GetItems()->EndUpdate();
  liste->Update();
  QImage image(300, 40 * kHauteur, QImage::Format_RGB32);
  QFont police(QStringLiteral("Liberation Sans"));
  police.setPixelSize(11);
  double couche = 0, qt = 0;
  int32_t haut = 0;
  for (auto _ : AEtat) {
    haut = (haut + 40) % (kLignes - 40);
    couche += Chronometrer([&] {
      liste->SetTopIndex(haut);
      liste->Update();
    });
    qt += Chronometrer([&] {
      QPainter peintre(&image);
      peintre.setFont(police);
      for (int32_t i = 0; i < 40; ++i) {
        const QRect ligne(0, i * kHauteur, 300, kHauteur);
        peintre.fillRect(ligne, Qt::white);
        peintre.drawText(ligne.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("Ligne %1").arg(haut + i));
      }
    });
  }
  AEtat.counters["x_objectif"] = couche / qt;
  Detruire(fiche);
}
BENCHMARK(BM_PageListeProprietaire)->Unit(benchmark::kMillisecond);

void BM_AjoutLignes(benchmark::State& AEtat) {
  std::vector<String> textes;
  for (int32_t i = 0; i < kLignes; ++i) textes.push_back(TexteLigne(i));
  double couche = 0, vecteur = 0;
  for (auto _ : AEtat) {
    auto* liste = CreerComposant<TListBox>(nullptr);
    couche += Chronometrer([&] {
      for (const String& texte : textes) liste->GetItems()->Add(texte);
    });
    std::vector<String> copie;
    vecteur += Chronometrer([&] {
      for (const String& texte : textes) copie.push_back(texte);
    });
    benchmark::DoNotOptimize(copie.data());
    Detruire(liste);
  }
  AEtat.counters["x_vecteur"] = couche / vecteur;
}
BENCHMARK(BM_AjoutLignes)->Unit(benchmark::kMillisecond);

struct TCompteur {
  int Changements = 0;
  void SurChange(TObject*) { ++Changements; }
};

void BM_ToucheJusquAOnChange(benchmark::State& AEtat) {
  auto* fiche = CreerComposant<TForm>(nullptr);
  fiche->SetBounds(0, 0, 300, 100);
  fiche->Show();
  auto* edition = CreerComposant<TEdit>(fiche);
  edition->SetParent(fiche);
  TCompteur compteur;
  edition->OnChange = TNotifyEvent(&compteur, &TCompteur::SurChange);
  edition->SetFocus();
  QLineEdit nu;
  int nus = 0;
  QObject::connect(&nu, &QLineEdit::textChanged, &nu, [&nus] { ++nus; });
  double couche = 0, qt = 0;
  int n = 0;
  for (auto _ : AEtat) {
    // Kept short: the cost of a key, not of a growing text.
    if (++n % 64 == 0) {
      edition->SetText(u"");
      nu.clear();
    }
    QKeyEvent touche(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    couche += Chronometrer([&] { QCoreApplication::sendEvent(edition->Hote(), &touche); });
    qt += Chronometrer([&] { QCoreApplication::sendEvent(&nu, &touche); });
  }
  if (compteur.Changements == 0 || nus == 0) AEtat.SkipWithError("no key reached an edit");
  AEtat.counters["x_objectif"] = couche / qt;
  Detruire(fiche);
}
BENCHMARK(BM_ToucheJusquAOnChange);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
