// The console's shell services against the plain ways to the same result, timed in the same run;
// counter x_objectif: the service's time over the plain one's. The main window's periodic hook,
// asked at every idle pass, against as many calls of a virtual function that reads the program's
// clock, which the hook must read too (aim below 2); one pass of the refresh service over 1,000
// registered objects, each counted while it is called, against 1,000 calls of a virtual function
// (aim: at most 2); mouse moves with the user-activity controller's input filter against the same
// without it (aim below 1.1).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/BouclePrincipaleQt.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"
#include "bench/BancAffichage.h"
#include "console/coquille/ControleurActiviteUtilisateur.h"
#include "console/coquille/FenetrePrincipaleCommune.h"
#include "console/coquille/ServiceActualisation.h"

namespace {

constexpr int32_t kAppelsBanc = 1000;

class TFenetreBanc final : public TKzFenetrePrincipaleCommune {
 public:
  KZ_CLASSE(TFenetreBanc, TKzFenetrePrincipaleCommune)
  TFenetreBanc(TCleComposant ACle, TComponent* AOwner)
      : TKzFenetrePrincipaleCommune(ACle, AOwner, CreateNew) {}

  int64_t Actualisations = 0;

 protected:
  void ActualiserPeriodiquement() override { ++Actualisations; }
};

class IAppelBanc {
 public:
  virtual ~IAppelBanc() = default;
  virtual bool Appeler() = 0;
};

class TAppelBanc final : public IAppelBanc {
 public:
  bool Appeler() override { return Horloge().Tick() != 0; }
};

void BM_ExecuterFenetrePrincipale(benchmark::State& AEtat) {
  TFenetreBanc* fenetre = nullptr;
  CreerComposantDans(fenetre, nullptr);
  IServiceVesk* service = fenetre;
  TAppelBanc appel;
  IAppelBanc* appels = &appel;
  benchmark::DoNotOptimize(service);
  benchmark::DoNotOptimize(appels);
  double fenetreTemps = 0, virtuelles = 0;
  for (auto _ : AEtat) {
    fenetreTemps += Chronometrer([&] {
      for (int32_t i = 0; i < kAppelsBanc; ++i) benchmark::DoNotOptimize(service->Executer());
    });
    virtuelles += Chronometrer([&] {
      for (int32_t i = 0; i < kAppelsBanc; ++i) benchmark::DoNotOptimize(appels->Appeler());
    });
  }
  AEtat.counters["x_objectif"] = fenetreTemps / virtuelles;
  Detruire(fenetre);
}
BENCHMARK(BM_ExecuterFenetrePrincipale);

class TCompteurBanc final : public IAppelBanc {
 public:
  bool Appeler() override { return ++FAppels != 0; }

 private:
  int64_t FAppels = 0;
};

class TActualisableBanc final : public TImplemente<TObjetInterfacable, IActualisable> {
 public:
  TActualisableBanc() : TImplemente(true) {}
  void Actualiser() override { ++FActualisations; }

 private:
  int64_t FActualisations = 0;
};

void BM_PasseActualisation(benchmark::State& AEtat) {
  auto* service = Creer<TServiceVeskActualisation>(10);
  service->SetActif(true);
  std::vector<std::unique_ptr<IAppelBanc>> appels;
  for (int32_t i = 0; i < kAppelsBanc; ++i) {
    service->Ajouter(CreerReference<IActualisable, TActualisableBanc>(), i % 10 == 0);
    appels.push_back(std::make_unique<TCompteurBanc>());
  }
  double passe = 0, virtuelles = 0;
  for (auto _ : AEtat) {
    passe += Chronometrer([&] { service->Actualiser(true); });
    virtuelles += Chronometrer([&] {
      for (const auto& appel : appels) benchmark::DoNotOptimize(appel->Appeler());
    });
  }
  AEtat.counters["x_objectif"] = passe / virtuelles;
  service->Arreter();
}
BENCHMARK(BM_PasseActualisation);

// The user-activity controller's input filter on 10,000 mouse moves dispatched to a shown form,
// against the same moves without it (aim below 1.1).
class TControleurActiviteBanc final : public TControleurActiviteUtilisateur {
 public:
  using TControleurActiviteUtilisateur::TControleurActiviteUtilisateur;

 protected:
  void SurInactivite() override {}
};

constexpr int32_t kDeplacementsBanc = 10000;

void BM_DeplacementsSourisControleurActivite(benchmark::State& AEtat) {
  std::unique_ptr<ISourcesBouclePrincipale> sources;
  CreerSourcesBouclePrincipale(sources);
  const auto boucle = Application()->CreerBouclePrincipale(std::move(sources));
  auto* fiche = CreerComposant<TForm>(nullptr, CreateNew);
  fiche->SetBounds(0, 0, 400, 300);
  fiche->Show();
  DefinirActivationProgramme(true);
  Application()->ProcessMessages();
  QWidget* hote = fiche->Hote();
  const auto deplacer = [hote] {
    for (int32_t i = 0; i < kDeplacementsBanc; ++i) {
      const QPointF point(i % 300, i % 200);
      QMouseEvent evenement(QEvent::MouseMove, point, hote->mapToGlobal(point), Qt::NoButton,
                            Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(hote, &evenement);
    }
  };
  double avec = 0, sans = 0;
  for (auto _ : AEtat) {
    sans += Chronometrer(deplacer);
    const auto controleur = CreerReference<TControleurActiviteBanc>(nullptr, 0);
    controleur->Demarrer(nullptr);
    avec += Chronometrer(deplacer);
    controleur->Arreter();
  }
  AEtat.counters["x_objectif"] = avec / sans;
  DefinirActivationProgramme(false);
  Detruire(fiche);
}
BENCHMARK(BM_DeplacementsSourisControleurActivite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
