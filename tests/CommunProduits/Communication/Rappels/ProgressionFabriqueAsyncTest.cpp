#include "CommunProduits/Communication/Rappels/ProgressionFabriqueAsync.h"

#include "CommunProduits/Communication/Rappels/FabriqueProgression.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/CommunProduits/Communication/Rappels/ProgressionsEssai.h"
#include "tests/Support/Support.h"

namespace {

using namespace ProgressionsEssai;
using Appels = std::vector<std::string>;

constexpr TKzPatienceOptions kAvecInterruption{TKzPatienceOption::KzPOAvecInterruption};

class ProgressionFabriqueAsync : public ::testing::Test {
 protected:
  // A gauge over a remote-like factory (AFabriqueLocale false) or one of this process; the
  // factory's calls recorded from now on.
  IPtr<IProgression> Jauge(TKzPatienceOptions AOptions = {}, bool AFabriqueLocale = false) {
    Fabrique = CreerReference<TFabriqueAsyncEssai>(AFabriqueLocale);
    IPtr<IProgression> jauge =
        CreerFabriqueProgression(IPtr<IFabriqueProgressionAsync>(Fabrique.get()))
            ->Creer(AOptions, u"Calcul");
    Fabrique->Appels.clear();
    return jauge;
  }

  THorlogeManuelle Horloge{5000000, 13349793600000};
  TSubstitutionHorloge Substitution{Horloge};
  IPtr<TFabriqueAsyncEssai> Fabrique;
};

TEST_F(ProgressionFabriqueAsync, TheWindowLivesFromCreationToReleaseUnderOneIdentifier) {
  auto fabrique = CreerReference<TFabriqueAsyncEssai>(true);
  IPtr<IProgression> jauge = CreerProgressionFabriqueAsync(
      IPtr<IFabriqueProgressionAsync>(fabrique.get()), kAvecInterruption, u"Copie é");
  jauge->SetTexteInfo(u"fichier 1");
  jauge = nullptr;
  EXPECT_EQ(fabrique->Appels,
            (Appels{"Instancier 1 Copie é", "SetTexteInfo fichier 1", "Liberer"}));
  EXPECT_NE(fabrique->Identifiant, TGUID());
}

TEST_F(ProgressionFabriqueAsync, AFactoryOfAnotherProcessNeverKeepsOrReportsAnInterruption) {
  IPtr<IProgression> jauge = Jauge(kAvecInterruption);
  EXPECT_EQ(jauge->GetOptions(), TKzPatienceOptions());
  jauge->SetOptions(kAvecInterruption);
  jauge->Afficher();
  Fabrique->Interrompue = true;
  EXPECT_FALSE(jauge->Interruption());
  jauge->NettoyerInterruption();
  EXPECT_EQ(jauge->GetScreenRect(), TRect()) << "the empty rectangle without a local factory";
  EXPECT_EQ(Fabrique->Appels, (Appels{"Afficher"}));
}

TEST_F(ProgressionFabriqueAsync, ALocalFactoryTellsItsInterruptionOnlyWhileTheWindowIsShown) {
  IPtr<IProgression> jauge = Jauge(kAvecInterruption, true);
  EXPECT_EQ(jauge->GetOptions(), kAvecInterruption);
  Fabrique->Interrompue = true;
  EXPECT_FALSE(jauge->Interruption());
  jauge->Afficher();
  jauge->Afficher();
  EXPECT_TRUE(jauge->Interruption());
  jauge->NettoyerInterruption();
  EXPECT_EQ(jauge->GetScreenRect(), (TRect{1, 2, 3, 4}));
  jauge->Masquer();
  jauge->Masquer();
  EXPECT_EQ(Fabrique->Appels, (Appels{"Afficher", "NettoyerInterruption", "Masquer"}));
}

TEST_F(ProgressionFabriqueAsync, ValuesReachTheFactoryAtMostEvery250MsButTheBoundsAlways) {
  IPtr<IProgression> jauge = Jauge();
  for (int32_t valeur = 1; valeur <= 120; ++valeur) {
    Horloge.Avancer(10);
    jauge->SetValeur(valeur);
  }
  // Sent at 10, 260, 510 and 760 ms, then the maximum reached at 1000 ms; beyond it, nothing new.
  EXPECT_EQ(Fabrique->Appels, (Appels{"SetValeur 1", "SetValeur 26", "SetValeur 51", "SetValeur 76",
                                      "SetValeur 100"}));
  EXPECT_EQ(jauge->GetValeur(), 100);

  Fabrique->Appels.clear();
  jauge->SetValeur(-5);
  EXPECT_EQ(Fabrique->Appels, (Appels{"SetValeur 0"})) << "the minimum at once";
  EXPECT_EQ(jauge->GetValeur(), 0);
}

TEST_F(ProgressionFabriqueAsync, TheValueLastSentIsNotSentAgain) {
  IPtr<IProgression> jauge = Jauge();
  jauge->SetValeur(40);
  Horloge.Avancer(100);
  jauge->SetValeur(41);
  Horloge.Avancer(100);
  jauge->SetValeur(40);
  Horloge.Avancer(1000);
  jauge->SetValeur(40);
  EXPECT_EQ(Fabrique->Appels, (Appels{"SetValeur 40"}));
  EXPECT_EQ(jauge->GetValeur(), 40);
}

TEST_F(ProgressionFabriqueAsync, BoundsMoveTheValueAndAreForwardedOnlyWhenTheyChange) {
  IPtr<IProgression> jauge = Jauge();
  jauge->SetValeur(50);
  jauge->SetValeurMax(100);
  jauge->SetValeurMax(30);
  EXPECT_EQ(jauge->GetValeur(), 30);
  jauge->SetValeurMin(40);
  EXPECT_EQ(jauge->GetValeur(), 40);
  EXPECT_EQ(jauge->GetValeurMin(), 40);
  EXPECT_EQ(jauge->GetValeurMax(), 30);
  EXPECT_EQ(Fabrique->Appels, (Appels{"SetValeur 50", "SetValeurMax 30", "SetValeurMin 40"}));
}

TEST_F(ProgressionFabriqueAsync, AnEndlessGaugeHasFixedBoundsAndUnclampedValues) {
  IPtr<IProgression> jauge = Jauge({TKzPatienceOption::KzPOInfinie});
  EXPECT_EQ(jauge->GetValeurMin(), 0);
  EXPECT_EQ(jauge->GetValeurMax(), 2147483647);
  jauge->SetValeurMin(10);
  jauge->SetValeurMax(20);
  jauge->SetValeur(500);
  EXPECT_EQ(jauge->GetValeur(), 500);
  EXPECT_EQ(Fabrique->Appels, (Appels{"SetValeur 500"}));
}

TEST_F(ProgressionFabriqueAsync, StepsGoDownWhenTheGaugeDecreases) {
  IPtr<IProgression> montante = Jauge();
  montante->Avancer(30);
  montante->Avancer(5);
  EXPECT_EQ(montante->GetValeur(), 35);
  IPtr<IProgression> descendante = Jauge({TKzPatienceOption::KzPODecroissant});
  descendante->SetValeur(100);
  descendante->Avancer(30);
  EXPECT_EQ(descendante->GetValeur(), 70);
}

TEST_F(ProgressionFabriqueAsync, AFactoryThatFailsAtTheEndDoesNotFailTheRelease) {
  IPtr<IProgression> jauge = Jauge();
  Fabrique->Erreur = u"Le canal de communication a été fermé.";
  jauge = nullptr;
  EXPECT_EQ(Fabrique->Appels, (Appels{"Liberer"}));
}

}  // namespace
