// The dialogs' costs against plain equivalents timed in the same run; counter x_objectif: the
// dialogs' time over the plain one's. A confirmation box made, fitted around its text and freed
// against a bare form holding a panel and two buttons made and freed (screens raise many); the
// idle step with the message queue registered and no box on screen against the same step with a
// service that does nothing in its place (it runs after every event, aim: about 1).

#include <benchmark/benchmark.h>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Controles/ModuleControles.h"
#include "CommunProduits/Affichage/Dessin/ModuleDessin.h"
#include "CommunProduits/Affichage/Dessin/PoliceIcones.h"
#include "CommunProduits/Affichage/Dialogues/BoitesMessages.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "bench/BancAffichage.h"

namespace {

void BM_CreerConfirmation(benchmark::State& AEtat) {
  const TModulesProgramme modules{ModuleDessin, ModuleControles};
  static const intptr_t police = ChargerPoliceIcones();
  benchmark::DoNotOptimize(police);
  auto* proprietaire = CreerComposant<TForm>(nullptr, CreateNew);
  proprietaire->SetBounds(0, 0, 600, 400);
  proprietaire->Show();
  double boites = 0, nues = 0;
  for (auto _ : AEtat) {
    boites += Chronometrer([&] {
      auto* libelle = CreerComposant<TKzLabel>(proprietaire);
      libelle->SetCaption(u"Supprimer ce relais ?");
      auto* boite =
          CreerComposant<TKzConfirmation>(proprietaire, TKzBDBoutons{KzBYes, KzBNo}, libelle);
      Detruire(boite);
      Detruire(libelle);
    });
    nues += Chronometrer([&] {
      auto* fiche = CreerComposant<TForm>(proprietaire, CreateNew);
      auto* libelle = CreerComposant<TKzLabel>(fiche);
      libelle->SetParent(fiche);
      libelle->SetCaption(u"Supprimer ce relais ?");
      auto* panneau = CreerComposant<TPanel>(fiche);
      panneau->SetParent(fiche);
      panneau->SetAlign(alBottom);
      for (const char16_t* legende : {u"&Oui", u"&Non"}) {
        auto* bouton = CreerComposant<TKzButton>(panneau);
        bouton->SetParent(panneau);
        bouton->SetCaption(legende);
      }
      fiche->SetClientWidth(300);
      Detruire(fiche);
    });
  }
  AEtat.counters["x_objectif"] = boites / nues;
  Detruire(proprietaire);
}
BENCHMARK(BM_CreerConfirmation)->Unit(benchmark::kMicrosecond);

// An idle service that does nothing: what any registered service costs the idle step.
class TServiceVide final : public TServiceVeskNonReentrant {
 public:
  TServiceVide() : TServiceVeskNonReentrant(true) {}
  bool Executer() override { return true; }
};

void BM_InactiviteAvecFileMessages(benchmark::State& AEtat) {
  const IPtr<IServiceVesk> vide = CreerReference<IServiceVesk, TServiceVide>();
  TServicesApplication::Ajouter(vide, dsiIdle, psiEnPremier, true);
  double avecFile = 0, sansFile = 0;
  for (auto _ : AEtat) {
    sansFile += Chronometrer([] {
      for (int i = 0; i < 1000; ++i) TServicesApplication::Invoquer(dsiIdle);
    });
    TServicesApplication::Enlever(vide.get());
    TSingletonPileMessagesEnAttente::GetInstance();
    avecFile += Chronometrer([] {
      for (int i = 0; i < 1000; ++i) TServicesApplication::Invoquer(dsiIdle);
    });
    TSingletonPileMessagesEnAttente::Finaliser();
    TServicesApplication::Ajouter(vide, dsiIdle, psiEnPremier, true);
  }
  AEtat.counters["x_objectif"] = avecFile / sansFile;
  TServicesApplication::Enlever(vide.get());
}
BENCHMARK(BM_InactiviteAvecFileMessages)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }
