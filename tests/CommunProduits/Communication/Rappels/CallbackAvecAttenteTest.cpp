#include "CommunProduits/Communication/Rappels/CallbackAvecAttente.h"

#include "tests/CommunProduits/Communication/Interlocuteurs/InvocateursEssai.h"
#include "tests/CommunProduits/Communication/Rappels/ProgressionsEssai.h"

namespace {

using namespace InterlocuteursEssai;
using namespace ProgressionsEssai;

class CallbackAvecAttente : public ::testing::Test {
 protected:
  // A wait whose every round first runs ATour, then asks the condition.
  IPtr<IAttente> Attente(std::function<void(int)> ATour, bool AArret = false) {
    return AttenteScriptee([this, ATour, AArret](IConditionFinDAttente& ACondition, int64_t) {
      ATour(Tours++);
      return ACondition.EstAtteinte(AArret, true);
    });
  }

  THorlogeManuelle Horloge{5000000, 13349793600000};
  TSubstitutionHorloge Substitution{Horloge};
  IPtr<TCallbackAvecAttente> Callback = CreerReference<TCallbackAvecAttente>();
  IPtr<TProgressionEssai> Progression = CreerReference<TProgressionEssai>();
  int Tours = 0;
};

TEST_F(CallbackAvecAttente, SignalsSetCodesAndTextsAndTheLastOneWins) {
  EXPECT_FALSE(Callback->EstFait());
  EXPECT_EQ(Callback->CodeErreur(), 0u);
  Callback->SignalerEchec(u"x");
  EXPECT_TRUE(Callback->EstUnEchec());
  EXPECT_EQ(Callback->CodeErreur(), 1u);
  EXPECT_EQ(Callback->Erreur(), u"x");
  Callback->SignalerSucces();
  EXPECT_TRUE(Callback->EstUnSucces());
  EXPECT_FALSE(Callback->EstUnEchec());
  EXPECT_EQ(Callback->Erreur(), u"");
  Callback->SignalerCodeEchec(42, u"y");
  EXPECT_FALSE(Callback->EstUnSucces());
  EXPECT_EQ(Callback->CodeErreur(), 42u);
  EXPECT_EQ(Callback->Erreur(), u"y");
}

TEST_F(CallbackAvecAttente, AnAsynchronousFailureCountsOnlyWhilePending) {
  Callback->SurErreurServiceAsynchrone(false, u"service perdu");
  EXPECT_EQ(Callback->CodeErreur(), 2u);
  EXPECT_EQ(Callback->Erreur(), u"service perdu");

  auto reussi = CreerReference<TCallbackAvecAttente>();
  reussi->SignalerSucces();
  reussi->SurErreurServiceAsynchrone(true, u"trop tard");
  EXPECT_TRUE(reussi->EstUnSucces());
  EXPECT_EQ(reussi->Erreur(), u"");
}

TEST_F(CallbackAvecAttente, ASignalBeforeTheWaitEndsItAtTheFirstCheckWithoutShowingTheProgress) {
  Callback->SignalerSucces();
  Callback->Attendre(Attente([](int) {}), IPtr<IProgression>(Progression.get()), 10000);
  EXPECT_EQ(Tours, 1);
  EXPECT_EQ(Progression->Appels, (std::vector<std::string>{"Masquer"}));

  auto echoue = CreerReference<TCallbackAvecAttente>();
  echoue->SignalerEchec(u"refusé");
  EXPECT_RAISES_MESSAGE(echoue->Attendre(Attente([](int) {}), nullptr, 10000), Exception,
                        u"refusé");
}

TEST_F(CallbackAvecAttente, EachWayOfEndingTheWaitRaisesItsCodeAndText) {
  struct Cas {
    const char* Nom;
    bool Arret;
    bool Interrompue;
    int64_t Avance;
    uint32_t Code;
    const char16_t* Message;
  };
  for (const Cas& cas : {Cas{"stop", true, false, 0, 3, u"Arrêt de l'application en cours..."},
                         Cas{"user", false, true, 0, 4, u"Interrompu par l'utilisateur"},
                         Cas{"time-out", false, false, 1001, 5, u"Délai d'attente dépassé"}}) {
    SCOPED_TRACE(cas.Nom);
    auto callback = CreerReference<TCallbackAvecAttente>();
    auto progression = CreerReference<TProgressionEssai>();
    progression->Interrompue = cas.Interrompue;
    EXPECT_RAISES_MESSAGE(
        callback->Attendre(Attente([&](int) { Horloge.Avancer(cas.Avance); }, cas.Arret),
                           IPtr<IProgression>(progression.get()), 1000),
        Exception, cas.Message);
    EXPECT_EQ(callback->CodeErreur(), cas.Code);
    EXPECT_EQ(progression->Appels.back(), "Masquer") << "closed however the wait ends";
    EXPECT_EQ(cas.Interrompue, progression->Appels.front() == "Nettoyer");
  }
}

TEST_F(CallbackAvecAttente, TheDeadlineItselfIsStillInTime) {
  EXPECT_RAISES_MESSAGE(Callback->Attendre(Attente([&](int ATour) {
                                             if (ATour == 1) Horloge.Avancer(1);
                                           }),
                                           nullptr, 0),
                        Exception, u"Délai d'attente dépassé");
  EXPECT_EQ(Tours, 2);
  EXPECT_EQ(Callback->CodeErreur(), 5u);
}

TEST_F(CallbackAvecAttente, TheProgressShowsOnlyAfter2000MsAndIsClosedAtTheEnd) {
  Callback->Attendre(Attente([&](int ATour) {
                       if (ATour == 0) Horloge.Avancer(1999);
                       if (ATour == 1) {
                         EXPECT_TRUE(Progression->Appels.empty()) << "shown before 2000 ms";
                         Horloge.Avancer(1);
                       }
                       if (ATour == 2) {
                         EXPECT_EQ(Progression->Appels, (std::vector<std::string>{"Afficher"}));
                         Callback->SignalerSucces();
                       }
                     }),
                     IPtr<IProgression>(Progression.get()), 60000);
  EXPECT_EQ(Progression->Appels, (std::vector<std::string>{"Afficher", "Masquer"}));
  EXPECT_TRUE(Callback->EstUnSucces());
}

TEST_F(CallbackAvecAttente, AFailingWaitServiceClosesTheProgressAndPropagates) {
  IPtr<IAttente> attente = Attente([](int) { throw EAbort(u"fenêtre fermée"); });
  EXPECT_RAISES_MESSAGE(Callback->Attendre(attente, IPtr<IProgression>(Progression.get()), 1000),
                        EAbort, u"fenêtre fermée");
  EXPECT_EQ(Progression->Appels, (std::vector<std::string>{"Masquer"}));
}

}  // namespace
