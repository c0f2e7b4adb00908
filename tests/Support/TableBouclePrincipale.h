#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Application/AppelsThreadPrincipal.h"
#include "CommunProduits/Application/AttenteApplicationVcl.h"
#include "CommunProduits/Application/BouclePrincipaleSources.h"
#include "CommunProduits/Execution/ConditionAttenteBouclePrincipale.h"
#include "CommunProduits/Execution/TimerBoucle.h"
#include "tests/Support/ServicesScriptes.h"

// A loop made by F::Creer on the in-memory sources, wired as the GUI application base wires it;
// each sleep without limit is journalled and ended by a wake-up.
template <class F>
class TBoucleMemoireEssaiDe : public TEnvironnementApplication {
 protected:
  TBoucleMemoireEssaiDe() {
    auto sources = std::make_unique<TSourcesBouclePrincipaleMemoire>(FHorloge);
    FSources = sources.get();
    FSources->SetSurSommeilSansFin([this] {
      FJournal.push_back("sommeil");
      FSources->Reveiller();
    });
    FBoucle = F::Creer(std::move(sources));
    FBoucle->SetSurInactivite(
        [](bool& ADone) { ADone = TServicesApplication::Invoquer(dsiIdle) && ADone; });
    FBoucle->SetSurQuitter([this] { FJournal.push_back("quitter"); });
    TServicesApplication::SetBouclePrincipaleActive(true);
  }
  ~TBoucleMemoireEssaiDe() override {
    AbandonnerAppelsThreadPrincipal();
    // The services write into the journal as they go.
    TServicesApplication::Reinitialiser();
  }

  void Passe() { FBoucle->TraiterMessage(FCondition); }
  // A service that answers False the first ANombreFaux times.
  void Service(const char* ANom, TypeDeclenchementServiceVesk ADeclenchement, int ANombreFaux = 0) {
    auto reste = std::make_shared<int>(ANombreFaux);
    AjouterScripte(FJournal, ANom, ADeclenchement, psiIndifferent,
                   [reste] { return (*reste)-- <= 0; });
  }

  std::vector<std::string> FJournal;
  TSourcesBouclePrincipaleMemoire* FSources;
  std::unique_ptr<TBouclePrincipaleSources> FBoucle;
  IPtr<IConditionFinDAttente> FCondition = CreerConditionAttenteBouclePrincipale();
};

// A condition that holds from a tick on, and writes each check.
class TConditionEcheanceEssai final
    : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
 public:
  TConditionEcheanceEssai(std::vector<std::string>& AJournal, int64_t AEcheance)
      : TImplemente(true), FJournal(AJournal), FEcheance(AEcheance) {}
  bool EstAtteinte(bool AArretDemande, bool AApresTraitements) override {
    (void)AApresTraitements;
    if (AArretDemande) {
      FJournal.push_back("arrêt demandé");
      return true;
    }
    return Horloge().Tick() >= FEcheance;
  }

 private:
  std::vector<std::string>& FJournal;
  int64_t FEcheance;
};

// The idle semantics every main loop keeps, as one typed suite: each test program instantiates it
// with its loops (INSTANTIATE_TYPED_TEST_SUITE_P(Nom, TableBouclePrincipale, Fabriques)).
template <class F>
class TableBouclePrincipale : public TBoucleMemoireEssaiDe<F> {
 protected:
  using Journal = std::vector<std::string>;
  IPtr<IConditionFinDAttente> Echeance(int64_t AEcheance) {
    return CreerReference<IConditionFinDAttente, TConditionEcheanceEssai>(this->FJournal,
                                                                          AEcheance);
  }
};

TYPED_TEST_SUITE_P(TableBouclePrincipale);

TYPED_TEST_P(TableBouclePrincipale, IdleFalseKeepsLoopAwakeAndMainLoopServicesOutOfThatStep) {
  this->Service("idle", dsiIdle, 2);
  this->Service("boucle", dsiBouclePrincApp);
  for (int i = 0; i < 3; ++i) this->Passe();
  EXPECT_EQ(this->FJournal,
            (typename TestFixture::Journal{"idle", "idle", "idle", "boucle", "sommeil"}));
}

TYPED_TEST_P(TableBouclePrincipale, MainLoopFalseMakesTheLoopPollUntilTrue) {
  this->Service("idle", dsiIdle);
  this->Service("boucle", dsiBouclePrincApp, 1);
  this->Passe();
  this->Passe();
  EXPECT_EQ(this->FJournal,
            (typename TestFixture::Journal{"idle", "boucle", "idle", "boucle", "sommeil"}));
  EXPECT_EQ(this->FSources->Sommeils(), std::vector<int64_t>{0}) << "no timer: no limit";
}

TYPED_TEST_P(TableBouclePrincipale, AMainLoopServiceThatEndsTheLoopDoesNotPutItToSleep) {
  this->Service("idle", dsiIdle);
  AjouterScripte(this->FJournal, "fin", dsiBouclePrincApp, psiIndifferent, [this] {
    this->FBoucle->Terminer();
    return true;
  });
  this->Passe();
  this->Passe();
  EXPECT_EQ(this->FJournal, (typename TestFixture::Journal{"idle", "fin", "quitter"}));
}

TYPED_TEST_P(TableBouclePrincipale, QueuedThreadCallServedInStepSkipsItsMainLoopPass) {
  this->Service("idle", dsiIdle);
  this->Service("boucle", dsiBouclePrincApp);
  std::thread([this] {
    PosterAppelThreadPrincipal([this] { this->FJournal.push_back("appel"); });
  }).join();
  this->Passe();
  this->Passe();
  EXPECT_EQ(this->FJournal,
            (typename TestFixture::Journal{"idle", "appel", "idle", "boucle", "sommeil"}));
}

TYPED_TEST_P(TableBouclePrincipale, LateTimerFiresOnceAsOneMessageThenSleepsToItsNextDeadline) {
  this->Service("idle", dsiIdle);
  TTimerBoucle timer([this] { this->FJournal.push_back("timer"); });
  timer.SetIntervalle(1000);
  timer.SetActif(true);
  this->FHorloge.Avancer(3500);
  this->Passe();  // the timer's message: no idle step
  this->Passe();  // idle step, then a sleep until the next deadline
  this->Passe();
  EXPECT_EQ(this->FJournal, (typename TestFixture::Journal{"timer", "idle", "timer"}));
  EXPECT_EQ(this->FSources->Sommeils(), std::vector<int64_t>{1000});
}

TYPED_TEST_P(TableBouclePrincipale, WaitWithLimitChecksAtLeastEveryLimitWithoutMainLoopServices) {
  this->Service("boucle", dsiBouclePrincApp);
  auto attente = CreerReference<IAttente, TAttenteApplicationVcl>(*this->FBoucle);
  const int64_t depart = this->FHorloge.Tick();
  attente->Attendre(this->Echeance(depart + 1600), 500);
  EXPECT_EQ(this->FSources->Sommeils(), (std::vector<int64_t>{500, 500, 500, 500}));
  EXPECT_EQ(this->FJournal, typename TestFixture::Journal{});
  EXPECT_FALSE(attente->GetAttenteEnCours());
}

TYPED_TEST_P(TableBouclePrincipale, LongInactivityRequestCapsUnlimitedSleepsAt60000) {
  auto attente = CreerReference<IAttente, TAttenteApplicationVcl>(*this->FBoucle);
  attente->ActiverReveilSurInactiviteLongue();
  const int64_t depart = this->FHorloge.Tick();
  attente->Attendre(this->Echeance(depart + 120000), 0);
  EXPECT_EQ(this->FSources->Sommeils(), (std::vector<int64_t>{60000, 60000}));
  attente->DesactiverReveilSurInactiviteLongue();
  // Once the wait is over and no request remains, the loop sleeps without limit again.
  this->Passe();
  EXPECT_EQ(this->FSources->Sommeils().back(), 0);
}

TYPED_TEST_P(TableBouclePrincipale, SignalInsideNestedWaitEndsItAndQuitHookRunsOnce) {
  auto attente = CreerReference<IAttente, TAttenteApplicationVcl>(*this->FBoucle);
  this->FSources->SimulerSignal(SIGTERM);
  attente->Attendre(this->Echeance(INT64_MAX), 0);
  EXPECT_TRUE(this->FBoucle->GetTerminaisonEnCours());
  this->FSources->SimulerSignal(SIGHUP);
  this->FBoucle->Executer(this->FCondition);
  this->FBoucle->Terminer();
  this->FSources->SimulerSignal(SIGINT);
  this->Passe();
  this->Passe();
  EXPECT_EQ(this->FJournal, (typename TestFixture::Journal{"arrêt demandé", "quitter"}));
  EXPECT_TRUE(this->FBoucle->GetTerminee());
}

REGISTER_TYPED_TEST_SUITE_P(TableBouclePrincipale,
                            IdleFalseKeepsLoopAwakeAndMainLoopServicesOutOfThatStep,
                            MainLoopFalseMakesTheLoopPollUntilTrue,
                            AMainLoopServiceThatEndsTheLoopDoesNotPutItToSleep,
                            QueuedThreadCallServedInStepSkipsItsMainLoopPass,
                            LateTimerFiresOnceAsOneMessageThenSleepsToItsNextDeadline,
                            WaitWithLimitChecksAtLeastEveryLimitWithoutMainLoopServices,
                            LongInactivityRequestCapsUnlimitedSleepsAt60000,
                            SignalInsideNestedWaitEndsItAndQuitHookRunsOnce);
